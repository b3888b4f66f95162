// The steps a host drives the plug-in's forms with (the controller's Drive),
// run on a condition form with one control of each kind a script acts on.
#include "controls/ext_page_control.h"
#include "controls/select_panel.h"
#include "framework/condition_form.h"
#include "platform/temp_folder.h"
#include "plugin/form_robot.h"
#include "runtime/dispatch.h"
#include "runtime/exceptions.h"
#include "runtime/variant_array.h"
#include "runtime/variant_json.h"
#include "toolkit/controls/check_box.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/list_view.h"
#include "toolkit/controls/menus.h"
#include "toolkit/controls/radio_button.h"
#include "toolkit/screen.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace kvc::plugin {
namespace {

using ::testing::HasSubstr;

// What the host's modal hook saw: the form's name, and what the steps it ran
// there answered.
class RecordingHook final : public DispatchObject {
public:
    // Keeps the step callback so the modal run can be driven from inside the host's hook, as a
    // real host does while a dialog waits.
    explicit RecordingHook(std::function<void()> whileModal)
        : DispatchObject("Test.Hook"), whileModal_(std::move(whileModal)) {
        // The hook is called with one argument, the modal form's name. The name is stored before
        // the steps run, so it is in forms even if a step throws. The empty Variant answered is
        // the hook's whole reply.
        AddMethod("Modal", 1, [this](DispatchArgs a) {
            forms.push_back(a[0].Value().AsString());
            whileModal_();
            return Variant();
        });
    }
    // Names of the forms the hook was called for, in call order. One modal run with the hook set
    // adds exactly one name, and a run after the hook is cleared adds none.
    std::vector<std::string> forms;

private:
    // Captures the test body's locals by reference, so the hook must not be called after that body
    // returns.
    std::function<void()> whileModal_;
};

// Each test gets a fresh condition form with a combo box, check box, radio button, edit and select
// panel added to the form's own controls. The robot reaches the form only through form_.
class FormRobotTest : public ::testing::Test {
protected:
    // The controls are added before Show, so they are in place when the form is shown. The dialog
    // log is cleared after Show, so whatever showing the form logged does not count toward a
    // test's dialogs.
    void SetUp() override {
        form_ = MakeUnique<framework::TfrmBaseGene>();
        combo_ = Add<TComboBox>("cbo01", 10);
        // Item 0 is "按日期" and item 1 is "按工单". The selection test picks index 1, then picks item 0
        // back by its text.
        combo_->GetItems()->Add("按日期");
        combo_->GetItems()->Add("按工单");
        check_ = Add<TCheckBox>("chk01", 40);
        radio_ = Add<TRadioButton>("rb01", 60);
        edit_ = Add<TEdit>("ed01", 80);
        panel_ = Add<controls::TSelectPanel>("sp01", 100);
        form_->Show();
        Application().DialogResponder().ClearLog();
    }
    // Application is shared by every test, so its queued dialog answers and its modal log are
    // emptied here. The form is freed first, while those still stand.
    void TearDown() override {
        form_.reset();
        Application().DialogResponder().ClearAnswers();
        Application().ClearModalLog();
    }

    // Creates a control owned by the form and names it so the robot can find it by name. All added
    // controls sit at x 200 with size 150×20, and top spaces them apart: the combo at 10, the
    // check box at 40, and so on down to the panel at 100.
    template <class T> T* Add(const char* name, int top) {
        T* control = Create<T>(form_.get());
        control->SetName(name);
        control->SetParent(form_.get());
        control->SetBounds(200, top, 150, 20);
        return control;
    }

    // The step is an array whose element 0 is the action's name and whose later elements are its
    // arguments, e.g. {"set", "ed01.Text", "工单"}. The answer is the robot's own result.
    Variant Drive(std::initializer_list<Variant> step) { return robot_.Drive(VarArrayOf(step)); }
    // Returns the message of the std::exception the step throws. When the step runs without
    // throwing it returns "(no error)", so comparing the result with an expected message fails
    // visibly.
    std::string ErrorOf(std::initializer_list<Variant> step) {
        try {
            robot_.Drive(VarArrayOf(step));
        } catch (const std::exception& e) {
            return e.what();
        }
        return "(no error)";
    }

