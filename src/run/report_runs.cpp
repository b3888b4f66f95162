// The report layer's runs in this process: the direct query, the design run
// through the report queue, the web report in a browser, and the local run
// of the program's server library that all three make.
#include "kvc_libs/svr_controller.h"
#include "platform/file_system.h"
#include "platform/module.h"
#include "platform/ole_objects.h"
#include "platform/shell.h"
#include "platform/system_info.h"
#include "platform/windows_path.h"
#include "run/base_rpt.h"
#include "run/running_win.h"
#include "run/web_report.h"
#include "runtime/datetime.h"
#include "runtime/exceptions.h"
#include "runtime/strings.h"
#include "runtime/utf8.h"
#include "runtime/variant_array.h"
#include "services/config/server_config.h"
#include "services/host_services/host_services.h"
#include "services/logs/upgrade.h"
#include "services/utilities/code_page_texts.h"
#include "services/xml/xml_http.h"
#include "toolkit/application.h"
#include "toolkit/controls/button.h"

#include <algorithm>
#include <memory>

namespace kvc::run {

namespace {

// A server answer is either a job number or the refusal marker kJobRefused; RegisterLocalRun
// starts from that marker, so a failed call also reads as a refusal here.
bool IsRefused(const std::string& job) {
    return SameText(job, kJobRefused);
}

// "major.minor.build" of the running system.
std::string VersionNumber() {
    // For example, majorVersion 10, minorVersion 0 and buildNumber 19045 give "10.0.19045", the
    // form that RunLocal compares with kWindowsMeVersion.
    const OSVersionInfo version = GetVersionEx();
    return std::to_string(version.majorVersion) + "." + std::to_string(version.minorVersion) + "." +
           std::to_string(version.buildNumber);
}

} // namespace

// A run button is off while its run goes on, and back as it was afterwards:
// a button the launch rules turned off (a preset may still click it) stays off.
class TfrmBaseRpt::ButtonHold {
public:
    // The enabled state is read before the button is disabled, so the destructor restores that
    // state rather than simply enabling the button. A null button is left alone.
    explicit ButtonHold(TButton* button) : button_(button) {
        if (button != nullptr) {
            wasEnabled_ = button->GetEnabled();
            button->SetEnabled(false);
        }
    }
    ~ButtonHold() {
        // Restores through the weak reference, so nothing is set when the reference holds no
        // button, as when the constructor was given null.
        if (TButton* button = button_.Get()) {
            button->SetEnabled(wasEnabled_);
        }
    }
    // A copy would restore the same button twice, the second time with a stale state.
    ButtonHold(const ButtonHold&) = delete;
    ButtonHold& operator=(const ButtonHold&) = delete;

private:
    TWeakRef<TButton> button_;
    bool wasEnabled_ = false;
};

// The running indicator over the form while the report server opens the
// report; it goes when the run ends, however it ends.
class TfrmBaseRpt::RunningIndicator {
public:
    // Reuses the form's window when one is still there; otherwise it creates one owned by the
    // form.
    explicit RunningIndicator(TfrmBaseRpt& form) {
        if (form.runningWin_.Get() == nullptr) {
            form.runningWin_ = Create<TfrmRunningWinC>(&form);
        }
        window_ = form.runningWin_;
        TfrmRunningWinC* window = window_.Get();
        window->Show();
        // Painted only when the messages are processed.
        Application().ProcessMessages();
        // Starts the animation only after the window has been shown and painted.
        window->SetAnimating(true);
    }
    ~RunningIndicator() {
        // Runs when the click handler leaves the scope, whether it returns or throws, so the
        // window goes with the run.
        if (TfrmRunningWinC* window = window_.Get()) {
            window->Free();
        }
    }
    RunningIndicator(const RunningIndicator&) = delete;
    RunningIndicator& operator=(const RunningIndicator&) = delete;

private:
    TWeakRef<TfrmRunningWinC> window_;
};

// --- The three runs ---

void TfrmBaseRpt::btnQueryClick(TObject* /*sender*/) {
    // Declared first, so the button is also off while the request is built and registered.
    ButtonHold hold(btnQuery);
    ShowMessages("");
    if (!BuildConditionRequest()) {
        return;
    }
    // Only a program that keeps a log registers its direct queries.
    std::string job;
    // Without a log the job stays empty, and RunLocalFor gets an empty job and its report number.
    if (GetWantLog()) {
        job = RegisterLocalRun().job;
    }
    try {
        // Needed only after RegisterLocalRun has turned the request into ANSI text; without a log
        // it was never converted.
        if (GetWantLog()) {
            RequestFromServer();
        }
        RunLocalFor(job);
    } catch (const std::exception& e) {
        ErrorText(e.what());
        ShowFailure(FailedReason());
        return;
    }
    // Semicolons are dropped before the blank test, so a log of separators alone (";;" gives "")
    // shows no box. The box shows the log with its semicolons.
    std::string visible = TextLog();
    visible.erase(std::remove(visible.begin(), visible.end(), ';'), visible.end());
    if (!Trim(visible).empty()) {
        MessageBox(Converter().ToDisplay(Variant(TextLog())).AsString(), mtInformation, {mbOK});
    }
}

void TfrmBaseRpt::btnDesignClick(TObject* /*sender*/) {
    ButtonHold hold(btnDesign);
    ShowMessages("");
    if (!BuildConditionRequest()) {
        return;
    }
    // The job must be registered before the local run. The indicator below covers only the opening
    // in the report queue.
    const Registration registration = RegisterLocalRun();
    if (!RunRegistered(registration, ProgramKind)) {
        return;
    }
    RunningIndicator indicator(*this);
    OpenInReportQueue(registration.job);
}

void TfrmBaseRpt::btnWebDesignClick(TObject* /*sender*/) {
    ButtonHold hold(btnWebDesign);
    ShowMessages("");
    if (!BuildConditionRequest()) {
        return;
    }
    const Registration registration = RegisterLocalRun();
    if (!RunRegistered(registration, std::string(kWebReportKind))) {
        return;
    }
    RunningIndicator indicator(*this);
    ShowWebReport(registration.job);
}

// --- Their common steps ---

bool TfrmBaseRpt::RunRegistered(const Registration& registration, const std::string& kind) {
    const std::string& job = registration.job;
    // A refused job is not run, but it still gets ResultCode untouched, a status update below and
    // a true result. false comes only from an exception in the local-run steps.
    if (IsRefused(job)) {
        ShowMessages("E;000013;" + RefusalReason(registration.answered, registration.failure));
    } else {
        ResultCode = 1;
        ResultValue = job;
        // The local run is told the kind; the form keeps its own.
        const std::string own = ProgramKind;
        try {
            RequestFromServer();
            // The local run receives QueryFlag as the eleventh element of its array. 0 marks a run
            // made for a registered job.
            QueryFlag = 0;
            ProgramKind = kind;
            RunLocalFor(job);
            // ProgramKind is restored on both paths, so the design and web runs never leave
            // kWebReportKind or another kind on the form.
            ProgramKind = own;
        } catch (const std::exception& e) {
            ProgramKind = own;
            ErrorText(e.what());
            ShowFailure(FailedReason());
            return false;
        }
    }
    // The status update sends the text log for refused and run jobs alike.
    UpdateRunStatus(job);
    return true;
}

TfrmBaseRpt::Registration TfrmBaseRpt::RegisterLocalRun() {
    Registration registration;
    // The refusal marker stays when the server gives no job or the call throws.
    registration.job = kJobRefused;
    try {
        // The request travels in kRequestCodePage ANSI text. RequestFromServer converts it back
        // before the local run reads it.
        ConditionRequest = services::VariantToAnsi(ConditionRequest, kRequestCodePage);
        if (const std::optional<std::string> job =
                services::Request1(ServerObject, ConditionRequest, LocalComputerName())) {
            registration.job = *job;
            registration.answered = true;
        } else {
            // An empty optional means no server answered. It becomes the failure, which
            // RefusalReason uses when the server has no description.
            registration.failure =
                LangText("TfrmBaseOpt", "sNoServer", true, "没有连接到应用服务器");
        }
    } catch (const std::exception& e) {
        registration.failure = e.what();
    }
    if (!registration.failure.empty()) {
        ErrorText(registration.failure);
    }
    return registration;
}

void TfrmBaseRpt::RequestFromServer() {
    // Undoes RegisterLocalRun's conversion: ConditionRequest becomes wide text again in the same
    // code page.
    ConditionRequest = services::VariantToWide(ConditionRequest, kRequestCodePage);
}

bool TfrmBaseRpt::RunLocalFor(const std::string& job) {
    LocalRunRequest request;
    request.Job = job;
    request.ProgramCode = ProgramCode;
    request.ReportNumber = ReportNumberOf(job);
    // Element 2 of the request holds the condition values handed to the server library.
    request.Values = ConditionRequest[2];
    request.DatabaseID = DatabaseID;
    request.ProgramKind = ProgramKind;
    request.ServerClassName = ServerClassName;
    request.UserID = UserID;
    request.CompanyID = CompanyID;
    request.Extension = ExtensionName;
    return RunLocal(request);
}

void TfrmBaseRpt::UpdateRunStatus(const std::string& job) {
    try {
        // The job number is passed as a Variant together with the current text log and moment.
        Variant number(job);
        services::UpdateStatus1(ServerObject, number, TextLog(), Now());
    } catch (const std::exception& e) {
        // The report is opened all the same; the reason stays in the log.
        ErrorText(e.what());
    }
}

std::string TfrmBaseRpt::FailedReason() const {
    return LangText("TfrmBaseRpt", "sFailedReason", true, "产生报表失败! 原因: ");
}

void TfrmBaseRpt::ShowError(const std::string& text) {
    MessageBox(text, mtError, {mbOK});
}

void TfrmBaseRpt::ShowFailure(const std::string& text) {
    // "\r" separates the failure reason from the log shown under it.
    ShowError(text + "\r" + Converter().ToDisplay(Variant(TextLog())).AsString());
}

void TfrmBaseRpt::OpenInReportQueue(const std::string& job) {
    std::shared_ptr<Dispatch> queue;
    try {
        queue = CreateOleObject(kReportQueueProgId);
    } catch (const std::exception& e) {
        // A queue that cannot be created is logged with its ProgID, and the user sees a single
        // message.
        ErrorText(std::string(kReportQueueProgId) + ": " + e.what());
        ShowError(LangText("TfrmBaseRpt", "sFailedRunJobQ", true, "启动队列管理员失败! "));
        return;
    }
    Variant answer;
    try {
        // One argument: an array of an inner array [job, report number, user, product], the user
        // and true.
        answer = queue->Call("OpenReport",
                             {VarArrayOf({VarArrayOf({job, ReportNumberOf(job), UserID, ProductID}),
                                          UserID, true})});
    } catch (const std::exception& e) {
        ErrorText(e.what());
        // -1 makes a failed call show the same message as a nonzero answer.
        answer = Variant(-1);
    }
    // Only a numeric 0 counts as the report being opened.
    if (!answer.IsNumeric() || answer.AsInteger() != 0) {
        ShowError(LangText("TfrmBaseRpt", "sFailedOpenRep", true, "开启报表失败! "));
    }
}

std::string TfrmBaseRpt::WebReportSite() {
    Variant found;
    std::string site;
    if (CheckConditionValue("CMSMA", "02", "N", -1, VarArrayOf({""}), found) && found.IsArray() &&
        found.Array().ElementCount() > 0) {
        // The site is the trimmed first element of the found values. A failed check or an empty
        // array leaves it empty.
        site = Trim(VarToStr(found.Array().Elements()[0]));
    }
    if (site.empty()) {
        // An empty site shows both messages in turn and makes ShowWebReport stop.
        ShowError("WebReportSiteUrl not Exists, Please Check the table WebReportConfig");
        ShowError(LangText("TfrmBaseRpt", "sFailedOpenRep", true, "开启报表失败! "));
    }
    return site;
}

void TfrmBaseRpt::ShowWebReport(const std::string& job) {
    const std::string site = WebReportSite();
    if (site.empty()) {
        return;
    }
    WebReportQuery query;
    query.site = site;
    query.userId = UserID;
    query.companyId = CompanyID;
    query.databaseId = DatabaseID;
    query.culture = WebReportCulture(TargetCodePage());
    query.programCode = ProgramCode;
    query.extension = ExtensionName;
    query.job = job;
    // A 14-digit stamp, year first down to the second, taken when the address is built.
    query.sendKey = FormatDateTime("yyyymmddhhnnss", Now());
    const std::string address = WebReportAddress(query);
    try {
        // The request object is created on the first web run and reused by later ones.
        if (!webRequest_) {
            webRequest_ = std::make_unique<services::TXmlHttpRequest>();
        }
        // The request is made only to reach the site. Only a thrown exception counts as failure,
        // and the answer itself is not read.
        webRequest_->Open("Get", address, false);
        webRequest_->Send();
    } catch (const std::exception& e) {
        ErrorText(e.what());
        ShowFailure(
            LangText("TfrmBaseRpt", "sFailedReason", true, "web报表网址配置不正确或无法访问！"));
        return;
    }
    OpenInBrowser(address);
}

void TfrmBaseRpt::OpenInBrowser(const std::string& address) {
    try {
        // A 1024 by 720 window at the screen's top-left corner, without menu, address or tool
        // bars.
        const std::shared_ptr<Dispatch> browser = CreateOleObject(kBrowserProgId);
        browser->Put("Visible", true);
        browser->Put("Left", 0);
        browser->Put("Top", 0);
        browser->Put("Height", 720);
        browser->Put("Width", 1024);
        browser->Put("MenuBar", false);
        browser->Put("AddressBar", false);
        browser->Put("ToolBar", false);
        Variant target(address);
        browser->Call("Navigate", {ByRef(target)});
        // Returns so that the shell fallback runs only when driving the browser threw.
        return;
    } catch (const std::exception& e) {
        // Without a browser to drive, the desktop opens the address.
        ErrorText(std::string(kBrowserProgId) + ": " + e.what());
    }
    // ShellExecute returns a value of 32 or less on failure.
    if (ShellExecute("open", address, "", "", SW_SHOWNORMAL) <= 32) {
        ShowError(LangText("TfrmBaseRpt", "sFailedOpenRep", true, "开启报表失败! "));
    }
}

// --- The local run ---

bool TfrmBaseRpt::RunLocal(const LocalRunRequest& request) {
    // Lets the form repaint before loading the library blocks it.
    Application().ProcessMessages();
    const std::string path = FindServerLibrary(request.ProgramCode);
    if (path.empty()) {
        // FindServerLibrary has already logged why no path was found.
        return false;
    }
    std::string loadError;
    Module library = Module::Load(path, &loadError);
    if (!library) {
        ErrorText(loadError);
        return false;
    }
    auto* getController =
        library.Function<libs::GetSvrControllerFunction>(libs::kGetSvrControllerExport);
    if (getController == nullptr) {
        ErrorText(LangText("TfrmBaseRpt", "sNoController", true, "服务端程序库没有 ") +
                  libs::kGetSvrControllerExport + ": " + path);
        return false;
    }
    bool ran = false;
    {
        // The controller lives in this block and is destroyed before the library is unloaded,
        // because its code belongs to that library.
        const std::unique_ptr<libs::TSvrController> controller(getController());
        // The library reads a fixed order of twelve values. ProgramKind is sent in upper case, and
        // One keeps the request's default.
        Variant localRun = VarArrayOf(
            {request.Job, request.Extension, request.CompanyID, request.UserID, request.DatabaseID,
             request.Values, request.One, UpperCase(request.ProgramKind), request.ReportNumber,
             ProductID, QueryFlag, TargetCodePage()});
        try {
            controller->Run(localRun);
            ran = true;
        } catch (const std::exception& e) {
            ErrorText(e.what());
        }
        // The controller's messages are logged whether Run succeeded or threw.
        const std::string messages = ToUtf8(controller->GetMessages());
        if (!messages.empty()) {
            ErrorText(messages);
        }
    }
    // Windows ME cannot free a library that has run such code.
    if (VersionNumber() == kWindowsMeVersion) {
        library.Release();
    }
    library.Reset();
    // Processes the messages that queued up during the blocking run.
    Application().ProcessMessages();
    return ran;
}

std::string TfrmBaseRpt::FindServerLibrary(const std::string& programCode) {
    // For example, programCode "ABC" gives "ABCS.DLL".
    const std::string fileName = programCode + "S.DLL";
    // The library is current when the upgrade check agrees with the server's
    // copy (fetching a newer one); its failure is logged.
    const auto current = [this](const std::string& path) {
        try {
            // The server's file list for this one name. No answer gives an empty list for
            // UpdateFromList to check against.
            const std::string list =
                services::GetFileList(AppObject, ExtractFileName(path)).value_or(std::string());
            std::string error;
            if (services::UpdateFromList(list, path, error, true)) {
                return true;
            }
            ErrorText(error);
        } catch (const std::exception& e) {
            ErrorText(e.what());
        }
        return false;
    };
    TStringList folders;
    services::TTesseraIniS().GetWorkDLLPath(folders);
    std::string serverPackage;
    for (int i = 0; i < folders.Count(); ++i) {
        const std::string path = folders[i] + fileName;
        // Remembers the first folder whose upper-cased path contains "S_PKG", for the fallback
        // below.
        if (serverPackage.empty() && UpperCase(folders[i]).find("S_PKG") != std::string::npos) {
            serverPackage = folders[i];
        }
        // The first folder whose file exists and passes the check wins. The check can also fetch a
        // newer copy into that path.
        if (FileExists(path) && current(path)) {
            return path;
        }
    }
    if (folders.Count() == 0) {
        ErrorText(LangText("TfrmBaseRpt", "sNoPackage", true, "没有设置服务端程序库的目录: ") +
                  fileName);
        // With no folders there is nowhere to fetch to, so the run stops here.
        return {};
    }
    // None holds a current copy: the server's package folder (else the first)
    // gets one from the server.
    const std::string path = (serverPackage.empty() ? folders[0] : serverPackage) + fileName;
    // The check fetches the server's copy into this path. A failed fetch gives an empty path,
    // which makes RunLocal return false.
    return current(path) ? path : std::string();
}

} // namespace kvc::run
