/*
 * Fills a TTesseraIniC from the client profile file. Load first lets BeginLoad reset the shared
 * fields and choose the file from the installation key. It then reads each key with its default,
 * derives the code-page modes again and builds Servers from the ComputerName list with one port.
 * Last, it turns the WorkDLLPath lines into folders under ClientPath. The constructor runs Load
 * once and keeps its answer, and a missing server name leaves ErrorCode set and Servers Empty.
 */
#include "services/config/client_config.h"

#include "platform/ini_file.h"
#include "runtime/strings.h"
#include "runtime/variant_array.h"
#include "services/config/config_common.h"
#include "services/utilities/texts.h"

namespace kvc::services {

namespace {
constexpr std::string_view kProfileFile = "TesseraC.ini";
constexpr std::string_view kServerSection = "Server Information";
constexpr std::string_view kMessageSection = "TaskMessageCenter Setting";
constexpr std::string_view kDefaultServer = "127.0.0.1";
constexpr int kDefaultPort = 211;
} // namespace

std::vector<std::string> SplitServerNames(std::string computerNames) {
    // Only one trailing ";" is dropped, so "a;b;" gives a and b, while "a;;" still keeps an empty
    // last name.
    if (!computerNames.empty() && computerNames.back() == ';') {
        computerNames.pop_back();
    }
    std::vector<std::string> names;
    while (!computerNames.empty()) {
        names.push_back(CutToken(computerNames, ";"));
    }
    return names;
}

TTesseraIniC::TTesseraIniC() {
    loaded_ = Load();
}

bool TTesseraIniC::Load() {
    // BeginLoad does not touch Servers, so it is cleared here; otherwise a failed second Load
    // would keep the previous list.
    Servers = Variant();
    if (!BeginLoad(ClientPath, "ClientPath", kProfileFile)) {
        return false;
    }

    const TIniFile ini(IniFileName);
    LangType = ini.ReadString("Client Components", "LangType", "ENG");
    Version = ini.ReadString("ProductVersion", "Version", "");
    CreateGifBeforeSendEF = ini.ReadString("UserDefine", "CreateGifBeforeSendEF", "Y");
    // The default is the SystemCodePage that BeginLoad has just set.
    UICodePage = ini.ReadString("CodePage", "UICodePage", SystemCodePage);
    DBCodePage = ini.ReadString("CodePage", "DBCodePage", "936");
    SupportCallBack = IsTrueText(ini.ReadString(kServerSection, "SupportCallBack", "0"));
    const std::string computerNames =
        Trim(ini.ReadString(kServerSection, "ComputerName", kDefaultServer));
    const int port = ini.ReadInteger(kServerSection, "ServerPort", kDefaultPort);
    ini.ReadSectionValues("WorkDLLPath", WorkDLLPath);
    AutoCheckNewMsg = ini.ReadString(kMessageSection, "AutoCheckNewMsg", "1");
    CheckInterval = ini.ReadString(kMessageSection, "CheckInterval", "1");
    PopupMsg = ini.ReadString(kMessageSection, "PopupMsg", "1");
    LoginCheck = ini.ReadString(kMessageSection, "LoginCheck", "0");
    // This runs again because BeginLoad derived the modes from the default code pages, before
    // UICodePage and DBCodePage were read.
    DeriveModes();

    if (!BuildServerList(computerNames, port)) {
        ErrorCode = kNoServerCode;
        return false;
    }
    // An empty WorkDLLPath section becomes the single folder ClientPath + "C_PKG\".
    ResolvePackageFolders(WorkDLLPath, ClientPath, ClientPath + "C_PKG\\");
    return true;
}

bool TTesseraIniC::BuildServerList(std::string computerNames, int port) {
    const std::vector<std::string> names = SplitServerNames(std::move(computerNames));
    if (names.empty()) {
        return false;
    }
    // Row 0 holds the names and row 1 the port. For example, "s1;s2" with port 211 gives
    // [0,0]="s1", [1,0]=211, [0,1]="s2", [1,1]=211, and every server shares the one port.
    VarArray servers(VarArrayBound{0, 1}, VarArrayBound{0, int(names.size()) - 1});
    for (int i = 0; i < int(names.size()); ++i) {
        servers.At(0, i) = names[std::size_t(i)];
        servers.At(1, i) = port;
    }
    Servers = Variant(std::move(servers));
    return true;
}

} // namespace kvc::services
