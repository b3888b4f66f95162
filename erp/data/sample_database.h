// The sample ERP database, built from the files of erp/data: schema.sql, the
// tables/ folder (NAME.csv rows of the table NAME, with a header of column
// names; NAME.sql statements, for rows that need expressions) and
// messages.txt (the message catalogue, into KVCMC).
#pragma once

#include <filesystem>

namespace kvc::erp {

// Builds the database file from the source folder, replacing what was there.
// Foreign keys are checked once every row is in. A file that cannot be read
// or loaded raises ESampleDataError naming it (and the line to blame); the
// database file is then left as it was.
void BuildSampleDatabase(const std::filesystem::path& sourceFolder,
                         const std::filesystem::path& databaseFile);

} // namespace kvc::erp
