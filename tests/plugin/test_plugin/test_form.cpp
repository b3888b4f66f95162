/*
 * Implements the test plug-in's report form and the driver object a test host uses to act on it.
 * Launch sets up the conditions after the inherited launch; when launch element LaunchExtra is an
 * automation object, it hands that object a FormDriver and every recorded event. The driver holds
 * only a weak reference to the form, so a call made after the form is gone fails as an EOleError
 * instead of touching freed memory. FillLabels and FillValues fill condition slots 1 to 5 in the
 * same order. ed01Exit and F2Lookup together keep the factory code and its warehouse panel
 * consistent.
 */
#include "test_plugin/test_form.h"

#include "controls/glyph_buttons.h"
#include "controls/select_panel.h"
#include "plugin/class_references.h"
#include "runtime/dispatch.h"
#include "runtime/exceptions.h"
#include "runtime/strings.h"
#include "runtime/variant_array.h"
#include "services/utilities/sql_password.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/mask_edit.h"
#include "toolkit/core/class_builder.h"

#include <memory>

namespace kvc::testing {

namespace {

// The report's own conditions: factory, warehouses, cut-off date, title and
// remark.
constexpr int kConditions = 5;

// What the test host calls to act on the form as its user would.
class FormDriver : public DispatchObject {
public:
    explicit FormDriver(TfrmTstRp1* form) : DispatchObject("TstRp1.FormDriver"), form_(form) {
        // Each action reaches the form through Form(), so a driver that outlives its form throws
        // on use.
        AddMethod("UserClose", 0, [this](DispatchArgs) {
            Form().Close();
            return Variant();
        });
        AddMethod("Cancel", 0, [this](DispatchArgs) {
            // The result code is set before the click, so the cancel handler sees 2.
            Form().ResultCode = 2;
            Form().btnCancel->Click();
            return Variant();
        });
        AddMethod("Submit", 1, [this](DispatchArgs a) {
            // Code and value are stored before Close, so whatever runs on close sees the submitted
            // result.
            Form().ResultCode = 1;
            Form().ResultValue = a[0].Value();
            Form().Close();
            return Variant();
        });
        AddMethod("Minimize", 0, [this](DispatchArgs) {
            Form().SetWindowState(wsMinimized);
            return Variant();
        });
        // A stored password that does not decode: the library reports it to
        // the exception report file.
        AddMethod("DecodePassword", 1, [](DispatchArgs a) {
            return Variant(services::DecodeSQLSa(a[0].Value().AsString()));
        });
        // The name the program table would give the program.
        AddMethod("NameProgram", 1, [this](DispatchArgs a) {
            Form().ProgramName = a[0].Value().AsString();
            return Variant();
        });
        AddProperty("WindowState", [this] { return Variant(int(Form().GetWindowState())); });
        AddProperty("Caption", [this] { return Variant(Form().GetCaption()); });
        AddProperty("OkCaption", [this] { return Variant(Form().btnOk->GetCaption()); });
        AddProperty("Active", [this] { return Variant(Form().IsActive()); });
        AddProperty("ShowConfirmation", [this] { return Variant(Form().ShowConfirmation()); });
        AddProperty("PresetLoaded", [this] { return Variant(Form().PresetLoaded()); });
        AddProperty("Messages", [this] {
            // The code log's entries, each followed by "; ", joined by "|".
            std::string all = Form().CodeLog();
            // Drops the final "; " separator; a log shorter than two characters is left as it is.
            if (all.size() >= 2) {
                all.resize(all.size() - 2);
            }
            // Example: "Launch true; FormShow; " becomes "Launch true; FormShow", then "Launch
            // true|FormShow".
            return Variant(StringReplace(all, "; ", "|", ReplaceFlags::ReplaceAll));
        });
    }

private:
    // Every driver member goes through here; the weak reference is what turns a destroyed form
    // into an error.
    TfrmTstRp1& Form() {
        TfrmTstRp1* form = form_.Get();
        if (form == nullptr) {
            throw EOleError("the form is gone");
        }
        return *form;
    }

