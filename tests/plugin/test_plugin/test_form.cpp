#include "test_plugin/test_form.h"

#include "plugin/class_references.h"
#include "remote/socket_connection.h"
#include "runtime/dispatch.h"
#include "runtime/strings.h"
#include "services/utilities/sql_password.h"
#include "toolkit/core/class_builder.h"

#include <memory>

namespace kvc::testing {

namespace {

// What the test host calls to act on the form as its user would.
class FormDriver : public DispatchObject {
public:
    explicit FormDriver(TfrmTstRp1* form) : DispatchObject("TstRp1.FormDriver"), form_(form) {
        AddMethod("UserClose", 0, [this](DispatchArgs) {
            Form().Close();
            return Variant();
        });
        AddMethod("Cancel", 0, [this](DispatchArgs) {
            Form().ResultCode = 2;
            Form().btnCancel->Click();
            return Variant();
        });
        AddMethod("Submit", 1, [this](DispatchArgs a) {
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
            if (all.size() >= 2) {
                all.resize(all.size() - 2);
            }
            return Variant(StringReplace(all, "; ", "|", ReplaceFlags::ReplaceAll));
        });
    }

private:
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
    plugin::SetFormClass(TfrmTstRp1::StaticClassInfo());
    return true;
}();

} // namespace

// The handlers named like the base form's replace them in the definition's
// bindings, as a descendant's handler of the same name does; each calls the
// base form's first.
KVC_REGISTER_CLASS(TfrmTstRp1) {
    KVC_METHOD(FormShow);
    KVC_METHOD(FormHide);
    KVC_METHOD(FormDestroy);
    KVC_METHOD(btnOkClick);
    KVC_FIELD(edText);
}

TfrmTstRp1::TfrmTstRp1() {
    OnHide = TNotifyEvent::Bind<&TfrmTstRp1::FormHide>(this);
    auto* edit = Create<TEdit>(this);
    edit->SetName("edText");
    edit->SetParent(this);
}

void TfrmTstRp1::Record(std::string_view event) {
    if (LaunchExtra.IsDispatch()) {
        LaunchExtra.Call("Record", {std::string(event)});
    }
}

bool TfrmTstRp1::Launch(const Variant& params) {
    bool launched = inherited::Launch(params);
    if (LaunchExtra.IsDispatch()) {
        LaunchExtra.Call("Attach", {Variant(std::make_shared<FormDriver>(this))});
    }
    Record(launched ? "Launch true" : "Launch false");
    return launched;
}

void TfrmTstRp1::SetServerName(remote::TSocketConnection* connection) {
    connection->SetServerName("ReportCounterS.dmReportCounter");
}

void TfrmTstRp1::RunPreset(int mode) {
    Record("RunPreset " + IntToStr(mode));
    Close();
}

void TfrmTstRp1::FormShow(TObject* sender) {
    inherited::FormShow(sender);
    Record("FormShow");
}

void TfrmTstRp1::FormHide(TObject*) {
    Record("FormHide");
}

void TfrmTstRp1::FormDestroy(TObject* sender) {
    Record("FormDestroy");
    inherited::FormDestroy(sender);
}

void TfrmTstRp1::btnOkClick(TObject*) {
    Record("btnOkClick");
}

} // namespace kvc::testing
