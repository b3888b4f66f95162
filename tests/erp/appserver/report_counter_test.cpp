/*
 * Checks the report-counter application server from several sides. A shared table of calls is run
 * in order on a fresh database, and its JSON outcomes must match whether the object is made in
 * process, reached through an RPC server over the socket, loaded as the registered library, or
 * reached in the reportcounterd daemon. Other tests drive a JobStore and ReportCounter directly:
 * jobs stay whole across reopening, status updates are recorded, a store opened for reading sees
 * commits but refuses writes, and numbering counts per day with no gaps under concurrent
 * submissions. The rest cover the scheme list read through a client data set, the order in which
 * rights are looked up, and the reason given for each malformed request.
 */
#include "erp/appserver/condition_request.h"
#include "erp/appserver/job_store.h"
#include "erp/appserver/local_server.h"
#include "erp/appserver/report_counter.h"
#include "erp/appserver/report_counter_daemon.h"
#include "erp/appserver/sample_request.h"
#include "platform/codepage.h"
#include "platform/drive_map.h"
#include "platform/environment.h"
#include "platform/ole_objects.h"
#include "remote/app_server_provider.h"
#include "remote/data_packet.h"
#include "remote/rpc_connection.h"
#include "remote/rpc_server.h"
#include "remote/socket_connection.h"
#include "remote/wire_format.h"
#include "runtime/exceptions.h"
#include "runtime/variant_array.h"
#include "runtime/variant_json.h"
#include "toolkit/data/client_data_set.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <thread>

