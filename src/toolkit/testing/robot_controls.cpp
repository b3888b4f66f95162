// The robot's operations on the list and choice controls.
#include "runtime/strings.h"
#include "toolkit/controls/check_box.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/list_view.h"
#include "toolkit/controls/spin_edit.h"
#include "toolkit/testing/robot.h"

namespace kvc {

namespace {

void CheckUsable(const TWinControl& control) {
    // CanFocus alone stands for both visible and enabled here.
    if (!control.CanFocus()) {
        throw EInvalidOperation(std::string(control.ClassName()) + " '" + control.GetName() +
                                "' is not visible or not enabled");
    }
}

} // namespace

void TRobot::ChooseItem(TComboBox& combo, int index) {
    CheckUsable(combo);
    if (index < 0 || index >= combo.GetItems()->Count()) {
        throw EInvalidOperation("Combo box '" + combo.GetName() + "' has no item " +
                                IntToStr(index));
    }
    // The combo takes the focus before the choice, so it is the focused control when its click and
    // change events run.
    Focus(combo);
    combo.ChooseItem(index);
}

void TRobot::ChooseItem(TComboBox& combo, std::string_view text) {
    // A negative index from IndexOf means no item has the text. The usability check happens in the
    // index overload.
    int index = combo.GetItems()->IndexOf(text);
    if (index < 0) {
        throw EInvalidOperation("Combo box '" + combo.GetName() + "' has no item '" +
                                std::string(text) + "'");
    }
    ChooseItem(combo, index);
}

void TRobot::SetChecked(TCheckBox& box, bool checked) {
    // The loop stops as soon as the state matches, so a box already in that state is never
    // clicked. The cap of two ends the loop even if the state never matches.
    for (int clicks = 0; clicks < 2 && box.GetChecked() != checked; ++clicks) {
        Click(box);
    }
}

void TRobot::SelectRows(TListView& list, std::initializer_list<int> rows) {
    CheckUsable(list);
    bool first = true;
    for (int row : rows) {
        // A plain click on the first row replaces the selection, and Ctrl-clicks add each later
        // row. An empty list selects nothing.
        list.ClickItem(list.Items()[row], first ? TShiftState{} : TShiftState{ssCtrl});
        first = false;
    }
}

void TRobot::EditCaption(TListView& list, int row, std::string_view text, bool accept) {
    CheckUsable(list);
    list.ClickItem(list.Items()[row]);
    Press(VK_F2);
    // The check runs before typing, so a refused edit throws before any text goes to another
    // control.
    if (!list.IsEditing()) {
        throw EInvalidOperation("List view '" + list.GetName() + "' refused to edit row " +
                                IntToStr(row));
    }
    Type(text);
    Press(accept ? VK_RETURN : VK_ESCAPE);
}

void TRobot::SetSpinValue(TSpinEdit& spin, int value) {
    CheckUsable(spin);
    Focus(spin);
    // Selecting everything first makes the typed digits replace the old text instead of inserting
    // into it.
    spin.SelectAll();
    Type(IntToStr(value));
}

} // namespace kvc
