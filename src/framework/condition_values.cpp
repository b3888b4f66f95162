// Condition values: the ERP's date format and its masks, display dates and
// year-months turned into stored ones and checked, selection panels read
// into the value array, typed values checked against the ERP and lookups
// of the lookup window put into selection panels.
#include "controls/select_panel.h"
#include "framework/condition_form.h"
#include "runtime/exceptions.h"
#include "runtime/strings.h"
#include "runtime/variant_array.h"
#include "services/host_services/host_services.h"
#include "services/utilities/erp_dates.h"
#include "services/utilities/texts.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/mask/edit_mask.h"
#include "toolkit/controls/mask_edit.h"

#include <vector>

namespace kvc::framework {

namespace {

// The year part of a mask and of a blank text: four, two or three places.
int YearPlaces(int code) {
    // Unknown codes give zero places, so DateShape then produces no year part at all.
    switch (code) {
    case services::dfYearMonthDay:
    case services::dfMonthDayYear:
    case services::dfDayMonthYear:
        return 4;
    case services::dfTwoDigitRepublicYear:
        return 2;
    case services::dfThreeDigitRepublicYear:
        return 3;
    default:
        return 0;
    }
}

// Whether the day or month comes before the year.
bool YearLast(int code) {
    return code == services::dfMonthDayYear || code == services::dfDayMonthYear;
}

// The places of a date (or of a year-month) in the order of the format,
// each place given as c, joined by the separator.
std::string DateShape(int code, const std::string& separator, char c, bool withDay) {
    // For example, year-month-day with "/" and '9' gives "9999/99/99" with the day, or "9999/99"
    // without it; day-month-year with the day gives "99/99/9999".
    const std::string year(std::size_t(YearPlaces(code)), c);
    const std::string two(2, c);
    if (YearLast(code)) {
        return two + separator + (withDay ? two + separator : "") + year;
    }
    return year + separator + two + (withDay ? separator + two : "");
}

// A cut part of a display date as a number; -1 when it is none.
int PartNumber(std::string& text, const std::string& separator) {
    // The text is taken by reference so that repeated calls read successive parts, which
    // DateToStored and YearMonthToStored rely on. A missing or non-numeric part reads as -1.
    return StrToIntDef(Trim(services::CutToken(text, separator)), -1);
}

// The classic 16-bit unsigned reading of a part.
int Word16(int value) {
    // Values wrap modulo 65536: 65537 becomes 1 and -1 becomes 65535.
    return int(std::uint16_t(value));
}

// The edit a lookup or check works on: a masked edit or a plain edit.
TCustomEdit* AsDateEdit(TControl* control) {
    // The masked edit is tried first. Any other control gives null, which CheckField reports as a
    // wrong parameter.
    if (auto* masked = As<TMaskEdit>(control)) {
        return masked;
    }
    return As<TEdit>(control);
}

// What an edit holds: a masked edit's text under its mask.
std::string EditText(const TCustomEdit& edit) {
    const auto* masked = As<TMaskEdit>(&edit);
    return masked != nullptr ? masked->GetText() : edit.GetText();
}

// The columns of a lookup row that are used: 0 to 3 unless all are wanted.
std::vector<std::string> RowColumns(const Variant& row, bool allColumns) {
    std::vector<std::string> columns;
    if (!row.IsArray()) {
        columns.push_back(VarToStr(row));
        return columns;
    }
    const int low = VarArrayLowBound(row, 1);
    const int high = VarArrayHighBound(row, 1);
    // Bounds are read from the row itself. For example, a row with bounds 1..6 yields columns 1 to
    // 4 unless allColumns is set. A non-array row yields one column.
    for (int i = low; i <= high && (allColumns || i - low < 4); ++i) {
        columns.push_back(VarToStr(row[i]));
    }
    return columns;
}

// An empty list gives an empty string. For example, {"A","B"} joined with "-" gives "A-B".
std::string Joined(const std::vector<std::string>& columns, const std::string& between) {
    std::string text;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        text += (i == 0 ? "" : between) + columns[i];
    }
    return text;
}

// The mask a part of the panel is read under: the panel's own, else the
// edit's when it is masked.
std::string EffectiveMask(const controls::TSelectPanel& panel, const TMaskEdit& edit) {
    // The panel's mask wins. Without either mask the result is empty, and callers then strip only
    // the separator.
    if (!panel.GetEditMask().empty()) {
        return panel.GetEditMask();
    }
    return edit.IsMasked() ? edit.GetEditMask() : std::string();
}

} // namespace

