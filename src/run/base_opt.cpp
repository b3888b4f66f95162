/*
 * Base window for the run options of a report: it lays out the run-moment group (real time, queue,
 * at a time), the notification controls and the period page, and sets up the run at launch. Launch
 * reads the user's rights from the server, then builds the list of control properties a condition
 * scheme keeps from every page but the form's own two, hiding the condition panel when none are
 * found. The run-moment buttons keep required fields together with SetRequiredFields, which merges
 * the base class's own list with the report's; the OwnRequired flag, set only inside
 * PassOwnRequired, tells which side is calling. Published fields may be absent from a definition,
 * so most steps first check them for null.
 */
#include "run/base_opt.h"

#include "controls/bit_check_box.h"
#include "controls/ext_page_control.h"
#include "controls/glyph_buttons.h"
#include "controls/kv_radio.h"
#include "controls/select_panel.h"
#include "platform/system_info.h"
#include "remote/socket_connection.h"
#include "runtime/exceptions.h"
#include "runtime/strings.h"
#include "runtime/variant_array.h"
#include "services/host_services/host_services.h"
#include "services/utilities/texts.h"
#include "services/utilities/variant_helpers.h"
#include "toolkit/controls/bit_btn.h"
#include "toolkit/controls/check_box.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/group_box.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/mask_edit.h"
#include "toolkit/controls/memo.h"
#include "toolkit/controls/menus.h"
#include "toolkit/controls/page_control.h"
#include "toolkit/controls/panel.h"
#include "toolkit/controls/radio_button.h"
#include "toolkit/controls/speed_button.h"
#include "toolkit/controls/spin_edit.h"
#include "toolkit/core/class_builder.h"

#include <algorithm>
#include <initializer_list>

