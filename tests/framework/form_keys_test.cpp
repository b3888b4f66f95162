// The keys every report window shares, driven through the robot on a small
// report form of the tests' own: a memo, a string grid and two edits on the
// first page, the print date on the system page.
#include "controls/ext_page_control.h"
#include "controls/glyph_buttons.h"
#include "framework/condition_form.h"
#include "host_app.h"
#include "platform/shell.h"
#include "toolkit/application.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/grids.h"
#include "toolkit/controls/list_view.h"
#include "toolkit/controls/mask_edit.h"
#include "toolkit/controls/memo.h"
#include "toolkit/controls/page_control.h"
#include "toolkit/controls/tool_bar.h"
#include "toolkit/core/class_builder.h"
#include "toolkit/testing/robot.h"

#include <gtest/gtest.h>
#include <memory>

namespace kvc::framework {
namespace {

using testing::InstallClient;
using testing::MakeHostApp;
using testing::TestHostApp;

// The first page's conditions in tab order; edCode's exit check blocks
// while Invalid is set, as a date field holding an invalid date does.
class TfrmKeysTest : public TfrmBaseGene {
    KVC_CLASS(TfrmKeysTest, TfrmBaseGene)
public:
    // The four controls are created in tab order on tsOption1. The memo starts with three lines
    // and the grid with three columns and two rows, which the memo and grid tests count from.
    void AddConditions() {
        meNote = Place(Create<TMemo>(this), "meNote");
        meNote->GetLines()->SetText("一\n二\n三\n");
        sgItems = Place(Create<TStringGrid>(this), "sgItems");
        sgItems->SetColCount(3);
        sgItems->SetRowCount(2);
        edCode = Place(Create<TEdit>(this), "edCode");
        edCode->OnExit = TNotifyEvent::Bind<&TfrmKeysTest::edCodeExit>(this);
        edName = Place(Create<TEdit>(this), "edName");
    }
    // The exit check fails or passes as Invalid says, setting Blocked to match.
    void edCodeExit(TObject* /*sender*/) { Blocked = Invalid; }
    // Counts calls instead of storing a scheme, so a test can see whether saving was reached.
    void SaveScheme() override { ++Saves; }

    TMemo* meNote = nullptr;
    TStringGrid* sgItems = nullptr;
    TEdit* edCode = nullptr;
    TEdit* edName = nullptr;
    bool Invalid = false;
    int Saves = 0;

private:
    // Names the control, parents it on the first page and makes it a tab stop.
    template <class T> T* Place(T* control, const char* name) {
        control->SetName(name);
        control->SetParent(tsOption1);
        control->SetTabStop(true);
        return control;
    }
};
// Publishes the four condition fields and edCodeExit.
KVC_REGISTER_CLASS(TfrmKeysTest) {
    KVC_FIELD(meNote);
    KVC_FIELD(sgItems);
    KVC_FIELD(edCode);
    KVC_FIELD(edName);
    KVC_METHOD(edCodeExit);
}

class FormKeysTest : public ::testing::Test {
protected:
    // The conditions are added before Show, so showing can focus meNote. ProgramCode sets the help
    // number, and the module file name is what the properties request opens. The shell log is
    // cleared after Show, so only the test's own requests are counted.
    void SetUp() override {
        form_ = MakeUnique<TfrmKeysTest>();
        auto [app, object] = MakeHostApp();
        form_->AppObject = app;
        app_ = object;
        form_->ProgramCode = "WVTR57";
        form_->SetModuleFileName("C:\\ERP\\WVTR57C.dll");
        form_->AddConditions();
        form_->Show();
        ProcessShell().Clear();
    }
    void TearDown() override {
        if (form_) {
            form_->Hide();
        }
    }

    TWinControl* Active() const { return form_->GetActiveControl(); }
    TTabSheet* Page() const { return form_->pgOption->GetActivePage(); }

