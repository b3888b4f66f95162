/*
 * Tests how the upgrader reads file-list entries and brings the program's library up to date: the
 * go-ahead switch from the registry, the download library's compare, fetching a zipped server copy
 * into the temporary folder and unzipping it over the local file. The UpgradeTest fixture builds a
 * TestInstallation whose registry names the download root and the client folder, writes an old
 * local library dated one day before the server copy, and fixes the clock to noon of a day derived
 * from the test's name. Each test calls UpdateFile or UpdateFromList and then checks the returned
 * flag, the error text, the local file's content and the lines written to the alert file.
 */
#include "platform/drive_map.h"
#include "platform/file_contents.h"
#include "platform/file_system.h"
#include "runtime/datetime.h"
#include "services/config/test_installation.h"
#include "services/logs/client_folder.h"
#include "services/logs/kv_download.h"
#include "services/logs/upgrade.h"
#include "tests/erp/libs/kvdownload/zip_writer.h"
#include "toolkit/application.h"
#include "toolkit/dialogs.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace kvc::services {
namespace {

namespace fs = std::filesystem;
using testing::Lines;
using testing::ReadAll;
using testing::RegistryKey;
using testing::TestInstallation;
using testing::WriteZip;

// last_write_time takes a file_clock time, so the time_t goes through system_clock first; the
// tests date files this way so they can compare them with stamps built by Stamp.
void SetModified(const fs::path& file, std::time_t moment) {
    fs::last_write_time(
        file, std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(moment)));
}

// ParseFileList accepts a tag form and a quoted key = 'value' form, and one text may mix them
// field by field. A field whose closing delimiter is missing, or whose value is empty, gives an
// empty result. Keys are matched with their letter case, so the lowercase row yields nothing.
TEST(FileListTest, ReadsTheStampAndThePathInEitherForm) {
    struct Case {
        const char* text;
        const char *stamp, *path;
    };
    const Case cases[] = {
        {"<File><Modify>20240305102030</Modify><Path>\\\\srv\\erp\\C_PKG\\A.DLL</Path></File>",
         "20240305102030", "\\\\srv\\erp\\C_PKG\\A.DLL"},
        {"Name = 'A.DLL' Modify = '20240305102030' Path = 'C_PKG\\A.DLL'", "20240305102030",
         "C_PKG\\A.DLL"},
        {"<Modify>1</Modify> Path = 'p'", "1", "p"},
        {"<Modify>1 Path = 'p'", "", "p"},
        {"Modify = '1", "", ""},
        {"", "", ""},
        {"<Path></Path>", "", ""},
        {"modify = '1' path = 'p'", "", ""},
    };
    for (const Case& c : cases) {
        // The cases run in one loop, so the input text is attached to any failure message to show
        // which row failed.
        SCOPED_TRACE(c.text);
        const FileListEntry entry = ParseFileList(c.text);
        EXPECT_EQ(entry.stamp, c.stamp);
        EXPECT_EQ(entry.path, c.path);
    }
}

// The machine of an upgrade: the download folder C:\Server, the program's
// library C:\ERP\C_PKG\WVTR57S.DLL, the temporary folder C:\Tmp. The upgrade's
// alerts go beside the test program, into a file of a date of this test's own.
class UpgradeTest : public ::testing::Test {
protected:
    static constexpr const char* kLocal = "C:\\ERP\\C_PKG\\WVTR57S.DLL";
    static constexpr const char* kServerFolder = "\\\\erpsrv\\erp\\C_PKG\\";
    static constexpr std::time_t kServerTime = 1709634030; // 2024-03-05, whole even second

