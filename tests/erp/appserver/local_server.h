// The in-process application server on a test machine: the library built at
// library (ReportCounterS.dll) registered for "ReportCounterS.dmReportCounter",
// with its job store in C:\ReportCounterS.db of the machine.
#pragma once

#include "platform/drive_map.h"
#include "services/config/test_installation.h"

#include <filesystem>

namespace kvc::testing {

inline constexpr const char* kLocalJobStore = "C:\\ReportCounterS.db";

inline void InstallLocalServer(TestInstallation& machine, const std::filesystem::path& library) {
    machine.KeepInRegistry({"Software\\Classes\\ReportCounterS.dmReportCounter",
                            {{"Library", ToWindowsPath(library)}},
                            {}});
    machine.KeepInRegistry({"Software\\KVC\\ReportCounterS", {{"JobStore", kLocalJobStore}}, {}});
}

} // namespace kvc::testing