    TWeakRef<TfrmTstRp1> form_;
};

// The library's main block: binds the form class once every unit is loaded.
const bool formClassBound = [] {
    // Runs during static initialisation of the library, before any form is made; the bool exists
    // only to force the call.
    plugin::SetFormClass(TfrmTstRp1::StaticClassInfo());
    return true;
}();

} // namespace

// The handlers named like the base forms' replace them in the definition's
// bindings, as a descendant's handler of the same name does; each calls the
// inherited one.
KVC_REGISTER_CLASS(TfrmTstRp1) {
    // Fields and handlers are registered by the names they have in the class.
    KVC_FIELD(lbl01);
    KVC_FIELD(ed01);
    KVC_FIELD(F2Button1);
    KVC_FIELD(sp02);
    KVC_FIELD(lbl03);
    KVC_FIELD(med03);
    KVC_FIELD(F2Button3);
    KVC_FIELD(lblTitle);
    KVC_FIELD(edTitle);
    KVC_FIELD(lblText);
    KVC_FIELD(edText);
    KVC_METHOD(FormShow);
    KVC_METHOD(FormHide);
    KVC_METHOD(FormDestroy);
    KVC_METHOD(btnOkClick);
    KVC_METHOD(ed01Exit);
}

TfrmTstRp1::TfrmTstRp1() = default;

void TfrmTstRp1::Record(std::string_view event) {
    // Without a recorder in the launch parameters, recording does nothing.
    if (LaunchExtra.IsDispatch()) {
        LaunchExtra.Call("Record", {std::string(event)});
    }
}

void TfrmTstRp1::SetProgramDefaults() {
    // The inherited defaults come first, then five conditions and med03 marked as a date field.
    inherited::SetProgramDefaults();
    SetConditionCount(kConditions);
    SetDateFields("med03");
}

bool TfrmTstRp1::Launch(const Variant& params) {
    // The inherited result stands unless one of the steps below throws.
    bool launched = inherited::Launch(params);
    try {
        ed01->SetMaxLength(6);
        std::string unused;
        // The text the check fills in is not used.
        CheckDateField(med03, true, unused);
        // A title the user may change but not leave empty: the program's
        // name (a text of the database, shown in the interface's script),
        // its code when the program table has none.
        edTitle->SetText(ProgramName.empty()
                             ? ProgramCode
                             : Converter().FromServer(Variant(ProgramName)).AsString());
        // The title is marked required only after it has been given a value.
        SetRequiredFields("edTitle");
    } catch (const Exception& e) {
        // A failure is shown to the user and makes the launch report false, but the driver is
        // still attached below.
        ErrorText(e.Message());
        launched = false;
    }
    if (LaunchExtra.IsDispatch()) {
        // The driver is owned by the shared pointer inside the Variant; it never owns the form.
        LaunchExtra.Call("Attach", {Variant(std::make_shared<FormDriver>(this))});
    }
    Record(launched ? "Launch true" : "Launch false");
    return launched;
}

void TfrmTstRp1::RunPreset(int mode) {
    // For example, mode 3 records "RunPreset 3" before the form closes.
    Record("RunPreset " + IntToStr(mode));
    Close();
}

bool TfrmTstRp1::FillLabels(Variant& labels, int n) {
    if (!inherited::FillLabels(labels, n)) {
        return false;
    }
    // Each slot pairs a label caption with its control's name, in the slot order FillValues uses.
    labels[1] = VarArrayOf({lbl01->GetCaption(), "ed01"});
    labels[2] = VarArrayOf({sp02->GetCaption(), "sp02"});
    labels[3] = VarArrayOf({lbl03->GetCaption(), "med03"});
    labels[4] = VarArrayOf({lblTitle->GetCaption(), "edTitle"});
    labels[5] = VarArrayOf({lblText->GetCaption(), "edText"});
    return true;
}

bool TfrmTstRp1::FillValues(Variant& values, int n) {
    if (!inherited::FillValues(values, n)) {
        return false;
    }
    values[1] = ed01->GetText();
    // The panel writes its own value into slot 2.
    PutSelectPanel(*sp02, values, 2);
    values[3] = DateToStored(med03->GetText());
    values[4] = edTitle->GetText();
    values[5] = edText->GetText();
    return true;
}

void TfrmTstRp1::F2Lookup(Word key, TWinControl* control) {
    // The inherited lookup always runs; the lookups below run only for a control that can take the
    // focus.
    inherited::F2Lookup(key, control);
    if (control == nullptr || !control->CanFocus()) {
        return;
    }
    if (control == ed01) {
        const Variant answer =
            LookupData("CMSMB", "01", VarArrayOf({""}), Variant(ed01->GetText()), false);
        // Only the first element of the first row is used; an empty or non-array answer leaves
        // ed01 unchanged.
        if (answer.IsArray() && answer.Array().ElementCount() > 0) {
            const Variant& row = answer[VarArrayLowBound(answer, 1)];
            if (row.IsArray()) {
                ed01->SetText(VarToStr(row[VarArrayLowBound(row, 1)]));
            }
        }
    } else if (control->Owner() == sp02) {
        // The warehouse lookup is filtered by the factory code currently in ed01.
        LookupIntoPanel(control, "CMSMC", false, Variant(), VarArrayOf({ed01->GetText()}), "01");
    } else if (control == med03) {
        PickDate(*med03);
    }
}

void TfrmTstRp1::ed01Exit(TObject* /*sender*/) {
    const std::string factory = ed01->GetText();
    // Cleared first, so an empty factory is accepted without a check.
    Blocked = false;
    if (!factory.empty()) {
        Variant found;
        Blocked = !CheckConditionValue("CMSMB", "01", "E", 0, VarArrayOf({factory}), found);
    }
    if (Blocked) {
        // A refused code keeps the focus and selects its text; lastFactory_ is not updated, so the
        // next exit still compares against the last accepted code.
        ed01->SetFocus();
        ed01->SelectAll();
        return;
    }
    // Example: leaving "A" and then "B" clears the panel; leaving "B" a second time does not.
    // Emptying the field after "A" also clears it.
    if (factory != lastFactory_) {
        sp02->ClearList();
    }
    lastFactory_ = factory;
}

void TfrmTstRp1::FormShow(TObject* sender) {
    inherited::FormShow(sender);
    Record("FormShow");
}

void TfrmTstRp1::FormHide(TObject*) {
    Record("FormHide");
}

void TfrmTstRp1::FormDestroy(TObject* sender) {
    // Recorded before the inherited teardown runs.
    Record("FormDestroy");
    inherited::FormDestroy(sender);
}

void TfrmTstRp1::btnOkClick(TObject* sender) {
    // Recorded before the inherited OK handling runs.
    Record("btnOkClick");
    inherited::btnOkClick(sender);
}

} // namespace kvc::testing
