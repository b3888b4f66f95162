/*
 * Tests the validator that a HostApplication built on the sample settings exposes as
 * Com_Validator, reached through the CheckValue and QueryData calls of the host services. A call
 * names a table and a query number, gives keys for the row and passes a restriction text. A found
 * row is written into the call's Result; otherwise the call answers false. QueryData returns rows
 * that CheckValue rejects as not valid, and a restriction hides rows of codes it does not list.
 * Unknown queries and malformed restrictions raise EOleError.
 */
#include "erp/host/host_application.h"
#include "erp/host/validator_service.h"
#include "host_test_settings.h"
#include "runtime/exceptions.h"
#include "runtime/variant_array.h"
#include "services/host_services/host_services.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>

namespace kvc::host {
namespace {

using ::testing::HasSubstr;

// The restriction text the report window builds from the user's rights.
std::string Restriction(const std::string& table, const std::vector<std::string>& codes) {
    // Joins the table, the count of codes and each code, each one followed by \x03, so
    // Restriction("CMSMB", {"02"}) gives CMSMB\x032\x0302\x03.
    std::string text = table + "\x03" + std::to_string(codes.size()) + "\x03";
    for (const std::string& code : codes) {
        text += code + "\x03";
    }
    return text;
}

class ValidatorServiceTest : public ::testing::Test {
protected:
    // Each test builds its own application and validator, so the BaseLimited one test leaves
    // behind does not reach the next.
    Variant validator_ =
        Variant(std::make_shared<HostApplication>(SampleSettings())).Get("Com_Validator");

