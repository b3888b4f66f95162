/*
 * Implements a single-choice list whose items live in a TStringList and whose vertical scroll
 * position is the index of the first visible item. Item heights come from ItemHeight, or in the
 * variable owner-draw style from measured_, which MeasureItems fills by asking OnMeasureItem and
 * which SetItems and SetStyle empty. PageFrom, ItemRect and ItemAtPos all add up those heights
 * from the top item down, so scrolling, mouse hit-testing and the page keys agree on what is
 * visible. Mouse and key choices both go through SetItemIndex; only ClickItem and the key handler
 * also call Click.
 */
#include "toolkit/controls/list_box.h"

#include "runtime/strings.h"
#include "toolkit/core/class_builder.h"

#include <algorithm>

namespace kvc {

namespace {

// The sunken frame around the items.
constexpr int kFrame = 2;

} // namespace

// Publishes inherited properties and events by name and adds the list box's own accessors, so the
// class system can read and write them.
KVC_REGISTER_CLASS(TListBox) {
    c.Publish({"Align", "Anchors", "Color", "Enabled", "Font", "ParentColor", "ParentFont",
               "ShowHint", "TabOrder", "TabStop", "Visible"});
    c.Publish({"OnClick", "OnDblClick", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress",
               "OnMouseDown", "OnMouseUp"});
    c.Property("IntegralHeight", &TListBox::GetIntegralHeight, &TListBox::SetIntegralHeight);
    c.Property("ItemHeight", &TListBox::GetItemHeight, &TListBox::SetItemHeight);
    c.Property("Items", &TListBox::GetItems, &TListBox::SetItems);
    c.Property("ItemIndex", &TListBox::GetItemIndex, &TListBox::SetItemIndex);
    c.Property("Sorted", &TListBox::GetSorted, &TListBox::SetSorted);
    c.Property("Style", &TListBox::GetStyle, &TListBox::SetStyle);
    c.Event("OnDrawItem", &TListBox::OnDrawItem);
    c.Event("OnMeasureItem", &TListBox::OnMeasureItem);
}

// Starts with an empty list, a size of 121 by 97, the window colour and a tab stop.
TListBox::TListBox() : items_(std::make_unique<TStringList>()) {
    SetBounds(0, 0, 121, 97);
    SetColor(clWindow);
    SetTabStop(true);
}

void TListBox::SetItems(const TStringList& items) {
    *items_ = items;
    // Heights measured for the old items no longer match; until MeasureItems runs again
    // ItemHeightOf falls back to ItemHeight.
    measured_.clear();
    Invalidate();
}

int TListBox::GetItemIndex() const {
    // itemIndex_ is not reset when the items are replaced, so an index beyond the current count
    // reads as -1 instead of pointing past the end.
    return itemIndex_ < items_->Count() ? itemIndex_ : -1;
}

void TListBox::SetItemIndex(int index) {
    // Any out-of-range index, such as 5 in a list of 3, clears the choice to -1; an unchanged
    // value neither scrolls nor repaints, and no OnClick is raised here.
    int chosen = index >= 0 && index < items_->Count() ? index : -1;
    if (chosen != itemIndex_) {
        itemIndex_ = chosen;
        ScrollIntoView(chosen);
        Invalidate();
    }
}

void TListBox::SetStyle(TListBoxStyle style) {
    style_ = style;
    // Heights measured under another style are dropped.
    measured_.clear();
    Invalidate();
}

void TListBox::SetItemHeight(int value) {
    // Zero or negative heights are refused with an exception, leaving the old height in place.
    if (value <= 0) {
        throw EInvalidOperation("Invalid item height: " + IntToStr(value));
    }
    itemHeight_ = value;
    Invalidate();
}

int TListBox::ItemHeightOf(int index) const {
    // measured_ is only filled in the variable style; an index it does not cover, such as an item
    // added since the last measuring, gets ItemHeight.
    if (style_ == lbOwnerDrawVariable && index >= 0 && index < int(measured_.size())) {
        return measured_[std::size_t(index)];
    }
    return itemHeight_;
}

void TListBox::MeasureItems() {
    measured_.clear();
    if (style_ != lbOwnerDrawVariable) {
        return;
    }
    // The handler may free the list box; the guard lets the loop stop before it touches members of
    // a destroyed object.
    TDestroyGuard guard(*this);
    for (int i = 0; i < items_->Count(); ++i) {
        int height = itemHeight_;
        OnMeasureItem(this, i, height);
        if (!guard.Alive()) {
            return;
        }
        // Heights below 1 are raised to 1, so every item takes space and PageFrom and ItemRect
        // keep moving downward.
        measured_.push_back(std::max(height, 1));
    }
}

void TListBox::SetTopIndex(int index) {
    // Repaints only when the scroll bar reports that its position changed.
    if (vertScroll_.SetPosition(index)) {
        Invalidate();
    }
}

int TListBox::PageFrom(int top) const {
    // Counts the items that fit whole in the inner height. With the default height of 97 the space
    // is 93; five items of 16 use 80, and a sixth would leave -3, so the page is 5.
    int space = GetHeight() - 2 * kFrame;
    int count = 0;
    for (int i = std::max(top, 0); i < items_->Count(); ++i) {
        space -= ItemHeightOf(i);
        if (space < 0) {
            break;
        }
        ++count;
    }
    // At least one, so even an item taller than the list counts as a page and the loop in
    // ScrollIntoView ends.
    return std::max(count, 1);
}

void TListBox::ScrollIntoView(int index) {
    if (index < 0) {
        return;
    }
    // Scrolls up to the index when it is above the top; otherwise moves the top down one item at a
    // time until the index falls inside the page that starts there.
    int top = GetTopIndex();
    if (index < top) {
        top = index;
    }
    while (index >= top + PageFrom(top)) {
        ++top;
    }
    SetTopIndex(top);
}

TRect TListBox::ItemRect(int index) const {
    if (index < GetTopIndex() || index >= items_->Count()) {
        return {};
    }
    int right = GetWidth() - kFrame;
    // Items end at the scroll bar's left edge when the bar is shown with a non-empty width,
    // otherwise at the inner frame.
    if (vertScroll_.Needed() && vertScroll_.Rect().Right > vertScroll_.Rect().Left) {
        right = vertScroll_.Rect().Left;
    }
    int y = kFrame;
    // Adds up the heights of the items above: with top 0 and a fixed height of 16, item 2 starts
    // at 2 + 32 = 34 and spans 34 to 50.
    for (int i = GetTopIndex(); i < index; ++i) {
        y += ItemHeightOf(i);
    }
    // An item that starts at or below the inner bottom is not shown; one that starts above it may
    // still reach past the bottom.
    if (y >= GetHeight() - kFrame) {
        return {};
    }
    return {kFrame, y, right, y + ItemHeightOf(index)};
}

int TListBox::ItemAtPos(int x, int y) const {
    for (int i = GetTopIndex(); i < items_->Count(); ++i) {
        TRect r = ItemRect(i);
        // The first empty rectangle means this item and all later ones are below the visible area.
        if (r.Bottom <= r.Top) {
            break;
        }
        if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) {
            return i;
        }
    }
    return -1;
}