    // Resetting this leaves the robot with a null form, because robot_ asks for form_ through its
    // lambda on every step rather than keeping a pointer.
    TOwned<framework::TfrmBaseGene> form_;
    // Declared after form_, and its lambda reads form_ at call time. A step therefore always sees
    // the current form, or null once form_ is reset.
    TFormRobot robot_{[this] { return form_.get(); }};
    TComboBox* combo_ = nullptr;
    TCheckBox* check_ = nullptr;
    TRadioButton* radio_ = nullptr;
    TEdit* edit_ = nullptr;
    controls::TSelectPanel* panel_ = nullptr;
};

// A path is a control name, then optionally one of the select panel's parts (begin, final, list),
// then a property. "focus" takes a path that ends at a control.
TEST_F(FormRobotTest, ControlsAreFoundByNameAndAPanelsPartsByTheirs) {
    Drive({"set", "ed01.Text", "工单"});
    EXPECT_EQ(edit_->GetText(), "工单");
    Drive({"set", "sp01.begin.Text", "A01"});
    Drive({"set", "sp01.final.Text", "Z99"});
    EXPECT_EQ(panel_->GetBeginText(), "A01");
    EXPECT_EQ(Drive({"get", "sp01.final.Text"}), Variant("Z99"));
    Drive({"focus", "sp01.final"});
    EXPECT_EQ(form_->FocusedControl(), &panel_->FinalEdit());
    EXPECT_EQ(Drive({"get", "sp01.list.ViewStyle"}), Variant("vsReport"));
    // The form itself by its name, and the panel's own properties.
    EXPECT_EQ(Drive({"get", "frmBaseGene.KeyPreview"}), Variant(true));
    EXPECT_EQ(Drive({"get", "sp01.Name"}), Variant("sp01"));

    // Each way a path can miss has its own message: an unknown name, a control where a property is
    // needed, a property where a control is needed, an unknown property, and a control that cannot
    // take the focus.
    EXPECT_EQ(ErrorOf({"click", "ed99"}), "no control named ed99");
    EXPECT_EQ(ErrorOf({"get", "ed01"}), "ed01 names no property");
    EXPECT_EQ(ErrorOf({"click", "ed01.Text"}), "ed01.Text names no control");
    EXPECT_EQ(ErrorOf({"get", "ed01.NoSuch"}), "Property NoSuch does not exist");
    EXPECT_EQ(ErrorOf({"focus", "lblToday"}), "lblToday cannot take the focus");
}

TEST_F(FormRobotTest, AnItemOfAPoppedUpMenuIsClickedByItsName) {
    // Before the menu is popped up, its items cannot be clicked by name.
    EXPECT_EQ(ErrorOf({"click", "N9"}), "the menu of N9 is not popped up");
    // The user pops the view menu up from the arrow of its tool button.
    form_->mnList->Popup(0, 0);
    // Clicking the item closes the menu and runs it: N9 becomes checked and the condition list
    // switches to vsList.
    Drive({"click", "N9"});
    EXPECT_FALSE(form_->mnList->IsPopped());
    EXPECT_TRUE(form_->N9->GetChecked());
    EXPECT_EQ(form_->lstCondition->GetViewStyle(), vsList);
}

TEST_F(FormRobotTest, TypingAndKeysGoWhereTheFocusIs) {
    // "type" sends its text to the focused control, so the edit must be focused first.
    Drive({"focus", "ed01"});
    Drive({"type", "W-001"});
    EXPECT_EQ(edit_->GetText(), "W-001");
    // Ctrl+Tab turns the page of the condition form.
    EXPECT_EQ(form_->pgOption->GetActivePageIndex(), 0);
    // The arguments are the key code and a second number; with 4 the page moves from 0 to 1, and
    // with 5 it moves back to 0.
    Drive({"key", int(VK_TAB), 4});
    EXPECT_EQ(form_->pgOption->GetActivePageIndex(), 1);
    Drive({"key", int(VK_TAB), 5});
    EXPECT_EQ(form_->pgOption->GetActivePageIndex(), 0);
}

TEST_F(FormRobotTest, ItemsAreChosenByIndexOrText) {
    // A number selects by index and a text selects by an item's text. A page control takes only an
    // index, an edit takes neither, and an index past the items is refused.
    Drive({"select", "cbo01", 1});
    EXPECT_EQ(combo_->GetItemIndex(), 1);
    Drive({"select", "cbo01", "按日期"});
    EXPECT_EQ(combo_->GetItemIndex(), 0);
    Drive({"select", "pgOption", 1});
    EXPECT_EQ(form_->pgOption->GetActivePageIndex(), 1);
    EXPECT_THAT(ErrorOf({"select", "pgOption", 5}), HasSubstr("pgOption has no item 5"));
    EXPECT_THAT(ErrorOf({"select", "cbo01", 7}), HasSubstr("7"));
    EXPECT_EQ(ErrorOf({"select", "ed01", 0}), "cannot select an index in TEdit ed01");
    EXPECT_EQ(ErrorOf({"select", "pgOption", "基本选项"}),
              "cannot select a text in TExtPageControl pgOption");
}

TEST_F(FormRobotTest, BoxesAreClickedIntoTheStateAsked) {
    // "check" clicks only when the box is not already in the asked state, so asking for true twice
    // leaves it checked.
    Drive({"check", "chk01", true});
    EXPECT_TRUE(check_->GetChecked());
    Drive({"check", "chk01", true});
    EXPECT_TRUE(check_->GetChecked());
    Drive({"check", "chk01", false});
    EXPECT_FALSE(check_->GetChecked());
    Drive({"check", "rb01", true});
    EXPECT_TRUE(radio_->GetChecked());
    // Clicking a checked radio button cannot uncheck it, so asking for false is refused. A
    // disabled box cannot be clicked at all.
    EXPECT_EQ(ErrorOf({"check", "rb01", false}), "clicking rb01 does not make it unchecked");
    check_->SetEnabled(false);
    EXPECT_THAT(ErrorOf({"check", "chk01", true}), HasSubstr("not visible or not enabled"));
}

TEST_F(FormRobotTest, DialogsTakeTheQueuedAnswersAndAreReportedOnce) {
    // The queued answers are used in order, one per dialog: "No" goes to the first dialog and
    // "cancel" to the second.
    Drive({"answer", VarArrayOf({"No", "cancel"})});
    EXPECT_EQ(form_->ShowMessage("D", "000001"), mrNo);
    EXPECT_EQ(form_->MessageBox("方案名不可空白!", mtWarning, mbOKCancel), mrCancel);
    // Each row holds id, type, caption, text and answer. Reading the rows empties the list, so a
    // second "dialogs" answers "[]".
    const Variant shown = Drive({"dialogs"});
    ASSERT_EQ(VarArrayHighBound(shown, 1), 1) << ToJson(shown);
    // Message id, type, caption, text, answer.
    EXPECT_EQ(shown[0][0], Variant("D;000001"));
    EXPECT_EQ(shown[0][1], Variant("mtWarning"));
    EXPECT_EQ(shown[0][2], Variant(form_->GetCaption()));
    EXPECT_EQ(shown[0][3], Variant("Can not Get Message\rType= D, ID= 000001 "));
    EXPECT_EQ(shown[0][4], Variant("No"));
    // MessageBox was given no message id, so its row's id is empty. The answer given in lower case
    // is reported as "Cancel".
    EXPECT_EQ(shown[1][0], Variant(""));
    EXPECT_EQ(shown[1][4], Variant("Cancel"));
    EXPECT_EQ(ToJson(Drive({"dialogs"})), "[]");
    // One unknown button name refuses the whole step, so even "Yes" is not queued.
    EXPECT_EQ(ErrorOf({"answer", VarArrayOf({"Yes", "Maybe"})}), "no dialog button named Maybe");
    EXPECT_EQ(Application().DialogResponder().PendingAnswers(), 0) << "nothing queued";
}

TEST_F(FormRobotTest, TheHostRunsItsStepsWhileAModalFormWaits) {
    // A separate modal form whose edit the hook's steps reach by name, since while it waits it is
    // the front form.
    TOwned<TForm> dialog = MakeUnique<TForm>();
    dialog->SetName("frmAsk");
    TEdit* answer = Create<TEdit>(dialog.get());
    answer->SetName("edAnswer");
    answer->SetParent(dialog.get());
    bool waiting = false;
    auto hook = std::make_shared<RecordingHook>([&] {
        // The front form is the modal one now.
        Drive({"set", "edAnswer.Text", "42"});
        waiting = Drive({"modalwaiting"}).AsBoolean();
        Drive({"endmodal"});
    });
    // The hook object is handed over as a Dispatch inside a Variant. The robot calls its Modal
    // method when a modal form starts waiting.
    Drive({"modalhook", Variant(std::shared_ptr<Dispatch>(hook))});
    // The hook's "endmodal" ends the run with mrCancel. The modal log marks that run as not ended
    // by the idle loop.
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_EQ(hook->forms, std::vector<std::string>{"frmAsk"});
    EXPECT_TRUE(waiting);
    EXPECT_EQ(answer->GetText(), "42");
    EXPECT_FALSE(Application().ModalLog().back().endedIdle);
    EXPECT_EQ(Drive({"modalwaiting"}), Variant(false));

    // Without a hook a modal form ends as the headless loop ends it.
    Drive({"modalhook", Variant::Null()});
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_EQ(hook->forms.size(), 1u);
    EXPECT_TRUE(Application().ModalLog().back().endedIdle);
}

TEST_F(FormRobotTest, TheFrontFormIsRenderedAndTheLogsRead) {
    kvc::testing::TempFolder folder;
    const std::string file = (folder.Path() / "form.png").string();
    // "render" answers the front form's name, width and height. Given a path, it also writes the
    // picture there.
    EXPECT_EQ(Drive({"render", file}),
              VarArrayOf({"frmBaseGene", form_->GetWidth(), form_->GetHeight()}));
    EXPECT_TRUE(std::filesystem::file_size(file) > 0);
    // Without a file the form is painted as a window shows it, and nothing is written.
    EXPECT_EQ(Drive({"render"}),
              VarArrayOf({"frmBaseGene", form_->GetWidth(), form_->GetHeight()}));
    // After a render without a path, the folder still holds only the one file written before.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
    // An error text put on the form shows up in "log".
    form_->ErrorText("timeout");
    EXPECT_EQ(Drive({"log"}), VarArrayOf({"E;-1; ", "timeout; "}));
    // Waiting needs a window backend; headless it ends at once.
    EXPECT_EQ(Drive({"wait"}), Variant());
}

TEST_F(FormRobotTest, StepsThatCannotRunSayWhy) {
    // A step must be a non-empty array whose first element names a known action, and must carry
    // the argument count that action needs.
    EXPECT_EQ(ErrorOf({"dance"}), "no step named dance");
    EXPECT_EQ(ErrorOf({}), "a step is an array that begins with its action's name");
    EXPECT_EQ(ErrorOf({"click"}), "the step click needs 1 argument(s)");
    // With no form, steps that act on the form, "log" among them, all give the same message.
    form_.reset();
    EXPECT_EQ(ErrorOf({"click", "ed01"}), "the plug-in has no form: open it first");
    EXPECT_EQ(ErrorOf({"log"}), "the plug-in has no form: open it first");
}

} // namespace
} // namespace kvc::plugin
