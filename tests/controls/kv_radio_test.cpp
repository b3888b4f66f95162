// TKvRadioButton and TKvRadioGroup: exclusivity among the TKvRadioButtons of
// one parent only, clicks, the caption offsets, the group's columns and its
// choice.
#include "controls/kv_radio.h"
#include "toolkit/controls/panel.h"
#include "toolkit/controls/radio_button.h"
#include "toolkit/core/class_builder.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/control_pixels.h"
#include "toolkit/paint/render.h"
#include "toolkit/toolkit_fixture.h"

#include <gmock/gmock.h>

namespace kvc::controls {
namespace {

using ::testing::ElementsAre;

// Turns every event it receives into one text line in log, so a test can check both which events
// came and their order with ElementsAre.
class TfrmRadioHost : public TForm {
    KVC_CLASS(TfrmRadioHost, TForm)
public:
    std::vector<std::string> log;
    void RadioClick(TObject* sender) {
        // The sender is cast to TControl to read its caption, so only controls with captions may
        // be bound here; a click on "a" logs "click a".
        log.push_back("click " + static_cast<TControl*>(sender)->GetCaption());
    }
    void GroupClick(TObject* sender) {
        // ItemIndex is read while the click is being raised, so the log shows the choice the click
        // has already made, e.g. "group 2" after a click on the third button.
        log.push_back("group " +
                      std::to_string(static_cast<TKvRadioGroup*>(sender)->GetItemIndex()));
    }
    // The character is logged as its code, so a typed space shows as "key 32".
    void GroupKeyPress(TObject*, char32_t& ch) { log.push_back("key " + std::to_string(ch)); }
};

} // namespace

KVC_REGISTER_CLASS(TfrmRadioHost) {
    KVC_METHOD(RadioClick);
    KVC_METHOD(GroupClick);
    KVC_METHOD(GroupKeyPress);
}

namespace {

// Builds a TStringList from literals in their given order; an empty initializer list gives an
// empty list.
TStringList ListOf(std::initializer_list<const char*> texts) {
    TStringList list;
    for (const char* text : texts) {
        list.Add(text);
    }
    return list;
}

class KvRadioTest : public test::ToolkitTest {
protected:
    // Every test gets a shown 500 by 400 form holding a 300 by 200 panel, so buttons can be given
    // two different parents: the panel and the form itself.
    void SetUp() override {
        form = NewForm<TfrmRadioHost>();
        form->SetBounds(0, 0, 500, 400);
        panel = Create<TPanel>(form);
        panel->SetParent(form);
        panel->SetBounds(0, 0, 300, 200);
        form->Show();
    }
    TKvRadioButton* NewRadio(TWinControl* parent, const char* caption) {
        // The owner is always the form while the parent varies, so the exclusivity checked below
        // is decided by the parent, not by the owner.
        auto* radio = Create<TKvRadioButton>(form);
        radio->SetParent(parent);
        radio->SetCaption(caption);
        radio->OnClick = TNotifyEvent::Bind<&TfrmRadioHost::RadioClick>(form);
        return radio;
    }
    TKvRadioGroup* NewGroup(int width, int height, std::initializer_list<const char*> items) {
        // OnClick is bound only after SetItems, so anything raised while the items are first set
        // never reaches the log.
        auto* group = Create<TKvRadioGroup>(form);
        group->SetParent(form);
        group->SetBounds(10, 10, width, height);
        group->SetItems(ListOf(items));
        group->OnClick = TNotifyEvent::Bind<&TfrmRadioHost::GroupClick>(form);
        return group;
    }
    TfrmRadioHost* form = nullptr;
    TPanel* panel = nullptr;
};

// A new button is 113 by 17 pixels, starts unchecked and draws its caption right-justified.
TEST_F(KvRadioTest, ANewButtonIsUncheckedAndRightJustified) {
    auto* radio = NewRadio(panel, "按日");
    EXPECT_EQ(radio->GetWidth(), 113);
    EXPECT_EQ(radio->GetHeight(), 17);
    EXPECT_FALSE(radio->GetChecked());
    EXPECT_EQ(radio->GetAlignment(), taRightJustify);
}

// The order of the calls matters: the toolkit button and the button on the form are checked first,
// then a, then b. Only a and c, which are KV buttons under the same panel as b, may lose their
// check.
TEST_F(KvRadioTest, CheckingOneUnchecksOnlyTheOtherKvButtonsOfItsParent) {
    auto* a = NewRadio(panel, "a");
    auto* b = NewRadio(panel, "b");
    auto* c = NewRadio(panel, "c");
    auto* elsewhere = NewRadio(form, "d");
    auto* toolkit = Create<TRadioButton>(form);
    toolkit->SetParent(panel);
    toolkit->SetChecked(true);
    elsewhere->SetChecked(true);
    a->SetChecked(true);
    b->SetChecked(true);

    struct {
        const char* name;
        bool checked;
        bool actual;
    } expected[] = {{"a", false, a->GetChecked()},
                    {"b", true, b->GetChecked()},
                    {"c", false, c->GetChecked()},
                    {"another parent's", true, elsewhere->GetChecked()},
                    {"the toolkit's", true, toolkit->GetChecked()}};
    for (const auto& e : expected) {
        EXPECT_EQ(e.actual, e.checked) << e.name;
    }
    // The tab stop moves with the check: b, now checked, has it, and a, which lost the check, lost
    // the tab stop as well.
    EXPECT_TRUE(b->GetTabStop());
    EXPECT_FALSE(a->GetTabStop());

    // Unchecking and then rechecking the plain toolkit button under the same panel must not clear
    // b.
    toolkit->SetChecked(false);
    toolkit->SetChecked(true);
    EXPECT_TRUE(b->GetChecked()) << "the toolkit's button leaves the KV buttons alone";
}

// Only a change to checked raises OnClick. The second click on a finds it already checked and logs
// nothing. b->SetChecked(true) logs "click b" although it is set by code. Unchecking b logs
// nothing, and with clicks disabled, checking a again is silent.
TEST_F(KvRadioTest, CheckingRaisesOnClickOnceAndUncheckingNothing) {
    auto* a = NewRadio(panel, "a");
    auto* b = NewRadio(panel, "b");
    robot.Click(*a);
    robot.Click(*a);
    b->SetChecked(true);
    b->SetChecked(false);
    a->SetClicksDisabled(true);
    a->SetChecked(true);
    EXPECT_THAT(form->log, ElementsAre("click a", "click b"));
}

TEST_F(KvRadioTest, TheAcceleratorFocusesWithoutChecking) {
    // The ampersand marks W as the accelerator. Alt+W focuses the button and reports the key as
    // handled, but leaves it unchecked; Alt+X is not its key and returns false.
    auto* a = NewRadio(panel, "按&W周");
    NewRadio(panel, "other");
    EXPECT_TRUE(a->DialogKey('W', {ssAlt}));
    EXPECT_TRUE(a->Focused());
    EXPECT_FALSE(a->GetChecked());
    EXPECT_FALSE(a->DialogKey('X', {ssAlt}));
}

// Each pair is a font size in points and the expected caption offset. The offset rises in steps:
// 1–8 gives 17, 9–15 gives 19, 16–17 gives 20, 18–23 gives 21, up to 61–80 giving 39 and 81 giving
// 44. Zero and negative sizes also give 44.
TEST(RadioCaptionOffsetTest, GrowsWithTheFontSize) {
    const std::pair<int, int> cases[] = {
        {1, 17},  {8, 17},  {9, 19},  {15, 19}, {16, 20}, {17, 20}, {18, 21}, {23, 21},
        {24, 23}, {29, 23}, {30, 25}, {35, 25}, {36, 27}, {41, 27}, {42, 29}, {43, 29},
        {44, 31}, {60, 31}, {61, 39}, {80, 39}, {81, 44}, {0, 44},  {-9, 44},
    };
    for (auto [points, offset] : cases) {
        EXPECT_EQ(RadioCaptionOffset(points), offset) << points;
    }
}

// The first column, from x on, of the control's area (its coordinates) that
// holds text ink; -1 when none.
int FirstInkColumn(TCustomForm& form, const TControl& control, int x) {
    // The whole form is rendered again on each call, then the control's area is scanned column by
    // column from x. The first column holding any ink pixel is returned.
    auto bitmap = RenderToBitmap(form);
    for (; x < control.GetWidth(); ++x) {
        for (int y = 0; y < control.GetHeight(); ++y) {
            TColor c = test::ColorAt(*bitmap, form, control, x, y);
            // A pixel counts as ink only when even its brightest channel is below 0x60, so only
            // dark text pixels count.
            if (std::max({GetRValue(c), GetGValue(c), GetBValue(c)}) < 0x60) {
                return x;
            }
        }
    }
    return -1;
}

// The ink must begin inside a window that widens with the font: at 12 points it must lie in
// columns 19 to 25, since 19 + 12/3 + 2 = 25. The scan starts at column 13, so anything drawn in
// columns 0–12 is ignored.
TEST_F(KvRadioTest, TheCaptionStartsAtTheOffsetOfTheFontSize) {
    auto* radio = NewRadio(form, "国家");
    radio->SetBounds(10, 220, 200, 60);
    for (auto [points, offset] : {std::pair{8, 17}, {12, 19}, {20, 21}, {32, 25}}) {
        radio->GetFont()->SetSize(points);
        int ink = FirstInkColumn(*form, *radio, 13);
        EXPECT_GE(ink, offset) << points;
        EXPECT_LE(ink, offset + points / 3 + 2) << points;
    }
}

struct ColumnsCase {
    int items;
    int columns;
    // Holds the expected column and row of each button, in item order.
    std::vector<std::pair<int, int>> cells; // column, row of each button
};

TEST_F(KvRadioTest, TheGroupFillsItsColumnsTopDown) {
    // Buttons fill a column from top to bottom before moving to the next. The row count is the
    // item count divided by the columns, rounded up. With 5 items in 3 columns there are 2 rows,
    // giving (0,0) (0,1) (1,0) (1,1) (2,0). With 2 items in 4 columns there is 1 row.
    const ColumnsCase cases[] = {
        {3, 2, {{0, 0}, {0, 1}, {1, 0}}},
        {3, 1, {{0, 0}, {0, 1}, {0, 2}}},
        {4, 2, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
        {5, 3, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}}},
        {2, 4, {{0, 0}, {1, 0}}},
    };
    for (const ColumnsCase& c : cases) {
        // Each case gets a new group and frees it at the end, so no case sees buttons left over
        // from another.
        auto* group = NewGroup(210, 105, {});
        TStringList items;
        for (int i = 0; i < c.items; ++i) {
            items.Add("项目" + std::to_string(i));
        }
        group->SetItems(items);
        group->SetColumns(c.columns);
        ASSERT_EQ(group->ButtonCount(), c.items);
        // Each cell is checked against button 0's corner and size, so this test holds only while
        // every button has the same width and height.
        int left0 = group->Buttons(0)->GetLeft();
        int top0 = group->Buttons(0)->GetTop();
        int w = group->Buttons(0)->GetWidth();
        int h = group->Buttons(0)->GetHeight();
        for (int i = 0; i < c.items; ++i) {
            const TKvGroupButton& b = *group->Buttons(i);
            EXPECT_EQ(b.GetLeft(), left0 + c.cells[std::size_t(i)].first * w)
                << c.items << " " << i;
            EXPECT_EQ(b.GetTop(), top0 + c.cells[std::size_t(i)].second * h) << c.items << " " << i;
            EXPECT_TRUE(b.GetVisible());
            EXPECT_EQ(b.GetCaption(), "项目" + std::to_string(i));
        }
        group->Free();
    }
}

// The expected bounds are rebuilt from the group's font. Let t be the height of "0". Then room =
// height − t − 5, each of the 2 rows is room/2 tall, and each of the 2 columns is (width − 10)/2
// wide, starting at x = 8. With t = 13 and a height of 105: room = 87, top = 0 + 14 = 14, and rows
// are 43 tall.
TEST_F(KvRadioTest, TheGroupsArithmeticUsesItsSizeAndFontHeight) {
    auto* group = NewGroup(210, 105, {"按日", "按周", "按月"});
    group->SetColumns(2);
    TBitmap bitmap(1, 1);
    TCanvas canvas(bitmap);
    canvas.Font.Assign(*group->GetFont());
    int t = canvas.TextHeight("0");
    int rows = 2;
    int room = 105 - t - 5;
    int top = (room % rows) / 2 + t + 1;
    EXPECT_EQ(group->Buttons(0)->BoundsRect(), (TRect{8, top, 8 + 100, top + room / 2}));
    EXPECT_EQ(group->Buttons(1)->BoundsRect(),
              (TRect{8, top + room / 2, 8 + 100, top + 2 * (room / 2)}));
    EXPECT_EQ(group->Buttons(2)->BoundsRect(), (TRect{108, top, 208, top + room / 2}));

    // At width 310 each column is (310 − 10)/2 = 150 wide, so the third button moves to x = 8 +
    // 150 = 158.
    group->SetBounds(10, 10, 310, 85);
    room = 85 - t - 5;
    top = (room % rows) / 2 + t + 1;
    EXPECT_EQ(group->Buttons(2)->BoundsRect(), (TRect{158, top, 308, top + room / 2}));

    // Columns is kept within 1 to 16: 0 is stored as 1 and 40 as 16.
    for (auto [set, got] : {std::pair{0, 1}, {1, 1}, {16, 16}, {40, 16}}) {
        group->SetColumns(set);
        EXPECT_EQ(group->GetColumns(), got) << set;
    }
}

// A new group has no choice. ItemIndex set by code checks its button silently, while a click both
// checks its button and raises OnClick.
TEST_F(KvRadioTest, TheGroupsChoiceFollowsClicksAndItemIndex) {
    auto* group = NewGroup(210, 105, {"按日", "按周", "按月"});
    EXPECT_EQ(group->GetItemIndex(), -1);
    group->SetItemIndex(1);
    EXPECT_TRUE(group->Buttons(1)->GetChecked());
    EXPECT_TRUE(form->log.empty()) << "writing ItemIndex raises no click";

    robot.Click(*group->Buttons(2));
    EXPECT_EQ(group->GetItemIndex(), 2);
    EXPECT_FALSE(group->Buttons(1)->GetChecked());
    EXPECT_THAT(form->log, ElementsAre("group 2"));

    // ItemIndex is clamped to the items: −5 gives −1 with no button checked, and 9 gives 2, the
    // last button.
    for (auto [set, got] : {std::pair{-5, -1}, {0, 0}, {9, 2}}) {
        group->SetItemIndex(set);
        EXPECT_EQ(group->GetItemIndex(), got) << set;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(group->Buttons(i)->GetChecked(), i == got) << set << " " << i;
        }
    }

