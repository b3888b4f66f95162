/*
 * Implements the menu item tree and the menus that hold its root. Each TMenuItem keeps a parent_
 * pointer and an items_ vector of children that it unlinks but does not delete. A TMenu creates a
 * root item whose menu_ points back, which is where GetParentMenu and IsSelectable stop. Radio
 * items stay consistent because insertion and changes to Checked, RadioItem or GroupIndex clear
 * Checked on siblings of the same group. TMenu searches the whole tree for a shortcut and clicks
 * the match, and TPopupMenu records a popup and lets one item be chosen while it is up.
 */
#include "toolkit/controls/menus.h"

#include "runtime/strings.h"
#include "toolkit/controls/image_list.h"
#include "toolkit/core/class_builder.h"
#include "toolkit/form.h"

#include <algorithm>

namespace kvc {

TShortCut ShortCut(Word key, TShiftState shift) {
    // The low byte of the key is kept, and each held shift key adds its sc flag.
    TShortCut result = key & 0xFF;
    if (shift.Contains(ssShift)) {
        result |= scShift;
    }
    if (shift.Contains(ssCtrl)) {
        result |= scCtrl;
    }
    if (shift.Contains(ssAlt)) {
        result |= scAlt;
    }
    return result;
}

namespace {

std::string StripAmpersands(std::string_view caption) {
    std::string out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // '&' is dropped and the next character is kept, so "&&" leaves one '&' and a trailing '&'
        // stays.
        if (caption[i] == '&' && i + 1 < caption.size()) {
            ++i;
        }
        out += caption[i];
    }
    return out;
}

} // namespace

KVC_REGISTER_CLASS(TMenuItem) {
    c.Property("AutoCheck", &TMenuItem::GetAutoCheck, &TMenuItem::SetAutoCheck);
    c.Property("Caption", &TMenuItem::GetCaption, &TMenuItem::SetCaption);
    c.Property("Checked", &TMenuItem::GetChecked, &TMenuItem::SetChecked);
    c.Property("Default", &TMenuItem::GetDefault, &TMenuItem::SetDefault);
    c.Property("Enabled", &TMenuItem::GetEnabled, &TMenuItem::SetEnabled);
    c.Property("GroupIndex", &TMenuItem::GetGroupIndex, &TMenuItem::SetGroupIndex);
    c.Property("Hint", &TMenuItem::GetHint, &TMenuItem::SetHint);
    c.Property("ImageIndex", &TMenuItem::GetImageIndex, &TMenuItem::SetImageIndex);
    c.Property("RadioItem", &TMenuItem::GetRadioItem, &TMenuItem::SetRadioItem);
    c.Property("ShortCut", &TMenuItem::GetShortCut, &TMenuItem::SetShortCut);
    c.Property("Visible", &TMenuItem::GetVisible, &TMenuItem::SetVisible);
    c.Event("OnClick", &TMenuItem::OnClick);
    c.Event("OnDrawItem", &TMenuItem::OnDrawItem);
    c.Event("OnMeasureItem", &TMenuItem::OnMeasureItem);
}

void TMenuItem::SetChecked(bool value) {
    checked_ = value;
    // Only a checked radio item clears its siblings; unchecking changes no one else.
    if (value && radioItem_) {
        TurnSiblingsOff();
    }
}

void TMenuItem::SetRadioItem(bool value) {
    radioItem_ = value;
    if (value && checked_) {
        TurnSiblingsOff();
    }
}

void TMenuItem::SetGroupIndex(int value) {
    groupIndex_ = value;
    if (radioItem_ && checked_) {
        TurnSiblingsOff();
    }
}

void TMenuItem::TurnSiblingsOff() {
    // Nothing is cleared while loading, so items read in as checked all keep that state.
    if (parent_ == nullptr || IsLoading()) {
        return;
    }
    for (TMenuItem* sibling : parent_->items_) {
        // Only radio siblings under the same parent with the same GroupIndex are cleared.
        if (sibling != this && sibling->radioItem_ && sibling->groupIndex_ == groupIndex_) {
            sibling->checked_ = false;
        }
    }
}

