// Supervision of date and required fields on the tests' report form, driven
// as the user drives it: focus moves, typing, page keys and button clicks.
#include "runtime/strings.h"
#include "values_test_form.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace kvc::framework {
namespace {

using testing::MakeHostApp;
using testing::Shown;
using testing::TfrmPeriodTest;
using testing::TfrmValuesTest;

using DateFieldsTest = testing::ValuesFormTest<TfrmValuesTest>;
using RequiredFieldsTest = testing::ValuesFormTest<TfrmValuesTest>;
using PeriodTest = testing::ValuesFormTest<TfrmPeriodTest>;

// DateFields is kept as a comma list. A list that doesn't name edPrintDate goes in front of the
// current one. A list that names it replaces the whole list, and controls dropped from it get back
// the handlers saved in SavedHandlers.
TEST_F(DateFieldsTest, AReportsDateFieldsGoBeforeThePrintDateAndAreHookedOnce) {
    EXPECT_EQ(form_->DateFields, "edPrintDate");
    form_->SetDateFields("med03");
    EXPECT_EQ(form_->DateFields, "med03,edPrintDate");
    // The count is taken after one hook so the repeated call below can be checked against it.
    // Naming med03 again with spaces round it adds neither a name nor an entry.
    const int saved = form_->SavedHandlers.Count();
    EXPECT_EQ(saved, 4) << "code and data of med03's two handlers";
    form_->SetDateFields(" med03 ");
    EXPECT_EQ(form_->DateFields, "med03,edPrintDate");
    EXPECT_EQ(form_->SavedHandlers.Count(), saved);
    EXPECT_EQ(GetEventByName(form_->med03, "OnEnter"), form_->GetOnDateFieldEnter().Method());
    EXPECT_EQ(GetEventByName(form_->edPrintDate, "OnExit"), form_->GetOnDateFieldExit().Method());

    // A list naming the print date replaces the old one, whose controls get
    // their own handlers back.
    form_->SetDateFields("spDate,edPrintDate");
    EXPECT_EQ(form_->DateFields, "spDate,edPrintDate");
    EXPECT_EQ(GetEventByName(form_->med03, "OnEnter"),
              TNotifyEvent::Bind<&TfrmValuesTest::med03Enter>(form_.get()).Method());
    EXPECT_EQ(GetEventByName(form_->med03, "OnExit"),
              TNotifyEvent::Bind<&TfrmValuesTest::med03Exit>(form_.get()).Method());

    // Each layer of the form chain puts its fields before those it found.
    form_->SetDateFields("edPrintDate");
    // The call above names the print date, so it resets the list to edPrintDate alone. This call
    // and the next each prepend, which ends with the five names checked below.
    form_->SetDateFields("edDate,meStartDate,meEndDate");
    form_->SetDateFields("med03");
    EXPECT_EQ(form_->DateFields, "med03,edDate,meStartDate,meEndDate,edPrintDate");

    // The form's three handlers are published and read-only.
    EXPECT_EQ(GetEventByName(form_.get(), "OnDateFieldEnter"),
              form_->GetOnDateFieldEnter().Method());
    // Writing the published handler by name is refused and leaves the form's handler assigned.
    EXPECT_FALSE(SetEventByName(form_.get(), "OnRequiredExit", TMethod{}));
    EXPECT_TRUE(form_->GetOnRequiredExit().Assigned());
}

TEST_F(DateFieldsTest, EnteringADateFieldGivesItTheMaskOfTheDateFormat) {
    struct Case {
        const char* code;
        const char* separator;
        const char* mask;
    };
    // Code "1" with "/" gives a mask with the four-digit group first. Code "3" with "-" gives one
    // with it last. The ";1; " tail is the same in both.
    const Case cases[] = {{"1", "/", "9999/99/99;1; "}, {"3", "-", "99-99-9999;1; "}};
    form_->SetDateFields("med03");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        // Leaving med03 first means each pass enters it anew after SystemInfo has changed, so the
        // mask is built from that pass's format.
        robot_.Focus(*form_->ed04);
        form_->SystemInfo = {std::string("Sys001=") + k.code, std::string("Sys002=") + k.separator};
        // Calls is cleared just before entering, so the single entry shows the field's own OnEnter
        // still runs once, with med03 as sender.
        form_->Calls.clear();
        robot_.Focus(*form_->med03);
        EXPECT_EQ(form_->med03->GetEditMask(), k.mask);
        EXPECT_EQ(form_->Calls, std::vector<std::string>{"med03Enter med03"});
    }
}

