/*
 * Writes a client installation in the form TTesseraIniC reads it back. WorkStationOfLanguage picks
 * the code pages for a language, and ProfileOfWorkstation turns them and one server into a
 * ClientProfile. WriteClientProfile puts that profile into TesseraC.ini in the client folder, and
 * ClientPathKey gives the registry entry naming the folder. The section and key names are the ones
 * the reader looks up.
 */
#include "services/config/client_installation.h"

#include "platform/ini_file.h"
#include "platform/windows_path.h"
#include "runtime/strings.h"
#include "services/config/config_common.h"

#include <array>

namespace kvc::services {

std::optional<Workstation> WorkstationOfLanguage(std::string_view language) {
    static const std::array<Workstation, 3> kWorkstations{{
        {"CHS", "936", "936"},
        {"CHT", "950", "950"},
        // English reads the interface code page "437" (the language files'
        // ENG folder) on a Western machine.
        {"ENG", "437", "1252"},
    }};
    // The lookup is a linear search of the three entries, and the first match wins.
    for (const Workstation& w : kWorkstations) {
        if (SameText(w.language, language)) {
            return w;
        }
    }
    return std::nullopt;
}

ClientProfile ProfileOfWorkstation(const Workstation& workstation, std::string computerName,
                                   int serverPort) {
    ClientProfile profile;
    // Only the language, interface code page, server and port come from the arguments; dbCodePage
    // keeps its default "936", and systemCodePage is not part of the profile.
    profile.langType = workstation.language;
    profile.uiCodePage = workstation.interfaceCodePage;
    profile.computerName = std::move(computerName);
    profile.serverPort = serverPort;
    return profile;
}

void WriteClientProfile(std::string_view clientPath, const ClientProfile& profile) {
    // IncludeTrailingBackslash lets the folder be given with or without its final "\".
    TIniFile ini(IncludeTrailingBackslash(clientPath) + "TesseraC.ini");
    ini.WriteString("Client Components", "LangType", profile.langType);
    ini.WriteString("CodePage", "UICodePage", profile.uiCodePage);
    ini.WriteString("CodePage", "DBCodePage", profile.dbCodePage);
    ini.WriteString("Server Information", "ComputerName", profile.computerName);
    ini.WriteInteger("Server Information", "ServerPort", profile.serverPort);
}

RegistryExportKey ClientPathKey(std::string clientPath) {
    RegistryExportKey key;
    key.path = std::string(kTesseraRegistryKey);
    // ClientPath is the value ChooseProfileFile reads as folderValue for the client reader.
    key.String("ClientPath", std::move(clientPath));
    return key;
}

} // namespace kvc::services
