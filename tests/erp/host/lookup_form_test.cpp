/*
 * Tests of the lookup window that ShowLookup opens over the fixture's four-row item table. Most
 * tests act as the user: TRobot's OnNextModal hook hands the shown window to a callback, which
 * types, clicks or presses keys and must end by closing the window. Other tests pass a scripted
 * pick Variant that answers the window with no user at all. The result is an optional list of row
 * indexes into the table, nullopt when nothing is chosen, and the tests expect those indexes in
 * table order. The tests also cover the list's columns and width, filtering as text is typed,
 * mouse hits on painted rows, and the errors raised for bad or missing scripted answers.
 */
#include "erp/host/lookup_fixture.h"
#include "erp/host/lookup_form.h"
#include "runtime/variant_array.h"
#include "toolkit/application.h"
#include "toolkit/graphics/bitmap.h"
#include "toolkit/paint/render.h"
#include "toolkit/screen.h"
#include "toolkit/testing/robot.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace kvc::host {
namespace {

using ::testing::ElementsAre;
using Rows = std::vector<std::size_t>;

// Each test gets a fresh copy of the item table, whose rows by index are 0 "A-1001", 1 "B-2040", 2
// "a-1002" and 3 "C-0007".
class LookupFormTest : public ::testing::Test {
protected:
    // Runs the lookup window with act as the user.
    std::optional<Rows> Run(bool multiple, const std::function<void(TfrmLookup&)>& act,
                            const HostLanguage& language = HostLanguage()) {
        // The callback is registered before ShowLookup so that it runs once the window is modal;
        // it captures act by reference, which is valid because ShowLookup returns before Run does.
        robot_.OnNextModal([&](TCustomForm& form) { act(*As<TfrmLookup>(&form)); });
        return ShowLookup(table_, multiple, language);
    }

    // Runs the lookup window with a scripted pick.
    std::optional<Rows> RunPick(bool multiple, const Variant& pick) {
        // The pick is passed by address and lives only for this call, which is as long as
        // ShowLookup needs it.
        return ShowLookup(table_, multiple, HostLanguage(), &pick);
    }

    // A mouse press on the list at y; ssDouble for the second press of a double click.
    void PressList(TfrmLookup& form, int y, TShiftState shift = {}) {
        // A press and release at x 20 make one click inside the list; passing ssDouble in shift
        // turns the pair into the second press of a double click.
        form.lvRows->MouseDown(mbLeft, shift, 20, y);
        form.lvRows->MouseUp(mbLeft, shift, 20, y);
    }

