/*
 * Mirrors each visible form of the screen as an SDL window and turns SDL events into the toolkit's
 * mouse, key, character and close messages. WaitForInput and RunUntil drive the cycle: Sync opens,
 * closes, retitles, resizes and repaints windows to match the forms. Events taken from the queue
 * then pass through Dispatch, which hands events for another toolkit copy's windows to that copy's
 * owner record and sends the rest through DispatchOwn to one handler per event kind. Each window
 * keeps a TBitmap rendered from its form, and Paint copies it to the window surface over the
 * changed area. A key press that types a character waits in pendingKey_ until the text input that
 * follows decides its shift state, and any other event delivers it first.
 */
#include "toolkit/backend/sdl_backend.h"

#include "runtime/exceptions.h"
#include "runtime/utf8.h"
#include "toolkit/application.h"
#include "toolkit/backend/hit_test.h"
#include "toolkit/backend/sdl_keys.h"
#include "toolkit/form.h"
#include "toolkit/paint/render.h"
#include "toolkit/screen.h"
#include "toolkit/win_control.h"

#include <SDL.h>
#include <algorithm>
#include <string>
#include <utility>

namespace kvc {

namespace {

// TBitmap keeps $00BBGGRR in each 32-bit pixel: red in the lowest byte.
constexpr std::uint32_t kBitmapFormat = SDL_PIXELFORMAT_XBGR8888;

// Lets a unique_ptr free surfaces made by SDL, so the borrowed picture surface and the converted
// screenshot copy are released on every exit, the raised errors included.
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using TSurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Appends SDL's last error text to the message, so the exception carries SDL's own reason after a
// failing call.
[[noreturn]] void RaiseSdlError(const std::string& what) {
    throw EInvalidOperation(what + ": " + SDL_GetError());
}

// Without a display SDL falls back to drivers whose windows nobody sees; a
// form shown there would wait for a user who can never answer it. Those
// drivers serve only who asked for them by name.
bool ShowsNothing(const char* driver) {
    // A null driver name counts as the empty name, which matches none of the three.
    const std::string name = driver != nullptr ? driver : "";
    return name == "offscreen" || name == "dummy" || name == "evdev";
}

// A user cannot reach the forms below a modal form.
bool Reachable(const TCustomForm& form) {
    TCustomForm* modal = Screen().ModalForm();
    return modal == nullptr || modal == &form;
}

// Keys go to the active form's focused control, or to the form.
TWinControl* KeyTarget() {
    TCustomForm* form = Screen().ActiveForm();
    if (form == nullptr) {
        return nullptr;
    }
    TWinControl* focused = form->FocusedControl();
    return focused != nullptr ? focused : form;
}

// Any button other than right or middle, side buttons included, counts as the left one.
TMouseButton MouseButtonFromSdl(std::uint8_t button) {
    switch (button) {
    case SDL_BUTTON_RIGHT:
        return mbRight;
    case SDL_BUTTON_MIDDLE:
        return mbMiddle;
    default:
        return mbLeft;
    }
}

// Holds the shift state for the input being delivered.
class TShiftScope {
public:
    // The shift state is set on construction and reset to empty on destruction, so it also clears
    // when the delivered message throws; copying is deleted so only one scope resets it.
    explicit TShiftScope(TShiftState shift) { Application().SetShiftState(shift); }
    ~TShiftScope() { Application().SetShiftState({}); }
    TShiftScope(const TShiftScope&) = delete;
    TShiftScope& operator=(const TShiftScope&) = delete;
};

} // namespace

// One entry per shown form. The form is held weakly, so a freed form reads as null, and the
// destructor destroys the SDL window, so erasing the entry from windows_ closes it. caption caches
// the last title given to SDL, exposed records a shown or exposed event, and picture holds the
// form as last rendered.
struct TSdlBackend::Window {
    TWeakRef<TCustomForm> form;
    SDL_Window* window = nullptr;
    std::string caption;
    bool exposed = false;
    TBitmap picture;

    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window() {
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
    }
};

TSdlBackend::TSdlBackend() {
    // The process keeps its own handling of Ctrl-C and termination.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A click that activates a window is a click too, as the classic system
    // has it (SDL drops one that comes right after the focus otherwise).
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        RaiseSdlError("The SDL video backend could not start");
    }
    // An invisible driver is refused only when SDL chose it: setting SDL_VIDEODRIVER, e.g. to
    // dummy, lets it through.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (ShowsNothing(driver) && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        // Video is shut down before throwing because the destructor does not run for an object
        // whose constructor throws.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw EInvalidOperation(std::string("The SDL video backend could not start: no display "
                                            "(only the \"") +
                                driver + "\" driver, which shows no window)");
    }
    // Text input stays on for the backend's whole life, so typed keys also arrive as SDL_TEXTINPUT
    // events for DispatchText.
    SDL_StartTextInput();
}

