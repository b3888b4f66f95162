/*
 * Drives a shown leaf form through the fixture's robot to pin down focus and keyboard behaviour.
 * It covers the order of Enter and Exit notices as focus crosses controls and their panels, how
 * exit handlers and dialogs can cancel a click, Tab, arrow and accelerator navigation, default and
 * cancel buttons, key preview, and typing into an edit. Each FocusTest starts with edName focused.
 * Most cases clear form->log before acting and then compare the exact sequence the form's handlers
 * recorded. EditTest reuses the same setup for the edit box cases.
 */
#include "toolkit/dialogs.h"
#include "toolkit_fixture.h"

#include <algorithm>
#include <functional>
#include <gmock/gmock.h>

namespace kvc::test {
namespace {

using ::testing::ElementsAre;

class FocusTest : public ToolkitTest {
protected:
    void SetUp() override {
        form = NewForm<TfrmLeaf>();
        // The active control is set before Show, so at this point it is only recorded. Show then
        // hands the focus to it, which the first test sees as the pnlTopEnter and edNameEnter
        // entries.
        form->SetActiveControl(form->edName);
        form->Show();
    }
    TfrmLeaf* form = nullptr;
};

// Creation logs before showing. On show, the container pnlTop gets its Enter notice ahead of the
// edName it holds, and edName's handler already sees itself as the active control.
TEST_F(FocusTest, TheRecordedActiveControlReceivesTheFocusOnShow) {
    EXPECT_THAT(form->log, ElementsAre("FormCreate frmLeaf loading=no",
                                       "FormShow frmLeaf visible=yes active=yes", "pnlTopEnter",
                                       "edNameEnter active=edName"));
    EXPECT_TRUE(form->edName->Focused());
    EXPECT_EQ(Screen().ActiveControl(), form->edName);
}

// The exit entry already names edCode as active, so the active control is switched before edName's
// OnExit runs, not after it.
TEST_F(FocusTest, OnExitRunsWithActiveControlAlreadyTheNewControl) {
    form->log.clear();
    form->edCode->SetFocus();
    EXPECT_THAT(form->log, ElementsAre("edNameExit active=edCode", "edCodeEnter active=edCode"));
}

// notices holds the CM_FOCUSCHANGED message the form receives, already naming edCode as active. It
// is checked apart from log, which still starts with edName's exit notice.
TEST_F(FocusTest, TheFormHearsOfEveryFocusMoveBeforeTheExitNotices) {
    form->notices.clear();
    form->log.clear();
    form->edCode->SetFocus();
    EXPECT_THAT(form->notices, ElementsAre("CM_FOCUSCHANGED edCode active=edCode"));
    EXPECT_EQ(form->log.front(), "edNameExit active=edCode");
}

// btnOk lies outside pnlTop, so moving there exits both edName and pnlTop. Coming back to edCode
// re-enters pnlTop before edCode. btnOk adds no entry of its own.
TEST_F(FocusTest, ContainersSeeExitAndEnterWhenTheFocusCrossesThem) {
    form->log.clear();
    form->btnOk->SetFocus();
    form->edCode->SetFocus();
    EXPECT_THAT(form->log, ElementsAre("edNameExit active=btnOk", "pnlTopExit active=btnOk",
                                       "pnlTopEnter", "edCodeEnter active=edCode"));
}

// The handler clears itself first, so its own focus move does not run it again. Its SetFocus to
// edCode replaces the pending move to btnOk: btnOk never gets the focus, and pnlTop logs no exit
// because edCode is inside it.
TEST_F(FocusTest, AHandlerThatMovesTheFocusAbandonsTheRestOfTheChain) {
    form->onNameExit = [this] {
        form->onNameExit = nullptr;
        form->edCode->SetFocus();
    };
    form->log.clear();
    form->btnOk->SetFocus();
    EXPECT_THAT(form->log, ElementsAre("edNameExit active=btnOk", "edCodeEnter active=edCode"));
    EXPECT_EQ(form->GetActiveControl(), form->edCode);
    EXPECT_TRUE(form->edCode->Focused());
}

// A press ends when the control pressed does not keep the focus or a
// modal window takes over input: an exit check that refuses a value must not
// let the button it was leaving for carry out its click.
TEST_F(FocusTest, AClickIsCancelledWhenTheControlLeftRefusesTheFocusOrADialogRuns) {
    // what labels the trace, onNameExit is extra work done inside edName's exit handler, and
    // clicks says whether btnOk's click handler must run.
    struct Case {
        const char* what;
        std::function<void()> onNameExit;
        bool clicks;
    };
    const Case cases[] = {
        {"nothing in the way", nullptr, true},
        {"focus taken back", [this] { form->edName->SetFocus(); }, false},
        {"message shown, focus taken back",
         [this] {
             MessageDlg("错误", mtError, {mbOK});
             form->edName->SetFocus();
         },
         false},
        {"message shown only", [] { MessageDlg("提示", mtInformation, {mbOK}); }, false},
    };
    // Matches btnOk's click entry exactly as the handler logs it.
    auto Clicked = [this] {
        return std::find(form->log.begin(), form->log.end(), "middle.btnOkClick btnOk") !=
               form->log.end();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case puts the focus back on edName, so the click on btnOk has to pass through
        // edName's exit handler.
        form->edName->SetFocus();
        // The wrapper disarms itself before running the case's action, so a SetFocus(edName)
        // inside it does not start another exit chain. c is captured by reference; this works
        // because cases outlives the loop.
        form->onNameExit = [&c, this] {
            form->onNameExit = nullptr;
            if (c.onNameExit) {
                c.onNameExit();
            }
        };
        form->log.clear();
        robot.Click(*form->btnOk);
        EXPECT_EQ(Clicked(), c.clicks);
        // Even when the click is cancelled, the button is not left held down.
        EXPECT_FALSE(form->btnOk->IsMouseDown());
    }
    // The last case's wrapper cleared onNameExit, so this press meets no exit check and clicks. A
    // cancelled press therefore does not block later ones.
    form->log.clear();
    robot.Click(*form->btnOk);
    EXPECT_TRUE(Clicked()) << "a later press clicks again";
}

// A form never shown is hidden, so SetFocus raises with this message and no handler logs anything.
// A disabled control is refused the same way, even through SetActiveControl on the visible form.
TEST_F(FocusTest, FocusOnAHiddenFormIsRefused) {
    auto* hidden = NewForm<TfrmMiddle>();
    hidden->log.clear();
    try {
        hidden->edCode->SetFocus();
        FAIL() << "no error";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), "Cannot focus a disabled or invisible window");
    }
    EXPECT_TRUE(hidden->log.empty());
    form->edCode->SetEnabled(false);
    EXPECT_THROW(form->SetActiveControl(form->edCode), EInvalidOperation);
}

