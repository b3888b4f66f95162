/*
 * Implements a multi-item view whose items are owned by TListItems through unique pointers and
 * keep a back pointer to the view, which Insert sets. Every selection change goes through
 * ChangeSelected, which asks OnChanging and then raises OnChange and OnSelectItem. After each
 * handler it checks, with a TDestroyGuard and IndexOf, that the view and the item still exist,
 * since handlers may free either. DeselectOthers builds single selection on top of it, and
 * ClickItem and MoveFocus build the user's mouse and key choices from both. Caption editing runs
 * BeginEdit, then KeyPress on editText_, then EndEdit; changes to captions and data re-sort
 * through SortIfNeeded.
 */
#include "toolkit/controls/list_view.h"

#include "runtime/strings.h"
#include "runtime/utf8.h"
#include "toolkit/controls/menus.h"
#include "toolkit/core/class_builder.h"

#include <algorithm>

namespace kvc {

KVC_REGISTER_CLASS(TListColumn) {
    c.Property("Alignment", &TListColumn::GetAlignment, &TListColumn::SetAlignment);
    c.Property("AutoSize", &TListColumn::GetAutoSize, &TListColumn::SetAutoSize);
    c.Property("Caption", &TListColumn::GetCaption, &TListColumn::SetCaption);
    c.Property("Width", &TListColumn::GetWidth, &TListColumn::SetWidth);
}

// Copies every column field from another column; any other source goes to the base class's Assign.
void TListColumn::Assign(const TPersistent& source) {
    const auto* other = As<TListColumn>(&source);
    if (other == nullptr) {
        TCollectionItem::Assign(source);
        return;
    }
    caption_ = other->caption_;
    width_ = other->width_;
    alignment_ = other->alignment_;
    autoSize_ = other->autoSize_;
}

KVC_REGISTER_CLASS(TListColumns) {}
KVC_REGISTER_CLASS(TListItem) {}

int TListItem::Index() const {
    // A linear search in the owner's list; an item without a view has index -1.
    return owner_ != nullptr ? owner_->items_.IndexOf(this) : -1;
}

void TListItem::SetCaption(const std::string& caption) {
    // An unchanged caption neither re-sorts nor moves the item.
    if (caption == caption_) {
        return;
    }
    caption_ = caption;
    if (owner_ != nullptr) {
        // Re-sorting may move this item, so its Index can differ after the call.
        owner_->SortIfNeeded(true);
    }
}

void TListItem::SetData(void* data) {
    if (data == data_) {
        return;
    }
    data_ = data;
    if (owner_ != nullptr) {
        // Re-sorts through AlphaSort only when SortType is stData or stBoth.
        owner_->SortIfNeeded(false);
    }
}

void TListItem::SetSelected(bool value) {
    // A detached item just records the flag.
    if (owner_ == nullptr) {
        selected_ = value;
        return;
    }
    // Without MultiSelect, selecting first deselects every other item; if OnChanging refuses any
    // of those, this item stays unselected.
    if (value && !owner_->multiSelect_ && !owner_->DeselectOthers(this)) {
        return;
    }
    owner_->ChangeSelected(this, value);
}

bool TListItem::GetFocused() const {
    return owner_ != nullptr && owner_->focusedItem_ == this;
}

void TListItem::SetFocused(bool value) {
    if (owner_ != nullptr) {
        // Focus moves without any event; clearing it only affects the view when this item holds
        // the focus.
        if (value) {
            owner_->focusedItem_ = this;
        } else if (owner_->focusedItem_ == this) {
            owner_->focusedItem_ = nullptr;
        }
    }
}

bool TListItem::EditCaption() {
    return owner_ != nullptr && owner_->BeginEdit(this);
}

TListItem* TListItems::operator[](int index) const {
    // Throws for any index outside 0 to Count - 1.
    if (index < 0 || index >= Count()) {
        throw EInvalidOperation("List index out of bounds (" + IntToStr(index) + ")");
    }
    return items_[std::size_t(index)].get();
}

TListItem* TListItems::Add() {
    return Insert(Count());
}

TListItem* TListItems::Insert(int index) {
    // Out-of-range positions are clamped, so with 3 items Insert(-5) puts the item first and
    // Insert(9) puts it last.
    index = std::clamp(index, 0, Count());
    // The new item's owner is the view, which lets the item reach selection and sorting.
    auto item = std::make_unique<TListItem>(&owner_);
    TListItem* raw = item.get();
    items_.insert(items_.begin() + index, std::move(item));
    return raw;
}

void TListItems::Delete(int index) {
    TListItem* item = (*this)[index];
    // The view forgets any focus or edit reference to the item before the erase destroys it.
    owner_.ItemRemoved(item);
    items_.erase(items_.begin() + index);
}

void TListItems::Clear() {
    // Deleting from the end keeps the remaining indices valid and calls ItemRemoved for every
    // item.
    while (Count() > 0) {
        Delete(Count() - 1);
    }
}

int TListItems::IndexOf(const TListItem* item) const {
    for (int i = 0; i < Count(); ++i) {
        if (items_[std::size_t(i)].get() == item) {
            return i;
        }
    }
    return -1;
}

KVC_REGISTER_CLASS(TListView) {
    c.Publish({"Align", "Anchors", "Color", "Enabled", "Font", "ParentFont", "ParentShowHint",
               "ShowHint", "TabOrder", "TabStop", "Visible"});
    c.Publish({"OnClick", "OnDblClick", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp",
               "OnMouseDown", "OnMouseUp"});
    c.Property("ColumnClick", &TListView::GetColumnClick, &TListView::SetColumnClick);
    c.Property("Columns", &TListView::GetColumns, &TListView::SetColumns);
    c.Property("GridLines", &TListView::GetGridLines, &TListView::SetGridLines);
    c.Property("PopupMenu", &TListView::GetPopupMenu, &TListView::SetPopupMenu);
    c.Property("HideSelection", &TListView::GetHideSelection, &TListView::SetHideSelection);
    c.Property("LargeImages", &TListView::GetLargeImages, &TListView::SetLargeImages);
    c.Property("MultiSelect", &TListView::GetMultiSelect, &TListView::SetMultiSelect);
    c.Property("ReadOnly", &TListView::GetReadOnly, &TListView::SetReadOnly);
    c.Property("RowSelect", &TListView::GetRowSelect, &TListView::SetRowSelect);
    c.Property("ShowColumnHeaders", &TListView::GetShowColumnHeaders,
               &TListView::SetShowColumnHeaders);
    c.Property("SmallImages", &TListView::GetSmallImages, &TListView::SetSmallImages);
    c.Property("SortType", &TListView::GetSortType, &TListView::SetSortType);
    c.Property("ViewStyle", &TListView::GetViewStyle, &TListView::SetViewStyle);
    c.Event("OnChange", &TListView::OnChange);
    c.Event("OnChanging", &TListView::OnChanging);
    c.Event("OnCompare", &TListView::OnCompare);
    c.Event("OnEdited", &TListView::OnEdited);
    c.Event("OnEditing", &TListView::OnEditing);
    c.Event("OnSelectItem", &TListView::OnSelectItem);
}

TListView::TListView() : items_(*this), columns_(std::make_unique<TListColumns>()) {
    SetBounds(0, 0, 250, 150);
    SetColor(clWindow);
    SetTabStop(true);
}

TListView::~TListView() = default;

void TListView::SetColumns(TListColumns* columns) {
    // The view keeps its own columns and copies the given ones into them; null leaves them
    // unchanged.
    if (columns != nullptr) {
        columns_->Assign(*columns);
    }
}

void TListView::SetLargeImages(TComponent* images) {
    // One component can serve as both image lists, so its free notification stays while the other
    // property still refers to it.
    if (largeImages_ != nullptr && largeImages_ != smallImages_) {
        largeImages_->RemoveFreeNotification(this);
    }
    largeImages_ = images;
    if (images != nullptr) {
        images->FreeNotification(this);
    }
}

void TListView::SetSmallImages(TComponent* images) {
    if (smallImages_ != nullptr && smallImages_ != largeImages_) {
        smallImages_->RemoveFreeNotification(this);
    }
    smallImages_ = images;
    if (images != nullptr) {
        images->FreeNotification(this);
    }
}

void TListView::SetPopupMenu(TPopupMenu* menu) {
    if (popupMenu_ != nullptr) {
        RemoveFreeNotification(popupMenu_);
    }
    popupMenu_ = menu;
    if (menu != nullptr) {
        FreeNotification(menu);
    }
}

void TListView::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    // When a referenced menu or image list is removed, its pointer is cleared so the view keeps no
    // reference to it.
    if (operation == opRemove) {
        if (component == popupMenu_) {
            popupMenu_ = nullptr;
        }
        if (component == largeImages_) {
            largeImages_ = nullptr;
        }
        if (component == smallImages_) {
            smallImages_ = nullptr;
        }
    }
}