void TListBox::ClickItem(int index) {
    if (index < 0 || index >= items_->Count()) {
        // Unlike in SetItemIndex, an out-of-range index here is an error.
        throw EInvalidOperation("List index out of bounds (" + IntToStr(index) + ")");
    }
    SetItemIndex(index);
    Click();
}

bool TListBox::WantsKey(Word key, TShiftState) const {
    return key == VK_UP || key == VK_DOWN || key == VK_HOME || key == VK_END || key == VK_PRIOR ||
           key == VK_NEXT;
}

void TListBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    bool onBar = vertScroll_.Needed() && x >= vertScroll_.Rect().Left &&
                 x < vertScroll_.Rect().Right && y >= vertScroll_.Rect().Top &&
                 y < vertScroll_.Rect().Bottom;
    // Presses on the scroll bar and right or middle presses leave the choice alone; a left press
    // on an item chooses it without calling Click, and then the base class handles the press.
    if (button == mbLeft && !onBar) {
        if (int index = ItemAtPos(x, y); index >= 0) {
            SetItemIndex(index);
        }
    }
    TWinControl::MouseDown(button, shift, x, y);
}

void TListBox::KeyDown(Word& key, TShiftState shift) {
    int count = items_->Count();
    // With no items, the keys go unhandled to the base class.
    if (count == 0) {
        TWinControl::KeyDown(key, shift);
        return;
    }
    int current = GetItemIndex();
    int page = PageFrom(GetTopIndex());
    int target = current;
    switch (key) {
    case VK_UP:
        // With nothing chosen, Up and Down both land on item 0.
        target = current < 0 ? 0 : current - 1;
        break;
    case VK_DOWN:
        target = current + 1;
        break;
    case VK_HOME:
        target = 0;
        break;
    case VK_END:
        target = count - 1;
        break;
    case VK_PRIOR:
        // A page move steps one item less than the page, so the old edge item stays visible; from
        // item 10 with a page of 5, Page Up goes to 6.
        target = current - (page - 1);
        break;
    case VK_NEXT:
        target = current + (page - 1);
        break;
    default:
        TWinControl::KeyDown(key, shift);
        return;
    }
    // Clamping keeps Home, End and page moves in range; setting key to 0 marks it handled even
    // when the choice stays put.
    target = std::clamp(target, 0, count - 1);
    key = 0;
    // Click is raised only when the choice actually changes.
    if (target != current) {
        SetItemIndex(target);
        Click();
    }
}

} // namespace kvc
