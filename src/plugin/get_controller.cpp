// The library's only export. Built into every plug-in by kvc_plugin, never
// into a static library, so that each plug-in has exactly one.
#include "plugin/class_references.h"
#include "services/logs/file_alert_log.h"

namespace {
// From the moment the library is loaded, its alerts and exception reports go
// to the "\Log" files; the library's copy of the process log is its own.
const bool fileAlertLogInstalled = [] {
    kvc::services::InstallFileAlertLog();
    return true;
}();
} // namespace

extern "C" __attribute__((visibility("default"))) kvc::plugin::TDLLBaseController* GetController() {
    return kvc::plugin::NewController().release();
}
