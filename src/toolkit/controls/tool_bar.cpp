/*
 * Keeps a tool bar's buttons_ list in step with the buttons parented to it, and places them. A
 * button joins the list in SetParent and leaves it there and in BeforeDestruction. Changes of size
 * or order call ArrangeButtons, which waits while loading and runs from Loaded. Check buttons
 * share Down through Group, a run of neighbours in buttons_. Free notifications drop a freed menu
 * or image list.
 */
#include "toolkit/controls/tool_bar.h"

#include "runtime/strings.h"
#include "toolkit/core/class_builder.h"

#include <algorithm>

namespace kvc {

KVC_REGISTER_CLASS(TToolButton) {
    c.Publish({"Caption", "Enabled", "ParentShowHint", "ShowHint", "Visible"});
    c.Publish({"OnClick"});
    c.Property("AllowAllUp", &TToolButton::GetAllowAllUp, &TToolButton::SetAllowAllUp);
    c.Property("Down", &TToolButton::GetDown, &TToolButton::SetDown);
    c.Property("DropdownMenu", &TToolButton::GetDropdownMenu, &TToolButton::SetDropdownMenu);
    c.Property("Grouped", &TToolButton::GetGrouped, &TToolButton::SetGrouped);
    c.Property("ImageIndex", &TToolButton::GetImageIndex, &TToolButton::SetImageIndex);
    c.Property("Indeterminate", &TToolButton::GetIndeterminate, &TToolButton::SetIndeterminate);
    c.Property("Marked", &TToolButton::GetMarked, &TToolButton::SetMarked);
    c.Property("Style", &TToolButton::GetStyle, &TToolButton::SetStyle);
    c.Property("Wrap", &TToolButton::GetWrap, &TToolButton::SetWrap);
}

TToolButton::TToolButton() {
    SetBounds(0, 0, 23, 22);
}

TToolBar* TToolButton::ToolBar() const {
    return As<TToolBar>(Parent());
}

void TToolButton::SetStyle(TToolButtonStyle value) {
    style_ = value;
    // A separator is narrow unless its width was given.
    if (IsSeparator() && GetWidth() == 23) {
        SetWidth(8);
    }
    if (TToolBar* bar = ToolBar()) {
        bar->ArrangeButtons();
    }
}

std::vector<TToolButton*> TToolButton::Group() const {
    TToolBar* bar = ToolBar();
    // Outside a bar, or unless grouped and of check style, the group is the button alone.
    if (bar == nullptr || !grouped_ || style_ != tbsCheck) {
        return {const_cast<TToolButton*>(this)};
    }
    const auto& all = bar->buttons_;
    auto self = std::find(all.begin(), all.end(), this);
    auto inGroup = [](const TToolButton* b) { return b->grouped_ && b->style_ == tbsCheck; };
    auto first = self;
    // The run stops at the first button that is not a grouped check button: in A, B grouped, C
    // plain, D grouped, A's group is A and B, D's is D alone.
    while (first != all.begin() && inGroup(*(first - 1))) {
        --first;
    }
    auto last = self;
    while (last + 1 != all.end() && inGroup(*(last + 1))) {
        ++last;
    }
    return {first, last + 1};
}

void TToolButton::SetDown(bool value) {
    down_ = value;
    // Others are raised by writing down_ directly, with no events; while loading nothing is
    // raised, so several loaded buttons may be down.
    if (value && grouped_ && !IsLoading()) {
        for (TToolButton* other : Group()) {
            if (other != this) {
                other->down_ = false;
            }
        }
    }
}

void TToolButton::SetDropdownMenu(TPopupMenu* menu) {
    if (dropdownMenu_ != nullptr) {
        // The old menu's notice is dropped and the new one's taken, so Notification can clear the
        // pointer when the menu is freed.
        RemoveFreeNotification(dropdownMenu_);
    }
    dropdownMenu_ = menu;
    if (menu != nullptr) {
        FreeNotification(menu);
    }
}

void TToolButton::SetParent(TWinControl* parent) {
    if (TToolBar* old = ToolBar()) {
        // The button leaves the old bar's list before the parent changes and joins the new bar at
        // the end, after the buttons already there.
        std::erase(old->buttons_, this);
    }
    TControl::SetParent(parent);
    if (TToolBar* bar = ToolBar()) {
        bar->buttons_.push_back(this);
        bar->ArrangeButtons();
    }
}

void TToolButton::Click() {
    if (!GetEnabled()) {
        return;
    }
    if (style_ == tbsCheck) {
        if (!down_) {
            SetDown(true);
        } else if (!grouped_ || allowAllUp_) {
            SetDown(false);
        }
    }
    // A handler run by the popup may free the button; OnClick is raised only while the guard still
    // reports it alive.
    TDestroyGuard guard(*this);
    if (dropdownMenu_ != nullptr && style_ != tbsDropDown) {
        DropDown();
    }
    if (guard.Alive()) {
        TControl::Click();
    }
}

void TToolButton::DropDown() {
    if (dropdownMenu_ == nullptr || !GetEnabled()) {
        return;
    }
    int x = 0;
    int y = GetHeight();
    if (Parent() != nullptr) {
        x = GetLeft();
        y += GetTop();
        // The point below the bottom-left corner is in parent client coordinates until converted;
        // without a parent, (0, Height) is used as it is.
        ClientToScreen(*Parent(), x, y);
    }
    dropdownMenu_->SetPopupComponent(this);
    dropdownMenu_->Popup(x, y);
}

void TToolButton::Notification(TComponent* component, TOperation operation) {
    TControl::Notification(component, operation);
    if (operation == opRemove && component == dropdownMenu_) {
        dropdownMenu_ = nullptr;
    }
}

void TToolButton::BeforeDestruction() {
    if (TToolBar* bar = ToolBar()) {
        // Leaving the list here keeps the bar from holding a pointer to a freed button.
        std::erase(bar->buttons_, this);
    }
    TControl::BeforeDestruction();
}

KVC_REGISTER_CLASS(TToolBar) {
    c.Publish({"Align", "Caption", "Color", "Enabled", "Font", "ParentColor", "ParentFont",
               "ParentShowHint", "ShowHint", "TabOrder", "Visible"});
    c.Publish({"OnClick", "OnResize"});
    c.Property("AutoSize", &TToolBar::GetAutoSize, &TToolBar::SetAutoSize);
    c.Property("ButtonHeight", &TToolBar::GetButtonHeight, &TToolBar::SetButtonHeight);
    c.Property("ButtonWidth", &TToolBar::GetButtonWidth, &TToolBar::SetButtonWidth);
    c.Property("DisabledImages", &TToolBar::GetDisabledImages, &TToolBar::SetDisabledImages);
    c.Property("EdgeBorders", &TToolBar::GetEdgeBorders, &TToolBar::SetEdgeBorders);
    c.Property("Flat", &TToolBar::GetFlat, &TToolBar::SetFlat);
    c.Property("HotImages", &TToolBar::GetHotImages, &TToolBar::SetHotImages);
    c.Property("Images", &TToolBar::GetImages, &TToolBar::SetImages);
    c.Property("Indent", &TToolBar::GetIndent, &TToolBar::SetIndent);
    c.Property("List", &TToolBar::GetList, &TToolBar::SetList);
    c.Property("ShowCaptions", &TToolBar::GetShowCaptions, &TToolBar::SetShowCaptions);
    c.Property("Transparent", &TToolBar::GetTransparent, &TToolBar::SetTransparent);
    c.Property("Wrapable", &TToolBar::GetWrapable, &TToolBar::SetWrapable);
}

TToolBar::TToolBar() {
    SetBounds(0, 0, 150, 29);
    SetAlign(alTop);
}

TToolButton* TToolBar::Buttons(int index) const {
    if (index < 0 || index >= ButtonCount()) {
        throw EComponentError("Button index out of bounds (" + IntToStr(index) + ")");
    }
    return buttons_[std::size_t(index)];
}

void TToolBar::SetButtonWidth(int value) {
    buttonWidth_ = value;
    ArrangeButtons();
}

void TToolBar::SetButtonHeight(int value) {
    buttonHeight_ = value;
    ArrangeButtons();
}

void TToolBar::SetIndent(int value) {
    indent_ = value;
    ArrangeButtons();
}

void TToolBar::ArrangeButtons() {
    if (IsLoading()) {
        return;
    }
    int x = indent_;
    // Hidden buttons take no room; separators keep their width and others get ButtonWidth, at top
    // 0 with ButtonHeight: with Indent 4, a button, an 8-wide separator and a button start at 4,
    // 27 and 35.
    for (TToolButton* button : buttons_) {
        if (!button->GetVisible()) {
            continue;
        }
        int width = button->IsSeparator() ? button->GetWidth() : buttonWidth_;
        button->SetBounds(x, 0, width, buttonHeight_);
        x += width;
    }
}

void TToolBar::Loaded() {
    TWinControl::Loaded();
    ArrangeButtons();
}

void TToolBar::SetImageRef(TCustomImageList*& field, TCustomImageList* value) {
    // The notice of an old list stays: another of the three may still name it.
    field = value;
    if (value != nullptr) {
        FreeNotification(value);
    }
}

void TToolBar::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation != opRemove) {
        return;
    }
    for (TCustomImageList** field : {&images_, &hotImages_, &disabledImages_}) {
        // One list may be named by more than one of the three fields, so each is checked and
        // cleared.
        if (*field == component) {
            *field = nullptr;
        }
    }
}

} // namespace kvc
