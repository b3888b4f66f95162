/*
 * Gives a windowed control its children, keyboard focus, tab order, key handling and a handle from
 * the application's handle table. Children sit in controls_ in insertion order, and the windowed
 * ones are also in tabList_, whose order SetTabOrder, FixupTabList and InsertControl keep. Keys
 * come in through WndProc to HandleKeyDown, HandleChar and HandleKeyUp, which offer each key first
 * to the form's dialog keys, then to the form's preview handlers, then to the control's own event
 * and virtual method. Each step stops early if the control is destroyed on the way or a handler
 * zeroes the key. While loading, tab orders are only stored and alignment waits, and Loaded
 * applies both once.
 */
#include "toolkit/win_control.h"

#include "runtime/strings.h"
#include "toolkit/core/class_builder.h"
#include "toolkit/form.h"
#include "toolkit/window_system.h"

#include <algorithm>

namespace kvc {

// Registers the tab properties and key and focus events by name, so form definitions can set them.
KVC_REGISTER_CLASS(TWinControl) {
    // Declared once; each kind of windowed control publishes the ones it shows.
    c.Declare("TabOrder", &TWinControl::GetTabOrder, &TWinControl::SetTabOrder);
    c.Declare("TabStop", &TWinControl::GetTabStop, &TWinControl::SetTabStop);
    c.DeclareEvent("OnEnter", &TWinControl::OnEnter);
    c.DeclareEvent("OnExit", &TWinControl::OnExit);
    c.DeclareEvent("OnKeyDown", &TWinControl::OnKeyDown);
    c.DeclareEvent("OnKeyPress", &TWinControl::OnKeyPress);
    c.DeclareEvent("OnKeyUp", &TWinControl::OnKeyUp);
}

TWinControl::TWinControl() = default;

TControl* TWinControl::Controls(int index) const {
    // Any index outside 0 to ControlCount()-1, negative ones included, throws instead of reading
    // past the vector.
    if (index < 0 || index >= ControlCount()) {
        throw EComponentError("Control index out of bounds (" + IntToStr(index) + ")");
    }
    return controls_[std::size_t(index)];
}

bool TWinControl::ContainsControl(const TControl* control) const {
    // Walks up the parent chain from control, so the control itself counts as contained, and so
    // does any deeper descendant.
    for (const TControl* c = control; c != nullptr; c = c->Parent()) {
        if (c == this) {
            return true;
        }
    }
    return false;
}

HWND TWinControl::Handle() {
    // The handle is made on first request and kept until BeforeDestruction releases it.
    if (handle_ == 0) {
        handle_ = WindowHandles().Allocate(this);
    }
    return handle_;
}

int TWinControl::GetTabOrder() const {
    // Without a parent there is no tab list, so the last value given to SetTabOrder is reported.
    if (Parent() == nullptr) {
        return pendingTabOrder_;
    }
    const auto& list = Parent()->tabList_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : int(it - list.begin());
}

void TWinControl::SetTabOrder(int order) {
    // The order is stored first, so that when the parent is missing or loading, InsertControl or
    // the parent's FixupTabList can apply it later.
    pendingTabOrder_ = order;
    if (Parent() == nullptr || IsLoading() || Parent()->IsLoading()) {
        return;
    }
    auto& list = Parent()->tabList_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) {
        return;
    }
    list.erase(it);
    int count = int(list.size());
    // An order past the end or negative puts the control last. For example, with [A, B, C],
    // C.SetTabOrder(0) erases C to get [A, B] and inserts it at 0, giving [C, A, B]. An order of 7
    // gives [A, B, C] again.
    int at = (order < 0 || order > count) ? count : order;
    list.insert(list.begin() + at, this);
}

void TWinControl::FixupTabList() {
    std::vector<std::pair<int, TWinControl*>> keyed;
    int rank = 0;
    for (TWinControl* c : tabList_) {
        // Controls with no stored order get keys above any plausible order, 1000000 plus their
        // position, so they follow all ordered controls in their present order. For example, A(no
        // order), B(2), C(0) get the keys 1000000, 2 and 0, which sort to C, B, A.
        int key = c->pendingTabOrder_ >= 0 ? c->pendingTabOrder_ : 1000000 + rank;
        keyed.emplace_back(key, c);
        ++rank;
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        tabList_[i] = keyed[i].second;
    }
}

