/*
 * Runs a form's lifecycle: creation from its definitions, showing and hiding, activation, keyboard
 * focus, closing and the modal loop. Focus is held in two fields. activeControl_ is the control
 * the form wants focused, and focused_ is the deepest control that has received its enter notice.
 * Most steps call user event handlers that may destroy the form or start another focus change, so
 * each step re-checks a TDestroyGuard afterwards, and focusGeneration_ marks when a focus change
 * has been overtaken. Release only posts CM_RELEASE; WndProc frees or hides the form when that
 * message arrives.
 */
#include "toolkit/form.h"

#include "toolkit/application.h"
#include "toolkit/core/class_builder.h"
#include "toolkit/forms/form_loader.h"
#include "toolkit/screen.h"
#include "toolkit/window_backend.h"

namespace kvc {

namespace {

// The error that SetActiveControl and SetFocusToForm throw when focus cannot be given.
constexpr const char* kCannotFocus = "Cannot focus a disabled or invisible window";

// Walks up the parent chain from inner. It is true when inner is outer itself or lies anywhere
// inside it, and false for a null inner.
bool Contains(const TControl* outer, const TControl* inner) {
    for (const TControl* c = inner; c != nullptr; c = c->Parent()) {
        if (c == outer) {
            return true;
        }
    }
    return false;
}

// Clears a flag however the scope is left.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

} // namespace

KVC_REGISTER_CLASS(TCustomForm) {}

// The TControl setter is used so that no Screen notification is sent for a form that has not been
// shown yet.
TCustomForm::TCustomForm() {
    TControl::SetVisible(false);
    SetBounds(0, 0, 320, 240);
    Screen().AddForm(this);
}

// fsCreating is set only while the definitions are read. The guard is needed because OnCreate may
// destroy the form.
void TCustomForm::AfterConstruction() {
    formState_.Include(fsCreating);
    ReadFormDefinitions(*this);
    formState_.Exclude(fsCreating);
    TDestroyGuard guard(*this);
    DoCreate();
    // A definition that makes the form visible shows it once it is created.
    if (guard.Alive() && GetVisible() && !active_) {
        // The visible flag that was read is reset first, because SetVisible returns early when the
        // value is unchanged. This way Show runs the full hidden-to-visible path.
        TControl::SetVisible(false);
        Show();
    }
}

void TCustomForm::DoCreate() {
    OnCreate(this);
}

void TCustomForm::DoShow() {
    OnShow(this);
}

void TCustomForm::DoHide() {
    OnHide(this);
}

void TCustomForm::DoClose(TCloseAction& action) {
    OnClose(this, action);
}

// OnCloseQuery vetoes the close by clearing canClose; without a handler that clears it, the form
// may close.
bool TCustomForm::CloseQuery() {
    bool canClose = true;
    OnCloseQuery(this, canClose);
    return canClose;
}

// Example: a bsSizeable form of 320x240 has a client area of 312 by 240 - 8 - 19 = 213.
int TCustomForm::FrameWidth() const {
    switch (borderStyle_) {
    case bsNone:
        return 0;
    case bsSizeable:
    case bsSizeToolWin:
        return 4;
    default:
        return 3;
    }
}

int TCustomForm::CaptionHeight() const {
    switch (borderStyle_) {
    case bsNone:
        return 0;
    case bsToolWindow:
    case bsSizeToolWin:
        return 16;
    default:
        return 19;
    }
}

TRect TCustomForm::ClientRect() const {
    return {0, 0, GetWidth() - 2 * FrameWidth(), GetHeight() - 2 * FrameWidth() - CaptionHeight()};
}

// This is the inverse of ClientRect, so setting ClientWidth 312 on a bsSizeable form makes Width
// 320.
void TCustomForm::SetClientWidth(int width) {
    SetWidth(width + 2 * FrameWidth());
}

void TCustomForm::SetClientHeight(int height) {
    SetHeight(height + 2 * FrameWidth() + CaptionHeight());
}

bool TCustomForm::CanFocus() const {
    return GetVisible() && GetEnabled();
}

// A control is accepted only if it sits on this form and is not the form itself. While the form is
// loading, a control that cannot focus is accepted too. Null clears the choice. The choice is only
// recorded, and focus moves only when the form is active and not loading.
void TCustomForm::SetActiveControl(TWinControl* control) {
    if (control != nullptr && (control == this || control->GetParentForm() != this ||
                               (!IsLoading() && !control->CanFocus()))) {
        throw EInvalidOperation(kCannotFocus);
    }
    activeControl_ = control;
    if (!IsLoading() && active_ && control != focused_) {
        SetFocusedControl(control);
    }
}

// For an inactive form the control is only recorded, then the form itself is made active. Activate
// later focuses activeControl_.
void TCustomForm::FocusControl(TWinControl* control) {
    bool wasActive = active_;
    SetActiveControl(control);
    if (!wasActive) {
        SetFocusToForm();
    }
}

// An active form returns at once. Otherwise a hidden or disabled form throws, and a focusable one
// is reported to Screen().FormShown.
void TCustomForm::SetFocusToForm() {
    if (active_) {
        return;
    }
    if (!GetVisible() || !GetEnabled()) {
        throw EInvalidOperation(kCannotFocus);
    }
    Screen().FormShown(this);
}

void TCustomForm::SetFocusedControl(TWinControl* control) {
    // Every call takes a new generation. If a handler run from CM_FOCUSCHANGED, DoExit or DoEnter
    // starts another focus change, the generation moves on, and moved() makes this outer call stop
    // instead of sending notices for a focus target that is out of date.
    unsigned generation = ++focusGeneration_;
    activeControl_ = control;
    TDestroyGuard guard(*this);
    auto moved = [&] { return !guard.Alive() || generation != focusGeneration_; };
    Perform(CM_FOCUSCHANGED, 0, LPARAM(control));
    if (moved()) {
        return;
    }
    // Exit notices from the old control up to (not including) the first
    // container of the new one.
    while (focused_ != nullptr && !focused_->ContainsControl(control)) {
        TWinControl* leaving = focused_;
        // focused_ climbs one parent per exit notice. A control placed directly on the form climbs
        // to nullptr, which stands for the form itself.
        focused_ = leaving->Parent() == this ? nullptr : leaving->Parent();
        // Focus shows (focus rectangle, selection), so both ends repaint.
        leaving->Invalidate();
        leaving->DoExit();
        if (moved()) {
            return;
        }
    }
    // Enter notices from below the common container down to the new control.
    while (control != nullptr && focused_ != control) {
        // Finds the topmost ancestor of control just below focused_, or below the form. Example:
        // for form > panel > edit with focused_ null, the first pass enters panel and the second
        // pass enters edit.
        TWinControl* next = control;
        TWinControl* base = focused_;
        while (next->Parent() != nullptr && next->Parent() != base && next->Parent() != this) {
            next = next->Parent();
        }
        focused_ = next;
        next->Invalidate();
        next->DoEnter();
        if (moved()) {
            return;
        }
    }
}

// Acts only for an active form that has nothing focused. If no control is chosen, or the chosen
// one cannot focus, it searches from the start for the first control that can.
void TCustomForm::FocusInitialControl() {
    if (focused_ != nullptr || !active_) {
        return;
    }
    TWinControl* target = activeControl_;
    if (target == nullptr || !target->CanFocus()) {
        target = FindNextControl(nullptr, true, true, false);
    }
    if (target != nullptr) {
        SetFocusedControl(target);
    }
}

// When a control is being removed and focused_ lies inside it, focused_ jumps to the control's
// parent so that no exit notice reaches the removed control. If the active control lies inside it,
// an active live form moves focus to itself, with exit notices; otherwise the reference is simply
// dropped.
void TCustomForm::DefocusControl(TControl* control, bool removing) {
    if (control == nullptr) {
        return;
    }
    if (removing && focused_ != nullptr && Contains(control, focused_)) {
        TWinControl* parent = control->Parent();
        focused_ = (parent == nullptr || parent == this) ? nullptr : parent;
    }
    if (activeControl_ != nullptr && Contains(control, activeControl_)) {
        // The focus goes to the form itself, with the exit notices of the
        // controls it leaves.
        if (active_ && !IsDestroying() && !IsLoading()) {
            SetFocusedControl(nullptr);
        } else {
            activeControl_ = nullptr;
        }
    }
}

void TCustomForm::Activate() {
    if (active_) {
        return;
    }
    active_ = true;
    Invalidate(); // the caption bar shows whether the form is active
    formState_.Include(fsActivated);
    TDestroyGuard guard(*this);
    OnActivate(this);
    // OnActivate may destroy or deactivate the form. During SetVisible's showing phase (fsShowing)
    // focus is left to SetVisible, which focuses after OnShow has run.
    if (!guard.Alive() || !active_ || formState_.Contains(fsShowing)) {
        return;
    }
    if (activeControl_ != nullptr && activeControl_ != focused_) {
        SetFocusedControl(activeControl_);
    } else {
        FocusInitialControl();
    }
}

void TCustomForm::Deactivate() {
    if (!active_) {
        return;
    }
    active_ = false;
    Invalidate();
    OnDeactivate(this);
}

// Only the four centring positions move the form; any other position keeps its bounds. If the form
// would centre on itself, the screen is used instead. Example: a 320x240 form on a 1024x768 screen
// goes to 352, 264.
void TCustomForm::PlaceOnScreen() {
    const TControl* center = nullptr;
    switch (position_) {
    case poMainFormCenter:
        center = Application().MainForm();
        break;
    case poOwnerFormCenter:
        center = As<TCustomForm>(Owner());
        break;
    case poScreenCenter:
    case poDesktopCenter:
        break;
    default:
        return;
    }
    if (center == this) {
        center = nullptr;
    }
    TRect area =
        center != nullptr ? center->BoundsRect() : TRect{0, 0, Screen().Width(), Screen().Height()};
    SetBounds(area.Left + (area.Width() - GetWidth()) / 2,
              area.Top + (area.Height() - GetHeight()) / 2, GetWidth(), GetHeight());
}

// While loading, only the flag changes. Showing an already visible form reports it to Screen
// again. When hiding, OnHide runs first, while the form still counts as visible.
void TCustomForm::SetVisible(bool visible) {
    if (IsLoading()) {
        TControl::SetVisible(visible);
        return;
    }
    if (visible == GetVisible()) {
        if (visible) {
            Screen().FormShown(this);
        }
        return;
    }
    TDestroyGuard guard(*this);
    if (visible) {
        TControl::SetVisible(true);
        PlaceOnScreen();
        {
            // fsShowing covers the Screen notice, OnShow and ShowingChanged, and it stays set if
            // any of them destroys the form.
            formState_.Include(fsShowing);
            Screen().FormShown(this);
            if (guard.Alive()) {
                DoShow();
            }
            if (guard.Alive() && GetVisible()) {
                ShowingChanged(true);
            }
            if (!guard.Alive()) {
                return;
            }
            formState_.Exclude(fsShowing);
        }
        if (GetVisible() && active_) {
            FocusInitialControl();
        }
    } else {
        DoHide();
        if (!guard.Alive()) {
            return;
        }
        TControl::SetVisible(false);
        ShowingChanged(false);
        if (!guard.Alive()) {
            return;
        }
        Screen().FormHidden(this);
    }
}

// A modal form only sets mrCancel, which ShowModal's loop picks up. Closing the main form
// terminates the application instead of applying the close action.
void TCustomForm::Close() {
    if (IsModal()) {
        modalResult_ = mrCancel;
        return;
    }
    TDestroyGuard guard(*this);
    if (!CloseQuery() || !guard.Alive()) {
        return;
    }
    TCloseAction action = caHide;
    DoClose(action);
    if (!guard.Alive() || action == caNone) {
        return;
    }
    if (Application().MainForm() == this) {
        Application().Terminate();
        return;
    }
    switch (action) {
    case caHide:
        Hide();
        break;
    case caMinimize:
        windowState_ = wsMinimized;
        break;
    case caFree:
        Release();
        break;
    default:
        break;
    }
}

// releasePosted_ keeps repeated calls to one posted CM_RELEASE until that message has been
// handled.
void TCustomForm::Release() {
    if (!releasePosted_) {
        releasePosted_ = true;
        Application().PostMessage(Handle(), CM_RELEASE);
    }
}

// Answers whether the modal loop may end: when the form is destroyed, when it is forced, or when
// neither OnCloseQuery nor OnClose refuses. A refusal resets modalResult_ to mrNone so that the
// loop continues.
bool TCustomForm::CloseModal(bool forced, TCloseAction& action) {
    TDestroyGuard guard(*this);
    bool canClose = CloseQuery();
    if (!guard.Alive()) {
        return true;
    }
    if (!canClose && !forced) {
        modalResult_ = mrNone;
        return false;
    }
    action = caHide;
    DoClose(action);
    if (!guard.Alive()) {
        return true;
    }
    if (action == caNone && !forced) {
        modalResult_ = mrNone;
        return false;
    }
    return true;
}

// The form must be hidden, enabled and not already modal.
TModalResult TCustomForm::ShowModal() {
    if (GetVisible() || !GetEnabled() || IsModal()) {
        throw EInvalidOperation("Cannot make a visible window modal");
    }
    TApplication& app = Application();
    TDestroyGuard guard(*this);
    formState_.Include(fsModal);
    modalResult_ = mrNone;
    TModalRecord record{std::string(ClassName()), GetName(), GetCaption(), mrNone, false};
    app.CancelMode();
    Show();
    bool hookRan = false;
    bool idle = false;
    TCloseAction action = caHide;
    while (guard.Alive()) {
        app.ProcessMessages();
        if (!guard.Alive()) {
            break;
        }
        // The modal hook runs once, as soon as the shown form is waiting for a result.
        if (modalResult_ == mrNone && !hookRan && GetVisible()) {
            hookRan = true;
            app.RunModalHook(*this);
            continue;
        }
        // With no posted messages and no backend input to wait for, the run sets mrCancel and
        // forces the close. A forced close cannot be vetoed, so a handler that refuses to close
        // cannot keep the loop spinning.
        if (modalResult_ == mrNone) {
            if (app.HasPostedMessages()) {
                continue;
            }
            if (app.Backend() != nullptr && app.Backend()->WaitForInput(kBackendWaitMs)) {
                continue;
            }
            // Nothing is left that could end the loop: end it as the user's
            // Esc would, so that no run hangs.
            modalResult_ = mrCancel;
            idle = true;
        }
        if (CloseModal(idle, action)) {
            break;
        }
    }
    // A form destroyed during the loop is recorded as mrCancel, and none of its members are
    // touched afterwards.
    if (!guard.Alive()) {
        record.result = mrCancel;
        app.RecordModal(record);
        return mrCancel;
    }
    TModalResult result = modalResult_;
    Hide();
    formState_.Exclude(fsModal);
    record.caption = GetCaption();
    record.result = result;
    record.endedIdle = idle;
    app.RecordModal(record);
    // caFree chosen by OnClose takes effect through the posted release, after the result has been
    // returned.
    if (action == caFree) {
        Release();
    }
    return result;
}

void TCustomForm::WndProc(TMessage& message) {
    switch (message.Msg) {
    case WM_CLOSE:
        Close();
        return;
    case CM_RELEASE:
        // An unowned form belongs to its holder, who destroys it; the posted
        // release only hides it.
        if (Owner() != nullptr) {
            Free();
        } else {
            releasePosted_ = false;
            Hide();
        }
        return;
    case WM_NEXTDLGCTL:
        // A nonzero LParam means WParam is a window handle to focus. Otherwise WParam 0 moves
        // forward through the tab order and any other value moves backward.
        if (message.LParam != 0) {
            if (TWinControl* c = Application().FindControl(HWND(message.WParam))) {
                FocusControl(c);
            }
        } else {
            SelectNext(activeControl_, message.WParam == 0, true);
        }
        return;
    default:
        TWinControl::WndProc(message);
    }
}

// Tab without Ctrl moves through the form's tab order, backward with Shift. The arrow keys move
// among the active control's siblings, forward for Right and Down.
bool TCustomForm::DialogKey(Word key, TShiftState shift) {
    switch (key) {
    case VK_TAB:
        if (!shift.Contains(ssCtrl)) {
            SelectNext(activeControl_, !shift.Contains(ssShift), true);
            return true;
        }
        return false;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        if (activeControl_ != nullptr && activeControl_->Parent() != nullptr) {
            activeControl_->Parent()->SelectNext(activeControl_, key == VK_RIGHT || key == VK_DOWN,
                                                 false);
            return true;
        }
        return false;
    default:
        return TWinControl::DialogKey(key, shift);
    }
}

void TCustomForm::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    // Removal drops both focus references, so neither keeps pointing at a component that is gone.
    if (operation == opRemove && component != nullptr) {
        if (auto* control = As<TControl>(component); control != nullptr && !IsDestroying()) {
            DefocusControl(control, true);
        }
        if (component == activeControl_) {
            activeControl_ = nullptr;
        }
        if (component == focused_) {
            focused_ = nullptr;
        }
    }
}

