/*
 * Parses interface language codes and builds the default settings, which look for SampleERP.db in
 * the program's own folder.
 */
#include "erp/host/host_settings.h"

#include "platform/drive_map.h"
#include "platform/module.h"
#include "platform/windows_path.h"
#include "runtime/exceptions.h"
#include "runtime/strings.h"

namespace kvc::host {

InterfaceLanguage ParseInterfaceLanguage(std::string_view code) {
    if (SameText(code, "CHS")) {
        return InterfaceLanguage::CHS;
    }
    if (SameText(code, "CHT")) {
        return InterfaceLanguage::CHT;
    }
    if (SameText(code, "ENG")) {
        return InterfaceLanguage::ENG;
    }
    throw EConvertError("'" + std::string(code) +
                        "' is not an interface language (CHS, CHT or ENG)");
}

HostSettings DefaultHostSettings() {
    HostSettings settings;
    const std::string folder = ExtractFilePath(GetModuleFileName(nullptr));
    // When the path has no native form, the bare file name is used, which resolves against the
    // working folder.
    settings.databaseFile =
        ToNativePath(folder + "SampleERP.db").value_or(std::filesystem::path("SampleERP.db"));
    return settings;
}

} // namespace kvc::host
