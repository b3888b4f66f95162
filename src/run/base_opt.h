// TfrmBaseOpt, the options layer of a report window: when the report job runs
// (put into the job queue, generated now, or generated at a given moment),
// whether it repeats, who is told when it has finished, and the submission
// of the finished request to the report-counter server. The report layer
// derives from it, so it never runs as a form of its own.
//
// Its definition (forms/base_opt.dfm) adds the run modes and the notice to
// the system page, the periodic page, the period toggle and the split OK
// button with its menu: "process, then close" or "process and stay open".
#pragma once

#include "framework/condition_form.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kvc {
class TBitBtn;
class TGroupBox;
class TLabel;
class TMaskEdit;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TSpeedButton;
class TSpinEdit;
class TTabSheet;
} // namespace kvc

namespace kvc::controls {
class TBitCheckBox;
class TF2Button;
class TKvRadioButton;
} // namespace kvc::controls

namespace kvc::run {

// The application server the options layer names for the form's connection.
inline constexpr std::string_view kReportCounterServer = "ReportCounterS.dmReportCounter";

// What the server answers for a job it did not take.
inline constexpr std::string_view kJobRefused = "ERROR";
// The code page the report server reads requests in.
inline constexpr int kRequestCodePage = 936;

// The run modes of header element 10: the job queue, now, at a given moment.
inline constexpr std::int32_t rmJobQueue = 0;
inline constexpr std::int32_t rmNow = 1;
inline constexpr std::int32_t rmAtTime = 2;

class TfrmBaseOpt : public framework::TfrmBaseGene {
    KVC_CLASS(TfrmBaseOpt, framework::TfrmBaseGene)
public:
    TfrmBaseOpt() = default;

    // Published components, set when the definition is read.
    TGroupBox* grpGenTime = nullptr;
    controls::TKvRadioButton* rdoRealTime = nullptr;
    controls::TKvRadioButton* rdoQueue = nullptr;
    controls::TKvRadioButton* rdoExceptTime = nullptr;
    TPanel* pnlTime = nullptr;
    TMaskEdit* edDate = nullptr;
    controls::TF2Button* btnDate = nullptr;
    TSpinEdit* edHour = nullptr;
    TSpinEdit* edMin = nullptr;
    TSpinEdit* edSec = nullptr;
    TLabel* lblHour = nullptr;
    TLabel* lblMin = nullptr;
    TLabel* lblSec = nullptr;
    controls::TBitCheckBox* chkNotify = nullptr;
    controls::TF2Button* btnNotify = nullptr;
    TTabSheet* tsPeriodOption = nullptr;
    TSpeedButton* btnPeriod = nullptr;
    TSpeedButton* btnSpd = nullptr;
    TBitBtn* btnOK02 = nullptr;
    TPopupMenu* pmOKExit = nullptr;
    TMenuItem* miOKExit = nullptr;
    TMenuItem* miOKNoExit = nullptr;

    // Close the form after a successful submission (the menu's choice).
    bool ExitAfterOK = true;
    // Show the drop-down of the OK button.
    bool ShowOKMenu = true;
    // The recipient document sent with the job when chkNotify is checked.
    std::string NotifyRecipients;
    // The portal settings, read when the recipients are chosen.
    std::string PortalStartup;
    std::string PortalService;
    // "edDate" while the job runs at a given moment.
    std::string RequiredTime;
    // Set while a handler of this layer passes its own required controls.
    bool OwnRequired = false;
    // The database kind the server answered at launch; kept, not used here.
    std::int32_t ServerSQLType = 0;
    // The controls a condition scheme covers: "name.property;" each.
    std::string SchemeProperties;

    // The periodic schedule's state: set at launch so that the first switch
    // to periodic fills the page; the cycle, the first run day, the dynamic
    // date entries and the required controls of the cycle and the end rule.
    bool FirstPeriodInit = false;
    Variant CycleSetting;
    std::string FirstRunDay;
    std::vector<std::string> DynamicFields;
    std::string RequiredCycle;
    std::string RequiredRange;

    // --- Overrides of the condition form, in slot order ---