    // Built with the fixture, before SetUp makes the form, and declared before form_, so the
    // installation is destroyed after the form.
    std::unique_ptr<::kvc::testing::TestInstallation> machine_ = InstallClient("936", "936");
    TOwned<TfrmKeysTest> form_;
    std::shared_ptr<TestHostApp> app_;
    TRobot robot_;
};

TEST_F(FormKeysTest, ShowingFocusesTheFirstConditionOfTheFirstPage) {
    EXPECT_EQ(Page(), form_->tsOption1);
    EXPECT_EQ(Active(), form_->meNote);
    EXPECT_EQ(form_->LastFocused.Get(), form_->meNote);
    // CompanyTitle is never set, so the caption ends in empty brackets.
    EXPECT_NE(form_->GetCaption().find("[]"), std::string::npos);
    ASSERT_EQ(form_->lstCondition->GetColumns()->Count(), 2);
}

TEST_F(FormKeysTest, EnterInAMemoBreaksLinesOnItsFirstTwoLinesOnly) {
    struct Case {
        int line;
        bool keepsEnter;
    };
    for (const Case k : {Case{0, true}, Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(k.line);
        // The text is reset each pass, so every case starts from 3 lines.
        form_->meNote->GetLines()->SetText("一\n二\n三\n");
        robot_.Focus(*form_->meNote);
        form_->meNote->SetCaretPos(k.line, 1);
        robot_.Press(VK_RETURN);
        if (k.keepsEnter) {
            EXPECT_EQ(Active(), form_->meNote);
            EXPECT_EQ(form_->meNote->GetLines()->Count(), 4);
        } else {
            EXPECT_EQ(Active(), form_->sgItems);
            EXPECT_EQ(form_->meNote->GetLines()->Count(), 3);
        }
    }
}

TEST_F(FormKeysTest, EnterInAGridMovesAlongTheRowAndAddsARowAfterTheLastCell) {
    TStringGrid& grid = *form_->sgItems;
    robot_.Focus(grid);
    // Column 1 of row 1: with three columns the first Enter reaches column 2, the last cell. The
    // second Enter, on the last row, adds row 2 and returns to the first non-fixed column.
    robot_.ClickCell(grid, 1, 1);
    robot_.Press(VK_RETURN);
    EXPECT_EQ(grid.GetCol(), 2);
    EXPECT_EQ(grid.GetRowCount(), 2);
    robot_.Press(VK_RETURN);
    EXPECT_EQ(grid.GetRowCount(), 3);
    EXPECT_EQ(grid.GetRow(), 2);
    EXPECT_EQ(grid.GetCol(), grid.GetFixedCols());
    // Not on the last row: the next row, no new one.
    robot_.ClickCell(grid, 2, 1);
    robot_.Press(VK_RETURN);
    EXPECT_EQ(grid.GetRowCount(), 3);
    EXPECT_EQ(grid.GetRow(), 2);
    EXPECT_EQ(Active(), &grid);
}

TEST_F(FormKeysTest, EnterMovesToTheNextControlOrOnAListedControlToTheNextPage) {
    robot_.Focus(*form_->edCode);
    robot_.Press(VK_RETURN);
    EXPECT_EQ(Active(), form_->edName);

    // A listed control's Enter turns to the next page and focuses edPrintDate there, instead of
    // moving to the next control.
    form_->KeepsEnterList = {form_->edName, form_->meNote, form_->edPrintDate};
    robot_.Focus(*form_->edName);
    robot_.Press(VK_RETURN);
    EXPECT_EQ(Page(), form_->tsOption2);
    EXPECT_EQ(Active(), form_->edPrintDate);

    // On the last page a listed control keeps its place.
    robot_.Press(VK_RETURN);
    EXPECT_EQ(Page(), form_->tsOption2);
    EXPECT_EQ(Active(), form_->edPrintDate);

    // A listed memo still takes line breaks on its first two lines.
    robot_.Press(VK_PRIOR, {ssCtrl});
    robot_.Focus(*form_->meNote);
    form_->meNote->SetCaretPos(1, 0);
    robot_.Press(VK_RETURN);
    EXPECT_EQ(Page(), form_->tsOption1);
    form_->meNote->SetCaretPos(3, 0);
    robot_.Press(VK_RETURN);
    EXPECT_EQ(Page(), form_->tsOption2);
}

TEST_F(FormKeysTest, PageKeysTurnThePagesAndAreConsumed) {
    struct Case {
        Word key;
        TShiftState shift;
        TTabSheet* TfrmBaseGene::*page;
    };
    const Case cases[] = {
        {VK_TAB, {ssCtrl}, &TfrmBaseGene::tsOption2},
        {VK_TAB, {ssCtrl, ssShift}, &TfrmBaseGene::tsOption1},
        {VK_NEXT, {ssCtrl}, &TfrmBaseGene::tsOption2},
        {VK_PRIOR, {ssCtrl}, &TfrmBaseGene::tsOption1},
    };
    // The page carries over between cases. Starting on tsOption1, each chord turns one page
    // forward or back.
    for (const Case& k : cases) {
        robot_.Press(k.key, k.shift);
        EXPECT_EQ(Page(), form_.get()->*k.page);
    }
    // Without Ctrl the page keys are the controls' own.
    robot_.Focus(*form_->edName);
    // With edName focused, a bare PgDn goes to the edit and the page stays.
    robot_.Press(VK_NEXT);
    EXPECT_EQ(Page(), form_->tsOption1);
}

TEST_F(FormKeysTest, APageChangeIsRefusedWhileTheActiveFieldFailsItsCheck) {
    robot_.Focus(*form_->edCode);
    form_->Invalid = true;
    robot_.Press(VK_TAB, {ssCtrl});
    EXPECT_EQ(Page(), form_->tsOption1);
    EXPECT_TRUE(form_->Blocked);
    // Clicking tsOption2's tab is refused just as the key was.
    robot_.ClickTab(*form_->tsOption2);
    EXPECT_EQ(Page(), form_->tsOption1);

    form_->Invalid = false;
    robot_.Press(VK_TAB, {ssCtrl});
    EXPECT_EQ(Page(), form_->tsOption2);
    // The first visit prepares the system page and lays out edPrintDate, whose position and width
    // are checked here.
    EXPECT_EQ(Active(), form_->edPrintDate);
    EXPECT_TRUE(form_->SystemPagePrepared());
    EXPECT_EQ(form_->edPrintDate->GetLeft(), 60);
    EXPECT_EQ(form_->edPrintDate->GetWidth(), 85);
}

TEST_F(FormKeysTest, FunctionKeysHelpLookUpAndShowTheModulesProperties) {
    robot_.Press(VK_F1);
    ASSERT_EQ(app_->HelpCalls.size(), 1u);
    // "WVTR57" gives the same number as in the help-number table of the form behaviour tests.
    EXPECT_EQ(app_->HelpCalls[0].second, "12570000");

    robot_.Press(Word('V'), {ssCtrl, ssAlt});
    robot_.Press(Word('V'), {ssCtrl, ssAlt, ssShift});
    // Of the two chords only one raises a shell request: the properties of the module file.
    const auto requests = ProcessShell().Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].verb, "properties");
    EXPECT_EQ(requests[0].file, "C:\\ERP\\WVTR57C.dll");
    EXPECT_EQ(requests[0].mask, SEE_MASK_INVOKEIDLIST);

