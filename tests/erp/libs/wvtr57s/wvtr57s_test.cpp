/*
 * Tests the wvtr57s library, whose exported controller runs a local-run request and writes the
 * report as an HTML page in the report folder. Each test builds a request with MakeLocalRun from
 * the untouched condition values and hands it to RunServerLibrary. It then reads back the error,
 * report file and messages, and loads the page from disk to check it row by row. The cases cover
 * how each condition is resolved and escaped, code page 936 byte strings, interface language and
 * run kind, file names kept inside the folder, a blocked temporary folder and malformed requests.
 */
#include "platform/codepage.h"
#include "platform/drive_map.h"
#include "platform/file_contents.h"
#include "tests/erp/libs/common/stand_in_machine.h"

#include <gtest/gtest.h>

namespace kvc {
namespace {

namespace fs = std::filesystem;
using testing::LocalRunOptions;
using testing::MakeLocalRun;
using testing::ReadAll;
using testing::RunServerLibrary;
using testing::UntouchedValues;

// What a condition without a value shows: an empty span holding the full-width parenthesised word
// for empty.
constexpr const char* kEmpty = "<span class=\"empty\">（空）</span>";

// The table row of one condition, from "<tr data-control=..." to "</tr>".
std::string Row(const std::string& html, const std::string& control) {
    // A missing row yields a text that can never equal an expected row, so the comparison fails
    // and shows that text.
    const auto start = html.find("<tr data-control=\"" + control + "\">");
    if (start == std::string::npos) {
        return "no row for " + control;
    }
    // Cuts up to and including the first "</tr>" after the start; 5 is the length of that tag.
    return html.substr(start, html.find("</tr>", start) + 5 - start);
}

std::string Row(const std::string& control, int k, const std::string& label,
                const std::string& value) {
    // The expected row has index, label and value cells in that order, with no whitespace between
    // tags, because the page is compared byte for byte.
    return "<tr data-control=\"" + control + "\"><td>" + std::to_string(k) + "</td><td>" + label +
           "</td><td>" + value + "</td></tr>";
}

class Wvtr57sTest : public ::testing::Test {
protected:
    // Maps the drive-letter path the run reports to a native path and reads the page; a path that
    // cannot be mapped fails the test and yields an empty page.
    std::string ReportOf(const testing::ServerRun& run) const {
        EXPECT_EQ(run.error, "");
        const auto native = ToNativePath(run.reportFile);
        EXPECT_TRUE(native.has_value()) << run.reportFile;
        return native ? ReadAll(*native) : "";
    }

