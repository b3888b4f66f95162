/*
 * Ties TabIndex to the tab list. Reads and list replacements cut a stored index down to the last
 * tab. SetTabIndex checks the range and asks CanChange, and only then stores the index and clicks.
 */
#include "toolkit/controls/tab_set.h"

#include "toolkit/core/class_builder.h"

#include <algorithm>

namespace kvc {

KVC_REGISTER_CLASS(TTabSet) {
    c.Publish({"Align", "Anchors", "Enabled", "Font", "ParentShowHint", "ShowHint", "Visible"});
    c.Publish({"OnClick"});
    c.Property("DitherBackground", &TTabSet::GetDitherBackground, &TTabSet::SetDitherBackground);
    c.Property("EndMargin", &TTabSet::GetEndMargin, &TTabSet::SetEndMargin);
    c.Property("SelectedColor", &TTabSet::GetSelectedColor, &TTabSet::SetSelectedColor);
    c.Property("StartMargin", &TTabSet::GetStartMargin, &TTabSet::SetStartMargin);
    c.Property("Style", &TTabSet::GetStyle, &TTabSet::SetStyle);
    c.Property("TabHeight", &TTabSet::GetTabHeight, &TTabSet::SetTabHeight);
    c.Property("TabIndex", &TTabSet::GetTabIndex, &TTabSet::SetTabIndex);
    c.Property("Tabs", &TTabSet::GetTabs, &TTabSet::SetTabs);
    c.Property("UnselectedColor", &TTabSet::GetUnselectedColor, &TTabSet::SetUnselectedColor);
    c.Event("OnChange", &TTabSet::OnChange);
}

TTabSet::TTabSet() {
    SetBounds(0, 0, 185, 21);
}

void TTabSet::SetTabs(const TStringList& tabs) {
    tabs_ = tabs;
    // An empty list makes this -1.
    tabIndex_ = std::min(tabIndex_, tabs_.Count() - 1);
}

int TTabSet::GetTabIndex() const {
    // The list can be changed through GetTabs; a tab that went away is no index.
    return std::min(tabIndex_, tabs_.Count() - 1);
}

bool TTabSet::CanChange(int newTab) {
    bool allow = true;
    OnChange(this, newTab, allow);
    return allow;
}

void TTabSet::SetTabIndex(int value) {
    // While loading, the value is kept as given, with no check and no events; GetTabIndex still
    // cuts it down to the last tab.
    if (IsLoading()) {
        tabIndex_ = value;
        return;
    }
    // Setting the current index raises neither OnChange nor OnClick.
    if (value == GetTabIndex()) {
        return;
    }
    if (value < -1 || value >= tabs_.Count()) {
        throw EInvalidOperation("Tab index out of bounds");
    }
    TDestroyGuard guard(*this);
    // OnChange may free the tab set; when the guard no longer reports it alive, nothing more of it
    // is touched.
    if (!CanChange(value) || !guard.Alive()) {
        return;
    }
    tabIndex_ = value;
    Click();
}

void TTabSet::ClickTab(int index) {
    // Clicks outside the tabs, -1 included, are ignored rather than raising.
    if (index >= 0 && index < tabs_.Count()) {
        SetTabIndex(index);
    }
}

} // namespace kvc