TSdlBackend::~TSdlBackend() {
    // Windows are destroyed while the video subsystem still runs.
    windows_.clear();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Linear search by form identity; an entry whose form was freed matches no live form.
TSdlBackend::Window* TSdlBackend::Find(const TCustomForm& form) const {
    for (const auto& w : windows_) {
        if (w->form.Get() == &form) {
            return w.get();
        }
    }
    return nullptr;
}

// Compares SDL's numeric id of each window; an id of another copy's window, or 0, gives null.
TSdlBackend::Window* TSdlBackend::FindById(unsigned id) const {
    for (const auto& w : windows_) {
        if (SDL_GetWindowID(w->window) == id) {
            return w.get();
        }
    }
    return nullptr;
}

void TSdlBackend::Sync() {
    // Windows of forms that were freed or hidden go first.
    std::erase_if(windows_, [](const std::unique_ptr<Window>& w) {
        TCustomForm* form = w->form.Get();
        return form == nullptr || !form->GetVisible();
    });
    // Forms are walked in screen order and a form that already has a window is skipped, which
    // keeps one window per form.
    for (int i = 0; i < Screen().FormCount(); ++i) {
        TCustomForm* form = Screen().Forms(i);
        if (form == nullptr || !form->GetVisible() || Find(*form) != nullptr) {
            continue;
        }
        auto w = std::make_unique<Window>();
        w->form.Reset(form);
        w->caption = form->GetCaption();
        // Both dimensions are raised to at least 1, so a form of width 0 still gets a window 1
        // pixel wide.
        w->window = SDL_CreateWindow(w->caption.c_str(), form->GetLeft(), form->GetTop(),
                                     std::max(1, form->GetWidth()), std::max(1, form->GetHeight()),
                                     SDL_WINDOW_SHOWN);
        if (w->window == nullptr) {
            RaiseSdlError("Cannot open a window for '" + form->GetName() + "'");
        }
        // Tagging the window with owner_ lets other toolkit copies in the process find this
        // backend's dispatcher for its events.
        SDL_SetWindowData(w->window, kSdlWindowOwnerKey, &owner_);
        // The pending update area is taken and discarded because the whole picture is painted
        // next.
        form->TakeUpdateRect();
        Paint(*w, true);
        windows_.push_back(std::move(w));
    }
    for (const auto& w : windows_) {
        // The erase above left only entries whose form was alive and visible.
        TCustomForm& form = *w->form.Get();
        if (form.GetCaption() != w->caption) {
            w->caption = form.GetCaption();
            SDL_SetWindowTitle(w->window, w->caption.c_str());
        }
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(w->window, &width, &height);
        // The size is compared with what SDL reports; a change resizes the window and repaints all
        // of it, since the old picture no longer fits, while an unchanged size paints only a
        // requested update.
        if (width != form.GetWidth() || height != form.GetHeight()) {
            SDL_SetWindowSize(w->window, std::max(1, form.GetWidth()),
                              std::max(1, form.GetHeight()));
            form.TakeUpdateRect();
            Paint(*w, true);
        } else if (form.NeedsRepaint()) {
            Paint(*w, false);
        }
    }
}

void TSdlBackend::Paint(Window& w, bool whole) {
    TCustomForm& form = *w.form.Get();
    // A partial paint consumes the form's update rectangle, so each changed area is painted once.
    TRect area = whole ? TRect{0, 0, form.GetWidth(), form.GetHeight()} : form.TakeUpdateRect();
    // A whole paint, or a picture whose size no longer matches the form, renders everything and
    // widens area to the full form; e.g. after a form grows from 200x100 to 300x100 the 200-wide
    // picture is rendered again in full.
    if (whole || w.picture.GetWidth() != form.GetWidth() ||
        w.picture.GetHeight() != form.GetHeight()) {
        RenderInto(form, w.picture);
        area = {0, 0, form.GetWidth(), form.GetHeight()};
    } else {
        RenderInto(form, w.picture, &area);
    }
    SDL_Surface* target = SDL_GetWindowSurface(w.window);
    if (target == nullptr) {
        RaiseSdlError("Cannot draw into the window of '" + form.GetName() + "'");
    }
    // The surface borrows the picture's pixels instead of copying them, with a pitch of width*4
    // bytes per 32-bit row; only the surface is freed at the end of this call.
    TSurfacePtr source(SDL_CreateRGBSurfaceWithFormatFrom(
        w.picture.ScanLine(0), w.picture.GetWidth(), w.picture.GetHeight(), 32,
        w.picture.GetWidth() * 4, kBitmapFormat));
    if (!source) {
        RaiseSdlError("Cannot wrap the picture of '" + form.GetName() + "'");
    }
    // Source and destination rectangles are equal because picture and window share the form's
    // coordinates; to is a separate copy since the blit may clip it.
    SDL_Rect rect{area.Left, area.Top, area.Right - area.Left, area.Bottom - area.Top};
    SDL_Rect to = rect;
    if (SDL_BlitSurface(source.get(), &rect, target, &to) != 0 ||
        SDL_UpdateWindowSurfaceRects(w.window, &rect, 1) != 0) {
        RaiseSdlError("Cannot show the picture of '" + form.GetName() + "'");
    }
}

// Answers false at once when no form is shown, so callers' loops end when the last window closes.
// Otherwise it waits up to timeoutMs for one event, drains the rest, delivers a held key whose
// text never came, runs posted messages and syncs again; the answer says whether any window
// remains.
bool TSdlBackend::WaitForInput(int timeoutMs) {
    Sync();
    if (windows_.empty()) {
        return false;
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeoutMs) != 0) {
        Dispatch(event);
        while (SDL_PollEvent(&event) != 0) {
            Dispatch(event);
        }
        FlushPendingKey();
    }
    Application().ProcessMessages();
    Sync();
    return !windows_.empty();
}

