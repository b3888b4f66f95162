/*
 * Checks `DataRestriction`, which reads the restriction text the report window builds and turns it
 * into an SQL condition. The text is a table name, a count and that many codes, each followed by
 * `\x03`. The table name chooses the scope: `CMSMB` for factories, `CMSMC` for warehouses.
 * `SqlCondition` then restricts only the column given for that scope.
 */
#include "erp/host/data_restriction.h"
#include "runtime/exceptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kvc::host {
namespace {

using Scope = DataRestriction::Scope;

TEST(DataRestriction, ReadsTheTextTheReportWindowBuilds) {
    struct Case {
        const char* name;
        std::string text;
        Scope scope;
        std::vector<std::string> codes;
    };
    // The table name matches in any letter case, and the last separator may be missing. Only as
    // many codes as the count says are read, so extra codes are ignored. An empty table name means
    // no restriction.
    const Case cases[] = {
        {"none", "", Scope::None, {}},
        {"a user without a restriction",
         "\x03"
         "0\x03",
         Scope::None,
         {}},
        {"factories",
         "CMSMB\x03"
         "2\x03"
         "01\x03"
         "02\x03",
         Scope::Factories,
         {"01", "02"}},
        {"warehouses, any letter case",
         "cmsmc\x03"
         "1\x03"
         "W101\x03",
         Scope::Warehouses,
         {"W101"}},
        {"no code allowed",
         "CMSMB\x03"
         "0\x03",
         Scope::Factories,
         {}},
        {"without the last separator",
         "CMSMB\x03"
         "1\x03"
         "01",
         Scope::Factories,
         {"01"}},
        {"more codes than counted",
         "CMSMB\x03"
         "1\x03"
         "01\x03"
         "02\x03",
         Scope::Factories,
         {"01"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DataRestriction r = DataRestriction::Parse(c.text);
        EXPECT_EQ(r.GetScope(), c.scope);
        EXPECT_EQ(r.Codes(), c.codes);
    }
}

TEST(DataRestriction, RefusesTextsThatDoNotRead) {
    // Each text raises `EConvertError`: a missing or bad count, fewer codes than counted, a table
    // other than the two restricted ones, or codes without a table.
    const std::string texts[] = {
        "CMSMB", // no count
        "CMSMB\x03"
        "two\x03", // count not a number
        "CMSMB\x03"
        "-1\x03", // negative count
        "CMSMB\x03"
        "3\x03"
        "01\x03", // fewer codes than counted
        "INVMB\x03"
        "1\x03"
        "A\x03", // a table that is not restricted
        "\x03"
        "1\x03"
        "01\x03", // codes without a table
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_THROW(DataRestriction::Parse(text), EConvertError);
    }
}

TEST(DataRestriction, ConditionsTheColumnOfItsKindOnly) {
    std::vector<std::string> parameters{"key"};
    const DataRestriction factories = DataRestriction::Parse("CMSMB\x03"
                                                             "2\x03"
                                                             "01\x03"
                                                             "02\x03");
    // The codes are added after the placeholders already present, so with `"key"` as `?1` they
    // become `?2` and `?3`.
    EXPECT_EQ(factories.SqlCondition("MC003", "MC001", parameters), " AND MC003 IN (?2, ?3)");
    EXPECT_EQ(parameters, (std::vector<std::string>{"key", "01", "02"}));
    // Without a column for its own kind, a restriction adds neither a condition nor parameters.
    EXPECT_EQ(factories.SqlCondition("", "MC001", parameters), "");
    // A restriction that allows no code adds `AND 0`, so the query answers no rows.
    EXPECT_EQ(DataRestriction::Parse("CMSMC\x03"
                                     "0\x03")
                  .SqlCondition("", "MC001", parameters),
              " AND 0");
    // A default-constructed restriction has scope `None` and adds nothing.
    EXPECT_EQ(DataRestriction().SqlCondition("MB001", "", parameters), "");
    // Only the factories call added parameters; the later calls left the vector as it was.
    EXPECT_EQ(parameters.size(), 3u);
}

} // namespace
} // namespace kvc::host
