/*
 * Tests the queue object that is created by its prog id. A design run first writes a report
 * through the local run. The queue's OpenReport call is then checked for its numeric answer, the
 * desktop launch and the line it adds to the call log. Each test owns a StandInMachine, whose
 * registry entries decide whether launching is on and where the call log goes. Log lines are JSON
 * records of prog id, call, arguments and answer; a well-formed argument also adds the file looked
 * for.
 */
#include "platform/drive_map.h"
#include "platform/ole_objects.h"
#include "runtime/exceptions.h"
#include "runtime/variant_json.h"
#include "tests/erp/libs/common/stand_in_machine.h"

#include <gtest/gtest.h>

namespace kvc {
namespace {

using testing::kQueueProgId;
using testing::MakeLocalRun;
using testing::UntouchedValues;

// The array a design run passes: [[job, report number, user, product], user, true].
Variant OpenReportArgument(const std::string& job, const std::string& reportNumber) {
    // The inner array holds the job, report number, user "DS" and product 9, followed by the user
    // again and the trailing flag; the malformed cases in AnswersWhyItCannotOpen each break one
    // part of this shape.
    return VarArrayOf({VarArrayOf({job, reportNumber, "DS", 9}), "DS", true});
}

// kArgs is the JSON of OpenReportArgument for the run's own job and report number, wrapped once
// more because the log records the whole argument list.
const std::string kArgs = R"([[["20240515000001","202405150001","DS",9],"DS",true]])";
// Backslashes are doubled because the log line is JSON; the name is Report_, the job, an
// underscore and the report number, then .html.
const std::string kFile = R"(C:\\Temp\\KvcReports\\Report_20240515000001_202405150001.html)";

class QueueManagerTest : public ::testing::Test {
protected:
    // What a design run does: the local run writes the report, the queue opens it.
    void WriteReport() const {
        // queryFlag 0 makes this a design run; an empty error means the report file exists before
        // OpenReport looks for it.
        EXPECT_EQ(
            testing::RunServerLibrary(MakeLocalRun(UntouchedValues(), {.queryFlag = 0})).error, "");
    }

    Variant OpenReport(const Variant& argument) const {
        // A new object for each call, so each call adds its own line to the log, as the log sizes
        // in the tests confirm.
        return CreateOleObject(kQueueProgId)->Call("OpenReport", {argument});
    }

    // Created before each test; it holds the registry, drive and call log that the queue reads.
    testing::StandInMachine machine_;
};

TEST_F(QueueManagerTest, IsCreatedThroughTheRegistry) {
    auto queue = CreateOleObject(kQueueProgId);
    EXPECT_EQ(queue->ClassName(), kQueueProgId);
    // With no argument the call throws EOleError rather than answering a code.
    EXPECT_THROW(queue->Call("OpenReport"), EOleError);
}

TEST_F(QueueManagerTest, OpensTheReportOfALocalRun) {
    WriteReport();
    EXPECT_EQ(OpenReport(OpenReportArgument("20240515000001", "202405150001")), Variant(0));
    EXPECT_EQ(machine_.CallLog(),
              std::vector<std::string>{R"({"progid":"QueueManagerC.Class1","call":"OpenReport",)"
                                       R"("args":)" +
                                       kArgs + R"(,"answer":0,"file":")" + kFile +
                                       R"(","launch":"off"})"});
}

// Answer 2 means a well-formed argument whose report was not written; answer 1 means a malformed
// one: a bare string, a missing trailing flag, a three-element inner array, or a job given as a
// number.
TEST_F(QueueManagerTest, AnswersWhyItCannotOpen) {
    WriteReport();
    const std::pair<Variant, int> cases[] = {
        {OpenReportArgument("20240515000002", "202405150001"), 2},
        {OpenReportArgument("ERROR", "ERROR0001"), 2},
        {Variant("20240515000001"), 1},
        {VarArrayOf({VarArrayOf({"20240515000001", "202405150001", "DS", 9}), "DS"}), 1},
        {VarArrayOf({VarArrayOf({"20240515000001", "202405150001", "DS"}), "DS", true}), 1},
        {VarArrayOf({VarArrayOf({20240515, "202405150001", "DS", 9}), "DS", true}), 1},
    };
    for (const auto& [argument, answer] : cases) {
        EXPECT_EQ(OpenReport(argument), Variant(answer)) << ToJson(argument);
    }
    const auto log = machine_.CallLog();
    ASSERT_EQ(log.size(), std::size(cases));
    // A well-formed argument still logs the file it looked for, but has no launch field when it
    // answers 2.
    EXPECT_EQ(log[1], R"({"progid":"QueueManagerC.Class1","call":"OpenReport","args":)"
                      R"([[["ERROR","ERROR0001","DS",9],"DS",true]],"answer":2,)"
                      R"("file":"C:\\Temp\\KvcReports\\Report_ERROR_ERROR0001.html"})");
    // A malformed argument logs no file at all.
    EXPECT_EQ(log[2], R"({"progid":"QueueManagerC.Class1","call":"OpenReport",)"
                      R"("args":["20240515000001"],"answer":1})");
}

TEST_F(QueueManagerTest, OpensTheReportOnTheDesktopWhenLaunchingIsOn) {
    testing::FakeDesktop desktop;
    // RegisterClasses(true) turns launching on, so answer 0 comes with the file opened on the
    // FakeDesktop and launch "done" instead of "off".
    machine_.RegisterClasses(true);
    WriteReport();
    EXPECT_EQ(OpenReport(OpenReportArgument("20240515000001", "202405150001")), Variant(0));
    EXPECT_EQ(desktop.WaitForOpened(),
              (machine_.ReportFolder() / "Report_20240515000001_202405150001.html").string());
    ASSERT_EQ(machine_.CallLog().size(), 1u);
    EXPECT_TRUE(machine_.CallLog()[0].ends_with(R"(,"launch":"done"})"));
}

TEST_F(QueueManagerTest, WritesItsCallsWhereTheEnvironmentSaysWithoutARegistryLog) {
    // The second false leaves the registry without a call-log entry, so KVC_CALL_LOG alone decides
    // where the line goes; each line ends with a newline.
    machine_.RegisterClasses(false, false);
    const auto log = machine_.machine.Root() / "env-calls.log";
    ScopedEnvironmentVariable callLog("KVC_CALL_LOG", log.string());
    EXPECT_EQ(OpenReport(Variant("x")), Variant(1));
    EXPECT_EQ(testing::ReadAll(log), R"({"progid":"QueueManagerC.Class1","call":"OpenReport",)"
                                     R"("args":["x"],"answer":1})"
                                     "\n");
}

TEST_F(QueueManagerTest, ACallLogThatCannotBeWrittenFailsTheCall) {
    // The registry names a call log on drive Q, which this machine does not have, so the log
    // cannot be written and the call throws instead of answering.
    machine_.machine.SetRegistry({{"Software\\Classes\\QueueManagerC.Class1",
                                   {{"Library", "QueueManagerC.dll"}, {"CallLog", "Q:\\calls.log"}},
                                   {{"Launch", 0}}}});
    EXPECT_THROW(OpenReport(Variant("x")), EOleError);
}

} // namespace
} // namespace kvc
