/*
 * Tests HostApplication as the automation object a launched plug-in reads. Each test reads it
 * through a Variant by property or call name, or through the services:: wrappers. Covered here are
 * the fixed version and product answers, GetMessage in each interface language, and services made
 * once and handed back each time. Also covered are help calls recorded and logged, GetFileList
 * describing files of the package folder, and HostRegistration, which serves one application
 * object under its ProgID only while it is alive.
 */
#include "erp/host/counter_service.h"
#include "erp/host/host_application.h"
#include "erp/host/host_registration.h"
#include "erp/host/validator_service.h"
#include "host_test_settings.h"
#include "platform/drive_map.h"
#include "platform/temp_folder.h"
#include "runtime/class_registry.h"
#include "runtime/exceptions.h"
#include "runtime/format.h"
#include "runtime/variant_array.h"
#include "services/host_services/host_services.h"
#include "services/logs/upgrade.h"
#include "services/utilities/alert_log.h"

#include <chrono>
#include <ctime>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kvc::host {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Wraps a new host in a Variant so the tests call it late-bound, as a plug-in would.
Variant App(HostSettings settings = SampleSettings()) {
    return Variant(std::make_shared<HostApplication>(std::move(settings)));
}

TEST(HostApplication, AnswersTheServicesALaunchReads) {
    HostSettings settings = SampleSettings();
    settings.productId = 5;
    const Variant app = App(settings);
    EXPECT_EQ(app.Get("VersionType"), Variant(HostApplication::kVersionType));
    // Property names are matched without regard to letter case, and a configured product ID
    // overrides the kProductID default.
    EXPECT_EQ(app.Get("productid"), Variant(5));
    EXPECT_EQ(App().Get("ProductID"), Variant(HostApplication::kProductID));
    EXPECT_EQ(app.Call("GetMessage", {"E", "000038"}), Variant("启动参数不足，程序无法开启。"));
    // An unknown message code answers an empty string, not an error.
    EXPECT_EQ(app.Call("GetMessage", {"E", "999999"}), Variant(""));
    EXPECT_TRUE(app.Get("Com_Counter").IsDispatch());
    EXPECT_TRUE(app.Get("Com_Validator").IsDispatch());
}

