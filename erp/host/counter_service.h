// The counter service (the application object's Com_Counter):
//
//   GetSysInfo(ref company) -> the company's system variables from KVCMB, a
//       two-dimensional array [0..1, 0..n-1]: [0, i] a name, [1, i] its
//       value; no variables give [0..1, 0..-1].
//   GetCounter(key, ref value, [company, database]) -> with the key
//       "SimpleSQL" (letter case ignored), value is [statement, field list]
//       and the answer the rows the statement reads, an array of rows, each
//       an array of the listed fields (simple_sql.h); a refused statement
//       raises. Any other key counts: the answer, also written to value, is
//       the key's next number for the company and database, from 1.
#pragma once

#include "erp/host/host_database.h"
#include "erp/host/simple_sql.h"
#include "runtime/dispatch.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace kvc::host {

class CounterService : public DispatchObject {
public:
    explicit CounterService(std::shared_ptr<HostDatabase> database);

    Variant SystemVariables(const std::string& companyId);
    Variant Counter(const std::string& key, Variant& value, const Variant& scope);

private:
    std::shared_ptr<HostDatabase> database_;
    SimpleSql simpleSql_;
    // (company, database, upper-case key) -> the last number given.
    std::map<std::tuple<std::string, std::string, std::string>, std::int32_t> counters_;
};

} // namespace kvc::host
