// The validator (the application object's Com_Validator): finds a row of an
// ERP table by table name and query number. The report window sets ProductID
// and BaseLimited (its data restriction, see data_restriction.h) before each
// call, then calls
//
//   QueryData(ref table, ref query number, ref database, ref value, ref result)
//   CheckValue(the same)
//
// value holds the query's keys (an array of texts, or one text); result gets
// the row found, an array [0..n-1] of texts, and the answer is true. Nothing
// found answers false and leaves result as it was. CheckValue answers true
// only for a row that may be used (an active user, a work order that is not
// void); QueryData finds any row. A table and query number the validator does
// not know raise, so that a caller sees the fault instead of "not found".
// The host has one database: the database argument is not read.
#pragma once

#include "erp/host/host_database.h"
#include "runtime/dispatch.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kvc::host {

class ValidatorService : public DispatchObject {
public:
    ValidatorService(std::shared_ptr<HostDatabase> database, std::int32_t productId);

    // The row of the query for the keys, or nullopt; usableOnly asks as
    // CheckValue does. Raises EOleError for an unknown table or query number,
    // EConvertError for a BaseLimited text that does not read.
    std::optional<DataRow> Find(const std::string& table, const std::string& queryNumber,
                                const Variant& keys, bool usableOnly);

private:
    Variant Answer(DispatchArgs args, bool usableOnly);

    std::shared_ptr<HostDatabase> database_;
    Variant productId_;
    Variant baseLimited_;
};

} // namespace kvc::host
