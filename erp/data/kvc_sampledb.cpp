// kvc-sampledb: builds the sample ERP database from the files of erp/data.
//
//   kvc-sampledb SOURCE-FOLDER DATABASE-FILE
//
// Exit 0 when the database was written; 1 with "kvc-sampledb: FILE:LINE: what"
// on standard error when a file cannot be read or loaded (the database file
// is then left as it was).
#include "erp/data/sample_database.h"
#include "runtime/exceptions.h"

#include <CLI/CLI.hpp>
#include <iostream>

int main(int argc, char** argv) {
    CLI::App app{"kvc-sampledb: builds the sample ERP database"};
    std::string source;
    std::string database;
    app.add_option("source", source, "the folder of schema.sql, tables/ and messages.txt")
        ->required();
    app.add_option("database", database, "the database file to write")->required();
    CLI11_PARSE(app, argc, argv);

    try {
        kvc::erp::BuildSampleDatabase(source, database);
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "kvc-sampledb: " << error.what() << "\n";
        return 1;
    }
}
