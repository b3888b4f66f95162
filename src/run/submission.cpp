// The submission of a report job: the header elements of the options layer,
// the request sent to the report-counter server and its answer reported, the
// split OK button, and the completion notice the job carries.
#include "controls/bit_check_box.h"
#include "controls/glyph_buttons.h"
#include "controls/kv_radio.h"
#include "run/base_opt.h"
#include "run/notify_recipients.h"
#include "runtime/datetime.h"
#include "runtime/exceptions.h"
#include "runtime/strings.h"
#include "runtime/variant_array.h"
#include "services/host_services/host_services.h"
#include "services/utilities/code_page_texts.h"
#include "services/utilities/erp_dates.h"
#include "toolkit/controls/bit_btn.h"
#include "toolkit/controls/mask_edit.h"
#include "toolkit/controls/menus.h"
#include "toolkit/controls/spin_edit.h"
#include "toolkit/core/properties.h"

#include <algorithm>
#include <optional>

namespace kvc::run {

namespace {

// The cycle kind of an hourly schedule, which has no first run day.
constexpr int kHourlyCycle = 3;

// The text of a control the schedule names; a missing control raises.
std::string TextOfControl(const TComponent& form, const std::string& name) {
    const TComponent* control = form.FindComponent(name);
    if (control == nullptr) {
        throw EComponentError(form.GetName() + " has no " + name);
    }
    return GetStrPropertyByName(control, "Text");
}

bool IsHourly(const Variant& cycle) {
    return cycle.IsArray() && cycle[0].IsNumeric() && cycle[0].AsInteger() == kHourlyCycle;
}

// The first cell of a "SimpleSQL" answer: of a table of two dimensions, or
// of the first row of a list of rows; none when the answer holds nothing.
std::optional<std::string> FirstCell(const Variant& answer) {
    if (!answer.IsArray() || answer.Array().ElementCount() == 0) {
        return std::nullopt;
    }
    const VarArray& table = answer.Array();
    if (table.DimCount() == 2) {
        return VarToStr(table.At(table.LowBound(1), table.LowBound(2)));
    }
    const Variant& row = table.At(table.LowBound(1));
    if (row.IsArray()) {
        if (row.Array().ElementCount() == 0) {
            return std::nullopt;
        }
        return VarToStr(row.Array().At(row.Array().LowBound(1)));
    }
    return VarToStr(row);
}

} // namespace

// --- The request header ---

std::string TfrmBaseOpt::FirstRunDate(const std::string& /*start*/, const Variant& /*cycle*/) {
    return {};
}

bool TfrmBaseOpt::BuildConditionRequest() {
    if (!inherited::BuildConditionRequest()) {
        return false;
    }
    // The schedule and dynamic-date blocks of a periodic job are not built
    // yet: a periodic request is never sent without them.
    return !IsPeriodic();
}

bool TfrmBaseOpt::FillHeader(Variant& header, int n) {
    if (!inherited::FillHeader(header, n)) {
        return false;
    }
    // The start moment is printed and read back in one order, year first,
    // whatever order the workstation's own settings had.
    FormatSettings().ShortDateFormat = "YYYY/MM/DD";
    const bool periodic = IsPeriodic();
    if (periodic) {
        header[9] = LowerCase(ProgramKind);
    }
    header[11] = Variant::FromDate(Now());
    bool composed = true;
    if (rdoQueue != nullptr && rdoQueue->GetChecked()) {
        header[10] = rmJobQueue;
    } else if (rdoRealTime != nullptr && rdoRealTime->GetChecked()) {
        header[10] = rmNow;
    } else {
        header[10] = rmAtTime;
        try {
            ComposeStart(header);
        } catch (const Exception&) {
            header[10] = rmJobQueue;
            ShowMessages("E;000005;" + MessageText("I", "000009") + MessageText("I", "000010"));
            composed = false;
        }
    }
    const bool notify = chkNotify != nullptr && chkNotify->GetChecked();
    header[12] = notify ? NotifyRecipients : std::string();
    return composed;
}

void TfrmBaseOpt::ComposeStart(Variant& header) {
    if (edDate == nullptr || edHour == nullptr || edMin == nullptr || edSec == nullptr) {
        throw EComponentError(GetName() + " has no time controls");
    }
    TDateTime day = 0;
    if (IsPeriodic()) {
        ReadCycle();
        FirstRunDay = FirstRunDate(DateToStored(TextOfControl(*this, "meStartDate")), CycleSetting);
        day = services::StoredToDate(FirstRunDay);
        edHour->SetText(TextOfControl(*this, "sePeriodHour"));
        edMin->SetText(TextOfControl(*this, "sePeriodMin"));
        edSec->SetText("00");
        if (IsHourly(CycleSetting)) {
            return;
        }
    } else {
        // Read as the date field's own check reads it, so that a day that
        // check refuses (30 February, a year of two digits) is refused here
        // too instead of running into the next month or the first century.
        const std::string stored = DateToStored(edDate->GetText());
        day = services::IsValidStoredDate(stored) ? services::StoredToDate(stored) : 0;
    }
    // A date that does not read gives no day at all, not the first day of
    // the calendar: the job would run at once instead of at the moment set.
    if (day == 0) {
        throw EConvertError("'" + edDate->GetText() + "' is not a date");
    }
    header[11] = Variant::FromDate(StrToDateTime(DateToStr(day) + " " + edHour->GetText() + ":" +
                                                 edMin->GetText() + ":" + edSec->GetText()));
}

// --- The submission ---

void TfrmBaseOpt::btnOkClick(TObject* sender) {
    inherited::btnOkClick(sender);
    if (!BuildConditionRequest()) {
        return;
    }
    std::string answer(kJobRefused);
    bool answered = false;
    std::string failure;
    try {
        ConditionRequest = services::VariantToAnsi(ConditionRequest, kRequestCodePage);
        if (const std::optional<std::string> job =
                services::Request(ServerObject, ConditionRequest)) {
            answer = *job;
            answered = true;
        } else {
            failure = LangText("TfrmBaseOpt", "sNoServer", true, "没有连接到应用服务器");
        }
    } catch (const std::exception& e) {
        answer = kJobRefused;
        failure = e.what();
    }
    if (!SameText(answer, kJobRefused)) {
        ShowMessages((ShowConfirmation() ? "I;000004;" : "I;-000004;") + answer);
        ResultCode = 1;
        ResultValue = answer;
        if (ExitAfterOK) {
            Close();
        }
        return;
    }
    ShowMessages("E;000013;" + RefusalReason(answered, failure));
}

std::string TfrmBaseOpt::RefusalReason(bool serverAnswered, const std::string& failure) {
    std::string reason;
    std::string why = failure;
    // Only a server that answered has a description of this refusal; after a
    // failed call it would describe an earlier one, or not answer at all.
    if (serverAnswered) {
        try {
            reason = Trim(services::ErrorDescript(ServerObject).value_or(std::string()));
        } catch (const std::exception& e) {
            why = e.what();
        }
    }
    if (reason.empty()) {
        reason = Trim(why);
    }
    if (reason.empty()) {
        reason = LangText("TfrmBaseOpt", "sNoReason", true, "服务器没有说明原因");
    }
    // The message list cuts its arguments at ";": the reason is one argument.
    std::replace(reason.begin(), reason.end(), ';', ',');
    return Converter().ToDisplay(Variant(reason)).AsString();
}

void TfrmBaseOpt::btnCancelClick(TObject* sender) {
    inherited::btnCancelClick(sender);
    ResultCode = 2;
}

// --- The split OK button ---

void TfrmBaseOpt::btnSpdClick(TObject* /*sender*/) {
    if (pmOKExit == nullptr || btnOk == nullptr) {
        return;
    }
    int x = 0;
    int y = btnOk->GetHeight();
    ClientToScreen(*btnOk, x, y);
    pmOKExit->SetPopupComponent(btnOk);
    pmOKExit->Popup(x, y);
}

void TfrmBaseOpt::ChooseExit(bool exitAfterOK) {
    auto* ok = As<TBitBtn>(btnOk);
    if (ok != nullptr && btnOK02 != nullptr) {
        ok->SetGlyph(btnOK02->GetGlyph());
        ok->SetNumGlyphs(btnOK02->GetNumGlyphs());
    }
    ExitAfterOK = exitAfterOK;
}

void TfrmBaseOpt::miOKExitClick(TObject* /*sender*/) {
    ChooseExit(true);
    btnOk->Click();
}

void TfrmBaseOpt::miOKNoExitClick(TObject* /*sender*/) {
    ChooseExit(false);
    btnOk->Click();
}

// --- The completion notice ---

void TfrmBaseOpt::chkNotifyClick(TObject* /*sender*/) {
    const bool checked = chkNotify->GetChecked();
    if (btnNotify != nullptr) {
        btnNotify->SetEnabled(checked);
    }
    if (checked && NotifyRecipients.empty()) {
        NotifyRecipients = OneRecipientDocument(UserID);
    }
}

void TfrmBaseOpt::ReadPortalSetting(const std::string& key, std::string& setting) {
    const Variant answer =
        GetCounter("SimpleSQL",
                   VarArrayOf({"SELECT MA003 FROM KVCINTMA WHERE MA001='" + key + "' ", "MA003"}));
    if (const std::optional<std::string> cell = FirstCell(answer)) {
        setting = *cell;
    }
}

void TfrmBaseOpt::btnNotifyClick(TObject* /*sender*/) {
    ReadPortalSetting("StartupPortal", PortalStartup);
    ReadPortalSetting("Portal WS", PortalService);
    NotifyRecipients = EditNotifyRecipients(*this, NotifyRecipients, PortalStartup, PortalService);
}

} // namespace kvc::run