bool TSdlBackend::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    // Syncing first shows the forms even when done is already true.
    Sync();
    while (!done()) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            // When time is up done is still asked once more, so a condition met by the last wait
            // counts.
            return done();
        }
        // The wait is cut to at most 50 ms so done is checked at least that often without events;
        // e.g. with 120 ms left it waits 50, then 50, then 20.
        WaitForInput(int(std::min<std::chrono::milliseconds::rep>(left.count(), 50)));
    }
    return true;
}

std::optional<TPoint> TSdlBackend::WindowPosition(const TCustomForm& form) const {
    Window* w = Find(form);
    if (w == nullptr) {
        return std::nullopt;
    }
    TPoint p;
    // The position comes from SDL, so a window the user moved reports where it really is.
    SDL_GetWindowPosition(w->window, &p.X, &p.Y);
    return p;
}

bool TSdlBackend::IsExposed(const TCustomForm& form) const {
    Window* w = Find(form);
    return w != nullptr && w->exposed;
}

std::unique_ptr<TBitmap> TSdlBackend::Screenshot(const TCustomForm& form) const {
    Window* w = Find(form);
    if (w == nullptr) {
        throw EInvalidOperation("The form '" + form.GetName() + "' has no window");
    }
    SDL_Surface* surface = SDL_GetWindowSurface(w->window);
    if (surface == nullptr) {
        RaiseSdlError("Cannot read the window of '" + form.GetName() + "'");
    }
    // Converting to kBitmapFormat gives the bitmap's byte order whatever format the window surface
    // uses.
    TSurfacePtr copy(SDL_ConvertSurfaceFormat(surface, kBitmapFormat, 0));
    if (!copy) {
        RaiseSdlError("Cannot read the window of '" + form.GetName() + "'");
    }
    auto bitmap = std::make_unique<TBitmap>(copy->w, copy->h);
    bitmap->SetPixelFormat(pf24bit);
    // The converted surface is locked before its pixels are read and unlocked after the loop.
    if (SDL_LockSurface(copy.get()) != 0) {
        RaiseSdlError("Cannot read the window of '" + form.GetName() + "'");
    }
    for (int y = 0; y < copy->h; ++y) {
        // Rows are found by the surface's pitch, which may exceed width*4, so each row is copied
        // separately.
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(copy->pixels) + std::ptrdiff_t(y) * copy->pitch);
        std::uint32_t* out = bitmap->ScanLine(y);
        for (int x = 0; x < copy->w; ++x) {
            // The top byte is masked off so every pixel has the $00BBGGRR form with a zero high
            // byte.
            out[x] = row[x] & 0xFFFFFFu;
        }
    }
    SDL_UnlockSurface(copy.get());
    return bitmap;
}

