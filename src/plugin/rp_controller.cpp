/*
 * Implements the controller the export hands out: it holds at most one form, created by Open from
 * the registered form class and freed by CloseForm or the destructor. Open replaces the form's
 * show, hide and destroy handlers with hooks that run the saved handlers and then notify the host.
 * FormDestroyed copies the form's result into the public fields and clears Form. Presets and
 * received data reach the form through PassPreset, which turns any failure into -1. The window
 * backend starts on the first Open when none is installed, and Drive makes the form robot on first
 * use.
 */
#include "plugin/rp_controller.h"

#include "framework/condition_form.h"
#include "platform/module.h"
#include "plugin/class_references.h"
#include "plugin/form_robot.h"
#include "runtime/utf8.h"
#include "runtime/variant_array.h"
#include "toolkit/application.h"
#include "toolkit/backend/backend_select.h"
#include "toolkit/core/class_builder.h"
#include "toolkit/screen.h"

namespace kvc::plugin {

namespace {

// The factory the export reaches through DLLControllerClass.
std::unique_ptr<TDLLBaseController> CreateRPCtrller() {
    return std::make_unique<TDLLRPCtrller>();
}

// Senders handed out through TControllerHooks are TObject pointers, so this cast restores them.
TObject* AsSender(TEventSender sender) {
    return static_cast<TObject*>(sender);
}

} // namespace

// Set when this unit is loaded, before a host can call anything.
TDLLControllerClass DLLControllerClass = &CreateRPCtrller;

KVC_REGISTER_CLASS(TControllerHooks) {
    KVC_METHOD(FormShown);
    KVC_METHOD(FormHidden);
    KVC_METHOD(FormDestroyed);
}

void TControllerHooks::FormShown(TObject* sender) {
    controller_->FormShown(sender);
}

void TControllerHooks::FormHidden(TObject* sender) {
    controller_->FormHidden(sender);
}

void TControllerHooks::FormDestroyed(TObject* sender) {
    controller_->FormDestroyed(sender);
}

TDLLRPCtrller::TDLLRPCtrller() = default;

TDLLRPCtrller::~TDLLRPCtrller() {
    // Closing through CloseForm while this object still exists lets the destroy hook run against a
    // live controller.
    if (Form != nullptr) {
        CloseForm();
    }
}

WideString TDLLRPCtrller::GetVersion() {
    return Form != nullptr ? ToUtf16(Form->VersionStamp) : WideString();
}

VariantBool TDLLRPCtrller::GetVisible() {
    return Form != nullptr && Form->GetVisible();
}

void TDLLRPCtrller::SetVisible(VariantBool show) {
    if (Form == nullptr) {
        return;
    }
    // Showing can run handlers that free the form; the guard tells whether Form may still be used
    // afterwards.
    TDestroyGuard guard(*Form);
    Form->SetVisible(show.AsBool());
    if (!show.AsBool() || !guard.Alive()) {
        return;
    }
    // A minimized form is restored, so a show request brings it up.
    if (Form->GetWindowState() == wsMinimized) {
        Form->SetWindowState(wsNormal);
    }
    // The toolkit's foreground window is the front form of the screen.
    if (Form->GetVisible()) {
        Screen().FormShown(Form);
    }
}

WindowHandle TDLLRPCtrller::GetHandle() {
    return Form != nullptr ? WindowHandle(Form->Handle()) : 0;
}

std::int32_t TDLLRPCtrller::Open(Variant params) {
    std::int32_t result = -1;
    if (Form == nullptr) {
        if (frmBaseGeneClass == nullptr) {
            throw Exception(InternalErrorText("frmBaseGeneClass"));
        }
        StartBackend();
        Form = framework::TfrmBaseGene::CreateFree(*frmBaseGeneClass);
        // An address inside this module gives the form the plug-in's own file name, not the
        // host's.
        Form->SetModuleFileName(ModuleFileNameOf(reinterpret_cast<const void*>(&CreateRPCtrller)));
        Form->AppObject = HostApp;
        // The host gets 0x100 before the form is launched.
        FormCreated(Form);
    }
    // Runs even for an existing form, so a second Open reinstalls any hook whose handler was
    // replaced since.
    TakeOverHandlers();
    // Only a successful Launch answers 0; a failed launch answers -1, and its posted close request
    // is handled later through ProcessMessages.
    if (Form != nullptr && Form->Launch(params)) {
        result = 0;
    }
    return result;
}

void TDLLRPCtrller::StartBackend() {
    // Does nothing when this controller already made a backend or the application already has one.
    if (backend_ || Application().Backend() != nullptr) {
        return;
    }
    backend_ = MakeBackendFromEnvironment();
    if (backend_) {
        // The backend stays installed in the application for as long as backendScope_ holds it.
        backendScope_.emplace(*backend_);
    }
}

void TDLLRPCtrller::TakeOverHandlers() {
    if (Form == nullptr) {
        return;
    }
    // A second Open on a live form finds its own hooks installed and keeps the
    // handlers saved the first time, so a hook never calls itself.
    auto takeOver = [&](TNotifyEvent& handler, TNotifyEvent& saved, TNotifyEvent hook) {
        if (handler != hook) {
            saved = handler;
            handler = hook;
        }
    };
    takeOver(Form->OnShow, SavedOnShow, TNotifyEvent::Bind<&TControllerHooks::FormShown>(&hooks_));
    takeOver(Form->OnHide, SavedOnHide, TNotifyEvent::Bind<&TControllerHooks::FormHidden>(&hooks_));
    takeOver(Form->OnDestroy, SavedOnDestroy,
             TNotifyEvent::Bind<&TControllerHooks::FormDestroyed>(&hooks_));
}

std::int32_t TDLLRPCtrller::PassPreset(const Variant& arg) {
    // A preset is the host's request, not a call the host can recover from:
    // whatever goes wrong inside answers -1.
    try {
        Form->ApplyPreset(arg);
        return 0;
    } catch (const std::exception&) {
        return -1;
    }
}

std::int32_t TDLLRPCtrller::SetPreset(Variant data) {
    if (Form == nullptr || data.IsNull() || !data.IsArray()) {
        return -1;
    }
    try {
        // Marks a preset with true and takes element 1 of the host's array; data from Receive is
        // marked false instead.
        return PassPreset(VarArrayOf({true, data[1]}));
    } catch (const std::exception&) {
        return -1;
    }
}

std::int32_t TDLLRPCtrller::Receive(std::int32_t kind, std::int32_t /*reserved*/, Variant data) {
    // Only kinds 5 and 9 are passed on; any other kind answers -1.
    if (Form == nullptr || (kind != 5 && kind != 9)) {
        return -1;
    }
    return PassPreset(VarArrayOf({false, data}));
}

Variant TDLLRPCtrller::ShowModal() {
    if (Form == nullptr) {
        // With no form, the host sees Cancel as the modal result.
        return Variant(std::int32_t(mrCancel));
    }
    return Variant(std::int32_t(Form->ShowModal()));
}

void TDLLRPCtrller::CloseForm() {
    // A form already being destroyed is skipped, so a CloseForm during its destruction does not
    // free it a second time.
    if (Form == nullptr || Form->IsDestroying()) {
        return;
    }
    Form->FreeForm();
}

std::int32_t TDLLRPCtrller::GetInfo(Variant& info) {
    if (Form == nullptr) {
        return -1;
    }
    info = VarArrayOf({Form->UserID, Form->CompanyID, Form->ProgramCode, Form->ProgramName});
    return 0;
}

bool TDLLRPCtrller::IsEmpty() {
    return Form == nullptr;
}

void TDLLRPCtrller::FormShown(TEventSender sender) {
    // The form's own handler runs before the host is notified.
    SavedOnShow(AsSender(sender));
    TDLLBaseController::FormShown(sender);
}

void TDLLRPCtrller::FormHidden(TEventSender sender) {
    SavedOnHide(AsSender(sender));
    TDLLBaseController::FormHidden(sender);
}

void TDLLRPCtrller::FormDestroyed(TEventSender sender) {
    // Form is cleared however the handlers below end.
    struct ClearForm {
        framework::TfrmBaseGene*& form;
        ~ClearForm() { form = nullptr; }
    } clear{Form};
    // The result is copied before the saved handler and the host's notification run, so 0x130
    // arrives with ReturnCode and ReturnValue final.
    if (Form != nullptr) {
        ReturnCode = Form->ResultCode;
        ReturnValue = Form->ResultValue;
        SavedOnDestroy(AsSender(sender));
    }
    TDLLBaseController::FormDestroyed(sender);
}

void TDLLRPCtrller::ProcessMessages() {
    Application().ProcessMessages();
}

Variant TDLLRPCtrller::Drive(const Variant& step) {
    if (!robot_) {
        // The robot reads Form through the lambda at each step, so it follows forms opened and
        // freed later.
        robot_ = std::make_unique<TFormRobot>([this] { return Form; });
    }
    return robot_->Drive(step);
}

} // namespace kvc::plugin
