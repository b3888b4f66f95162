// TfrmBaseRpt, the report layer of a report window: the print options every
// report shares (output kinds, the date type, the page footer and the
// sign-off block), the last header elements and framework conditions of the
// request, and three ways of running the report besides the background
// submission of the options layer: a direct query, which runs the program's
// server library in this process; a design run, which has the report queue
// open the report; and a web report, which opens the report server's page in
// a browser. The report's own form derives from it.
//
// Its definition (forms/base_rpt.dfm) adds the date type, the output kinds,
// the footer and the sign-off groups to the system page, and the query,
// design and web buttons to the bottom panel.
#pragma once

#include "run/base_opt.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kvc {
class TButton;
class TComboBox;
class TEdit;
} // namespace kvc

namespace kvc::controls {
class TDBLabel;
} // namespace kvc::controls

namespace kvc::services {
class TXmlHttpRequest;
} // namespace kvc::services

namespace kvc::run {

class TfrmRunningWinC;

// The report queue and the browser, by their class names.
inline constexpr const char* kReportQueueProgId = "QueueManagerC.Class1";
inline constexpr const char* kBrowserProgId = "InternetExplorer.Application";

// The output kinds of header element 13.
inline constexpr std::uint8_t ofReportFile = 1;
inline constexpr std::uint8_t ofHtml = 2;
inline constexpr std::uint8_t ofDirectPrint = 4;

// The program kind of a report that also sends its print font and width.
inline constexpr std::string_view kFontKind = "F";
// The program kind a web report's local run is told.
inline constexpr std::string_view kWebReportKind = "CR";

// The version text of Windows ME, which must keep a server library loaded
// once it has run.
inline constexpr std::string_view kWindowsMeVersion = "4.90.73010104";

class TfrmBaseRpt : public TfrmBaseOpt {
    KVC_CLASS(TfrmBaseRpt, TfrmBaseOpt)
public:
    TfrmBaseRpt();
    ~TfrmBaseRpt() override;

    // Published components, set when the definition is read.
    controls::TDBLabel* lblDateType = nullptr;
    TComboBox* cboDateType = nullptr;
    TGroupBox* grpGenType = nullptr;
    controls::TBitCheckBox* chkView = nullptr;
    controls::TBitCheckBox* chkHTML = nullptr;
    controls::TBitCheckBox* chkDirectPrint = nullptr;
    TGroupBox* grpNote = nullptr;
    TLabel* lblNoteID = nullptr;
    TEdit* edNoteID = nullptr;
    controls::TF2Button* btnNote = nullptr;
    TLabel* lblNote1 = nullptr;
    TLabel* lblNote2 = nullptr;
    TLabel* lblNote3 = nullptr;
    TEdit* edNote1 = nullptr;
    TEdit* edNote2 = nullptr;
    TEdit* edNote3 = nullptr;
    controls::TBitCheckBox* chkNoteEPPrint = nullptr;
    TGroupBox* grpSignIn = nullptr;
    TLabel* lblSignInID = nullptr;
    TEdit* edSignInID = nullptr;
    controls::TF2Button* btnSignIn = nullptr;
    TLabel* lblSignIn1 = nullptr;
    TLabel* lblSignIn2 = nullptr;
    TLabel* lblSignIn3 = nullptr;
    TEdit* edSignIn1 = nullptr;
    TEdit* edSignIn2 = nullptr;
    TEdit* edSignIn3 = nullptr;
    controls::TBitCheckBox* chkSignInEPPrint = nullptr;
    TButton* btnQuery = nullptr;
    TButton* btnDesign = nullptr;
    TButton* btnWebDesign = nullptr;

    // The output kinds checked last (ofReportFile, ofHtml, ofDirectPrint).
    std::uint8_t OutputFlags = ofReportFile;
    // Sent as header element 14, to the local run and to the web report;
    // no form of this system sets it.
    std::string ExtensionName;
    // The print font and sizes a report of kind "F" sends; no form of this
    // system sets the two sizes.
    std::string PrintFontName;
    std::int32_t PrintFontSize = 0;
    std::int32_t ReportWidth = 0;
    // The text of the footer or sign-off code when it received the focus.
    std::string EntryText;

    // --- Overrides of the condition form, in slot order ---

    // The system page: print date, date type, run modes, output kinds, the
    // notice, the footer and the sign-off; the form at least 585 x 460.
    void ArrangeControls() override;
    // A request header of 14 elements, four framework conditions, the
    // program kind "R", a report file as the output, the date type of the
    // company's date format, and a form 80 pixels wider.
    void SetProgramDefaults() override;
    // After the base: the program's default footer and sign-off, kind "F",
    // the date types the company uses and the print font. In every case the
    // query and design buttons are enabled exactly when the server is this
    // machine, and the query button stays off when the program table forbids
    // a direct query.
    bool Launch(const Variant& params) override;
    // Runs the program's server library in this process: the library is
    // searched in the server's package folders and brought up to date, its
    // controller runs the local-run array, and what it has to say is put
    // into the message log. True when it ran.
    bool RunLocal(const LocalRunRequest& request) override;
    // The values of the framework conditions: sign-off, footer, date type
    // (and for kind "F" the print font, its size and the report width).
    bool FillValues(Variant& values, int n) override;
    // Header elements 13 (the output kinds) and 14 (the extension name).
    bool FillHeader(Variant& header, int n) override;
    // The labels of the framework conditions.
    bool FillLabels(Variant& labels, int n) override;
    // Mode 3 designs, mode 4 queries; the form then closes whatever the mode.
    void RunPreset(int mode) override;
    // The footer and sign-off controls are kept in schemes too.
    void BuildSchemeFields() override;
    // F2 on the footer or sign-off code: the lookup of footers or sign-offs;
    // any other control as the options layer looks it up.
    void F2Lookup(Word key, TWinControl* control) override;