std::optional<unsigned> TSdlBackend::WindowId(const TCustomForm& form) const {
    Window* w = Find(form);
    if (w == nullptr) {
        return std::nullopt;
    }
    return SDL_GetWindowID(w->window);
}

const TSdlWindowOwner* TSdlBackend::ForeignOwner(const SDL_Event& event) const {
    unsigned id = 0;
    // The window id is read from the union member matching the event type; other types, such as
    // SDL_QUIT, belong to no window and stay with this backend.
    switch (event.type) {
    case SDL_WINDOWEVENT:
        id = event.window.windowID;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        id = event.key.windowID;
        break;
    case SDL_TEXTEDITING:
        id = event.edit.windowID;
        break;
    case SDL_TEXTINPUT:
        id = event.text.windowID;
        break;
    case SDL_MOUSEMOTION:
        id = event.motion.windowID;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        id = event.button.windowID;
        break;
    case SDL_MOUSEWHEEL:
        id = event.wheel.windowID;
        break;
    default:
        return nullptr;
    }
    // An id of 0, or one whose window is gone, gives no owner.
    SDL_Window* window = id != 0 ? SDL_GetWindowFromID(id) : nullptr;
    if (window == nullptr) {
        return nullptr;
    }
    const auto* owner =
        static_cast<const TSdlWindowOwner*>(SDL_GetWindowData(window, kSdlWindowOwnerKey));
    // A window without owner data, or tagged with this backend's own owner_, is handled here.
    return owner != nullptr && owner != &owner_ ? owner : nullptr;
}

void TSdlBackend::Dispatch(const SDL_Event& event) {
    if (const TSdlWindowOwner* owner = ForeignOwner(event)) {
        // While this copy shows a modal form, a foreign window still gets its window events other
        // than close, so it can repaint, while its input and close requests are dropped.
        const bool repaint =
            event.type == SDL_WINDOWEVENT && event.window.event != SDL_WINDOWEVENT_CLOSE;
        if (Screen().ModalForm() == nullptr || repaint) {
            owner->dispatch(owner->context, event);
        }
        return;
    }
    DispatchOwn(event);
}

void TSdlBackend::DispatchHandedOver(void* context, const SDL_Event& event) {
    // The context is the backend that stored it in owner_; other copies call this through the
    // record.
    auto& backend = *static_cast<TSdlBackend*>(context);
    backend.DispatchOwn(event);
    // Its own loop may not run now: what the event changed shows at once.
    backend.Sync();
}

void TSdlBackend::DispatchOwn(const SDL_Event& event) {
    // A held key goes out as a plain key-down before any other kind of event, so it is neither
    // lost nor put after a later key or click; text events leave it waiting for DispatchText.
    if (event.type != SDL_TEXTINPUT && event.type != SDL_TEXTEDITING) {
        FlushPendingKey();
    }
    switch (event.type) {
    case SDL_WINDOWEVENT:
        DispatchWindowEvent(event);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        DispatchMouseButton(event);
        break;
    case SDL_MOUSEMOTION:
        DispatchMouseMotion(event);
        break;
    case SDL_MOUSEWHEEL:
        DispatchWheel(event);
        break;
    case SDL_TEXTEDITING:
        break; // an input method's composition shows nothing here yet
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        DispatchKey(event);
        break;
    case SDL_TEXTINPUT:
        DispatchText(event);
        break;
    default:
        // SDL_QUIT among others: each window's own close request is what counts.
        break;
    }
    // Messages posted by the handlers, such as WM_CLOSE, run after each event.
    Application().ProcessMessages();
}

