/*
 * Checks the `Com_Counter` object of a `HostApplication` built on the sample settings. It is
 * reached through `services::GetSysInfo` and `services::GetCounter`. `GetSysInfo` returns a
 * company's variables from `KVCMB` as a two-row variant array. The key `SimpleSQL` runs a
 * statement and returns the fields listed, while any other key counts up per key, company and
 * database.
 */
#include "erp/data/sample_db.h"
#include "erp/host/counter_service.h"
#include "erp/host/host_application.h"
#include "host_test_settings.h"
#include "runtime/exceptions.h"
#include "runtime/variant_array.h"
#include "services/host_services/host_services.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kvc::host {
namespace {

using ::testing::HasSubstr;

class CounterServiceTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so every test starts with a new application
    // and fresh counts.
    Variant counter_ =
        Variant(std::make_shared<HostApplication>(SampleSettings())).Get("Com_Counter");

    Variant SysInfo(const std::string& company) {
        Variant id(company);
        return services::GetSysInfo(counter_, id).value();
    }
    Variant SimpleSql(const std::string& statement, const std::string& fields) {
        // `SimpleSQL` takes its statement and comma-separated field list as a two-element array,
        // in that order.
        Variant value = VarArrayOf({statement, fields});
        return services::GetCounter(counter_, "SimpleSQL", value, "DEMO", "DEMO").value();
    }
};

TEST_F(CounterServiceTest, GetSysInfoAnswersTheCompanysVariablesNameOverValue) {
    const Variant info = SysInfo("DEMO");
    const testing::Rows expected = testing::SampleDb(KVC_SAMPLE_DATABASE)
                                       .Query("SELECT MB002, MB003 FROM KVCMB WHERE MB001 = 'DEMO' "
                                              "ORDER BY MB002");
    // Dimension 1 is 0 for the name and 1 for the value. Dimension 2 has one entry per variable.
    ASSERT_EQ(info.Array().DimCount(), 2);
    ASSERT_EQ(info.Array().Bound(1), (VarArrayBound{0, 1}));
    ASSERT_EQ(info.Array().Bound(2), (VarArrayBound{0, int(expected.size()) - 1}));
    testing::Rows answered;
    for (int i = 0; i <= info.Array().HighBound(2); ++i) {
        answered.push_back({info(0, i).AsString(), info(1, i).AsString()});
    }
    // The expected rows are sorted by name, so the answer must come in that order too.
    EXPECT_EQ(answered, expected);
    // Values arrive as the same UTF-8 text the database holds.
    EXPECT_THAT(answered, ::testing::Contains(testing::Row{"KVC002", "华南精工"}));
    EXPECT_THAT(answered, ::testing::Contains(testing::Row{"Sys001", "1"}));
}

TEST_F(CounterServiceTest, GetSysInfoOfACompanyWithoutVariablesIsAnEmptyTable) {
    // A company with no rows still gets a 2 by 0 array whose first dimension keeps its bounds 0 to
    // 1.
    const Variant info = SysInfo("TqTest60");
    ASSERT_EQ(info.Array().DimCount(), 2);
    EXPECT_EQ(info.Array().Bound(1), (VarArrayBound{0, 1}));
    EXPECT_EQ(info.Array().ElementCount(), 0u);
}

TEST_F(CounterServiceTest, SimpleSqlAnswersTheRowsTheNotificationSettingsRead) {
    // What the options form sends, trailing blank included.
    EXPECT_EQ(SimpleSql("SELECT MA003 FROM KVCINTMA WHERE MA001='StartupPortal' ", "MA003"),
              VarArrayOf({VarArrayOf({"N"})}));
    const Variant service =
        SimpleSql("SELECT MA003 FROM KVCINTMA WHERE MA001='Portal WS' ", "MA003");
    EXPECT_EQ(service[0][0], Variant("http://127.0.0.1:8091/Portal/PortalService.asmx"));
}

TEST_F(CounterServiceTest, SimpleSqlAnswersTheListedFieldsInTheirOrder) {
    const char* statement =
        "SELECT MA001, MA002, MA003 FROM KVCINTMA WHERE MA001 = 'StartupPortal'";
    // Field names match in any letter case and come back in the list's order, not the statement's.
    EXPECT_EQ(SimpleSql(statement, "ma003, MA001"),
              VarArrayOf({VarArrayOf({"N", "StartupPortal"})}));
    // An empty field list returns every column the statement selects, here 3.
    EXPECT_EQ(SimpleSql(statement, "")[0].Array().ElementCount(), 3u);
    // No matching row yields an empty outer array.
    EXPECT_EQ(SimpleSql("SELECT MA003 FROM KVCINTMA WHERE MA001 = 'none'", "MA003"),
              VarArrayOf(std::vector<Variant>{}));
    try {
        // Asking for a field the statement does not select raises an `EOleError` that names the
        // field.
        SimpleSql(statement, "MA009");
        ADD_FAILURE() << "a field the statement does not answer was accepted";
    } catch (const EOleError& e) {
        EXPECT_THAT(e.Message(), HasSubstr("no field MA009"));
    }
}

TEST_F(CounterServiceTest, OtherKeysCountPerCompanyAndDatabase) {
    struct Step {
        const char* key;
        const char* company;
        const char* database;
        int expected;
    };
    // Counts start at 1 and rise by 1 per call. The key matches in any letter case (`jobno`
    // continues `JOBNO` at 3), while another database, company or key starts its own count at 1.
    const Step steps[] = {
        {"JOBNO", "DEMO", "DEMO", 1}, {"JOBNO", "DEMO", "DEMO", 2},  {"jobno", "DEMO", "DEMO", 3},
        {"JOBNO", "DEMO", "TEST", 1}, {"JOBNO", "OTHER", "DEMO", 1}, {"BATCH", "DEMO", "DEMO", 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.key) + " " + s.company + " " + s.database);
        Variant value;
        EXPECT_EQ(services::GetCounter(counter_, s.key, value, s.company, s.database),
                  Variant(s.expected));
        // The value argument is also set to the new count.
        EXPECT_EQ(value, Variant(s.expected));
    }
    Variant value;
    // A blank key is refused.
    EXPECT_THROW(services::GetCounter(counter_, " ", value, "DEMO", "DEMO"), EOleError);
}

} // namespace
} // namespace kvc::host