void TListView::BeforeDestruction() {
    // With editItem_ cleared, a later EndEdit, for example from DoExit, finds no item and raises
    // no OnEdited.
    editItem_ = nullptr;
    TWinControl::BeforeDestruction();
}

TListItem* TListView::GetTopItem() const {
    if (items_.Count() == 0) {
        return nullptr;
    }
    // The scroll position is clamped to the last item.
    return items_[std::min(vertScroll_.Position(), items_.Count() - 1)];
}

TListItem* TListView::Selected() const {
    // Returns the first selected item in list order.
    for (const auto& item : items_.items_) {
        if (item->selected_) {
            return item.get();
        }
    }
    return nullptr;
}

void TListView::SetSelected(TListItem* item) {
    // With null, every item is deselected; a refusal while deselecting leaves item unselected.
    if (!DeselectOthers(item)) {
        return;
    }
    if (item != nullptr) {
        ChangeSelected(item, true);
    }
}

int TListView::SelCount() const {
    return int(std::count_if(items_.items_.begin(), items_.items_.end(),
                             [](const auto& item) { return item->selected_; }));
}

bool TListView::ChangeSelected(TListItem* item, bool selected) {
    // Setting an item to the state it already has raises nothing and counts as success.
    if (item->selected_ == selected) {
        return true;
    }
    bool allow = true;
    TDestroyGuard guard(*this);
    OnChanging(this, item, ctState, allow);
    // OnChanging may refuse, free the view or delete the item; any of these stops the change.
    if (!guard.Alive() || !allow || items_.IndexOf(item) < 0) {
        return false;
    }
    item->selected_ = selected;
    // Selecting an item also focuses it; deselecting leaves the focus where it is.
    if (selected) {
        focusedItem_ = item;
    }
    OnChange(this, item, ctState);
    // OnChange may free the view or delete the item, so OnSelectItem is raised only when both
    // remain; a false result tells callers to stop touching the view.
    if (guard.Alive() && items_.IndexOf(item) >= 0) {
        OnSelectItem(this, item, selected);
    }
    return guard.Alive();
}