TEST_F(DateFieldsTest, LeavingAnInvalidDateKeepsTheFocusAndItsOwnHandlerWaits) {
    form_->SetDateFields("med03");
    // Six digits don't make a full date, so Tab is refused. Focus stays on med03 and Blocked is
    // set, with one error message.
    Retype(*form_->med03, "202405");
    robot_.Press(VK_TAB);
    EXPECT_EQ(Active(), form_->med03);
    EXPECT_TRUE(form_->Blocked);
    EXPECT_EQ(Shown(), std::vector<std::string>{"日期错误"});
    EXPECT_EQ(Responder().Log()[0].type, mtError);
    EXPECT_EQ(form_->CodeLog(), "E;000005; ");
    // The field's own exit handler waits until the date passes the check.
    EXPECT_FALSE(Ran("med03Exit med03"));

    // With a full date the same Tab goes on to sp02's begin edit and Blocked clears. med03Exit
    // runs now, and Shown still holds only the first message.
    Retype(*form_->med03, "20240507");
    robot_.Press(VK_TAB);
    EXPECT_EQ(Active(), &form_->sp02->BeginEdit());
    EXPECT_FALSE(form_->Blocked);
    EXPECT_TRUE(Ran("med03Exit med03"));
    EXPECT_EQ(Shown().size(), 1u);
}

TEST_F(DateFieldsTest, LeavingADateFieldWhileCancelIsActiveDoesNothing) {
    form_->SetDateFields("med03");
    Retype(*form_->med03, "17521231");
    // Blocked is set by hand and Calls emptied so the test can show that moving to btnCancel runs
    // neither the check nor med03Exit, and leaves Blocked as it was.
    form_->Blocked = true;
    form_->Calls.clear();
    robot_.Focus(*form_->btnCancel);
    EXPECT_EQ(Active(), form_->btnCancel);
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(form_->Calls.empty()) << "not even the field's own handler";
    EXPECT_TRUE(form_->Blocked);
    EXPECT_TRUE(form_->CodeLog().empty());
}

TEST_F(DateFieldsTest, APageChangeIsRefusedWhileADatePanelHoldsAnInvalidDate) {
    // Sys001=1 with "/" gives the panel a date value type, dt_YYYYMMDD and "/" as its sign. Its
    // begin edit then gets the same mask med03 gets for this code.
    form_->SystemInfo = {"Sys001=1", "Sys002=/"};
    form_->SetDateFields("spDate");
    EXPECT_EQ(form_->spDate->GetValueType(), controls::vt_Date);
    EXPECT_EQ(form_->spDate->GetDateType(), controls::dt_YYYYMMDD);
    EXPECT_EQ(form_->spDate->GetDateSign(), "/");

    robot_.Focus(form_->spDate->BeginEdit());
    EXPECT_EQ(form_->spDate->GetEditMask(), "9999/99/99;1; ");
    // "20241301" has month 13, so Ctrl+Tab is refused. The page stays tsOption1, focus stays in
    // the panel's begin edit, and spDateExit doesn't run.
    Retype(form_->spDate->BeginEdit(), "20241301");
    form_->Calls.clear();
    robot_.Press(VK_TAB, {ssCtrl});
    EXPECT_EQ(Page(), form_->tsOption1);
    EXPECT_EQ(Active(), &form_->spDate->BeginEdit());
    EXPECT_EQ(Shown(), std::vector<std::string>{"日期错误"});
    EXPECT_FALSE(Ran("spDateExit spDate"));

    // With month 12 the same keys turn to tsOption2, and only then does the panel's exit handler
    // run.
    Retype(form_->spDate->BeginEdit(), "20241201");
    robot_.Press(VK_TAB, {ssCtrl});
    EXPECT_EQ(Page(), form_->tsOption2);
    EXPECT_TRUE(Ran("spDateExit spDate")) << "the panel's own handler, with the panel as sender";
}

TEST_F(DateFieldsTest, APanelReadsDatesInTheCompanysFormat) {
    struct Case {
        const char* code;
        const char* separator;
        controls::TDateType type;
    };
    const Case cases[] = {{"5", ".", controls::dt_YYYMMDD},
                          {"2", "-", controls::dt_MMDDYYYY},
                          {"8", "/", controls::dt_NoneCare}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        form_->SystemInfo = {std::string("Sys001=") + k.code, std::string("Sys002=") + k.separator};
        // Resetting the list to edPrintDate first lets the next call hook spDate afresh, so it
        // reads this case's SystemInfo. Codes 5, 2 and 8 give dt_YYYMMDD, dt_MMDDYYYY and
        // dt_NoneCare, and the separator becomes the date sign unchanged.
        form_->SetDateFields("edPrintDate");
        form_->SetDateFields("spDate");
        EXPECT_EQ(form_->spDate->GetDateType(), k.type);
        EXPECT_EQ(form_->spDate->GetDateSign(), k.separator);
    }
}