    // The order is needed: GoAhead "1" allows upgrades by default; C:\Tmp must exist for the
    // download and unzip; the local file is dated 86400 seconds, one day, before kServerTime so
    // that it counts as outdated. An alert file left by an earlier run is removed because a given
    // test name always maps to the same day, and so to the same file name.
    UpgradeTest() {
        SetRegistry("1");
        fs::create_directories(machine_.OnC("Tmp"));
        local_ = machine_.WriteOnC("ERP\\C_PKG\\WVTR57S.DLL", "old library");
        SetModified(local_, kServerTime - 86400);
        fs::remove(AlertFile());
    }
    ~UpgradeTest() override {
        // The error_code overloads keep the destructor from throwing when the file or folder is
        // absent.
        std::error_code ec;
        fs::remove(AlertFile(), ec);
        fs::remove(AlertFile().parent_path(), ec); // only when empty
    }

    // Each call rewrites the whole registry file with both keys. std::nullopt leaves the GoAhead
    // value out altogether, which is not the same case as an empty string.
    void SetRegistry(std::optional<std::string> goAhead) const {
        RegistryKey kova{"Software\\KOVA\\Torvenmark", {{"DownloadRoot", "C:\\Server"}}, {}};
        if (goAhead) {
            kova.strings.emplace_back("GoAhead", *goAhead);
        }
        machine_.SetRegistry({kova, {"Software\\KVC\\Tessera", {{"ClientPath", "C:\\ERP"}}, {}}});
    }

    // The archive sits under the download root at the path that mirrors C_PKG. It holds one entry
    // named after the library and dated kServerTime, so after unzipping the local file counts as
    // current.
    void PutServerCopy(const std::string& content = "new library") const {
        WriteZip(machine_.OnC("Server\\C_PKG\\WVTR57S.DLL.zip"),
                 {{"WVTR57S.DLL", content, kServerTime}});
    }

    // Produces the 14-digit form used by the file lists' Modify fields, e.g. Stamp(kServerTime -
    // 86400) matches the local file's own time.
    static std::string Stamp(std::time_t moment) {
        return FormatDateTime("yyyymmddhhnnss", UnixTimeToDateTime(moment));
    }

    // A day of this test's own, so that tests running side by side never share the file.
    static TDateTime TestDay() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::uint32_t hash = 2166136261u;
        // Mixes each byte of the test name into a 32-bit value; the multiply wraps modulo 2^32.
        for (const char* c = info->name(); *c != '\0'; ++c) {
            hash = (hash ^ std::uint8_t(*c)) * 16777619u;
        }
        // hash % 7000 ranges from 0 to 6999, so each name maps to a day between 1990-01-01 and
        // 7000 days later.
        return EncodeDate(1990, 1, 1) + double(hash % 7000);
    }

    fs::path AlertFile() const {
        // The file is named by day_, not by the real date, because the clock is fixed to that day.
        const auto folder = ToNativePath(ExecutableFolder() + "Log");
        return *folder / ("Alert_KVDownLoadNewFileU_" + FormatDateTime("yyyymmdd", day_) + ".log");
    }

    // The alert texts written, without their time stamps.
    std::vector<std::string> Alerts() const {
        std::vector<std::string> texts;
        for (std::string line : Lines(ReadAll(AlertFile()))) {
            // Alert lines may end in CRLF; the carriage return would otherwise stay on each text.
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            // Drops the time-stamp prefix up to "] ", so "[stamp] Net File..." becomes "Net
            // File..."; a line without "] " is kept whole.
            const auto end = line.find("] ");
            texts.push_back(end == std::string::npos ? line : line.substr(end + 2));
        }
        return texts;
    }

    // Members are initialised in declaration order, so machine_ must come before tmp_, which calls
    // machine_.OnC, and day_ before clock_, which reads it.
    TestInstallation machine_;
    // Tests override this with std::nullopt to make loading the download library fail.
    ScopedEnvironmentVariable libraryPath_{"KVC_LIBRARY_PATH", KVC_KVDOWNLOAD_FOLDER};
    ScopedEnvironmentVariable tmp_{"TMPDIR", machine_.OnC("Tmp").string()};
    TDateTime day_ = TestDay();
    // The fraction 0.5 of a TDateTime day is noon of the test's day.
    ScopedFixedClock clock_{day_ + 0.5};
    fs::path local_;
};

