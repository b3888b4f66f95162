// `kvc-host run` as its users run it: the real program with scripts against
// the test plug-in and the sample database, checked line by line.
#include "erp/host/kvc_host_process.h"
#include "platform/environment.h"
#include "platform/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ::kvc::testing::Json;
using ::kvc::testing::Output;
using ::kvc::testing::RunHost;
using ::testing::HasSubstr;

class RunCommandTest : public ::testing::Test {
protected:
    // Runs the script in this test's own private folder.
    Output Run(const std::string& script, std::vector<std::string> options = {},
               const char* plugin = KVC_TEST_PLUGIN) {
        // Run writes the script to script.kvs and starts `kvc-host run` with this test's plug-in,
        // that script, and the machine folder; any options are appended after these arguments.
        const fs::path file = folder_.Write("script.kvs", script);
        std::vector<std::string> args{
            "run", "--plugin", plugin, "--script", file.string(), "--folder", Private().string()};
        args.insert(args.end(), options.begin(), options.end());
        return RunHost(args);
    }
    // This is the folder passed as --folder, where the run puts its machine: c/KVC/TesseraC.ini,
    // registry.reg and the rest.
    fs::path Private() const { return folder_.Path() / "machine"; }
    std::string FileText(const fs::path& file) const {
        // The file is read in binary mode so that "\r\n" line ends survive; the registry checks
        // below search for "\r\n\r\n".
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    kvc::testing::TempFolder folder_;
};

TEST_F(RunCommandTest, ASessionOnTheReportWindowPrintsEveryStepAndEndsWithZero) {
    const fs::path picture = folder_.Path() / "form.png";
    const Output out = Run("# a session as a person would have it\n"
                           "open [\"001\",\"DEMO\",\"DEMO\",0,null]\n"
                           "show\n"
                           "expect notify 0x110\n"
                           "focus edText\n"
                           "type 工单 W-001\n"
                           "expect edText.Text \"工单 W-001\"\n"
                           "key Enter F2 Ctrl+Tab\n"
                           "expect pgOption.ActivePage tsOption2\n"
                           "set edText.Text replaced\n"
                           "expect edText.Text replaced\n"
                           "expect btnOk.Enabled true\n"
                           "render " +
                           picture.string() +
                           "\n"
                           "close\n"
                           "expect notify 0x130\n"
                           "expect result 0\n"
                           "pick [0,\"A-01\"]\n"
                           "pickdate 20240507\n");
    ASSERT_EQ(out.exit, 0) << out.Text();
    // The first output line holds the run's settings under "run"; output lines for steps are
    // looked up by their script line numbers, counting comment lines.
    const Json run = out.lines.front()["run"];
    EXPECT_EQ(run["folder"], Private().string());
    EXPECT_EQ(run["clientPath"], "C:\\KVC\\");
    EXPECT_EQ(out.Step(2)["result"], 0);
    EXPECT_EQ(out.Step(3)["visible"], true);
    EXPECT_EQ(out.Step(7)["actual"], "工单 W-001");
    EXPECT_EQ(out.Step(8)["keys"], Json({"Enter", "F2", "Ctrl+Tab"}));
    // Step 13 is render, which reports the form it drew and a positive width.
    EXPECT_FALSE(out.Step(13)["form"].get<std::string>().empty());
    EXPECT_GT(out.Step(13)["width"].get<int>(), 0);
    // Step 14 is close, which is expected to report isEmpty true.
    EXPECT_EQ(out.Step(14)["isEmpty"], true);
    // The answers of the host's own dialogs are queued for the next ones.
    EXPECT_EQ(out.Step(17)["rows"], Json({0, "A-01"}));
    EXPECT_EQ(out.Step(18)["date"], "20240507");
    for (int line : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}) {
        EXPECT_EQ(out.Step(line)["ok"], true) << "line " << line << "\n" << out.Text();
    }
    // Every notification is listed in order, 0x100 included, although the script expects only the
    // other two.
    EXPECT_EQ(out.With("notify"), std::vector<Json>({"0x100", "0x110", "0x130"}));
    // The last output line always carries the exit code, here 0 because every step passed.
    EXPECT_EQ(out.lines.back(), Json({{"exit", 0}}));
    std::ifstream png(picture, std::ios::binary);
    char signature[8] = {};
    png.read(signature, sizeof signature);
    // A PNG file begins with one non-text byte followed by the letters "PNG", so bytes 1 to 3 are
    // compared.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

TEST_F(RunCommandTest, MessageDialogsTakeQueuedAnswersAndAreExpectedByKindAndNumber) {
    // A launch array of four elements: the form reports E 000038 and closes.
    const Output out = Run("answer OK\n"
                           "open [\"001\",\"DEMO\",\"DEMO\",0]\n"
                           "expect dialog E 000038\n"
                           "expect dialog none\n"
                           "expect notify 0x130\n"
                           "expect dialog E 38\n");
    EXPECT_EQ(out.exit, 1) << out.Text();
    const std::vector<Json> dialogs = out.With("dialog");
    ASSERT_EQ(dialogs.size(), 1u) << out.Text();
    EXPECT_EQ(dialogs[0]["kind"], "E");
    EXPECT_EQ(dialogs[0]["number"], "000038");
    EXPECT_EQ(dialogs[0]["type"], "mtError");
    EXPECT_EQ(dialogs[0]["answer"], "OK");
    EXPECT_EQ(out.Step(3)["ok"], true);
    EXPECT_EQ(out.Step(4)["ok"], true);
    EXPECT_EQ(out.Step(5)["ok"], true);
    // Each dialog is expected once.
    EXPECT_EQ(out.Step(6)["ok"], false);
    EXPECT_EQ(out.Step(6)["expected"], "E 000038");
}

TEST_F(RunCommandTest, AModalRunGoesOnWithTheScriptAndPrintsItsResultWhenTheFormCloses) {
    const Output out = Run("open\n"
                           "modal\n"
                           "focus edText\n"
                           "type inside\n"
                           "expect edText.Text inside\n"
                           "click btnCancel\n"
                           "expect notify 0x130\n");
    ASSERT_EQ(out.exit, 0) << out.Text();
    // The modal step prints its result only after the form has closed.
    EXPECT_EQ(out.Step(2)["result"], 2) << "btnCancel's modal result";
    // The lines up to the one that closed the form run inside the modal run;
    // the next one after it.
    EXPECT_LT(out.Position(6), out.Position(2));
    EXPECT_LT(out.Position(2), out.Position(7));
}

TEST_F(RunCommandTest, AScriptThatEndsInsideAModalRunLetsTheFormEnd) {
    const Output out = Run("open\nmodal\nexpect btnOk.Caption 确定\n");
    ASSERT_EQ(out.exit, 0) << out.Text();
    EXPECT_EQ(out.Step(2)["result"], 2);
    EXPECT_LT(out.Position(3), out.Position(2));
}

TEST_F(RunCommandTest, AFailedExpectationIsReportedAndTheScriptGoesOn) {
    const Output out = Run("open\n"
                           "expect edText.Text something\n"
                           "expect result 1 \"20240101000001\"\n"
                           "expect notify 0x140\n"
                           "set edText.Text 12\n"
                           "expect edText.Text 12\n");
    // A failed expectation gives exit 1 but does not stop the script; the later lines still run.
    EXPECT_EQ(out.exit, 1) << out.Text();
    const Json text = out.Step(2);
    EXPECT_EQ(text["ok"], false);
    EXPECT_EQ(text["expected"], "something");
    EXPECT_EQ(text["actual"], "");
    EXPECT_EQ(out.Step(3)["ok"], false);
    // With no result yet, the actual value is code 0 with an empty value, written as {"$":
    // "empty"}.
    EXPECT_EQ(out.Step(3)["actual"], Json({{"code", 0}, {"value", {{"$", "empty"}}}}));
    EXPECT_EQ(out.Step(4)["ok"], false);
    // A bare number matches the text it reads as.
    EXPECT_EQ(out.Step(6)["ok"], true);
    EXPECT_EQ(out.lines.back(), Json({{"exit", 1}}));
}

TEST_F(RunCommandTest, BadScriptsStopWithTwoAndTheLineNumber) {
    struct Case {
        const char* script;
        int line;
        const char* error;
    };
    const Case cases[] = {
        // Lines that do not read stop the script before anything runs.
        {"open\nshow\nclik btnOk\n", 3, "unknown command clik"},
        {"open\n# preset next\npreset [1,[true,\n", 3, "malformed JSON"},
        {"open\nkey Ctrl+Hyper\n", 2, "unknown key Ctrl+Hyper"},
        // Steps that cannot run stop the script where they are.
        {"open\nshow\nclick ed99\nshow\n", 3, "no control named ed99"},
        {"open\nset edText.Nothing 1\n", 2, "Property Nothing does not exist"},
        {"open\nselect edText 1\n", 2, "cannot select an index in TEdit edText"},
        {"open\ncheck btnOk on\n", 2, "Property Checked does not exist"},
        {"click btnOk\n", 1, "the plug-in has no form: open it first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const Output out = Run(c.script);
        EXPECT_EQ(out.exit, 2) << out.Text();
        bool found = false;
        for (const Json& line : out.lines) {
            // The output line for the error carries both "error" and "line", and ok false.
            if (line.contains("error") && line.contains("line")) {
                found = true;
                EXPECT_EQ(line["line"], c.line);
                EXPECT_THAT(line["error"].get<std::string>(), HasSubstr(c.error));
                EXPECT_EQ(line["ok"], false);
            }
        }
        EXPECT_TRUE(found) << out.Text();
        // Nothing runs after the bad line.
        EXPECT_EQ(out.Position(c.line + 1), -1) << out.Text();
        EXPECT_EQ(out.lines.back(), Json({{"exit", 2}}));
    }
}

TEST_F(RunCommandTest, APluginThatDoesNotLoadOrOpenAnswersItsErrorText) {
    struct Case {
        const char* plugin;
        const char* error;
    };
    const Case cases[] = {
        {"/nonexistent/Nothing.dll",
         "cannot load the plug-in /nonexistent/Nothing.dll: The specified module could not be "
         "found"},
        {KVC_NO_EXPORT_LIBRARY, "does not export GetController"},
        {KVC_TEST_PLUGIN_NO_FORM, "KVC DLL Internal Error :\rNot Assign \"frmBaseGeneClass\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plugin);
        // Every failure gives exit 2; the error is on the line before the closing exit line,
        // wherever it arises.
        const Output out = Run("open\nshow\n", {}, c.plugin);
        EXPECT_EQ(out.exit, 2) << out.Text();
        ASSERT_GE(out.lines.size(), 2u);
        const Json& error = out.lines[out.lines.size() - 2];
        EXPECT_THAT(error.value("error", ""), HasSubstr(c.error)) << out.Text();
        EXPECT_EQ(out.lines.back(), Json({{"exit", 2}}));
    }
}

TEST_F(RunCommandTest, TheMachineFollowsTheLanguageAndTheServer) {
    struct Case {
        const char* language;
        const char* codePage;
        const char* ok;
    };
    // Each language is paired with the code page the run must write to the profile and with the
    // caption its OK button must show.
    const Case cases[] = {{"CHS", "936", "确定"}, {"CHT", "950", "確定"}, {"ENG", "437", "OK"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        const Output out = Run(std::string("open\nshow\nexpect btnOk.Caption ") + c.ok + "\n",
                               {"--lang", c.language});
        EXPECT_EQ(out.exit, 0) << out.Text();
        const std::string profile = FileText(Private() / "c" / "KVC" / "TesseraC.ini");
        EXPECT_THAT(profile, HasSubstr(std::string("UICodePage=") + c.codePage));
        EXPECT_THAT(profile, HasSubstr("ComputerName=127.0.0.1"));
        // The English folder under MultiLanguage is expected whatever the language.
        EXPECT_TRUE(fs::is_directory(Private() / "c" / "KVC" / "MultiLanguage" / "ENG"));
    }
    // The registry is checked once, after the last run of the loop. Backslashes are doubled in the
    // .reg text and doubled again in these C++ literals.
    const std::string registry = FileText(Private() / "registry.reg");
    EXPECT_THAT(registry, HasSubstr("[HKEY_CLASSES_ROOT\\ReportCounterS.dmReportCounter]"));
    EXPECT_THAT(registry, HasSubstr("ReportCounterS.dll\""));
    EXPECT_THAT(registry, HasSubstr("[HKEY_CLASSES_ROOT\\ArborWorkCenter.Manager]"));
    EXPECT_THAT(registry, HasSubstr("kvc-host.\""));
    EXPECT_THAT(registry, HasSubstr("\"JobStore\"=\"C:\\\\KVC\\\\ReportCounterS.db\""));

    // An in-process server has received nothing yet; a remote one keeps its
    // job store on its own machine.
    const Output local = Run("dump request\n");
    EXPECT_EQ(local.exit, 0) << local.Text();
    // With an in-process server, dump request succeeds and reports a null request.
    EXPECT_TRUE(local.Step(1)["request"].is_null());
    const Output remote = Run("dump request\n", {"--server", "erp-srv:3000"});
    // A remote server makes dump request fail with exit 2, but the run still writes the server's
    // host and port into the profile as two separate keys.
    EXPECT_EQ(remote.exit, 2) << remote.Text();
    EXPECT_THAT(remote.Step(1).value("error", ""),
                HasSubstr("erp-srv:3000 keeps its job store on its own machine"));
    const std::string profile = FileText(Private() / "c" / "KVC" / "TesseraC.ini");
    EXPECT_THAT(profile, HasSubstr("ComputerName=erp-srv"));
    EXPECT_THAT(profile, HasSubstr("ServerPort=3000"));
}

// The test plug-in's background run, every required condition given.
constexpr const char* kBackgroundRun = "open\n"
                                       "show\n"
                                       "focus ed01\n"
                                       "type 02\n"
                                       "focus med03\n"
                                       "type 2024/05/31\n"
                                       "click btnOk\n";

// Opening the form is enough for the run to prepare the whole machine that the checks below read.
TEST_F(RunCommandTest, TheMachineHasTheReportQueueTheBrowserAndAServerInstallation) {
    const Output out = Run("open\n");
    ASSERT_EQ(out.exit, 0) << out.Text();
    const Json run = out.lines.front()["run"];
    const fs::path callLog = Private() / "c" / "KVC" / "Log" / "calls.log";
    EXPECT_EQ(run["callLog"], callLog.string());
    EXPECT_EQ(run["reports"], (Private() / "temp" / "KvcReports").string());
    const std::string registry = FileText(Private() / "registry.reg");
    for (const char* key : {"[HKEY_CLASSES_ROOT\\QueueManagerC.Class1]",
                            "[HKEY_CLASSES_ROOT\\InternetExplorer.Application]"}) {
        const std::size_t at = registry.find(key);
        ASSERT_NE(at, std::string::npos) << registry;
        // A section runs from its key to the next blank line; if there is none, find returns npos
        // and substr takes the rest of the file.
        const std::string section = registry.substr(at, registry.find("\r\n\r\n", at) - at);
        EXPECT_THAT(section, HasSubstr("\"Launch\"=dword:00000000"));
        EXPECT_THAT(section, HasSubstr("\"CallLog\"=\"C:\\\\KVC\\\\Log\\\\calls.log\""));
    }
    EXPECT_THAT(registry, HasSubstr("QueueManagerC.dll\""));
    EXPECT_THAT(registry, HasSubstr("KvcBrowser.dll\""));
    EXPECT_THAT(registry, HasSubstr("\"ServerPath\"=\"C:\\\\KVCS\\\\\""));
    // The test plug-in's program has no server library in the build.
    EXPECT_TRUE(fs::is_directory(Private() / "c" / "KVCS" / "S_PKG"));
    EXPECT_TRUE(fs::is_empty(Private() / "c" / "KVCS" / "S_PKG"));
    EXPECT_TRUE(fs::is_directory(callLog.parent_path()));
}

TEST_F(RunCommandTest, TheLastNotificationCarriesTheResultTheHostTakes) {
    const Output out = Run(std::string(kBackgroundRun) + "dump request\n");
    ASSERT_EQ(out.exit, 0) << out.Text();
    const Json job = out.Step(8)["job"];
    ASSERT_TRUE(job.is_string()) << out.Text();
    // Exactly one output line carries a returnValue, and it must equal the job that the dump
    // reported.
    const std::vector<Json> gone = out.With("returnValue");
    ASSERT_EQ(gone.size(), 1u) << out.Text();
    EXPECT_EQ(gone[0], job);
    for (const Json& line : out.lines) {
        if (line.contains("returnValue")) {
            // That line is the 0x130 notification, and its returnCode is 1.
            EXPECT_EQ(line["notify"], "0x130");
            EXPECT_EQ(line["returnCode"], 1);
        }
    }
}

TEST_F(RunCommandTest, ARunMayStartItsOwnServerAndStopIt) {
    const Output out = Run(std::string(kBackgroundRun) + "dump request\nserver stop\nserver stop\n",
                           {"--server", "reportcounterd"});
    EXPECT_EQ(out.exit, 2) << out.Text();
    const Json run = out.lines.front()["run"];
    EXPECT_EQ(run["server"], "reportcounterd");
    const std::string address = run.value("serverAddress", "");
    ASSERT_TRUE(address.starts_with("localhost:")) << out.Text();
    // The client reaches it over the socket, by a name that is not the
    // address of a server in process.
    const std::string profile = FileText(Private() / "c" / "KVC" / "TesseraC.ini");
    EXPECT_THAT(profile, HasSubstr("ComputerName=localhost"));
    // substr(10) skips the ten characters of "localhost:" and leaves the port, which must match
    // the port in the profile.
    EXPECT_THAT(profile, HasSubstr("ServerPort=" + address.substr(10)));
    // The request came over the socket into the run's job store.
    EXPECT_TRUE(out.Step(8)["job"].is_string()) << out.Text();
    EXPECT_EQ(out.Step(8)["jobStore"], (Private() / "c" / "KVC" / "ReportCounterS.db").string());
    EXPECT_EQ(out.Step(9)["exitCode"], 0);
    EXPECT_EQ(std::to_string(out.Step(9)["port"].get<int>()), address.substr(10));
    // The second stop reports that the server has stopped already.
    EXPECT_EQ(out.Step(10).value("error", ""), "the server has stopped already");

    // A run that never started a server refuses "server stop".
    const Output none = Run("server stop\n");
    EXPECT_EQ(none.exit, 2) << none.Text();
    EXPECT_THAT(none.Step(1).value("error", ""), HasSubstr("the run started no server"));
}

TEST_F(RunCommandTest, TheWebSiteIsSetInTheRunsOwnCopyOfTheDatabase) {
    // With --web-site serve, the run works on its own copy of the sample database in the machine
    // folder and serves the site on some port of 127.0.0.1.
    const Output out = Run("dump site\n", {"--web-site", "serve"});
    ASSERT_EQ(out.exit, 0) << out.Text();
    const Json run = out.lines.front()["run"];
    EXPECT_EQ(run["database"], (Private() / "SampleERP.db").string());
    const std::string site = run.value("webSite", "");
    EXPECT_TRUE(site.starts_with("http://127.0.0.1:")) << site;
    EXPECT_EQ(out.Step(1)["site"], site);
    // Nothing has asked the site for anything yet, so its request list is empty.
    EXPECT_EQ(out.Step(1)["requests"], Json::array());

    const Output without = Run("dump site\n");
    EXPECT_EQ(without.exit, 2) << without.Text();
    // Without --web-site, dump site fails with exit 2.
    EXPECT_THAT(without.Step(1).value("error", ""), HasSubstr("serves no web report site"));
}

TEST_F(RunCommandTest, AGivenRegistryIsUsedAsItIs) {
    // A machine prepared for English, used by a later run as it stands.
    ASSERT_EQ(Run("open\n", {"--lang", "ENG"}).exit, 0);
    const fs::path registry = Private() / "registry.reg";
    // KVC_DRIVES maps drive C to the machine's c folder, which --registry alone does not give the
    // second run.
    const kvc::ScopedEnvironmentVariable drives("KVC_DRIVES", "C=" + (Private() / "c").string());
    const fs::path script = folder_.Write("english.kvs", "open\nshow\nexpect btnOk.Caption OK\n");
    // The second run passes --registry in place of --folder, so its run line has a registry and no
    // folder; the English caption shows that the prepared machine was used.
    const Output out = RunHost({"run", "--plugin", KVC_TEST_PLUGIN, "--script", script.string(),
                                "--registry", registry.string()});
    EXPECT_EQ(out.exit, 0) << out.Text();
    EXPECT_EQ(out.lines.front()["run"]["registry"], registry.string());
    EXPECT_FALSE(out.lines.front()["run"].contains("folder"));
}

TEST_F(RunCommandTest, AHeadlessRunWithoutAScriptIsRefused) {
    // A run with no --script has nothing to drive it and must be refused, with the error on the
    // first output line and exit 2.
    const Output out = RunHost({"run", "--plugin", KVC_TEST_PLUGIN});
    EXPECT_EQ(out.exit, 2);
    ASSERT_FALSE(out.lines.empty());
    EXPECT_THAT(out.lines.front().value("error", ""), HasSubstr("a headless run needs a script"));
}

} // namespace
