// TfrmBaseGene, the condition form: the layered base window of every report
// program. The plug-in's controller creates it (virtual construction with no
// owner), hands it the library's module path and the host's application
// object, launches it with the launch array and passes host presets to it.
//
// The class grows by layers: each descendant overrides the virtual operations
// and calls the inherited one first. Its definition (forms/condition_form.dfm)
// gives every window the scheme panel, the option pages and OK/Cancel; the
// form adds the keys shared by all report windows, the message catalogue,
// the run template that turns the controls into the request, the reading and
// checking of condition values, and the supervision of date and required
// fields that takes over their handlers by name.
#pragma once

#include "framework/kv_form.h"
#include "runtime/format.h"
#include "runtime/string_list.h"
#include "runtime/variant.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kvc {
class TButton;
class TImageList;
class TListItem;
class TLabel;
class TListView;
class TMaskEdit;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TSplitter;
class TTabSheet;
class TToolBar;
class TToolButton;
class TClientDataSet;
class TCustomEdit;
class TField;
} // namespace kvc

namespace kvc::controls {
class TDBLabel;
class TExtPageControl;
class TF2Button;
class TSelectPanel;
} // namespace kvc::controls

namespace kvc::remote {
class TSocketConnection;
class TSimpleObjectBroker;
} // namespace kvc::remote

namespace kvc::framework {

// The application object of a run outside a host, made by its class name.
inline constexpr const char* kStandAloneAppObject = "ArborWorkCenter.Manager";

class TfrmBaseGene : public TKVForm {
    KVC_CLASS(TfrmBaseGene, TKVForm)
public:
    static constexpr std::string_view kVersionStamp = "870401-0.00.00";

    TfrmBaseGene();

    // Virtual construction with no owner: a form of class cls (TfrmBaseGene or
    // a descendant) that belongs to itself. It is destroyed by FreeForm, or by
    // the release message its close action "free" posts. A class that is not
    // a TfrmBaseGene raises EComponentError.
    static TfrmBaseGene* CreateFree(const TClassInfo& cls);
    // Destroys a form made by CreateFree now (the classic Free). Nothing
    // happens while the form is already being destroyed.
    void FreeForm();

    // The full path of the library's module file (a Windows path). A module
    // that is no library is the program itself: the form then launches
    // itself at once, as user "796" of company and database "TqTest60".
    void SetModuleFileName(const std::string& path);
    const std::string& ModuleFileName() const { return moduleFileName_; }
    // True when the module's file name ends in ".Dll", letter case ignored.
    bool IsLibrary() const;

    // Launch with the launch array [user, company, database, host window,
    // extra]: the context, the host's services, the program's defaults and
    // the application server. True when the form is ready to be shown. A
    // form launches once; a later call answers false and changes nothing.
    // Refusals that the user is told of also post a close to the form, which
    // it handles once the caller has its answer.
    virtual bool Launch(const Variant& params);
    // The services of the host, the version and product of the application
    // object, and the program's defaults. Raises when the application object
    // is missing or does not answer VersionType.
    virtual void Setup();
    // The values of each layer that describe the program and its request;
    // each layer calls the inherited one first.
    virtual void SetProgramDefaults();
    // The counter (with the company's system variables and title) and the
    // validator of the application object; in a stand-alone run the
    // application object is made first ("ArborWorkCenter.Manager"). A
    // service the host does not give stays Unassigned.
    virtual void AcquireServices();
    // The lookup window service, when ServiceFlags asks for it.
    virtual void AcquireF2Window();
    // Whether a direct query is also registered on the server (the program
    // table says so).
    bool GetWantLog() const { return wantLog_; }
    void SetWantLog(bool value) { wantLog_ = value; }

    // A host preset: arg is [own-format flag as sent by the controller, V]
    // where V is [mode, [own format, conditions]]. Malformed parts either stop
    // the preset or raise; the controller turns a raise into its -1.
    virtual void ApplyPreset(const Variant& arg);
    // Checks an own-format preset: every named control exists and holds a
    // value. False shows the warning "W;000014" (not for Empty or Null).
    virtual bool CheckOwnPreset(const Variant& conditions);
    // Sets the name shown in the caption (a stand-alone run says so after it)
    // and the caption: the name, then the company title in brackets.
    void SetCaptionName(const std::string& name);
    // Presets of another program's format; the condition form accepts none.
    virtual bool LoadForeignPreset(const Variant& conditions);
    // The action of an accepted preset of mode 3 and above; the report layer
    // designs (3) or queries (4) and closes.
    virtual void RunPreset(int mode);

