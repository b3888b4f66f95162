/*
 * Implements the process's single application object. It registers the hint and title properties,
 * queues posted messages and delivers them by handle lookup. It runs the main loop until Terminate
 * or until nothing is left to do, and routes modal forms to the dialog responder or to the
 * installed hook. Screen, WindowHandles and KeyShiftState reach the instance made by
 * Application().
 */
#include "toolkit/application.h"

#include "toolkit/core/class_builder.h"
#include "toolkit/dialogs.h"
#include "toolkit/screen.h"
#include "toolkit/window_backend.h"

namespace kvc {

KVC_REGISTER_CLASS(TApplication) {
    c.Property("HintHidePause", &TApplication::GetHintHidePause, &TApplication::SetHintHidePause);
    c.Property("HintPause", &TApplication::GetHintPause, &TApplication::SetHintPause);
    c.Property("HintColor", &TApplication::GetHintColor, &TApplication::SetHintColor);
    // Registered with a getter only, so the hint font can be read through the class record but not
    // replaced.
    c.Property("HintFont", &TApplication::GetHintFont);
    c.Property("ShowHint", &TApplication::GetShowHint, &TApplication::SetShowHint);
    c.Property("Title", &TApplication::GetTitle, &TApplication::SetTitle);
}

TApplication::TApplication()
    : hintFont_(std::make_unique<TFont>()), responder_(std::make_unique<TDialogResponder>()),
      screen_(MakeUnique<TScreen>()) {
    hintFont_->SetColor(clInfoText);
}

TApplication::~TApplication() = default;

void TApplication::BeforeDestruction() {
    TComponent::BeforeDestruction();
    // Messages still queued are discarded without being run.
    queue_.clear();
}

bool TApplication::PostMessage(HWND window, unsigned msg, WPARAM wParam, LPARAM lParam) {
    // The handle is checked when a message is posted and again when it is delivered, since the
    // window may be destroyed in between.
    if (FindControl(window) == nullptr) {
        return false;
    }
    queue_.push_back(Posted{window, TMessage{msg, wParam, lParam, 0}});
    return true;
}

LRESULT TApplication::SendMessage(HWND window, unsigned msg, WPARAM wParam, LPARAM lParam) {
    TWinControl* control = FindControl(window);
    return control != nullptr ? control->Perform(msg, wParam, lParam) : 0;
}

void TApplication::ProcessMessages() {
    while (!queue_.empty()) {
        // The message is copied and popped before Perform, so a handler may post further messages;
        // these run later in this same call.
        Posted posted = queue_.front();
        queue_.pop_front();
        if (TWinControl* control = FindControl(posted.window)) {
            control->Perform(posted.message.Msg, posted.message.WParam, posted.message.LParam);
        }
    }
}

void TApplication::Run() {
    terminated_ = false;
    while (!terminated_) {
        ProcessMessages();
        if (HasPostedMessages() || terminated_) {
            continue;
        }
        // Headless, the loop ends as soon as the queue is empty. With a backend, it ends only when
        // WaitForInput answers false.
        if (backend_ == nullptr || !backend_->WaitForInput(kBackendWaitMs)) {
            break;
        }
    }
}

TWindowBackend* TApplication::SetBackend(TWindowBackend* backend) {
    // The previous backend is returned so that TScopedBackend can put it back.
    TWindowBackend* previous = backend_;
    backend_ = backend;
    return previous;
}

TApplication::ModalHook TApplication::SetModalHook(ModalHook hook) {
    ModalHook previous = std::move(modalHook_);
    modalHook_ = std::move(hook);
    return previous;
}

void TApplication::RunModalHook(TCustomForm& form) {
    // Message dialogs never reach modalHook_; with real windows and no queued answer they are left
    // for the user.
    if (auto* dialog = As<TMessageForm>(&form)) {
        // With real windows the user answers, unless a script queued the answer.
        if (backend_ == nullptr || responder_->PendingAnswers() > 0) {
            responder_->Respond(*dialog);
        }
        return;
    }
    if (modalHook_) {
        // The copy keeps the callable alive while it runs, even if it calls SetModalHook.
        ModalHook hook = modalHook_; // the hook may replace itself
        hook(form);
    }
}

TApplication& Application() {
    // The local static is initialised once, on the first call, and the released pointer is never
    // deleted.
    static TApplication* const instance = MakeUnique<TApplication>().release();
    return *instance;
}

// The application keeps the screen, the window handles and the keyboard
// state; these let their users reach them without seeing it.
TScreen& Screen() {
    return Application().Screen();
}

THandleTable& WindowHandles() {
    return Application().Handles();
}

TShiftState KeyShiftState() {
    return Application().ShiftState();
}

} // namespace kvc
