// Where an installation keeps its application server's job database: the
// registry value HKEY_LOCAL_MACHINE\Software\KVC\ReportCounterS "JobStore", a
// Windows path (as the installation's other folders are written). The server
// that runs with the installation and the support tools that read its jobs
// take the file from there unless told another one.
#pragma once

#include <string>

namespace kvc::erp {

inline constexpr const char* kJobStoreKey = "Software\\KVC\\ReportCounterS";
inline constexpr const char* kJobStoreValue = "JobStore";

// The configured file as a Windows path; "" when the value is missing or empty.
std::string ConfiguredJobStore();

} // namespace kvc::erp