    // Lookup rows of a code and a number composed into a selection panel's
    // part (its begin or final edit, or its list): the code padded to 4, the
    // number to 11, joined by separator. With the panel's UserChoice the
    // first row becomes the part's text; otherwise each row is appended to
    // the list as a row of one column. A part outside a panel is left alone.
    void FillPanelComposed(TWinControl* part, const Variant& rows, const std::string& separator);

    // Published components, set when the definition is read.
    TPanel* pnlCondition = nullptr;
    TLabel* lblCondition = nullptr;
    TToolBar* ToolBar1 = nullptr;
    TToolButton* btnInsert = nullptr;
    TToolButton* btnOpen = nullptr;
    TToolButton* btnDelete = nullptr;
    TToolButton* ToolButton1 = nullptr;
    TListView* lstCondition = nullptr;
    TSplitter* Splitter1 = nullptr;
    controls::TExtPageControl* pgOption = nullptr;
    TTabSheet* tsOption1 = nullptr;
    TTabSheet* tsOption2 = nullptr;
    controls::TDBLabel* lblToday = nullptr;
    TMaskEdit* edPrintDate = nullptr;
    controls::TF2Button* btnPrintDate = nullptr;
    TPanel* Panel1 = nullptr;
    TButton* btnOk = nullptr;
    TButton* btnCancel = nullptr;
    TPopupMenu* muOperation = nullptr;
    TMenuItem* N2 = nullptr;
    TMenuItem* N3 = nullptr;
    TPopupMenu* mnList = nullptr;
    TMenuItem* N7 = nullptr;
    TMenuItem* N8 = nullptr;
    TMenuItem* N9 = nullptr;
    TMenuItem* N10 = nullptr;
    remote::TSocketConnection* MainMidas = nullptr;
    remote::TSimpleObjectBroker* ObjBroker = nullptr;
    TClientDataSet* ClientDataSet1 = nullptr;
    TImageList* ImageList1 = nullptr;
    TImageList* ImageList2 = nullptr;

    // Context of the launch.
    std::string UserID;
    std::string CompanyID;
    std::string DatabaseID;
    HWND HostWindow = 0;
    Variant LaunchExtra;
    std::string ProgramCode;
    std::string ServerClassName;
    std::string ProgramName;
    // The name shown in the caption, and the company's title after it.
    std::string CaptionName;
    std::string CompanyTitle;
    std::string VersionStamp;
    std::int32_t VersionType = 0;
    std::int32_t ProductID = 0;
    Variant AppObject;
    // The host's services and the application server; Unassigned when
    // unavailable.
    Variant CounterObject;
    Variant ValidatorObject;
    Variant F2WindowObject;
    Variant ServerObject;
    // The configured server is this machine ("127.0.0.1"): the application
    // server object is made in process, not reached through MainMidas.
    bool LocalServer = false;
    // Which optional services to fetch: kWantsF2Window asks for the lookup
    // window.
    static constexpr std::int32_t kWantsF2Window = 4;
    // The sizes of the request: header elements, condition elements, and how
    // many of the last conditions belong to the framework (the print date).
    std::int32_t HeaderLength = 9;
    std::int32_t ConditionCount = 1;
    std::int32_t TailCount = 1;
    std::string ProgramKind = "R";
    std::int32_t ServiceFlags = 0;
    // The company's system variables as name=value lines.
    std::vector<std::string> SystemInfo;
    // What the user's rights allow (set by the options layer once they are
    // known): the restriction text the validator and the lookup window get
    // before each call, and the two rights flags of the lookup window.
    std::string DataRestriction;
    bool Right8Flag = false;
    bool Right7Flag = false;

    // The request array the run template built: [header, labels, values].
    Variant ConditionRequest;
    // Set when a date or required-field check failed.
    bool Blocked = false;
    // The control that last received the focus (the form at first).
    TWeakRef<TWinControl> LastFocused;
    // Controls on which Enter moves to the next page.
    std::vector<TControl*> KeepsEnterList;