// While other is the active form, setting form's active control only records it and runs no
// handler. Hiding other makes form active again, and only then is the recorded move carried out as
// edName's exit and edCode's enter.
TEST_F(FocusTest, ActiveControlOfAnInactiveFormIsOnlyRecordedUntilItIsActivated) {
    auto* other = NewForm<TfrmBase>();
    other->Show();
    form->log.clear();
    form->SetActiveControl(form->edCode);
    EXPECT_TRUE(form->log.empty());
    EXPECT_EQ(form->GetActiveControl(), form->edCode);
    other->Hide();
    EXPECT_EQ(Screen().ActiveForm(), form);
    EXPECT_THAT(form->log, ElementsAre("edNameExit active=edCode", "edCodeEnter active=edCode"));
}

// Hiding the focused edit leaves no active control, so the exit handlers log ? for it. The hidden
// edit can no longer take the focus.
TEST_F(FocusTest, HidingTheFocusedControlMovesTheFocusToTheForm) {
    form->log.clear();
    form->edName->Hide();
    EXPECT_EQ(form->GetActiveControl(), nullptr);
    EXPECT_EQ(form->FocusedControl(), nullptr);
    EXPECT_THAT(form->log, ElementsAre("edNameExit active=?", "pnlTopExit active=?"));
    EXPECT_FALSE(form->edName->CanFocus());
}

// Freeing edName gives only its container pnlTop an exit notice. Keys typed afterwards reach the
// form, whose key-press handler logs 120 for x.
TEST_F(FocusTest, DestroyingTheFocusedControlLeavesItsContainers) {
    form->log.clear();
    form->edName->Free();
    EXPECT_EQ(form->GetActiveControl(), nullptr);
    EXPECT_EQ(form->FocusedControl(), nullptr);
    EXPECT_THAT(form->log, ElementsAre("pnlTopExit active=?"));
    robot.Type("x"); // goes to the form now
    EXPECT_EQ(form->log.back(), "FormKeyPress 120");
}

// Alt+N focuses edName through the accelerator in lblName's caption, and Alt+C clicks btnCancel
// once its caption marks C. IsAccel matches the letter after a single ampersand; a doubled
// ampersand marks nothing.
TEST_F(FocusTest, AltAndAnAcceleratorClickAButtonOrFocusALabelsControl) {
    form->btnCancel->SetCaption("&Cancel");
    form->btnOk->SetFocus();
    form->log.clear();
    robot.Press('N', {ssAlt}); // lblName is "名称(&N)"
    EXPECT_EQ(form->GetActiveControl(), form->edName);
    robot.Press('C', {ssAlt});
    EXPECT_EQ(form->log.back(), "btnCancelClick btnCancel");
    EXPECT_TRUE(IsAccel('Y', "&Yes"));
    EXPECT_FALSE(IsAccel('Y', "&&Yes"));
    EXPECT_TRUE(IsAccel('O', "N&o to All"));
}