TMenuItem* TMenuItem::Items(int index) const {
    if (index < 0 || index >= Count()) {
        // An index outside 0 to Count() - 1 throws and never reads the vector.
        throw EComponentError("Menu index out of range (" + IntToStr(index) + ")");
    }
    return items_[std::size_t(index)];
}

TMenu* TMenuItem::GetParentMenu() const {
    const TMenuItem* root = this;
    while (root->parent_ != nullptr) {
        root = root->parent_;
    }
    // The walk goes up to the root, whose menu_ is set by TMenu's constructor.
    return root->menu_;
}

int TMenuItem::MenuIndex() const {
    if (parent_ == nullptr) {
        return -1;
    }
    const auto& list = parent_->items_;
    // If this is missing from the parent's list, the result is Count().
    return int(std::find(list.begin(), list.end(), this) - list.begin());
}

void TMenuItem::Add(TMenuItem* item) {
    Insert(Count(), item);
}

void TMenuItem::Insert(int index, TMenuItem* item) {
    if (item->parent_ != nullptr) {
        // An item already in a tree must be removed before it is inserted again.
        throw EComponentError("Menu inserted twice");
    }
    // Walks from this item to the root. Inserting an ancestor or the item itself would make a
    // cycle.
    for (const TMenuItem* p = this; p != nullptr; p = p->parent_) {
        if (p == item) {
            throw EComponentError("A menu item cannot contain itself");
        }
    }
    // Clamping makes -1 insert first and any index past the end append.
    index = std::clamp(index, 0, Count());
    items_.insert(items_.begin() + index, item);
    item->parent_ = this;
    // A newly inserted checked radio item wins over the siblings it joins.
    if (item->radioItem_ && item->checked_) {
        item->TurnSiblingsOff();
    }
}

void TMenuItem::Remove(TMenuItem* item) {
    auto found = std::find(items_.begin(), items_.end(), item);
    if (found == items_.end()) {
        throw EComponentError("Menu item not found");
    }
    items_.erase(found);
    // The item is only unlinked, not destroyed.
    item->parent_ = nullptr;
}

TMenuItem* TMenuItem::Find(std::string_view caption) const {
    for (TMenuItem* item : items_) {
        // Only direct children are searched. Both captions lose their '&' markers before SameText,
        // and the first match is returned.
        if (SameText(StripAmpersands(item->caption_), StripAmpersands(caption))) {
            return item;
        }
    }
    return nullptr;
}

bool TMenuItem::IsSelectable() const {
    // The walk stops at the menu's root, whose menu_ is set, so the root's own flags are not
    // tested.
    for (const TMenuItem* p = this; p != nullptr && p->menu_ == nullptr; p = p->parent_) {
        if (!p->enabled_ || !p->visible_) {
            return false;
        }
    }
    return true;
}

void TMenuItem::SetParentComponent(TComponent* parent) {
    // A menu item or a menu as parent takes this as its last child; any other parent goes to
    // TComponent.
    if (auto* item = As<TMenuItem>(parent)) {
        item->Add(this);
    } else if (auto* menu = As<TMenu>(parent)) {
        menu->Items()->Add(this);
    } else {
        TComponent::SetParentComponent(parent);
    }
}

void TMenuItem::Click() {
    if (!enabled_) {
        return;
    }
    if (autoCheck_) {
        // AutoCheck toggles before OnClick, so the handler sees the new state with radio siblings
        // already cleared.
        SetChecked(!checked_);
    }
    OnClick(this);
}

void TMenuItem::BeforeDestruction() {
    if (parent_ != nullptr) {
        // Unlinking first keeps the parent's list from holding this item; children keep running
        // with a null parent.
        parent_->Remove(this);
    }
    // Children owned elsewhere outlive the item: they only lose their parent.
    for (TMenuItem* item : items_) {
        item->parent_ = nullptr;
    }
    items_.clear();
    TComponent::BeforeDestruction();
}

