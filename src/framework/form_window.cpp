// The condition form as a window: creation and show, close and destroy, the
// keys every report window shares, Enter navigation, the page change and the
// host services the descendants query through it.
#include "controls/db_label.h"
#include "controls/ext_page_control.h"
#include "controls/glyph_buttons.h"
#include "controls/kv_radio.h"
#include "controls/select_panel.h"
#include "framework/condition_form.h"
#include "platform/shell.h"
#include "remote/socket_connection.h"
#include "runtime/datetime.h"
#include "services/host_services/host_services.h"
#include "services/utilities/erp_dates.h"
#include "toolkit/application.h"
#include "toolkit/controls/grids.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/list_view.h"
#include "toolkit/controls/mask_edit.h"
#include "toolkit/controls/memo.h"
#include "toolkit/controls/page_control.h"
#include "toolkit/controls/panel.h"
#include "toolkit/data/data_set.h"
#include "toolkit/data/fields.h"

#include <algorithm>

namespace kvc::framework {

namespace {

// The classic list-view column width that fits the header's text.
constexpr int kColumnWidthFitsHeader = -2;

bool IsTextField(const TField& field) {
    const TFieldType type = field.DataType();
    return type == ftString || type == ftMemo || type == ftFixedChar || type == ftWideString;
}

} // namespace

void TfrmBaseGene::FormCreate(TObject* sender) {
    inherited::FormCreate(sender);
    if (SourceCodePage() == "950") {
        // Every locale the platform knows writes its short dates with "/".
        FormatSettings().DateSeparator = '/';
    }
    // Long condition hints stay up while the user reads them.
    Application().SetHintHidePause(500000);
    VersionStamp = kVersionStamp;
    CompanyID.clear();
    ProgramCode.clear();
    ProgramName.clear();
    ResetSupervision();
    Blocked = false;
    systemPagePrepared_ = false;
    pageChanging_ = false;
    LastFocused = this;
    showConfirmation_ = true;
    for (int i = 0; i < ComponentCount(); ++i) {
        if (auto* button = As<controls::TF2Button>(Components(i))) {
            button->SetFlat(true);
        }
    }
    DrawSchemePictures();
    PrepareDataSets();
    // Input-method names were emptied by the base creation step above.
}

void TfrmBaseGene::ShowCaption() {
    std::string caption = CaptionName.empty() ? ProgramName : CaptionName;
    if (ProductID == 5) {
        caption += LangText("TfrmBaseGene", "sPublicVer", true, "-普及版");
    }
    SetCaption(caption + "[" + CompanyTitle + "]");
}

void TfrmBaseGene::FormShow(TObject* sender) {
    inherited::FormShow(sender);
    ShowCaption();
    if (pgOption != nullptr && pgOption->PageCount() > 0) {
        pgOption->SetActivePageIndex(0);
        pgOptionChange(pgOption);
    }
    ConvertOnce();
    SetupSchemeColumns();
    LoadSchemeList();
}

void TfrmBaseGene::SetupSchemeColumns() {
    if (lstCondition == nullptr) {
        return;
    }
    TListColumns& columns = *lstCondition->GetColumns();
    columns.Clear();
    TListColumn* name = columns.Add();
    name->SetCaption(LangText("TfrmBaseGene", "sProjectName", true, "方案名称"));
    name->SetWidth(kColumnWidthFitsHeader);
    name->SetAlignment(taRightJustify);
    TListColumn* created = columns.Add();
    created->SetCaption(LangText("TfrmBaseGene", "sCreateTime", true, "创建时间"));
    created->SetWidth(kColumnWidthFitsHeader);
    created->SetAlignment(taLeftJustify);
}

void TfrmBaseGene::PrepareDataSets() {
    for (int i = 0; i < ComponentCount(); ++i) {
        auto* dataSet = As<TDataSet>(Components(i));
        if (dataSet == nullptr) {
            continue;
        }
        dataSet->DisableControls();
        for (int f = 0; f < dataSet->FieldCount(); ++f) {
            TField& field = *dataSet->Fields(f);
            field.SetDisplayLabel(
                Converter().ToDisplay(Variant(field.GetDisplayLabel())).AsString());
            if (!IsTextField(field)) {
                continue;
            }
            if (!field.OnGetText) {
                field.OnGetText = TFieldGetTextEvent::Bind<&TfrmBaseGene::FieldGetText>(this);
            }
            if (!field.OnSetText) {
                field.OnSetText = TFieldSetTextEvent::Bind<&TfrmBaseGene::FieldSetText>(this);
            }
        }
        dataSet->EnableControls();
    }
}

void TfrmBaseGene::FieldGetText(TField* field, std::string& text, bool /*displayText*/) {
    text = Converter().ToDisplay(Variant(field->AsString())).AsString();
}

void TfrmBaseGene::FieldSetText(TField* field, const std::string& text) {
    field->SetAsString(Converter().ToSource(Variant(text)).AsString());
}

void TfrmBaseGene::FormClose(TObject* /*sender*/, TCloseAction& action) {
    action = caFree;
}

void TfrmBaseGene::FormDestroy(TObject* /*sender*/) {
    SystemInfo.clear();
    CounterObject = Variant();
    ValidatorObject = Variant();
    F2WindowObject = Variant();
    if (!LocalServer && MainMidas != nullptr) {
        MainMidas->Close();
    }
    ServerObject = Variant();
    AppObject = Variant();
}

void TfrmBaseGene::FormResize(TObject* /*sender*/) {
    RepaintHostWindow();
}

void TfrmBaseGene::RepaintHostWindow() {
    // A host window of this process is repainted at once; one of another
    // process repaints itself.
    if (TWinControl* host = Application().FindControl(HostWindow)) {
        host->Invalidate();
    }
}

void TfrmBaseGene::btnOkClick(TObject* /*sender*/) {}

void TfrmBaseGene::btnCancelClick(TObject* /*sender*/) {
    Close();
}

void TfrmBaseGene::btnInsertClick(TObject* /*sender*/) {
    // Leaving the active control runs its exit checks first.
    if (pnlCondition != nullptr && pnlCondition->CanFocus()) {
        pnlCondition->SetFocus();
    }
    if (Blocked) {
        return;
    }
    SaveScheme();
}

void TfrmBaseGene::btnOpenClick(TObject* /*sender*/) {}

void TfrmBaseGene::btnDeleteClick(TObject* /*sender*/) {}

void TfrmBaseGene::lstConditionKeyDown(TObject* /*sender*/, Word& /*key*/, TShiftState /*shift*/) {}

void TfrmBaseGene::lstConditionEdited(TObject* /*sender*/, TListItem* /*item*/,
                                      std::string& /*caption*/) {}

void TfrmBaseGene::WndProc(TMessage& message) {
    switch (message.Msg) {
    case CM_RELEASE:
        if (self_) {
            FreeForm();
            return;
        }
        break;
    case kLookupRequest:
        F2Lookup(VK_F2, reinterpret_cast<TWinControl*>(message.LParam));
        return;
    case CM_FOCUSCHANGED:
        LastFocused = GetActiveControl();
        break;
    case WM_MOVE:
        inherited::WndProc(message);
        RepaintHostWindow();
        return;
    default:
        break;
    }
    inherited::WndProc(message);
}

void TfrmBaseGene::F2Lookup(Word /*key*/, TWinControl* control) {
    if (control == nullptr || !control->CanFocus()) {
        return;
    }
    control->SetFocus();
    if (control == edPrintDate) {
        PickDate(*edPrintDate);
    }
}

void TfrmBaseGene::PickDate(TCustomEdit& edit) {
    if (!services::IsServicePresent(F2WindowObject)) {
        return;
    }
    // The service speaks stored dates ("YYYYMMDD"); the edit shows the
    // ERP's display format. Year codes 4 and 5 count the years from 1911.
    const std::string stored = DateToStored(edit.GetText());
    const std::string picked =
        services::ShowInputDay(F2WindowObject, DateFormatCode() >= 4,
                               services::IsValidStoredDate(stored) ? stored : std::string(),
                               DatabaseID)
            .value_or(std::string());
    if (picked.empty()) {
        return;
    }
    edit.SetText(services::IsValidStoredDate(picked)
                     ? services::FormatDisplayDate(DateFormatCode(), DateSeparatorText(),
                                                   services::StoredToDate(picked))
                     : picked);
}

// --- Keys ---

void TfrmBaseGene::FormKeyDown(TObject* /*sender*/, Word& key, TShiftState shift) {
    const bool ctrl = shift.Contains(ssCtrl);
    switch (key) {
    case VK_ESCAPE:
        Close();
        return;
    case VK_F1:
        ShowHelp();
        return;
    case VK_F2:
        F2Lookup(key, GetActiveControl());
        return;
    case Word('V'):
        if (shift == TShiftState{ssCtrl, ssAlt}) {
            ShellRequest request;
            request.verb = "properties";
            request.file = ModuleFileName();
            request.mask = SEE_MASK_INVOKEIDLIST;
            ShellExecuteEx(request);
        }
        return;
    case VK_TAB:
        if (ctrl) {
            SelectPage(!shift.Contains(ssShift));
            key = 0;
        }
        return;
    case VK_PRIOR:
    case VK_NEXT:
        if (ctrl) {
            SelectPage(key == VK_NEXT);
            key = 0;
        }
        return;
    default:
        return;
    }
}

void TfrmBaseGene::SelectPage(bool forward) {
    if (pgOption != nullptr) {
        pgOption->SelectNextPage(forward);
    }
}

bool TfrmBaseGene::KeepsEnter(const TControl* control) const {
    if (control == nullptr) {
        return false;
    }
    auto listed = [this](const TComponent* c) {
        return c != nullptr &&
               std::find(KeepsEnterList.begin(), KeepsEnterList.end(), c) != KeepsEnterList.end();
    };
    if (listed(control)) {
        return true;
    }
    if (auto* panel = As<controls::TSelectPanel>(control->Owner())) {
        return (control == &panel->FinalEdit() || control == &panel->List()) && listed(panel);
    }
    if (auto* group = As<controls::TKvRadioGroup>(control->Owner())) {
        return listed(group);
    }
    return false;
}

void TfrmBaseGene::GridEnter(TWinControl* control) {
    auto& grid = static_cast<TCustomGrid&>(*control);
    if (grid.GetCol() < grid.GetColCount() - 1) {
        grid.SetCol(grid.GetCol() + 1);
        return;
    }
    if (grid.GetRow() == grid.GetRowCount() - 1) {
        grid.SetRowCount(grid.GetRowCount() + 1);
    }
    grid.FocusCell(grid.GetFixedCols(), grid.GetRow() + 1);
}

void TfrmBaseGene::FormKeyPress(TObject* /*sender*/, char32_t& key) {
    if (key != U'\r') {
        return;
    }
    TWinControl* active = GetActiveControl();
    const auto* memo = As<TMemo>(active);
    // A memo takes line breaks on its first two lines only.
    const bool memoTakesEnter = memo != nullptr && memo->CaretLine() < 2;
    if (As<TDrawGrid>(active) != nullptr) {
        key = 0;
        GridEnter(active);
        return;
    }
    if (memoTakesEnter) {
        return;
    }
    key = 0;
    if (KeepsEnter(active)) {
        if (pgOption != nullptr && pgOption->GetActivePageIndex() < pgOption->PageCount() - 1) {
            SelectPage(true);
        }
        return;
    }
    Perform(WM_NEXTDLGCTL, 0, 0);
}

// --- Pages ---

void TfrmBaseGene::pgOptionChange(TObject* /*sender*/) {
    TTabSheet* page = pgOption != nullptr ? pgOption->GetActivePage() : nullptr;
    if (page == nullptr) {
        return;
    }
    const auto& order = page->TabList();
    const auto first = std::find_if(order.begin(), order.end(),
                                    [](const TWinControl* c) { return c->GetEnabled(); });
    if (first == order.end()) {
        return;
    }
    TWinControl* target = *first;
    if (auto* panel = As<controls::TSelectPanel>(target)) {
        target = panel->IsRangeActive() ? static_cast<TWinControl*>(&panel->BeginEdit())
                                        : static_cast<TWinControl*>(&panel->List());
    }
    if (target->CanFocus()) {
        target->SetFocus();
    }
}

void TfrmBaseGene::tsOption2Show(TObject* /*sender*/) {
    if (!systemPagePrepared_) {
        systemPagePrepared_ = true;
        ArrangeControls();
    }
}

void TfrmBaseGene::ArrangeControls() {
    if (tsOption2 != nullptr) {
        tsOption2->SetParentFont(true);
        tsOption2->GetFont()->SetSize(9);
    }
    SetWidth(std::max(GetWidth(), 315));
    SetHeight(std::max(GetHeight(), 110));
    if (lblToday != nullptr) {
        lblToday->SetLeft(8);
        lblToday->SetTop(12);
        lblToday->SetAutoSize(true);
    }
    if (edPrintDate != nullptr) {
        edPrintDate->SetBounds(60, 8, 85, edPrintDate->GetHeight());
    }
    if (btnPrintDate != nullptr) {
        btnPrintDate->Realign();
    }
}

// --- Host services ---

Variant TfrmBaseGene::QueryTable(const std::string& table, const std::string& queryNumber,
                                 const Variant& parameters) {
    if (!services::IsServicePresent(ValidatorObject)) {
        return Variant::Null();
    }
    services::ValidatorCall call;
    call.Table = Variant(table);
    call.QueryNumber = Variant(queryNumber);
    call.DatabaseID = Variant(DatabaseID);
    call.Value = Converter().ToServer(parameters);
    if (!services::QueryData(ValidatorObject, ProductID, Variant(DataRestriction), call)
             .value_or(false)) {
        return Variant::Null();
    }
    return Converted ? Converter().FromServer(call.Result) : call.Result;
}

Variant TfrmBaseGene::GetCounter(const std::string& name, const Variant& parameters) {
    if (!services::IsServicePresent(CounterObject)) {
        return Variant();
    }
    Variant value = parameters;
    return services::GetCounter(CounterObject, name, value, CompanyID, DatabaseID)
        .value_or(Variant());
}

} // namespace kvc::framework
