#include "erp/libs/common/desktop_stand_in.h"

#include "platform/drive_map.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "runtime/exceptions.h"
#include "runtime/variant_json.h"

#include <nlohmann/json.hpp>

namespace kvc::erp {
namespace {

std::optional<RegistryValue> ClassValue(const std::string& progId, std::string_view name) {
    return OpenSystemRegistry()->Value(RootKey::ClassesRoot, progId, name);
}

bool LaunchSwitchedOff(const std::string& progId) {
    const auto value = ClassValue(progId, "Launch");
    if (!value) {
        return false;
    }
    // Only an integer 0 or the exact text "0" switches launching off, so the string "00" or an
    // integer 1 leave it on.
    return value->type == TRegDataType::rdInteger ? value->integer == 0 : value->text == "0";
}

// The call log as a Windows path; "" when none is configured.
std::string CallLogPath(const std::string& progId) {
    const auto value = ClassValue(progId, "CallLog");
    // A CallLog value that is not a non-empty string, such as a dword, is passed over in favour of
    // the environment.
    if (value && value->type == TRegDataType::rdString && !value->text.empty()) {
        return value->text;
    }
    const std::string native = GetEnvironmentVariableOr("KVC_CALL_LOG", "");
    // The native path from the environment is converted, so both sources yield a Windows path.
    return native.empty() ? std::string() : ToWindowsPath(native);
}

nlohmann::ordered_json Json(const Variant& value) {
    return nlohmann::ordered_json::parse(ToJson(value));
}

const char* OutcomeText(LaunchOutcome outcome) {
    switch (outcome) {
    case LaunchOutcome::Off:
        return "off";
    case LaunchOutcome::Done:
        return "done";
    case LaunchOutcome::Failed:
        return "failed";
    }
    // Reached only for a value outside the enumeration, which is then reported as failed.
    return "failed";
}

} // namespace

LaunchOutcome DesktopStandIn::Open(const std::string& target) const {
    if (LaunchSwitchedOff(progId_)) {
        return LaunchOutcome::Off;
    }
    ShellRequest request;
    request.verb = "open";
    request.file = target;
    return CreateDesktopLauncher()->Launch(request) ? LaunchOutcome::Done : LaunchOutcome::Failed;
}

void DesktopStandIn::Record(const CallRecord& record) const {
    const std::string log = CallLogPath(progId_);
    // Without a log the record is dropped, but any launch in Open has already happened.
    if (log.empty()) {
        return;
    }
    nlohmann::ordered_json line;
    line["progid"] = progId_;
    line[record.put ? "put" : "call"] = record.member;
    line["args"] = nlohmann::ordered_json::array();
    for (const Variant& arg : record.args) {
        line["args"].push_back(Json(arg));
    }
    if (record.answer) {
        line["answer"] = Json(*record.answer);
    }
    if (!record.file.empty()) {
        line["file"] = record.file;
    }
    if (record.launch) {
        line["launch"] = OutcomeText(*record.launch);
    }
    // One append per line: callers in several processes may share the log.
    AppendFileBytes(log,
                    line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

} // namespace kvc::erp