// --- The date format ---

int TfrmBaseGene::DateFormatCode() const {
    // An empty or non-numeric system value falls back to year-month-day.
    return StrToIntDef(Trim(GetSystemVariable("Sys001")), services::dfYearMonthDay);
}

std::string TfrmBaseGene::DateSeparatorText() const {
    const std::string separator = GetSystemVariable("Sys002");
    // An empty system value falls back to "/".
    return separator.empty() ? std::string("/") : separator;
}

std::string TfrmBaseGene::DateMask() const {
    // The ";1; " suffix follows the edit-mask convention: literals are saved with the text and a
    // space marks each blank place.
    return DateShape(DateFormatCode(), DateSeparatorText(), '9', true) + ";1; ";
}

std::string TfrmBaseGene::YearMonthMask() const {
    return DateShape(DateFormatCode(), DateSeparatorText(), '9', false) + ";1; ";
}

// A blank of spaces in the format's shape, so an untouched edit compares equal to it once both are
// trimmed and is read as no date.
std::string TfrmBaseGene::BlankDate() const {
    return DateShape(DateFormatCode(), DateSeparatorText(), ' ', true);
}

std::string TfrmBaseGene::BlankYearMonth() const {
    return DateShape(DateFormatCode(), DateSeparatorText(), ' ', false);
}

// The text is split at the separator into three parts in display order, then reordered by the
// format code into year, two-digit month and two-digit day. For example, with day-month-year and
// "/", "05/03/2024" gives a=5, b=3, c=2024 and returns "20240305". An unknown format code yields
// an empty string.
std::string TfrmBaseGene::DateToStored(const std::string& text) const {
    const std::string t = Trim(text);
    if (t.empty() || t == Trim(BlankDate())) {
        return {};
    }
    const std::string separator = DateSeparatorText();
    std::string rest = t;
    const int p1 = PartNumber(rest, separator);
    const int p2 = PartNumber(rest, separator);
    const int p3 = PartNumber(rest, separator);
    if (p1 == -1 || p2 == -1 || p3 == -1) {
        return t;
    }
    const int a = Word16(p1);
    const int b = Word16(p2);
    const int c = Word16(p3);
    switch (DateFormatCode()) {
    case services::dfYearMonthDay:
        return Format("%d%.2d%.2d", {a, b, c});
    case services::dfMonthDayYear:
        return Format("%d%.2d%.2d", {c, a, b});
    case services::dfDayMonthYear:
        return Format("%d%.2d%.2d", {c, b, a});
    case services::dfTwoDigitRepublicYear:
    case services::dfThreeDigitRepublicYear:
        return Format("%d%.2d%.2d", {a + services::kRepublicYearOffset, b, c});
    default:
        return {};
    }
}

// Only two parts are read. Both month-first and day-first formats put the year second. For
// example, day-month-year "03/2024" gives "202403".
std::string TfrmBaseGene::YearMonthToStored(const std::string& text) const {
    const std::string t = Trim(text);
    if (t.empty() || t == Trim(BlankYearMonth())) {
        return {};
    }
    const std::string separator = DateSeparatorText();
    std::string rest = t;
    const int a = PartNumber(rest, separator);
    const int b = PartNumber(rest, separator);
    if (a == 0 || b == 0) {
        return t;
    }
    switch (DateFormatCode()) {
    case services::dfYearMonthDay:
        return Format("%d%.2d", {Word16(a), Word16(b)});
    case services::dfMonthDayYear:
    case services::dfDayMonthYear:
        return Format("%d%.2d", {Word16(b), Word16(a)});
    case services::dfTwoDigitRepublicYear:
    case services::dfThreeDigitRepublicYear:
        return Format("%d%.2d", {Word16(a) + services::kRepublicYearOffset, Word16(b)});
    default:
        return {};
    }
}

void TfrmBaseGene::SetConditionCount(int n) {
    // TailCount is added only while it is at least the current count. For example, with TailCount
    // 2 and ConditionCount 1, n=3 gives 5; with ConditionCount 4 it gives 3.
    ConditionCount = TailCount >= ConditionCount ? n + TailCount : n;
}

// --- Date and year-month fields ---

