// TFormRobot: the steps a host drives the library's windows with (the
// controller's Drive, see "Driving" in plugin/controller.h), run on the
// library's own toolkit as its user would act: controls found by name on the
// front form, the toolkit's robot for clicks, keys and choices, the toolkit's
// reflection for properties, queued answers for message dialogs, and a log of
// the message dialogs shown.
#pragma once

#include "runtime/variant.h"
#include "toolkit/application.h"
#include "toolkit/testing/robot.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kvc::framework {
class TfrmBaseGene;
}

namespace kvc::plugin {

class TFormRobot {
public:
    // form answers the controller's form (null when there is none).
    explicit TFormRobot(std::function<framework::TfrmBaseGene*()> form);
    ~TFormRobot();
    TFormRobot(const TFormRobot&) = delete;
    TFormRobot& operator=(const TFormRobot&) = delete;

    // One step; raises EInvalidOperation (or the toolkit's error) when it
    // cannot run.
    Variant Drive(const Variant& step);

private:
    // The control a target names, and what a path names after it.
    struct Target {
        TControl* control = nullptr;
        std::string property; // "" for a bare target
    };

    TCustomForm& FrontForm() const;
    Target Resolve(const std::string& path) const;
    TControl& Control(const Variant& target) const;
    TWinControl& WinControl(const Variant& target) const;

    // The user's click on a control, or on an item of a menu.
    void Click(const std::string& target);
    void Select(TControl& control, const Variant& item);
    void Check(TControl& control, bool on);
    void QueueAnswers(const Variant& buttons);
    Variant Dialogs();
    Variant Log() const;
    // Paints the front form as its window shows it; with a file, also
    // writes the picture there.
    Variant Render(const std::optional<std::string>& file) const;
    void OnModal(TCustomForm& form);
    TCustomForm* WaitingModal() const;
    void Wait() const;

    std::function<framework::TfrmBaseGene*()> form_;
    TRobot robot_;
    // Installed after the robot's own hook, and so the one that runs.
    TScopedModalHook modalHook_;
    Variant hostHook_;
    std::vector<TWeakRef<TCustomForm>> hookedModals_;
    std::size_t dialogsReported_ = 0;
};

} // namespace kvc::plugin
