// TExtPageControl: tabs count the visible tabs only, in what they show and
// where they are; the caption look of the tabs; OnDrawTab in their place.
#include "controls/ext_page_control.h"
#include "toolkit/core/class_builder.h"
#include "toolkit/graphics/control_pixels.h"
#include "toolkit/paint/render.h"
#include "toolkit/toolkit_fixture.h"

#include <gmock/gmock.h>

namespace kvc::controls {
namespace {

// One OnDrawTab call as the handler saw it: the tab index, the rect it was given, the active flag,
// and whether the control had a canvas during the call. The defaulted == lets ElementsAre compare
// whole records.
struct DrawnTab {
    int index;
    TRect rect;
    bool active;
    bool hasCanvas;
    bool operator==(const DrawnTab&) const = default;
};

// Host form whose PagesDrawTab is registered below with KVC_METHOD, so a test can bind it as
// OnDrawTab. drawn collects the calls in the order they arrive.
class TfrmPagesHost : public TForm {
    KVC_CLASS(TfrmPagesHost, TForm)
public:
    std::vector<DrawnTab> drawn;
    // Records the call before painting, then fills the given rect red, so the bitmap shows that
    // the handler's drawing took the tab's place. hasCanvas is captured before Canvas() is
    // dereferenced. The cast relies on the handler being bound only to a TExtPageControl.
    void PagesDrawTab(TPageControl* control, int index, const TRect& rect, bool active) {
        auto* pages = static_cast<TExtPageControl*>(control);
        drawn.push_back({index, rect, active, pages->Canvas() != nullptr});
        pages->Canvas()->Brush.Color = clRed;
        pages->Canvas()->FillRect(rect);
    }
};

} // namespace

KVC_REGISTER_CLASS(TfrmPagesHost) {
    KVC_METHOD(PagesDrawTab);
}

namespace {

class ExtPageControlTest : public test::ToolkitTest {
protected:
    // Every test starts from a shown 640 x 480 form, which is what RenderToBitmap paints.
    void SetUp() override {
        form = NewForm<TfrmPagesHost>();
        form->SetBounds(0, 0, 640, 480);
        form->Show();
    }
    // A page control at top with pages of these captions.
    TExtPageControl* NewPages(int top, std::initializer_list<const char*> captions) {
        // Each control is 400 x 120 at x 10. Tests that stack several use tops 10, 150 and 290, so
        // the controls do not overlap. The sheets are owned by the form and attached in caption
        // order. Page 0 is made active, so every control starts with the same active tab.
        auto* pages = Create<TExtPageControl>(form);
        pages->SetParent(form);
        pages->SetBounds(10, top, 400, 120);
        for (const char* caption : captions) {
            auto* page = Create<TTabSheet>(form);
            page->SetPageControl(pages);
            page->SetCaption(caption);
        }
        pages->SetActivePageIndex(0);
        return pages;
    }
    // The colour at a point of the control, in its coordinates.
    TColor At(const TBitmap& b, const TControl& control, int x, int y) const {
        return test::ColorAt(b, *form, control, x, y);
    }
    TfrmPagesHost* form = nullptr;
};

// A page control that grows or shrinks (aligned to a form the user or a
// layout resizes) takes its pages along, the hidden ones too.
TEST_F(ExtPageControlTest, PagesFillTheControlWhenItIsResized) {
    // The control grows from 400 x 120 to 500 x 300 after its pages exist. Only page 0 is active;
    // the loop checks every page against the new client rect.
    TExtPageControl* pages = NewPages(10, {"一", "二"});
    pages->SetBounds(10, 10, 500, 300);
    const TRect client = pages->ClientRect();
    for (int i = 0; i < pages->PageCount(); ++i) {
        const TTabSheet* page = pages->Pages(i);
        EXPECT_EQ(page->GetLeft(), client.Left) << i;
        EXPECT_EQ(page->GetTop(), client.Top) << i;
        EXPECT_EQ(page->GetWidth(), client.Width()) << i;
        EXPECT_EQ(page->GetHeight(), client.Height()) << i;
    }
}

TEST_F(ExtPageControlTest, ATabStandsForTheVisibleTabsPageOfItsIndex) {
    // hidden lists the page indices whose tabs are hidden, and tabs lists the expected caption of
    // each tab in tab order. For example, hiding {0, 2} leaves tab 0 on page 1 and tab 1 on page
    // 3. The last case hides every tab, so even PageForTab(0) must be null.
    struct Case {
        std::vector<int> hidden;
        std::vector<const char*> tabs; // the caption of each tab's page
    } cases[] = {
        {{}, {"基本", "排程", "其他", "说明"}},
        {{1}, {"基本", "其他", "说明"}},
        {{0, 2}, {"排程", "说明"}},
        {{3}, {"基本", "排程", "其他"}},
        {{0, 1, 2, 3}, {}},
    };
    for (const Case& c : cases) {
        // A fresh control per case, freed at the end, so hidden tabs never carry over into the
        // next case.
        auto* pages = NewPages(10, {"基本", "排程", "其他", "说明"});
        for (int i : c.hidden) {
            pages->Pages(i)->SetTabVisible(false);
        }
        for (int t = 0; t < int(c.tabs.size()); ++t) {
            ASSERT_NE(pages->PageForTab(t), nullptr) << t;
            EXPECT_EQ(pages->PageForTab(t)->GetCaption(), c.tabs[std::size_t(t)]) << t;
        }
        // One past the last tab and -1 are both out of range and give null. TabRects must hold
        // exactly one rect per visible tab.
        EXPECT_EQ(pages->PageForTab(int(c.tabs.size())), nullptr);
        EXPECT_EQ(pages->PageForTab(-1), nullptr);
        EXPECT_EQ(pages->TabRects().size(), c.tabs.size());
        pages->Free();
    }
}

TEST_F(ExtPageControlTest, AHiddenTabIsDrawnAsIfItsPageWereNotThere) {
    // Three controls rendered together: one with its middle tab hidden, one that never had that
    // page, and one with every tab shown. The middle page has the longest caption, so showing it
    // moves the tabs after it.
    auto* hidden = NewPages(10, {"基本", "排程设置", "其他"});
    hidden->Pages(1)->SetTabVisible(false);
    auto* without = NewPages(150, {"基本", "其他"});
    auto* shown = NewPages(290, {"基本", "排程设置", "其他"});
    auto b = RenderToBitmap(*form);

    std::vector<TRect> tabs = hidden->TabRects();
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(tabs, without->TabRects());
    bool differsFromShown = false;
    // Compares the first 24 rows, up to two pixels past the second tab's right edge, pixel by
    // pixel. Hidden must match without exactly, and must differ from shown somewhere, because
    // there the second tab carries the middle page's caption.
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < tabs[1].Right + 2; ++x) {
            ASSERT_EQ(At(*b, *hidden, x, y), At(*b, *without, x, y)) << x << "," << y;
            differsFromShown |= At(*b, *hidden, x, y) != At(*b, *shown, x, y);
        }
    }
    EXPECT_TRUE(differsFromShown) << "the second tab shows the third page's caption";
}

