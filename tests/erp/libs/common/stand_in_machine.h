// A machine for the tests of the ERP's stand-in libraries: drive C: and a
// registry of its own, the temporary folder C:\Temp, the libraries of the
// build's bin folder found by name, and the desktop stand-ins' classes
// registered with their call log C:\calls.log.
#pragma once

#include "kvc_libs/svr_controller.h"
#include "platform/environment.h"
#include "platform/file_contents.h"
#include "platform/module.h"
#include "platform/temp_folder.h"
#include "runtime/utf8.h"
#include "runtime/variant_array.h"
#include "services/config/test_installation.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace kvc::testing {

inline constexpr const char* kQueueProgId = "QueueManagerC.Class1";
inline constexpr const char* kBrowserProgId = "InternetExplorer.Application";

class StandInMachine {
public:
    StandInMachine() {
        std::filesystem::create_directories(machine.DriveC() / "Temp");
        RegisterClasses(false);
    }

    // The two desktop classes; launch false writes "Launch"=0.
    void RegisterClasses(bool launch, bool callLog = true) const {
        std::vector<RegistryKey> keys;
        for (const auto& [progId, library] :
             {std::pair{kQueueProgId, "QueueManagerC.dll"}, {kBrowserProgId, "KvcBrowser.dll"}}) {
            RegistryKey key{
                std::string("Software\\Classes\\") + progId, {{"Library", library}}, {}};
            if (callLog) {
                key.strings.emplace_back("CallLog", "C:\\calls.log");
            }
            if (!launch) {
                key.dwords.emplace_back("Launch", 0);
            }
            keys.push_back(key);
        }
        machine.SetRegistry(keys);
    }

    std::vector<std::string> CallLog() const { return Lines(ReadAll(machine.OnC("calls.log"))); }

    std::filesystem::path ReportFolder() const { return machine.OnC("Temp\\KvcReports"); }

    TestInstallation machine;
    ScopedEnvironmentVariable temp{"TMPDIR", (machine.DriveC() / "Temp").string()};
    ScopedEnvironmentVariable libraryPath{"KVC_LIBRARY_PATH", KVC_STAND_INS_FOLDER};
    ScopedEnvironmentVariable callLog{"KVC_CALL_LOG", std::nullopt};
    ScopedEnvironmentVariable shellLaunch{"KVC_SHELL_LAUNCH", std::nullopt};
};

// What one call of the server library's controller gave.
struct ServerRun {
    std::string error; // the text of what Run raised; empty when it ran
    std::string reportFile;
    std::string messages;
};

// Runs WVTR57S.DLL as a report window's local run does: load it by name, get
// a controller from its export, slot 3 with the array, slot 2, free both.
inline ServerRun RunServerLibrary(const Variant& localRun) {
    ServerRun result;
    std::string loadError;
    Module library = Module::Load("WVTR57S.DLL", &loadError);
    EXPECT_TRUE(library.IsLoaded()) << loadError;
    auto* get = library.Function<libs::GetSvrControllerFunction>(libs::kGetSvrControllerExport);
    if (get == nullptr) {
        ADD_FAILURE() << "no export GetSvrController";
        return result;
    }
    std::unique_ptr<libs::TSvrController> controller(get());
    try {
        controller->Run(localRun);
    } catch (const std::exception& error) {
        result.error = error.what();
    }
    result.messages = ToUtf8(controller->GetMessages());
    result.reportFile = ToUtf8(controller->GetReportFile());
    return result;
}

// The parts of a local-run array a test changes.
struct LocalRunOptions {
    std::string job = "20240515000001";
    std::string reportNumber = "202405150001";
    std::string programKind = "R";
    int queryFlag = 1;
    std::string codePage = "936";
};

// The value array of an untouched WVTR57 window on 15 May 2024 (element k
// is condition k), as the window fills it.
inline Variant UntouchedValues() {
    VarArray values(1, 17);
    values.At(1) = VarArrayOf({1, "按源工单"});
    values.At(2) = "";
    values.At(3) = VarArrayOf({"\x04", "", ""});
    values.At(4) = "20240515";
    values.At(5) = VarArrayOf({"\x05"});
    values.At(6) = VarArrayOf({1, "库存量－需求量"});
    values.At(7) = "N";
    values.At(8) = "N";
    values.At(9) = VarArrayOf({1, "已审核"});
    values.At(10) = VarArrayOf({"\x05"});
    values.At(11) = VarArrayOf({1, "选择仓库"});
    values.At(12) = VarArrayOf({"\x05"});
    values.At(13) = VarArrayOf({2, "正式品号"});
    values.At(14) = VarArrayOf({"每页打印签核", false, "", "", "", ""});
    values.At(15) = VarArrayOf({"每页打印页脚", false, "", "", "", ""});
    values.At(16) = VarArrayOf({1, "公历 YYYYMMDD"});
    values.At(17) = "20240515";
    return Variant(std::move(values));
}

inline Variant MakeLocalRun(const Variant& values, const LocalRunOptions& options = {}) {
    return VarArrayOf({options.job, "", "DEMO", "DS", "DEMO", values, 1, options.programKind,
                       options.reportNumber, 9, options.queryFlag, options.codePage});
}

// An "xdg-open" first on PATH that writes what it was asked to open to a
// file, so that launching is seen without opening anything real.
class FakeDesktop {
public:
    FakeDesktop() {
        const auto partial = folder_.Path() / "opened.tmp";
        const auto script = folder_.Write(
            "xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > \"" + partial.string() + "\"\nmv \"" +
                            partial.string() + "\" \"" + Opened().string() + "\"\n");
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }

    // The launched program runs on its own; wait (bounded) for its answer file.
    std::string WaitForOpened() const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!std::filesystem::exists(Opened()) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return ReadAll(Opened());
    }

private:
    std::filesystem::path Opened() const { return folder_.Path() / "opened.txt"; }

    TempFolder folder_;
    ScopedEnvironmentVariable path_{"PATH", folder_.Path().string() + ":/usr/bin:/bin"};
};

} // namespace kvc::testing