// Starting on edName, six presses run the whole cycle: after btnCancel it wraps to btnOk and then
// back into pnlTop. Shift+Tab from edName steps back to btnOk, the control before pnlTop.
TEST_F(FocusTest, TabAndShiftTabFollowTheTabOrderAndWrap) {
    // btnOk, pnlTop (edName, edCode), pgMain, edOne (in the active page), btnCancel
    std::vector<std::string> order;
    for (int i = 0; i < 6; ++i) {
        robot.Press(VK_TAB);
        order.push_back(NameOf(form->GetActiveControl()));
    }
    EXPECT_THAT(order, ElementsAre("edCode", "pgMain", "edOne", "btnCancel", "btnOk", "edName"));
    robot.Press(VK_TAB, {ssShift});
    EXPECT_EQ(form->GetActiveControl(), form->btnOk);
}

// With edCode disabled and pgMain out of the tab order, Tab from edName skips both and lands on
// edOne inside the active page.
TEST_F(FocusTest, TabSkipsControlsThatCannotTakeTheFocus) {
    form->edCode->SetEnabled(false);
    form->pgMain->SetTabStop(false);
    robot.Press(VK_TAB);
    EXPECT_EQ(form->GetActiveControl(), form->edOne);
}

// With lParam 0, wParam picks the direction: 0 moves forward to edCode and 1 moves back to edName.
// With lParam 1, wParam is a window handle and that control is focused directly.
TEST_F(FocusTest, NextDialogControlMessage) {
    form->Perform(WM_NEXTDLGCTL, 0, 0);
    EXPECT_EQ(form->GetActiveControl(), form->edCode);
    form->Perform(WM_NEXTDLGCTL, 1, 0);
    EXPECT_EQ(form->GetActiveControl(), form->edName);
    form->Perform(WM_NEXTDLGCTL, form->btnCancel->Handle(), 1);
    EXPECT_EQ(form->GetActiveControl(), form->btnCancel);
}

// Tab is used up as navigation: the form's key handlers log nothing, only the exit and enter
// notices appear.
TEST_F(FocusTest, ATabUsedAsDialogKeyReachesNoHandler) {
    form->log.clear();
    robot.Press(VK_TAB);
    EXPECT_THAT(form->log, ElementsAre("edNameExit active=edCode", "edCodeEnter active=edCode"));
}

// Ctrl+Tab is not taken as navigation. Key preview logs code 9 with ctrl, and the focus stays on
// edName.
TEST_F(FocusTest, CtrlTabReachesTheFormsKeyPreview) {
    form->log.clear();
    robot.Press(VK_TAB, {ssCtrl});
    EXPECT_THAT(form->log, ElementsAre("FormKeyDown 9 ctrl"));
    EXPECT_EQ(form->GetActiveControl(), form->edName);
}

// Enter clicks btnOk, the default button, even though edName has the focus. Esc clicks btnCancel
// and leaves mrCancel as the form's modal result.
TEST_F(FocusTest, EnterClicksTheDefaultButtonAndEscTheCancelButton) {
    form->log.clear();
    robot.Press(VK_RETURN);
    robot.Press(VK_ESCAPE);
    EXPECT_THAT(form->log, ElementsAre("middle.btnOkClick btnOk", "btnCancelClick btnCancel"));
    EXPECT_EQ(form->GetModalResult(), mrCancel);
}

TEST_F(FocusTest, EnterClicksTheFocusedButtonRatherThanTheDefault) {
    form->btnCancel->SetFocus();
    form->log.clear();
    robot.Press(VK_RETURN);
    EXPECT_THAT(form->log, ElementsAre("btnCancelClick btnCancel"));
}

// Once btnOk is no longer the default, Enter goes to the form's KeyDown and KeyPress handlers,
// both with code 13.
TEST_F(FocusTest, WithoutADefaultButtonEnterReachesTheFormsKeyHandlers) {
    form->btnOk->SetDefault(false);
    form->log.clear();
    robot.Press(VK_RETURN);
    EXPECT_THAT(form->log, ElementsAre("FormKeyDown 13", "FormKeyPress 13"));
}