bool TWinControl::CanFocus() const {
    const TCustomForm* form = GetParentForm();
    if (form == nullptr) {
        return false;
    }
    // Only the controls between this one and its form are checked. The form's own visibility and
    // enabling are not part of the test.
    for (const TControl* c = this; c != form; c = c->Parent()) {
        if (!c->GetVisible() || !c->GetEnabled()) {
            return false;
        }
    }
    return true;
}

bool TWinControl::Focused() const {
    const TCustomForm* form = GetParentForm();
    return form != nullptr && form->IsActive() && form->FocusedControl() == this;
}

void TWinControl::SetFocus() {
    TCustomForm* form = GetParentForm();
    if (form == nullptr) {
        throw EInvalidOperation("Control '" + GetName() + "' has no parent window");
    }
    form->FocusControl(this);
}

void TWinControl::SelectFirst() {
    // Prefers the first tab stop in tab order. If none can take focus, it falls back to any
    // focusable control.
    TWinControl* first = FindNextControl(nullptr, true, true, false);
    if (first == nullptr) {
        first = FindNextControl(nullptr, true, false, false);
    }
    if (first != nullptr) {
        first->SetFocus();
    }
}

// Flattens the tree depth first, each parent before its children, following every level's tab
// list.
static void CollectTabOrder(const TWinControl& parent, std::vector<TWinControl*>& out) {
    for (TWinControl* c : parent.TabList()) {
        out.push_back(c);
        CollectTabOrder(*c, out);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool forward, bool checkTabStop,
                                          bool checkParent) const {
    std::vector<TWinControl*> list;
    CollectTabOrder(*this, list);
    if (list.empty()) {
        return nullptr;
    }
    int count = int(list.size());
    auto found = std::find(list.begin(), list.end(), current);
    // When current is not in the list, the start is put so that the first step lands on the first
    // control going forward, or on the last going back. For example, with count 3 going forward,
    // start is 2 and the loop tries 0, 1, 2.
    int start = found != list.end() ? int(found - list.begin()) : (forward ? count - 1 : 0);
    int i = start;
    // The loop visits every entry once and tests the start position last, so a lone focusable
    // current can be returned to itself.
    do {
        i = forward ? (i + 1) % count : (i + count - 1) % count;
        TWinControl* c = list[std::size_t(i)];
        if (c->CanFocus() && (!checkTabStop || c->tabStop_) &&
            (!checkParent || c->Parent() == this)) {
            return c;
        }
    } while (i != start);
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool forward, bool checkTabStop) {
    // A move that ignores tab stops also stays among the direct children.
    if (TWinControl* next = FindNextControl(current, forward, checkTabStop, !checkTabStop)) {
        next->SetFocus();
    }
}

bool TWinControl::WantsKey(Word, TShiftState) const {
    return false;
}

static bool IsDialogKey(Word key) {
    switch (key) {
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        return true;
    default:
        return false;
    }
}

void TWinControl::HandleKeyDown(Word key, TShiftState shift) {
    // Handlers called below may free this control, so after each one the guard is checked before
    // members are touched.
    TDestroyGuard guard(*this);
    TCustomForm* form = GetParentForm();
    // Tab, Enter, Escape and the arrows go to the form first, unless the control claims them
    // through WantsKey.
    if (form != nullptr && IsDialogKey(key) && !WantsKey(key, shift)) {
        if (form->DialogKey(key, shift)) {
            return;
        }
        if (!guard.Alive()) {
            return;
        }
    }
    // Alt with a letter or digit: the accelerators of the form's captions.
    if (form != nullptr && shift.Contains(ssAlt) && !shift.Contains(ssCtrl) &&
        form->DialogKey(key, shift)) {
        return;
    }
    if (!guard.Alive()) {
        return;
    }
    // With KeyPreview set, the form's handler sees the key before the control's. A handler that
    // sets key to zero ends the chain.
    if (form != nullptr && form != this && form->GetKeyPreview()) {
        form->OnKeyDown(form, key, shift);
        if (!guard.Alive() || key == 0) {
            return;
        }
    }
    OnKeyDown(this, key, shift);
    if (!guard.Alive() || key == 0) {
        return;
    }
    KeyDown(key, shift);
    if (!guard.Alive() || key == 0) {
        return;
    }
    // Only keys that map to a character also raise a key press, so arrows and function keys stop
    // here.
    if (char32_t ch = CharFromKey(key, shift); ch != 0) {
        HandleChar(ch);
    }
}

void TWinControl::HandleChar(char32_t ch) {
    TDestroyGuard guard(*this);
    TCustomForm* form = GetParentForm();
    if (form != nullptr && form != this && form->GetKeyPreview()) {
        form->OnKeyPress(form, ch);
        if (!guard.Alive() || ch == 0) {
            return;
        }
    }
    OnKeyPress(this, ch);
    if (!guard.Alive() || ch == 0) {
        return;
    }
    KeyPress(ch);
}

void TWinControl::HandleKeyUp(Word key, TShiftState shift) {
    TDestroyGuard guard(*this);
    TCustomForm* form = GetParentForm();
    if (form != nullptr && form != this && form->GetKeyPreview()) {
        form->OnKeyUp(form, key, shift);
        if (!guard.Alive() || key == 0) {
            return;
        }
    }
    OnKeyUp(this, key, shift);
    if (!guard.Alive() || key == 0) {
        return;
    }
    KeyUp(key, shift);
}

void TWinControl::KeyDown(Word&, TShiftState) {}
void TWinControl::KeyPress(char32_t&) {}
void TWinControl::KeyUp(Word&, TShiftState) {}

// The list is copied because a child's handler may add or remove controls. A destroyed parent
// counts as handled, which stops the offers.
bool TWinControl::DialogKey(Word key, TShiftState shift) {
    // Offered to every control, windowed or not, depth first.
    std::vector<TControl*> children = controls_;
    TDestroyGuard guard(*this);
    for (TControl* c : children) {
        if (!guard.Alive()) {
            return true;
        }
        if (c->DialogKey(key, shift)) {
            return true;
        }
    }
    return false;
}

void TWinControl::ShowingChanged(bool showing) {
    // Copied for the same reason. Hidden children are skipped, since their showing does not change
    // with the parent's.
    std::vector<TControl*> children = controls_;
    TDestroyGuard guard(*this);
    for (TControl* c : children) {
        if (!guard.Alive()) {
            return;
        }
        if (c->GetVisible()) {
            c->ShowingChanged(showing);
        }
    }
}

void TWinControl::WndProc(TMessage& message) {
    switch (message.Msg) {
    case WM_KEYDOWN:
        HandleKeyDown(Word(message.WParam), KeyShiftState());
        return;
    case WM_CHAR:
        HandleChar(char32_t(message.WParam));
        return;
    case WM_KEYUP:
        HandleKeyUp(Word(message.WParam), KeyShiftState());
        return;
    case WM_MOUSEWHEEL:
        // The wheel delta is the signed high word of WParam. For example, 0xFF880000 gives -120.
        // Scrolled is only raised when the bar reports that it moved.
        if (TViewScrollBar* bar = VertScrollBar();
            bar != nullptr && bar->Wheel(int(std::int16_t(message.WParam >> 16)))) {
            Scrolled();
        }
        return;
    default:
        TControl::WndProc(message);
    }
}

void TWinControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // A left press that the scroll bar takes is consumed, and Scrolled runs only if the position
    // actually changed.
    if (TViewScrollBar* bar = VertScrollBar(); bar != nullptr && button == mbLeft) {
        int before = bar->Position();
        if (bar->Press(x, y)) {
            if (bar->Position() != before) {
                Scrolled();
            }
            return;
        }
    }
    TControl::MouseDown(button, shift, x, y);
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
    // Both comparisons use the old bounds, so they must come before the base call changes them.
    bool moved = left != GetLeft() || top != GetTop();
    bool resized = width != GetWidth() || height != GetHeight();
    TDestroyGuard guard(*this);
    TControl::SetBounds(left, top, width, height);
    if (!guard.Alive()) {
        return;
    }
    if (resized) {
        AlignControls();
    }
    // The window's own notices, as the system sends them to a moved or
    // resized window.
    if (IsLoading()) {
        return;
    }
    // WM_SIZE is sent only if the WM_MOVE handler left the control alive.
    if (moved) {
        Perform(WM_MOVE, 0, MakeLParam(left, top));
    }
    if (resized && guard.Alive()) {
        Perform(WM_SIZE, 0, MakeLParam(width, height));
    }
}