    // The result handed to the controller when the form is destroyed.
    std::int32_t ResultCode = 0;
    Variant ResultValue;

    // --- The run template ---

    // Builds ConditionRequest from the controls: the header, the label and
    // the value arrays filled by every layer, checked and converted for the
    // server. False (with a message) leaves ConditionRequest as it was.
    virtual bool BuildConditionRequest();
    // The fill operations of the run template; descendants call the
    // inherited one first and then fill their own indices.
    virtual bool FillValues(Variant& values, int n);
    virtual bool FillHeader(Variant& header, int n);
    virtual bool FillLabels(Variant& labels, int n);
    // Set by the report layer's FillLabels: 1 for a query run.
    std::int32_t QueryFlag = 0;

    // --- Condition values ---

    // The one-character markers that open a selection panel's value: a
    // range (marker, begin, final) or a list (marker, then one array per row).
    static constexpr std::string_view kRangeMarker = "\x04";
    static constexpr std::string_view kListMarker = "\x05";

    // The ERP's date format, read from the system variables each time: the
    // code of "Sys001" (1 when missing or no number) and the separator of
    // "Sys002" ("/" when empty).
    int DateFormatCode() const;
    std::string DateSeparatorText() const;
    // The edit masks of dates and year-months in that format, and the texts
    // such an edit holds when nothing is typed.
    std::string DateMask() const;
    std::string YearMonthMask() const;
    std::string BlankDate() const;
    std::string BlankYearMonth() const;
    // A display date as "YYYYMMDD"; empty for a blank date, the trimmed text
    // when a part is no number (the check then refuses it).
    std::string DateToStored(const std::string& text) const;
    // A display year-month as "YYYYMM"; empty when blank, the trimmed text
    // when a part is 0.
    std::string YearMonthToStored(const std::string& text) const;

    // The condition count from the report's own n conditions: the tail is
    // added the first time only.
    void SetConditionCount(int n);

    // Prepare (prepare true): give a date field its mask, or a plain edit
    // its blank date. Check: every edit of the field holds a valid stored
    // date or none; otherwise messageCode is "E;000005", the first invalid
    // edit takes the focus and the answer is false. A control that is no
    // selection panel, masked edit or edit is refused with a message box.
    bool CheckDateField(TControl* control, bool prepare, std::string& messageCode);
    // The same for year-months; an empty field is valid.
    bool CheckYearMonthField(TControl* control, bool prepare, std::string& messageCode);

    // A selection panel's value into values[slot]: its range or its rows.
    // A negative slot replaces values by the panel's value.
    void PutSelectPanel(const controls::TSelectPanel& panel, Variant& values, int slot) const;
    // The same with the mask's literals (or, without a mask, the separator)
    // taken out of the range texts and of the rows' captions.
    void PutSelectPanelStripped(const controls::TSelectPanel& panel, Variant& values,
                                const std::string& separator, int slot);

    // Checks a typed value against the ERP through the validator: its data
    // query for index -2, its value check otherwise. A refused value shows
    // "E;000001;" (failureKind "E") or "W;000004;" (kind "W") with the text
    // of I 000008 and answers false. found is the answer's element index
    // (the whole answer when index lies outside it), Unassigned when the
    // service gave nothing. Nothing is checked while the user cancels.
    bool CheckConditionValue(const std::string& table, const std::string& queryNumber,
                             const std::string& failureKind, int index, const Variant& value,
                             Variant& found);
    // A lookup into a part of a selection panel: rows into its list, one
    // value into its begin or final edit. Columns 0 to 3 unless allColumns.
    void LookupIntoPanel(TWinControl* part, const std::string& table, bool allColumns,
                         const Variant& extraText, const Variant& condition,
                         const std::string& queryNumber);
    // The lookup window's rows for a table query (the user's choice);
    // Unassigned without the service or when its call fails.
    virtual Variant LookupData(const std::string& table, const std::string& queryNumber,
                               const Variant& condition, const Variant& extraText, bool multiple);

    // --- Supervision of date and required fields ---

    // The pale yellow of required fields.
    static constexpr TColor RequiredColor = TColor(0x00AFFFFF);

