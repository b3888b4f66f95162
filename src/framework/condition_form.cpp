/*
 * Registers the condition form's published components, handlers, events and properties, and
 * implements its construction without an owner, its release, the handling of host presets and
 * helpers for selection panels, phrases and the OK button. CreateFree makes a form that holds its
 * own ownership in self_, and FreeForm gives that ownership up to destroy it. ApplyPreset reads
 * the preset's mode and checks or loads its conditions through CheckOwnPreset or
 * LoadForeignPreset. It converts the program name once if the form was never converted, then
 * either runs the preset through RunPreset or clicks OK.
 */
#include "framework/condition_form.h"

#include "controls/db_label.h"
#include "controls/ext_page_control.h"
#include "controls/glyph_buttons.h"
#include "controls/select_panel.h"
#include "remote/object_broker.h"
#include "remote/socket_connection.h"
#include "runtime/dispatch.h"
#include "runtime/exceptions.h"
#include "runtime/strings.h"
#include "runtime/variant_array.h"
#include "services/host_services/host_services.h"
#include "services/utilities/texts.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/image_list.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/list_view.h"
#include "toolkit/controls/mask_edit.h"
#include "toolkit/controls/menus.h"
#include "toolkit/controls/page_control.h"
#include "toolkit/controls/panel.h"
#include "toolkit/controls/splitter.h"
#include "toolkit/controls/tool_bar.h"
#include "toolkit/core/class_builder.h"
#include "toolkit/core/properties.h"
#include "toolkit/data/client_data_set.h"