    // F2 on the print date opens the date pick with the stored date and puts
    // the answer back as the form shows dates.
    auto picker = std::make_shared<testing::TestF2Window>();
    picker->Picked = "20240305";
    form_->F2WindowObject = Variant(std::static_pointer_cast<Dispatch>(picker));
    // The field shows the date with "/", but the picker is asked for "20240101", and its answer
    // "20240305" comes back as "2024/03/05". Ctrl+Tab first moves to the system page, where
    // edPrintDate gets focus.
    form_->edPrintDate->SetText("2024/01/01");
    robot_.Press(VK_TAB, {ssCtrl});
    robot_.Press(VK_F2);
    EXPECT_EQ(picker->Asked, std::vector<std::string>{"20240101"});
    EXPECT_EQ(form_->edPrintDate->GetText(), "2024/03/05");
    // The date button beside it asks for the same lookup.
    picker->Picked = "20240306";
    robot_.Click(*form_->btnPrintDate);
    EXPECT_EQ(form_->edPrintDate->GetText(), "2024/03/06");

    // A lookup button's request focuses its control first.
    robot_.Press(VK_TAB, {ssCtrl});
    // The request carries the control in LPARAM. edName, on tsOption1, becomes active and last
    // focused, and the picker's count stays at 2.
    SendMessage(form_->Handle(), TfrmBaseGene::kLookupRequest, 0,
                reinterpret_cast<LPARAM>(form_->edName));
    EXPECT_EQ(Active(), form_->edName);
    EXPECT_EQ(form_->LastFocused.Get(), form_->edName);
    EXPECT_EQ(picker->Asked.size(), 2u);
}

TEST_F(FormKeysTest, EscapeClosesTheForm) {
    robot_.Press(VK_ESCAPE);
    // The form is hidden only once messages have been processed.
    Application().ProcessMessages();
    EXPECT_FALSE(form_->GetVisible());
}

TEST_F(FormKeysTest, MovingOrResizingRepaintsTheHostWindow) {
    TOwned<TForm> host = MakeUnique<TForm>();
    host->Show();
    form_->HostWindow = host->Handle();
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step);
        // Clearing the host's pending update first lets NeedsRepaint reflect only this step's move
        // (step 0) or resize (step 1).
        host->TakeUpdateRect();
        if (step == 0) {
            form_->SetBounds(form_->GetLeft() + 5, form_->GetTop(), form_->GetWidth(),
                             form_->GetHeight());
        } else {
            form_->SetBounds(form_->GetLeft(), form_->GetTop(), form_->GetWidth() + 5,
                             form_->GetHeight());
        }
        EXPECT_TRUE(host->NeedsRepaint());
    }
    host->Hide();
}

TEST_F(FormKeysTest, SavingASchemeRunsTheExitCheckFirstAndStopsWhenItFails) {
    robot_.Focus(*form_->edCode);
    form_->Invalid = true;
    // The click runs edCode's exit check before saving. With Invalid set, Blocked is set and
    // SaveScheme is never called.
    robot_.Click(*form_->btnInsert);
    EXPECT_EQ(form_->Saves, 0);
    EXPECT_TRUE(form_->Blocked);

    form_->Invalid = false;
    // edCode is focused again so the next click leaves it once more and its check runs, now
    // passing.
    robot_.Focus(*form_->edCode);
    robot_.Click(*form_->btnInsert);
    EXPECT_EQ(form_->Saves, 1);
}

} // namespace
} // namespace kvc::framework