TEST_F(DateFieldsTest, AFieldNamedTwiceIsHookedOnceAndAPlainEditShowsTheBlankDate) {
    // edDue is named twice in one list but is hooked only once.
    form_->SetDateFields("edDue,edDue");
    // A plain edit without a mask shows the blank date text once entered.
    robot_.Focus(*form_->edDue);
    EXPECT_EQ(form_->edDue->GetText(), "    /  /  ");
    // Leaving that blank date is neither blocked nor reported, so a date left blank passes the
    // check.
    robot_.Press(VK_TAB);
    EXPECT_NE(Active(), form_->edDue);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(RequiredFieldsTest, RequiredFieldsAreColouredByTheirEntries) {
    const TColor window = form_->ed04->GetColor();
    // The order here is ed04, edName, then sp02's begin edit, final edit and list, matching each
    // case's expected list.
    auto colours = [this] {
        return std::vector<TColor>{
            form_->ed04->GetColor(), form_->edName->GetColor(), form_->sp02->BeginEdit().GetColor(),
            form_->sp02->FinalEdit().GetColor(), form_->sp02->List().GetColor()};
    };
    // Controls that aren't required keep the window colour, which is read from ed04 before any
    // call.
    const TColor R = TfrmBaseGene::RequiredColor;
    EXPECT_EQ(R, TColor(0x00AFFFFF));
    struct Case {
        const char* specification;
        std::vector<TColor> colours;
    };
    // Each entry is a name, an optional flag and an optional part, separated by commas, with
    // spaces trimmed. Unknown names such as "nothing" are skipped. For sp02, part 1 colours the
    // begin edit, 2 the final edit, 3 the list, and 0 or "x" all three. Each call also puts back
    // the colours of the previous one, so the second case turns ed04 and edName back to window.
    const std::vector<Case> cases = {
        {" ed04;N , sp02;;2, edName, nothing ", {R, R, window, R, window}},
        {"sp02;;1", {window, window, R, window, window}},
        {"sp02;3;3", {window, window, window, window, R}},
        {"sp02;;0,ed04;1", {R, window, R, R, R}},
        {"sp02;;x", {window, window, R, R, R}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.specification);
        form_->SetRequiredFields(k.specification);
        EXPECT_EQ(colours(), k.colours);
    }
    // Only the last specification is kept, exactly as given.
    EXPECT_EQ(form_->RequiredFields, "sp02;;x");
}

TEST_F(RequiredFieldsTest, ARunButtonChecksTheRequiredFieldsFirst) {
    form_->SetRequiredFields("ed04;N,sp02;;2,edName");
    // Starting on tsOption2 lets each refused click be seen taking the user back to tsOption1.
    robot_.Press(VK_TAB, {ssCtrl});
    ASSERT_EQ(Page(), form_->tsOption2);

    struct Step {
        TWinControl* fill;
        const char* text;
        TWinControl* focused;
    };
    // While sp02's final edit is empty, focus lands on the panel's begin edit, whether nothing is
    // filled or only the begin edit. Once "5109" is in the final edit, the next empty field,
    // edName, gets focus.
    const Step steps[] = {
        {nullptr, "", &form_->sp02->BeginEdit()},
        {&form_->sp02->BeginEdit(), "5101", &form_->sp02->BeginEdit()},
        {&form_->sp02->FinalEdit(), "5109", form_->edName},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        if (step.fill != nullptr) {
            Retype(*step.fill, step.text);
        }
        // Clearing the log each step leaves Shown with just this click's one message.
        Responder().ClearLog();
        robot_.Click(*form_->btnOk);
        EXPECT_TRUE(form_->Blocked);
        EXPECT_EQ(Shown(), std::vector<std::string>{"必须输入"});
        EXPECT_EQ(Page(), form_->tsOption1);
        EXPECT_EQ(Active(), step.focused);
        EXPECT_FALSE(Ran("btnOkClick btnOk"));
    }
    // The entry marked "N" never blocks: ed04 stays empty.
    Retype(*form_->edName, "名称");
    Responder().ClearLog();
    robot_.Click(*form_->btnOk);
    EXPECT_FALSE(form_->Blocked);
    EXPECT_TRUE(Shown().empty());
    // A count rather than Ran proves btnOkClick ran exactly once after the checks passed.
    EXPECT_EQ(std::count(form_->Calls.begin(), form_->Calls.end(), "btnOkClick btnOk"), 1);
}

TEST_F(RequiredFieldsTest, AMaskedEditHoldingOnlyItsLiteralsIsEmpty) {
    std::string code;
    // The check accepts a blank med03 and gives it its date mask, so its text becomes only the
    // mask's literals.
    ASSERT_TRUE(form_->CheckDateField(form_->med03, true, code));
    EXPECT_EQ(form_->med03->GetText(), "    /  /  ");
    EXPECT_TRUE(form_->IsValueEmpty(form_->med03));
    // CheckRequired returns true when a named field is empty and focuses that field.
    EXPECT_TRUE(form_->CheckRequired("med03"));
    EXPECT_EQ(Active(), form_->med03);
    Retype(*form_->med03, "20240507");
    EXPECT_FALSE(form_->IsValueEmpty(form_->med03));
    EXPECT_FALSE(form_->CheckRequired("med03"));

    struct Case {
        const char* mask;
        const char* text;
        bool empty;
    };
    // A mask's literals don't count as content, whether they are kept ("9999/99/99") or dropped
    // (";0; "). Without a mask, spaces alone are empty and any other character is content.
    const Case cases[] = {
        {"!aaaa\\-aaaaaaaaaaa;0; ", "", true},
        {"!aaaa\\-aaaaaaaaaaa;0; ", "5101", false},
        {"9999/99/99", "", true}, // literals are kept by default
        {"", "   ", true},
        {"", "x", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.mask) + "|" + k.text);
        form_->med03->SetEditMask(k.mask);
        form_->med03->SetText(k.text);
        EXPECT_EQ(form_->IsValueEmpty(form_->med03), k.empty);
    }
    // A control with no text is never reported as empty.
    EXPECT_FALSE(form_->IsValueEmpty(form_->lblToday)) << "a control without a text";
}