void TSdlBackend::DispatchWindowEvent(const SDL_Event& event) {
    Window* w = FindById(event.window.windowID);
    // Events for a window whose form was freed are ignored.
    if (w == nullptr || w->form.Get() == nullptr) {
        return;
    }
    TCustomForm& form = *w->form.Get();
    switch (event.window.event) {
    case SDL_WINDOWEVENT_SHOWN:
        // Mapped: the display routes input to it from now on.
        w->exposed = true;
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        w->exposed = true;
        Paint(*w, false);
        // The display lost what the window showed.
        SDL_UpdateWindowSurface(w->window);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        // A close request on a form beneath a modal form is dropped; otherwise WM_CLOSE is posted,
        // so the form closes during the next message processing.
        if (Reachable(form)) {
            Application().PostMessage(form.Handle(), WM_CLOSE);
        }
        break;
    default:
        break;
    }
}

void TSdlBackend::DispatchMouseButton(const SDL_Event& event) {
    Window* w = FindById(event.button.windowID);
    if (w == nullptr || w->form.Get() == nullptr) {
        return;
    }
    TCustomForm& form = *w->form.Get();
    TMouseButton button = MouseButtonFromSdl(event.button.button);
    TShiftState shift = ShiftStateFromSdl(SDL_GetModState(), SDL_GetMouseState(nullptr, nullptr));
    // SDL's click count of 2 or more marks a double click with ssDouble.
    if (event.button.clicks >= 2) {
        shift.Include(ssDouble);
    }
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        if (!Reachable(form)) {
            return;
        }
        THit hit = ControlAtPoint(form, {event.button.x, event.button.y});
        // A press on no control, or on a control with a disabled parent, is dropped and leaves
        // pressed_ as it was.
        if (hit.control == nullptr || !hit.control->IsEnabledInParents()) {
            return;
        }
        // Activating the form can run handlers that free it, so the guard is checked before the
        // form or the hit is used again.
        TDestroyGuard formGuard(form);
        if (!form.IsActive()) {
            form.SetFocusToForm();
        }
        if (!formGuard.Alive()) {
            return;
        }
        pressed_.Reset(hit.control);
        hit.control->MouseDown(button, shift, hit.local.X, hit.local.Y);
        return;
    }
    // The release goes where the press went, as with a captured mouse; away
    // from that control it completes no click.
    TControl* pressed = pressed_.Get();
    // pressed_ is cleared before the hit test, so every release ends the capture; e.g. press a
    // button, drag off and release: no control gets MouseUp.
    pressed_.Reset();
    THit hit = ControlAtPoint(form, {event.button.x, event.button.y});
    if (pressed != nullptr && pressed == hit.control) {
        pressed->MouseUp(button, shift, hit.local.X, hit.local.Y);
    }
}

void TSdlBackend::DispatchMouseMotion(const SDL_Event& event) {
    Window* w = FindById(event.motion.windowID);
    if (w == nullptr || w->form.Get() == nullptr || !Reachable(*w->form.Get())) {
        return;
    }
    // Motion has no capture: it goes to the control under the pointer, with SDL's button bits
    // folded into the shift state.
    THit hit = ControlAtPoint(*w->form.Get(), {event.motion.x, event.motion.y});
    if (hit.control != nullptr) {
        hit.control->OnMouseMove(hit.control,
                                 ShiftStateFromSdl(SDL_GetModState(), event.motion.state),
                                 hit.local.X, hit.local.Y);
    }
}