    // The row found, or nullopt when the validator answers false.
    std::optional<Variant> Ask(bool check, const char* table, const char* number, Variant value,
                               const std::string& restriction = "") {
        // Result starts as a marker, so a false answer can be checked to leave it untouched.
        services::ValidatorCall call{table, number, "DEMO", std::move(value), Variant("untouched")};
        const bool found = (check ? services::CheckValue
                                  : services::QueryData)(validator_, 1, Variant(restriction), call)
                               .value();
        if (!found) {
            EXPECT_EQ(call.Result, Variant("untouched"));
            return std::nullopt;
        }
        return call.Result;
    }
};

// Paired cases show the two calls differ. QueryData finds an inactive user or a void work order
// that CheckValue rejects. A key may come as an array or as a lone text. A trailing blank is not
// trimmed, so "01 " finds nothing, and a call with no keys finds nothing at all.
TEST_F(ValidatorServiceTest, FindsTheRowsTheReportWindowReads) {
    struct Case {
        const char* name;
        bool check;
        const char* table;
        const char* number;
        Variant value;
        std::optional<Variant> row;
    };
    const Case cases[] = {
        {"program name at launch", false, "ADMMB", "01", VarArrayOf({"WVTR57"}),
         VarArrayOf({"工单缺料表", "工單缺料表", "MOC", "R", "Y", "N", "WVTR57C.DLL",
                     "Work Order Material Shortage Report"})},
        {"unknown program", false, "ADMMB", "01", VarArrayOf({"XXXR99"}), std::nullopt},
        {"direct query forbidden", false, "ADMMB", "11", VarArrayOf({"MOCR05"}),
         VarArrayOf({"MOCR05", "工单用料明细表", "R", "Y"})},
        {"footer and sign-off defaults", false, "CMSMT", "01", VarArrayOf({"WVTR57"}),
         VarArrayOf({"F001", "Y", "N", "本报表由生产管理系统产生，仅供内部使用。",
                     "如有疑问请联系生管部（分机 2301）。", "", "S001", "Y", "Y", "制表：",
                     "审核：", "核准："})},
        {"footer by code", false, "CMSMS", "01", VarArrayOf({"1", "F002"}),
         VarArrayOf({"F002", "华南精工泵业有限公司", "", ""})},
        {"a sign-off code is no footer", false, "CMSMS", "01", VarArrayOf({"1", "S001"}),
         std::nullopt},
        {"factory typed", true, "CMSMB", "01", VarArrayOf({"01"}),
         VarArrayOf({"01", "华南精工泵业有限公司总厂", "总厂"})},
        {"factory typed as one text", true, "CMSMB", "01", Variant("02"),
         VarArrayOf({"02", "华南精工泵业有限公司二厂", "二厂"})},
        {"unknown factory", true, "CMSMB", "01", VarArrayOf({"03"}), std::nullopt},
        {"factory code with a blank", true, "CMSMB", "01", VarArrayOf({"01 "}), std::nullopt},
        {"warehouse of its factory", true, "CMSMC", "01", VarArrayOf({"W201", "02"}),
         VarArrayOf({"W201", "二厂原料仓", "02", "1"})},
        {"warehouse of another factory", true, "CMSMC", "01", VarArrayOf({"W201", "01"}),
         std::nullopt},
        {"web report site", true, "CMSMA", "02", VarArrayOf({""}),
         VarArrayOf({"http://127.0.0.1:8092/KvcWebReport"})},
        {"scheme name taken", true, "GENES", "01", VarArrayOf({"二厂潜水泵缺料", "002", "WVTR57"}),
         VarArrayOf({"二厂潜水泵缺料", "002", "WVTR57", "20240516"})},
        {"scheme name of another user", true, "GENES", "01",
         VarArrayOf({"二厂潜水泵缺料", "003", "WVTR57"}), std::nullopt},
        {"inactive user found", false, "KVCMA", "04", VarArrayOf({"008"}),
         VarArrayOf({"008", "赵磊", "13800138008", ""})},
        {"inactive user not valid", true, "KVCMA", "04", VarArrayOf({"008"}), std::nullopt},
        {"void work order found", false, "MOCTA", "34", VarArrayOf({"5101", "20240418001"}),
         VarArrayOf({"5101", "20240418001", "M-1002", "20240418", "01", "V"})},
        {"void work order not valid", true, "MOCTA", "34", VarArrayOf({"5101", "20240418001"}),
         std::nullopt},
        {"source work order", true, "MOCTA", "32", VarArrayOf({"5101", "20240423001", "01"}),
         VarArrayOf({"5101", "20240423001", "P-1001", "20240423", "01"})},
        {"a work order made for another is no source", true, "MOCTA", "32",
         VarArrayOf({"5101", "20240423002", ""}), std::nullopt},
        {"customer order served in the factory", true, "MOCTA", "33",
         VarArrayOf({"2201", "20240422001", "01"}),
         VarArrayOf({"2201", "20240422001", "C001", "20240422"})},
        {"customer order served elsewhere", true, "MOCTA", "33",
         VarArrayOf({"2201", "20240422001", "02"}), std::nullopt},
        {"no keys", false, "ADMMB", "01", Variant(), std::nullopt},
    };
    // SCOPED_TRACE names the failing case, since the comparison alone prints only the rows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Ask(c.check, c.table, c.number, c.value), c.row);
    }
}

TEST_F(ValidatorServiceTest, BaseLimitedHidesWhatTheRestrictionDoesNotAllow) {
    const std::string factory02 = Restriction("CMSMB", {"02"});
    const std::string warehouses = Restriction("cmsmc", {"W101", "W203"});
    struct Case {
        const char* name;
        const std::string& restriction;
        const char* table;
        const char* number;
        Variant value;
        bool found;
    };
    // Restriction table names match without regard to case, as cmsmc shows. A factory restriction
    // also hides warehouses and work orders of other factories, while a warehouse restriction
    // leaves factories alone. ADMMB is not limited by either.
    const Case cases[] = {
        {"allowed factory", factory02, "CMSMB", "01", VarArrayOf({"02"}), true},
        {"other factory", factory02, "CMSMB", "01", VarArrayOf({"01"}), false},
        {"warehouse of the allowed factory", factory02, "CMSMC", "01", VarArrayOf({"W201"}), true},
        {"warehouse of another factory", factory02, "CMSMC", "01", VarArrayOf({"W101"}), false},
        {"work order of another factory", factory02, "MOCTA", "34",
         VarArrayOf({"5101", "20240415001"}), false},
        {"work order of the allowed factory", factory02, "MOCTA", "34",
         VarArrayOf({"5101", "20240416001"}), true},
        {"program table is not restricted", factory02, "ADMMB", "01", VarArrayOf({"WVTR57"}), true},
        {"allowed warehouse", warehouses, "CMSMC", "01", VarArrayOf({"W203"}), true},
        {"other warehouse", warehouses, "CMSMC", "01", VarArrayOf({"W102"}), false},
        {"factories are not warehouses", warehouses, "CMSMB", "01", VarArrayOf({"01"}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Ask(true, c.table, c.number, c.value, c.restriction).has_value(), c.found);
    }
    // BaseLimited holds the restriction of the last call, here the warehouse list of the final
    // case.
    EXPECT_EQ(validator_.Get("BaseLimited"), Variant(warehouses));
    EXPECT_EQ(validator_.Get("ProductID"), Variant(1));
}

// Each error is an EOleError whose message names its cause. The last case declares 2 codes but
// lists only one.
TEST_F(ValidatorServiceTest, UnknownQueriesAndUnreadableRestrictionsRaise) {
    struct Case {
        const char* name;
        const char* table;
        const char* number;
        std::string restriction;
        const char* message;
    };
    const Case cases[] = {
        {"unknown table", "INVMB", "01", "", "no query 01 of table INVMB"},
        {"unknown query number", "CMSMB", "02", "", "no query 02 of table CMSMB"},
        {"restriction of an unknown table", "CMSMB", "01", Restriction("INVMB", {"A"}),
         "no restriction of table INVMB"},
        {"restriction missing codes", "CMSMB", "01",
         "CMSMB\x03"
         "2\x03"
         "01\x03",
         "counts 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The keys are valid, so only the table, the number or the restriction can cause the
        // error.
        services::ValidatorCall call{c.table, c.number, "DEMO", VarArrayOf({"01"}), Variant()};
        try {
            services::QueryData(validator_, 1, Variant(c.restriction), call);
            // Reaching this line means the validator answered, which no case here may do.
            ADD_FAILURE() << "answered";
        } catch (const EOleError& e) {
            EXPECT_THAT(e.Message(), HasSubstr(c.message));
        }
    }
}

} // namespace
} // namespace kvc::host