// Only a value of "1", with surrounding spaces ignored, allows an upgrade; "01", "2", empty and
// missing are refused. The final check shows a DWORD 1 is also accepted and that a present key
// never writes an alert.
TEST_F(UpgradeTest, IsAllowedOnlyByAOne) {
    struct Case {
        std::optional<std::string> goAhead;
        bool allowed;
    };
    const Case cases[] = {{"1", true},  {" 1 ", true}, {"0", false},   {"", false},
                          {"2", false}, {"01", false}, {"yes", false}, {std::nullopt, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goAhead.value_or("(missing)"));
        SetRegistry(c.goAhead);
        EXPECT_EQ(UpgradeAllowed(), c.allowed);
    }
    // Replaces the whole file, so this key carries only the DWORD and no DownloadRoot.
    machine_.SetRegistry({{"Software\\KOVA\\Torvenmark", {}, {{"GoAhead", 1}}}});
    EXPECT_TRUE(UpgradeAllowed());
    EXPECT_FALSE(fs::exists(AlertFile()));
}

TEST_F(UpgradeTest, AMissingSwitchKeyIsWrittenAsAnAlert) {
    // The file keeps only its header, so the switch key is missing and the reason is written as an
    // alert.
    machine_.SetRegistry({});
    EXPECT_FALSE(UpgradeAllowed());
    EXPECT_EQ(Alerts(), (std::vector<std::string>{
                            "Read Upgrader Registry Error: No UPGRADER_REGISTRY_PATH"}));
}

TEST_F(UpgradeTest, WithoutTheSwitchTheFileCountsAsCurrent) {
    // With the library unloadable, any attempt to compare would fail. The true result and the
    // untouched error therefore show that the switch is checked before the library is used.
    ScopedEnvironmentVariable noLibrary("KVC_LIBRARY_PATH", std::nullopt);
    for (const char* goAhead : {"0", ""}) {
        SetRegistry(goAhead);
        std::string error = "untouched";
        EXPECT_TRUE(UpdateFile(Stamp(kServerTime), kServerFolder, kLocal, false, error));
        EXPECT_EQ(error, "untouched");
    }
    EXPECT_EQ(ReadAll(local_), "old library");
    EXPECT_FALSE(fs::exists(AlertFile()));
}

TEST_F(UpgradeTest, AMissingLibraryFailsTheCompare) {
    ScopedEnvironmentVariable noLibrary("KVC_LIBRARY_PATH", std::nullopt);
    const TKVDownLoad library;
    EXPECT_FALSE(library.Loaded());
    EXPECT_EQ(library.LoadError(), "The specified module could not be found: KVDownLoad.dll");
    // The inner try checks the message and rethrows, so both the exception type and its text are
    // verified.
    EXPECT_THROW(
        {
            try {
                library.Compare("x", "y");
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(), "function KvDownLoad.CompareFileToDown not found!");
                throw;
            }
        },
        Exception);
    // Download and Unzip report the missing export through the error text and return 0 instead of
    // throwing.
    std::string error;
    EXPECT_EQ(library.Download("a", "b", error), 0);
    EXPECT_EQ(error, "function KvDownLoad.KVDownLoadFile not found!");
    EXPECT_EQ(library.Unzip("a", "b", error), 0);
    EXPECT_EQ(error, "function KvDownLoad.UnZipFilesOrDir not found!");

    // UpdateFile turns the Compare exception into its error text and writes that text as the only
    // alert.
    EXPECT_FALSE(UpdateFile(Stamp(kServerTime), kServerFolder, kLocal, true, error));
    EXPECT_EQ(error, "function KvDownLoad.CompareFileToDown not found!");
    EXPECT_EQ(Alerts(), std::vector<std::string>{error});
}