TEST_F(RequiredFieldsTest, AListPanelIsEmptyWithoutRowsAndAHiddenFormIsNotFocused) {
    // With no rows the list panel counts as empty, and focus goes to its list.
    EXPECT_TRUE(form_->CheckRequired("spList"));
    EXPECT_EQ(Active(), &form_->spList->List());
    form_->spList->AddRow({"W01"});
    // One row is enough for spList. "nothing" is skipped and ed04 is marked N, so the result is
    // false whatever ed04 holds.
    EXPECT_FALSE(form_->CheckRequired("spList;;3,nothing,ed04;N"));

    // Hidden, the form still reports edName as empty, but neither page nor focus is moved for it.
    form_->Hide();
    EXPECT_TRUE(form_->CheckRequired("edName"));
    EXPECT_EQ(Page(), form_->tsOption1);
}

TEST_F(RequiredFieldsTest, HookingAgainNeverMakesAButtonCallItself) {
    for (const bool ownHandler : {true, false}) {
        SCOPED_TRACE(ownHandler);
        auto [app, object] = MakeHostApp();
        // Each pass builds a fresh form, so btnOk starts with its own handler or, after the Clear,
        // with none.
        form_ = testing::MakeLaunchedForm<TfrmValuesTest>(app);
        if (!ownHandler) {
            form_->btnOk->OnClick.Clear();
        }
        form_->Show();
        // Hooking twice leaves OnClick pointing at OnRequiredExit. The count below shows a click
        // reaches btnOkClick once, or not at all when btnOk had no handler, so the hook never
        // calls itself.
        form_->SetRequiredFields("");
        form_->SetRequiredFields("edName;N");
        EXPECT_EQ(GetEventByName(form_->btnOk, "OnClick"), form_->GetOnRequiredExit().Method());
        robot_.Click(*form_->btnOk);
        EXPECT_FALSE(form_->Blocked);
        EXPECT_EQ(std::count(form_->Calls.begin(), form_->Calls.end(), "btnOkClick btnOk"),
                  ownHandler ? 1 : 0);
    }
}

