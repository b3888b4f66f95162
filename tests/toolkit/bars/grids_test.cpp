// The string grid as a user drives it: moving with the keys, OnSelectCell
// refusing a cell, and the in-place editor writing into the cells.
#include "toolkit/application.h"
#include "toolkit/controls/grids.h"
#include "toolkit/core/class_builder.h"
#include "toolkit/form.h"
#include "toolkit/screen.h"
#include "toolkit/testing/robot.h"

#include <gtest/gtest.h>

namespace kvc::test {
namespace {

// Test form holding a 3x3 string grid with tab order 0 and an edit below it with tab order 1, so a
// Tab out of the grid lands in after. log records every select and set-edit-text event in order.
// refusedCol names a column that GridSelectCell refuses; the default of -1 refuses none.
class TfrmGrid : public TForm {
    KVC_CLASS(TfrmGrid, TForm)
public:
    TStringGrid* grid = nullptr;
    TEdit* after = nullptr;
    std::vector<std::string> log;
    int refusedCol = -1;

    void AfterConstruction() override {
        TForm::AfterConstruction();
        SetBounds(0, 0, 400, 300);
        grid = Create<TStringGrid>(this);
        grid->SetParent(this);
        grid->SetBounds(0, 0, 300, 200);
        grid->SetColCount(3);
        grid->SetRowCount(3);
        grid->SetTabOrder(0);
        grid->OnSelectCell = TSelectCellEvent::Bind<&TfrmGrid::GridSelectCell>(this);
        grid->OnSetEditText = TSetEditEvent::Bind<&TfrmGrid::GridSetEditText>(this);
        after = Create<TEdit>(this);
        after->SetParent(this);
        after->SetTop(220);
        after->SetTabOrder(1);
    }
    void GridSelectCell(TObject*, int col, int row, bool& allow) {
        log.push_back("select " + std::to_string(col) + "," + std::to_string(row));
        // Each request is logged before it is decided, so a refused move still shows in log.
        allow = col != refusedCol;
    }
    void GridSetEditText(TObject*, int col, int row, const std::string& text) {
        log.push_back("set " + std::to_string(col) + "," + std::to_string(row) + "=" + text);
    }
};

// Registers both handlers by name.
KVC_REGISTER_CLASS(TfrmGrid) {
    KVC_METHOD(GridSelectCell);
    KVC_METHOD(GridSetEditText);
}

// The form is owned by the application and freed explicitly in TearDown. Pending messages are then
// processed. SetUp leaves the keyboard focus on the grid.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = Create<TfrmGrid>(&Application());
        form->Show();
        robot.Focus(*form->grid);
    }
    void TearDown() override {
        form->Free();
        Application().ProcessMessages();
    }
    TRobot robot;
    TfrmGrid* form = nullptr;
};

// One key-movement case: grid options added on top of the defaults, the starting cell, the key
// with its shift state, and the cell that must be current afterwards.
struct MoveCase {
    const char* name;
    TGridOptions options;
    int startCol, startRow;
    Word key;
    TShiftState shift;
    int col, row;
};

class GridKeys : public GridTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(GridKeys, MoveTheCurrentCell) {
    const MoveCase& c = GetParam();
    // The options are added to the grid's current ones, not put in their place.
    form->grid->SetOptions(form->grid->GetOptions() + c.options);
    form->grid->FocusCell(c.startCol, c.startRow);
    robot.Press(c.key, c.shift);
    EXPECT_EQ(form->grid->GetCol(), c.col);
    EXPECT_EQ(form->grid->GetRow(), c.row);
    EXPECT_EQ(Screen().ActiveControl(), form->grid) << "the grid keeps the focus";
}