    // Names of the supervised controls, separated by ",".
    std::string DateFields;
    std::string YearMonthFields;
    // Entries "name;check;part" separated by ","; a check "N" or a number
    // only colours, part 1, 2 or 3 colours the begin edit, the final edit
    // or the list of a selection panel (anything else all three).
    std::string RequiredFields;
    // The original handlers of the hooked controls and run buttons, each
    // half (code, data) as the object of an entry "name.OnEnter.Code", ...
    TStringList SavedHandlers;
    TStringList SavedClicks;
    // "name=colour" entries; a selection panel's parts as "name.edBegin",
    // "name.edFinal" and "name.ListBox".
    TStringList SavedColors;

    // Replaces the date fields and hooks them; a list without the print date
    // keeps the fields it had after its own.
    void SetDateFields(const std::string& names);
    // Replaces the required fields, colours them and hooks the run buttons.
    virtual void SetRequiredFields(const std::string& specification);
    // Shows "E;000037" for the first empty required control, brings its page
    // to the front and focuses it; true when one was found.
    bool CheckRequired(const std::string& specification);
    // The control's text is what it holds with nothing typed.
    bool IsValueEmpty(TControl* control) const;
    void SaveColors(TWinControl* container);
    void RestoreColors(TWinControl* container);

    // The handlers installed on the hooked controls and run buttons.
    const TNotifyEvent& GetOnDateFieldEnter() const { return onDateFieldEnter_; }
    const TNotifyEvent& GetOnDateFieldExit() const { return onDateFieldExit_; }
    const TNotifyEvent& GetOnRequiredExit() const { return onRequiredExit_; }
    // The form's own handlers behind them (published).
    void DateFieldEnter(TObject* sender);
    void DateFieldExit(TObject* sender);
    void RequiredExit(TObject* sender);

    // A phrase from the lookup window service into a text control.
    virtual void PickPhrase(TControl* control);

    // Passed on to the web report designer (set by the options layer with the
    // user's rights).
    std::string RightsValue;

    // Calls the form's published method of that name with sender; a name
    // the form does not publish raises EInvalidOperation.
    void InvokeByName(const std::string& name, TObject* sender);
    // The scheme list's view styles, each checking its menu item, and the
    // tool button that cycles through them.
    void ViewIconExecute(TObject* sender);
    void ViewSmallIconExecute(TObject* sender);
    void ViewListExecute(TObject* sender);
    void ViewReportExecute(TObject* sender);
    void ToolButton1Click(TObject* sender);
    // F1: the help topic of the program through the host's CallHelp. The
    // number comes from the program code; empty when there is no help.
    std::string HelpNumber() const;
    void ShowHelp();
    // A system variable; the item classifications SYS007 to SYS010 fall back
    // to captions of the interface language.
    std::string GetSystemVariable(const std::string& name) const;
    // Runs the exit check of the active control and refuses the change while
    // it blocks; meanwhile only error dialogs are shown.
    void pgOptionChanging(TObject* sender, bool& allowChange);

    // Whether the form is checking the active control before a page change.
    bool PageChanging() const { return pageChanging_; }

    bool ShowConfirmation() const { return showConfirmation_; }
    bool PresetLoaded() const { return presetLoaded_; }

    // --- Message catalogue ---

    // The catalogue text of a message in the user's language, through the
    // application object's GetMessage and converted for display. Without an
    // application object a fixed English text names the kind and number; a
    // failing GetMessage raises to the caller.
    std::string MessageText(const std::string& kind, const std::string& number);
    // Shows the message kind/number with the arguments filled in, in the
    // dialog of its kind; empty buttons take the kind's buttons. A text whose
    // placeholders do not fit the arguments is shown raw with the arguments
    // after it. Answers the dialog's result.
    TModalResult ShowMessage(const std::string& kind, const std::string& number,
                             TMsgDlgButtons buttons, std::span<const FormatArg> arguments);
    TModalResult ShowMessage(const std::string& kind, const std::string& number,
                             TMsgDlgButtons buttons = {},
                             std::initializer_list<FormatArg> arguments = {}) {
        return ShowMessage(kind, number, buttons,
                           std::span<const FormatArg>(arguments.begin(), arguments.size()));
    }
    // Logs a message entry ("E;000013;timeout") and shows it with OK unless its
    // number is written with a "-". An empty entry clears both logs.
    void ShowMessages(const std::string& list);
    // Logs an error text without showing it; an empty text clears both logs.
    void ErrorText(const std::string& text);
    // The form's message dialog: captions and font of the interface language.
    // While a page change checks the active control only errors are shown;
    // anything else answers 0. messageId names the catalogue message shown
    // ("E;000038"), for the dialog log.
    TModalResult MessageBox(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                            const std::string& messageId = {});
    // Every entry given to ShowMessages and "E;-1" for each error text, each
    // followed by "; ".
    const std::string& CodeLog() const { return codeLog_; }
    // Every distinct text produced, each followed by "; ".
    const std::string& TextLog() const { return textLog_; }

