// The report layer's runs as the user starts them: the direct query, the
// design run and the web report, each through the real report-counter
// server, the build's WVTR57S.DLL from the server's package folder, and the
// report queue and browser stand-ins with their call log; and the presets of
// the host that run them.
#include "erp/libs/kvdownload/zip_writer.h"
#include "report_fixture.h"
#include "run/running_win.h"
#include "runtime/datetime.h"
#include "services/xml/loopback_http_server.h"

#include <gtest/gtest.h>

namespace kvc::run::testing {
namespace {

using ReportRunTest = ReportFormTest;
using nlohmann::json;

// Must equal the fixture's Moment() written as year, month, day, hour, minute and second with no
// separators; the web report's SendKey carries it, so moving the clock breaks the expected target.
constexpr const char* kSendKey = "20240515093000"; // the fixed clock's moment

// The path as the code under test names it, on its own C: drive, while ReportPage reads the same
// file through the machine's folder; an empty job gives Report__0001.html, with two underscores.
std::string ReportFileOf(const std::string& job, const std::string& number) {
    return "C:\\Temp\\KvcReports\\Report_" + job + "_" + number + ".html";
}

// The members the browser was given, in order, as "name=value" ("Navigate"
// with its address).
std::vector<std::string> BrowserSteps(const std::vector<json>& calls) {
    // Keeps only the browser's entries, each of which must carry either call (a method) or put (a
    // property set); args[0].dump() writes JSON text, so strings keep their quotes while numbers
    // and booleans do not, as in Left=0 against Navigate="...".
    std::vector<std::string> steps;
    for (const json& call : calls) {
        if (call.at("progid") == kBrowserProgId) {
            const json& member = call.contains("call") ? call.at("call") : call.at("put");
            steps.push_back(member.get<std::string>() + "=" + call.at("args")[0].dump());
        }
    }
    return steps;
}

// SetWantLog is not called, so the validator has no program row and answers false for it; the
// query then registers no job, hence the empty job part of the file name.
TEST_F(ReportRunTest, ADirectQueryOfAProgramWithoutLogSendsNothingAndRunsReport0001) {
    TypeWarehouse("成品仓");
    robot_.Click(*form_->btnQuery);

    EXPECT_TRUE(Jobs().empty()) << "nothing registered on the server";
    const std::string page = ReportPage("", "0001");
    ASSERT_FALSE(page.empty()) << "the server library wrote the report";
    EXPECT_NE(page.find(RunRow("直接查询")), std::string::npos);
    EXPECT_NE(page.find("<tr><th>报表编号</th><td>0001</td></tr>"), std::string::npos);
    EXPECT_NE(page.find("成品仓"), std::string::npos);
    // The library says where the report is.
    ASSERT_EQ(Responder().Log().size(), 1u);
    EXPECT_EQ(Responder().Log()[0].type, mtInformation);
    EXPECT_EQ(Responder().Log()[0].text, "报表已生成: " + ReportFileOf("", "0001") + "; ");
    // FilesAsked holds the first element of each GetFileList argument; one entry means the host
    // was asked once, by lowercase name.
    EXPECT_EQ(app_->FilesAsked, std::vector<std::string>{"wvtr57s.dll"});
    EXPECT_TRUE(form_->btnQuery->GetEnabled()) << "back once the run is over";
    EXPECT_EQ(form_->ResultCode, 0);
    EXPECT_TRUE(FormAlive());

    // Another query tells only what that run said.
    Responder().ClearLog();
    // The log was cleared first, so a single entry shows the first run's message is not shown
    // again; the file is again Report__0001.html.
    robot_.Click(*form_->btnQuery);
    ASSERT_EQ(Responder().Log().size(), 1u);
    EXPECT_EQ(Responder().Log()[0].text, "报表已生成: " + ReportFileOf("", "0001") + "; ");
}

TEST_F(ReportRunTest, ADirectQueryOfALoggedProgramIsRegisteredFirst) {
    // A Y in the fifth column of the program row turns logging on; Reopen gives a window launched
    // after the row changed.
    SetWantLog(true);
    Reopen();
    TypeWarehouse("成品仓");
    robot_.Click(*form_->btnQuery);

    const std::vector<erp::JobRecord> jobs = Jobs();
    ASSERT_EQ(jobs.size(), 1u);
    const erp::JobRecord& job = jobs[0];
    EXPECT_EQ(job.kind, "Request1");
    EXPECT_EQ(job.status, erp::kStatusRegistered);
    EXPECT_EQ(job.computerName, TfrmBaseOpt::LocalComputerName());
    // The report number is the job number's first eight characters followed by 0001, so a job
    // starting ABCDEFGH gives ABCDEFGH0001 and the page Report_<job>_ABCDEFGH0001.html.
    const std::string number = job.jobNumber.substr(0, 8) + "0001";
    const std::string page = ReportPage(job.jobNumber, number);
    ASSERT_FALSE(page.empty());
    EXPECT_NE(page.find("成品仓"), std::string::npos) << "the texts read back from code page 936";
    EXPECT_NE(page.find(RunRow("直接查询")), std::string::npos);
    EXPECT_EQ(form_->ResultCode, 0) << "a query is no submission";
}

TEST_F(ReportRunTest, ADesignRunHasTheReportQueueOpenTheReport) {
    // A design run registers a job that ends done, and its job number becomes the window's result
    // value, with code 1.
    robot_.Click(*form_->btnDesign);

    const std::vector<erp::JobRecord> jobs = Jobs();
    ASSERT_EQ(jobs.size(), 1u);
    const std::string job = jobs[0].jobNumber;
    const std::string number = job.substr(0, 8) + "0001";
    EXPECT_EQ(jobs[0].status, erp::kStatusDone) << "the outcome was told";
    EXPECT_EQ(form_->ResultCode, 1);
    EXPECT_EQ(form_->ResultValue, Variant(job));
    EXPECT_NE(ReportPage(job, number).find(RunRow("设计报表")), std::string::npos);

    const std::vector<json> calls = Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].at("progid"), kReportQueueProgId);
    EXPECT_EQ(calls[0].at("call"), "OpenReport");
    // Compared as parsed JSON, so spacing in the log does not matter; the job and number are
    // spliced into the raw string.
    EXPECT_EQ(calls[0].at("args"),
              json::parse(R"([[[")" + job + R"(",")" + number + R"(","796",3],"796",true]])"));
    EXPECT_EQ(calls[0].at("answer"), 0);
    EXPECT_EQ(calls[0].at("file"), ReportFileOf(job, number));
    // off follows the Launch value 0 that Register writes under the queue's class key.
    EXPECT_EQ(calls[0].at("launch"), "off");
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_EQ(form_->RunningWindow(), nullptr) << "the indicator goes with the run";
    EXPECT_TRUE(form_->btnDesign->GetEnabled());
    EXPECT_TRUE(FormAlive()) << "the window stays for the next run";
}

