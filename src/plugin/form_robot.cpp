/*
 * Runs the host's Drive steps on the library's own windows: Drive reads the action name from
 * element 0 and hands the rest to one helper per action. Targets and property paths are resolved
 * by name on the front form, which is the modal form on top unless that is a message dialog, else
 * the controller's form. Clicks, keys, typing and choices go through the toolkit robot, and
 * properties go through the property-path reflection. The modal hook made at construction calls
 * the host's object for each modal form and keeps a stack of those forms, which "modalwaiting" and
 * "endmodal" read. dialogsReported_ counts the dialog records already returned, so each "dialogs"
 * step reports only newer ones.
 */
#include "plugin/form_robot.h"

#include "controls/kv_radio.h"
#include "controls/select_panel.h"
#include "framework/condition_form.h"
#include "runtime/dispatch.h"
#include "runtime/exceptions.h"
#include "runtime/strings.h"
#include "runtime/variant_array.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/list_view.h"
#include "toolkit/controls/menus.h"
#include "toolkit/controls/page_control.h"
#include "toolkit/controls/tab_set.h"
#include "toolkit/core/properties.h"
#include "toolkit/dialogs.h"
#include "toolkit/paint/render.h"
#include "toolkit/screen.h"
#include "toolkit/window_backend.h"

#include <array>
#include <span>
#include <utility>

