/*
 * Gives a page control tabs drawn like window captions. The registered painter draws the frame and
 * the classic tab edges from TabRects, then calls DrawTab for each tab's inner area, inactive tabs
 * first and the active one last. While DrawTab runs, Canvas() exposes the canvas so that an
 * OnDrawTab handler can draw on it. Without a handler, DrawCaptionTab fills the area and centres
 * the page caption. Tab indexes count visible tabs only, and PageForTab maps them back to pages.
 */
#include "controls/ext_page_control.h"

#include "toolkit/core/class_builder.h"
#include "toolkit/paint/classic_painter.h"
#include "toolkit/paint/painter_helpers.h"

namespace kvc::controls {

KVC_REGISTER_CLASS(TExtPageControl) {
    c.Event("OnDrawTab", &TExtPageControl::OnDrawTab);
}

TTabSheet* TExtPageControl::PageForTab(int tabIndex) const {
    if (tabIndex < 0) {
        return nullptr;
    }
    for (int i = 0; i < PageCount(); ++i) {
        // The index is compared before it is decremented on each visible page. For visible A,
        // hidden B and visible C, tab 1 fails at A (the index becomes 0), B is skipped, and C
        // matches.
        if (Pages(i)->GetTabVisible() && tabIndex-- == 0) {
            return Pages(i);
        }
    }
    return nullptr;
}

std::vector<TRect> TExtPageControl::TabRects() const {
    // The tabs are measured on a 1 x 1 bitmap's canvas in the control's font, so the layout is
    // available outside painting too.
    TBitmap bitmap(1, 1);
    TCanvas canvas(bitmap);
    canvas.Font.Assign(*GetFont());
    std::vector<TRect> tabs;
    int height = GetTabHeight() > 0 ? GetTabHeight() : 20;
    int x = 2;
    for (int i = 0; i < PageCount(); ++i) {
        const TTabSheet* page = Pages(i);
        if (!page->GetTabVisible()) {
            continue;
        }
        // Tabs adjoin from x = 2: captions 40 and 60 wide give {2,2,54,22} and {54,2,126,22} at
        // the default height of 20.
        int width = GetTabWidth() > 0 ? GetTabWidth() : canvas.TextWidth(page->GetCaption()) + 12;
        tabs.push_back({x, 2, x + width, 2 + height});
        x += width;
    }
    return tabs;
}

// The active area grows: {2,2,54,22} becomes {1,1,54,23}. An inactive area shrinks: {2,2,54,22}
// becomes {3,3,52,22}.
TRect TExtPageControl::TabItemRect(const TRect& tab, bool active) {
    if (active) {
        return {tab.Left - 1, tab.Top - 1, tab.Right, tab.Bottom + 1};
    }
    return {tab.Left + 1, tab.Top + 1, tab.Right - 2, tab.Bottom};
}

void TExtPageControl::DrawTab(TCanvas& canvas, int tabIndex, const TRect& rect, bool active) {
    struct TCanvasScope {
        TCanvas*& slot;
        ~TCanvasScope() { slot = nullptr; }
    } scope{canvas_};
    canvas_ = &canvas;
    if (OnDrawTab) {
        OnDrawTab(this, tabIndex, rect, active);
        return;
    }
    DrawCaptionTab(canvas, tabIndex, rect, active);
}

void TExtPageControl::DrawCaptionTab(TCanvas& canvas, int tabIndex, TRect rect, bool active) {
    TColor background = clInactiveCaption;
    canvas.Font.Assign(*GetFont());
    if (active) {
        // The active area shrinks by 2 on each side before the fill, which leaves the classic edge
        // drawn around it visible.
        rect = InflateRect(rect, -2, -2);
        canvas.Font.SetColor(clCaptionText);
        canvas.Font.SetStyle(canvas.Font.GetStyle().Include(fsBold));
        background = clActiveCaption;
    } else {
        canvas.Font.SetColor(clInactiveCaptionText);
        canvas.Font.SetStyle(canvas.Font.GetStyle().Exclude(fsBold));
    }
    painting::Fill(canvas, rect, background);
    if (!active) {
        // The text of an inactive tab moves down 2 only after the fill, so the whole area still
        // gets the background.
        rect.Top += 2;
    }
    const TTabSheet* page = PageForTab(tabIndex);
    // The background is drawn even for an index without a page; only the caption is skipped.
    if (page == nullptr) {
        return;
    }
    canvas.Brush.Style = bsClear;
    canvas.DrawText(page->GetCaption(), rect, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    canvas.Brush.Style = bsSolid;
}

namespace {

// The page control's frame and the tabs' edges as the classic look has them;
// what is inside each tab is the control's to draw.
void PaintExtPageControl(TControl& control, TCanvas& canvas) {
    using painting::Fill;
    auto& pages = static_cast<TExtPageControl&>(control);
    TRect r = painting::Bounds(pages);
    Fill(canvas, r, painting::ParentColor(pages));
    std::vector<TRect> tabs = pages.TabRects();
    // With no visible tabs the frame starts at the top and fills the whole control.
    int top = tabs.empty() ? 0 : tabs.front().Bottom;
    TRect frame{0, top, r.Right, r.Bottom};
    Fill(canvas, frame, clBtnFace);
    classic::RaisedEdge(canvas, frame);
    // The active tab is -1 when there is no active page; the range check below also skips an index
    // past the measured tabs.
    int activeTab = pages.GetActivePage() != nullptr ? pages.GetActivePage()->TabIndex() : -1;
    // The active tab last: it overlaps its neighbours.
    for (int i = 0; i < int(tabs.size()); ++i) {
        if (i != activeTab) {
            classic::Tab(canvas, tabs[std::size_t(i)], false);
            pages.DrawTab(canvas, i, TExtPageControl::TabItemRect(tabs[std::size_t(i)], false),
                          false);
        }
    }
    if (activeTab >= 0 && activeTab < int(tabs.size())) {
        classic::Tab(canvas, tabs[std::size_t(activeTab)], true);
        pages.DrawTab(canvas, activeTab,
                      TExtPageControl::TabItemRect(tabs[std::size_t(activeTab)], true), true);
    }
}

[[maybe_unused]] const bool kPainterRegistered =
    (RegisterPainter(TExtPageControl::StaticClassInfo(), &PaintExtPageControl), true);

} // namespace

} // namespace kvc::controls