bool TfrmBaseGene::CheckDateField(TControl* control, bool prepare, std::string& messageCode) {
    // Checks or prepares a full date; CheckField holds the logic.
    return CheckField(control, prepare, false, messageCode);
}

bool TfrmBaseGene::CheckYearMonthField(TControl* control, bool prepare, std::string& messageCode) {
    // Checks or prepares a year-month; CheckField holds the logic.
    return CheckField(control, prepare, true, messageCode);
}

// Two modes. With prepare set, the mask or the blank shape is put in place and true is returned.
// Otherwise each edit is read through DateToStored or YearMonthToStored, and the first invalid one
// sets messageCode and takes focus.
bool TfrmBaseGene::CheckField(TControl* control, bool prepare, bool yearMonth,
                              std::string& messageCode) {
    std::vector<TCustomEdit*> edits;
    auto* panel = As<controls::TSelectPanel>(control);
    if (panel != nullptr) {
        if (prepare) {
            // A panel gets its mask on the panel itself, and preparing it stops here.
            panel->SetEditMask(yearMonth ? YearMonthMask() : DateMask());
            return true;
        }
        // Both ends of the panel's range are checked.
        edits = {&panel->BeginEdit(), &panel->FinalEdit()};
    } else if (TCustomEdit* edit = AsDateEdit(control)) {
        edits = {edit};
    } else {
        const std::string text =
            yearMonth ? LangText("TfrmBaseGene", "sYMPramError", true,
                                 "判断年月的函数第一个参数错误, 只能传下列三种物件:")
                      : LangText("TfrmBaseGene", "sDatePramError", true,
                                 "判断日期的函数第一个参数错误, 只能传下列三种物件:");
        // The message lists the three accepted control kinds, and the check fails.
        MessageBox(text + "\r\nTSelectPanel, TMaskedit, TEdit", mtError, {mbOK});
        return false;
    }
    if (prepare) {
        if (auto* masked = As<TMaskEdit>(edits[0])) {
            masked->SetEditMask(yearMonth ? YearMonthMask() : DateMask());
        } else if (Trim(edits[0]->GetText()).empty()) {
            // A plain edit shows the shape of a date; what it holds stays.
            edits[0]->SetText(yearMonth ? BlankYearMonth() : BlankDate());
        }
        return true;
    }
    TCustomEdit* firstInvalid = nullptr;
    for (TCustomEdit* edit : edits) {
        const std::string text = EditText(*edit);
        bool valid = true;
        if (yearMonth) {
            // An empty year-month is no year-month, as an empty date is none.
            const std::string stored = YearMonthToStored(text);
            // A year-month is valid when it is only the separator, reads as empty, or forms a real
            // date with day "01". For example, "2024/02" gives "202402", checked as "20240201".
            valid = Trim(text) == DateSeparatorText() || stored.empty() ||
                    services::IsValidStoredDate(stored + "01");
        } else {
            const std::string stored = DateToStored(text);
            valid = stored.empty() || services::IsValidStoredDate(stored);
        }
        if (!valid && firstInvalid == nullptr) {
            firstInvalid = edit;
        }
    }
    if (firstInvalid == nullptr) {
        return true;
    }
    // messageCode is written only on failure and is left as it was when every edit is valid.
    messageCode = "E;000005";
    // Focus moves only when the edit can take it.
    if (CanTakeFocus(*firstInvalid)) {
        firstInvalid->SetFocus();
    }
    return false;
}

// --- Selection panels ---

void TfrmBaseGene::PutSelectPanel(const controls::TSelectPanel& panel, Variant& values,
                                  int slot) const {
    // A range gives [marker, begin text, final text]. A list gives an array with the marker at
    // slot 0 and one row array per item, each row holding the caption at 0 and then its sub-items.
    Variant value;
    if (panel.IsRangeActive()) {
        value = VarArrayOf(
            {std::string(kRangeMarker), panel.BeginEdit().GetText(), panel.FinalEdit().GetText()});
    } else {
        const TListItems& rows = panel.Items();
        // Bounds are inclusive, so 0..Count leaves room for the marker plus every row; row r goes
        // to slot r+1. Two rows give bounds 0..2.
        value = VarArrayCreate({0, rows.Count()});
        value[0] = std::string(kListMarker);
        for (int r = 0; r < rows.Count(); ++r) {
            const TListItem& item = *rows[r];
            const TStringList& subItems = *item.SubItems();
            Variant row = VarArrayCreate({0, subItems.Count()});
            row[0] = item.GetCaption();
            for (int c = 0; c < subItems.Count(); ++c) {
                row[c + 1] = subItems[c];
            }
            value[r + 1] = std::move(row);
        }
    }
    // A negative slot asks for the value itself, of either shape.
    if (slot < 0) {
        values = std::move(value);
    } else {
        values[slot] = std::move(value);
    }
}