void TSdlBackend::DispatchWheel(const SDL_Event& event) {
    Window* w = FindById(event.wheel.windowID);
    if (w == nullptr || w->form.Get() == nullptr || !Reachable(*w->form.Get())) {
        return;
    }
    int x = 0;
    int y = 0;
    // The pointer's current position in the window picks the control, and its button bits feed the
    // key flags below.
    std::uint32_t buttons = SDL_GetMouseState(&x, &y);
    THit hit = ControlAtPoint(*w->form.Get(), {x, y});
    if (hit.control == nullptr) {
        return;
    }
    // A flipped wheel is negated so that one turn away from the user is always positive.
    int turn = event.wheel.y;
    if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
        turn = -turn;
    }
    // The low word follows the Windows MK_ flags: 1 left button, 2 right button, 4 Shift, 8 Ctrl.
    auto keys = WPARAM((buttons & SDL_BUTTON_LMASK) != 0 ? 1 : 0) |
                WPARAM((buttons & SDL_BUTTON_RMASK) != 0 ? 2 : 0) |
                WPARAM((SDL_GetModState() & KMOD_SHIFT) != 0 ? 4 : 0) |
                WPARAM((SDL_GetModState() & KMOD_CTRL) != 0 ? 8 : 0);
    // The high word holds the signed delta in WHEEL_DELTA steps: one notch up gives 120, two
    // notches down give -240, stored as 0xFF10.
    WPARAM wParam = (WPARAM(std::uint16_t(std::int16_t(turn * WHEEL_DELTA))) << 16) | keys;
    int wx = 0;
    int wy = 0;
    // WM_MOUSEWHEEL takes screen coordinates, so the window position is added to the pointer's
    // window position.
    SDL_GetWindowPosition(w->window, &wx, &wy);
    hit.control->Perform(WM_MOUSEWHEEL, wParam, MakeLParam(wx + x, wy + y));
}

void TSdlBackend::DispatchKey(const SDL_Event& event) {
    Word key = VirtualKeyFromSdl(event.key.keysym.sym);
    // Keys without a virtual-key code are dropped, key-ups included.
    if (key == 0) {
        return;
    }
    TShiftState shift = ShiftStateFromSdl(event.key.keysym.mod);
    // Only a key-down whose US-layout character is 32 or above waits; its key-up and the keys
    // without such a character go out at once. Any earlier held key was already delivered by
    // DispatchOwn, so at most one waits.
    if (event.type == SDL_KEYDOWN && CharFromKey(key, shift) >= 32) {
        // The toolkit types the character of a key itself, by the US layout;
        // the text input that follows says what the keyboard really typed.
        pendingKey_ = PendingKey{key, shift};
        return;
    }
    DeliverKey(event.type == SDL_KEYDOWN ? WM_KEYDOWN : WM_KEYUP, key, shift);
}

void TSdlBackend::DeliverKey(unsigned msg, Word key, TShiftState shift) {
    // The target is looked up at delivery, so focus moved by earlier messages is followed.
    TWinControl* target = KeyTarget();
    if (target == nullptr) {
        return;
    }
    TShiftScope scope(shift);
    target->Perform(msg, key);
}

void TSdlBackend::FlushPendingKey() {
    // std::exchange empties pendingKey_ before delivery, so a handler that dispatches again cannot
    // deliver the same key twice.
    if (auto pending = std::exchange(pendingKey_, std::nullopt)) {
        DeliverKey(WM_KEYDOWN, pending->key, pending->shift);
    }
}

void TSdlBackend::DispatchText(const SDL_Event& event) {
    std::string_view text(event.text.text);
    std::size_t pos = 0;
    if (auto pending = std::exchange(pendingKey_, std::nullopt)) {
        std::size_t first = 0;
        // Only the text's first code point is compared with the held key; NextCodePoint moves
        // first past it.
        char32_t ch = NextCodePoint(text, first);
        // other is the held shift state with Shift toggled; e.g. when the key's unshifted
        // character differs from the text's first character but its shifted one matches, the key
        // goes down with ssShift added.
        TShiftState other = pending->shift;
        if (other.Contains(ssShift)) {
            other.Exclude(ssShift);
        } else {
            other.Include(ssShift);
        }
        // The key goes in with the shift state that types the text's
        // character; a character the key cannot type comes as text alone.
        if (CharFromKey(pending->key, pending->shift) == ch) {
            DeliverKey(WM_KEYDOWN, pending->key, pending->shift);
            // The key-down already typed that character, so WM_CHAR starts after it; with no match
            // the key-down is dropped and every character comes as WM_CHAR.
            pos = first;
        } else if (CharFromKey(pending->key, other) == ch) {
            DeliverKey(WM_KEYDOWN, pending->key, other);
            pos = first;
        }
    }
    while (pos < text.size()) {
        char32_t ch = NextCodePoint(text, pos);
        // The target is looked up for each character, since a WM_CHAR may move the focus.
        if (TWinControl* target = KeyTarget()) {
            target->Perform(WM_CHAR, WPARAM(ch));
        }
    }
}

} // namespace kvc