namespace kvc::erp {
namespace {

namespace fs = std::filesystem;

// Turns UTF-8 test text into an ANSI variant holding code page 936 bytes, the form most text
// arguments below take.
Variant Gbk(const std::string& utf8) {
    return Variant::Ansi(Utf8ToCodePage(utf8, 936), 936);
}

// A fresh database file per test, removed afterwards.
class TempDatabase {
public:
    // The folder name joins the running test's name and the process id, so tests and concurrent
    // test processes get separate folders. Anything left from an earlier run is removed first.
    TempDatabase() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("kvc_appserver_" + std::string(test->name()) + "_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~TempDatabase() { fs::remove_all(dir_); }
    std::string Path() const { return (dir_ / "jobs.db").string(); }

private:
    fs::path dir_;
};

// One call of the shared table: what is sent and what must come back.
struct CallCase {
    // The label printed beside a mismatch.
    const char* what;
    const char* method;
    // Arguments with no byRef entry are passed by value, because byRef may be shorter than args.
    std::vector<Variant> args;
    std::vector<bool> byRef;
    // The JSON of the answer: {"result":...,"byref":[...]} or {"error":"..."}.
    std::string expected;
};

// The arguments are copied into values so that by-reference arguments have storage the call can
// write into. After the call, those values are listed in order as byref JSON. For example, "status
// of a run" yields {"result":{"$":"empty"},"byref":["20240515000003"]}. Only EOleError becomes an
// {"error":...} answer; any other exception leaves the function.
std::string Outcome(Dispatch& server, const CallCase& c) {
    std::vector<Variant> values = c.args;
    std::vector<DispatchArg> args;
    for (std::size_t i = 0; i < values.size(); ++i) {
        args.push_back(i < c.byRef.size() && c.byRef[i] ? DispatchArg::Ref(values[i])
                                                        : DispatchArg(values[i]));
    }
    try {
        const Variant result = server.Call(c.method, args);
        std::string byRef;
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i < c.byRef.size() && c.byRef[i]) {
                byRef += (byRef.empty() ? "" : ",") + ToJson(values[i]);
            }
        }
        return "{\"result\":" + ToJson(result) + ",\"byref\":[" + byRef + "]}";
    } catch (const EOleError& error) {
        return "{\"error\":\"" + error.Message() + "\"}";
    }
}

// The argument InsertConTable takes in the tests below. Only the name, the value text and the
// final replace flag (a plain boolean, not text) vary between calls.
Variant Scheme(const std::string& name, bool replace,
               const std::string& values = "False\r\n12\r\n") {
    return VarArrayOf({Gbk(name), Gbk("DS"), Gbk("20240515"), Gbk("WVTR57"),
                       Gbk("chkA.checked;edB.text;"), Gbk(values), replace});
}

// The key that ChangeConName and DeleteConTable take: a scheme name with the same user and program
// as Scheme.
Variant Key(const std::string& name) {
    return VarArrayOf({Gbk(name), Gbk("DS"), Gbk("WVTR57")});
}

// Swaps element 1 of a valid request for an array bounded 1..16. The server refuses it with
// "ERROR", and ErrorDescript then gives the 1..17 reason.
Variant BadBoundsRequest() {
    Variant request = MakeSampleRequest();
    request[1] = VarArrayCreate({1, 16});
    return request;
}

// The column row of a data packet's JSON. Each expected answer appends the rows array and closes
// it.
const char* kPacketHead =
    R"([["NCONDITION","CREATOR","PROGRAMME","CREATE_DATE","SCONDITION","VCONDITION"],)";

// Run in this order against a fresh database, in process and over the socket.
std::vector<CallCase> CallTable() {
    // Traced through the scheme rows: 月报 is saved, a repeat is refused, and it is then replaced
    // with "True\r\n12\r\n". 周报 is added, and the name 一二三四五六七八九十a is refused because its ten
    // characters take two bytes each in code page 936, plus one for "a" (21 bytes). So LoadTable
    // lists two rows, and the rename onto 周报 is refused. 月报 becomes 年报 and is deleted, a second
    // delete is refused, and AS_GetRecords ends with this single row and a record count of 1.
    const std::string row2 =
        R"(["周报","DS","WVTR57","20240515","chkA.checked;edB.text;","True\r\n7\r\n"])";
    // Rows depend on earlier rows, so the order is part of the expectation. Numbers 000001 to
    // 000003 count across Request and Request1 on one day, and the two refused requests take no
    // number. That is why the direct run gets 000003. ErrorDescript answers after "refused shape"
    // and so reports the bounds reason. "status of no job" sends the literal "ERROR" that a
    // refusal returns.
    return {
        {"database kind", "SQLType", {}, {}, R"({"result":3,"byref":[]})"},
        {"first job of the day",
         "Request",
         {MakeSampleRequest()},
         {},
         R"({"result":"20240515000001","byref":[]})"},
        {"periodic job",
         "Request",
         {MakeSampleRequest({.periodic = true})},
         {},
         R"({"result":"20240515000002","byref":[]})"},
        {"refused shape", "Request", {BadBoundsRequest()}, {}, R"({"result":"ERROR","byref":[]})"},
        {"reason of the refusal",
         "ErrorDescript",
         {},
         {},
         R"({"result":"Bad request: the label array has bounds 1..16 instead of 1..17","byref":[]})"},
        {"not an array", "Request", {Gbk("x")}, {}, R"({"result":"ERROR","byref":[]})"},
        {"direct run",
         "Request1",
         {MakeSampleRequest({.runMode = 1}), "PC-01"},
         {},
         R"({"result":"20240515000003","byref":[]})"},
        {"status of a run",
         "UpdateStatus1",
         {"20240515000003", Gbk("E;000013;"), Variant::FromDate(45427.75)},
         {true},
         R"({"result":{"$":"empty"},"byref":["20240515000003"]})"},
        {"status of no job",
         "UpdateStatus1",
         {"ERROR", "", Variant::FromDate(45427.75)},
         {true},
         R"({"error":"No job is numbered 'ERROR'"})"},
        {"rights of an unknown user",
         "GetPower",
         {VarArrayOf({Gbk("TqTest60"), Gbk("NEW"), Gbk("WVTR57"), Gbk("")})},
         {},
         R"({"result":{"$lo":1,"items":["TqTest60,NEW,WVTR57,YYYYYYNN","YYYYYYNN","","",[0]]},"byref":[]})"},
        {"rights from the table",
         "GetPower",
         {VarArrayOf({Gbk("TqTest60"), Gbk("DS"), Gbk("WVTR57"), Gbk("")})},
         {},
         R"({"result":{"$lo":1,"items":["TqTest60,DS,WVTR57,YYYYYYYY","YYYYYYYY","V1","MOCTA",[2,"F01","F02"]]},"byref":[]})"},
        {"save a scheme",
         "InsertConTable",
         {Scheme("月报", false)},
         {true},
         R"({"result":"","byref":[)" + ToJson(Scheme("月报", false)) + "]}"},
        {"save it again",
         "InsertConTable",
         {Scheme("月报", false)},
         {true},
         R"({"result":"A scheme named '月报' already exists","byref":[)" +
             ToJson(Scheme("月报", false)) + "]}"},
        {"replace it",
         "InsertConTable",
         {Scheme("月报", true, "True\r\n12\r\n")},
         {true},
         R"({"result":"","byref":[)" + ToJson(Scheme("月报", true, "True\r\n12\r\n")) + "]}"},
        {"a second scheme",
         "InsertConTable",
         {Scheme("周报", false, "True\r\n7\r\n")},
         {true},
         R"({"result":"","byref":[)" + ToJson(Scheme("周报", false, "True\r\n7\r\n")) + "]}"},
        {"name of 21 bytes",
         "InsertConTable",
         {Scheme("一二三四五六七八九十a", false)},
         {true},
         R"({"result":"The scheme name is longer than 20 bytes","byref":[)" +
             ToJson(Scheme("一二三四五六七八九十a", false)) + "]}"},
        {"list",
         "LoadTable",
         {VarArrayOf({Gbk("DS"), Gbk("WVTR57")})},
         {true},
         std::string(R"({"result":)") + kPacketHead + "[" + row2 +
             R"(,["月报","DS","WVTR57","20240515","chkA.checked;edB.text;","True\r\n12\r\n"]]],"byref":[)" +
             ToJson(VarArrayOf({Gbk("DS"), Gbk("WVTR57")})) + "]}"},
        {"rename onto another",
         "ChangeConName",
         {Key("月报"), Key("周报")},
         {true, true},
         R"({"result":"A scheme named '周报' already exists","byref":[)" + ToJson(Key("月报")) +
             "," + ToJson(Key("周报")) + "]}"},
        {"rename",
         "ChangeConName",
         {Key("月报"), Key("年报")},
         {true, true},
         R"({"result":"","byref":[)" + ToJson(Key("月报")) + "," + ToJson(Key("年报")) + "]}"},
        {"delete",
         "DeleteConTable",
         {Key("年报")},
         {true},
         R"({"result":"","byref":[)" + ToJson(Key("年报")) + "]}"},
        {"delete it again",
         "DeleteConTable",
         {Key("年报")},
         {true},
         R"({"result":"No scheme is named '年报'","byref":[)" + ToJson(Key("年报")) + "]}"},
        {"provider rows",
         "AS_GetRecords",
         {"pvdConSave", -1, 0, 0, "", Variant::Null(), Variant::Null()},
         {false, false, true, false, false, true, true},
         std::string(R"({"result":)") + kPacketHead + "[" + row2 + R"(]],"byref":[1,null,null]})"},
        {"unknown provider",
         "AS_GetRecords",
         {"pvdOther", -1, 0, 0, "", Variant::Null(), Variant::Null()},
         {false, false, true, false, false, true, true},
         R"({"error":"Provider 'pvdOther' not found"})"},
        {"unknown method",
         "Launch",
         {},
         {},
         R"({"error":"Method 'Launch' not supported by automation object"})"},
        {"wrong argument count",
         "Request",
         {},
         {},
         R"({"error":"Invalid number of parameters for 'Request'"})"},
    };
}

// Stores the row that "rights from the table" reads back. The GetPower call for user NEW finds no
// row and gets the defaults.
void PrepareRights(JobStore& store) {
    store.SetRights("TqTest60", "DS", "WVTR57",
                    UserRights{"YYYYYYYY", "V1", "MOCTA", {"F01", "F02"}});
}

class ReportCounterTest : public ::testing::Test {
protected:
    // Under this fixed moment, job numbers begin with 20240515 and stored jobs carry receivedAt
    // 45427.5.
    ScopedFixedClock clock_{45427.5};
    TempDatabase database_;
};

// Runs the whole table in order on one server. Running a subset or reordering it changes the
// outcomes.
std::vector<std::string> RunTable(Dispatch& server) {
    std::vector<std::string> outcomes;
    for (const CallCase& c : CallTable()) {
        outcomes.push_back(Outcome(server, c));
    }
    return outcomes;
}

void ExpectTable(const std::vector<std::string>& outcomes, const char* where) {
    const auto table = CallTable();
    // An ASSERT failure here returns only from this helper, not from the calling test, so
    // ExpectTable is called last.
    ASSERT_EQ(outcomes.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(outcomes[i], table[i].expected) << where << ": " << table[i].what;
    }
}

TEST_F(ReportCounterTest, InProcessAndOverTheSocketAnswerTheSame) {
    std::vector<std::string> inProcess;
    {
        // The in-process run uses its own ".local" file, so both runs start empty and hand out the
        // same numbers and schemes.
        auto store = std::make_shared<JobStore>(database_.Path() + ".local");
        PrepareRights(*store);
        // registration must stay alive while the table runs, because CreateOleObject, given the
        // ProgID in lower case here, finds the class through it.
        const auto registration = RegisterReportCounter(store);
        inProcess = RunTable(*CreateOleObject("reportcounters.dmreportcounter"));
    }
    std::vector<std::string> remote;
    {
        auto store = std::make_shared<JobStore>(database_.Path());
        PrepareRights(*store);
        remote::RpcServer server;
        HostReportCounter(server, store);
        server.Start();
        auto connection = remote::RpcConnection::Connect("127.0.0.1", server.Port());
        remote = RunTable(*connection->Open(kReportCounterProgId));
    }
    ExpectTable(inProcess, "in process");
    ExpectTable(remote, "over the socket");
}

// ReportCounterS.dll, found through the registry as a form finds it. The
// library keeps its own clock, so these tests do not rely on the fixed one.
class ReportCounterModuleTest : public ::testing::Test {
protected:
    // The file on the test machine's C: drive that kLocalJobStore names, where the registered
    // library keeps its jobs.
    std::filesystem::path JobStoreFile() const { return machine_.OnC("ReportCounterS.db"); }