// Same shapes as PutSelectPanel, but texts lose their mask literals, or the separator when no mask
// applies.
void TfrmBaseGene::PutSelectPanelStripped(const controls::TSelectPanel& panel, Variant& values,
                                          const std::string& separator, int slot) {
    auto stripped = [&](const TMaskEdit& edit) {
        const std::string mask = EffectiveMask(panel, edit);
        return mask.empty() ? services::ReplaceAll(edit.GetText(), separator, "", true)
                            : StripMask(edit.GetText(), mask);
    };
    if (panel.IsRangeActive()) {
        const Variant value = VarArrayOf(
            {std::string(kRangeMarker), stripped(panel.BeginEdit()), stripped(panel.FinalEdit())});
        if (slot < 0) {
            values = value;
        } else {
            values[slot] = value;
        }
        return;
    }
    // Captions are read under the mask with its literals kept, so that a
    // caption that carries them is placed as typed.
    std::string mask = EffectiveMask(panel, panel.BeginEdit());
    // Only the first ";0;" is replaced.
    if (const std::size_t at = mask.find(";0;"); at != std::string::npos) {
        mask.replace(at, 3, ";1;");
    }
    // The temporary panel is freed by the guard on every exit, including when PutSelectPanel
    // throws.
    auto* copy = Create<controls::TSelectPanel>(this);
    struct FreeOnExit {
        TComponent* component;
        ~FreeOnExit() { component->Free(); }
    } freeCopy{copy};
    copy->SetStyle(controls::sp_Discrete);
    const TListItems& rows = panel.Items();
    for (int r = 0; r < rows.Count(); ++r) {
        const TListItem& item = *rows[r];
        TListItem* row = copy->Items().Add();
        row->SetCaption(mask.empty() ? services::ReplaceAll(item.GetCaption(), separator, "", true)
                                     : StripMask(item.GetCaption(), mask));
        *row->SubItems() = *item.SubItems();
    }
    // The copy holds the stripped captions, so the array is built by the same code as for
    // unstripped panels.
    PutSelectPanel(*copy, values, slot);
}

// --- Values checked and looked up through the ERP ---

bool TfrmBaseGene::CheckConditionValue(const std::string& table, const std::string& queryNumber,
                                       const std::string& failureKind, int index,
                                       const Variant& value, Variant& found) {
    // found is cleared first, so it is empty on every early return.
    found = Variant();
    // Nothing is sent to the validator during cancel or for an empty or null value; these count as
    // accepted.
    if (CancelIsActive() || value.IsEmpty() || value.IsNull()) {
        return true;
    }
    services::ValidatorCall call;
    call.Table = Variant(table);
    call.QueryNumber = Variant(queryNumber);
    call.DatabaseID = Variant(DatabaseID);
    call.Value = Converter().ToServer(value);
    std::optional<bool> valid;
    try {
        // Index -2 switches from CheckValue to QueryData.
        valid =
            index == -2
                ? services::QueryData(ValidatorObject, ProductID, Variant(DataRestriction), call)
                : services::CheckValue(ValidatorObject, ProductID, Variant(DataRestriction), call);
    } catch (const Exception& e) {
        // A validator that fails cannot confirm the value: it is refused.
        ErrorText(e.Message());
        valid = false;
    }
    if (!valid.has_value()) {
        // No answer at all is taken as acceptance, with found left empty.
        return true;
    }
    if (!*valid) {
        // Only kinds "E" and "W" show a message, as error 000001 or warning 000004. Any other kind
        // fails silently.
        if (failureKind == "E" || failureKind == "W") {
            const std::string number = failureKind == "E" ? "000001" : "000004";
            ShowMessages(failureKind + ";" + number + ";" + MessageText("I", "000008"));
        }
        return false;
    }
    Variant answer = Converted ? Converter().FromServer(call.Result) : call.Result;
    // For a one-dimensional answer, an in-range index picks one element; otherwise the whole
    // answer is kept. For example, with bounds 0..3, index 2 gives answer[2], while index -1 gives
    // the whole array.
    if (answer.IsArray() && VarArrayDimCount(answer) == 1 && index >= VarArrayLowBound(answer, 1) &&
        index <= VarArrayHighBound(answer, 1)) {
        found = answer[index];
    } else {
        found = std::move(answer);
    }
    return true;
}