void TWinControl::AlignControls() {
    // aligning_ keeps a nested call, made while children are being moved, from starting a second
    // pass over a half-laid rectangle.
    if (aligning_ || IsLoading()) {
        return;
    }
    aligning_ = true;
    TRect r = ClientRect();
    // Each kind takes its strip off the remaining rectangle in this order. For example, in a 300 x
    // 200 client area, a top bar 30 high gets (0,0,300,30), a bottom bar 20 high gets y=180, and
    // an alClient child gets 300 x 150 at y=30. Every alClient child gets the same remaining
    // rectangle.
    for (TAlign kind : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (TControl* c : controls_) {
            if (c->GetAlign() != kind || !c->GetVisible()) {
                continue;
            }
            int w = c->GetWidth();
            int h = c->GetHeight();
            switch (kind) {
            case alTop:
                c->SetBounds(r.Left, r.Top, r.Width(), h);
                r.Top += h;
                break;
            case alBottom:
                c->SetBounds(r.Left, r.Bottom - h, r.Width(), h);
                r.Bottom -= h;
                break;
            case alLeft:
                c->SetBounds(r.Left, r.Top, w, r.Height());
                r.Left += w;
                break;
            case alRight:
                c->SetBounds(r.Right - w, r.Top, w, r.Height());
                r.Right -= w;
                break;
            default:
                c->SetBounds(r.Left, r.Top, r.Width(), r.Height());
                break;
            }
        }
    }
    aligning_ = false;
}