TEST(HostApplication, GetMessageAnswersInTheInterfaceLanguage) {
    struct Case {
        const char* language;
        const char* plain;     // E 000038
        const char* formatted; // W 000002 with its three arguments filled in
    };
    const Case cases[] = {
        {"CHS", "启动参数不足，程序无法开启。",
         "选择条件文字的个数不正确：应为 17 个，实际为 16 个。"},
        {"CHT", "啟動參數不足，程式無法開啟。",
         "選擇條件文字的個數不正確：應為 17 個，實際為 16 個。"},
        {"ENG", "The program was started with too few parameters and cannot be opened.",
         "Condition texts has the wrong size: 17 expected, 16 found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        const Variant app = App(SampleSettings(c.language));
        EXPECT_EQ(services::GetMessage(app, "E", "000038"), c.plain);
        // GetMessage answers an optional, and this message is a format with three placeholders.
        const std::string text = services::GetMessage(app, "W", "000002").value_or("");
        const std::string caption = c.language == std::string("CHS")   ? "选择条件文字"
                                    : c.language == std::string("CHT") ? "選擇條件文字"
                                                                       : "Condition texts";
        // Filled in order with the caption, the expected count and the found count.
        EXPECT_EQ(Format(text, {caption, 17, 16}), c.formatted);
    }
}

TEST(HostApplication, RefusesAnUnknownLanguageAndTakesAnyLetterCase) {
    // An unknown language fails when the host is built, as EConvertError.
    EXPECT_THROW(HostApplication(SampleSettings("JPN")), EConvertError);
    EXPECT_EQ(services::GetMessage(App(SampleSettings("eng")), "I", "000008"),
              "Press F2 to choose from the list.");
}

TEST(HostApplication, ByDefaultReadsTheDatabaseBesideTheProgramInSimplifiedChinese) {
    const HostSettings settings = DefaultHostSettings();
    // The database is looked for in the folder of the running executable, which /proc/self/exe
    // names.
    EXPECT_EQ(settings.databaseFile,
              std::filesystem::canonical("/proc/self/exe").parent_path() / "SampleERP.db");
    EXPECT_EQ(settings.language, "CHS");
    EXPECT_EQ(settings.productId, HostApplication::kProductID);
    EXPECT_TRUE(settings.packageFolder.empty());
}

// Building the host does not open the database. Only GetMessage, which reads it, fails, and the
// failure reaches the caller as an EOleError.
TEST(HostApplication, AMissingDatabaseFailsOnlyTheCallsThatReadIt) {
    HostSettings settings = SampleSettings();
    settings.databaseFile = "/nonexistent/SampleERP.db";
    const Variant app = App(settings);
    EXPECT_EQ(app.Get("VersionType"), Variant(HostApplication::kVersionType));
    try {
        app.Call("GetMessage", {"E", "000038"});
        ADD_FAILURE() << "GetMessage answered without a database";
    } catch (const EOleError& e) {
        EXPECT_THAT(e.Message(), HasSubstr("Cannot open the ERP database"));
    }
}

TEST(HostApplication, MakesEachServiceOnceAndPlugsInTheLookupWindow) {
    auto host = std::make_shared<HostApplication>(SampleSettings());
    const Variant app(host);
    // Property read and call give the same object, and it is the one the host holds.
    EXPECT_EQ(app.Get("Com_Counter"), app.Call("Com_Counter"));
    EXPECT_EQ(app.Get("Com_Counter"), Variant(host->Counter()));
    EXPECT_EQ(app.Get("Com_Validator"), Variant(host->Validator()));
    // Empty until a lookup window is plugged in.
    EXPECT_TRUE(app.Get("Com_F2Window").IsEmpty());

    const Variant lookupWindow = App(); // any object stands in for the dialog's
    host->SetF2Window(lookupWindow);
    EXPECT_EQ(app.Get("Com_F2Window"), lookupWindow);
    // Answers() hands back one lasting object, so scripted answers queued through it persist
    // between calls.
    EXPECT_EQ(&host->Answers(), &host->Answers());
}

TEST(HostApplication, RecordsAndLogsEveryHelpCall) {
    auto log = std::make_shared<services::MemoryAlertLog>();
    // Sends alerts to the in-memory log for the rest of this test.
    services::ScopedAlertLog scoped(log);
    auto host = std::make_shared<HostApplication>(SampleSettings());
    const Variant app(host);
    EXPECT_TRUE(services::CallHelp(app, "WVT", "1R570000"));
    EXPECT_TRUE(services::CallHelp(app, "INV", "1R030000"));
    EXPECT_THAT(host->HelpCalls(), ElementsAre(HostApplication::HelpCall{"WVT", "1R570000"},
                                               HostApplication::HelpCall{"INV", "1R030000"}));
    ASSERT_EQ(log->Alerts().size(), 2u);
    EXPECT_EQ(log->Alerts()[0].text, "CallHelp WVT 1R570000");

    // A one-argument call is refused, and the refused call is not recorded.
    EXPECT_THROW(app.Call("CallHelp", {VarArrayOf({"WVT"})}), EOleError);
    EXPECT_EQ(host->HelpCalls().size(), 2u);
}

// The stamp a moment has on this machine's clock, as the download library reads it.
std::string LocalStamp(std::chrono::sys_seconds moment) {
    // The moment converted to local time and printed as 14 digits, which fits the 16-byte buffer
    // with its terminator. In a UTC zone the built time gives "20240517093000".
    const std::time_t t = std::chrono::system_clock::to_time_t(moment);
    std::tm local{};
    localtime_r(&t, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
    return text;
}

TEST(HostApplication, GetFileListDescribesTheFilesOfThePackageFolder) {
    using namespace std::chrono;
    testing::TempFolder package;
    const sys_seconds built = sys_days{2024y / May / 17} + 9h + 30min;
    const sys_seconds zipped = sys_days{2024y / May / 20} + 18h;
    // The package holds an upper-case DLL, a zipped DLL and one DLL in a subfolder, each with a
    // known write time.
    std::filesystem::last_write_time(package.Write("WVTR57S.DLL", "library"),
                                     file_clock::from_sys(built));
    std::filesystem::last_write_time(package.Write("invr03s.dll.zip", "zip"),
                                     file_clock::from_sys(zipped));
    package.Write("sub/other.dll", "elsewhere");
    HostSettings settings = SampleSettings();
    settings.packageFolder = package.Path();
    const Variant app = App(settings);
    // Answers give Windows-style paths, so the expected folder is converted too.
    const std::string folder = ToWindowsPath(package.Path());

    struct Case {
        const char* name;
        std::string stamp; // "" when the file is unknown
        const char* file;
    };
    // Names are matched without regard to case. A name with no file of its own finds its ".zip",
    // reported under the plain name with the zip's time. Names in subfolders, names leaving the
    // folder, wildcards and empty names all answer "".
    const Case cases[] = {
        {"wvtr57s.dll", LocalStamp(built), "wvtr57s.dll"},
        {"invr03s.dll", LocalStamp(zipped), "invr03s.dll"},
        {"missing.dll", "", ""},
        {"other.dll", "", ""},
        {"sub\\other.dll", "", ""},
        {"..\\sampleerp.db", "", ""},
        {"*.dll", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string list = services::GetFileList(app, c.name).value_or("?");
        if (c.stamp.empty()) {
            EXPECT_EQ(list, "");
            continue;
        }
        const services::FileListEntry entry = services::ParseFileList(list);
        EXPECT_EQ(entry.stamp, c.stamp);
        EXPECT_EQ(entry.path, folder + "\\" + c.file);
    }
    // A host with no package folder knows no files.
    EXPECT_EQ(services::GetFileList(App(), "wvtr57s.dll"), "");
}

TEST(HostRegistration, ServesOneApplicationObjectUnderItsProgIDWhileItLives) {
    {
        // Registration lasts only for this block.
        HostRegistration registration(SampleSettings("ENG"));
        const std::shared_ptr<Dispatch> first = CreateRegisteredOleObject(kHostProgID);
        EXPECT_EQ(first.get(), &registration.Application());
        // This ProgID spelling is served the same object.
        EXPECT_EQ(CreateRegisteredOleObject("arborworkcenter.manager"), first);
        EXPECT_EQ(services::GetMessage(Variant(first), "E", "000038"),
                  "The program was started with too few parameters and cannot be opened.");
        // A second registration while one is alive is refused.
        EXPECT_THROW(HostRegistration{SampleSettings()}, EInvalidOperation);
    }
    // Once the registration is destroyed, the ProgID no longer creates anything.
    EXPECT_THROW(CreateRegisteredOleObject(kHostProgID), EOleError);
}

} // namespace
} // namespace kvc::host
