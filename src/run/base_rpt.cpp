/*
 * The report layer's handlers and overrides. SetProgramDefaults sets the request shape, and Launch
 * then loads the program's default notes from CMSMT, widens the framework conditions for kind "F"
 * and picks the print font by conversion mode. FillHeader, FillLabels and FillValues write the
 * report's conditions into tail slots counted back from n + TailCount through FrameworkSlot, so
 * the three must agree on each k. The footer and the sign-off share one path through EditsOf,
 * which throws when a control is absent. EntryText ties the code edit's enter, exit and lookup
 * together, so a code is loaded from CMSMS only when it changed.
 */
#include "run/base_rpt.h"

#include "controls/bit_check_box.h"
#include "controls/db_label.h"
#include "controls/glyph_buttons.h"
#include "run/running_win.h"
#include "runtime/exceptions.h"
#include "runtime/strings.h"
#include "runtime/variant_array.h"
#include "services/xml/xml_http.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/group_box.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/mask_edit.h"
#include "toolkit/controls/speed_button.h"
#include "toolkit/core/class_builder.h"

#include <algorithm>

namespace kvc::run {

namespace {

// The element at offset i from the array's low bound; Empty when the value
// is no array or too short.
Variant Element(const Variant& row, std::size_t i) {
    // Only a one-dimensional array with more than i elements yields a value; anything else gives
    // an empty Variant, which TextAt turns into text.
    if (!row.IsArray() || row.Array().DimCount() != 1 || row.Array().ElementCount() <= i) {
        return {};
    }
    return row.Array().Elements()[i];
}

std::string TextAt(const Variant& row, std::size_t i) {
    return VarToStr(Element(row, i));
}

// A non-array answer, or an array of zero elements, counts as no rows.
bool HasRows(const Variant& answer) {
    return answer.IsArray() && answer.Array().ElementCount() > 0;
}

// The kind of a note in the note table CMSMS, and the catalogue text that
// names it in a warning.
const char* NoteTableKind(TfrmBaseRpt::NoteKind kind) {
    // Every kind other than Footer maps to "2", so the sign-off is kind "2" in each CMSMS query.
    return kind == TfrmBaseRpt::NoteKind::Footer ? "1" : "2";
}
const char* NoteName(TfrmBaseRpt::NoteKind kind) {
    return kind == TfrmBaseRpt::NoteKind::Footer ? "100235" : "100236";
}

} // namespace

// Names each published field and handler, so that the form definition can set these pointers and
// bind these events by name.
KVC_REGISTER_CLASS(TfrmBaseRpt) {
    KVC_FIELD(lblDateType);
    KVC_FIELD(cboDateType);
    KVC_FIELD(grpGenType);
    KVC_FIELD(chkView);
    KVC_FIELD(chkHTML);
    KVC_FIELD(chkDirectPrint);
    KVC_FIELD(grpNote);
    KVC_FIELD(lblNoteID);
    KVC_FIELD(edNoteID);
    KVC_FIELD(btnNote);
    KVC_FIELD(lblNote1);
    KVC_FIELD(lblNote2);
    KVC_FIELD(lblNote3);
    KVC_FIELD(edNote1);
    KVC_FIELD(edNote2);
    KVC_FIELD(edNote3);
    KVC_FIELD(chkNoteEPPrint);
    KVC_FIELD(grpSignIn);
    KVC_FIELD(lblSignInID);
    KVC_FIELD(edSignInID);
    KVC_FIELD(btnSignIn);
    KVC_FIELD(lblSignIn1);
    KVC_FIELD(lblSignIn2);
    KVC_FIELD(lblSignIn3);
    KVC_FIELD(edSignIn1);
    KVC_FIELD(edSignIn2);
    KVC_FIELD(edSignIn3);
    KVC_FIELD(chkSignInEPPrint);
    KVC_FIELD(btnQuery);
    KVC_FIELD(btnDesign);
    KVC_FIELD(btnWebDesign);
    KVC_METHOD(FormCreate);
    KVC_METHOD(FormShow);
    KVC_METHOD(chkViewClick);
    KVC_METHOD(edNoteIDEnter);
    KVC_METHOD(edNoteIDExit);
    KVC_METHOD(edSignInIDExit);
    KVC_METHOD(btnQueryClick);
    KVC_METHOD(btnDesignClick);
    KVC_METHOD(btnWebDesignClick);
    KVC_METHOD(btnPeriodClick);
}

TfrmBaseRpt::TfrmBaseRpt() = default;
TfrmBaseRpt::~TfrmBaseRpt() = default;

// --- The window ---

void TfrmBaseRpt::FormCreate(TObject* sender) {
    inherited::FormCreate(sender);
    // ExtensionName goes out as header element 14. EntryText is what an exit compares against when
    // the code edit had no enter event.
    ExtensionName.clear();
    EntryText.clear();
    if (btnWebDesign != nullptr && btnPeriod != nullptr) {
        // Puts the web button 15 pixels right of the periodic toggle: a toggle at left 400, width
        // 25, puts it at 440.
        btnWebDesign->SetLeft(btnPeriod->GetLeft() + btnPeriod->GetWidth() + 15);
    }
}

void TfrmBaseRpt::FormShow(TObject* sender) {
    inherited::FormShow(sender);
    if (btnNote != nullptr) {
        btnNote->SetF2Control(edNoteID);
    }
    if (btnSignIn != nullptr) {
        btnSignIn->SetF2Control(edSignInID);
    }
    if (btnWebDesign != nullptr) {
        // Any value of SYS181 other than "N" shows the web button.
        btnWebDesign->SetVisible(GetSystemVariable("SYS181") != "N");
    }
    // The language files name all five date types and would bring back the
    // two the company does not use.
    DropRocDateTypes();
}

void TfrmBaseRpt::DropRocDateTypes() {
    // A company that does not count years from 1911 has no use for the two
    // date types that do (items 3 and 4).
    if (cboDateType == nullptr || GetSystemVariable("SYS026") != "2") {
        return;
    }
    TStringList& items = *cboDateType->GetItems();
    // Deletes from the end down to index 3, so items 0 to 2 stay; with five items, index 4 goes
    // and then 3. A second call finds nothing past index 2 and removes nothing.
    for (int i = items.Count() - 1; i >= 3; --i) {
        items.Delete(i);
    }
}

void TfrmBaseRpt::ArrangeControls() {
    inherited::ArrangeControls();
    // Each row is control, left, top, width, height and tab order; tab orders 0 to 6 run from the
    // print date to the sign-off.
    const Placement placements[] = {
        {lblToday, 8, 9, 0, 0, -1},      {edPrintDate, 70, 5, 75, 0, 0},
        {lblDateType, 224, 9, 0, 0, -1}, {cboDateType, 280, 5, 116, 0, 1},
        {grpGenTime, 8, 31, 225, 0, 2},  {grpGenType, 242, 31, 146, 62, 3},
        {chkNotify, 241, 120, 0, 0, 4},  {btnNotify, 350, 116, 0, 0, -1},
        {grpNote, 8, 152, 420, 99, 5},   {grpSignIn, 8, 256, 420, 99, 6},
    };
    Place(placements);
    if (btnPrintDate != nullptr) {
        btnPrintDate->SetF2Control(edPrintDate);
        btnPrintDate->Realign();
    }
    // Raised after the base's arrangement, so the report's larger minimum wins; a form that is
    // already bigger keeps its size.
    SetWidth(std::max(GetWidth(), 585));
    SetHeight(std::max(GetHeight(), 460));
}

// --- Launch ---

void TfrmBaseRpt::SetProgramDefaults() {
    inherited::SetProgramDefaults();
    // FrameworkSlot counts back from n + TailCount, so TailCount fixes where the framework
    // conditions land in the label and value arrays.
    HeaderLength = 14;
    TailCount = 4;
    SetConditionCount(0);
    ProgramKind = "R";
    OutputFlags = ofReportFile;
    if (cboDateType != nullptr) {
        // DateFormatCode is 1-based and item indexes are 0-based: code 1 selects item 0.
        cboDateType->SetItemIndex(DateFormatCode() - 1);
    }
    for (TEdit* line : {edNote1, edNote2, edNote3, edSignIn1, edSignIn2, edSignIn3}) {
        if (line != nullptr) {
            line->SetMaxLength(255);
        }
    }
    SetWidth(GetWidth() + 80);
}

bool TfrmBaseRpt::Launch(const Variant& params) {
    bool launched = inherited::Launch(params);
    if (launched) {
        // A failure while loading notes or setting kind "F" is shown with ErrorText and makes the
        // launch false; the steps after the try run anyway.
        try {
            LoadNoteDefaults();
            if (IsFontKind()) {
                // Kind "F" adds the font, its size and the width to both counts, so FrameworkSlot
                // can use k 4 to 6; the direct query is hidden for it.
                SetConditionCount(ConditionCount + 3);
                TailCount += 3;
                if (btnQuery != nullptr) {
                    btnQuery->SetVisible(false);
                }
            }
            DropRocDateTypes();
            // Modes 0, 4 and 2 pick a font; any other mode keeps PrintFontName as it was.
            switch (ConvertMode()) {
            case 0:
                PrintFontName = "宋体";
                break;
            case 4:
                PrintFontName = "SimSun";
                break;
            case 2:
                // A Big5 system's own Ming face, whichever system it is.
                PrintFontName = "MingLiU";
                break;
            default:
                break;
            }
        } catch (const Exception& e) {
            ErrorText(e.Message());
            launched = false;
        }
    }
    // Runs whether or not the launch succeeded, and before the permission check, which can only
    // turn the query off.
    EnableLocalRuns();
    ApplyQueryPermission();
    return launched;
}

void TfrmBaseRpt::LoadNoteDefaults() {
    for (controls::TF2Button* button : {btnNote, btnSignIn}) {
        if (button != nullptr) {
            button->SetEnabled(true);
        }
    }
    // The program's row, by program code; a non-array answer leaves both lookup buttons enabled
    // and both notes editable.
    const Variant row = QueryTable("CMSMT", "01", VarArrayOf({ProgramCode}));
    if (row.IsArray()) {
        // The row: the footer's code, whether it may be changed, whether it
        // prints on every page and its three lines; then the same for the
        // sign-off.
        const NoteEdits footer = EditsOf(NoteKind::Footer);
        const NoteEdits signIn = EditsOf(NoteKind::SignIn);
        // The footer starts at offset 0 and the sign-off at 6: the code at first, the change flag
        // at first + 1, the lines at first + 3 to first + 5; the sign-off's third line is offset
        // 11.
        for (const auto& [note, first] : {std::pair{footer, 0u}, std::pair{signIn, 6u}}) {
            note.code->SetText(TextAt(row, first));
            for (std::size_t i = 0; i < 3; ++i) {
                note.lines[i]->SetText(TextAt(row, first + 3 + i));
            }
            // Only "Y" keeps the lookup button on; any other value fixes the note.
            note.button->SetEnabled(TextAt(row, first + 1) == "Y");
        }
    }
    // A note the program fixes cannot be changed on the form either.
    for (NoteKind kind : {NoteKind::Footer, NoteKind::SignIn}) {
        const NoteEdits note = EditsOf(kind);
        // The button's state, set above, is the only mark of a fixed note.
        const bool fixed = !note.button->GetEnabled();
        note.code->SetReadOnly(fixed);
        for (TEdit* line : note.lines) {
            line->SetReadOnly(fixed);
        }
    }
}

void TfrmBaseRpt::EnableLocalRuns() {
    for (TButton* button : {btnQuery, btnDesign}) {
        if (button != nullptr) {
            button->SetEnabled(LocalServer);
        }
    }
}

void TfrmBaseRpt::ApplyQueryPermission() {
    if (btnQuery == nullptr) {
        return;
    }
    try {
        // The program code is uppercased for query 11 of ADMMB; "Y" at offset 3 turns the query
        // off, and nothing here turns it back on.
        const Variant row = QueryTable("ADMMB", "11", VarArrayOf({UpperCase(ProgramCode)}));
        if (row.IsArray() && TextAt(row, 3) == "Y") {
            btnQuery->SetEnabled(false);
        }
    } catch (const Exception& e) {
        // Unconfirmed is not allowed: a table that cannot be read keeps the
        // direct query off.
        ErrorText(e.Message());
        btnQuery->SetEnabled(false);
    }
}

void TfrmBaseRpt::btnPeriodClick(TObject* sender) {
    inherited::btnPeriodClick(sender);
    // While periodic, all three immediate runs are off; on leaving, query and design follow
    // LocalServer and the web report comes back on.
    if (IsPeriodic()) {
        for (TButton* button : {btnQuery, btnDesign, btnWebDesign}) {
            if (button != nullptr) {
                button->SetEnabled(false);
            }
        }
    } else {
        EnableLocalRuns();
        if (btnWebDesign != nullptr) {
            btnWebDesign->SetEnabled(true);
        }
    }
    // Applied last, so a forbidden query stays off whichever branch ran.
    ApplyQueryPermission();
}

// --- Output kinds ---

void TfrmBaseRpt::chkViewClick(TObject* /*sender*/) {
    const auto checked = [](const controls::TBitCheckBox* box) {
        return box != nullptr && box->GetChecked();
    };
    // With all three unchecked, I 000005 shows and OutputFlags keeps its last value, so the
    // request never asks for no output.
    if (!checked(chkView) && !checked(chkHTML) && !checked(chkDirectPrint)) {
        ShowMessage("I", "000005", {}, {""});
        return;
    }
    // View and direct print checked give 1 | 4 = 5.
    OutputFlags =
        std::uint8_t((checked(chkView) ? ofReportFile : 0) | (checked(chkHTML) ? ofHtml : 0) |
                     (checked(chkDirectPrint) ? ofDirectPrint : 0));
}

// --- The request ---

bool TfrmBaseRpt::FillHeader(Variant& header, int n) {
    if (!inherited::FillHeader(header, n)) {
        return false;
    }
    // Only the three low bits are sent.
    header[13] = std::int32_t(OutputFlags & 7);
    header[14] = ExtensionName;
    return true;
}

bool TfrmBaseRpt::FillLabels(Variant& labels, int n) {
    if (!inherited::FillLabels(labels, n)) {
        return false;
    }
    try {
        // Counted from the end, k 3 is the sign-off, 2 the footer, 1 the date type; each label
        // pairs its text with the control's name.
        labels[FrameworkSlot(n, 3)] = VarArrayOf({grpSignIn->GetCaption(), "grpSignIn"});
        labels[FrameworkSlot(n, 2)] = VarArrayOf({grpNote->GetCaption(), "grpNote"});
        labels[FrameworkSlot(n, 1)] = VarArrayOf({lblDateType->GetCaption(), "cboDateType"});
        if (IsFontKind()) {
            // No control shows these: each is named by its language text.
            const std::pair<const char*, const char*> fonts[] = {
                {"sFont", "字型"}, {"sFontSize", "字型大小"}, {"sRepWidth", "报表可印宽度"}};
            // k runs 6, 5, 4 for font, size and width, the same slots FillValues uses.
            int k = 6;
            for (const auto& [key, text] : fonts) {
                labels[FrameworkSlot(n, k--)] = Converter().FromServer(
                    VarArrayOf({LangText("TfrmBaseRpt", key, true, text), key}));
            }
        }
        return true;
    } catch (const Exception&) {
        // Any exception while labelling reports E 000030 with the text of I 000011 and fails the
        // request.
        ShowMessages("E;000030;" + MessageText("I", "000011"));
        return false;
    }
}

bool TfrmBaseRpt::FillValues(Variant& values, int n) {
    if (!inherited::FillValues(values, n)) {
        return false;
    }
    try {
        // A note block is six values: the every-page box's caption and state, the code and its
        // three lines.
        const auto block = [](const controls::TBitCheckBox& everyPage, const NoteEdits& note) {
            return VarArrayOf({everyPage.GetCaption(), everyPage.GetChecked(), note.code->GetText(),
                               note.lines[0]->GetText(), note.lines[1]->GetText(),
                               note.lines[2]->GetText()});
        };
        values[FrameworkSlot(n, 3)] = block(*chkSignInEPPrint, EditsOf(NoteKind::SignIn));
        values[FrameworkSlot(n, 2)] = block(*chkNoteEPPrint, EditsOf(NoteKind::Footer));
        // The date type goes 1-based with its text: item 0 is sent as 1.
        values[FrameworkSlot(n, 1)] =
            VarArrayOf({cboDateType->GetItemIndex() + 1, cboDateType->GetText()});
        if (IsFontKind()) {
            values[FrameworkSlot(n, 6)] = PrintFontName;
            values[FrameworkSlot(n, 5)] = PrintFontSize;
            values[FrameworkSlot(n, 4)] = ReportWidth;
        }
        return true;
    } catch (const Exception&) {
        ShowMessages("E;000030");
        return false;
    }
}

// --- Presets and schemes ---

void TfrmBaseRpt::RunPreset(int mode) {
    // A mode without a matching button does nothing before the close.
    if (mode == 3 && btnDesign != nullptr) {
        btnDesign->Click();
    } else if (mode == 4 && btnQuery != nullptr) {
        btnQuery->Click();
    }
    Close();
}

void TfrmBaseRpt::BuildSchemeFields() {
    inherited::BuildSchemeFields();
    for (TGroupBox* group : {grpNote, grpSignIn}) {
        if (group == nullptr) {
            continue;
        }
        // Only edits (".text") and bit check boxes (".checked") inside the two groups join the
        // list, after the base's entries.
        for (TWinControl* control : group->TabList()) {
            if (As<TCustomEdit>(control) != nullptr) {
                SchemeProperties += control->GetName() + ".text;";
            } else if (As<controls::TBitCheckBox>(control) != nullptr) {
                SchemeProperties += control->GetName() + ".checked;";
            }
        }
    }
}

// --- Footer and sign-off ---

TfrmBaseRpt::NoteEdits TfrmBaseRpt::EditsOf(NoteKind kind) const {
    const NoteEdits note =
        kind == NoteKind::Footer
            ? NoteEdits{edNoteID, {edNote1, edNote2, edNote3}, btnNote}
            : NoteEdits{edSignInID, {edSignIn1, edSignIn2, edSignIn3}, btnSignIn};
    // All five pointers must be set, or EComponentError names the form and the note; callers
    // therefore use them without null checks.
    if (note.code == nullptr || note.button == nullptr ||
        std::find(std::begin(note.lines), std::end(note.lines), nullptr) != std::end(note.lines)) {
        throw EComponentError(GetName() + " has no " +
                              (kind == NoteKind::Footer ? "footer" : "sign-off") + " controls");
    }
    return note;
}

bool TfrmBaseRpt::LoadNote(NoteKind kind, bool withWarning) {
    const NoteEdits note = EditsOf(kind);
    const std::string code = note.code->GetText();
    // Cleared before the query, so an unknown code leaves the code and all three lines empty.
    note.code->SetText("");
    for (TEdit* line : note.lines) {
        line->SetText("");
    }
    if (code.empty()) {
        return true;
    }
    const Variant row = QueryTable("CMSMS", "01", VarArrayOf({NoteTableKind(kind), code}));
    if (row.IsArray()) {
        note.code->SetText(code);
        for (std::size_t i = 0; i < 3; ++i) {
            // In a CMSMS row the lines sit at offsets 1 to 3.
            note.lines[i]->SetText(TextAt(row, 1 + i));
        }
        return true;
    }
    // Without the warning, an unknown code still answers true, with the note left empty.
    if (!withWarning) {
        return true;
    }
    ShowMessage("W", "000004", {}, {MessageText("R", NoteName(kind))});
    return false;
}

void TfrmBaseRpt::edNoteIDEnter(TObject* sender) {
    if (auto* edit = As<TCustomEdit>(As<TComponent>(sender))) {
        // Kept for LeaveNoteCode, which compares the code on leaving with this text.
        EntryText = edit->GetText();
    }
}

void TfrmBaseRpt::LeaveNoteCode(NoteKind kind) {
    const NoteEdits note = EditsOf(kind);
    // An unchanged code is not queried again.
    if (note.code->GetText() == EntryText) {
        return;
    }
    // A code that was not found takes the focus back when the edit can receive it.
    if (!LoadNote(kind, true) && note.code->CanFocus()) {
        note.code->SetFocus();
    }
}

void TfrmBaseRpt::edNoteIDExit(TObject* /*sender*/) {
    LeaveNoteCode(NoteKind::Footer);
}

void TfrmBaseRpt::edSignInIDExit(TObject* /*sender*/) {
    LeaveNoteCode(NoteKind::SignIn);
}

void TfrmBaseRpt::F2Lookup(Word key, TWinControl* control) {
    // Only the two note codes use the note lookup; a null control goes to the options layer's
    // lookup.
    if (control != nullptr && control == edNoteID) {
        LookupNote(NoteKind::Footer);
    } else if (control != nullptr && control == edSignInID) {
        LookupNote(NoteKind::SignIn);
    } else {
        inherited::F2Lookup(key, control);
    }
}

void TfrmBaseRpt::LookupNote(NoteKind kind) {
    const NoteEdits note = EditsOf(kind);
    // A note the program fixes is not chosen by lookup either.
    if (note.code->GetReadOnly()) {
        return;
    }
    const Variant answer =
        LookupData("CMSMS", "01", VarArrayOf({NoteTableKind(kind)}), Variant(), false);
    if (!HasRows(answer)) {
        return;
    }
    const Variant row = Element(answer, 0);
    // A lookup row holds the code at offset 0 and the lines at 2 to 4, unlike the CMSMS query row.
    note.code->SetText(TextAt(row, 0));
    // Leaving the code now finds it unchanged: it is not looked up again.
    EntryText = note.code->GetText();
    for (std::size_t i = 0; i < 3; ++i) {
        note.lines[i]->SetText(TextAt(row, 2 + i));
    }
}

} // namespace kvc::run
