/*
 * Tests the standard controls of TfrmControls in two ways: through the robot, which acts as the
 * user, and through their properties, which act as code. It checks which user actions raise
 * OnClick and OnChange and which changes by code raise them too. Every test starts with the form
 * shown and its log empty. Table-driven tests run each step through DoStep and compare the log and
 * the control states after it. Parameterized suites cover combo box styles, check box transitions,
 * list view renames, edit masks and spin limits, and a last test loads a definition that stores
 * ItemIndex before its items.
 */
#include "controls_form.h"
#include "runtime/datetime.h"
#include "runtime/strings.h"
#include "toolkit/core/class_builder.h"
#include "toolkit/core/properties.h"
#include "toolkit/forms/form_definitions.h"
#include "toolkit/toolkit_fixture.h"

#include <gmock/gmock.h>

namespace kvc::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Differs from default-constructed settings only in the '/' date separator.
TFormatSettings SlashDates() {
    TFormatSettings settings;
    settings.DateSeparator = '/';
    return settings;
}

class ControlsTest : public ToolkitTest {
protected:
    void SetUp() override {
        // The log is cleared after Show, so events raised while the form loads and shows are not
        // counted.
        form = NewForm<TfrmControls>();
        form->Show();
        form->log.clear();
    }

    // One step of a table, "verb name": "click" clicks the named control as
    // the user does; any other verb is done by code, byCode(control, verb).
    // The form's log then holds what the step raised.
    template <class T, class ByCode> void DoStep(std::string_view action, ByCode byCode) {
        form->log.clear();
        // The action splits at the first space: "click rdoB" gives the verb "click" and the target
        // rdoB, which is found by name and type.
        const std::size_t space = action.find(' ');
        const std::string_view verb = action.substr(0, space);
        T* target = form->Find<T>(std::string(action.substr(space + 1)));
        // A failed ASSERT returns from DoStep only; the caller's loop goes on, and its own
        // expectations fail for that step as well.
        ASSERT_NE(target, nullptr) << action;
        if (verb == "click") {
            robot.Click(*target);
        } else {
            byCode(*target, verb);
        }
    }

    // Holds '/' as the date separator for each test of the fixture; the date masks below expect
    // '/' in their texts.
    ScopedFormatSettings dates{SlashDates()};
    TfrmControls* form = nullptr;
};

// Combo boxes in each style.

struct ComboCase {
    TComboBoxStyle style;
    // True for styles whose text can hold a string that matches no item.
    bool editable;
};

class ComboStyles : public ControlsTest, public ::testing::WithParamInterface<ComboCase> {};

TEST_P(ComboStyles, AUserChoiceRaisesClickThenChangeAndCodeRaisesNothing) {
    TComboBox& cbo = *form->cbo01;
    cbo.SetStyle(GetParam().style);
    // In cbo01, Beta is at 1, Bravo at 2 and Gamma at 3, the last item; a user choice raises
    // OnClick before OnChange.
    robot.ChooseItem(cbo, 1);
    EXPECT_THAT(form->log, ElementsAre("click 1", "change 1 Beta"));
    EXPECT_EQ(cbo.GetItemIndex(), 1);
    EXPECT_EQ(cbo.GetText(), "Beta");
    form->log.clear();

    cbo.SetItemIndex(3);
    EXPECT_EQ(cbo.GetText(), "Gamma");
    // "bravo" matches Bravo at 2, letter case ignored; "Delta" matches no item, so the index drops
    // to -1 and only editable styles keep the text. An index past the end also gives -1 with empty
    // text, and none of these calls by code logs anything.
    cbo.SetText("bravo");
    EXPECT_EQ(cbo.GetItemIndex(), 2) << "an item's text, letter case ignored, chooses it";
    cbo.SetText("Delta");
    EXPECT_EQ(cbo.GetItemIndex(), -1);
    EXPECT_EQ(cbo.GetText(), GetParam().editable ? "Delta" : "");
    cbo.SetItemIndex(7);
    EXPECT_EQ(cbo.GetItemIndex(), -1);
    EXPECT_EQ(cbo.GetText(), "");
    EXPECT_THAT(form->log, IsEmpty());
    EXPECT_EQ(GetOrdPropertyByName(&cbo, "ItemIndex"), -1);
}