bool TListView::DeselectOthers(TListItem* keep) {
    // Count is read on each pass because handlers may delete items. The loop stops at the first
    // refusal, so items before it stay deselected.
    for (int i = 0; i < items_.Count(); ++i) {
        TListItem* other = items_[i];
        if (other != keep && other->selected_ && !ChangeSelected(other, false)) {
            return false;
        }
    }
    return true;
}

void TListView::ClickItem(TListItem* item, TShiftState shift) {
    // Only items of this view are accepted; a null or foreign item throws.
    if (item == nullptr || item->owner_ != this) {
        throw EInvalidOperation("The item is not in list view '" + GetName() + "'");
    }
    TDestroyGuard guard(*this);
    // Focusing first may run handlers that free the view.
    if (CanFocus() && !Focused()) {
        SetFocus();
        if (!guard.Alive()) {
            return;
        }
    }
    if (multiSelect_ && shift.Contains(ssCtrl)) {
        // Ctrl toggles the one item and leaves the others alone.
        ChangeSelected(item, !item->selected_);
    } else if (multiSelect_ && shift.Contains(ssShift) && focusedItem_ != nullptr) {
        // Shift selects the range between the focused and the clicked item and deselects the rest:
        // with the focus on 5, a click on 2 selects items 2 to 5.
        int from = focusedItem_->Index();
        int to = item->Index();
        if (from > to) {
            std::swap(from, to);
        }
        for (int i = 0; i < items_.Count() && guard.Alive(); ++i) {
            ChangeSelected(items_[i], i >= from && i <= to);
        }
    } else if (DeselectOthers(item)) {
        ChangeSelected(item, true);
    }
    if (guard.Alive()) {
        focusedItem_ = item;
        TWinControl::Click();
    }
}

void TListView::SetSortType(TSortType value) {
    if (value == sortType_) {
        return;
    }
    sortType_ = value;
    // Switching to any sorting type sorts at once; stNone keeps the current order.
    if (value != stNone) {
        AlphaSort();
    }
}

void TListView::SortIfNeeded(bool textChanged) {
    // Caption changes re-sort for stText and stBoth, data changes for stData and stBoth.
    if (textChanged ? (sortType_ == stText || sortType_ == stBoth)
                    : (sortType_ == stData || sortType_ == stBoth)) {
        AlphaSort();
    }
}

void TListView::AlphaSort() {
    auto less = [this](const std::unique_ptr<TListItem>& a, const std::unique_ptr<TListItem>& b) {
        int result = 0;
        // OnCompare gets both items and 0 and sets result; a negative result puts a first.
        if (OnCompare) {
            OnCompare(this, a.get(), b.get(), 0, result);
        } else {
            // Without a handler, captions are compared ignoring letter case.
            result = AnsiCompareText(a->caption_, b->caption_);
        }
        return result < 0;
    };
    // The stable sort keeps items that compare equal in their current order.
    std::stable_sort(items_.items_.begin(), items_.items_.end(), less);
}