// These cases assume one fixed row and one fixed column, so the scrolling cells are columns and
// rows 1..2. Up from row 1 and Left from column 1 stay put, and with goTabs a Tab from (2,2) wraps
// to (1,1). The last argument names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Grid, GridKeys,
    ::testing::Values(MoveCase{"Down", {}, 1, 1, VK_DOWN, {}, 1, 2},
                      MoveCase{"DownAtLastRowStays", {}, 1, 2, VK_DOWN, {}, 1, 2},
                      MoveCase{"UpStopsAtFixedRow", {}, 2, 1, VK_UP, {}, 2, 1},
                      MoveCase{"Right", {}, 1, 1, VK_RIGHT, {}, 2, 1},
                      MoveCase{"LeftStopsAtFixedCol", {}, 1, 2, VK_LEFT, {}, 1, 2},
                      MoveCase{"RightIgnoredInRowSelect", {goRowSelect}, 1, 1, VK_RIGHT, {}, 1, 1},
                      MoveCase{"TabNextCol", {goTabs}, 1, 1, VK_TAB, {}, 2, 1},
                      MoveCase{"TabWrapsToNextRow", {goTabs}, 2, 1, VK_TAB, {}, 1, 2},
                      MoveCase{"TabWrapsToFirstCell", {goTabs}, 2, 2, VK_TAB, {}, 1, 1},
                      MoveCase{"ShiftTabBack", {goTabs}, 1, 2, VK_TAB, {ssShift}, 2, 1},
                      MoveCase{"CtrlHomeFirstRow", {}, 2, 2, VK_HOME, {ssCtrl}, 2, 1},
                      MoveCase{"EndLastCol", {}, 1, 2, VK_END, {}, 2, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridTest, TabWithoutGoTabsLeavesTheGrid) {
    // Without goTabs, Tab moves focus to the next control in tab order.
    robot.Press(VK_TAB);
    EXPECT_EQ(Screen().ActiveControl(), form->after);
}

TEST_F(GridTest, SelectCellCanRefuse) {
    form->refusedCol = 2;
    // Right asks for (2,1). The handler refuses it, so the column stays 1, and the request is
    // still the last log entry.
    robot.Press(VK_RIGHT);
    EXPECT_EQ(form->grid->GetCol(), 1);
    EXPECT_EQ(form->log.back(), "select 2,1");
    // FocusCell returns false when the handler refuses the cell. A fixed cell, or row 3 in a
    // three-row grid, throws instead.
    EXPECT_FALSE(form->grid->FocusCell(2, 2));
    EXPECT_THROW(form->grid->FocusCell(0, 1), EInvalidOperation) << "a fixed cell";
    EXPECT_THROW(form->grid->SetRow(3), EInvalidOperation);
}

TEST_F(GridTest, EditorWritesEachChangeAndEnterToggles) {
    form->grid->SetOptions(form->grid->GetOptions() + TGridOptions{goEditing});
    form->grid->SetCells(1, 1, "old");
    // Typing on the grid opens the in-place editor. The first character replaces "old", and each
    // change fires OnSetEditText once, giving two log entries for two characters.
    robot.Type("ab");
    ASSERT_TRUE(form->grid->GetEditorMode()) << "typing starts the editor";
    EXPECT_EQ(Screen().ActiveControl(), form->grid->InplaceEditor());
    EXPECT_EQ(form->grid->Cells(1, 1), "ab") << "the first character replaced the text";
    EXPECT_EQ(form->log, (std::vector<std::string>{"set 1,1=a", "set 1,1=ab"}));
    // Enter closes the editor and gives focus back to the grid. A second Enter reopens it with the
    // cell's text.
    robot.Press(VK_RETURN);
    EXPECT_FALSE(form->grid->GetEditorMode());
    EXPECT_EQ(Screen().ActiveControl(), form->grid);
    robot.Press(VK_RETURN);
    ASSERT_TRUE(form->grid->GetEditorMode());
    EXPECT_EQ(form->grid->InplaceEditor()->GetText(), "ab");
    // Down inside the editor moves the grid's row and closes the editor.
    robot.Press(VK_DOWN);
    EXPECT_EQ(form->grid->GetRow(), 2) << "Down in the editor moves in the grid";
    EXPECT_FALSE(form->grid->GetEditorMode());
}

TEST_F(GridTest, AlwaysShownEditorFollowsTheCellAndGetEditText) {
    // The handler is cleared so that the editor's text comes straight from the cell.
    form->grid->OnGetEditText.Clear();
    form->grid->SetCells(2, 1, "x");
    form->grid->SetOptions(form->grid->GetOptions() + TGridOptions{goEditing, goAlwaysShowEditor});
    ASSERT_TRUE(form->grid->GetEditorMode());
    // The editor opens with its whole text selected, so Right leaves the cell instead of moving
    // the caret.
    robot.Press(VK_RIGHT);
    EXPECT_EQ(form->grid->GetCol(), 2) << "the whole text is selected: Right leaves the cell";
    EXPECT_EQ(form->grid->InplaceEditor()->GetText(), "x");
    // Setting a cell from code updates the open editor's text.
    form->grid->SetCells(2, 1, "changed by code");
    EXPECT_EQ(form->grid->InplaceEditor()->GetText(), "changed by code");
    robot.Press(VK_TAB);
    EXPECT_EQ(Screen().ActiveControl(), form->after) << "Tab leaves the grid from its editor";
    // Shift+Tab from after comes back to the editor, not to the grid itself.
    robot.Press(VK_TAB, {ssShift});
    EXPECT_EQ(Screen().ActiveControl(), form->grid->InplaceEditor());
}

TEST_F(GridTest, MoveToNextCellAppendsARowAtTheEnd) {
    // From the last column, the next cell is the first scrolling column of the next row.
    form->grid->FocusCell(2, 1);
    form->grid->MoveToNextCell(true);
    EXPECT_EQ(form->grid->GetCol(), 1);
    EXPECT_EQ(form->grid->GetRow(), 2);
    form->grid->FocusCell(2, 2);
    // On the last cell, passing false adds no row. Passing true appends row 3 and makes its first
    // scrolling cell current.
    form->grid->MoveToNextCell(false);
    EXPECT_EQ(form->grid->GetRowCount(), 3) << "no row added without appendRow";
    form->grid->MoveToNextCell(true);
    EXPECT_EQ(form->grid->GetRowCount(), 4);
    EXPECT_EQ(form->grid->GetRow(), 3);
    EXPECT_EQ(form->grid->GetCol(), 1);
}

TEST_F(GridTest, ClickOnTheCurrentCellEditsAndGridOfControlFindsTheGrid) {
    form->grid->SetOptions(form->grid->GetOptions() + TGridOptions{goEditing});
    robot.Focus(*form->after);
    // The first click only focuses the grid and makes the cell current. A click on the now current
    // cell opens the editor.
    robot.ClickCell(*form->grid, 2, 2);
    EXPECT_EQ(Screen().ActiveControl(), form->grid);
    EXPECT_FALSE(form->grid->GetEditorMode());
    robot.ClickCell(*form->grid, 2, 2);
    ASSERT_TRUE(form->grid->GetEditorMode());
    // GridOfControl maps the in-place editor back to its grid and gives nullptr for an unrelated
    // control.
    EXPECT_EQ(GridOfControl(Screen().ActiveControl()), form->grid);
    EXPECT_EQ(GridOfControl(form->after), nullptr);
}

TEST(StringGrid, CellsFollowTheSize) {
    auto grid = MakeUnique<TStringGrid>();
    grid->SetCells(4, 4, "corner");
    grid->SetObjects(1, 1, grid.get());
    // Shrinking to two columns discards the cells beyond them, and growing back brings them back
    // empty. Cell (1,1) lies inside both sizes, so its object survives.
    grid->SetColCount(2);
    EXPECT_EQ(grid->Cells(4, 4), "");
    EXPECT_THROW(grid->SetCells(4, 4, "x"), EInvalidOperation);
    grid->SetColCount(5);
    EXPECT_EQ(grid->Cells(4, 4), "") << "cells cut off do not come back";
    EXPECT_EQ(grid->Objects(1, 1), grid.get());
    // Cutting the grid to one row lowers the fixed rows to 0. Asking for five fixed columns in a
    // five-column grid throws.
    grid->SetRowCount(1);
    EXPECT_EQ(grid->GetFixedRows(), 0);
    EXPECT_THROW(grid->SetFixedCols(5), EInvalidOperation);
}

TEST(StringGrid, ChangingTheFixedCountsShowsTheFirstScrollingCellCurrent) {
    // A definition with FixedCols = 0 (a calendar, a list of recipients)
    // shows its first column, as the classic grid starts over at its new
    // top-left cell.
    auto grid = MakeUnique<TStringGrid>();
    // With no fixed columns, column 0 becomes both the left column and the current one, and its
    // cells start at x = 0.
    grid->SetFixedCols(0);
    EXPECT_EQ(grid->LeftCol(), 0);
    EXPECT_EQ(grid->GetCol(), 0);
    EXPECT_EQ(grid->CellRect(0, 1).Left, 0);
    grid->FocusCell(3, 3);
    // Two fixed rows move the top row and the current row to 2. The current column goes back to
    // the first scrolling one, 0.
    grid->SetFixedRows(2);
    EXPECT_EQ(grid->TopRow(), 2);
    EXPECT_EQ(grid->GetRow(), 2);
    EXPECT_EQ(grid->GetCol(), 0);
}

} // namespace
} // namespace kvc::test