namespace kvc::framework {

namespace {

// An array that has elements and is neither Empty nor Null.
bool IsFilledArray(const Variant& v) {
    return v.IsArray() && v.Array().ElementCount() > 0;
}

// Whether a control named by a preset can hold a value the run reads.
bool HoldsValue(const TComponent& component) {
    const TClassInfo& cls = component.ClassType();
    // A control counts as holding a value when its class has any one of these four properties; the
    // search stops at the first found.
    for (std::string_view name : {"ItemIndex", "Checked", "Text", "Lines"}) {
        if (cls.FindProperty(name) != nullptr) {
            return true;
        }
    }
    return false;
}

} // namespace

KVC_REGISTER_CLASS(TfrmBaseGene) {
    KVC_FIELD(pnlCondition);
    KVC_FIELD(lblCondition);
    KVC_FIELD(ToolBar1);
    KVC_FIELD(btnInsert);
    KVC_FIELD(btnOpen);
    KVC_FIELD(btnDelete);
    KVC_FIELD(ToolButton1);
    KVC_FIELD(lstCondition);
    KVC_FIELD(Splitter1);
    KVC_FIELD(pgOption);
    KVC_FIELD(tsOption1);
    KVC_FIELD(tsOption2);
    KVC_FIELD(lblToday);
    KVC_FIELD(edPrintDate);
    KVC_FIELD(btnPrintDate);
    KVC_FIELD(Panel1);
    KVC_FIELD(btnOk);
    KVC_FIELD(btnCancel);
    KVC_FIELD(muOperation);
    KVC_FIELD(N2);
    KVC_FIELD(N3);
    KVC_FIELD(mnList);
    KVC_FIELD(N7);
    KVC_FIELD(N8);
    KVC_FIELD(N9);
    KVC_FIELD(N10);
    KVC_FIELD(MainMidas);
    KVC_FIELD(ObjBroker);
    KVC_FIELD(ClientDataSet1);
    KVC_FIELD(ImageList1);
    KVC_FIELD(ImageList2);
    KVC_METHOD(FormCreate);
    KVC_METHOD(FormShow);
    KVC_METHOD(FormClose);
    KVC_METHOD(FormResize);
    KVC_METHOD(FormKeyDown);
    KVC_METHOD(FormKeyPress);
    KVC_METHOD(btnOkClick);
    KVC_METHOD(btnInsertClick);
    KVC_METHOD(btnOpenClick);
    KVC_METHOD(btnDeleteClick);
    KVC_METHOD(lstConditionKeyDown);
    KVC_METHOD(lstConditionEdited);
    KVC_METHOD(pgOptionChange);
    KVC_METHOD(tsOption2Show);
    KVC_METHOD(FieldGetText);
    KVC_METHOD(FieldSetText);
    KVC_METHOD(ViewIconExecute);
    KVC_METHOD(ViewSmallIconExecute);
    KVC_METHOD(ViewListExecute);
    KVC_METHOD(ViewReportExecute);
    KVC_METHOD(ToolButton1Click);
    KVC_METHOD(pgOptionChanging);
    KVC_METHOD(FormDestroy);
    KVC_METHOD(btnCancelClick);
    c.Property("WantLog", &TfrmBaseGene::GetWantLog, &TfrmBaseGene::SetWantLog);
    KVC_METHOD(DateFieldEnter);
    KVC_METHOD(DateFieldExit);
    KVC_METHOD(RequiredExit);
    // Read-only: the form installs its own handlers at creation.
    c.Event("OnDateFieldEnter", &TfrmBaseGene::onDateFieldEnter_).setEvent = nullptr;
    c.Event("OnDateFieldExit", &TfrmBaseGene::onDateFieldExit_).setEvent = nullptr;
    c.Event("OnRequiredExit", &TfrmBaseGene::onRequiredExit_).setEvent = nullptr;
}

TfrmBaseGene::TfrmBaseGene() : VersionStamp(kVersionStamp) {}

TfrmBaseGene* TfrmBaseGene::CreateFree(const TClassInfo& cls) {
    // The class is checked before anything is created, so a wrong class raises without making an
    // object.
    if (!cls.InheritsFrom(StaticClassInfo())) {
        throw EComponentError(std::string(cls.Name()) + " is not a TfrmBaseGene class");
    }
    TOwned<TComponent> created = TComponent::CreateInstance(cls);
    // The cast is valid because cls was just checked to inherit from TfrmBaseGene.
    TOwned<TfrmBaseGene> form(static_cast<TfrmBaseGene*>(created.release()));
    form->AfterConstruction();
    TfrmBaseGene* raw = form.get();
    // From here the form owns itself; the returned pointer does not own it.
    raw->self_ = std::move(form);
    return raw;
}

void TfrmBaseGene::FreeForm() {
    // A second call finds self_ empty and does nothing, as does a call during destruction.
    if (IsDestroying() || !self_) {
        return;
    }
    // The holder goes out of scope last: the form is gone when this returns.
    TOwned<TfrmBaseGene> holder = std::move(self_);
    // self_ was emptied by the move before this reset, so the destructor never runs while the
    // member being destroyed still holds the form.
    holder.reset();
}

void TfrmBaseGene::ApplyPreset(const Variant& arg) {
    // arg[1] is the V of [flag, V]; a V that is no array ends the preset with nothing changed.
    const Variant& preset = arg[1];
    if (!preset.IsArray()) {
        return;
    }
    int mode = preset[0].AsInteger();
    // Modes 0 and 1 keep the confirmation; mode 2 or higher turns it off.
    showConfirmation_ = mode == 0 || mode == 1;
    presetLoaded_ = false;
    bool accepted = false;
    const Variant& body = preset[1];
    if (IsFilledArray(body) && IsFilledArray(body[1])) {
        // body[0] picks the format, and LoadForeignPreset accepts nothing here. Mode 0 is never
        // counted as loaded, even when accepted.
        accepted = body[0].AsBoolean() ? CheckOwnPreset(body[1]) : LoadForeignPreset(body[1]);
        presetLoaded_ = accepted && mode != 0;
    }
    // A preset may come before the form was ever shown: what it runs or
    // closes shows the texts in the user's code page all the same.
    if (!Converted) {
        ConvertOnce();
        // Only source code page 950 converts the program name and rebuilds the caption.
        if (SourceCodePage() == "950") {
            ProgramName = Converter().GBToBig5(ProgramName);
            SetCaptionName(ProgramName);
        }
    }
    // An accepted mode 4 calls RunPreset(4); an accepted mode 1 or 2 clicks OK. Mode 0, or any
    // preset not accepted, does neither.
    if (mode > 2 && accepted) {
        RunPreset(mode);
    } else if (presetLoaded_) {
        ClickOk();
    }
}

bool TfrmBaseGene::CheckOwnPreset(const Variant& conditions) {
    // Empty or Null conditions fail without showing the warning.
    if (conditions.IsEmpty() || conditions.IsNull()) {
        return false;
    }
    bool passed = false;
    try {
        const Variant& names = conditions[0];
        const VarArray& list = names.Array();
        // An empty name list fails; each entry gives its control name in element 1.
        passed = list.ElementCount() > 0;
        for (const Variant& entry : list.Elements()) {
            if (!passed) {
                break;
            }
            bool ok = false;
            // A failure while reading one entry counts as that entry failing, and the loop stops
            // at the first failure.
            try {
                TComponent* c = FindComponent(entry[1].AsString());
                ok = c != nullptr && HoldsValue(*c);
            } catch (const Exception&) {
                ok = false;
            }
            passed = ok;
        }
    } catch (const EVariantError&) {
        passed = false;
    }
    if (!passed) {
        ShowMessages("W;000014");
    }
    return passed;
}

void TfrmBaseGene::SetCaptionName(const std::string& name) {
    CaptionName = name;
    // A module that is no library gets the "sExeVer" language text appended.
    if (!IsLibrary()) {
        CaptionName += LangText("TfrmBaseGene", "sExeVer", true, "[您现在运行的是Exe版本!]");
    }
    SetCaption(CaptionName + "[" + CompanyTitle + "]");
}

bool TfrmBaseGene::LoadForeignPreset(const Variant& /*conditions*/) {
    return false;
}

void TfrmBaseGene::RunPreset(int /*mode*/) {}

void TfrmBaseGene::FillPanelComposed(TWinControl* part, const Variant& rows,
                                     const std::string& separator) {
    // A null part, or a part whose owner is not a TSelectPanel, leaves everything unchanged.
    auto* panel = part != nullptr ? As<controls::TSelectPanel>(part->Owner()) : nullptr;
    if (panel == nullptr) {
        return;
    }
    for (const Variant& row : rows.Array().Elements()) {
        // Rows may have any low bound: the code sits at that bound, the number right after it.
        // Short values give 4 characters, the separator, then 11.
        const int code = VarArrayLowBound(row, 1);
        const std::string text = services::PadRight(row[code].AsString(), 4) + separator +
                                 services::PadRight(row[code + 1].AsString(), 11);
        // With UserChoice only the first row is used and the method returns; otherwise each row
        // becomes a one-column row through AddRow.
        if (panel->GetUserChoice()) {
            SetStrPropertyByName(part, "Text", text);
            return;
        }
        panel->AddRow({text});
    }
}

bool TfrmBaseGene::CancelIsActive() const {
    TWinControl* active = GetActiveControl();
    // The null check keeps a form without btnCancel from matching when no control is active.
    return active != nullptr && active == FindComponent("btnCancel");
}

void TfrmBaseGene::PickPhrase(TControl* control) {
    if (control == nullptr || !services::IsServicePresent(F2WindowObject)) {
        return;
    }
    Variant user(UserID);
    Variant database(DatabaseID);
    std::string phrase =
        services::GetPhrase(F2WindowObject, user, database, Handle()).value_or(std::string());
    if (Converted) {
        phrase = Converter().FromServer(Variant(phrase)).AsString();
    }
    if (!phrase.empty()) {
        SetStrPropertyByName(control, "Text", phrase);
    }
}

void TfrmBaseGene::ClickOk() {
    // Found by name, so a form without btnOk does nothing.
    if (auto* ok = As<TControl>(FindComponent("btnOk"))) {
        ok->Click();
    }
}

} // namespace kvc::framework