    // Keeps the form at least 340 x 275 and places the run modes and the
    // notice on the system page.
    void ArrangeControls() override;
    // The base request; a periodic job appends its schedule.
    bool BuildConditionRequest() override;
    // Registers the date edits of the run modes and the schedule, the request
    // header of 12 elements and the lookup window service.
    void SetProgramDefaults() override;
    // Merges: this layer owns the required controls on the system and the
    // periodic pages, the other layers own the rest (see OwnRequired).
    void SetRequiredFields(const std::string& list) override;
    // After the base: the server's database kind, the user's rights, the
    // periodic page's tab; the recipients are emptied in every case.
    bool Launch(const Variant& params) override;
    // Header elements 9 to 12: the program kind of a periodic job, the run
    // mode, the start moment and the recipients. False (with E 000005) when
    // the start moment of mode 2 cannot be composed.
    bool FillHeader(Variant& header, int n) override;
    // The scheme property list; the scheme panel is hidden when it is empty.
    void PrepareSchemes() override;
    // Names the report-counter server for the connection.
    void SetServerName(remote::TSocketConnection* connection) override;

    // --- Operations of this layer, in slot order ---

    // The user's rights on the program from the server: the lookup window's
    // two rights, the rights value and the data restriction.
    virtual void ApplyUserRights();
    // The periodic page's editors, the cycle and the dynamic date fields.
    virtual void InitPeriodPage() {}
    virtual void ReadCycle() {}
    virtual void StoreDynamicField() {}
    // Builds SchemeProperties from the controls of the condition pages.
    virtual void BuildSchemeFields();

    // The base lookup, then the date pick for the run moment and the
    // schedule's dates.
    void F2Lookup(Word key, TWinControl* control) override;

    // The workstation's computer name (at most 15 characters), "Unknown"
    // when it cannot be read.
    static std::string LocalComputerName();
    // Whether btnPeriod is down.
    bool IsPeriodic() const;
    // The first run day "YYYYMMDD" of the cycle from the start day; empty
    // for an hourly cycle. The cycles are not computed yet: no cycle gives a
    // first run day, so a periodic start cannot be composed.
    static std::string FirstRunDate(const std::string& start, const Variant& cycle);

    // --- Published handlers ---

    void FormCreate(TObject* sender);
    void FormShow(TObject* sender);
    void FormDestroy(TObject* sender);
    // rdoQueue and rdoRealTime: the time controls are off and not required.
    void rdoQueueClick(TObject* sender);
    // rdoExceptTime: the time controls are on and the date is required.
    void rdoExceptTimeClick(TObject* sender);
    // The submission: the request to the server and its answer reported.
    void btnOkClick(TObject* sender);
    // Closes the form as cancelled (result code 2).
    void btnCancelClick(TObject* sender);
    // Pops the OK menu up below btnOk.
    void btnSpdClick(TObject* sender);
    // The menu's choices: the choice stays for later clicks, then OK runs.
    void miOKExitClick(TObject* sender);
    void miOKNoExitClick(TObject* sender);
    void chkNotifyClick(TObject* sender);
    // Reads the portal settings and opens the recipient dialog.
    void btnNotifyClick(TObject* sender);
    // The periodic toggle. The schedule is not built yet, so the toggle does
    // not stay down and every job runs once.
    void btnPeriodClick(TObject* sender);
    // Keeps the form at least 538 x 424 while the periodic page shows.
    void tsPeriodOptionShow(TObject* sender);

protected:
    // Where a control of the system page goes: a width or height of 0 keeps
    // the control's own, a tab order of -1 leaves it (labels have none).
    struct Placement {
        TControl* control;
        int left;
        int top;
        int width;
        int height;
        int tabOrder;
    };
    static void Place(std::span<const Placement> placements);

    // Why the server did not take the job: its own description, else why the
    // call failed, never an empty text.
    std::string RefusalReason(bool serverAnswered, const std::string& failure);

private:
    // Calls SetRequiredFields with this layer's own list.
    void PassOwnRequired(const std::string& list);
    // The required controls of the run mode and the schedule, joined.
    std::string OwnRequiredList() const;
    void ChooseExit(bool exitAfterOK);
    // Header elements 10 and 11 of mode 2 from the time controls; raises when
    // the moment cannot be composed.
    void ComposeStart(Variant& header);
    // The first cell of a "SimpleSQL" answer, when it holds one.
    void ReadPortalSetting(const std::string& key, std::string& setting);
    void AddSchemeFields(TWinControl& container);
};

} // namespace kvc::run