    // --- The window ---

    // The form's own handlers, published so that a form definition or a hook
    // can name them.
    void FormCreate(TObject* sender);
    void FormShow(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void FormDestroy(TObject* sender);
    void FormResize(TObject* sender);
    void FormKeyDown(TObject* sender, Word& key, TShiftState shift);
    void FormKeyPress(TObject* sender, char32_t& key);
    void btnOkClick(TObject* sender);
    void btnCancelClick(TObject* sender);
    // Runs the active control's exit check, then SaveScheme unless blocked.
    void btnInsertClick(TObject* sender);
    // The scheme buttons and the rename in the list wait for the scheme
    // storage; until then they do nothing.
    void btnOpenClick(TObject* sender);
    void btnDeleteClick(TObject* sender);
    void lstConditionKeyDown(TObject* sender, Word& key, TShiftState shift);
    void lstConditionEdited(TObject* sender, TListItem* item, std::string& caption);
    void pgOptionChange(TObject* sender);
    void tsOption2Show(TObject* sender);

    // Lays out the system page the first time it is shown.
    virtual void ArrangeControls();
    bool SystemPagePrepared() const { return systemPagePrepared_; }
    // Display labels and text handlers of the form's data sets through the
    // code converter.
    virtual void PrepareDataSets();
    // The text handlers PrepareDataSets gives the text fields (published, as
    // every handler bound to an event is).
    void FieldGetText(TField* field, std::string& text, bool displayText);
    void FieldSetText(TField* field, const std::string& text);
    // The F2 lookup of control (the key F2, or the lookup request of a lookup
    // button): focuses it; the print date opens the date pick.
    virtual void F2Lookup(Word key, TWinControl* control);
    // The pictures of the scheme tool bar and list, into image lists the
    // definition left empty.
    void DrawSchemePictures();
    // The two columns of the scheme list, in the interface language.
    void SetupSchemeColumns();
    // Redraws the host's window under the form at once (it has no paint
    // of its own while the form moves over it).
    void RepaintHostWindow();
    // Whether Enter on control moves to the next page: the control, its
    // selection panel or its radio group is in KeepsEnterList.
    bool KeepsEnter(const TControl* control) const;

    // A row of a host table through the validator's QueryData; parameters
    // converted for the server, the row back for display once the form's
    // texts are converted. Null without a validator or when nothing is found.
    Variant QueryTable(const std::string& table, const std::string& queryNumber,
                       const Variant& parameters);
    // A counter value by name for this company and database; Unassigned
    // without a counter service.
    Variant GetCounter(const std::string& name, const Variant& parameters);

    // --- The local run ---

    // What a run in this process is given: the application server's job
    // answer (empty when nothing was registered), the program, the report
    // number, the integer 1, the value array [1..N] of the request, the
    // context and the extension name.
    struct LocalRunRequest {
        std::string Job;
        std::string ProgramCode;
        std::string ReportNumber;
        std::int32_t One = 1;
        Variant Values;
        std::string DatabaseID;
        std::string ProgramKind;
        std::string ServerClassName;
        std::string UserID;
        std::string CompanyID;
        std::string Extension;
    };
    // Runs the program's server library in this process; true when it ran.
    // The report layer runs it; a form without one has nothing to run.
    virtual bool RunLocal(const LocalRunRequest& /*request*/) { return false; }

    // --- Seams of the descendants and of the scheme storage ---

    // Slots kept empty so that the descendants' overrides keep their places.
    virtual void ReservedSlot67() {}
    virtual void ReservedSlot70() {}
    // Called after the user's rights were applied to the scheme buttons.
    virtual void PrepareSchemes() {}
    // Names the application server for a connection; the options layer sets it.
    virtual void SetServerName(remote::TSocketConnection* /*connection*/) {}
    // Called after btnOpen loaded a scheme.
    virtual bool SchemeLoaded() { return true; }
    virtual void BeforeLoadControl(TControl* /*control*/, const Variant& /*value*/) {}
    virtual void AfterLoadControl(TControl* /*control*/, const Variant& /*value*/) {}
    // The scheme storage is not built yet: the list stays empty (false), no
    // scheme is saved or loaded, and the scheme buttons do nothing.
    virtual bool LoadSchemeList() { return false; }
    virtual void SaveScheme() {}
    virtual bool LoadScheme(const Variant& /*names*/, const Variant& /*values*/) { return false; }

    // The user message a lookup button sends with the control in LParam.
    static constexpr unsigned kLookupRequest = WM_USER + 10;

    void WndProc(TMessage& message) override;

protected:
    // Clicks the form's OK button "btnOk" when it has one (the background run
    // of a preset).
    virtual void ClickOk();
    // Opens the date pick of the lookup window service with the edit's text
    // and puts a chosen date back into it; nothing without the service.
    void PickDate(TCustomEdit& edit);

private:
    void DeriveProgramCode();
    // The program's name and log flag from the program table.
    void ReadProgramName();
    // The company's system variables through the counter service.
    void LoadSystemInfo();
    // Obtains ServerObject: configures MainMidas from the client
    // configuration, lets the layers name the server, and opens it (or makes
    // it in process). False when no server object was obtained.
    bool ConnectServer();
    bool ConfigureConnection();
    void SetViewStyle(int style, TMenuItem* item);
    // The caption at show: the name, the edition and the company title.
    void ShowCaption();
    // Turns to the next or previous page, unless the active control's exit
    // check refuses.
    void SelectPage(bool forward);
    // Enter in a grid: the next cell, a new row after the last one.
    void GridEnter(TWinControl* grid);

    // Raises unless the definition gave the print date's label and edit.
    void RequirePrintDate() const;

    // Creation: no supervised fields, the three handlers the form's own.
    void ResetSupervision();
    // Saves the control's handler of the event in list and installs hook
    // instead; a control that already has the hook keeps it.
    void Hook(TControl* control, const std::string& event, const TNotifyEvent& hook,
              TStringList& list);
    void Unhook(TControl* control, const std::string& event, TStringList& list);
    // The handler saved for name and event; empty when none was saved.
    static TNotifyEvent SavedHandler(const TStringList& list, const std::string& name,
                                     const std::string& event);
    void HookDateFields(bool hook);
    void HookRunButtons(bool hook);
    // The entering or leaving of a date field: checks (or prepares) the
    // control the sender stands for, then runs its own handler.
    void SuperviseDateField(TObject* sender, bool leaving);
    // The date or year-month check of one field.
    bool CheckField(TControl* control, bool prepare, bool yearMonth, std::string& messageCode);
    // The user is cancelling: the Cancel button is the active control.
    bool CancelIsActive() const;
    // The control can take the focus on a form that is showing; a hidden
    // form (a preset's run) would refuse it with an error.
    static bool CanTakeFocus(const TWinControl& control) {
        return control.CanFocus() && control.IsShowing();
    }
    // Checks one filled block of the run template: its high bound and that
    // every element holds a value.
    bool CheckBlock(const Variant& block, int size, const std::string& identifier,
                    const std::string& defaultCaption);

    std::string moduleFileName_;
    bool wantLog_ = false;
    bool showConfirmation_ = true;
    bool presetLoaded_ = false;
    bool pageChanging_ = false;
    bool systemPagePrepared_ = false;
    std::string codeLog_;
    std::string textLog_;
    TOwned<TfrmBaseGene> self_;
    TNotifyEvent onDateFieldEnter_;
    TNotifyEvent onDateFieldExit_;
    TNotifyEvent onRequiredExit_;
};

} // namespace kvc::framework
