/*
 * Adds thirteen conditions of one report to the report layer's condition form, fills slots 1 to 13
 * of the value and label arrays from them, and wires the lookups and exit handlers that keep them
 * consistent. The view basis (cbo01) and the factory (ed04) drive the rest: leaving either with a
 * value other than the last one remembered in the static members empties the panels that depend on
 * it, and loading a scheme replays those handlers. The warehouse source (cbo11) enables or
 * disables sp12 and with it the list of controls that keep Enter.
 */
#include "report/wvtr57.h"

#include "controls/bit_check_box.h"
#include "controls/glyph_buttons.h"
#include "controls/kv_radio.h"
#include "controls/select_panel.h"
#include "runtime/exceptions.h"
#include "runtime/strings.h"
#include "runtime/variant_array.h"
#include "services/utilities/erp_dates.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/mask_edit.h"
#include "toolkit/controls/page_control.h"
#include "toolkit/core/class_builder.h"

#include <algorithm>
#include <vector>

namespace kvc::report {

namespace {

// The view numbers: a four-character kind, "-", an eleven-character number.
constexpr const char* kViewNumberMask = "!aaaa\\-aaaaaaaaaaa;0; ";
// Passed to the panel helpers and to FieldOf, so the two parts of a view number are split at the
// same character the mask puts between them.
constexpr const char* kViewNumberSeparator = "-";

// The index and the text of the chosen item, as the server reads a choice.
Variant ComboValue(const TComboBox& box) {
    const int index = box.GetItemIndex();
    const TStringList& items = *box.GetItems();
    // A choice is sent 1-based with its text: index 2 gives {3, items[2]}; no choice (-1) gives
    // {0, ""}, the range check keeping the list from being read.
    return VarArrayOf({index + 1, index >= 0 && index < items.Count() ? items[index] : ""});
}

// Pairs a condition's caption with the name of the control it stands for, as each label slot
// holds.
Variant LabelOf(const std::string& caption, const char* name) {
    return VarArrayOf({caption, name});
}

// The text of a part of a selection panel with a mask's literals in place,
// so that the view number's kind and number can be told apart.
std::string PartText(const TWinControl* part) {
    // Tested before the general edit case so that a masked part yields its edit text.
    if (const auto* masked = As<TMaskEdit>(part)) {
        return masked->GetEditText();
    }
    if (const auto* edit = As<TCustomEdit>(part)) {
        return edit->GetText();
    }
    // A part of any other kind gives an empty text, so the lookup's kind and number are empty.
    return {};
}

// The n-th field of text separated by separator, without the mask's blanks.
std::string FieldOf(const std::string& text, const std::string& separator, int n) {
    // Skips n separators, then takes up to the next one or the end: with "ABCD-12345678901", n = 0
    // gives "ABCD" and n = 1 gives "12345678901"; a text with fewer than n separators gives an
    // empty field.
    std::size_t from = 0;
    for (int i = 0; i < n; ++i) {
        const std::size_t at = text.find(separator, from);
        if (at == std::string::npos) {
            return {};
        }
        from = at + separator.size();
    }
    // When no separator follows, the length is npos minus from, which substr clamps to the rest of
    // the text; Trim drops the blanks an unfilled mask leaves.
    return Trim(text.substr(from, text.find(separator, from) - from));
}

// Empties both the chosen list and the typed range, so none of the panel's earlier choice is sent.
void ClearRange(controls::TSelectPanel& panel) {
    panel.ClearList();
    panel.SetBeginText("");
    panel.SetFinalText("");
}

// True only for an array with at least one element, so an empty answer is treated like no answer.
bool IsArrayValue(const Variant& value) {
    return value.IsArray() && value.Array().ElementCount() > 0;
}

} // namespace

KVC_REGISTER_CLASS(TfrmWvtr57) {
    KVC_FIELD(TabSheet1);
    KVC_FIELD(lbl01);
    KVC_FIELD(cbo01);
    KVC_FIELD(lbl04);
    KVC_FIELD(ed04);
    KVC_FIELD(F2Button2);
    KVC_FIELD(sp02);
    KVC_FIELD(lbl03);
    KVC_FIELD(med03);
    KVC_FIELD(F2Button1);
    KVC_FIELD(sp05);
    KVC_FIELD(sp10);
    KVC_FIELD(lbl11);
    KVC_FIELD(cbo11);
    KVC_FIELD(sp12);
    KVC_FIELD(lbl06);
    KVC_FIELD(cbo06);
    KVC_FIELD(chk07);
    KVC_FIELD(chk08);
    KVC_FIELD(lbl09);
    KVC_FIELD(cbo09);
    KVC_FIELD(lbl13);
    KVC_FIELD(cbo13);
    KVC_FIELD(rdg06);
    KVC_METHOD(cbo01Exit);
    KVC_METHOD(ed04Exit);
    KVC_METHOD(cbo11Change);
}

TfrmWvtr57::TfrmWvtr57() = default;

void TfrmWvtr57::SetProgramDefaults() {
    inherited::SetProgramDefaults();
    // kConditions reserves the slots that FillValues and FillLabels write.
    SetConditionCount(kConditions);
    SetDateFields("med03");
}

bool TfrmWvtr57::Launch(const Variant& params) {
    // The defaults are applied whatever the inherited launch answered; an inherited false is kept,
    // and a failure among the defaults shows its message and turns the answer to false.
    bool launched = inherited::Launch(params);
    try {
        cbo01->SetItemIndex(0);
        cbo06->SetItemIndex(0);
        // Factory codes are at most six characters.
        ed04->SetMaxLength(6);
        std::string messageCode;
        CheckDateField(med03, true, messageCode);
        // The cut-off date starts as today, in the user's display format and separator.
        med03->SetText(services::FormatDisplayDate(DateFormatCode(), DateSeparatorText(), Date()));
        cbo09->SetItemIndex(0);
        sp02->SetEditMask(kViewNumberMask);
        cbo11->SetItemIndex(0);
        // The item type starts on its second item, the other combos on their first.
        cbo13->SetItemIndex(1);
        // The last controls of the two condition pages.
        KeepsEnterList.push_back(sp12);
        KeepsEnterList.push_back(cbo13);
    } catch (const Exception& e) {
        ErrorText(e.Message());
        launched = false;
    }
    return launched;
}

bool TfrmWvtr57::FillValues(Variant& values, int n) {
    if (!inherited::FillValues(values, n)) {
        return false;
    }
    try {
        // Slots follow the order of the conditions, not the numbers in the control names: slot 2
        // is ed04, 3 is sp02, 4 is med03.
        values[1] = ComboValue(*cbo01);
        values[2] = ed04->GetText();
        // Only sp02's range is written with a separator; the other panels go through
        // PutSelectPanel.
        PutSelectPanelStripped(*sp02, values, kViewNumberSeparator, 3);
        values[4] = DateToStored(med03->GetText());
        PutSelectPanel(*sp05, values, 5);
        values[6] = ComboValue(*cbo06);
        // Check boxes are sent as "Y" or "N".
        values[7] = chk07->GetChecked() ? "Y" : "N";
        values[8] = chk08->GetChecked() ? "Y" : "N";
        values[9] = ComboValue(*cbo09);
        PutSelectPanel(*sp10, values, 10);
        values[11] = ComboValue(*cbo11);
        PutSelectPanel(*sp12, values, 12);
        values[13] = ComboValue(*cbo13);
        return true;
    } catch (const Exception& e) {
        // Any failure while reading the controls is shown with its reason and makes the fill fail.
        ShowMessages("E;000030;" + e.Message());
        return false;
    }
}

bool TfrmWvtr57::FillLabels(Variant& labels, int n) {
    if (!inherited::FillLabels(labels, n)) {
        return false;
    }
    try {
        // Each label slot pairs the same slot's caption with the control's name; the select panels
        // carry their own caption.
        labels[1] = LabelOf(lbl01->GetCaption(), "cbo01");
        labels[2] = LabelOf(lbl04->GetCaption(), "ed04");
        labels[3] = LabelOf(sp02->GetCaption(), "sp02");
        labels[4] = LabelOf(lbl03->GetCaption(), "med03");
        labels[5] = LabelOf(sp05->GetCaption(), "sp05");
        labels[6] = LabelOf(lbl06->GetCaption(), "cbo06");
        labels[7] = LabelOf(chk07->GetCaption(), "chk07");
        labels[8] = LabelOf(chk08->GetCaption(), "chk08");
        labels[9] = LabelOf(lbl09->GetCaption(), "cbo09");
        labels[10] = LabelOf(sp10->GetCaption(), "sp10");
        labels[11] = LabelOf(lbl11->GetCaption(), "cbo11");
        labels[12] = LabelOf(sp12->GetCaption(), "sp12");
        labels[13] = LabelOf(lbl13->GetCaption(), "cbo13");
        return true;
    } catch (const Exception& e) {
        ShowMessages("E;000030;" + e.Message());
        return false;
    }
}

// --- The conditions' own behaviour ---

void TfrmWvtr57::cbo01Exit(TObject* /*sender*/) {
    // The basis is compared with the last one seen by any form of the library: leaving cbo01 at 1
    // after 0 empties sp02, leaving it unchanged keeps sp02.
    const int basis = cbo01->GetItemIndex();
    if (basis != lastViewBasis_) {
        ClearRange(*sp02);
    }
    lastViewBasis_ = basis;
}

void TfrmWvtr57::ed04Exit(TObject* /*sender*/) {
    const std::string factory = ed04->GetText();
    // An empty factory is allowed and does not block.
    if (factory.empty()) {
        Blocked = false;
    } else {
        Variant found;
        // Checks the code against the CMSMB lookup; an unknown factory sets Blocked and puts the
        // cursor back into ed04 with its text selected.
        if (CheckConditionValue("CMSMB", "01", "E", 0, VarArrayOf({factory}), found)) {
            Blocked = false;
        } else {
            Blocked = true;
            // SetFocus is called only when CanFocus allows it; the selection is made either way.
            if (ed04->CanFocus()) {
                ed04->SetFocus();
            }
            ed04->SelectAll();
        }
    }
    // The dependent panels are emptied on any change of text, valid or not, and the new text is
    // remembered even when the check failed; sp10 and sp12 lose only their lists.
    if (factory != lastFactory_) {
        ClearRange(*sp02);
        ClearRange(*sp05);
        sp10->ClearList();
        sp12->ClearList();
    }
    lastFactory_ = factory;
}

void TfrmWvtr57::cbo11Change(TObject* /*sender*/) {
    // Item 1 disables and empties sp12; cbo11 joins KeepsEnterList once, the find keeping a
    // repeated change from adding it twice.
    if (cbo11->GetItemIndex() == 1) {
        sp12->SetEnabled(false);
        sp12->ClearList();
        // cbo11 is now the last enabled control of the first page.
        if (std::ranges::find(KeepsEnterList, cbo11) == KeepsEnterList.end()) {
            KeepsEnterList.push_back(cbo11);
        }
    } else {
        sp12->SetEnabled(true);
        // Any other item replaces the whole list with the two controls Launch added, which also
        // drops cbo11.
        KeepsEnterList = {sp12, cbo13};
    }
}

void TfrmWvtr57::AfterLoadControl(TControl* control, const Variant& value) {
    // Only cbo01 and ed04 have follow-up here; a factory loaded from a scheme is also checked and
    // may set Blocked.
    inherited::AfterLoadControl(control, value);
    if (control == cbo01) {
        cbo01Exit(cbo01);
    } else if (control == ed04) {
        ed04Exit(ed04);
    }
}

// --- Lookups ---

void TfrmWvtr57::F2Lookup(Word key, TWinControl* control) {
    // The inherited lookup runs first, whatever the control.
    inherited::F2Lookup(key, control);
    // A disabled panel (the warehouses while the work orders' own are
    // counted) looks nothing up.
    if (control == nullptr || !control->CanFocus()) {
        return;
    }
    // Parts of a select panel are owned by the panel, so the owner tells which panel a part
    // belongs to; ed04 and med03 are matched directly.
    const auto* panel = As<controls::TSelectPanel>(control->Owner());
    if (panel != nullptr && panel == sp02) {
        LookupViewNumbers(control);
    } else if (control == ed04) {
        LookupFactory();
    } else if (panel != nullptr && (panel == sp05 || panel == sp10 || panel == sp12)) {
        // The three warehouse panels share one lookup narrowed by the current factory.
        LookupIntoPanel(control, "CMSMC", false, Variant(), Variant(ed04->GetText()), "01");
    } else if (control == med03) {
        PickDate(*med03);
    }
}

void TfrmWvtr57::LookupViewNumbers(TWinControl* part) {
    // One query per view basis, picked by cbo01's index; the clamp maps no choice (-1) to the
    // first query and any index past 2 to the third.
    static constexpr const char* kQueryByBasis[] = {"32", "33", "34"};
    const int basis = std::clamp(cbo01->GetItemIndex(), 0, 2);
    Variant condition;
    if (basis == 2) {
        // Work orders are their own view numbers: only the factory narrows them.
        condition = VarArrayOf({ed04->GetText()});
    } else {
        const std::string text = PartText(part);
        // For the other bases the part's kind and number, split at the separator, narrow the
        // lookup together with the factory.
        condition = VarArrayOf({FieldOf(text, kViewNumberSeparator, 0),
                                FieldOf(text, kViewNumberSeparator, 1), ed04->GetText()});
    }
    const Variant answer =
        LookupData("MOCTA", kQueryByBasis[basis], condition, Variant(), !sp02->GetUserChoice());
    // Anything but rows (a failed or cancelled lookup) leaves the part alone.
    if (answer.IsArray()) {
        // The rows go into the part with the same separator the query's fields were split at.
        FillPanelComposed(part, answer, kViewNumberSeparator);
    }
}

void TfrmWvtr57::LookupFactory() {
    // The query gets an empty condition and the current text of ed04; only a non-empty array
    // answer is used.
    const Variant answer =
        LookupData("CMSMB", "01", VarArrayOf({""}), Variant(ed04->GetText()), false);
    if (!IsArrayValue(answer)) {
        return;
    }
    // The first column of the first row, read through the low bounds so that arrays of any base
    // work.
    const Variant& row = answer[VarArrayLowBound(answer, 1)];
    if (IsArrayValue(row)) {
        ed04->SetText(VarToStr(row[VarArrayLowBound(row, 1)]));
    }
}

} // namespace kvc::report