    // --- Operations of this layer ---

    // The two kinds of note a report prints: the page footer and the
    // sign-off block, as the ERP's note table (CMSMS) numbers them.
    enum class NoteKind { Footer, SignIn };
    // Loads the note of the code its code edit holds: empties the code and
    // the three lines, then, for a code, fills them from the note table.
    // An unknown code answers false, with the warning W 000004 when
    // withWarning; an empty code answers true.
    bool LoadNote(NoteKind kind, bool withWarning);
    // The path of the program's server library to load, brought up to date
    // by the upgrade check; empty (with the reason in the message log) when
    // none qualifies.
    std::string FindServerLibrary(const std::string& programCode);
    // The web report's site from the company's settings; empty (after the
    // two error boxes) when none is configured.
    std::string WebReportSite();
    // The running indicator while the report server opens a report; null
    // when none is shown.
    TfrmRunningWinC* RunningWindow() const { return runningWin_.Get(); }

    // --- Published handlers ---

    void FormCreate(TObject* sender);
    void FormShow(TObject* sender);
    // The three output kinds: at least one stays the output.
    void chkViewClick(TObject* sender);
    // The footer and sign-off codes: a changed code is looked up on leaving.
    void edNoteIDEnter(TObject* sender);
    void edNoteIDExit(TObject* sender);
    void edSignInIDExit(TObject* sender);
    // The direct query: the report computed in this process.
    void btnQueryClick(TObject* sender);
    // The design run: computed here, then opened by the report queue.
    void btnDesignClick(TObject* sender);
    // The web report: computed here, then opened in a browser.
    void btnWebDesignClick(TObject* sender);
    // The options layer's toggle; while periodic, nothing runs at once.
    void btnPeriodClick(TObject* sender);

private:
    // What Request1 answered for a local run.
    struct Registration {
        std::string job;
        bool answered = false; // the server answered (possibly "ERROR")
        std::string failure;   // why the call failed, when it did
    };
    class ButtonHold;
    class RunningIndicator;

    // Registers the run with the application server (Request1 with the
    // request in code page 936): the job answer, "ERROR" when refused.
    Registration RegisterLocalRun();
    // What a design run and a web report share once registered: told why
    // the server refused, or computed here with the local run told kind;
    // then the server told the outcome. False when the local run failed
    // (the user has been told): the run ends.
    bool RunRegistered(const Registration& registration, const std::string& kind);
    // "产生报表失败! 原因: " in the user's language.
    std::string FailedReason() const;
    // RunLocal of the request's value array under this form's context.
    bool RunLocalFor(const std::string& job);
    // The registered request's texts back from code page 936.
    void RequestFromServer();
    // After a local run of a design or web report: tells the server the
    // outcome. The report opens whatever the server says to that.
    void UpdateRunStatus(const std::string& job);
    // The error box of a failed run: text, a carriage return and the log.
    void ShowFailure(const std::string& text);
    void ShowError(const std::string& text);
    // The design run's last steps: the report queue opens the report.
    void OpenInReportQueue(const std::string& job);
    // The web report's last steps: the address asked for and shown.
    void ShowWebReport(const std::string& job);
    void OpenInBrowser(const std::string& address);
    // Query and design enabled exactly when the server is this machine.
    void EnableLocalRuns();
    // The program table may forbid the direct query of the program.
    void ApplyQueryPermission();
    // Removes the two date types that count years from 1911 when the
    // company's SYS026 is "2".
    void DropRocDateTypes();
    // The program's default footer and sign-off from the table CMSMT.
    void LoadNoteDefaults();
    // The edits of a note: the code and its three lines.
    struct NoteEdits {
        TEdit* code;
        TEdit* lines[3];
        controls::TF2Button* button;
    };
    NoteEdits EditsOf(NoteKind kind) const;
    void LookupNote(NoteKind kind);
    void LeaveNoteCode(NoteKind kind);
    // The label or value array slot of a framework condition k from the
    // end (1 is the date type).
    int FrameworkSlot(int n, int k) const { return n + TailCount - k; }
    bool IsFontKind() const { return ProgramKind == kFontKind; }

    TWeakRef<TfrmRunningWinC> runningWin_;
    // The request object of the web report's address check.
    std::unique_ptr<services::TXmlHttpRequest> webRequest_;
};

} // namespace kvc::run