Variant TfrmBaseGene::LookupData(const std::string& table, const std::string& queryNumber,
                                 const Variant& condition, const Variant& extraText,
                                 bool multiple) {
    // Without the lookup window service, the result is an empty variant.
    if (!services::IsServicePresent(F2WindowObject)) {
        return Variant();
    }
    services::F2Request request;
    request.Table = Variant(table);
    request.QueryNumber = Variant(queryNumber);
    // Condition and extra text are always converted for the server, while the answer is converted
    // back only when Converted is set.
    request.Condition = Converter().ToServer(condition);
    request.MultipleChoice = multiple;
    request.ExtraText = Converter().ToServer(extraText);
    request.CompanyID = CompanyID;
    request.DatabaseID = DatabaseID;
    request.Window = Handle();
    request.ProductID = ProductID;
    request.DataRestriction = Variant(DataRestriction);
    request.Right8Flag = Variant(Right8Flag);
    request.Right7Flag = Variant(Right7Flag);
    request.AppObject = AppObject;
    request.UserID = UserID;
    try {
        // An empty reply becomes an empty variant. A thrown error is shown and also gives an empty
        // variant.
        const Variant answer = services::F2GetData(F2WindowObject, request).value_or(Variant());
        return Converted ? Converter().FromServer(answer) : answer;
    } catch (const Exception& e) {
        ErrorText(e.Message());
        return Variant();
    }
}

void TfrmBaseGene::LookupIntoPanel(TWinControl* part, const std::string& table, bool allColumns,
                                   const Variant& extraText, const Variant& condition,
                                   const std::string& queryNumber) {
    // part must be owned by a select panel, either as its list or as one of its masked edits.
    auto* panel = part != nullptr ? As<controls::TSelectPanel>(part->Owner()) : nullptr;
    if (panel == nullptr) {
        MessageBox(LangText("TfrmBaseGene", "sBBM", true,
                            "同学, 你吗帮帮忙, 这个 Procedure 是专门给TSelectPanel元件用的!"),
                   mtError, {mbOK});
        return;
    }
    // The list asks for multiple choice and receives rows, while an edit asks for a single choice
    // and receives text.
    const bool list = part == &panel->List();
    auto* edit = As<TMaskEdit>(part);
    if (!list && edit == nullptr) {
        return;
    }
    const Variant answer = LookupData(table, queryNumber, condition, extraText, list);
    if (list) {
        if (!answer.IsArray()) {
            return;
        }
        for (const Variant& row : answer.Array().Elements()) {
            // With the discard setting, each row's columns are joined into one column by the
            // discard text. Without it, non-array rows are skipped.
            if (panel->GetUseDiscard()) {
                panel->AddRow({Joined(RowColumns(row, allColumns), panel->GetDiscard())});
            } else if (row.IsArray()) {
                panel->AddRow(RowColumns(row, allColumns));
            }
        }
        return;
    }
    if (answer.IsEmpty() || answer.IsNull()) {
        return;
    }
    // A scalar answer is written as it stands.
    if (!answer.IsArray()) {
        edit->SetText(VarToStr(answer));
        return;
    }
    if (answer.Array().ElementCount() == 0) {
        return;
    }
    // Only the first element of the answer is used.
    const Variant& first = answer[VarArrayLowBound(answer, 1)];
    if (panel->GetUseDiscard()) {
        // When the first element is not itself a row, the whole answer is taken as the row. For
        // example, ["A","B"] with discard "-" gives "A-B".
        edit->SetText(
            Joined(RowColumns(first.IsArray() ? first : answer, allColumns), panel->GetDiscard()));
    } else if (first.IsArray()) {
        // Without the discard setting, the edit gets the first column of the first row, or empty
        // text for an empty row.
        edit->SetText(first.Array().ElementCount() > 0 ? VarToStr(first[VarArrayLowBound(first, 1)])
                                                       : std::string());
    } else {
        edit->SetText(VarToStr(first));
    }
}

} // namespace kvc::framework