void TListView::ItemRemoved(TListItem* item) {
    if (focusedItem_ == item) {
        focusedItem_ = nullptr;
    }
    if (editItem_ == item) {
        editItem_ = nullptr;
    }
}

bool TListView::BeginEdit(TListItem* item) {
    // Read-only views and null items, such as F2 with no focused item, refuse.
    if (readOnly_ || item == nullptr) {
        return false;
    }
    if (editItem_ != nullptr) {
        // An open edit is accepted first, which raises OnEdited for the earlier item.
        EndEdit(true);
    }
    bool allow = true;
    TDestroyGuard guard(*this);
    OnEditing(this, item, allow);
    if (!guard.Alive() || !allow || items_.IndexOf(item) < 0) {
        return false;
    }
    editItem_ = item;
    // The editor starts with the whole caption selected, so the first typed character replaces it.
    editText_ = item->caption_;
    editSelected_ = true;
    return true;
}

void TListView::EndEdit(bool accept) {
    TListItem* item = editItem_;
    // Cleared before OnEdited, so IsEditing is false inside the handler and a nested EndEdit does
    // nothing.
    editItem_ = nullptr;
    if (item == nullptr || !accept) {
        return;
    }
    // The handler gets a copy it may change; the caption is set from that copy only when the view
    // and the item survive, and SetCaption may re-sort.
    std::string text = editText_;
    TDestroyGuard guard(*this);
    OnEdited(this, item, text);
    if (guard.Alive() && items_.IndexOf(item) >= 0) {
        item->SetCaption(text);
    }
}

bool TListView::WantsKey(Word key, TShiftState) const {
    bool arrow = key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
    // Arrow keys always; Enter and Escape only while an edit is open.
    return arrow || (IsEditing() && (key == VK_RETURN || key == VK_ESCAPE));
}

void TListView::DoExit() {
    // The in-place editor closes when the focus leaves, keeping its text.
    EndEdit(true);
    TWinControl::DoExit();
}

void TListView::MoveFocus(int delta) {
    if (items_.Count() == 0) {
        return;
    }
    // Without a focused item the move starts at item 0, whatever the delta. Home and End pass the
    // item count, which clamping turns into the first or last item: with 4 items, End from item 1
    // gives 5, clamped to 3.
    int index = focusedItem_ != nullptr ? focusedItem_->Index() + delta : 0;
    index = std::clamp(index, 0, items_.Count() - 1);
    TListItem* target = items_[index];
    // Others are deselected first, since the keys keep a single selection; any refusal stops the
    // move.
    if (!DeselectOthers(target) || !ChangeSelected(target, true)) {
        return;
    }
    // Moving onto an item that already was selected moves the focus too.
    if (items_.IndexOf(target) >= 0) {
        focusedItem_ = target;
    }
    // Repaints only when the line had to be scrolled into view.
    if (vertScroll_.ShowLine(index)) {
        Invalidate();
    }
}

void TListView::KeyDown(Word& key, TShiftState) {
    // While editing, Enter accepts and Escape abandons; the list ignores every other key.
    if (IsEditing()) {
        if (key == VK_RETURN || key == VK_ESCAPE) {
            EndEdit(key == VK_RETURN);
        }
        return;
    }
    switch (key) {
    case VK_UP:
    case VK_LEFT:
        MoveFocus(-1);
        break;
    case VK_DOWN:
    case VK_RIGHT:
        MoveFocus(1);
        break;
    case VK_HOME:
        MoveFocus(-items_.Count());
        break;
    case VK_END:
        MoveFocus(items_.Count());
        break;
    case VK_F2:
        // F2 edits the focused item; BeginEdit refuses when there is none.
        BeginEdit(focusedItem_);
        break;
    default:
        break;
    }
}

void TListView::KeyPress(char32_t& ch) {
    // Enter and Escape are left to KeyDown; typed characters only count while editing.
    if (!IsEditing() || ch == U'\r' || ch == 27) {
        return;
    }
    // While the text is selected, the edit starts from empty, so typing or Backspace replaces the
    // whole caption.
    std::u32string chars = editSelected_ ? std::u32string() : ToUtf32(editText_);
    editSelected_ = false;
    // Editing works on code points, so Backspace removes one whole character even when it takes
    // several UTF-8 bytes; other control characters are dropped.
    if (ch == 8) {
        if (!chars.empty()) {
            chars.pop_back();
        }
    } else if (ch >= 32) {
        chars.push_back(ch);
    }
    editText_ = ToUtf8(chars);
}

} // namespace kvc