TEST_F(ReportRunTest, ARefusedDesignRunSaysWhyAndTheQueueFindsNoReport) {
    // The scripted server's Answer stays at its default ERROR, so the run gets ERROR back as its
    // job, UpdateStatus1 records it, and the queue then answers 2 for it.
    auto server = std::make_shared<TestReportServer>();
    server->Description = "作业表已满";
    // The server is fixed when the window launches: LaunchForm stores it in scripted_, which the
    // in-process class registration hands out, so the window must be reopened.
    CloseForm();
    form_ = OpenForm(server);
    robot_.Click(*form_->btnDesign);

    ASSERT_EQ(server->Requests.size(), 1u);
    EXPECT_EQ(server->Updated, std::vector<std::string>{"ERROR"});
    const auto& log = Responder().Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].type, mtError);
    EXPECT_EQ(log[0].text, "报表服务器未接受此作业：作业表已满");
    EXPECT_EQ(log[1].type, mtError);
    EXPECT_EQ(log[1].text, "开启报表失败! ");
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].at("answer"), 2) << "no report for the job ERROR";
    EXPECT_EQ(form_->ResultCode, 0);
    EXPECT_EQ(form_->RunningWindow(), nullptr);
}

TEST_F(ReportRunTest, WithoutAReportQueueTheDesignRunSaysSo) {
    // Rewrites the registry without the queue's class key; the browser's key stays.
    Register({}, false);
    robot_.Click(*form_->btnDesign);
    ASSERT_EQ(Dialogs(), std::vector<std::string>{"启动队列管理员失败! "});
    EXPECT_EQ(Responder().Log()[0].type, mtError);
    EXPECT_EQ(form_->RunningWindow(), nullptr) << "the indicator does not outlive the run";
    // The job is still registered before the queue fails to start.
    EXPECT_EQ(Jobs().size(), 1u);
    EXPECT_NE(form_->TextLog().find(kReportQueueProgId), std::string::npos) << form_->TextLog();
}

