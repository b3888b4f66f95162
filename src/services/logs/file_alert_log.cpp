/*
 * FileAlertLog passes each AlertLog call unchanged to the free functions of the same names.
 * InstallFileAlertLog makes a new shared instance the process's log through SetProcessAlertLog.
 */
#include "services/logs/file_alert_log.h"

#include "services/logs/alert_file.h"
#include "services/logs/exception_report.h"

#include <memory>

namespace kvc::services {

bool FileAlertLog::WriteAlert(std::string_view source, std::string_view text,
                              std::string_view period) {
    // The services:: qualifier selects the free function; the unqualified name would find this
    // member and call itself.
    return services::WriteAlert(source, text, period);
}

void FileAlertLog::ReportException(const std::exception* error, std::string_view place,
                                   std::string_view programmerMessage) {
    services::ReportException(error, place, programmerMessage);
}

void InstallFileAlertLog() {
    SetProcessAlertLog(std::make_shared<FileAlertLog>());
}

} // namespace kvc::services