// Key preview logs each character before the edit's change event. With swallowKeys set, Shift+C
// stops after the form's KeyDown: the text stays ab and no KeyPress is logged.
TEST_F(FocusTest, KeyPreviewSeesKeysFirstAndCanStopThem) {
    form->edName->SetText("");
    form->log.clear();
    robot.Type("ab");
    EXPECT_EQ(form->edName->GetText(), "ab");
    EXPECT_THAT(form->log, ElementsAre("FormKeyPress 97", "edNameChange a", "FormKeyPress 98",
                                       "edNameChange ab"));
    form->swallowKeys = true;
    form->log.clear();
    robot.Press('C', {ssShift});
    EXPECT_EQ(form->edName->GetText(), "ab");
    EXPECT_THAT(form->log, ElementsAre("FormKeyDown 67 shift"));
}

// An edit keeps the Right arrow. On a button, the arrow moves to the next sibling on the form,
// which is the panel pnlTop itself rather than a control inside it.
TEST_F(FocusTest, ArrowsStayInAnEditAndMoveAmongButtons) {
    robot.Press(VK_RIGHT);
    EXPECT_EQ(form->GetActiveControl(), form->edName);
    form->btnOk->SetFocus();
    robot.Press(VK_RIGHT);
    EXPECT_EQ(form->GetActiveControl(), form->pnlTop) << "the next sibling on the form";
}

// A click first moves the focus to btnOk, giving edName and pnlTop their exits, and then runs the
// click. Clicking a disabled button raises.
TEST_F(FocusTest, AClickFocusesAWindowedControlThenClicks) {
    form->log.clear();
    robot.Click(*form->btnOk);
    EXPECT_THAT(form->log, ElementsAre("edNameExit active=btnOk", "pnlTopExit active=btnOk",
                                       "middle.btnOkClick btnOk"));
    form->btnCancel->SetEnabled(false);
    EXPECT_THROW(robot.Click(*form->btnCancel), EInvalidOperation);
}

// A click on a label changes no focus and runs no handler.
TEST_F(FocusTest, ALabelClickLeavesTheFocusWhereItWas) {
    form->log.clear();
    robot.Click(*form->lblName);
    EXPECT_EQ(form->GetActiveControl(), form->edName);
    EXPECT_TRUE(form->log.empty());
}

// A button-up alone never clicks, whether sent directly or posted and pumped, because no press
// started on the button.
TEST_F(FocusTest, MouseUpWithoutAPressNeverClicks) {
    form->log.clear();
    form->btnOk->Perform(WM_LBUTTONUP);
    PostMessage(form->btnOk->Handle(), WM_LBUTTONUP);
    Application().ProcessMessages();
    EXPECT_TRUE(form->log.empty());
}

// Same setup as FocusTest, kept apart for the edit box cases.
class EditTest : public FocusTest {};

TEST_F(EditTest, TypingReplacesTheKeyboardSelectionAndRespectsMaxLength) {
    // Focused by the keyboard: the whole text is selected.
    EXPECT_EQ(form->edName->SelLength(), 6);
    // edName starts as middle, six characters, all selected because the keyboard focused it. The
    // first typed character replaces them. The edit stops at 10 characters, each Chinese character
    // counting as one: 2 + 8 letters fill it, so ijk is dropped. Backspace then removes h, and
    // Home followed by Delete removes the first character.
    robot.Type("中文abcdefghijk");
    EXPECT_EQ(form->edName->GetText(), "中文abcdefgh");
    EXPECT_EQ(form->edName->Length(), 10);
    robot.Press(VK_BACK);
    robot.Press(VK_HOME);
    robot.Press(VK_DELETE);
    EXPECT_EQ(form->edName->GetText(), "文abcdefg");
}

TEST_F(EditTest, ReadOnlyRefusesTypingButCodeMayChangeTheText) {
    // Read-only blocks only typed input; SetText still replaces the text.
    form->edName->SetReadOnly(true);
    robot.Type("x");
    EXPECT_EQ(form->edName->GetText(), "middle");
    form->edName->SetText("set by code");
    EXPECT_EQ(form->edName->GetText(), "set by code");
}

// Replacing the three selected characters cde with XY gives abXYf, with the caret after the insert
// at 2 + 2 = 4. Asking for 99 characters is cut to the single character left after position 4.
TEST_F(EditTest, SelectionEditing) {
    TEdit* ed = form->edName;
    ed->SetText("abcdef");
    ed->SetSelStart(2);
    ed->SetSelLength(3);
    EXPECT_EQ(ed->SelText(), "cde");
    ed->SetSelText("XY");
    EXPECT_EQ(ed->GetText(), "abXYf");
    EXPECT_EQ(ed->SelStart(), 4);
    ed->SetSelLength(99);
    EXPECT_EQ(ed->SelLength(), 1);
}

} // namespace
} // namespace kvc::test