TEST_F(ReportRunTest, AWebReportAsksTheSiteAndOpensTheBrowser) {
    kvc::testing::LoopbackHttpServer site;
    // Keyed with an empty parameter string, which Joined also gives for an empty parameter array;
    // the row's one column is the site's base address.
    validator_->Rows[{"CMSMA", "02", ""}] = VarArrayOf({site.Address()});
    robot_.Click(*form_->btnWebDesign);

    const std::vector<erp::JobRecord> jobs = Jobs();
    ASSERT_EQ(jobs.size(), 1u);
    const std::string job = jobs[0].jobNumber;
    const std::string number = job.substr(0, 8) + "0001";
    EXPECT_EQ(jobs[0].status, erp::kStatusDone);
    EXPECT_NE(ReportPage(job, number).find(RunRow("web报表")), std::string::npos)
        << "the local run was told CR";
    // MainTable joins WVTR57, the job and the report number with no separator, and SendKey is the
    // fixed clock's moment.
    const std::string target = "/Server/ReportView.aspx?UserID=796&CompanyID=TqTest60"
                               "&DbName=TqTest60&Culture=zh-CHS&ReportID=WVTR57&ExtName="
                               "&MainTable=WVTR57" +
                               job + number + "&IsPageBreak='N'&SendKey=" + kSendKey;
    EXPECT_EQ(site.Targets(), std::vector<std::string>{target});
    // The browser's property sets come first, in the order shown, then Navigate with the full
    // address; the escaped quotes come from dump().
    EXPECT_EQ(
        BrowserSteps(Calls()),
        (std::vector<std::string>{"Visible=true", "Left=0", "Top=0", "Height=720", "Width=1024",
                                  "MenuBar=false", "AddressBar=false", "ToolBar=false",
                                  "Navigate=\"" + site.Address() + target + "\""}));
    EXPECT_EQ(Calls().back().at("launch"), "off");
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_EQ(form_->ProgramKind, "R");
    EXPECT_EQ(form_->ResultCode, 1);
    EXPECT_EQ(form_->ResultValue, Variant(job));
    EXPECT_EQ(form_->RunningWindow(), nullptr);
    EXPECT_TRUE(form_->btnWebDesign->GetEnabled());
}

TEST_F(ReportRunTest, AFailingWebRunLeavesTheProgramKindR) {
    // A report the server library cannot read: its local run raises.
    BeforeLaunch = [](TfrmRptTest& form) { form.OwnConditions = 1; };
    Reopen();
    robot_.Click(*form_->btnWebDesign);

    EXPECT_EQ(form_->ProgramKind, "R");
    EXPECT_NE(form_->TextLog().find("WVTR57S: the value array"), std::string::npos)
        << form_->TextLog();
    const std::vector<erp::JobRecord> jobs = Jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].status, erp::kStatusDoneWithMessages);
    // No site is configured.
    EXPECT_EQ(Dialogs(), (std::vector<std::string>{
                             "WebReportSiteUrl not Exists, Please Check the table WebReportConfig",
                             "开启报表失败! "}));
    EXPECT_TRUE(BrowserSteps(Calls()).empty());
    EXPECT_EQ(form_->RunningWindow(), nullptr);
    EXPECT_TRUE(form_->btnWebDesign->GetEnabled());
}