TEST_P(ComboStyles, TypingEditsTheTextOrChoosesByFirstLetter) {
    TComboBox& cbo = *form->cbo01;
    cbo.SetStyle(GetParam().style);
    cbo.SetItemIndex(0);
    robot.Focus(cbo);
    robot.Type("b");
    // Editable styles edit the text and choose an item once the text spells it: at "beta" the
    // index is 1, while the text keeps its typed case. List-only styles choose by first letter,
    // and a second "b" moves on from Beta to Bravo; each choice raises click and change.
    if (GetParam().editable) {
        // The text was selected on entry: the letter replaces it.
        EXPECT_EQ(cbo.GetText(), "b");
        EXPECT_EQ(cbo.GetItemIndex(), -1);
        robot.Type("eta");
        EXPECT_EQ(cbo.GetItemIndex(), 1);
        EXPECT_THAT(form->log,
                    ElementsAre("change -1 b", "change -1 be", "change -1 bet", "change 1 beta"));
    } else {
        robot.Type("b");
        EXPECT_EQ(cbo.GetText(), "Bravo");
        EXPECT_THAT(form->log,
                    ElementsAre("click 1", "change 1 Beta", "click 2", "change 2 Bravo"));
    }
}

TEST_P(ComboStyles, ArrowKeysChooseTheNextItem) {
    TComboBox& cbo = *form->cbo01;
    cbo.SetStyle(GetParam().style);
    cbo.SetItemIndex(2);
    robot.Focus(cbo);
    robot.Press(VK_DOWN);
    robot.Press(VK_DOWN);
    // The first Down moves from 2 to 3; the second finds no next item and raises nothing.
    EXPECT_EQ(cbo.GetItemIndex(), 3) << "the last item stays chosen";
    EXPECT_THAT(form->log, ElementsAre("click 3", "change 3 Gamma"));
}

// Two editable styles and three list-only ones.
INSTANTIATE_TEST_SUITE_P(Toolkit, ComboStyles,
                         ::testing::Values(ComboCase{csDropDown, true}, ComboCase{csSimple, true},
                                           ComboCase{csDropDownList, false},
                                           ComboCase{csOwnerDrawFixed, false},
                                           ComboCase{csOwnerDrawVariable, false}));

TEST_F(ControlsTest, ComboStyleChangeKeepsTheChosenItem) {
    TComboBox& cbo = *form->cbo01;
    // The text chooses Gamma, and switching to an owner-draw style keeps the index and the text;
    // the robot refuses a text that no item has.
    cbo.SetText("Gamma");
    cbo.SetStyle(csOwnerDrawFixed);
    EXPECT_EQ(cbo.GetItemIndex(), 3);
    EXPECT_EQ(cbo.GetText(), "Gamma");
    EXPECT_THROW(robot.ChooseItem(cbo, "Omega"), EInvalidOperation);
}

// Radio buttons.

TEST_F(ControlsTest, RadioButtonsAreExclusiveWithinTheirParent) {
    struct Step {
        const char* action;
        std::vector<std::string> log;
        bool a, b, c;
    };
    // rdoA and rdoB share grpChoice and exclude each other, while rdoC in grpOther stays checked
    // throughout. A click on a checked button raises nothing. Checking by code raises OnClick just
    // as a click does, while unchecking by code, or checking a button that is already checked,
    // raises nothing.
    const Step steps[] = {
        {"click rdoB", {"click rdoB"}, false, true, true},
        {"click rdoB", {}, false, true, true},
        {"code rdoA", {"click rdoA"}, true, false, true},
        {"uncheck rdoA", {}, false, false, true},
        {"code rdoC", {}, false, false, true},
        {"click rdoA", {"click rdoA"}, true, false, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.action);
        DoStep<TRadioButton>(step.action, [](TRadioButton& button, std::string_view verb) {
            // Any verb but "code" unchecks.
            button.SetChecked(verb == "code");
        });
        EXPECT_EQ(form->log, step.log);
        EXPECT_EQ(form->rdoA->GetChecked(), step.a);
        EXPECT_EQ(form->rdoB->GetChecked(), step.b);
        EXPECT_EQ(form->rdoC->GetChecked(), step.c);
    }
    // Only the checked button of a group remains a tab stop.
    EXPECT_TRUE(form->rdoA->GetTabStop()) << "the checked button is the tab stop";
    EXPECT_FALSE(form->rdoB->GetTabStop());
}

// Check boxes.