TEST_F(UpgradeTest, FindsEveryExportOfTheLibrary) {
    const TKVDownLoad library;
    ASSERT_TRUE(library.Loaded()) << library.LoadError();
    for (const char* name :
         {"CompareFileToDown", "KVDownLoadFileEx", "UnZipFilesOrDir", "CompareFileToDownEx",
          "NeedDownLoad", "UnZipFilesList", "UnZipFilesXML", "GetFileList"}) {
        EXPECT_NE(library.Export(name), nullptr) << name;
    }
    EXPECT_EQ(library.Export("Other"), nullptr);
}

// The stamp equals the local file's time and no server archive exists, so any download attempt
// would have failed; success shows that the file was left untouched.
TEST_F(UpgradeTest, ACurrentFileIsLeftAlone) {
    std::string error;
    EXPECT_TRUE(UpdateFile(Stamp(kServerTime - 86400), kServerFolder, kLocal, false, error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(ReadAll(local_), "old library");
}

// The server copy exists, so the refusal comes from the UNC target path alone.
TEST_F(UpgradeTest, AFileOnANetworkPathIsNotUpdated) {
    PutServerCopy();
    const std::string network = "\\\\pc01\\share\\WVTR57S.DLL";
    std::string error;
    EXPECT_FALSE(UpdateFile(Stamp(kServerTime), kServerFolder, network, false, error));
    EXPECT_EQ(error, "Net File can't update![\\\\pc01\\share\\WVTR57S.DLL]");
    EXPECT_EQ(Alerts(), std::vector<std::string>{error});
}

// Both list forms must lead to a download and an unzip. The last two calls succeed even after the
// archive is removed, which shows that nothing is fetched once the file is current.
TEST_F(UpgradeTest, FetchesAndUnzipsANewerCopyFromTheFileList) {
    const std::string lists[] = {
        "<Modify>" + Stamp(kServerTime) + "</Modify><Path>" + kServerFolder + "WVTR57S.DLL</Path>",
        "Modify = '" + Stamp(kServerTime) + "' Path = '" + kServerFolder + "WVTR57S.DLL'",
    };
    for (const std::string& list : lists) {
        SCOPED_TRACE(list);
        PutServerCopy();
        // The previous pass replaced the content and the date, so the old state is written again.
        machine_.WriteOnC("ERP\\C_PKG\\WVTR57S.DLL", "old library");
        SetModified(local_, kServerTime - 86400);
        std::string error;
        EXPECT_TRUE(UpdateFromList(list, kLocal, error, false)) << error;
        EXPECT_EQ(error, "");
        EXPECT_EQ(ReadAll(local_), "new library");
        // The archive is gone from the temporary folder, and the file is now current.
        EXPECT_TRUE(fs::is_empty(machine_.OnC("Tmp")));
        EXPECT_TRUE(UpdateFromList(list, kLocal, error, false));
        fs::remove(machine_.OnC("Server\\C_PKG\\WVTR57S.DLL.zip"));
        EXPECT_TRUE(UpdateFromList(list, kLocal, error, false)) << error;
    }
    EXPECT_FALSE(fs::exists(AlertFile()));
}

// With false passed, the prompt is never consulted. The error names the archive path built from
// the server folder and file name plus ".zip", in lowercase.
TEST_F(UpgradeTest, ADownloadFailureIsReturnedAndWritten) {
    std::string error;
    int asked = 0;
    const RetryPrompt prompt = [&asked](std::string_view) {
        ++asked;
        return RetryAnswer::Retry;
    };
    EXPECT_FALSE(UpdateFile(Stamp(kServerTime), kServerFolder, kLocal, false, error, prompt));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(error, "DownLoad new file[C:\\ERP\\C_PKG\\WVTR57S.DLL] failed. File not found: "
                     "\\\\erpsrv\\erp\\c_pkg\\wvtr57s.dll.zip");
    EXPECT_EQ(Alerts(), std::vector<std::string>{error});
    EXPECT_EQ(ReadAll(local_), "old library");
}

// The first call fails, asks once, and the retry succeeds after the prompt has placed the archive.
// The second call fails and stops on Abort. Only one alert line is left at the end, so the retried
// failure that then succeeded wrote none.
TEST_F(UpgradeTest, RetryDownloadsAgainAndAbortEnds) {
    std::vector<std::string> asked;
    const RetryPrompt retryOnce = [&](std::string_view message) {
        asked.emplace_back(message);
        PutServerCopy(); // the user fixed the server, then chose Retry
        return RetryAnswer::Retry;
    };
    std::string error;
    EXPECT_TRUE(UpdateFile(Stamp(kServerTime), kServerFolder, kLocal, true, error, retryOnce))
        << error;
    EXPECT_EQ(asked, (std::vector<std::string>{
                         "DownLoad new file[C:\\ERP\\C_PKG\\WVTR57S.DLL] failed. File not found: "
                         "\\\\erpsrv\\erp\\c_pkg\\wvtr57s.dll.zip"}));
    EXPECT_EQ(ReadAll(local_), "new library");

    // The first call made the local file current, so it is dated back again to force another
    // attempt.
    SetModified(local_, kServerTime - 86400);
    fs::remove(machine_.OnC("Server\\C_PKG\\WVTR57S.DLL.zip"));
    int prompts = 0;
    const RetryPrompt abort = [&prompts](std::string_view) {
        ++prompts;
        return RetryAnswer::Abort;
    };
    EXPECT_FALSE(UpdateFile(Stamp(kServerTime), kServerFolder, kLocal, true, error, abort));
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(Alerts(), std::vector<std::string>{error});
}

TEST_F(UpgradeTest, AnUnzipFailureKeepsTheOldFile) {
    // The download succeeds because the file exists, but it is not a zip, so unzipping fails.
    // rfind(..., 0) == 0 checks only the prefix, since the reason after the colon is not fixed.
    machine_.WriteOnC("Server\\C_PKG\\WVTR57S.DLL.zip", "no archive");
    std::string error;
    EXPECT_FALSE(UpdateFile(Stamp(kServerTime), kServerFolder, kLocal, false, error));
    EXPECT_EQ(error.rfind("Unzip new file[C:\\ERP\\C_PKG\\WVTR57S.DLL] failed. Cannot open zip "
                          "file C:\\Tmp\\WVTR57S.DLL.zip: ",
                          0),
              0u)
        << error;
    EXPECT_EQ(ReadAll(local_), "old library");
    EXPECT_EQ(Alerts(), std::vector<std::string>{error});
}

// Without a prompt argument, the failures are asked through the application's error dialog. Queued
// answers Retry then Abort give two dialogs with Abort and Retry buttons, each showing the error
// text, because no server copy appears between them.
TEST_F(UpgradeTest, AsksTheUserThroughAnErrorDialog) {
    TDialogResponder& responder = Application().DialogResponder();
    responder.ClearLog();
    responder.ClearAnswers();
    responder.QueueAnswer(mrRetry);
    responder.QueueAnswer(mrAbort);
    std::string error;
    EXPECT_FALSE(UpdateFile(Stamp(kServerTime), kServerFolder, kLocal, true, error));
    ASSERT_EQ(responder.Log().size(), 2u);
    for (const TDialogRecord& dialog : responder.Log()) {
        EXPECT_EQ(dialog.type, mtError);
        EXPECT_EQ(dialog.text, error);
        EXPECT_EQ(dialog.buttons, (TMsgDlgButtons{mbAbort, mbRetry}));
    }
    EXPECT_EQ(responder.Log()[0].answer, mrRetry);
    EXPECT_EQ(responder.Log()[1].answer, mrAbort);

    // With no answer given the dialog is cancelled, which ends as Abort does.
    responder.ClearLog();
    // The answer queue is empty now, so the single dialog is cancelled.
    EXPECT_FALSE(UpdateFile(Stamp(kServerTime), kServerFolder, kLocal, true, error));
    EXPECT_EQ(responder.Log().size(), 1u);
}

} // namespace
} // namespace kvc::services