TEST_F(ExtPageControlTest, TabsAreInTheCaptionColoursTheActiveOneRaised) {
    auto* pages = NewPages(10, {"基本", "排程", "其他"});
    // The middle tab is active. Points two pixels inside the other tabs must be the inactive
    // caption colour, and a point inside the active tab the active one. A point two pixels left of
    // the active tab's rect is the highlight of its raised edge, which lies outside that rect.
    // ColorToRGB turns the system colours into the RGB the bitmap holds.
    pages->SetActivePageIndex(1);
    auto b = RenderToBitmap(*form);
    std::vector<TRect> tabs = pages->TabRects();
    ASSERT_EQ(tabs.size(), 3u);
    EXPECT_EQ(At(*b, *pages, tabs[0].Left + 2, tabs[0].Top + 2), ColorToRGB(clInactiveCaption));
    EXPECT_EQ(At(*b, *pages, tabs[2].Right - 4, tabs[2].Bottom - 2), ColorToRGB(clInactiveCaption));
    EXPECT_EQ(At(*b, *pages, tabs[1].Left + 2, tabs[1].Top + 2), ColorToRGB(clActiveCaption));
    EXPECT_EQ(At(*b, *pages, tabs[1].Left - 2, tabs[1].Top + 4), ColorToRGB(clBtnHighlight))
        << "the active tab's raised edge";
}

TEST_F(ExtPageControlTest, OnDrawTabDrawsEachVisibleTabInstead) {
    auto* pages = NewPages(10, {"基本", "排程", "其他"});
    // Hiding page 0 and activating page 2 leaves two visible tabs, on pages 1 and 2, with tab 1
    // active. The handler must be called once per visible tab, in tab order, with the tab index
    // rather than the page index. It must also get the rect that TabItemRect derives from the tab
    // rect and the active flag, and have a canvas at the time. The red pixel shows its painting
    // reached the bitmap.
    pages->Pages(0)->SetTabVisible(false);
    pages->SetActivePageIndex(2);
    pages->OnDrawTab = TDrawTabEvent::Bind<&TfrmPagesHost::PagesDrawTab>(form);
    auto b = RenderToBitmap(*form);
    std::vector<TRect> tabs = pages->TabRects();
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_THAT(form->drawn,
                ::testing::ElementsAre(
                    DrawnTab{0, TExtPageControl::TabItemRect(tabs[0], false), false, true},
                    DrawnTab{1, TExtPageControl::TabItemRect(tabs[1], true), true, true}));
    EXPECT_EQ(At(*b, *pages, tabs[0].Left + 3, tabs[0].Top + 5), ColorToRGB(clRed));
    EXPECT_EQ(pages->Canvas(), nullptr) << "only while painting";
}

} // namespace
} // namespace kvc::controls