TEST_F(ReportRunTest, AnUnreachableSiteIsToldWithTheReason) {
    // The site object is destroyed at the end of the block, so its address names a server that no
    // longer listens.
    std::string gone;
    {
        kvc::testing::LoopbackHttpServer site;
        gone = site.Address();
    }
    validator_->Rows[{"CMSMA", "02", ""}] = VarArrayOf({gone});
    robot_.Click(*form_->btnWebDesign);
    ASSERT_EQ(Responder().Log().size(), 1u);
    const TDialogRecord& shown = Responder().Log()[0];
    EXPECT_EQ(shown.type, mtError);
    // rfind at position 0 tests that the text starts with the message followed by a carriage
    // return.
    EXPECT_EQ(shown.text.rfind("web报表网址配置不正确或无法访问！\r", 0), 0u) << shown.text;
    EXPECT_NE(shown.text.find(gone + "/Server/ReportView.aspx"), std::string::npos)
        << "the log names the address";
    EXPECT_TRUE(BrowserSteps(Calls()).empty());
}

TEST_F(ReportRunTest, WithoutABrowserTheDesktopOpensTheAddress) {
    kvc::testing::LoopbackHttpServer site;
    validator_->Rows[{"CMSMA", "02", ""}] = VarArrayOf({site.Address()});
    // Drops only the browser's class key; clearing the shell's record keeps earlier requests out
    // of the count.
    Register({}, true, false);
    ProcessShell().Clear();
    robot_.Click(*form_->btnWebDesign);
    ASSERT_EQ(site.Targets().size(), 1u);
    const std::vector<ShellRequest> requests = ProcessShell().Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].verb, "open");
    // The shell request's file is the base address plus the single path the site recorded.
    EXPECT_EQ(requests[0].file, site.Address() + site.Targets()[0]);
    EXPECT_EQ(requests[0].showCommand, SW_SHOWNORMAL);
    EXPECT_TRUE(Dialogs().empty());
}

TEST_F(ReportRunTest, TheServerLibraryIsSearchedThroughThePackageFolders) {
    // The first listed folder, C_PKG, lacks the library, so the run has to use the second;
    // FilesAsked still holds one name.
    machine_->WriteOnC("ERP\\TesseraS.ini", "[WorkDLLPath]\nA=C_PKG\nB=\\S_PKG\n");
    robot_.Click(*form_->btnQuery);
    EXPECT_FALSE(ReportPage("", "0001").empty());
    EXPECT_EQ(app_->FilesAsked, std::vector<std::string>{"wvtr57s.dll"})
        << "a folder without the library is passed over";

    // No folder holds it: the server's package folder gets the server's copy.
    std::filesystem::remove(machine_->OnC("ERP\\S_PKG\\WVTR57S.DLL"));
    // The old page is removed so that the next check proves a new run wrote one.
    std::filesystem::remove(machine_->OnC("Temp\\KvcReports\\Report__0001.html"));
    kvc::testing::WriteZip(machine_->OnC("Server\\S_PKG\\WVTR57S.DLL.zip"),
                           {{"WVTR57S.DLL", ::kvc::testing::ReadAll(ServerLibrary())}});
    // The Torvenmark key given here replaces the default one, turning GoAhead on and naming
    // C:\Server as DownloadRoot, where the zipped library was just written.
    Register(
        {{"Software\\KOVA\\Torvenmark", {{"GoAhead", "1"}, {"DownloadRoot", "C:\\Server"}}, {}}});
    // GetFileList answers this text whatever file is asked for.
    app_->FileList = "<Modify>20240515080000</Modify><Path>\\\\erpsrv\\erp\\S_PKG\\"
                     "WVTR57S.DLL</Path>";
    app_->FilesAsked.clear();
    Responder().ClearLog();
    robot_.Click(*form_->btnQuery);
    EXPECT_TRUE(std::filesystem::exists(machine_->OnC("ERP\\S_PKG\\WVTR57S.DLL")));
    // The copy lands only in the server's package folder, not in the first listed folder.
    EXPECT_FALSE(std::filesystem::exists(machine_->OnC("ERP\\C_PKG\\WVTR57S.DLL")));
    EXPECT_EQ(app_->FilesAsked, std::vector<std::string>{"wvtr57s.dll"});
    EXPECT_FALSE(ReportPage("", "0001").empty()) << form_->TextLog();

    // A copy the server cannot give: the user may retry; after Abort nothing
    // runs, and the user is told why.
    std::filesystem::remove(machine_->OnC("ERP\\S_PKG\\WVTR57S.DLL"));
    std::filesystem::remove(machine_->OnC("Server\\S_PKG\\WVTR57S.DLL.zip"));
    std::filesystem::remove(machine_->OnC("Temp\\KvcReports\\Report__0001.html"));
    Responder().ClearLog();
    // The queued answer picks Abort in the Abort/Retry dialog, after which an information dialog
    // with the same failure text follows.
    Responder().QueueAnswer(mrAbort);
    robot_.Click(*form_->btnQuery);
    const auto& log = Responder().Log();
    ASSERT_EQ(log.size(), 2u);
    const std::string failure = "DownLoad new file[C:\\ERP\\S_PKG\\WVTR57S.DLL] failed.";
    EXPECT_EQ(log[0].buttons, (TMsgDlgButtons{mbAbort, mbRetry}));
    // Both texts start with the failure message; rfind at 0 is a prefix test.
    EXPECT_EQ(log[0].text.rfind(failure, 0), 0u) << log[0].text;
    EXPECT_EQ(log[1].type, mtInformation);
    EXPECT_EQ(log[1].text.rfind(failure, 0), 0u) << log[1].text;
    EXPECT_TRUE(ReportPage("", "0001").empty());
}

