// ReportCounterS.dll: the report-counter application server in process. A
// form whose configured server address is "127.0.0.1" creates
// "ReportCounterS.dmReportCounter" by its ProgID instead of reaching it
// through the socket; the registry maps the ProgID to this library (value
// "Library" of HKEY_CLASSES_ROOT\ReportCounterS.dmReportCounter) and
// CreateOleObject asks KvcCreateObject for the object. The object is a
// ReportCounter, the class reportcounterd serves on its socket.
//
// All the objects of a process share one job store: the file that
// installation names (job_store_location.h), by default ReportCounterS.db in
// the temporary folder, created on
// first use. The store stays open while an object of it lives; an object made
// after the registry names another file gets a store of that file.
#include "erp/appserver/job_store.h"
#include "erp/appserver/job_store_location.h"
#include "erp/appserver/report_counter.h"
#include "platform/drive_map.h"
#include "platform/system_info.h"
#include "platform/windows_path.h"
#include "runtime/exceptions.h"
#include "runtime/strings.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

namespace {

constexpr const char* kDefaultStoreName = "ReportCounterS.db";

std::filesystem::path JobStoreFile() {
    std::string file = kvc::erp::ConfiguredJobStore();
    if (file.empty()) {
        file = kvc::IncludeTrailingBackslash(kvc::GetTempPath()) + kDefaultStoreName;
    }
    const auto native = kvc::ToNativePath(file);
    if (!native) {
        throw kvc::EOleError("The job store " + file + " cannot be reached");
    }
    return *native;
}

std::shared_ptr<kvc::erp::JobStore> SharedJobStore() {
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::weak_ptr<kvc::erp::JobStore>> stores;
    const std::filesystem::path file = JobStoreFile();
    std::lock_guard lock(mutex);
    std::weak_ptr<kvc::erp::JobStore>& entry = stores[file];
    std::shared_ptr<kvc::erp::JobStore> store = entry.lock();
    if (!store) {
        store = std::make_shared<kvc::erp::JobStore>(file.string());
        entry = store;
    }
    return store;
}

} // namespace

extern "C" __attribute__((visibility("default"))) kvc::Dispatch*
KvcCreateObject(const char* progId) {
    if (!kvc::SameText(progId, kvc::erp::kReportCounterProgId)) {
        return nullptr;
    }
    return std::make_unique<kvc::erp::ReportCounter>(SharedJobStore()).release();
}
