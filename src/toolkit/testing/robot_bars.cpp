// The robot's operations on grids, menus, tree views and tab sets.
#include "runtime/strings.h"
#include "toolkit/controls/grids.h"
#include "toolkit/controls/menus.h"
#include "toolkit/controls/tab_set.h"
#include "toolkit/controls/tree_view.h"
#include "toolkit/testing/robot.h"

namespace kvc {

namespace {

// The check covers both the control's own showing state and the enabled state up through its
// parents. The message names the class and the component.
void CheckShowing(const TWinControl& control) {
    if (!control.IsShowing() || !control.IsEnabledInParents()) {
        throw EInvalidOperation(std::string(control.ClassName()) + " '" + control.GetName() +
                                "' is not visible or not enabled");
    }
}

} // namespace

void TRobot::ClickCell(TCustomGrid& grid, int col, int row) {
    CheckShowing(grid);
    grid.ClickCell(col, row);
}

// No showing check here; the menu pops up at (x, y), which defaults to the origin.
void TRobot::ChooseMenuItem(TPopupMenu& menu, TMenuItem& item, int x, int y) {
    menu.Popup(x, y);
    menu.ChooseItem(item);
}

void TRobot::SelectNode(TTreeView& tree, TTreeNode& node) {
    CheckShowing(tree);
    tree.ClickNode(node);
}

void TRobot::ClickTab(TTabSet& tabs, int index) {
    CheckShowing(tabs);
    // The index is checked against the tab count first, so a bad index raises EInvalidOperation
    // naming it.
    if (index < 0 || index >= tabs.GetTabs()->Count()) {
        throw EInvalidOperation("Tab set '" + tabs.GetName() + "' has no tab " + IntToStr(index));
    }
    tabs.ClickTab(index);
}

} // namespace kvc