TEST_F(RequiredFieldsTest, ColoursAreRecordedByNameAndPutBack) {
    // Each named control's colour at creation is stored as an integer under its name. sp02's parts
    // are stored under "sp02." followed by the part's name.
    const std::string window = IntToStr(std::int32_t(clWindow));
    EXPECT_EQ(form_->SavedColors.Values("ed04"), window);
    EXPECT_EQ(form_->SavedColors.Values("sp02.edBegin"), window);
    EXPECT_EQ(form_->SavedColors.Values("sp02.edFinal"), window);
    EXPECT_EQ(form_->SavedColors.Values("sp02.ListBox"), window);
    EXPECT_EQ(form_->SavedColors.Values("tsOption1"), "") << "containers are walked into";
    EXPECT_EQ(form_->SavedColors.IndexOfName(""), -1) << "unnamed controls have no entry";

    form_->ed04->SetColor(clRed);
    form_->edPrintDate->SetColor(clRed);
    form_->sp02->List().SetColor(clRed);
    // Only controls inside tsOption1 are restored. edPrintDate on the system page waits for the
    // form-wide call.
    form_->RestoreColors(form_->tsOption1);
    EXPECT_EQ(form_->ed04->GetColor(), clWindow);
    EXPECT_EQ(form_->sp02->List().GetColor(), clWindow);
    EXPECT_EQ(form_->edPrintDate->GetColor(), clRed) << "on another page";
    form_->RestoreColors(form_.get());
    EXPECT_EQ(form_->edPrintDate->GetColor(), clWindow);
}

TEST_F(PeriodTest, ThePeriodButtonIsReleasedWhenARequiredFieldIsEmpty) {
    // The period tab is hidden first so the test can show that a blocked click doesn't reveal it.
    form_->tsPeriodOption->SetTabVisible(false);
    form_->SetRequiredFields("edName");
    // With edName empty, the click leaves the button up and the tab hidden, focuses edName, and
    // skips btnPeriodClick.
    robot_.Click(*form_->btnPeriod);
    EXPECT_TRUE(form_->Blocked);
    EXPECT_EQ(Shown(), std::vector<std::string>{"必须输入"});
    EXPECT_FALSE(form_->btnPeriod->GetDown());
    EXPECT_FALSE(form_->tsPeriodOption->GetTabVisible());
    EXPECT_EQ(Active(), form_->edName);
    EXPECT_FALSE(Ran("btnPeriodClick btnPeriod"));

    // Once edName is filled, the same click puts the button down and runs its handler.
    Retype(*form_->edName, "名称");
    robot_.Click(*form_->btnPeriod);
    EXPECT_TRUE(form_->btnPeriod->GetDown());
    EXPECT_TRUE(Ran("btnPeriodClick btnPeriod"));
}

TEST_F(PeriodTest, WhichButtonsCheckAndWhenThePeriodPageStays) {
    form_->SetRequiredFields("edName");
    // Releasing the period button checks nothing.
    form_->btnPeriod->SetDown(true);
    // The click lifts the button, and btnPeriodClick runs even though edName is still empty.
    robot_.Click(*form_->btnPeriod);
    EXPECT_FALSE(form_->btnPeriod->GetDown());
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(Ran("btnPeriodClick btnPeriod"));

    // The query button checks, and a blocked check closes the period page.
    form_->Calls.clear();
    // The period is on while btnQuery is clicked, so the refused check can be seen turning it off
    // and hiding the period tab.
    form_->btnPeriod->SetDown(true);
    robot_.Click(*form_->btnQuery);
    EXPECT_EQ(Shown(), std::vector<std::string>{"必须输入"});
    EXPECT_FALSE(form_->btnPeriod->GetDown());
    EXPECT_FALSE(form_->tsPeriodOption->GetTabVisible());
    EXPECT_FALSE(Ran("btnQueryClick btnQuery"));

    // An empty field on the period page keeps the period on.
    Responder().ClearLog();
    // With edName filled and only edCycle required, the failing field is on the period page. The
    // refused btnOk click then shows that page, focuses edCycle, and leaves the period on.
    Retype(*form_->edName, "名称");
    form_->SetRequiredFields("edCycle");
    form_->btnPeriod->SetDown(true);
    form_->tsPeriodOption->SetTabVisible(true);
    robot_.Click(*form_->btnOk);
    EXPECT_EQ(Shown(), std::vector<std::string>{"必须输入"});
    EXPECT_EQ(Page(), form_->tsPeriodOption);
    EXPECT_EQ(Active(), form_->edCycle);
    EXPECT_TRUE(form_->btnPeriod->GetDown());
    EXPECT_TRUE(form_->tsPeriodOption->GetTabVisible());
}

} // namespace
} // namespace kvc::framework