namespace kvc::plugin {

namespace {

// The buttons whose names and modal results are mapped both ways; when two buttons share a result,
// it maps back to the first one listed.
constexpr std::array kButtons{mbYes,    mbNo,  mbOK,      mbCancel,   mbAbort, mbRetry,
                              mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp};

// The elements of an array in order; none for a value that is no array.
std::span<const Variant> Elements(const Variant& v) {
    return v.IsArray() ? v.Array().Elements() : std::span<const Variant>();
}

// Element i of a step (0 is its action); a missing one raises.
const Variant& Argument(const Variant& step, std::size_t i) {
    const std::span<const Variant> elements = Elements(step);
    // Drive has already rejected an empty step, so elements[0] exists when this message is built.
    if (i >= elements.size()) {
        throw EInvalidOperation("the step " + elements[0].AsString() + " needs " +
                                IntToStr(int(i)) + " argument(s)");
    }
    return elements[i];
}

// An unknown name raises rather than queuing some default answer.
TModalResult AnswerOfButton(const std::string& name) {
    for (TMsgDlgBtn button : kButtons) {
        if (SameText(ButtonName(button), name)) {
            return ButtonModalResult(button);
        }
    }
    throw EInvalidOperation("no dialog button named " + name);
}

// The name of the first listed button whose modal result is answer, or an empty string when none
// gives it.
std::string ButtonOfAnswer(TModalResult answer) {
    for (TMsgDlgBtn button : kButtons) {
        if (ButtonModalResult(button) == answer) {
            return std::string(ButtonName(button));
        }
    }
    return {};
}

// A selection panel's parts by the names a target gives them.
TControl* PanelPart(TControl& control, std::string_view part) {
    // Only a selection panel has parts; any other control yields null, so Resolve keeps the word
    // as part of the property path.
    auto* panel = As<controls::TSelectPanel>(&control);
    if (panel == nullptr) {
        return nullptr;
    }
    if (SameText(part, "begin")) {
        return &panel->BeginEdit();
    }
    if (SameText(part, "final")) {
        return &panel->FinalEdit();
    }
    if (SameText(part, "list")) {
        return &panel->List();
    }
    return nullptr;
}

// The form's own name is checked first, so a step can target the form itself; a component of that
// name that is not a control yields null.
TControl* FindControl(TCustomForm& form, std::string_view name) {
    if (SameText(form.GetName(), name)) {
        return &form;
    }
    return As<TControl>(form.FindComponent(name));
}

} // namespace

// dialogsReported_ starts at the log's current size, so the first "dialogs" step reports only
// dialogs shown after the robot was made.
TFormRobot::TFormRobot(std::function<framework::TfrmBaseGene*()> form)
    : form_(std::move(form)), modalHook_([this](TCustomForm& modal) { OnModal(modal); }),
      dialogsReported_(Application().DialogResponder().Log().size()) {}

TFormRobot::~TFormRobot() = default;

Variant TFormRobot::Drive(const Variant& step) {
    // A value that is no array, or an empty array, has no elements and fails here.
    if (Elements(step).empty()) {
        throw EInvalidOperation("a step is an array that begins with its action's name");
    }
    const std::string action = Argument(step, 0).AsString();
    auto text = [&](std::size_t i) { return Argument(step, i).AsString(); };
    if (action == "focus") {
        robot_.Focus(WinControl(Argument(step, 1)));
    } else if (action == "click") {
        Click(text(1));
    } else if (action == "type") {
        robot_.Type(text(1));
    } else if (action == "key") {
        // The shift argument is a bit set (1 Shift, 2 Alt, 4 Ctrl), so 5 presses the key with
        // Shift and Ctrl held.
        robot_.Press(Word(Argument(step, 1).AsInteger()),
                     TShiftState::FromBits(Argument(step, 2).AsInt64()));
    } else if (action == "select") {
        Select(Control(Argument(step, 1)), Argument(step, 2));
    } else if (action == "check") {
        Check(Control(Argument(step, 1)), Argument(step, 2).AsBoolean());
    } else if (action == "set" || action == "get") {
        // Resolve splits "edText.Text" into the control edText and the property Text; a bare name
        // leaves the property empty, which both set and get refuse.
        const Target target = Resolve(text(1));
        if (target.property.empty()) {
            throw EInvalidOperation(text(1) + " names no property");
        }
        if (action == "get") {
            return GetPropertyPath(target.control, target.property);
        }
        SetPropertyPath(target.control, target.property, Argument(step, 2));
    } else if (action == "answer") {
        QueueAnswers(Argument(step, 1));
    } else if (action == "dialogs") {
        return Dialogs();
    } else if (action == "log") {
        return Log();
    } else if (action == "render") {
        // Without a file the form is only painted, which gives a headless host its first paint.
        return Render(Elements(step).size() > 1 ? std::optional(text(1)) : std::nullopt);
    } else if (action == "modalhook") {
        // Any value is stored; OnModal calls it only when it is a dispatch object, so Null turns
        // the hook off.
        hostHook_ = Argument(step, 1);
    } else if (action == "modalwaiting") {
        return Variant(WaitingModal() != nullptr);
    } else if (action == "endmodal") {
        // Does nothing when no hooked form is waiting.
        if (TCustomForm* modal = WaitingModal()) {
            modal->SetModalResult(mrCancel);
        }
    } else if (action == "wait") {
        Wait();
    } else {
        throw EInvalidOperation("no step named " + action);
    }
    return Variant();
}

// A message dialog on top is passed over, so steps then target the controller's form; dialogs are
// handled through queued answers instead.
TCustomForm& TFormRobot::FrontForm() const {
    TCustomForm* modal = Screen().ModalForm();
    if (modal != nullptr && As<TMessageForm>(modal) == nullptr) {
        return *modal;
    }
    if (framework::TfrmBaseGene* form = form_()) {
        return *form;
    }
    throw EInvalidOperation("the plug-in has no form: open it first");
}

// Example: "sp01.begin.Color" gives name sp01 and rest "begin.Color"; if sp01 is a selection
// panel, the control becomes its begin edit and the property Color. For "edText.Text" the part
// lookup fails and "Text" stays the property.
TFormRobot::Target TFormRobot::Resolve(const std::string& path) const {
    const std::size_t dot = path.find('.');
    const std::string name = path.substr(0, dot);
    std::string rest = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    Target target;
    target.control = FindControl(FrontForm(), name);
    if (target.control == nullptr) {
        throw EInvalidOperation("no control named " + name);
    }
    const std::size_t next = rest.find('.');
    // rest.substr(0, npos) takes all of rest, so "sp01.list" yields the panel's list with no
    // property.
    if (TControl* part = PanelPart(*target.control, rest.substr(0, next))) {
        target.control = part;
        rest = next == std::string::npos ? std::string() : rest.substr(next + 1);
    }
    target.property = rest;
    return target;
}

// A path with a property names no control: "edText.Text" raises here.
TControl& TFormRobot::Control(const Variant& target) const {
    const Target resolved = Resolve(target.AsString());
    if (!resolved.property.empty()) {
        throw EInvalidOperation(target.AsString() + " names no control");
    }
    return *resolved.control;
}

TWinControl& TFormRobot::WinControl(const Variant& target) const {
    auto* control = As<TWinControl>(&Control(target));
    if (control == nullptr) {
        throw EInvalidOperation(target.AsString() + " cannot take the focus");
    }
    return *control;
}

void TFormRobot::Click(const std::string& target) {
    // Menu items are looked up as components first, because they are not controls; any other name
    // goes to Control, which raises for an unknown name.
    auto* item = As<TMenuItem>(FrontForm().FindComponent(target));
    if (item == nullptr) {
        robot_.Click(Control(Variant(target)));
        return;
    }
    // The user reaches an item of a pop-up menu only while the menu is up.
    auto* popup = As<TPopupMenu>(item->GetParentMenu());
    // An item of a non-popup menu is clicked directly.
    if (popup == nullptr) {
        item->Click();
    } else if (popup->IsPopped()) {
        popup->ChooseItem(*item);
    } else {
        throw EInvalidOperation("the menu of " + target + " is not popped up");
    }
}

void TFormRobot::Select(TControl& control, const Variant& item) {
    const bool byText = item.IsString();
    // Checks the index against the item count before use and raises with the control's name when
    // it is out of range.
    auto index = [&](int count) {
        const int i = item.AsInteger();
        if (i < 0 || i >= count) {
            throw EInvalidOperation(control.GetName() + " has no item " + IntToStr(i));
        }
        return i;
    };
    // A combo box takes an item by text or by index; the other kinds take only an index, so a text
    // falls through to the error below.
    if (auto* combo = As<TComboBox>(&control)) {
        if (byText) {
            robot_.ChooseItem(*combo, item.AsString());
        } else {
            robot_.ChooseItem(*combo, item.AsInteger());
        }
    } else if (auto* list = As<TListView>(&control); list != nullptr && !byText) {
        robot_.SelectRows(*list, {index(list->Items().Count())});
    } else if (auto* pages = As<TPageControl>(&control); pages != nullptr && !byText) {
        robot_.ClickTab(*pages->Pages(index(pages->PageCount())));
    } else if (auto* tabs = As<TTabSet>(&control); tabs != nullptr && !byText) {
        robot_.ClickTab(*tabs, item.AsInteger());
    } else if (auto* group = As<controls::TKvRadioGroup>(&control); group != nullptr && !byText) {
        robot_.Click(*group->Buttons(index(group->ButtonCount())));
    } else {
        throw EInvalidOperation("cannot select " + std::string(byText ? "a text" : "an index") +
                                " in " + std::string(control.ClassName()) + " " +
                                control.GetName());
    }
}

void TFormRobot::Check(TControl& control, bool on) {
    // Reads Checked through the property path, so any control that has a Checked property can be
    // checked.
    auto checked = [&] { return GetPropertyPath(&control, "Checked").AsBoolean(); };
    // A box with a grey state takes two clicks from there.
    for (int clicks = 0; clicks < 2 && checked() != on; ++clicks) {
        robot_.Click(control);
    }
    // Still wrong after two clicks means clicking does not reach that state, and the step fails.
    if (checked() != on) {
        throw EInvalidOperation("clicking " + control.GetName() + " does not make it " +
                                (on ? "checked" : "unchecked"));
    }
}

void TFormRobot::QueueAnswers(const Variant& buttons) {
    // All names are converted before any answer is queued, so one unknown name leaves the queue
    // unchanged.
    std::vector<TModalResult> answers;
    for (const Variant& button : Elements(buttons)) {
        answers.push_back(AnswerOfButton(button.AsString()));
    }
    for (TModalResult answer : answers) {
        robot_.AnswerNextDialog(answer);
    }
}

Variant TFormRobot::Dialogs() {
    const std::vector<TDialogRecord>& log = Application().DialogResponder().Log();
    if (dialogsReported_ > log.size()) {
        dialogsReported_ = 0; // someone cleared the log meanwhile
    }
    std::vector<Variant> shown;
    // Advancing the member as records are taken means each record is reported once, and the next
    // call starts after the last one returned.
    for (; dialogsReported_ < log.size(); ++dialogsReported_) {
        const TDialogRecord& d = log[dialogsReported_];
        // The type goes out as its enum name, such as mtError, and the answer as its button name,
        // or "" when no listed button gives it.
        shown.push_back(VarArrayOf({d.messageId, std::string(EnumInfoOf(d.type).NameOf(d.type)),
                                    d.caption, d.text, ButtonOfAnswer(d.answer)}));
    }
    return VarArrayOf(shown);
}

Variant TFormRobot::Log() const {
    // Reads the controller's form, not the front form, so it still works while a modal form is on
    // top.
    framework::TfrmBaseGene* form = form_();
    if (form == nullptr) {
        throw EInvalidOperation("the plug-in has no form: open it first");
    }
    return VarArrayOf({form->CodeLog(), form->TextLog()});
}

Variant TFormRobot::Render(const std::optional<std::string>& file) const {
    TCustomForm& form = FrontForm();
    if (file) {
        SaveToPng(form, *file);
    } else {
        RenderToBitmap(form);
    }
    // The reported width and height are read after painting.
    return VarArrayOf({form.GetName(), form.GetWidth(), form.GetHeight()});
}

void TFormRobot::OnModal(TCustomForm& form) {
    // Without a host dispatch object, the modal form runs its own loop untouched.
    if (!hostHook_.IsDispatch()) {
        return;
    }
    // Weak references let a form freed during the host's call read as null later.
    hookedModals_.emplace_back(&form);
    // Pop keeps the stack in step with nested modal forms: the form leaves the stack whether the
    // host's call returns or raises.
    struct Pop {
        std::vector<TWeakRef<TCustomForm>>& stack;
        ~Pop() { stack.pop_back(); }
    } pop{hookedModals_};
    hostHook_.Call("Modal", {Variant(form.GetName())});
}

TCustomForm* TFormRobot::WaitingModal() const {
    if (hookedModals_.empty()) {
        return nullptr;
    }
    // Only the innermost hooked form counts; it waits while it is alive, visible and still without
    // a modal result.
    TCustomForm* form = hookedModals_.back().Get();
    return form != nullptr && form->GetVisible() && form->GetModalResult() == mrNone ? form
                                                                                     : nullptr;
}

void TFormRobot::Wait() const {
    TWindowBackend* backend = Application().Backend();
    auto showing = [&] {
        framework::TfrmBaseGene* form = form_();
        return form != nullptr && form->GetVisible();
    };
    // Keeps waiting for input while the controller's form shows; it stops once the form is hidden
    // or gone or WaitForInput answers false, and returns at once when there is no backend.
    while (backend != nullptr && showing() && backend->WaitForInput(kBackendWaitMs)) {
    }
    // Runs the messages queued meanwhile, such as a closed form's release, before the step returns
    // to the host.
    Application().ProcessMessages();
}

} // namespace kvc::plugin
