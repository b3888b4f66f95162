/*
 * Fills the server configuration from the registry and the profile file. Once BeginLoad has found
 * the server folder and the profile, Load reads the product version, the code pages and a
 * four-by-eight variant array of database settings. It then derives the main database kind, the
 * modes and the package folders. The constructor runs Load once and keeps its answer in loaded_.
 * GetWorkDLLPath copies the list that Load filled.
 */
#include "services/config/server_config.h"

#include "platform/ini_file.h"
#include "runtime/strings.h"
#include "runtime/variant_array.h"
#include "services/config/config_common.h"
#include "services/utilities/sql_password.h"

namespace kvc::services {

namespace {
constexpr std::string_view kProfileFile = "TesseraS.ini";
constexpr std::string_view kDbe = "DBE Setting";
constexpr std::string_view kPasswordControl = "DBPasswordCtrl";

// The address of a system-control server; blanks fall back to the main server.
std::string ControlAddress(const TIniFile& ini, std::string_view key,
                           const std::string& mainServer) {
    // A value of only blanks counts as missing: "  " trims to empty and yields mainServer. A value
    // that is not blank is returned as read, without trimming.
    std::string value = ini.ReadString(kDbe, key, "");
    return Trim(value).empty() ? mainServer : value;
}
} // namespace

TTesseraIniS::TTesseraIniS() {
    loaded_ = Load();
}

void TTesseraIniS::GetWorkDLLPath(TStringList& list) const {
    // Clearing first makes the list exactly WorkDLLPath rather than WorkDLLPath appended to what
    // the list held.
    list.Clear();
    for (int i = 0; i < WorkDLLPath.Count(); ++i) {
        list.Add(WorkDLLPath[i]);
    }
}

bool TTesseraIniS::Load() {
    // These are reset before BeginLoad, so an early false leaves DatabaseSettings Empty and
    // MainDBKind 0 rather than the values of an earlier call.
    DatabaseSettings = Variant();
    MainDBKind = 0;
    if (!BeginLoad(ServerPath, "ServerPath", kProfileFile)) {
        return false;
    }

    const TIniFile ini(IniFileName);
    // Both bounds are inclusive, giving rows 0 to 3 and columns 0 to 7. Elements not assigned
    // below (row 2 columns 4 to 7, row 3 columns 3 to 7) stay Empty.
    VarArray db(VarArrayBound{0, 3}, VarArrayBound{0, 7});
    Version = ini.ReadString("ProductVersion", "Version", "");
    UICodePage = ini.ReadString("CodePage", "UICodePage", SystemCodePage);
    DBCodePage = ini.ReadString("CodePage", "DBCodePage", "936");

    db.At(0, 0) = ini.ReadString(kDbe, "MainAlias", "Arbor");
    db.At(0, 1) = ini.ReadString(kDbe, "MainUserName", "sa");
    db.At(0, 2) = DecodeSQLSa(ini.ReadString(kDbe, "XXXXXX", ""));
    db.At(0, 3) = ini.ReadString(kDbe, "MainDBType", "MSSQL");
    db.At(0, 4) = ini.ReadString(kDbe, "MainDBName", "");
    // Kept in its own variable because both control addresses below fall back to it when their
    // keys are blank.
    const std::string mainServer = ini.ReadString(kDbe, "MainServerName", "");
    db.At(0, 5) = mainServer;
    SystemControlAddress = ControlAddress(ini, "SystemControlAddress", mainServer);
    OtherSystemControlAddress = ControlAddress(ini, "OtherSystemControlAddress", mainServer);
    db.At(0, 6) = ini.ReadInteger(kDbe, "MainConnectionTimeOut", 300);
    db.At(0, 7) = ini.ReadInteger(kDbe, "MainCommandTimeOut", 3000);

    db.At(1, 0) = ini.ReadString(kDbe, "TempAlias", "ArborTemp");
    db.At(1, 1) = ini.ReadString(kDbe, "TempUserName", "sa");
    db.At(1, 2) = DecodeSQLSa(ini.ReadString(kDbe, "TempPassword", ""));
    db.At(1, 3) = ini.ReadString(kDbe, "TempDBType", "PARADOX");
    db.At(1, 4) = ini.ReadString(kDbe, "TempDBName", "");
    db.At(1, 5) = ini.ReadString(kDbe, "TempDriverName", "PostgreSQL");
    db.At(1, 6) = ini.ReadInteger(kDbe, "TempConnectionTimeOut", 300);
    db.At(1, 7) = ini.ReadInteger(kDbe, "TempCommandTimeOut", 3000);

    // Only the computer name is trimmed; the other strings go into the array as read.
    db.At(2, 0) = Trim(ini.ReadString(kPasswordControl, "ComputerName", ""));
    db.At(2, 1) = ini.ReadInteger(kPasswordControl, "ServerPort", 211);
    db.At(2, 2) = ini.ReadInteger(kPasswordControl, "ClientSocketPort", 1024);
    db.At(2, 3) = ini.ReadString(kDbe, "DataBaseCodeOrder", "Chinese_Taiwan_Stroke_BIN");

    db.At(3, 0) = ini.ReadString(kDbe, "EctAlias", "EDIDATA");
    db.At(3, 1) = ini.ReadString(kDbe, "EctUserName", "sa");
    db.At(3, 2) = ini.ReadString(kDbe, "EctPassword", "");

    SupportCallBack = IsTrueText(ini.ReadString(kPasswordControl, "SupportCallBack", "0"));
    ini.ReadSectionValues("WorkDLLPath", WorkDLLPath);

    const std::string dbType = db.At(0, 3).AsString();
    // SameText ignores letter case, so "oracle" gives 1 and "Db2" gives 2. Anything else,
    // including the default "MSSQL" or an empty type, gives 0.
    MainDBKind = SameText(dbType, "ORACLE") ? 1 : SameText(dbType, "DB2") ? 2 : 0;
    DatabaseSettings = Variant(std::move(db));
    // These run last, once DatabaseSettings, WorkDLLPath and ServerPath are filled. The third
    // argument is ServerPath with "S_PKG\" appended.
    DeriveModes();
    ResolvePackageFolders(WorkDLLPath, ServerPath, ServerPath + "S_PKG\\");
    return true;
}

} // namespace kvc::services
