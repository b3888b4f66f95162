/*
 * Exercises form lifetime and window behaviour: showing, hiding and which form is active, the
 * close sequence and each close action, posted versus sent messages, deferred destruction, modal
 * loops, inherited font and colour, and tab pages. TWeakRef tells when a form has really been
 * destroyed. For caFree and Release, that happens only once Application().ProcessMessages() drains
 * the queue. ShowModal runs its loop with the callback given to robot.OnNextModal, and
 * Application().ModalLog() keeps a record of how each modal run ended.
 */
#include "toolkit_fixture.h"

#include <gmock/gmock.h>

namespace kvc::test {
namespace {

using ::testing::ElementsAre;
using FormTest = ToolkitTest;

// OnShow already sees the form visible and active. poScreenCenter sets left to (screen width −
// form width) / 2; for example, a 400-wide form on a 1024-wide screen goes to 312.
TEST_F(FormTest, ShowMakesTheFormVisibleAndActiveBeforeOnShow) {
    auto* form = NewForm<TfrmBase>();
    form->log.clear();
    form->Show();
    EXPECT_THAT(form->log, ElementsAre("FormShow frmBase visible=yes active=yes"));
    EXPECT_EQ(Screen().ActiveForm(), form);
    EXPECT_EQ(form->GetLeft(), (Screen().Width() - form->GetWidth()) / 2) << "poScreenCenter";
    form->Hide();
    EXPECT_FALSE(form->GetVisible());
    EXPECT_EQ(Screen().ActiveForm(), nullptr);
}

// Hiding the active form reactivates the one shown before it, not simply any visible form.
TEST_F(FormTest, HidingTheActiveFormActivatesTheOneShownBefore) {
    auto* first = NewForm<TfrmBase>();
    auto* second = NewForm<TfrmBase>();
    first->Show();
    second->Show();
    EXPECT_EQ(Screen().ActiveForm(), second);
    EXPECT_FALSE(first->IsActive());
    second->Hide();
    EXPECT_EQ(Screen().ActiveForm(), first);
    EXPECT_TRUE(first->IsActive());
}

// One row per close action: whether the form is visible right after Close, whether it survives the
// next message pump, and the window state it should have if it does.
struct CloseCase {
    TCloseAction action;
    bool visibleAfter;
    bool aliveAfterMessages;
    TWindowState state;
};

class CloseActions : public ToolkitTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseActions, OnCloseChoosesWhatHappens) {
    const CloseCase& c = GetParam();
    auto* form = NewForm<TfrmBase>();
    // The weak reference reads null once the form is destroyed, so it can be checked after a
    // caFree close without touching the freed form.
    TWeakRef<TfrmBase> ref(form);
    form->Show();
    form->closeAction = c.action;
    form->log.clear();
    form->Close();
    EXPECT_THAT(form->log, ElementsAre("FormCloseQuery", "FormClose"));
    EXPECT_EQ(form->GetVisible(), c.visibleAfter);
    // caFree does not destroy inside Close; its row even expects the form still visible until the
    // queued free runs.
    EXPECT_NE(ref.Get(), nullptr) << "a freed form lives until the queue runs";
    Application().ProcessMessages();
    EXPECT_EQ(ref.Get() != nullptr, c.aliveAfterMessages);
    // The state is read only through a live form; after caFree, form would dangle.
    if (ref.Get() != nullptr) {
        EXPECT_EQ(form->GetWindowState(), c.state);
    }
}

// caHide hides, caNone changes nothing, caMinimize keeps the form visible but minimised, and
// caFree leaves it visible until the pump destroys it.
INSTANTIATE_TEST_SUITE_P(Toolkit, CloseActions,
                         ::testing::Values(CloseCase{caHide, false, true, wsNormal},
                                           CloseCase{caNone, true, true, wsNormal},
                                           CloseCase{caMinimize, true, true, wsMinimized},
                                           CloseCase{caFree, true, false, wsNormal}));

// When OnCloseQuery refuses, OnClose never runs and the form stays visible.
TEST_F(FormTest, OnCloseQueryCanRefuse) {
    auto* form = NewForm<TfrmBase>();
    form->Show();
    form->canClose = false;
    form->log.clear();
    form->Close();
    EXPECT_THAT(form->log, ElementsAre("FormCloseQuery"));
    EXPECT_TRUE(form->GetVisible());
}

// PostMessage only queues WM_CLOSE; nothing runs until ProcessMessages handles it.
TEST_F(FormTest, APostedCloseRunsOnlyAfterTheCallerReturns) {
    auto* form = NewForm<TfrmBase>();
    form->Show();
    form->log.clear();
    EXPECT_TRUE(PostMessage(form->Handle(), WM_CLOSE));
    EXPECT_TRUE(form->GetVisible());
    EXPECT_TRUE(form->log.empty());
    Application().ProcessMessages();
    EXPECT_FALSE(form->GetVisible());
    EXPECT_THAT(form->log, ElementsAre("FormCloseQuery", "FormClose"));
}

// SendMessage runs the close at once. A handle maps back to its control only while the control
// lives: after Free, the queued char is dropped, later posts fail and a send returns 0.
TEST_F(FormTest, SentMessagesRunAtOnceAndMessagesForDestroyedWindowsAreDropped) {
    auto* form = NewForm<TfrmBase>();
    form->Show();
    SendMessage(form->Handle(), WM_CLOSE);
    EXPECT_FALSE(form->GetVisible());

    HWND edit = form->edName->Handle();
    EXPECT_EQ(Application().FindControl(edit), form->edName);
    EXPECT_TRUE(PostMessage(edit, WM_CHAR, 'x'));
    form->edName->Free();
    EXPECT_EQ(Application().FindControl(edit), nullptr);
    Application().ProcessMessages();
    EXPECT_FALSE(PostMessage(edit, WM_CHAR, 'x'));
    EXPECT_EQ(SendMessage(edit, WM_CLOSE), 0);
}

// Two Release calls still leave the form alive until the pump, which then destroys it.
TEST_F(FormTest, ReleaseDestroysAfterTheCurrentHandler) {
    auto* form = NewForm<TfrmBase>();
    TWeakRef<TfrmBase> ref(form);
    form->Release();
    form->Release();
    EXPECT_NE(ref.Get(), nullptr);
    Application().ProcessMessages();
    EXPECT_EQ(ref.Get(), nullptr);
}

// Inside the hook the form is visible and active. The typed x reaches key preview, and clicking
// btnOk, whose ModalResult is mrOk, ends the loop through the close query and close. The log
// record shows the loop ended by a result, not by going idle.
TEST_F(FormTest, ShowModalEndsThroughTheModalHook) {
    auto* form = NewForm<TfrmLeaf>();
    form->btnOk->SetModalResult(mrOk);
    form->log.clear();
    robot.OnNextModal([&](TCustomForm& modal) {
        EXPECT_EQ(&modal, form);
        EXPECT_TRUE(modal.GetVisible());
        EXPECT_EQ(Screen().ActiveForm(), form);
        robot.Type("x");
        robot.Click(*form->btnOk);
    });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_FALSE(form->GetVisible());
    EXPECT_FALSE(form->IsModal());
    EXPECT_THAT(form->log,
                ElementsAre("FormShow frmLeaf visible=yes active=yes", "FormKeyPress 120",
                            "middle.btnOkClick btnOk", "FormCloseQuery", "FormClose"));
    ASSERT_FALSE(Application().ModalLog().empty());
    EXPECT_EQ(Application().ModalLog().back().result, mrOk);
    EXPECT_FALSE(Application().ModalLog().back().endedIdle);
}

// With no hook and nothing queued, the loop goes idle and ends with mrCancel. The record keeps the
// class name and the form's caption.
TEST_F(FormTest, ShowModalWithNothingToDoEndsWithCancel) {
    auto* form = NewForm<TfrmBase>();
    EXPECT_EQ(form->ShowModal(), mrCancel);
    ASSERT_FALSE(Application().ModalLog().empty());
    const TModalRecord& record = Application().ModalLog().back();
    EXPECT_TRUE(record.endedIdle);
    EXPECT_EQ(record.className, "TfrmBase");
    EXPECT_EQ(record.caption, "基本选项");
}

// Even a form that refuses to close with caNone is hidden once the idle loop ends it with
// mrCancel.
TEST_F(FormTest, ShowModalThatRefusesToCloseStillEnds) {
    auto* form = NewForm<TfrmBase>();
    form->canClose = false;
    form->closeAction = caNone;
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_FALSE(form->GetVisible());
}

// Inside the loop, Close only sets mrCancel, and caNone keeps the form up and the loop running.
// With the hook used up, the loop goes idle and closes again, so the query-and-close pair appears
// twice.
TEST_F(FormTest, CloseOnAModalFormOnlySetsCancelAndCloseNoneContinuesTheLoop) {
    auto* form = NewForm<TfrmBase>();
    robot.OnNextModal([&](TCustomForm&) {
        form->closeAction = caNone;
        form->Close();
        EXPECT_EQ(form->GetModalResult(), mrCancel);
        EXPECT_TRUE(form->GetVisible());
        // The close is refused once; with nothing left to do the loop then
        // ends anyway.
    });
    form->log.clear();
    TModalResult result = form->ShowModal();
    EXPECT_EQ(result, mrCancel);
    EXPECT_THAT(form->log, ElementsAre("FormShow frmBase visible=yes active=yes", "FormCloseQuery",
                                       "FormClose", "FormCloseQuery", "FormClose"));
}

// Setting a modal result ends the loop with it. caFree then defers destruction to the next pump,
// so the form outlives ShowModal.
TEST_F(FormTest, CloseActionFreeOfAModalFormReleasesItAfterTheLoop) {
    auto* form = NewForm<TfrmBase>();
    TWeakRef<TfrmBase> ref(form);
    form->closeAction = caFree;
    robot.OnNextModal([&](TCustomForm& modal) { modal.SetModalResult(mrAbort); });
    EXPECT_EQ(form->ShowModal(), mrAbort);
    EXPECT_NE(ref.Get(), nullptr);
    Application().ProcessMessages();
    EXPECT_EQ(ref.Get(), nullptr);
}

// Only a hidden form can be shown modally; a visible one raises.
TEST_F(FormTest, ShowModalOfAVisibleFormIsRefused) {
    auto* form = NewForm<TfrmBase>();
    form->Show();
    EXPECT_THROW(form->ShowModal(), EInvalidOperation);
}

// Run handles the posted close and returns once no posted message is left.
TEST_F(FormTest, TheMainLoopRunsPostedMessagesUntilNothingIsLeftOrItIsTerminated) {
    auto* form = NewForm<TfrmBase>();
    form->Show();
    PostMessage(form->Handle(), WM_CLOSE);
    Application().Run();
    EXPECT_FALSE(form->GetVisible());
    EXPECT_FALSE(Application().HasPostedMessages());
}

// MakeUnique gives a form held by the test. A caFree close hides it, but the pump leaves it
// usable, so its destruction stays with the unique pointer.
TEST_F(FormTest, AnUnownedFormClosedWithFreeIsHiddenAndLeftToItsHolder) {
    auto form = MakeUnique<TfrmBase>();
    form->Show();
    form->closeAction = caFree;
    form->Close();
    Application().ProcessMessages();
    EXPECT_FALSE(form->GetVisible());
}

// edName follows the form's font until its own height is set, which clears ParentFont. After that,
// form font changes reach lblName but not edName. Height −20 reads as size 15, consistent with 96
// pixels per inch: 20 × 72 / 96 = 15. Labels take pnlTop's colour, while the edit keeps clWindow.
TEST_F(FormTest, ParentFontAndColorFlowDownUntilAControlSetsItsOwn) {
    auto* form = NewForm<TfrmBase>();
    form->GetFont()->SetName("Tahoma");
    EXPECT_EQ(form->edName->GetFont()->GetName(), "Tahoma");
    EXPECT_TRUE(form->edName->GetParentFont());
    form->edName->GetFont()->SetHeight(-20);
    EXPECT_FALSE(form->edName->GetParentFont());
    form->GetFont()->SetName("Arial");
    EXPECT_EQ(form->edName->GetFont()->GetName(), "Tahoma");
    EXPECT_EQ(form->lblName->GetFont()->GetName(), "Arial");
    EXPECT_EQ(form->edName->GetFont()->GetSize(), 15);
    form->pnlTop->SetColor(clRed);
    EXPECT_EQ(form->lblName->GetColor(), clRed) << "labels take their parent's colour";
    EXPECT_EQ(form->edName->GetColor(), clWindow);
}

// The whole notice list across both calls is compared: one move to 10,20 and one size ending at
// 500 by 300.
TEST_F(FormTest, MovedAndResizedFormsReceiveTheWindowNotices) {
    auto* form = NewForm<TfrmBase>();
    form->notices.clear();
    form->SetBounds(10, 20, 400, 300);
    form->SetWidth(500);
    EXPECT_THAT(form->notices, ElementsAre("WM_MOVE 10,20", "WM_SIZE 500,300"));
}

// While modal is up, clicks on below raise. After the loop, below is active and clickable again.
TEST_F(FormTest, TheFormsBelowAModalFormCannotBeReached) {
    auto* below = NewForm<TfrmBase>();
    below->Show();
    auto* modal = NewForm<TfrmBase>();
    robot.OnNextModal([&](TCustomForm&) {
        EXPECT_EQ(Screen().ModalForm(), modal);
        EXPECT_THROW(robot.Click(*below->btnOk), EInvalidOperation);
        robot.Click(*modal->btnOk);
        modal->SetModalResult(mrOk);
    });
    EXPECT_EQ(modal->ShowModal(), mrOk);
    EXPECT_EQ(Screen().ModalForm(), nullptr);
    EXPECT_EQ(Screen().ActiveForm(), below);
    robot.Click(*below->btnOk);
}

// Shows a leaf form and clears its log, so each page test sees only its own events.
class PageTest : public ToolkitTest {
protected:
    void SetUp() override {
        form = NewForm<TfrmLeaf>();
        form->Show();
        form->log.clear();
    }
    TfrmLeaf* form = nullptr;
};

// A refused change asks OnChanging only; the page stays tsOne, with no show or change event and no
// visibility swap.
TEST_F(PageTest, OnChangingCanRefuseAPageChange) {
    form->allowPageChange = false;
    form->pgMain->SelectNextPage(true);
    EXPECT_EQ(form->pgMain->GetActivePage(), form->tsOne);
    EXPECT_THAT(form->log, ElementsAre("pgMainChanging tsOne"));
    EXPECT_TRUE(form->tsOne->GetVisible());
    EXPECT_FALSE(form->tsTwo->GetVisible());
}

// A tab click asks, shows the new page, then reports, in that order. Selecting next from the last
// page wraps to tsOne.
TEST_F(PageTest, AUserChangeAsksShowsAndReports) {
    robot.ClickTab(*form->tsTwo);
    EXPECT_EQ(form->pgMain->GetActivePage(), form->tsTwo);
    EXPECT_THAT(form->log,
                ElementsAre("pgMainChanging tsOne", "tsTwoShow tsTwo", "pgMainChange tsTwo"));
    EXPECT_FALSE(form->tsOne->GetVisible());
    form->log.clear();
    form->pgMain->SelectNextPage(true); // wraps around
    EXPECT_EQ(form->pgMain->GetActivePage(), form->tsOne);
}

// Setting the page by code skips OnChanging and OnChange; index 1 is tsTwo.
TEST_F(PageTest, ActivePageSetByCodeOnlyShowsThePage) {
    form->pgMain->SetActivePage(form->tsTwo);
    EXPECT_THAT(form->log, ElementsAre("tsTwoShow tsTwo"));
    EXPECT_EQ(form->pgMain->GetActivePageIndex(), 1);
}

// With its tab hidden, tsTwo has no tab index. Searching visible tabs from tsOne returns tsOne
// itself, so SelectNextPage changes nothing. With the last argument false, hidden tabs count and
// tsTwo is found.
TEST_F(PageTest, HiddenTabsAreSkipped) {
    form->tsTwo->SetTabVisible(false);
    EXPECT_EQ(form->pgMain->FindNextPage(form->tsOne, true, true), form->tsOne);
    EXPECT_EQ(form->tsTwo->TabIndex(), -1);
    form->pgMain->SelectNextPage(true);
    EXPECT_TRUE(form->log.empty());
    EXPECT_EQ(form->pgMain->FindNextPage(form->tsOne, true, false), form->tsTwo);
}

// Hiding the page that holds the focused edOne moves the focus to pgMain first.
TEST_F(PageTest, FocusLeavesAPageBeforeItIsHidden) {
    form->edOne->SetFocus();
    form->pgMain->SetActivePage(form->tsTwo);
    EXPECT_EQ(form->GetActiveControl(), form->pgMain);
    EXPECT_FALSE(form->edOne->Focused());
}

// Each page must match pgMain's client rectangle, both after an explicit SetBounds and after
// alClient with a resized form.
TEST_F(PageTest, EveryPageFillsThePageControlAsItsSizeChanges) {
    auto expectFilled = [&](const char* when) {
        SCOPED_TRACE(when);
        const TRect r = form->pgMain->ClientRect();
        for (TTabSheet* page : {form->tsOne, form->tsTwo}) {
            EXPECT_EQ(page->GetLeft(), r.Left) << page->GetName();
            EXPECT_EQ(page->GetTop(), r.Top) << page->GetName();
            EXPECT_EQ(page->GetWidth(), r.Width()) << page->GetName();
            EXPECT_EQ(page->GetHeight(), r.Height()) << page->GetName();
        }
    };
    form->pgMain->SetBounds(0, 41, 500, 240);
    expectFilled("set larger");
    // Aligned to the client of a form that then grows, as a report form
    // larger than its base's design makes it.
    form->pgMain->SetAlign(alClient);
    form->SetBounds(form->GetLeft(), form->GetTop(), 640, 480);
    expectFilled("aligned in a larger form");
}

// Showing the form again repeats OnShow for its active page, right after the form's own OnShow.
TEST_F(PageTest, ThePageOfAFormShownAgainSeesOnShowAgain) {
    form->pgMain->SetActivePage(form->tsTwo);
    form->Hide();
    form->log.clear();
    form->Show();
    EXPECT_THAT(form->log,
                ElementsAre("FormShow frmLeaf visible=yes active=yes", "tsTwoShow tsTwo"));
}

} // namespace
} // namespace kvc::test