namespace kvc::run {

namespace {

// The non-empty parts joined with ",".
std::string JoinParts(std::initializer_list<std::string_view> parts) {
    // Joins only non-empty parts, so {"edDate", "", "x"} gives "edDate,x" and all-empty parts give
    // an empty list.
    std::string list;
    for (std::string_view part : parts) {
        if (!part.empty()) {
            list += (list.empty() ? "" : ",") + std::string(part);
        }
    }
    return list;
}

// The page of a control: the tab sheet met first on the way up its parents.
const TTabSheet* PageOf(const TControl& control) {
    // The climb stops at the first form, so a control outside any tab sheet of its form has no
    // page.
    for (const TControl* c = &control; c != nullptr; c = c->Parent()) {
        if (const auto* page = As<TTabSheet>(c)) {
            return page;
        }
        if (As<TCustomForm>(c) != nullptr) {
            break;
        }
    }
    return nullptr;
}

// What a condition scheme keeps of a control; empty for a control it does
// not cover (a container is looked into instead).
std::string_view SchemeSuffix(const TWinControl& control) {
    // Select panels are tested first and keep their style whole, so their inner edits are not
    // listed on their own.
    if (As<controls::TSelectPanel>(&control) != nullptr) {
        return ".style";
    }
    if (As<controls::TKvRadioGroup>(&control) != nullptr || As<TComboBox>(&control) != nullptr) {
        return ".itemindex";
    }
    if (As<TCustomEdit>(&control) != nullptr) {
        return ".text";
    }
    if (As<TCheckBox>(&control) != nullptr || As<controls::TBitCheckBox>(&control) != nullptr ||
        As<TRadioButton>(&control) != nullptr ||
        As<controls::TKvRadioButton>(&control) != nullptr) {
        return ".checked";
    }
    // An empty suffix tells AddSchemeFields to look into the control's children.
    return {};
}

} // namespace

KVC_REGISTER_CLASS(TfrmBaseOpt) {
    KVC_FIELD(grpGenTime);
    KVC_FIELD(rdoRealTime);
    KVC_FIELD(rdoQueue);
    KVC_FIELD(rdoExceptTime);
    KVC_FIELD(pnlTime);
    KVC_FIELD(edDate);
    KVC_FIELD(btnDate);
    KVC_FIELD(edHour);
    KVC_FIELD(edMin);
    KVC_FIELD(edSec);
    KVC_FIELD(lblHour);
    KVC_FIELD(lblMin);
    KVC_FIELD(lblSec);
    KVC_FIELD(chkNotify);
    KVC_FIELD(btnNotify);
    KVC_FIELD(tsPeriodOption);
    KVC_FIELD(btnPeriod);
    KVC_FIELD(btnSpd);
    KVC_FIELD(btnOK02);
    KVC_FIELD(pmOKExit);
    KVC_FIELD(miOKExit);
    KVC_FIELD(miOKNoExit);
    KVC_METHOD(FormCreate);
    KVC_METHOD(FormShow);
    KVC_METHOD(FormDestroy);
    KVC_METHOD(rdoQueueClick);
    KVC_METHOD(rdoExceptTimeClick);
    KVC_METHOD(btnOkClick);
    KVC_METHOD(btnCancelClick);
    KVC_METHOD(btnSpdClick);
    KVC_METHOD(miOKExitClick);
    KVC_METHOD(miOKNoExitClick);
    KVC_METHOD(chkNotifyClick);
    KVC_METHOD(btnNotifyClick);
    KVC_METHOD(btnPeriodClick);
    KVC_METHOD(tsPeriodOptionShow);
}

// --- The window ---

void TfrmBaseOpt::FormCreate(TObject* sender) {
    inherited::FormCreate(sender);
    ChooseExit(true);
    if (edDate != nullptr) {
        edDate->SetText("");
    }
    // Read at show time to decide whether btnSpd appears.
    ShowOKMenu = true;
}

void TfrmBaseOpt::FormShow(TObject* sender) {
    inherited::FormShow(sender);
    // Without both buttons there is nothing to place.
    if (btnSpd == nullptr || btnOk == nullptr) {
        return;
    }
    btnSpd->SetVisible(ShowOKMenu);
    if (ShowOKMenu) {
        // btnSpd sits against btnOk's right edge at the same top and height, keeping its own
        // width: btnOk at left 100 and width 75 puts it at 175.
        btnSpd->SetBounds(btnOk->GetLeft() + btnOk->GetWidth(), btnOk->GetTop(), btnSpd->GetWidth(),
                          btnOk->GetHeight());
    }
}

void TfrmBaseOpt::FormDestroy(TObject* sender) {
    inherited::FormDestroy(sender);
    DynamicFields.clear();
}

void TfrmBaseOpt::ArrangeControls() {
    inherited::ArrangeControls();
    // The window only grows: a smaller size is raised to at least 340 by 275.
    SetWidth(std::max(GetWidth(), 340));
    SetHeight(std::max(GetHeight(), 275));
    // English captions are wider.
    const int notifyLeft = TargetCodePage() == "437" ? 160 : 108;
    // Each entry is control, left, top, width, height and tab order: a width or height of 0 keeps
    // the control's own, and a tab order of -1 leaves it unchanged.
    const Placement placements[] = {
        {grpGenTime, 8, 41, 220, 115, 1}, {rdoRealTime, 5, 12, 0, 0, 0},
        {rdoQueue, 5, 28, 0, 0, 1},       {rdoExceptTime, 5, 43, 0, 0, 2},
        {pnlTime, 15, 60, 200, 50, 3},    {edDate, 1, 1, 0, 0, 0},
        {edHour, 1, 27, 0, 0, 1},         {edMin, 64, 27, 0, 0, 2},
        {edSec, 130, 27, 0, 0, 3},        {lblHour, 36, 32, 0, 0, -1},
        {lblMin, 100, 32, 0, 0, -1},      {lblSec, 165, 32, 0, 0, -1},
        {chkNotify, 10, 162, 0, 0, 2},    {btnNotify, notifyLeft, 156, 0, 0, -1},
    };
    Place(placements);
    // Set after the placements so that edPrintDate ends up first in the tab order.
    if (edPrintDate != nullptr) {
        edPrintDate->SetTabOrder(0);
    }
    if (btnDate != nullptr) {
        btnDate->Realign();
    }
}

void TfrmBaseOpt::Place(std::span<const Placement> placements) {
    for (const Placement& p : placements) {
        // Controls absent from the definition are null and skipped.
        if (p.control == nullptr) {
            continue;
        }
        p.control->SetBounds(p.left, p.top, p.width > 0 ? p.width : p.control->GetWidth(),
                             p.height > 0 ? p.height : p.control->GetHeight());
        // Only windowed controls have a tab order; a label is just moved.
        if (auto* windowed = As<TWinControl>(p.control); windowed != nullptr && p.tabOrder >= 0) {
            windowed->SetTabOrder(p.tabOrder);
        }
    }
}

void TfrmBaseOpt::tsPeriodOptionShow(TObject* /*sender*/) {
    // The period page needs at least 538 by 424; the window is not shrunk.
    SetWidth(std::max(GetWidth(), 538));
    SetHeight(std::max(GetHeight(), 424));
}

void TfrmBaseOpt::F2Lookup(Word key, TWinControl* control) {
    inherited::F2Lookup(key, control);
    if (control == nullptr || !control->CanFocus()) {
        return;
    }
    // The date fields are found by name, so a window without one of them never matches it; a
    // matching control that is not an edit ends the lookup without a pick.
    for (const char* name : {"edDate", "meStartDate", "meEndDate"}) {
        if (control == FindComponent(name)) {
            if (auto* edit = As<TCustomEdit>(control)) {
                PickDate(*edit);
            }
            return;
        }
    }
}

std::string TfrmBaseOpt::LocalComputerName() {
    const std::string name = GetComputerName();
    // An empty computer name becomes "Unknown".
    return name.empty() ? "Unknown" : name;
}

void TfrmBaseOpt::SetServerName(remote::TSocketConnection* connection) {
    if (connection != nullptr) {
        // A null connection is ignored.
        connection->SetServerName(std::string(kReportCounterServer));
    }
}

// --- Launch ---

void TfrmBaseOpt::SetProgramDefaults() {
    inherited::SetProgramDefaults();
    SetDateFields("edDate,meStartDate,meEndDate");
    HeaderLength = 12;
    // The lookup window service: the date picks of the run moment.
    ServiceFlags = 4;
}

bool TfrmBaseOpt::Launch(const Variant& params) {
    bool launched = inherited::Launch(params);
    // Setup runs only after a successful inherited launch; NotifyRecipients is emptied in every
    // case.
    if (launched) {
        // A server that stops answering after the connection was made fails
        // the launch as any other launch failure does, with its reason logged.
        try {
            if (edDate != nullptr) {
                edDate->SetText("");
            }
            // A server that reports no SQL type leaves ServerSQLType as it was.
            if (const std::optional<std::int32_t> type = services::SQLType(ServerObject)) {
                ServerSQLType = *type;
            }
            ApplyUserRights();
            // The window is shown here only when not loaded as a library.
            if (!IsLibrary()) {
                Show();
            }
            if (tsPeriodOption != nullptr) {
                tsPeriodOption->SetTabVisible(IsPeriodic());
            }
            FirstPeriodInit = true;
        } catch (const Exception& e) {
            ErrorText(e.Message());
            launched = false;
        }
    }
    NotifyRecipients.clear();
    return launched;
}

void TfrmBaseOpt::ApplyUserRights() {
    const std::optional<Variant> answer =
        services::GetPower(ServerObject, VarArrayOf({DatabaseID, UserID, ProgramCode, ""}));
    if (answer) {
        const Variant& rights = *answer;
        // Token 4 of the comma list in rights[1] holds flags by position, and any character but
        // 'N' grants: "YYYYYYNY" gives Right7Flag false and Right8Flag true, and a token shorter
        // than 7 or 8 characters grants neither.
        const std::string program = services::GetToken(VarToStr(rights[1]), ",", 4);
        Right8Flag = program.size() >= 8 && program[7] != 'N';
        Right7Flag = program.size() >= 7 && program[6] != 'N';
        RightsValue = VarToStr(rights[3]);
        DataRestriction = services::JoinCounted(VarToStr(rights[4]), rights[5]);
    }
    // Schemes are prepared even when no rights answer came.
    PrepareSchemes();
}

void TfrmBaseOpt::PrepareSchemes() {
    BuildSchemeFields();
    // A blank property list means a scheme can hold nothing, so the condition panel is hidden.
    if (pnlCondition != nullptr && Trim(SchemeProperties).empty()) {
        pnlCondition->Hide();
    }
}

void TfrmBaseOpt::BuildSchemeFields() {
    // Cleared first so that a second call does not append to an earlier list.
    SchemeProperties.clear();
    if (pgOption == nullptr) {
        return;
    }
    for (int i = 0; i < pgOption->PageCount(); ++i) {
        TTabSheet* page = pgOption->Pages(i);
        // The form's own option pages are left out; the result looks like
        // "cbo01.itemindex;ed04.text;sp02.style;".
        if (page != tsOption2 && page != tsPeriodOption) {
            AddSchemeFields(*page);
        }
    }
}

void TfrmBaseOpt::AddSchemeFields(TWinControl& container) {
    // Only the controls in a container's tab list are visited, in tab order, and each property
    // ends with ";".
    for (TWinControl* control : container.TabList()) {
        const std::string_view suffix = SchemeSuffix(*control);
        if (suffix.empty()) {
            // Memos are neither kept nor looked into.
            if (As<TMemo>(control) == nullptr) {
                AddSchemeFields(*control);
            }
        } else if (!Trim(control->GetName()).empty()) {
            SchemeProperties += control->GetName() + std::string(suffix) + ";";
        }
    }
}

// --- Run modes and required controls ---

bool TfrmBaseOpt::IsPeriodic() const {
    return btnPeriod != nullptr && btnPeriod->GetDown();
}

void TfrmBaseOpt::btnPeriodClick(TObject* /*sender*/) {
    if (btnPeriod != nullptr) {
        btnPeriod->SetDown(false);
    }
}

std::string TfrmBaseOpt::OwnRequiredList() const {
    return JoinParts({RequiredCycle, RequiredRange, RequiredTime});
}

void TfrmBaseOpt::rdoQueueClick(TObject* /*sender*/) {
    // Queue mode disables the time panel and drops the required time, then passes the rest of the
    // own list.
    if (pnlTime != nullptr) {
        pnlTime->SetEnabled(false);
    }
    RequiredTime.clear();
    PassOwnRequired(OwnRequiredList());
}

void TfrmBaseOpt::rdoExceptTimeClick(TObject* /*sender*/) {
    if (pnlTime != nullptr) {
        pnlTime->SetEnabled(true);
    }
    // At-a-time mode requires edDate; outside periodic runs only that field is passed, leaving the
    // cycle and range requirements out.
    RequiredTime = "edDate";
    PassOwnRequired(IsPeriodic() ? OwnRequiredList() : RequiredTime);
}

void TfrmBaseOpt::PassOwnRequired(const std::string& list) {
    // The flag is set only for the length of the call and cleared also when it throws, since
    // SetRequiredFields reads it to tell whose list it gets.
    OwnRequired = true;
    try {
        SetRequiredFields(list);
    } catch (...) {
        OwnRequired = false;
        throw;
    }
    OwnRequired = false;
}

void TfrmBaseOpt::SetRequiredFields(const std::string& list) {
    std::vector<std::string> kept;
    std::vector<std::string> names;
    // RequiredFields holds comma-separated entries, each a name with an optional ";code".
    std::string rest = RequiredFields;
    while (!rest.empty()) {
        std::string entry = Trim(services::CutToken(rest, ","));
        const std::string name = Trim(services::CutToken(entry, ";"));
        const std::string code = Trim(entry);
        const auto* control = As<TWinControl>(FindComponent(name));
        // Names compare without case; an empty name, a repeat of a kept name or a name with no
        // windowed control is dropped.
        const bool seen = std::any_of(names.begin(), names.end(),
                                      [&](const std::string& n) { return SameText(n, name); });
        if (name.empty() || seen || control == nullptr) {
            continue;
        }
        const TTabSheet* page = PageOf(*control);
        // The own pages are tsOption2 and tsPeriodOption.
        const bool ownPage = page != nullptr && (page == tsOption2 || page == tsPeriodOption);
        // The caller's side is replaced and the other side kept: when the base class passes its
        // own list, report fields elsewhere stay with their codes; when the report passes one,
        // fields on the own pages stay, by name only.
        if (OwnRequired && !ownPage) {
            kept.push_back(code.empty() ? name : name + ";" + code);
        } else if (!OwnRequired && ownPage) {
            kept.push_back(name);
        } else {
            continue;
        }
        names.push_back(name);
    }
    RestoreColors(this);
    // The new list comes first and the kept entries follow: list "edDate" with a kept "cbo01;X"
    // gives "edDate,cbo01;X".
    std::string required = Trim(list);
    for (const std::string& entry : kept) {
        required += (required.empty() ? "" : ",") + entry;
    }
    inherited::SetRequiredFields(required);
}

} // namespace kvc::run
