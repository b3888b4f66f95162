// TDLLRPCtrller: the controller of one report program. It creates the report
// form from frmBaseGeneClass, hooks the form's show, hide and destroy
// handlers to raise the notifications, and passes presets on.
#pragma once

#include "plugin/controller.h"
#include "toolkit/application.h"
#include "toolkit/core/component.h"
#include "toolkit/core/event.h"

#include <memory>
#include <optional>

namespace kvc::framework {
class TfrmBaseGene;
}

namespace kvc {
class TWindowBackend;
}

namespace kvc::plugin {

class TDLLRPCtrller;
class TFormRobot;

// The handlers the controller installs on its form. Form events call
// published methods of toolkit objects, and the controller (a host contract
// class) is none, so this small object stands in for it and forwards each
// event to the controller's slot.
class TControllerHooks : public TObject {
    KVC_CLASS(TControllerHooks, TObject)
public:
    explicit TControllerHooks(TDLLRPCtrller* controller = nullptr) : controller_(controller) {}

    void FormShown(TObject* sender);
    void FormHidden(TObject* sender);
    void FormDestroyed(TObject* sender);

private:
    TDLLRPCtrller* controller_;
};

class TDLLRPCtrller : public TDLLBaseController {
public:
    TDLLRPCtrller();
    ~TDLLRPCtrller() override;

    WideString GetVersion() override;
    VariantBool GetVisible() override;
    void SetVisible(VariantBool show) override;
    WindowHandle GetHandle() override;
    std::int32_t Open(Variant params) override;
    std::int32_t SetPreset(Variant data) override;
    std::int32_t Receive(std::int32_t kind, std::int32_t reserved, Variant data) override;
    Variant ShowModal() override;
    void CloseForm() override;
    std::int32_t GetInfo(Variant& info) override;
    bool IsEmpty() override;
    void FormShown(TEventSender sender) override;
    void FormHidden(TEventSender sender) override;
    void FormDestroyed(TEventSender sender) override;
    void ProcessMessages() override;
    Variant Drive(const Variant& step) override;

    // The form this controller created; null before Open and once the form is
    // destroyed.
    framework::TfrmBaseGene* Form = nullptr;
    TNotifyEvent SavedOnShow;
    TNotifyEvent SavedOnHide;
    TNotifyEvent SavedOnDestroy;

private:
    void TakeOverHandlers();
    std::int32_t PassPreset(const Variant& arg);
    // Real windows when KVC_BACKEND asks for them and no backend runs yet.
    void StartBackend();

    TControllerHooks hooks_{this};
    std::unique_ptr<TWindowBackend> backend_;
    std::optional<TScopedBackend> backendScope_;
    std::unique_ptr<TFormRobot> robot_; // made by the first Drive
};

} // namespace kvc::plugin