    kvc::testing::TestInstallation machine_;
};

TEST_F(ReportCounterModuleTest, ServesTheClassOverTheRegisteredJobStore) {
    kvc::testing::InstallLocalServer(machine_, KVC_REPORT_COUNTER_MODULE);
    // The rights are written to the library's file before the library opens it, so GetPower below
    // reads them.
    PrepareRights(*std::make_shared<JobStore>(JobStoreFile().string()));
    std::string number;
    {
        const std::shared_ptr<Dispatch> first = CreateOleObject(kReportCounterProgId);
        // A second object under a differently cased name. Its LoadTable must show the scheme saved
        // through first, which proves both objects share one store.
        const std::shared_ptr<Dispatch> second = CreateOleObject("reportcounters.DMREPORTCOUNTER");
        EXPECT_EQ(first->ClassName(), kReportCounterProgId);
        const Variant rights =
            first->Call("GetPower", {VarArrayOf({Gbk("TqTest60"), Gbk("DS"), Gbk("WVTR57"), ""})});
        // The answer's items start at index 1, so element 3 is the "V1" part of the stored rights.
        EXPECT_EQ(rights[3], Variant("V1")) << "the rights of the registered store";
        Variant scheme = Scheme("月报", false);
        EXPECT_EQ(first->Call("InsertConTable", {ByRef(scheme)}), Variant(""));
        Variant filter = VarArrayOf({Gbk("DS"), Gbk("WVTR57")});
        const std::string rows = ToJson(second->Call("LoadTable", {ByRef(filter)}));
        EXPECT_NE(rows.find("月报"), std::string::npos) << "one store for both objects: " << rows;
        number = second->Call("Request", {MakeSampleRequest()}).AsString();
    }
    // Both objects have been released when their block ended, before the file is reopened to look
    // up the job.
    const auto job = JobStore(JobStoreFile().string()).FindJob(number);
    ASSERT_TRUE(job.has_value()) << number;
    EXPECT_EQ(job->programCode, "WVTR57");
}

TEST_F(ReportCounterModuleTest, WithoutAJobStoreSettingUsesTheTemporaryFolder) {
    const std::filesystem::path temp = machine_.Root() / "temp";
    std::filesystem::create_directories(temp);
    ScopedEnvironmentVariable tmpdir("TMPDIR", temp.string());
    // Only the class key is set, with no JobStore value, so the library falls back to the TMPDIR
    // folder.
    machine_.SetRegistry({{"Software\\Classes\\ReportCounterS.dmReportCounter",
                           {{"Library", ToWindowsPath(KVC_REPORT_COUNTER_MODULE)}},
                           {}}});
    const std::string number =
        CreateOleObject(kReportCounterProgId)->Call("Request", {MakeSampleRequest()}).AsString();
    const std::filesystem::path file = temp / "ReportCounterS.db";
    ASSERT_TRUE(std::filesystem::exists(file)) << "created on first use";
    EXPECT_TRUE(JobStore(file.string()).FindJob(number).has_value());
}

TEST_F(ReportCounterModuleTest, ServesNoOtherClass) {
    // The library is registered under another class name, and creating that class fails with
    // "Class not registered".
    machine_.SetRegistry({{"Software\\Classes\\ReportCounterS.dmOther",
                           {{"Library", ToWindowsPath(KVC_REPORT_COUNTER_MODULE)}},
                           {}}});
    try {
        CreateOleObject("ReportCounterS.dmOther");
        FAIL() << "an object was made";
    } catch (const EOleError& error) {
        EXPECT_EQ(error.Message(), "Class not registered");
    }
}

// The day part of job numbers ("20240515000001" -> "YYYYMMDD000001"): the
// library and the daemon number by the real date.
std::string WithoutJobDays(const std::string& outcome) {
    // Keeps the six-digit counter that follows an eight-digit day starting with 20. For example,
    // "20240515000003" becomes "YYYYMMDD000003".
    static const std::regex jobNumber("20[0-9]{6}([0-9]{6})");
    return std::regex_replace(outcome, jobNumber, "YYYYMMDD$1");
}

// What a form gets in process for "127.0.0.1" and what it gets from
// reportcounterd over the socket answer every call alike.
TEST_F(ReportCounterModuleTest, AnswersAsTheDaemonDoes) {
    kvc::testing::InstallLocalServer(machine_, KVC_REPORT_COUNTER_MODULE);
    PrepareRights(*std::make_shared<JobStore>(JobStoreFile().string()));
    std::vector<std::string> inProcess = RunTable(*CreateOleObject(kReportCounterProgId));

    // The daemon gets a separate database with the same rights, so both table runs start from
    // equal state.
    const std::string database = (machine_.Root() / "daemon.db").string();
    PrepareRights(*std::make_shared<JobStore>(database));
    test_servers::ReportCounterDaemon daemon(KVC_REPORTCOUNTERD, database);
    std::vector<std::string> remote = RunTable(
        *remote::RpcConnection::Connect("127.0.0.1", daemon.Port())->Open(kReportCounterProgId));

    const auto table = CallTable();
    ASSERT_EQ(inProcess.size(), table.size());
    ASSERT_EQ(remote.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Only the day part may differ between the two runs. Everything else, errors included,
        // must match.
        EXPECT_EQ(WithoutJobDays(inProcess[i]), WithoutJobDays(remote[i])) << table[i].what;
    }
}

TEST_F(ReportCounterTest, JobsKeepWhatWasReceivedAndSurviveARestart) {
    const Variant request = MakeSampleRequest({.periodic = true});
    std::string number;
    {
        auto store = std::make_shared<JobStore>(database_.Path());
        ReportCounter server(store);
        // The first number is kept to match it against the first stored job after reopening.
        number = server.Call("Request", {request}).AsString();
        // The computer name is sent as code page 936 bytes.
        server.Call("Request1", {MakeSampleRequest(), Gbk("工作站")});
    }
    JobStore reopened(database_.Path());
    const auto jobs = reopened.Jobs();
    ASSERT_EQ(jobs.size(), 2u);
    const JobRecord& job = jobs[0];
    EXPECT_EQ(job.jobNumber, number);
    EXPECT_EQ(job.status, kStatusQueued);
    EXPECT_EQ(job.programCode, "WVTR57");
    EXPECT_EQ(job.userId, "DS");
    EXPECT_EQ(job.companyId, "TqTest60");
    // The periodic sample request runs in mode 2; a refusal below shows periodic jobs must.
    EXPECT_EQ(job.runMode, 2);
    EXPECT_TRUE(job.periodic);
    EXPECT_EQ(job.receivedAt, 45427.5);
    // The stored request decodes to a variant equal to the one sent. Comparing the JSON as well
    // also checks the code page of the ANSI strings, not just their bytes.
    EXPECT_EQ(remote::DecodeVariant(job.request), request) << "kept as received";
    EXPECT_EQ(ToJson(remote::DecodeVariant(job.request)), ToJson(request));
    EXPECT_NE(job.periodicJson.find("\"$ansi\":\"59\""), std::string::npos) << job.periodicJson;
    EXPECT_EQ(jobs[1].computerName, "工作站") << "code page 936 bytes stored as UTF-8";
    // A job submitted through Request1 is stored as registered, while Request stores it as queued.
    EXPECT_EQ(jobs[1].status, kStatusRegistered);

    ReportCounter again(std::make_shared<JobStore>(database_.Path()));
    // A new server on the reopened file continues after the two stored jobs, so the third job of
    // the day gets 000003.
    EXPECT_EQ(again.Call("Request", {request}), Variant("20240515000003"));
}

TEST_F(ReportCounterTest, StatusUpdatesAreRecordedWithTheirMessages) {
    auto store = std::make_shared<JobStore>(database_.Path());
    ReportCounter server(store);
    const std::string number = server.Call("Request1", {MakeSampleRequest(), "PC"}).AsString();
    Variant job = number;
    // A message of only ";" records kStatusDone. The next update carries an entry, so it records
    // kStatusDoneWithMessages with the message and its own reportedAt.
    server.Call("UpdateStatus1", {ByRef(job), Gbk(";"), Variant::FromDate(45427.6)});
    server.Call("UpdateStatus1",
                {ByRef(job), Gbk("E;000013;没有资料"), Variant::FromDate(45427.7)});
    const auto updates = store->StatusUpdates(number);
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates[0].status, kStatusDone);
    EXPECT_EQ(updates[1].status, kStatusDoneWithMessages);
    EXPECT_EQ(updates[1].message, "E;000013;没有资料");
    EXPECT_EQ(updates[1].reportedAt, 45427.7);
    // The job's own status follows the latest update.
    EXPECT_EQ(store->FindJob(number)->status, kStatusDoneWithMessages);
}

