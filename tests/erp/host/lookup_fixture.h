// A small lookup of items for the tests of the host's dialogs, and a lookup
// source that answers it for one table and query number.
#pragma once

#include "erp/host/lookup_table.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace kvc::host::testing {

inline LookupTable ItemLookup() {
    LookupTable table;
    table.columns = {{"MB001", "品号", 90}, {"MB002", "品名", 120}, {"MB004", "单位", 50}};
    table.rows = {
        {"A-1001", "钢板", "张"},
        {"B-2040", "螺丝", "个"},
        {"a-1002", "Steel plate", "张"},
        {"C-0007", "外壳", "个"},
    };
    return table;
}

// Answers ItemLookup for "INVMB" query "01" and records what it was asked.
class ItemSource : public LookupSource {
public:
    LookupTable Lookup(const LookupRequest& request) override {
        asked.push_back(request);
        if (request.table != "INVMB" || request.queryNumber != "01") {
            throw std::runtime_error("No lookup " + request.table + " " + request.queryNumber);
        }
        return ItemLookup();
    }

    std::vector<LookupRequest> asked;
};

} // namespace kvc::host::testing
