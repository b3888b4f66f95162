/*
 * Answers the two late-bound methods of the counter service: GetSysInfo reads a company's system
 * variables from the shared database, GetCounter with the key SimpleSQL hands the statement to the
 * SimpleSql runner built on the database's file, and any other key increments a number kept per
 * company, database and key. The counters live only in this object, so two service objects count
 * separately.
 */
#include "erp/host/counter_service.h"

#include "erp/host/service_values.h"
#include "runtime/exceptions.h"
#include "runtime/strings.h"
#include "runtime/variant_array.h"

namespace kvc::host {

CounterService::CounterService(std::shared_ptr<HostDatabase> database)
    : DispatchObject("KvcHost.Counter"), database_(std::move(database)),
      simpleSql_(database_->File()) {
    AddMethod("GetSysInfo", 1,
              [this](DispatchArgs a) { return SystemVariables(ArgumentText(a[0].Value())); });
    AddMethod("GetCounter", 3, [this](DispatchArgs a) {
        return Counter(ArgumentText(a[0].Value()), a[1].Target(), a[2].Value());
    });
}

Variant CounterService::SystemVariables(const std::string& companyId) {
    const std::string id[] = {companyId};
    const std::vector<DataRow> rows =
        database_->Query("SELECT MB002, MB003 FROM KVCMB WHERE MB001 = ?1 ORDER BY MB002", id);
    // The bounds [0..1, 0..n-1] hold even without rows: n = 0 gives a high bound of -1, an empty
    // second dimension.
    Variant answer(VarArray({0, 1}, {0, int(rows.size()) - 1}));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        answer(0, int(i)) = rows[i][0];
        answer(1, int(i)) = rows[i][1];
    }
    return answer;
}

Variant CounterService::Counter(const std::string& key, Variant& value, const Variant& scope) {
    // The key is compared before trimming, so " SimpleSQL" with spaces falls through and counts
    // under the name "SIMPLESQL".
    if (SameText(key, "SimpleSQL")) {
        const std::vector<std::string> request = ArgumentTexts(value);
        if (request.empty()) {
            throw EOleError("SimpleSQL needs [statement, field list]");
        }
        // A request without a field list passes an empty field list.
        return RowsValue(simpleSql_.Run(request[0], request.size() > 1 ? request[1] : ""));
    }
    const std::string name = UpperCase(Trim(key));
    if (name.empty()) {
        throw EOleError("GetCounter needs a counter name");
    }
    // resize pads a missing company or database with empty texts and drops extra elements; the
    // scope ["01"] counts under ("01", "", name).
    std::vector<std::string> ids = ArgumentTexts(scope);
    ids.resize(2);
    // operator[] creates the entry at 0 on first use, so the first number is 1; the number is also
    // written into the by-reference argument.
    const std::int32_t next = ++counters_[{ids[0], ids[1], name}];
    value = Variant(next);
    return value;
}

} // namespace kvc::host