    testing::StandInMachine machine_;
};

TEST_F(Wvtr57sTest, ExportsAControllerOfTheProgram) {
    // Loads the library directly and takes the controller from its export; before any run only the
    // program code is set, and the file and messages are empty.
    Module library = Module::Load("wvtr57s.dll");
    ASSERT_TRUE(library.IsLoaded());
    auto* get = library.Function<libs::GetSvrControllerFunction>(libs::kGetSvrControllerExport);
    ASSERT_NE(get, nullptr);
    // The unique_ptr deletes the controller that get() returns when the test ends.
    std::unique_ptr<libs::TSvrController> controller(get());
    EXPECT_EQ(controller->GetProgramCode(), u"WVTR57");
    EXPECT_EQ(controller->GetReportFile(), u"");
    EXPECT_EQ(controller->GetMessages(), u"");
}

TEST_F(Wvtr57sTest, ADirectQueryWritesThePageAndSaysWhere) {
    // A default MakeLocalRun is a direct query: the message names the written file, and the folder
    // holds exactly that one file.
    const auto run = RunServerLibrary(MakeLocalRun(UntouchedValues()));
    const std::string file = "C:\\Temp\\KvcReports\\Report_20240515000001_202405150001.html";
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(run.reportFile, file);
    EXPECT_EQ(run.messages, "报表已生成: " + file);
    EXPECT_EQ(testing::ListFiles(machine_.ReportFolder()),
              std::vector<std::string>{"Report_20240515000001_202405150001.html"});
    const std::string html = ReportOf(run);
    // The page opens with a fixed zh-CN head in UTF-8; the header table that follows lists job,
    // report number, run kind, company, user and product.
    EXPECT_TRUE(html.starts_with("<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n"
                                 "<meta charset=\"utf-8\">\n<title>WVTR57 工单缺料表</title>"));
    for (const char* row :
         {"<tr><th>作业编号</th><td>20240515000001</td></tr>",
          "<tr><th>报表编号</th><td>202405150001</td></tr>",
          "<tr><th>执行方式</th><td>直接查询</td></tr>", "<tr><th>公司</th><td>DEMO</td></tr>",
          "<tr><th>用户</th><td>DS</td></tr>", "<tr><th>产品</th><td>9</td></tr>"}) {
        EXPECT_NE(html.find(row), std::string::npos) << row;
    }
}

// Every condition read as the report reads it; every text escaped.
TEST_F(Wvtr57sTest, ListsEachConditionResolvedAndEscaped) {
    // Indexes are 1-based condition numbers that match each row's k: values[2] is ed04 (k 2),
    // values[3] is sp02 (k 3), and so on up to 17.
    Variant values = UntouchedValues();
    // Markup, quotes, an invalid byte and a control byte: the markup and quotes become entities,
    // and each of the two bytes becomes U+FFFD.
    values[2] = "<b>&\"x'\xff\x01";
    // A "\x04" first element marks a range, which shows as begin ~ end with each side escaped.
    values[3] = VarArrayOf({"\x04", "A001-0001", "A001<9"});
    // A "\x05" first element marks a list: each row becomes a list item, with the code first and
    // the other columns in parentheses, separated by commas.
    values[5] = VarArrayOf({"\x05", VarArrayOf({"W01", "原料仓", "<i>"}), VarArrayOf({"W&2"})});
    values[7] = "Y";
    // An empty range begin shows the empty marker in its place, as the sp12 row expects.
    values[12] = VarArrayOf({"\x04", "", "W09"});
    // Caption, every-page flag, number and three sign texts: the empty text is left out, and the
    // flag line comes after the texts.
    values[14] = VarArrayOf({"每页打印签核", true, "S001", "制表 <script>", "", "核准"});
    // An empty print date shows the empty marker.
    values[17] = "";
    const std::string html = ReportOf(RunServerLibrary(MakeLocalRun(values)));

    struct Case {
        const char* control;
        int k;
        const char* label;
        std::string value;
    };
    const Case cases[] = {
        {"cbo01", 1, "选择检视依据", "按源工单"},
        {"ed04", 2, "选择工厂", "&lt;b&gt;&amp;&quot;x&#39;\uFFFD\uFFFD"},
        {"sp02", 3, "选择检视编号", "A001-0001 ~ A001&lt;9"},
        {"med03", 4, "选择检视截止日", "2024/05/15"},
        {"sp05", 5, "选择工单入库仓库",
         "<ul><li>W01 (原料仓, &lt;i&gt;)</li><li>W&amp;2</li></ul>"},
        {"cbo06", 6, "请选择计算不足量公式", "库存量－需求量"},
        {"chk07", 7, "仅打印不足者", "是"},
        {"chk08", 8, "打印取替代料", "否"},
        {"cbo09", 9, "选择审核状态", "已审核"},
        {"sp10", 10, "选择工单单身材料仓库", kEmpty},
        {"cbo11", 11, "选择计算材料库存量可用量仓库来源", "选择仓库"},
        {"sp12", 12, "选择仓库", std::string(kEmpty) + " ~ W09"},
        {"cbo13", 13, "选择类型", "正式品号"},
        {"grpSignIn", 14, "签核",
         "<div>编号 S001</div><div>制表 &lt;script&gt;</div><div>核准</div>"
         "<div>每页打印签核: 是</div>"},
        {"grpNote", 15, "页脚",
         std::string("<div>编号 ") + kEmpty + "</div><div>每页打印页脚: 否</div>"},
        {"cboDateType", 16, "日期类型", "公历 YYYYMMDD"},
        {"edPrintDate", 17, "制表日期", kEmpty},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Row(html, c.control), Row(c.control, c.k, c.label, c.value));
    }
    // No raw tag from the inputs appears anywhere in the page, not just in the rows checked.
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_EQ(html.find("<script>"), std::string::npos);
    EXPECT_TRUE(IsValidUtf8(html));
}

// A caller that left the request in code page 936 passes byte strings.
TEST_F(Wvtr57sTest, ReadsTextsOfTheRequestCodePage) {
    Variant values = UntouchedValues();
    // The text arrives as code page 936 bytes tagged with that page and must come out as the same
    // text in UTF-8.
    values[2] = Variant::Ansi(Utf8ToCodePage("一厂", 936), 936);
    // The list marker and every column are also ANSI here, so the whole nested value is converted.
    values[5] = VarArrayOf(
        {Variant::Ansi("\x05"),
         VarArrayOf({Variant::Ansi("W01"), Variant::Ansi(Utf8ToCodePage("原料仓", 936))})});
    const std::string html = ReportOf(RunServerLibrary(MakeLocalRun(values)));
    EXPECT_EQ(Row(html, "ed04"), Row("ed04", 2, "选择工厂", "一厂"));
    EXPECT_EQ(Row(html, "sp05"),
              Row("sp05", 5, "选择工单入库仓库", "<ul><li>W01 (原料仓)</li></ul>"));
}

// Labels, run kind and messages follow the run's interface code page and kind.
TEST_F(Wvtr57sTest, FollowsTheLanguageAndTheKindOfTheRun) {
    struct Case {
        LocalRunOptions options;
        const char* lang;
        const char* viewBasis;
        const char* runKind;
        const char* message; // followed by the file; "" for no message
    };
    // Code page 437 gives English, 950 traditional Chinese, and the default simplified Chinese;
    // query flag 0, and program kind CR with it, change the run kind and leave the messages empty.
    const Case cases[] = {
        {{.codePage = "437"}, "en", "View basis", "Direct query", "Report written: "},
        {{.codePage = "950"}, "zh-TW", "選擇檢視依據", "直接查詢", "報表已產生: "},
        {{.queryFlag = 0}, "zh-CN", "选择检视依据", "设计报表", ""},
        {{.programKind = "CR", .queryFlag = 0, .codePage = "437"},
         "en",
         "View basis",
         "Web report",
         ""},
    };
    for (const Case& c : cases) {
        const auto run = RunServerLibrary(MakeLocalRun(UntouchedValues(), c.options));
        const std::string html = ReportOf(run);
        EXPECT_NE(html.find(std::string("<html lang=\"") + c.lang + "\">"), std::string::npos)
            << c.lang;
        EXPECT_NE(html.find(std::string("<td>") + c.viewBasis + "</td>"), std::string::npos)
            << c.viewBasis;
        EXPECT_NE(html.find(std::string("<td>") + c.runKind + "</td></tr>"), std::string::npos)
            << c.runKind;
        // An empty expected message requires empty messages; otherwise the prefix is followed by
        // the file the run reports.
        EXPECT_EQ(run.messages, *c.message == '\0' ? "" : c.message + run.reportFile);
    }
}

// The file name comes from the server's answer, which may hold anything.
TEST_F(Wvtr57sTest, KeepsEveryReportInsideItsFolder) {
    struct Case {
        std::string job;
        std::string reportNumber;
        std::string name;
    };
    // Backslashes, slashes and dots each become an underscore, so "..\\..\\x" gives six
    // underscores before x and the name stays one component; an empty job leaves two underscores
    // side by side.
    const Case cases[] = {
        {"", "0001", "Report__0001.html"},
        {"ERROR", "ERROR0001", "Report_ERROR_ERROR0001.html"},
        {"..\\..\\x", "../y", "Report_______x____y.html"},
    };
    for (const Case& c : cases) {
        const auto run = RunServerLibrary(
            MakeLocalRun(UntouchedValues(), {.job = c.job, .reportNumber = c.reportNumber}));
        EXPECT_EQ(run.reportFile, "C:\\Temp\\KvcReports\\" + c.name);
        EXPECT_TRUE(fs::is_regular_file(machine_.ReportFolder() / c.name)) << c.name;
    }
    // Counting every file on drive C shows that only the report files were created.
    EXPECT_EQ(testing::ListFiles(machine_.machine.DriveC()).size(), std::size(cases))
        << "nothing written outside the report folder";
}

TEST_F(Wvtr57sTest, AReportThatCannotBeWrittenFailsTheRun) {
    // A file named Blocked sits where TMPDIR points, so the KvcReports folder beneath it cannot be
    // created.
    machine_.machine.WriteOnC("Blocked", "a file where the temporary folder should be");
    ScopedEnvironmentVariable temp("TMPDIR", machine_.machine.OnC("Blocked").string());
    const auto run = RunServerLibrary(MakeLocalRun(UntouchedValues()));
    // The run fails with the path it tried, and reports neither a file nor messages.
    EXPECT_TRUE(run.error.starts_with("Cannot write the report C:\\Blocked\\KvcReports\\"))
        << run.error;
    EXPECT_EQ(run.reportFile, "");
    EXPECT_EQ(run.messages, "");
}

// A malformed array is refused with the reason; nothing is written, and the
// controller answers no file and no messages.
TEST_F(Wvtr57sTest, RefusesAMalformedLocalRun) {
    Variant shortValues = UntouchedValues();
    // Redim(16) leaves the value array short of the at least 17 conditions required.
    shortValues.MutableArray().Redim(16);
    Variant badFlag = MakeLocalRun(UntouchedValues());
    // Index 10 of the local-run array is the query flag; "x" is neither 0 nor 1.
    badFlag[10] = "x";
    Variant objectText = MakeLocalRun(UntouchedValues());
    // Index 3 is the user; an array there is refused, and the error names its type.
    objectText[3] = VarArrayOf({"DS"});
    // Each error is compared as the exact text the run returns; only the user-type error lacks the
    // WVTR57S prefix.
    const std::pair<Variant, std::string> cases[] = {
        {Variant("WVTR57"), "WVTR57S: the local-run array is not an array of 12 elements"},
        {VarArrayOf({1, 2}), "WVTR57S: the local-run array is not an array of 12 elements"},
        {MakeLocalRun(shortValues),
         "WVTR57S: the value array is not an array from 1 of at least 17 conditions"},
        {MakeLocalRun(VarArrayOf({1})),
         "WVTR57S: the value array is not an array from 1 of at least 17 conditions"},
        {badFlag, "WVTR57S: the query flag is not 0 or 1"},
        {objectText, "the user is not a text but Array"},
    };
    for (const auto& [localRun, error] : cases) {
        const auto run = RunServerLibrary(localRun);
        EXPECT_EQ(run.error, error);
        EXPECT_EQ(run.reportFile, "");
        EXPECT_EQ(run.messages, "");
    }
    // No malformed case got far enough to create the report folder.
    EXPECT_FALSE(fs::exists(machine_.ReportFolder()));
}

} // namespace
} // namespace kvc
