/*
 * Keeps a page control's ordered list of tab sheets and its single active page in step with each
 * sheet's back-pointer. Sheets join through SetPageControl or SetParentComponent, which call
 * InsertPage, and leave through RemovePage, which picks the next page with a visible tab when the
 * active one goes. Code paths (SetActivePage, SetActivePageIndex) go straight to ChangeActivePage;
 * user paths (TabClick, SelectNextPage) go through UserChange, which wraps it in OnChanging and
 * OnChange. ChangeActivePage moves focus off the old page, sizes and shows the new one, then hides
 * the old one, and destroy guards stop the work if a handler frees the control.
 */
#include "toolkit/controls/page_control.h"

#include "runtime/strings.h"
#include "toolkit/core/class_builder.h"
#include "toolkit/form.h"

#include <algorithm>

namespace kvc {

KVC_REGISTER_CLASS(TTabSheet) {
    c.Publish({"Caption", "Enabled", "Font", "ParentFont", "ParentShowHint", "ShowHint"});
    c.Publish({"OnEnter", "OnExit", "OnResize"});
    c.Property("ImageIndex", &TTabSheet::GetImageIndex, &TTabSheet::SetImageIndex);
    c.Property("PageControl", &TTabSheet::GetPageControl, &TTabSheet::SetPageControl);
    c.Property("PageIndex", &TTabSheet::GetPageIndex, &TTabSheet::SetPageIndex);
    c.Property("TabVisible", &TTabSheet::GetTabVisible, &TTabSheet::SetTabVisible);
    c.Event("OnHide", &TTabSheet::OnHide);
    c.Event("OnShow", &TTabSheet::OnShow);
}

// A sheet starts hidden; only ChangeActivePage makes it visible.
TTabSheet::TTabSheet() {
    TControl::SetVisible(false);
}

void TTabSheet::SetPageControl(TPageControl* control) {
    if (control == pageControl_) {
        return;
    }
    // Leaving the old control first lets it pick another active page; the new control appends the
    // sheet last and does not make it active.
    if (pageControl_ != nullptr) {
        pageControl_->RemovePage(this);
    }
    SetParent(control);
    if (control != nullptr) {
        control->InsertPage(this);
    }
}

void TTabSheet::SetParentComponent(TComponent* parent) {
    // A page control given as streamed parent goes through SetPageControl, so the sheet also
    // enters its page list.
    if (auto* pages = As<TPageControl>(parent)) {
        SetPageControl(pages);
    } else {
        TWinControl::SetParentComponent(parent);
    }
}

int TTabSheet::GetPageIndex() const {
    if (pageControl_ == nullptr) {
        return -1;
    }
    const auto& pages = pageControl_->pages_;
    return int(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int index) {
    if (pageControl_ == nullptr) {
        return;
    }
    auto& pages = pageControl_->pages_;
    pages.erase(std::find(pages.begin(), pages.end(), this));
    // After the erase n-1 pages remain, so index is clamped into 0..n-1: with 3 pages, 5 becomes 2
    // (last) and -1 becomes 0.
    index = std::clamp(index, 0, int(pages.size()));
    pages.insert(pages.begin() + index, this);
}

int TTabSheet::TabIndex() const {
    if (pageControl_ == nullptr || !tabVisible_) {
        return -1;
    }
    // Counts only visible tabs before this sheet: pages A, hidden B, C give C the index 1.
    int index = 0;
    for (TTabSheet* page : pageControl_->pages_) {
        if (page == this) {
            return index;
        }
        if (page->tabVisible_) {
            ++index;
        }
    }
    return -1;
}

void TTabSheet::SetTabVisible(bool value) {
    if (value == tabVisible_) {
        return;
    }
    tabVisible_ = value;
    // While loading, the active page is left alone; FindNextPage runs after tabVisible_ is
    // cleared, so this sheet is no candidate.
    if (!value && pageControl_ != nullptr && pageControl_->activePage_ == this &&
        !pageControl_->IsLoading()) {
        TTabSheet* next = pageControl_->FindNextPage(this, true, true);
        pageControl_->ChangeActivePage(next == this ? nullptr : next);
    }
}

void TTabSheet::ShowingChanged(bool showing) {
    // OnShow or OnHide may destroy the sheet; the base class is told only if it survives.
    TDestroyGuard guard(*this);
    if (showing) {
        OnShow(this);
    } else {
        OnHide(this);
    }
    if (guard.Alive()) {
        TWinControl::ShowingChanged(showing);
    }
}

void TTabSheet::BeforeDestruction() {
    // Detaching here keeps the control from holding a dangling page and may activate the next
    // page.
    if (pageControl_ != nullptr) {
        pageControl_->RemovePage(this);
    }
    TWinControl::BeforeDestruction();
}

KVC_REGISTER_CLASS(TPageControl) {
    c.Publish({"Align", "Anchors", "Enabled", "Font", "ParentFont", "ParentShowHint", "ShowHint",
               "TabOrder", "TabStop", "Visible"});
    c.Publish({"OnEnter", "OnExit", "OnResize"});
    c.Property("ActivePage", &TPageControl::GetActivePage, &TPageControl::SetActivePage);
    c.Property("HotTrack", &TPageControl::GetHotTrack, &TPageControl::SetHotTrack);
    c.Property("MultiLine", &TPageControl::GetMultiLine, &TPageControl::SetMultiLine);
    c.Property("TabHeight", &TPageControl::GetTabHeight, &TPageControl::SetTabHeight);
    c.Property("TabPosition", &TPageControl::GetTabPosition, &TPageControl::SetTabPosition);
    c.Property("TabWidth", &TPageControl::GetTabWidth, &TPageControl::SetTabWidth);
    c.Event("OnChange", &TPageControl::OnChange);
    c.Event("OnChanging", &TPageControl::OnChanging);
}

TPageControl::TPageControl() {
    SetBounds(0, 0, 289, 193);
    SetTabStop(true);
}

TTabSheet* TPageControl::Pages(int index) const {
    if (index < 0 || index >= PageCount()) {
        throw EComponentError("Page index out of bounds (" + IntToStr(index) + ")");
    }
    return pages_[std::size_t(index)];
}

TRect TPageControl::ClientRect() const {
    // Leaves 4 pixels on three sides and 24 at the top for the tabs: at the default 289 by 193
    // this runs from (4,24) to (285,189).
    return {4, 24, GetWidth() - 4, GetHeight() - 4};
}

int TPageControl::GetActivePageIndex() const {
    return activePage_ != nullptr ? activePage_->GetPageIndex() : -1;
}

void TPageControl::SetActivePageIndex(int index) {
    // An index out of range clears the active page rather than raising.
    SetActivePage(index >= 0 && index < PageCount() ? pages_[std::size_t(index)] : nullptr);
}

void TPageControl::SetActivePage(TTabSheet* page) {
    // A sheet of another control is ignored; null hides every page. Neither OnChanging nor
    // OnChange is raised.
    if (page != nullptr && page->pageControl_ != this) {
        return;
    }
    ChangeActivePage(page);
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* current, bool forward,
                                      bool checkTabVisible) const {
    if (pages_.empty()) {
        return nullptr;
    }
    int count = PageCount();
    auto found = std::find(pages_.begin(), pages_.end(), current);
    // When current is absent the scan starts just outside the list, so forward tries index 0 first
    // and backward the last index. With 3 pages, current at 2, forward: 0, 1, then 2 itself;
    // current comes back when it is the only eligible page, null only when no page qualifies.
    int start = found != pages_.end() ? int(found - pages_.begin()) : (forward ? count - 1 : 0);
    int i = start;
    do {
        i = forward ? (i + 1) % count : (i + count - 1) % count;
        TTabSheet* page = pages_[std::size_t(i)];
        if (!checkTabVisible || page->tabVisible_) {
            return page;
        }
    } while (i != start);
    return nullptr;
}

void TPageControl::SelectNextPage(bool forward, bool checkTabVisible) {
    TTabSheet* page = FindNextPage(activePage_, forward, checkTabVisible);
    // With no active page, FindNextPage starts from the first (or last) page.
    if (page != nullptr && page != activePage_) {
        UserChange(page);
    }
}

void TPageControl::TabClick(TTabSheet* page) {
    if (page != nullptr && page->pageControl_ == this && page->tabVisible_) {
        UserChange(page);
    }
}

bool TPageControl::CanChange() {
    // Starts allowed; an OnChanging handler may set allow to false.
    bool allow = true;
    OnChanging(this, allow);
    return allow;
}

void TPageControl::Change() {
    OnChange(this);
}

void TPageControl::UserChange(TTabSheet* page) {
    if (page == activePage_) {
        return;
    }
    TDestroyGuard guard(*this);
    // OnChanging may refuse, or may destroy the control.
    if (!CanChange() || !guard.Alive()) {
        return;
    }
    ChangeActivePage(page);
    // OnChange follows only if the page really became active.
    if (guard.Alive() && activePage_ == page) {
        Change();
    }
}

void TPageControl::ChangeActivePage(TTabSheet* page) {
    if (page == activePage_) {
        return;
    }
    TDestroyGuard guard(*this);
    TCustomForm* form = GetParentForm();
    // The focus leaves a page before it is hidden.
    if (form != nullptr && activePage_ != nullptr && !IsLoading() &&
        activePage_->ContainsControl(form->GetActiveControl())) {
        // Focus goes to the page control itself when it can take it, otherwise nowhere; the form's
        // focus change may run handlers that free this control.
        form->SetActiveControl(CanFocus() ? this : nullptr);
        if (!guard.Alive()) {
            return;
        }
    }
    TTabSheet* old = activePage_;
    activePage_ = page;
    // A loading or unseen control gets no ShowingChanged, so no OnShow or OnHide.
    bool showing = IsShowing() && !IsLoading();
    if (page != nullptr) {
        TRect r = ClientRect();
        // The new page is sized to the client area before it shows.
        page->SetBounds(r.Left, r.Top, r.Width(), r.Height());
        page->SetVisible(true);
        if (showing) {
            page->ShowingChanged(true);
            if (!guard.Alive()) {
                return;
            }
        }
    }
    // The old page is hidden after the new one shows; the check skips it if a handler made it
    // active again meanwhile.
    if (old != nullptr && old != activePage_) {
        old->SetVisible(false);
        if (showing) {
            old->ShowingChanged(false);
        }
    }
}

void TPageControl::Resize() {
    const TRect r = ClientRect();
    for (TTabSheet* page : pages_) {
        page->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    }
    TWinControl::Resize();
}

void TPageControl::ShowingChanged(bool showing) {
    TWinControl::ShowingChanged(showing);
}

void TPageControl::InsertPage(TTabSheet* page) {
    pages_.push_back(page);
    page->pageControl_ = this;
    TRect r = ClientRect();
    page->SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

void TPageControl::RemovePage(TTabSheet* page) {
    // The successor is found before the erase because FindNextPage needs the page's position; the
    // page itself comes back when it is the only visible tab, and then counts as none.
    TTabSheet* next = FindNextPage(page, true, true);
    if (next == page) {
        next = nullptr;
    }
    pages_.erase(std::remove(pages_.begin(), pages_.end(), page), pages_.end());
    page->pageControl_ = nullptr;
    if (activePage_ == page) {
        // Clearing activePage_ first means ChangeActivePage neither moves focus off nor hides the
        // removed page.
        activePage_ = nullptr;
        if (!IsDestroying()) {
            ChangeActivePage(next);
        }
    }
}

void TPageControl::BeforeDestruction() {
    // Back-pointers are cleared so the pages' own BeforeDestruction does not call RemovePage on
    // this control.
    for (TTabSheet* page : pages_) {
        page->pageControl_ = nullptr;
    }
    pages_.clear();
    activePage_ = nullptr;
    TWinControl::BeforeDestruction();
}

} // namespace kvc
