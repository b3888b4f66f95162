// GetFileList's answer for one file of the server package folder, which the
// upgrade check reads before a report runs its server library in process:
//
//   <File><Name>wvtr57s.dll</Name><Modify>20240517093000</Modify>
//   <Path>Z:\srv\s_pkg\wvtr57s.dll</Path></File>
//
// (one line). Modify is the file's last change, local time "YYYYMMDDhhnnss",
// which the download library compares with the local copy; Path is the file
// as the server names it, whose folder holds "<name>.zip" for the download.
// The folder may hold the file, its ".zip", or both; names match without
// regard to letter case.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kvc::host {

// "" for a file the folder does not hold, an empty folder setting, and a
// name that is not a plain file name (a folder part, wildcards).
std::string FileListText(const std::filesystem::path& packageFolder, std::string_view fileName);

} // namespace kvc::host
