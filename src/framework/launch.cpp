// The launch of the condition form: the context it derives from the module
// path, the launch array and the host's application object, the program's
// defaults, and the connection to the application server.
#include "framework/condition_form.h"
#include "platform/ole_objects.h"
#include "platform/windows_path.h"
#include "remote/socket_connection.h"
#include "runtime/strings.h"
#include "runtime/variant_array.h"
#include "services/config/client_config.h"
#include "services/host_services/host_services.h"
#include "services/utilities/texts.h"
#include "toolkit/application.h"
#include "toolkit/controls/mask_edit.h"

namespace kvc::framework {

void TfrmBaseGene::SetModuleFileName(const std::string& path) {
    moduleFileName_ = path;
    if (!IsLibrary()) {
        Launch(VarArrayOf({"796", "TqTest60", "TqTest60"}));
    }
}

bool TfrmBaseGene::IsLibrary() const {
    return SameText(ExtractFileExt(ExtractFileName(moduleFileName_)), ".dll");
}

// "WVTR57C.dll" -> "WVTR57": the name without its extension and the edition
// letter (two letters for a program); never fewer than six characters.
void TfrmBaseGene::DeriveProgramCode() {
    const std::string name = ExtractFileName(moduleFileName_);
    const std::string ext = ExtractFileExt(name);
    std::ptrdiff_t n =
        std::ptrdiff_t(name.size()) - std::ptrdiff_t(ext.size()) - (IsLibrary() ? 1 : 2);
    if (n < 6) {
        n = 6;
    }
    ProgramCode = UpperCase(name.substr(0, std::size_t(n)));
    ServerClassName = ProgramCode + "S.Class1";
}

// A refusal the user is told of closes the form, through a close request
// posted once the launch is over: a message box shown later in the launch
// runs the message queue, and the form must not go while it is launching.
bool TfrmBaseGene::Launch(const Variant& params) {
    if (!CompanyID.empty()) {
        return false;
    }
    bool result = true;
    bool closeWanted = false;
    try {
        SystemInfo.clear();
        KeepsEnterList.clear();
        CounterObject = Variant();
        ValidatorObject = Variant();
        F2WindowObject = Variant();
        TailCount = 1;
        ShowMessages("");
        if (edPrintDate != nullptr) {
            edPrintDate->SetText("");
        }
        presetLoaded_ = false;

        const int high = VarArrayHighBound(params, 1);
        HostWindow = high > 2 ? HWND(params[3].AsInt64()) : 0;
        if (high >= 4) {
            LaunchExtra = params[4];
        } else {
            ShowMessages("E;000038");
            closeWanted = true;
        }
        Hide();
        // An element that does not read as text leaves its field as it was.
        auto readText = [&](int index, std::string& field) {
            try {
                field = params[index].AsString();
            } catch (const Exception&) {
            }
        };
        readText(0, UserID);
        readText(1, CompanyID);
        readText(2, DatabaseID);
        Setup();

        // The form must belong to the program: "frmWvtr57" to "WVTR57...".
        const std::string name = GetName();
        if (!SameText(name.size() > 3 ? name.substr(3, 3) : std::string(),
                      ProgramCode.substr(0, 3))) {
            ShowMessages("E;000036");
            closeWanted = true;
        } else if (!ConnectServer()) {
            ShowMessages("E;000006");
            closeWanted = true;
            result = false;
        }
    } catch (const Exception& e) {
        ErrorText(e.Message());
        result = false;
    }
    if (closeWanted) {
        Application().PostMessage(Handle(), WM_CLOSE);
    }
    return result;
}

void TfrmBaseGene::Setup() {
    SaveColors(this);
    AcquireServices();
    // Not guarded: a host that cannot say its version cannot serve a report.
    VersionType = AppObject.Get("VersionType").AsInteger();
    try {
        ProductID = AppObject.Get("ProductID").AsInteger();
    } catch (const Exception&) {
        ProductID = 3;
    }
    SetProgramDefaults();
    AcquireF2Window();
}

void TfrmBaseGene::AcquireServices() {
    if (!IsLibrary()) {
        try {
            AppObject = Variant(CreateOleObject(kStandAloneAppObject));
        } catch (const Exception&) {
            AppObject = Variant();
        }
    }
    try {
        CounterObject = AppObject.Get("Com_Counter");
        LoadSystemInfo();
        CompanyTitle = GetSystemVariable("KVC002");
    } catch (const Exception&) {
        CounterObject = Variant();
    }
    try {
        ValidatorObject = AppObject.Get("Com_Validator");
    } catch (const Exception&) {
        ValidatorObject = Variant();
    }
}

void TfrmBaseGene::LoadSystemInfo() {
    SystemInfo.clear();
    Variant company(CompanyID);
    const std::optional<Variant> info = services::GetSysInfo(CounterObject, company);
    if (!info) {
        return;
    }
    const VarArray& table = info->Array();
    for (int i = table.LowBound(2); i <= table.HighBound(2); ++i) {
        SystemInfo.push_back((*info)(0, i).AsString() + "=" + (*info)(1, i).AsString());
    }
}

void TfrmBaseGene::AcquireF2Window() {
    if ((ServiceFlags & kWantsF2Window) == 0) {
        return;
    }
    try {
        F2WindowObject = AppObject.Get("Com_F2Window");
    } catch (const Exception&) {
        F2WindowObject = Variant();
    }
}

void TfrmBaseGene::SetProgramDefaults() {
    SetDateFields("edPrintDate");
    ProgramKind = "R";
    HeaderLength = 9;
    ServiceFlags = 0;
    DeriveProgramCode();
    ReadProgramName();
    CaptionName = ProgramName;
    SetConditionCount(0);
}

// A name that cannot be read is the program code; a query that finds
// nothing leaves the name empty.
void TfrmBaseGene::ReadProgramName() {
    ProgramName = ProgramCode;
    wantLog_ = false;
    if (!services::IsServicePresent(ValidatorObject)) {
        return;
    }
    try {
        const Variant row = QueryTable("ADMMB", "01", VarArrayOf({ProgramCode}));
        if (!row.IsArray()) {
            ProgramName.clear();
            return;
        }
        const int first = row.Array().LowBound(1);
        std::string name = row[first].AsString();
        const bool wantLog = row[first + 4].AsString() == "Y";
        // An English workstation names the program in English.
        if (row.Array().ElementCount() >= 8 && TargetCodePage() == "437") {
            name = row[first + 7].AsString();
        }
        ProgramName = std::move(name);
        wantLog_ = wantLog;
    } catch (const Exception&) {
        ProgramName = ProgramCode;
        wantLog_ = false;
    }
}

bool TfrmBaseGene::ConnectServer() {
    if (MainMidas == nullptr) {
        return false;
    }
    MainMidas->Close();
    if (!ConfigureConnection()) {
        return false;
    }
    SetServerName(MainMidas);
    const std::string serverName = MainMidas->GetServerName();
    if (serverName.empty()) {
        return false;
    }
    // A server that is down, slow or talks nonsense leaves the form without
    // a server object: the reason is logged, the user told by the caller.
    try {
        if (LocalServer) {
            ServerObject = Variant(CreateOleObject(serverName));
        } else {
            MainMidas->Open();
            ServerObject = MainMidas->AppServer();
        }
    } catch (const Exception& e) {
        ServerObject = Variant();
        ErrorText(e.Message());
    }
    return services::IsServicePresent(ServerObject);
}

// The first server of the client configuration, reached directly; the
// configuration's own failure is told (its message code).
bool TfrmBaseGene::ConfigureConnection() {
    services::TTesseraIniC ini;
    if (!ini.ErrorCode.empty()) {
        ShowMessages(ini.ErrorCode);
        return false;
    }
    if (!ini.Servers.IsArray()) {
        return false;
    }
    MainMidas->SetObjectBroker(nullptr);
    MainMidas->SetAddress(ini.Servers(0, 0).AsString());
    MainMidas->SetPort(ini.Servers(1, 0).AsInteger());
    LocalServer = services::IsLocalAddress(MainMidas->GetAddress());
    return true;
}

} // namespace kvc::framework
