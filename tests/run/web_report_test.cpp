// The web report's address: every value the user or the server chose is
// percent-encoded, the parameters keep their names, order and literal.
#include "run/web_report.h"

#include <gtest/gtest.h>

namespace kvc::run {
namespace {

// Letters, digits and "-", "." "_" "~" are kept. Every other byte of the UTF-8 text, space and "+"
// included, becomes %XX, so "陈" with three bytes gives three escapes.
TEST(WebReportTest, ValuesArePercentEncodedAsUtf8) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    const Case cases[] = {
        {"", ""},
        {"WVTR57", "WVTR57"},
        {"a-b.c_d~e", "a-b.c_d~e"},
        {"D S", "D%20S"},
        {"a&b=c#d?e/f+g%h", "a%26b%3Dc%23d%3Fe%2Ff%2Bg%25h"},
        {"陈", "%E9%99%88"},
        {"'N'", "%27N%27"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(PercentEncode(k.text), k.encoded) << k.text;
    }
}

TEST(WebReportTest, TheAddressKeepsItsParametersAndEncodesEachValue) {
    WebReportQuery query;
    query.site = "http://reports.example";
    query.userId = "王 A&B";
    query.companyId = "DEMO#1";
    query.databaseId = "db=2";
    query.culture = WebReportCulture("950");
    query.programCode = "WVTR57";
    query.extension = "";
    query.job = "20240515000007";
    query.sendKey = "20240515093000";
    // Values the user or server chose are encoded, but the literal IsPageBreak='N' keeps its
    // quotes. MainTable joins the program code, the job and ReportNumberOf(job).
    EXPECT_EQ(WebReportAddress(query),
              "http://reports.example/Server/ReportView.aspx?UserID=%E7%8E%8B%20A%26B"
              "&CompanyID=DEMO%231&DbName=db%3D2&Culture=zh-CHT&ReportID=WVTR57&ExtName="
              "&MainTable=WVTR5720240515000007202405150001&IsPageBreak='N'"
              "&SendKey=20240515093000");
}

TEST(WebReportTest, TheCultureFollowsTheInterfaceCodePage) {
    EXPECT_EQ(WebReportCulture("437"), "en");
    EXPECT_EQ(WebReportCulture("936"), "zh-CHS");
    EXPECT_EQ(WebReportCulture("950"), "zh-CHT");
    // An empty code page falls back to the same culture as 950.
    EXPECT_EQ(WebReportCulture(""), "zh-CHT");
}

TEST(WebReportTest, TheReportNumberIsTheJobsDayAnd0001) {
    // The job's first eight characters are kept and "0001" is appended. Shorter text is kept
    // whole: "" gives "0001" and "ERROR" gives "ERROR0001".
    EXPECT_EQ(ReportNumberOf("20240515000007"), "202405150001");
    EXPECT_EQ(ReportNumberOf(""), "0001");
    EXPECT_EQ(ReportNumberOf("ERROR"), "ERROR0001");
}

} // namespace
} // namespace kvc::run
