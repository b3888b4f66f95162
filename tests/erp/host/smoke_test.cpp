/*
 * Runs RunSmoke, which loads a plug-in, drives it through a fixed sequence of calls and prints one
 * JSON line per step or notification, then checks that output and the exit code. Exit 0 means the
 * sequence ran. Exit 1 means the plug-in raised an error, printed as the last line. Exit 2 means
 * the run could not start, with only the error stream written.
 */
#include "erp/appserver/local_server.h"
#include "erp/host/smoke.h"
#include "platform/file_contents.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace kvc::host {
namespace {

using kvc::testing::Lines;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Each printed line is compared whole and in order, so an extra, missing or reordered notification
// or step fails the test.
TEST(KvcHostSmoke, RunsTheWholeContractOnePrintedLineEach) {
    // A client whose server is this machine: the form makes it in process.
    kvc::testing::TestInstallation machine;
    machine.SetTessera({{"ClientPath", "C:\\ERP\\"}});
    kvc::testing::InstallLocalServer(machine, KVC_REPORT_COUNTER_MODULE);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunSmoke({KVC_TEST_PLUGIN, ""}, out, err), 0) << err.str();
    EXPECT_THAT(
        Lines(out.str()),
        ElementsAre(
            R"({"step":"GetController"})", R"({"notify":256})", R"({"step":"Open","result":0})",
            R"({"notify":272})", R"({"step":"SetVisible","show":true,"visible":true})",
            R"({"step":"GetInfo","result":0,"info":["796","TqTest60","TSTRP1","TSTRP1"],"version":"870401-0.00.00"})",
            R"({"notify":288})", R"({"step":"SetVisible","show":false,"visible":false})",
            R"({"notify":304})",
            R"({"step":"CloseForm","isEmpty":true,"returnCode":0,"returnValue":{"$":"empty"}})"));
}

TEST(KvcHostSmoke, ALaunchTheFormRefusesAnswersMinusOne) {
    std::ostringstream out;
    std::ostringstream err;
    // A launch value the form refuses is no failure of the run: Open prints result -1 and the exit
    // code stays 0.
    EXPECT_EQ(RunSmoke({KVC_TEST_PLUGIN, R"("not an array")"}, out, err), 0) << err.str();
    std::vector<std::string> lines = Lines(out.str());
    ASSERT_GE(lines.size(), 3u);
    // Open is the third line, after GetController and the first notification.
    EXPECT_EQ(lines[2], R"({"step":"Open","result":-1})");
}

TEST(KvcHostSmoke, ErrorsOfThePluginArePrintedAndEndTheRun) {
    std::ostringstream out;
    std::ostringstream err;
    // Output stops at the Open error, so no later step runs after it.
    EXPECT_EQ(RunSmoke({KVC_TEST_PLUGIN_NO_FORM, ""}, out, err), 1);
    EXPECT_THAT(
        Lines(out.str()),
        ElementsAre(
            R"({"step":"GetController"})",
            R"({"step":"Open","error":"KVC DLL Internal Error :\rNot Assign \"frmBaseGeneClass\" varible"})"));
}

TEST(KvcHostSmoke, MissingFileExportOrLaunchValueExitsWithTwo) {
    struct Case {
        const char* name;
        SmokeOptions options;
        const char* message;
    };
    const Case cases[] = {
        {"missing file", {"/nonexistent/Nothing.dll", ""}, "cannot load the plug-in"},
        {"missing export", {KVC_NO_EXPORT_LIBRARY, ""}, "does not export GetController"},
        {"bad launch JSON", {KVC_TEST_PLUGIN, "[1,"}, "--launch is not a valid launch value"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunSmoke(k.options, out, err), 2);
        // A run that could not start writes nothing to the output stream.
        EXPECT_EQ(out.str(), "");
        EXPECT_THAT(err.str(), HasSubstr(k.message));
    }
}

} // namespace
} // namespace kvc::host