TEST_F(ReportRunTest, WithoutAServerInstallationTheQuerySaysWhyNothingRan) {
    // Replaces the Tessera key with one that lacks ServerPath.
    Register({{"Software\\KVC\\Tessera", {{"ClientPath", "C:\\ERP\\"}}, {}}});
    robot_.Click(*form_->btnQuery);
    ASSERT_EQ(Dialogs(), std::vector<std::string>{"没有设置服务端程序库的目录: WVTR57S.DLL; "});
    EXPECT_TRUE(app_->FilesAsked.empty());
}

TEST_F(ReportRunTest, PresetsOfModes3And4RunAndCloseTheWindow) {
    // Each name pairs a condition's label with its control, as FillLabels does; the values list
    // holds W09 for the warehouse.
    const Variant names = VarArrayOf({VarArrayOf({"仓库", "edWarehouse"})});
    const Variant conditions = VarArrayOf({names, VarArrayOf({"W09"})});
    // A preset nests as true, then the mode, then true with the names and values pair.
    auto preset = [&](int mode) {
        return VarArrayOf({true, VarArrayOf({mode, VarArrayOf({true, conditions})})});
    };
    // Mode 4 queries without a job and frees the window.
    form_->ApplyPreset(preset(4));
    EXPECT_FALSE(ReportPage("", "0001").empty()) << "queried";
    EXPECT_TRUE(Jobs().empty());
    EXPECT_FALSE(FormAlive());

    // No CloseForm here: the window already freed itself, so a new one is opened straight away.
    form_ = OpenForm();
    // Mode 3 registers a job and opens the report through the queue before closing.
    form_->ApplyPreset(preset(3));
    ASSERT_EQ(Jobs().size(), 1u);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].at("call"), "OpenReport");
    EXPECT_EQ(form_->ResultCode, 1);
    EXPECT_FALSE(FormAlive());

    // Another mode accepted closes the window without running anything.
    form_ = OpenForm();
    form_->ApplyPreset(preset(5));
    // The job store lives for the whole test, so the count stays at the one job of mode 3.
    EXPECT_EQ(Jobs().size(), 1u);
    EXPECT_FALSE(FormAlive());
}

} // namespace
} // namespace kvc::run::testing