    // Shrinking the items from three to two cuts the choice from 2 to 1, the last remaining item,
    // and keeps that button checked.
    group->SetItems(ListOf({"甲", "乙"}));
    EXPECT_EQ(group->ButtonCount(), 2);
    EXPECT_EQ(group->GetItemIndex(), 1) << "cut to the last item";
    EXPECT_TRUE(group->Buttons(1)->GetChecked());
    EXPECT_EQ(group->Buttons(0)->GetCaption(), "甲");

    // Enabled on the group reaches its buttons in both directions.
    group->SetEnabled(false);
    EXPECT_FALSE(group->Buttons(0)->GetEnabled());
    group->SetEnabled(true);
    EXPECT_TRUE(group->Buttons(1)->GetEnabled());
}

TEST_F(KvRadioTest, AButtonsKeysReachTheGroup) {
    // A space typed into a focused button reaches the group's OnKeyPress first; only then is the
    // group's click raised with button 0 chosen.
    auto* group = NewGroup(210, 105, {"按日", "按周"});
    group->OnKeyPress = TKeyPressEvent::Bind<&TfrmRadioHost::GroupKeyPress>(form);
    robot.Focus(*group->Buttons(0));
    robot.Type(" ");
    EXPECT_THAT(form->log, ElementsAre("key 32", "group 0"));
}

} // namespace
} // namespace kvc::controls