struct CheckCase {
    const char* name;
    bool allowGrayed;
    // from is set before the log is cleared, so whatever that step raises is not counted.
    TCheckBoxState from;
    int clicks; // user clicks; -1: State := to by code
    TCheckBoxState to;
    // events is the number of log lines the test steps raise; when it is above zero, the last line
    // holds the final state.
    int events;
};

class CheckBoxEvents : public ControlsTest, public ::testing::WithParamInterface<CheckCase> {};

// Code that changes State raises OnClick once, and code that sets the same value raises nothing;
// each user click raises one. With AllowGrayed, a click goes from unchecked to grayed and from
// grayed to checked; without it, two clicks come back round to unchecked.
TEST_P(CheckBoxEvents, StateChangesRaiseOnClick) {
    const CheckCase& c = GetParam();
    TCheckBox& box = *form->chkView;
    box.SetAllowGrayed(c.allowGrayed);
    box.SetState(c.from);
    form->log.clear();
    if (c.clicks < 0) {
        box.SetState(c.to);
    } else {
        for (int i = 0; i < c.clicks; ++i) {
            robot.Click(box);
        }
    }
    EXPECT_EQ(box.GetState(), c.to);
    EXPECT_EQ(int(form->log.size()), c.events);
    if (c.events > 0) {
        EXPECT_EQ(form->log.back(), "chkView " + IntToStr(int(c.to)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Toolkit, CheckBoxEvents,
    ::testing::Values(CheckCase{"CodeChecks", false, cbUnchecked, -1, cbChecked, 1},
                      CheckCase{"CodeSameValue", false, cbChecked, -1, cbChecked, 0},
                      CheckCase{"CodeGrays", false, cbChecked, -1, cbGrayed, 1},
                      CheckCase{"ClickChecks", false, cbUnchecked, 1, cbChecked, 1},
                      CheckCase{"ClickTwice", false, cbUnchecked, 2, cbUnchecked, 2},
                      CheckCase{"ClickGrays", true, cbUnchecked, 1, cbGrayed, 1},
                      CheckCase{"GrayedThenChecked", true, cbGrayed, 1, cbChecked, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlsTest, CheckBoxSpaceAndAcceleratorToggle) {
    robot.Focus(*form->chkView);
    // Space toggles the focused box. Alt+V, pressed in edName, toggles the box back and moves the
    // focus to it. The robot's SetChecked then raises a third click.
    robot.Press(VK_SPACE);
    EXPECT_TRUE(form->chkView->GetChecked());
    robot.Focus(*form->edName);
    robot.Press('V', {ssAlt});
    EXPECT_FALSE(form->chkView->GetChecked());
    EXPECT_EQ(form->GetActiveControl(), form->chkView);
    robot.SetChecked(*form->chkView, true);
    EXPECT_THAT(form->log, ElementsAre("chkView 1", "chkView 0", "chkView 1"));
}

// Speed buttons.

TEST_F(ControlsTest, SpeedButtonGroups) {
    struct Step {
        const char* action;
        bool period, icon, list, plain;
        std::vector<std::string> log;
    };
    // spdIcon and spdList share a group without AllowAllUp: a click on the down one leaves it
    // down, SetDown(false) is refused, and SetDown(true) on the other moves the group's Down to
    // it. btnPeriod toggles on each click, and spdPlain, which has no group, never stays down.
    // Every click logs; changes by code log nothing.
    const Step steps[] = {
        {"click spdList", false, false, true, false, {"click spdList"}},
        {"click spdList", false, false, true, false, {"click spdList"}}, // stays down
        {"up spdList", false, false, true, false, {}}, // no AllowAllUp: stays down
        {"down spdIcon", false, true, false, false, {}},
        {"click btnPeriod", true, true, false, false, {"click btnPeriod"}},
        {"click btnPeriod", false, true, false, false, {"click btnPeriod"}},
        {"down spdPlain", false, true, false, false, {}}, // no group: never down
        {"click spdPlain", false, true, false, false, {"click spdPlain"}},
    };
    robot.Focus(*form->edName);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.action);
        DoStep<TSpeedButton>(step.action, [](TSpeedButton& button, std::string_view verb) {
            // Any verb other than "down" tries to raise the button.
            button.SetDown(verb == "down");
        });
        EXPECT_EQ(form->log, step.log);
        EXPECT_EQ(form->btnPeriod->GetDown(), step.period);
        EXPECT_EQ(form->spdIcon->GetDown(), step.icon);
        EXPECT_EQ(form->spdList->GetDown(), step.list);
        EXPECT_EQ(form->spdPlain->GetDown(), step.plain);
        EXPECT_EQ(form->GetActiveControl(), form->edName) << "speed buttons never take the focus";
    }
    // Setting AllowAllUp on one member sets it for the whole group, after which code can raise the
    // down button.
    form->spdIcon->SetAllowAllUp(true);
    EXPECT_TRUE(form->spdList->GetAllowAllUp()) << "the whole group shares AllowAllUp";
    form->spdIcon->SetDown(false);
    EXPECT_FALSE(form->spdIcon->GetDown());
}

// List view.

class ListViewTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // The captions are added out of order, the list's sort arranges them as Daily, Monthly,
        // Weekly, and the log is cleared afterwards.
        for (const char* caption : {"Monthly", "Daily", "Weekly"}) {
            form->lstCondition->Items().Add()->SetCaption(caption);
        }
        form->log.clear();
    }
    // Returns the captions in the current item order, which is what the sorting tests compare.
    std::vector<std::string> Captions() const {
        std::vector<std::string> out;
        for (int i = 0; i < form->lstCondition->Items().Count(); ++i) {
            out.push_back(form->lstCondition->Items()[i]->GetCaption());
        }
        return out;
    }
};

TEST_F(ListViewTest, ItemsStaySortedByCaption) {
    EXPECT_THAT(Captions(), ElementsAre("Daily", "Monthly", "Weekly"));
    TListView& list = *form->lstCondition;
    // With the OnCompare handler cleared and sorting off, a renamed item keeps its place; the
    // single column comes from the definition.
    list.OnCompare.Clear();
    list.SetSortType(stNone);
    list.Items()[0]->SetCaption("Zeta");
    EXPECT_THAT(Captions(), ElementsAre("Zeta", "Monthly", "Weekly"));
    EXPECT_EQ(list.GetColumns()->Count(), 1);
    EXPECT_EQ((*list.GetColumns())[0]->GetCaption(), "Data1");
    EXPECT_THAT(form->log, IsEmpty()) << "captions set by code raise nothing";
}

struct RenameCase {
    const char* name;
    int row;
    const char* typed;
    bool accept;
    std::vector<std::string> log;
    std::vector<std::string> captions;
};

class ListViewRename : public ListViewTest, public ::testing::WithParamInterface<RenameCase> {};

TEST_P(ListViewRename, InPlaceEditEndsThroughOnEdited) {
    const RenameCase& c = GetParam();
    // The robot clicks row c.row, which selects it and logs one line, then edits the caption and
    // accepts or abandons the edit.
    robot.EditCaption(*form->lstCondition, c.row, c.typed, c.accept);
    // The click on the row selects it first.
    std::vector<std::string> log(form->log.begin() + 1, form->log.end());
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(Captions(), c.captions);
    EXPECT_FALSE(form->lstCondition->IsEditing());
}

// Rows count in sorted order: 0 is Daily, 1 Monthly, 2 Weekly. The handler logs the typed text
// untrimmed. "  Yearly " trims to Yearly and sorts last, while " " trims to empty and keeps
// Weekly. Escape ends the edit without OnEdited.
INSTANTIATE_TEST_SUITE_P(
    Toolkit, ListViewRename,
    ::testing::Values(
        RenameCase{"Renamed",
                   0,
                   "Annual",
                   true,
                   {"editing Daily", "edited Daily -> Annual"},
                   {"Annual", "Monthly", "Weekly"}},
        RenameCase{"HandlerChangesTheText",
                   1,
                   "  Yearly ",
                   true,
                   {"editing Monthly", "edited Monthly ->   Yearly "},
                   {"Daily", "Weekly", "Yearly"}},
        RenameCase{"HandlerRestoresTheOldText",
                   2,
                   " ",
                   true,
                   {"editing Weekly", "edited Weekly ->  "},
                   {"Daily", "Monthly", "Weekly"}},
        RenameCase{
            "EscAbandons", 0, "Annual", false, {"editing Daily"}, {"Daily", "Monthly", "Weekly"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListViewTest, EditingCanBeRefusedAndReadOnlyListsNeverEdit) {
    form->allowEditing = false;
    // A refused edit makes the robot throw; a read-only list refuses EditCaption itself, which
    // returns false, and no caption changes.
    EXPECT_THROW(robot.EditCaption(*form->lstCondition, 0, "X"), EInvalidOperation);
    form->allowEditing = true;
    form->lstCondition->SetReadOnly(true);
    EXPECT_FALSE(form->lstCondition->Items()[0]->EditCaption());
    EXPECT_THAT(Captions(), ElementsAre("Daily", "Monthly", "Weekly"));
}

TEST_F(ListViewTest, LeavingTheListEndsTheEditKeepingTheText) {
    TListView& list = *form->lstCondition;
    robot.Focus(list);
    // Row 2 is Weekly. The typed text replaces it, moving the focus away commits Hourly, and the
    // list sorts again.
    ASSERT_TRUE(list.Items()[2]->EditCaption());
    robot.Type("Hourly");
    robot.Focus(*form->edName);
    EXPECT_THAT(Captions(), ElementsAre("Daily", "Hourly", "Monthly"));
}

TEST_F(ListViewTest, SelectionWithAndWithoutMultiSelect) {
    TListView& list = *form->lstCondition;
    // Without MultiSelect, selecting row 2 first deselects row 0. With it, the earlier single
    // selection goes, both new rows stay selected and Selected() gives row 0; a plain Down then
    // drops both and selects Weekly.
    robot.SelectRows(list, {0, 2});
    EXPECT_THAT(form->log, ElementsAre("select Daily", "deselect Daily", "select Weekly"));
    EXPECT_EQ(list.SelCount(), 1);
    list.SetMultiSelect(true);
    form->log.clear();
    robot.SelectRows(list, {0, 1});
    EXPECT_THAT(form->log, ElementsAre("deselect Weekly", "select Daily", "select Monthly"));
    EXPECT_EQ(list.SelCount(), 2);
    EXPECT_EQ(list.Selected(), list.Items()[0]);
    form->log.clear();
    robot.Press(VK_DOWN);
    EXPECT_THAT(form->log, ElementsAre("deselect Daily", "deselect Monthly", "select Weekly"));
}

TEST_F(ListViewTest, DeletedItemsLeaveTheSelection) {
    TListView& list = *form->lstCondition;
    // Selecting by code also focuses the item; deleting it clears both the selection and the
    // focus.
    list.Items()[1]->SetSelected(true);
    EXPECT_TRUE(list.Items()[1]->GetFocused());
    list.Items().Delete(1);
    EXPECT_EQ(list.Selected(), nullptr) << "a deleted item leaves the selection";
    EXPECT_EQ(list.ItemFocused(), nullptr);
}

// Masked edits.

struct MaskCase {
    // editText is the displayed text with its blanks; text is what Text and the published property
    // return.
    const char* mask;
    const char* typed;
    const char* editText;
    const char* text;
};

class MaskTyping : public ControlsTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(MaskTyping, TypedThroughTheRobot) {
    const MaskCase& c = GetParam();
    TMaskEdit& edit = *form->med01;
    edit.SetEditMask(c.mask);
    // Text is set empty after the mask, so each case starts blank.
    edit.SetText("");
    robot.Focus(edit);
    robot.Type(c.typed);
    EXPECT_EQ(edit.GetEditText(), c.editText);
    EXPECT_EQ(edit.GetText(), c.text);
    EXPECT_EQ(GetStrPropertyByName(&edit, "Text"), c.text);
    robot.Focus(*form->edName);
    EXPECT_EQ(form->GetActiveControl(), form->edName) << "optional positions need no input";
}

// The third mask field is the blank character, here a space. The second field is 1 to keep
// literals in Text or 0 to drop them. "20x24" shows a letter refused at a digit position while the
// digits after it go on. The escaped '-' is a literal, so with 0 the display "5101-0001       "
// gives the text "51010001", without the literal or the trailing blanks.
INSTANTIATE_TEST_SUITE_P(
    Toolkit, MaskTyping,
    ::testing::Values(MaskCase{"9999/99/99;1; ", "", "    /  /  ", "    /  /  "},
                      MaskCase{"9999/99/99;1; ", "20240507", "2024/05/07", "2024/05/07"},
                      MaskCase{"9999/99/99;1; ", "20x24", "2024/  /  ", "2024/  /  "},
                      MaskCase{"99/99/9999;1; ", "07052024", "07/05/2024", "07/05/2024"},
                      MaskCase{"999/99/99;1; ", "1130507", "113/05/07", "113/05/07"},
                      MaskCase{"99/99/99;1; ", "240507", "24/05/07", "24/05/07"},
                      MaskCase{"9999/99;1; ", "202405", "2024/05", "2024/05"},
                      MaskCase{"!aaaa\\-aaaaaaaaaaa;0; ", "51010001", "5101-0001       ",
                               "51010001"},
                      MaskCase{"!aaaa\\-aaaaaaaaaaa;0; ", "", "    -           ", ""}));

TEST_F(ControlsTest, MaskSaveLiteralsFieldSwitchesKeepTheEntry) {
    TMaskEdit& edit = *form->med01;
    edit.SetText("2024/05/07");
    // Switching the second field to 0 drops the literals from Text and 1 brings them back; an
    // empty mask keeps the text as it was.
    edit.SetEditMask("9999/99/99;0; ");
    EXPECT_EQ(edit.GetText(), "20240507");
    edit.SetEditMask("9999/99/99;1; ");
    EXPECT_EQ(edit.GetText(), "2024/05/07");
    edit.SetEditMask("");
    EXPECT_EQ(edit.GetText(), "2024/05/07");
}

TEST_F(ControlsTest, MaskValidationOnExitAndEscape) {
    TMaskEdit& edit = *form->med01;
    // '0' positions need a digit, so leaving "12__" throws EDBEditError and puts the caret at 2,
    // the first blank; Escape brings back all blanks, and the edit, now unchanged, can be left.
    edit.SetEditMask("0000;1;_");
    robot.Focus(edit);
    robot.Type("12");
    EXPECT_EQ(edit.GetEditText(), "12__");
    EXPECT_THROW(robot.Focus(*form->edName), EDBEditError);
    EXPECT_EQ(form->GetActiveControl(), &edit) << "the focus stays in the edit";
    EXPECT_EQ(edit.SelStart(), 2) << "the caret waits at the first unfilled position";
    robot.Press(VK_ESCAPE);
    EXPECT_EQ(edit.GetEditText(), "____");
    robot.Focus(*form->edName);
    EXPECT_EQ(form->GetActiveControl(), form->edName) << "an unchanged edit is not checked";
}

// Spin edits.

struct SpinCase {
    const char* name;
    int min, max;
    const char* text; // typed through the robot
    Word key;         // pressed afterwards, 0 for none
    // value is read before leaving the edit, textAfterExit after the focus has moved to edName.
    int value;
    const char* textAfterExit;
};

class SpinLimits : public ControlsTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(SpinLimits, ValueStaysWithinTheLimits) {
    const SpinCase& c = GetParam();
    TSpinEdit& spin = *form->seHour;
    spin.SetMinValue(c.min);
    spin.SetMaxValue(c.max);
    robot.Focus(spin);
    // Selecting all makes the typed text replace the old value.
    spin.SelectAll();
    robot.Type(c.text);
    if (c.key != 0) {
        robot.Press(c.key);
    }
    EXPECT_EQ(spin.GetValue(), c.value);
    robot.Focus(*form->edName);
    EXPECT_EQ(spin.GetText(), c.textAfterExit);
}

// The value is clamped before the edit is left, and letters are dropped. An emptied text reads 0
// and stays empty after exit, and Up at the maximum stays there. Equal limits of 0 mean no limits
// at all, so 500 goes up to 501.
INSTANTIATE_TEST_SUITE_P(Toolkit, SpinLimits,
                         ::testing::Values(SpinCase{"Inside", 0, 23, "12", 0, 12, "12"},
                                           SpinCase{"AboveMax", 0, 23, "99", 0, 23, "23"},
                                           SpinCase{"BelowMin", -99, 99, "-150", 0, -99, "-99"},
                                           SpinCase{"LettersRefused", 0, 59, "4x2", 0, 42, "42"},
                                           SpinCase{"Emptied", 0, 59, "\b", 0, 0, ""},
                                           SpinCase{"UpAtMax", 0, 23, "23", VK_UP, 23, "23"},
                                           SpinCase{"Down", 0, 23, "5", VK_DOWN, 4, "4"},
                                           SpinCase{"NoLimitsWhenEqual", 0, 0, "500", VK_UP, 501,
                                                    "501"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlsTest, RobotSetsASpinValue) {
    // The robot's change raises OnChange with the new text; a value of 40 set by code is clamped
    // to 23.
    robot.SetSpinValue(*form->seHour, 7);
    EXPECT_EQ(form->seHour->GetValue(), 7);
    EXPECT_EQ(form->log.back(), "change 7");
    form->seHour->SetValue(40);
    EXPECT_EQ(form->seHour->GetText(), "23");
}

// Memo, bit button and group box.

TEST_F(ControlsTest, MemoBreaksLinesAndKnowsTheCaretLine) {
    TMemo& memo = *form->meNote;
    EXPECT_EQ(memo.GetText(), "第一行\r\n第二行");
    robot.Focus(memo);
    memo.SetCaretPos(1, 3);
    robot.Press(VK_RETURN);
    EXPECT_EQ(memo.CaretLine(), 2);
    robot.Type("x");
    EXPECT_EQ(memo.GetLines()->Count(), 3);
    EXPECT_EQ(memo.GetText(), "第一行\r\n第二行\r\nx");
    robot.Press(VK_HOME);
    robot.Type(std::string(1, char(8)));
    EXPECT_EQ(memo.GetText(), "第一行\r\n第二行x");
    EXPECT_EQ(memo.CaretLine(), 1);
    EXPECT_EQ(form->GetActiveControl(), &memo) << "the memo keeps Enter";
}

TEST_F(ControlsTest, BitButtonKinds) {
    struct KindCase {
        TBitBtnKind kind;
        const char* caption;
        TModalResult result;
        bool isDefault, isCancel;
    };
    // Each kind sets the caption, the modal result and Default and Cancel together: only OK and
    // Yes are default, and only Cancel and No are cancel.
    const KindCase cases[] = {{bkOK, "OK", mrOk, true, false},
                              {bkCancel, "Cancel", mrCancel, false, true},
                              {bkYes, "&Yes", mrYes, true, false},
                              {bkNo, "&No", mrNo, false, true},
                              {bkRetry, "&Retry", mrRetry, false, false},
                              {bkAll, "&All", mrAll, false, false}};
    TBitBtn& btn = *form->btnOk;
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.caption);
        btn.SetKind(c.kind);
        EXPECT_EQ(btn.GetCaption(), c.caption);
        EXPECT_EQ(btn.GetModalResult(), c.result);
        EXPECT_EQ(btn.GetDefault(), c.isDefault);
        EXPECT_EQ(btn.GetCancel(), c.isCancel);
        EXPECT_EQ(btn.GetNumGlyphs(), 2);
    }
    // Changing the modal result away from the kind's own value turns the kind into bkCustom.
    btn.SetModalResult(mrNone);
    EXPECT_EQ(btn.GetKind(), bkCustom) << "a changed role makes a custom button";
}

TEST_F(ControlsTest, GroupBoxChildrenSitBelowTheCaption) {
    // The client area starts below the caption.
    TRect client = form->grpChoice->ClientRect();
    EXPECT_EQ(client.Top, 12 + 2);
    EXPECT_EQ(client.Left, 2);
    EXPECT_EQ(form->grpChoice->GetCaption(), "生成时间");
}

} // namespace
} // namespace kvc::test

namespace kvc::test {
namespace {

// Definitions store ItemIndex before Items.Strings; the index must survive the order.
class TfrmComboOrder : public TForm {
    KVC_CLASS(TfrmComboOrder, TForm)
public:
    // Bound from the inline definition in the test below.
    TComboBox* cbo = nullptr;
};

KVC_REGISTER_CLASS(TfrmComboOrder) {
    KVC_FIELD(cbo);
}

TEST(ComboDefinition, ItemIndexStoredBeforeTheItemsIsApplied) {
    // The definition gives ItemIndex before the items, so loading must keep index 1 until the
    // items exist. Failed EXPECTs do not stop the test, so the Free and the unregistering at its
    // end still run.
    RegisterFormDefinition("TfrmComboOrder", "frmComboOrder.dfm", R"(
object frmComboOrder: TfrmComboOrder
  object cbo: TComboBox
    Style = csDropDownList
    ItemIndex = 1
    Items.Strings = (
      '按源工单'
      '按订单')
  end
end
)");
    auto* form = Create<TfrmComboOrder>(&Application());
    EXPECT_EQ(form->cbo->GetItemIndex(), 1);
    EXPECT_EQ(form->cbo->GetText(), "按订单");
    form->Free();
    UnregisterFormDefinition("TfrmComboOrder");
}

} // namespace
} // namespace kvc::test