void TWinControl::DoEnter() {
    OnEnter(this);
}

void TWinControl::DoExit() {
    OnExit(this);
}

void TWinControl::InsertControl(TControl* control) {
    controls_.push_back(control);
    if (control->IsWindowed()) {
        auto* win = static_cast<TWinControl*>(control);
        tabList_.push_back(win);
        // While loading, the stored order waits for Loaded's FixupTabList. Otherwise it is applied
        // now, moving the new entry from the end.
        if (!IsLoading() && !win->IsLoading() && win->pendingTabOrder_ >= 0) {
            win->SetTabOrder(win->pendingTabOrder_);
        }
    }
}

void TWinControl::RemoveControl(TControl* control) {
    controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
    tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), control), tabList_.end());
    // Only an aligned child leaves a gap that needs relaying, and a parent being destroyed does
    // not relay.
    if (control->GetAlign() != alNone && !IsDestroying()) {
        AlignControls();
    }
}

void TWinControl::ChildShowHintChanged() {
    for (TControl* c : controls_) {
        c->ParentShowHintChanged();
    }
}

void TWinControl::FontChanged() {
    TControl::FontChanged();
    for (TControl* c : controls_) {
        c->ParentFontChanged();
    }
}

void TWinControl::ColorChanged() {
    TControl::ColorChanged();
    for (TControl* c : controls_) {
        c->ParentColorChanged();
    }
}

void TWinControl::Loaded() {
    TControl::Loaded();
    FixupTabList();
    AlignControls();
}

void TWinControl::BeforeDestruction() {
    TControl::BeforeDestruction();
    // Children owned elsewhere go with their parent window, as classically.
    while (!controls_.empty()) {
        TControl* child = controls_.back();
        if (child->Owner() != nullptr && !child->IsDestroying()) {
            child->Free();
        } else {
            child->SetParent(nullptr);
        }
    }
    if (handle_ != 0) {
        WindowHandles().Release(handle_);
        handle_ = 0;
    }
}

char32_t CharFromKey(Word key, TShiftState shift) {
    // Alt combinations never make characters. They are left to accelerators.
    if (shift.Contains(ssAlt)) {
        return 0;
    }
    bool upper = shift.Contains(ssShift);
    if (key >= 'A' && key <= 'Z') {
        if (shift.Contains(ssCtrl)) {
            // Ctrl with a letter gives its control code. For example, Ctrl+C (67) gives 3. Without
            // Ctrl, 'A' (65) plus 32 gives 'a' (97).
            return char32_t(key - 'A' + 1);
        }
        return upper ? char32_t(key) : char32_t(key + 32);
    }
    if (shift.Contains(ssCtrl)) {
        return 0;
    }
    if (key >= '0' && key <= '9') {
        // Indexed by the digit, so Shift+1 gives '!' and Shift+0 gives ')'.
        static constexpr char32_t shifted[] = U")!@#$%^&*(";
        return upper ? shifted[key - '0'] : char32_t(key);
    }
    switch (key) {
    case VK_SPACE:
        return U' ';
    case VK_RETURN:
        return U'\r';
    case VK_ESCAPE:
        return char32_t(27);
    case VK_BACK:
        return char32_t(8);
    case VK_TAB:
        return U'\t';
    default:
        return 0;
    }
}

} // namespace kvc