KVC_REGISTER_CLASS(TMenu) {
    c.Property("Images", &TMenu::GetImages, &TMenu::SetImages);
    c.Property("OwnerDraw", &TMenu::GetOwnerDraw, &TMenu::SetOwnerDraw);
}

TMenu::TMenu() : items_(MakeUnique<TMenuItem>()) {
    // The back-pointer marks the root, which GetParentMenu and IsSelectable rely on.
    items_->menu_ = this;
}

void TMenu::SetImages(TCustomImageList* images) {
    if (images_ != nullptr) {
        // Free notification moves to the new list so that Notification can null images_ on
        // opRemove.
        RemoveFreeNotification(images_);
    }
    images_ = images;
    if (images != nullptr) {
        FreeNotification(images);
    }
}

TMenuItem* TMenu::FindShortCut(Word key, TShiftState shift) const {
    TShortCut wanted = ShortCut(key, shift);
    // Each popped item's children are checked from last to first before any grandchild. The first
    // child is pushed last, so its subtree is searched next.
    std::vector<const TMenuItem*> pending{items_.get()};
    while (!pending.empty()) {
        const TMenuItem* item = pending.back();
        pending.pop_back();
        for (int i = item->Count() - 1; i >= 0; --i) {
            TMenuItem* child = item->Items(i);
            // A shortcut of 0 never matches, so items without one are skipped; unselectable
            // matches are passed over.
            if (child->GetShortCut() == wanted && wanted != 0 && child->IsSelectable()) {
                return child;
            }
            pending.push_back(child);
        }
    }
    return nullptr;
}

bool TMenu::IsShortCut(Word key, TShiftState shift) {
    TMenuItem* item = FindShortCut(key, shift);
    if (item == nullptr) {
        return false;
    }
    item->Click();
    return true;
}

void TMenu::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    // A removed image list is forgotten so that images_ does not dangle.
    if (operation == opRemove && component == images_) {
        images_ = nullptr;
    }
}

void TMenu::BeforeDestruction() {
    TComponent::BeforeDestruction();
    // The root item is destroyed after the base class's BeforeDestruction.
    items_.reset();
}

KVC_REGISTER_CLASS(TMainMenu) {}

KVC_REGISTER_CLASS(TPopupMenu) {
    c.Property("Alignment", &TPopupMenu::GetAlignment, &TPopupMenu::SetAlignment);
    c.Property("AutoPopup", &TPopupMenu::GetAutoPopup, &TPopupMenu::SetAutoPopup);
    c.Event("OnPopup", &TPopupMenu::OnPopup);
}

void TPopupMenu::Popup(int x, int y) {
    TDestroyGuard guard(*this);
    OnPopup(this);
    // OnPopup may destroy the menu, so no member is written unless the guard says it is alive.
    if (!guard.Alive()) {
        return;
    }
    popupX_ = x;
    popupY_ = y;
    popped_ = true;
    ++popupCount_;
}

void TPopupMenu::ChooseItem(TMenuItem& item) {
    if (!popped_) {
        throw EInvalidOperation("The menu '" + GetName() + "' is not popped up");
    }
    if (item.GetParentMenu() != this) {
        throw EInvalidOperation("'" + item.GetName() + "' is not an item of '" + GetName() + "'");
    }
    if (!item.IsSelectable() || item.IsLine()) {
        throw EInvalidOperation("The menu item '" + item.GetName() + "' cannot be chosen");
    }
    // popped_ is cleared before Click, so during OnClick the menu counts as closed and a second
    // ChooseItem throws.
    popped_ = false;
    item.Click();
}

void ClientToScreen(const TControl& control, int& x, int& y) {
    const TControl* c = &control;
    // Positions are added up to the top control, the one without a parent.
    for (; c->Parent() != nullptr; c = c->Parent()) {
        x += c->GetLeft();
        y += c->GetTop();
    }
    // The top control's client area sits inside its frame and caption.
    int frame = (c->GetWidth() - c->GetClientWidth()) / 2;
    x += c->GetLeft() + frame;
    y += c->GetTop() + c->GetHeight() - c->GetClientHeight() - frame;
}

} // namespace kvc
