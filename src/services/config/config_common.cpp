/*
 * Holds the shared steps of the configuration readers. BeginLoad puts the common fields back to
 * their defaults, then takes ChooseProfileFile's answer: that function opens the installation key,
 * reads the folder and ProfileType, and picks the per-user or machine profile file. Readers call
 * DeriveModes again after reading their code pages, since the modes are computed from the fields
 * and are not updated by them. ResolvePackageFolders and ResolveFolder turn package lines into
 * absolute folders against a base.
 */
#include "services/config/config_common.h"

#include "platform/file_system.h"
#include "platform/registry.h"
#include "platform/system_info.h"
#include "platform/system_locale.h"
#include "platform/windows_path.h"
#include "runtime/string_list.h"
#include "runtime/strings.h"

namespace kvc::services {

std::string SystemCodePageText() {
    const std::string codePage = IntToStr(SystemCodePage());
    // Any other page reads as "437"; for example, a system code page of 1252 gives "437".
    return codePage == "936" || codePage == "950" ? codePage : "437";
}

int DeriveConvertMode(std::string_view uiCodePage, std::string_view systemCodePage) {
    // A "950" interface gives 2 whatever the system; "936" on "950" gives 4; "936" on "936" gives
    // 0.
    if (uiCodePage == "950") {
        return 2;
    }
    if (uiCodePage == "936" && systemCodePage == "950") {
        return 4;
    }
    return 0;
}

int DeriveDataConvertMode(std::string_view uiCodePage, std::string_view dbCodePage) {
    // For example, a "950" interface over a "936" database gives 2, and equal pages give 0.
    if (uiCodePage == "950" && dbCodePage == "936") {
        return 2;
    }
    if (uiCodePage == "936" && dbCodePage == "950") {
        return 1;
    }
    return 0;
}

bool IsTrueText(std::string_view value) {
    const std::string upper = UpperCase(value);
    return upper == "1" || upper == "Y" || upper == "YES" || upper == "TRUE";
}

std::string ResolveFolder(std::string_view folder, std::string_view base) {
    // With base "C:\ERP\": "D:\Pkg\" stays as it is, while "\Pkg\" and "Pkg\" both become
    // "C:\ERP\Pkg\".
    if (HasDrivePart(folder)) {
        return std::string(folder);
    }
    if (!folder.empty() && folder.front() == '\\') {
        folder.remove_prefix(1);
    }
    return std::string(base) + std::string(folder);
}

void ResolvePackageFolders(TStringList& lines, std::string_view base,
                           std::string_view defaultFolder) {
    if (lines.Count() == 0) {
        lines.Add(std::string(defaultFolder));
        return;
    }
    // Every value is looked up before any line changes, so that a later line
    // of a repeated name still finds the first line's value.
    std::vector<std::string> folders;
    folders.reserve(std::size_t(lines.Count()));
    for (int i = 0; i < lines.Count(); ++i) {
        // Values looks up by name, so for a repeated name it yields the first line's value; the
        // backslash is added before resolving, so "Pkg" becomes "Pkg\".
        const std::string value = lines.Values(lines.Names(i));
        folders.push_back(ResolveFolder(IncludeTrailingBackslash(value), base));
    }
    for (int i = 0; i < lines.Count(); ++i) {
        lines.Put(i, std::move(folders[std::size_t(i)]));
    }
}

std::string ProfileUserName() {
    constexpr std::size_t kBufferSize = 32;
    std::string name = GetUserName();
    // A name of 32 bytes or more gives an empty user, so the per-user path becomes "Profile\\".
    if (name.size() >= kBufferSize) {
        return {};
    }
    // Anything from an embedded NUL onward is cut off.
    if (const auto nul = name.find('\0'); nul != std::string::npos) {
        name.resize(nul);
    }
    return name;
}

std::string ReadRegistryText(const TRegistry& registry, std::string_view name) {
    const auto value = registry.ReadValue(name);
    if (!value) {
        return {};
    }
    switch (value->type) {
    case TRegDataType::rdString:
    case TRegDataType::rdExpandString:
        return value->text;
    case TRegDataType::rdInteger:
        return IntToStr(value->integer);
    default:
        return {};
    }
}

bool TTesseraIni::BeginLoad(std::string& folder, std::string_view folderValue,
                            std::string_view fileName) {
    // Every field is reset before the key is read, so a failed or repeated Load never keeps values
    // from an earlier read.
    ErrorCode.clear();
    folder.clear();
    ProfilePath.clear();
    ProfileType = "0";
    ProfileUser = "Default";
    DBCodePage = "936";
    SystemCodePage = SystemCodePageText();
    UICodePage = SystemCodePage;
    SupportCallBack = false;
    IniFileName.clear();
    WorkDLLPath.Clear();
    DeriveModes();

    const ProfileChoice choice = ChooseProfileFile(folderValue, fileName);
    // Only the missing key sets a message code.
    if (choice.outcome == ProfileChoice::Outcome::NoKey) {
        ErrorCode = kRegistryKeyMissingCode;
        return false;
    }
    ProfileType = choice.profileType;
    // A missing folder value returns false with ErrorCode empty, but ProfileType as read from the
    // key is kept.
    if (choice.outcome == ProfileChoice::Outcome::NoFolder) {
        return false;
    }
    folder = choice.folder;
    ProfilePath = choice.profilePath;
    ProfileUser = choice.profileUser;
    IniFileName = choice.iniFileName;
    return true;
}

void TTesseraIni::DeriveModes() {
    ConvertMode = DeriveConvertMode(UICodePage, SystemCodePage);
    DataConvertMode = DeriveDataConvertMode(UICodePage, DBCodePage);
}

ProfileChoice ChooseProfileFile(std::string_view folderValue, std::string_view fileName) {
    ProfileChoice choice;
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    if (!registry.OpenKeyReadOnly(kTesseraRegistryKey)) {
        return choice;
    }
    const std::string folder = ReadRegistryText(registry, folderValue);
    choice.profileType = ReadRegistryText(registry, "ProfileType");
    registry.CloseKey();
    if (folder.empty()) {
        choice.outcome = ProfileChoice::Outcome::NoFolder;
        return choice;
    }
    choice.outcome = ProfileChoice::Outcome::Found;
    choice.folder = IncludeTrailingBackslash(folder);
    choice.profilePath = choice.folder;
    // Both "" and "0" mean one file for the machine; any other value selects "Profile\<user>\"
    // under the folder.
    if (!choice.profileType.empty() && choice.profileType != "0") {
        choice.profileUser = ProfileUserName();
        choice.profilePath = choice.folder + "Profile\\" + choice.profileUser + "\\";
    }
    choice.iniFileName = choice.profilePath + std::string(fileName);
    // If the per-user file is absent, the choice falls back to the installation folder, whether or
    // not that file exists either.
    if (!FileExists(choice.iniFileName)) {
        choice.profilePath = choice.folder;
        choice.iniFileName = choice.folder + std::string(fileName);
    }
    return choice;
}

} // namespace kvc::services