// OnDestroy runs while the form is still registered. A visible form is then hidden directly,
// without OnHide, before it leaves Screen's list.
void TCustomForm::BeforeDestruction() {
    OnDestroy(this);
    if (GetVisible()) {
        TControl::SetVisible(false);
        Screen().FormHidden(this);
    }
    Screen().RemoveForm(this);
    activeControl_ = nullptr;
    focused_ = nullptr;
    TWinControl::BeforeDestruction();
}

// Besides the explicit properties, the listed inherited properties and events are published so
// that form definitions can set them by name.
KVC_REGISTER_CLASS(TForm) {
    c.Publish(
        {"Align", "Caption", "Color", "Enabled", "Font", "ParentFont", "ShowHint", "Visible"});
    c.Publish({"OnClick", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnResize"});
    c.Property("ActiveControl", &TForm::GetActiveControl, &TForm::SetActiveControl);
    c.Property("BorderIcons", &TForm::GetBorderIcons, &TForm::SetBorderIcons);
    c.Property("BorderStyle", &TForm::GetBorderStyle, &TForm::SetBorderStyle);
    c.Property("ClientHeight", &TForm::GetClientHeight, &TForm::SetClientHeight);
    c.Property("ClientWidth", &TForm::GetClientWidth, &TForm::SetClientWidth);
    c.Property("FormStyle", &TForm::GetFormStyle, &TForm::SetFormStyle);
    c.Property("KeyPreview", &TForm::GetKeyPreview, &TForm::SetKeyPreview);
    c.Property("OldCreateOrder", &TForm::GetOldCreateOrder, &TForm::SetOldCreateOrder);
    c.Property("PixelsPerInch", &TForm::GetPixelsPerInch, &TForm::SetPixelsPerInch);
    c.Property("Position", &TForm::GetPosition, &TForm::SetPosition);
    c.Property("Scaled", &TForm::GetScaled, &TForm::SetScaled);
    c.Property("TextHeight", &TForm::GetTextHeight, &TForm::SetTextHeight);
    c.Property("WindowState", &TForm::GetWindowState, &TForm::SetWindowState);
    c.Event("OnActivate", &TForm::OnActivate);
    c.Event("OnClose", &TForm::OnClose);
    c.Event("OnCloseQuery", &TForm::OnCloseQuery);
    c.Event("OnCreate", &TForm::OnCreate);
    c.Event("OnDeactivate", &TForm::OnDeactivate);
    c.Event("OnDestroy", &TForm::OnDestroy);
    c.Event("OnHide", &TForm::OnHide);
    c.Event("OnShow", &TForm::OnShow);
}

} // namespace kvc