    LookupTable table_ = testing::ItemLookup();
    TRobot robot_;
};

TEST_F(LookupFormTest, ListsTheTableWithItsColumns) {
    Run(false, [&](TfrmLookup& form) {
        // The list takes the table's captions and widths in order; a row's first cell is the
        // item's caption and the rest are its SubItems, so row 2 has two subitems.
        TListColumns& columns = *form.lvRows->GetColumns();
        ASSERT_EQ(columns.Count(), 3);
        EXPECT_EQ(columns[1]->GetCaption(), "品名");
        EXPECT_EQ(columns[1]->GetWidth(), 120);
        ASSERT_EQ(form.lvRows->Items().Count(), 4);
        EXPECT_EQ(form.lvRows->Items()[2]->GetCaption(), "a-1002");
        const TStringList& cells = *form.lvRows->Items()[2]->SubItems();
        ASSERT_EQ(cells.Count(), 2);
        EXPECT_EQ(cells[0], "Steel plate");
        EXPECT_EQ(cells[1], "张");
        // The status bar counts the rows shown against all rows in the table, here 4 of 4 with no
        // filter.
        EXPECT_EQ(form.sbStatus->GetSimpleText(), "显示 4 笔, 共 4 笔");
        EXPECT_EQ(form.GetCaption(), "资料查询");
        // Escape closes the window so that ShowLookup returns and the test can go on.
        robot_.Press(VK_ESCAPE);
    });
}

TEST_F(LookupFormTest, TheWindowWidensForAWideTableUpToAMost) {
    // The width is the sum of the column widths plus 36, held between 480 and 800: three columns
    // give 336 and so 480, five give 536, and nine give 936 and so 800.
    struct Case {
        int columns;
        int clientWidth;
    };
    // Eight pixels of margin each side, the list's edges and its scroll bar.
    const Case cases[] = {{3, 480}, {5, 5 * 100 + 16 + 20}, {9, 800}};
    for (const Case& c : cases) {
        LookupTable wide;
        for (int i = 0; i < c.columns; ++i) {
            wide.columns.push_back({"F" + std::to_string(i), "栏" + std::to_string(i), 100});
        }
        // One row with a cell for each column, so that the table has data matching its columns.
        wide.rows.push_back(std::vector<std::string>(std::size_t(c.columns), "x"));
        robot_.OnNextModal([&](TCustomForm& form) {
            EXPECT_EQ(form.GetClientWidth(), c.clientWidth) << c.columns;
            auto& lookup = *As<TfrmLookup>(&form);
            // The list fills the client width less 8 pixels of margin on each side.
            EXPECT_EQ(lookup.lvRows->GetWidth(), c.clientWidth - 16);
            robot_.Press(VK_ESCAPE);
        });
        ShowLookup(wide, false, HostLanguage());
    }
}

// Each step's text is typed onto what the filter already holds. Traced: "0" matches all four
// codes; "00" drops "B-2040"; "001" leaves "A-1001"; one backspace returns to "00"; clearing and
// typing "STEEL" matches "Steel plate" despite the case; clearing and typing the unit matches rows
// 1 and 3; adding "x" matches none.
TEST_F(LookupFormTest, TheFilterNarrowsTheRowsAsTheUserTypes) {
    struct Step {
        std::string typed; // "\b" takes the last character back
        Rows shown;
        std::string status;
    };
    const Step steps[] = {
        {"0", {0, 1, 2, 3}, "显示 4 笔, 共 4 笔"},
        {"0", {0, 2, 3}, "显示 3 笔, 共 4 笔"},
        {"1", {0}, "显示 1 笔, 共 4 笔"},
        {"\b", {0, 2, 3}, "显示 3 笔, 共 4 笔"},
        {"\b\bSTEEL", {2}, "显示 1 笔, 共 4 笔"},       // letter case ignored
        {"\b\b\b\b\b个", {1, 3}, "显示 2 笔, 共 4 笔"}, // any column
        {"x", {}, "显示 0 笔, 共 4 笔"},
    };
    Run(false, [&](TfrmLookup& form) {
        for (const Step& step : steps) {
            robot_.Type(step.typed);
            // ShownRows gives the table indexes of the rows the list still shows, so it is checked
            // against the list's own item count as well.
            EXPECT_EQ(form.ShownRows(), step.shown) << "after typing " << step.typed;
            EXPECT_EQ(form.lvRows->Items().Count(), int(step.shown.size()));
            EXPECT_EQ(form.sbStatus->GetSimpleText(), step.status);
        }
        robot_.Press(VK_ESCAPE);
    });
}

TEST_F(LookupFormTest, EnterAfterTypingChoosesTheFirstRowShown) {
    // Typing goes to the filter with no focus call first, and the one character matches only row
    // 1; Enter then chooses it although no row was selected.
    const auto chosen = Run(false, [&](TfrmLookup&) {
        robot_.Type("螺");
        robot_.Press(VK_RETURN);
    });
    EXPECT_THAT(chosen, ::testing::Optional(ElementsAre(1)));
}

TEST_F(LookupFormTest, SingleChoiceByClickAndEnterByDoubleClickAndByOk) {
    struct Case {
        const char* name;
        std::function<void(TRobot&, TfrmLookup&)> act;
        std::size_t chosen;
    };
    const Case cases[] = {
        {"click, Enter",
         [](TRobot& robot, TfrmLookup& form) {
             robot.SelectRows(*form.lvRows, {2});
             robot.Press(VK_RETURN);
         },
         2},
        {"click, OK",
         [](TRobot& robot, TfrmLookup& form) {
             robot.SelectRows(*form.lvRows, {3});
             robot.Click(*form.btnOk);
         },
         3},
        {"Down in the filter, Down in the list, Enter",
         [](TRobot& robot, TfrmLookup&) {
             // From the filter the two Downs are expected to end on row 1, and Enter chooses that
             // row.
             robot.Press(VK_DOWN);
             robot.Press(VK_DOWN);
             robot.Press(VK_RETURN);
         },
         1},
    };
    for (const Case& c : cases) {
        // Each case opens a new window, so no selection carries over from one case to the next.
        const auto chosen = Run(false, [&](TfrmLookup& form) { c.act(robot_, form); });
        EXPECT_THAT(chosen, ::testing::Optional(ElementsAre(c.chosen))) << c.name;
    }
}

TEST_F(LookupFormTest, MultipleChoiceByCtrlAndShiftClicks) {
    auto chosen = Run(true, [&](TfrmLookup& form) {
        // The rows are selected as 3 and then 0, but the result comes back as 0, 3.
        robot_.SelectRows(*form.lvRows, {3, 0});
        robot_.Click(*form.btnOk);
    });
    EXPECT_THAT(chosen, ::testing::Optional(ElementsAre(0, 3)));

    chosen = Run(true, [&](TfrmLookup& form) {
        form.lvRows->ClickItem(form.lvRows->Items()[1]);
        // A Shift click after a plain click on row 1 selects the whole span from 1 to 3.
        form.lvRows->ClickItem(form.lvRows->Items()[3], {ssShift});
        robot_.Press(VK_RETURN);
    });
    EXPECT_THAT(chosen, ::testing::Optional(ElementsAre(1, 2, 3)));
}

TEST_F(LookupFormTest, RowsHiddenByTheFilterAreNotChosen) {
    // Rows 0, 1 and 3 are selected before the filter hides row 0, so only the selected rows that
    // are still shown are chosen.
    const auto chosen = Run(true, [&](TfrmLookup& form) {
        robot_.SelectRows(*form.lvRows, {0, 1, 3});
        robot_.Focus(*form.edFilter);
        robot_.Type("个");
        robot_.Press(VK_RETURN);
    });
    EXPECT_THAT(chosen, ::testing::Optional(ElementsAre(1, 3)));
}

TEST_F(LookupFormTest, EscAndCancelChooseNothing) {
    EXPECT_EQ(Run(false,
                  [&](TfrmLookup& form) {
                      // Escape discards a selection that was already made, so the result is
                      // nullopt and not row 1.
                      robot_.SelectRows(*form.lvRows, {1});
                      robot_.Press(VK_ESCAPE);
                  }),
              std::nullopt);
    EXPECT_EQ(Run(true, [&](TfrmLookup& form) { robot_.Click(*form.btnCancel); }), std::nullopt);
    // OK with nothing to choose leaves the window open.
    EXPECT_EQ(Run(false,
                  [&](TfrmLookup& form) {
                      // With "x" in the filter no row is shown, so OK has nothing to choose; the
                      // window stays visible with mrNone until Escape.
                      robot_.Type("x");
                      robot_.Click(*form.btnOk);
                      EXPECT_TRUE(form.GetVisible());
                      EXPECT_EQ(form.GetModalResult(), mrNone);
                      robot_.Press(VK_ESCAPE);
                  }),
              std::nullopt);
}

TEST_F(LookupFormTest, AMouseClickSelectsTheRowPaintedUnderIt) {
    const auto chosen = Run(true, [&](TfrmLookup& form) {
        TListView& list = *form.lvRows;
        // The rows' bands as the list paints them: a click in the middle of
        // the third row's band selects the third row.
        robot_.SelectRows(list, {0});
        TBitmap picture(list.GetWidth(), list.GetHeight());
        TCanvas canvas(picture);
        PaintControlTree(list, canvas, 0, 0);
        std::vector<int> highlighted;
        for (int y = 0; y < list.GetHeight(); ++y) {
            // Pixels are sampled at x 30, inside the first column, and a pixel counts as part of
            // the band when it matches the highlight colour.
            if (canvas.GetPixel(30, y) == ColorToRGB(clHighlight)) {
                highlighted.push_back(y);
            }
        }
        ASSERT_FALSE(highlighted.empty());
        const int rowHeight = highlighted.back() - highlighted.front() + 1;
        // For example, if the band runs from y 20 to y 36, rowHeight is 17 and the third row's
        // middle is 20 + 34 + 8 = 62.
        const int third = highlighted.front() + 2 * rowHeight + rowHeight / 2;
        PressList(form, third);
        EXPECT_EQ(form.SelectedRows(), Rows({2}));
        // Ctrl adds a row; a double click chooses.
        PressList(form, highlighted.front() + 1, {ssCtrl});
        EXPECT_EQ(form.SelectedRows(), Rows({0, 2}));
        // A Ctrl double click one row lower adds row 3 and closes the window with OK, so rows 0, 2
        // and 3 are chosen.
        PressList(form, third + rowHeight, {ssCtrl, ssDouble});
        EXPECT_EQ(form.GetModalResult(), mrOk);
    });
    EXPECT_THAT(chosen, ::testing::Optional(ElementsAre(0, 2, 3)));
}

TEST_F(LookupFormTest, ScriptedPicksChooseThroughTheWindow) {
    struct Case {
        const char* name;
        bool multiple;
        Variant pick;
        std::optional<Rows> chosen;
    };
    // A pick is an array of row numbers or first-column texts, or a single value; an empty array
    // or Null cancels the window.
    const Case cases[] = {
        {"a row number", false, VarArrayOf({2}), Rows{2}},
        {"a first column's text", false, VarArrayOf({"C-0007"}), Rows{3}},
        {"several, in any order", true, VarArrayOf({"C-0007", 0}), Rows{0, 3}},
        {"one value", false, Variant(1), Rows{1}},
        {"an empty array cancels", true, VarArrayOf(std::vector<Variant>{}), std::nullopt},
        {"Null cancels", false, Variant::Null(), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunPick(c.multiple, c.pick), c.chosen) << c.name;
        // The window itself was shown and answered.
        const TModalRecord& shown = Application().ModalLog().back();
        EXPECT_EQ(shown.className, "TfrmLookup") << c.name;
        EXPECT_EQ(shown.result, c.chosen ? mrOk : mrCancel) << c.name;
        EXPECT_FALSE(shown.endedIdle) << c.name;
    }
}

TEST_F(LookupFormTest, AScriptedRowTheWindowDoesNotListRaises) {
    struct Case {
        bool multiple;
        Variant pick;
        const char* message;
    };
    // The table has rows 0 to 3, so row 4 is out of range; "Z-9" is in no first column; a
    // single-choice window takes one pick, not two; and a Boolean is neither a number nor a text.
    const Case cases[] = {
        {false, VarArrayOf({4}), "The lookup window has no row 4 (it lists 4)"},
        {true, VarArrayOf({0, "Z-9"}),
         "The lookup window has no row whose first column is \"Z-9\""},
        {false, VarArrayOf({0, 1}), "The lookup window takes one row here; the script picked 2"},
        {false, VarArrayOf({true}),
         "A picked row is a row number or the text of its first column, not Boolean"},
    };
    for (const Case& c : cases) {
        try {
            RunPick(c.multiple, c.pick);
            ADD_FAILURE() << c.message << ": nothing raised";
        } catch (const EDialogScriptError& error) {
            EXPECT_EQ(error.Message(), c.message);
        }
        // The window was cancelled, not left open.
        EXPECT_EQ(Screen().ModalForm(), nullptr);
        EXPECT_EQ(Application().ModalLog().back().result, mrCancel);
    }
}

TEST_F(LookupFormTest, AHeadlessRunThatNothingAnswersRaises) {
    try {
        // Here no robot callback and no pick answer the window, so ShowLookup raises
        // EDialogScriptError.
        ShowLookup(table_, false, HostLanguage());
        ADD_FAILURE() << "nothing raised";
    } catch (const EDialogScriptError& error) {
        EXPECT_EQ(error.Message(), "no scripted answer for the lookup window");
    }
}

} // namespace
} // namespace kvc::host