// A support tool reads the store of a running server: it sees what the
// server commits and can change nothing.
TEST_F(ReportCounterTest, AStoreOpenedForReadingSeesTheJobsAndWritesNothing) {
    ReportCounter server(std::make_shared<JobStore>(database_.Path()));
    const std::string first = server.Call("Request", {MakeSampleRequest()}).AsString();
    // The reader opens the file while the server still has it open for writing.
    JobStore reader(database_.Path(), JobStore::ForReading{});
    ASSERT_EQ(reader.Jobs().size(), 1u);
    EXPECT_EQ(reader.Jobs()[0].jobNumber, first);
    server.Call("Request1", {MakeSampleRequest(), "PC"});
    // The job committed after the reader opened is visible without reopening.
    EXPECT_EQ(reader.Jobs().size(), 2u);

    // Both write paths throw EInOutError, and the job keeps the status the server gave it.
    EXPECT_THROW(reader.Submit(JobRecord{}), EInOutError);
    EXPECT_THROW(reader.RecordStatus({first, kStatusDone, "", 45427.6, 45427.6}), EInOutError);
    EXPECT_EQ(reader.FindJob(first)->status, kStatusQueued);
    const std::string missing = database_.Path() + ".missing";
    // Opening a missing file for reading throws and leaves no file behind.
    EXPECT_THROW(JobStore(missing, JobStore::ForReading{}), EInOutError);
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(ReportCounterTest, JobNumbersCountPerDay) {
    ReportCounter server(std::make_shared<JobStore>(database_.Path()));
    EXPECT_EQ(server.Call("Request", {MakeSampleRequest()}), Variant("20240515000001"));
    // 45428.1 falls on the next day, so the counter starts again at 000001 under 20240516.
    clock_.Set(45428.1);
    EXPECT_EQ(server.Call("Request", {MakeSampleRequest()}), Variant("20240516000001"));
}

// Submissions that arrive together are written together; each still gets a
// number of its own and is stored whole, and every answer is a stored job.
TEST_F(ReportCounterTest, ConcurrentSubmissionsGetDistinctNumbersAndAreAllStored) {
    auto store = std::make_shared<JobStore>(database_.Path());
    constexpr int kThreads = 4;
    constexpr int kEach = 40;
    // For each thread, the pairs of returned number and the user the job was submitted with.
    std::vector<std::vector<std::pair<std::string, std::string>>> answers(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                JobRecord job;
                job.status = kStatusQueued;
                job.kind = "Request";
                job.userId = "U" + std::to_string(t) + "_" + std::to_string(i);
                job.receivedAt = 45427.5;
                // Each body's length is 300 plus i, in the thread's own letter. A body stored
                // under the wrong job therefore shows up below as a wrong size: user "U2_17" must
                // have a 317-byte request.
                job.request = std::string(300 + i, char('a' + t));
                answers[t].emplace_back(store->Submit(job), job.userId);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    std::set<std::string> numbers;
    for (const auto& perThread : answers) {
        for (const auto& [number, user] : perThread) {
            // insert answers false for a number already in the set, so a duplicate fails here.
            EXPECT_TRUE(numbers.insert(number).second) << number << " given twice";
            const auto stored = store->FindJob(number);
            ASSERT_TRUE(stored.has_value()) << number;
            EXPECT_EQ(stored->userId, user);
            EXPECT_EQ(stored->request.size(), 300 + std::stoul(user.substr(user.find('_') + 1)));
        }
    }
    // With 160 distinct numbers, the smallest 000001 and the largest 000160 show that none was
    // skipped.
    ASSERT_EQ(numbers.size(), std::size_t(kThreads * kEach));
    EXPECT_EQ(*numbers.begin(), "20240515000001");
    EXPECT_EQ(*numbers.rbegin(), "20240515000160") << "no gaps";
    // Jobs lists nothing beyond the answered submissions.
    EXPECT_EQ(store->Jobs().size(), numbers.size());
}

// The scheme list's data set reads the rows LoadTable chose through the
// provider "pvdConSave", over the socket connection or from a server object
// made in process, and finds a scheme by its key.
class SchemeListTest : public ReportCounterTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SchemeListTest, TheClientDataSetReadsTheChosenSchemes) {
    // true reaches the server through the socket connection's AppServer. false wraps a
    // ReportCounter made in process over the same store.
    const bool overSocket = GetParam();
    auto store = std::make_shared<JobStore>(database_.Path());
    remote::RpcServer rpc;
    HostReportCounter(rpc, store);
    rpc.Start();
    auto connection = MakeUnique<remote::TSocketConnection>();
    connection->SetName("MainMidas");
    connection->SetAddress("127.0.0.1");
    connection->SetPort(rpc.Port());
    connection->SetServerName(kReportCounterProgId);
    const Variant server =
        overSocket ? connection->AppServer()
                   : Variant(std::shared_ptr<Dispatch>(std::make_shared<ReportCounter>(store)));

    // Two schemes are saved for user DS on WVTR57, and a third for user XX, so the filter below
    // leaves two rows.
    for (const char* name : {"月报", "周报"}) {
        EXPECT_EQ(server.Call("InsertConTable", {Scheme(name, false)}), Variant(""));
    }
    Variant otherUser = VarArrayOf({Gbk("别人"), Gbk("XX"), Gbk("20240515"), Gbk("WVTR57"),
                                    Gbk("a.text;"), Gbk("1\r\n"), false});
    EXPECT_EQ(server.Call("InsertConTable", {otherUser}), Variant(""));
    Variant filter = VarArrayOf({Gbk("DS"), Gbk("WVTR57")});
    // LoadTable chooses the rows that the provider gives the data set when it opens.
    server.Call("LoadTable", {ByRef(filter)});

    auto data = MakeUnique<TClientDataSet>();
    data->SetName("ClientDataSet1");
    // Over the socket the data set asks the connection for the provider by name. In process it
    // gets a provider that calls the server variant directly.
    if (overSocket) {
        data->SetRemoteServer(connection.get());
        data->SetProviderName(kSchemeProvider);
    } else {
        data->SetProvider(remote::MakeAppServerProvider(server, kSchemeProvider));
    }
    // The index sorts by name, user and program. The assertions below rely on 周报 coming first and
    // on FindKey matching the same three fields.
    data->SetIndexFieldNames("NCONDITION;CREATOR;PROGRAMME");
    data->Open();
    ASSERT_EQ(data->RecordCount(), 2) << "only the user's schemes of the program";
    data->First();
    EXPECT_EQ(data->FieldByName("NCONDITION")->AsString(), "周报") << "in index order";
    EXPECT_EQ(data->FieldByName("CREATE_DATE")->AsString(), "20240515");
    // The key uses plain wide strings, while the schemes were sent as code page 936 bytes.
    ASSERT_TRUE(data->FindKey({Variant("月报"), Variant("DS"), Variant("WVTR57")}));
    EXPECT_EQ(data->FieldByName("SCONDITION")->AsString(), "chkA.checked;edB.text;");
    EXPECT_EQ(data->FieldByName("VCONDITION")->AsString(), "False\r\n12\r\n");
}

INSTANTIATE_TEST_SUITE_P(Sources, SchemeListTest, ::testing::Values(true, false),
                         [](const auto& info) {
                             // Names the two instances so a failure tells which path it came from.
                             return std::string(info.param ? "OverTheSocket" : "InProcess");
                         });

TEST_F(ReportCounterTest, AnUnknownProviderIsRefusedByTheConnection) {
    auto store = std::make_shared<JobStore>(database_.Path());
    remote::RpcServer rpc;
    HostReportCounter(rpc, store);
    rpc.Start();
    auto connection = MakeUnique<remote::TSocketConnection>();
    connection->SetAddress("127.0.0.1");
    connection->SetPort(rpc.Port());
    connection->SetServerName(kReportCounterProgId);
    // An unknown provider is refused when it is looked up, and the lookup ignores letter case.
    EXPECT_THROW(connection->GetProvider("pvdNothing"), EDatabaseError);
    EXPECT_NE(connection->GetProvider("PVDCONSAVE"), nullptr) << "names ignore letter case";
    // A provider over an empty server variant can be made, and it fails only when records are
    // asked for.
    EXPECT_THROW(remote::MakeAppServerProvider(Variant(), kSchemeProvider)->GetRecords(),
                 EDatabaseError);
}

// A user's rights for a program come from the row of that program, else from
// the user's row for every program ("*"), else they are the defaults.
TEST_F(ReportCounterTest, RightsComeFromTheProgramsRowThenFromTheRowForEveryProgram) {
    auto store = std::make_shared<JobStore>(database_.Path());
    // BOTH has a row for WVTR57 and one for every program, and the program's row wins. EVERY has
    // only a row for OTHER besides "*", so WVTR57 falls back to "*".
    store->SetRights("DB", "BOTH", "*", UserRights{"NNNNNNNN", "", "", {}});
    store->SetRights("DB", "BOTH", "WVTR57", UserRights{"YYYYYYYY", "", "", {}});
    store->SetRights("DB", "EVERY", "*", UserRights{"YNYNYNYN", "", "", {}});
    store->SetRights("DB", "EVERY", "OTHER", UserRights{"NNNNNNNN", "", "", {}});
    // NONE has a row for WVTR57, but under another company, so the lookup for DB finds nothing and
    // gives the defaults.
    store->SetRights("ELSEWHERE", "NONE", "WVTR57", UserRights{"NNNNNNNN", "", "", {}});
    ReportCounter server(store);
    const struct {
        const char* user;
        std::string rights;
    } cases[] = {
        {"BOTH", "YYYYYYYY"},
        {"EVERY", "YNYNYNYN"},
        {"NONE", DefaultUserRights().rights},
    };
    for (const auto& c : cases) {
        const Variant answer = server.Call("GetPower", {VarArrayOf({"DB", c.user, "WVTR57", ""})});
        // The answer's items start at 1, so element 2 is the rights string.
        EXPECT_EQ(answer[2].AsString(), c.rights) << c.user;
    }
}

TEST_F(ReportCounterTest, WideTextsAreAcceptedLikeCodePageBytes) {
    auto store = std::make_shared<JobStore>(database_.Path());
    ReportCounter server(store);
    // The same scheme sent as wide strings, with no code page bytes.
    const Variant wide =
        VarArrayOf({"月报", "DS", "20240515", "WVTR57", "a.text;", "x\r\n", false});
    EXPECT_EQ(server.Call("InsertConTable", {wide}), Variant(""));
    // The GBK spelling of the same name is found as a duplicate, so both forms name one scheme.
    EXPECT_EQ(server.Call("InsertConTable", {Scheme("月报", false)}),
              Variant("A scheme named '月报' already exists"));
}

struct ShapeCase {
    const char* what;
    // Alters a valid sample request so that exactly one rule is broken.
    std::function<void(Variant&)> spoil;
    const char* reason;
};

// gtest prints a failing case by its label instead of the bytes of the struct.
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.what;
}

class RequestShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(RequestShape, IsRefusedWithItsReason) {
    Variant request = MakeSampleRequest();
    GetParam().spoil(request);
    try {
        // Only EConvertError counts as a refusal. Any other exception fails the test unexpectedly,
        // and a normal return fails it at FAIL.
        ReadConditionRequest(request);
        FAIL() << "accepted";
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.Message(), std::string("Bad request: ") + GetParam().reason);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RequestShape,
    ::testing::Values(
        ShapeCase{"four_blocks", [](Variant& r) { VarArrayRedim(r, 3); },
                  "the request is not an array 0..2, or 0..4 for a periodic job"},
        ShapeCase{"short_header",
                  [](Variant& r) {
                      // A header bounded 1..8, one element short of the nine required.
                      r[0] = VarArrayCreate({1, 8});
                  },
                  "the header is not an array from 1 of at least 9 elements"},
        ShapeCase{"header_length_lies", [](Variant& r) { r[0][2] = 13; },
                  "the header has bounds 1..14 instead of 1..13"},
        ShapeCase{"null_in_values", [](Variant& r) { r[2][5] = Variant::Null(); },
                  "the value array has no value at 5"},
        ShapeCase{"label_not_a_pair", [](Variant& r) { r[1][4] = Gbk("x"); },
                  "label 4 is not a one-dimensional array"},
        ShapeCase{"empty_user", [](Variant& r) { r[0][5] = Gbk(""); }, "the user is empty"},
        ShapeCase{"run_mode_out_of_range", [](Variant& r) { r[0][10] = 7; }, "the run mode is 7"},
        ShapeCase{"start_not_a_date", [](Variant& r) { r[0][11] = Gbk("soon"); },
                  "the start moment is not a date and time"},
        ShapeCase{"periodic_not_mode_2",
                  [](Variant& r) {
                      // The whole request is replaced, because only the periodic form has the
                      // blocks these rules check.
                      r = MakeSampleRequest({.periodic = true});
                      r[0][10] = 0;
                  },
                  "a periodic job must run at a time (run mode 2)"},
        ShapeCase{"dynamic_count_lies",
                  [](Variant& r) {
                      r = MakeSampleRequest({.periodic = true});
                      // Element 0 of the dynamic-field block states its entry count, 2, against
                      // the 1 entry it holds.
                      r[4][0] = 2;
                  },
                  "the dynamic-field block counts 2 entries but holds 1"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(RequestShapeAccepted, ReadsTheHeader) {
    // Direct run mode 1 and a non-ASCII user are read back from the header, and the request is not
    // periodic.
    const auto summary = ReadConditionRequest(MakeSampleRequest({.runMode = 1, .userId = "王五"}));
    EXPECT_EQ(summary.programCode, "WVTR57");
    EXPECT_EQ(summary.userId, "王五");
    EXPECT_EQ(summary.runMode, 1);
    EXPECT_FALSE(summary.periodic);
}

} // namespace
} // namespace kvc::erp
