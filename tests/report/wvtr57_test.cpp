// The WVTR57 report window as its user meets it: the defaults of a fresh
// window and the request they make, the view basis and the factory clearing
// what depends on them, the factory check, the warehouse source, the
// lookups of the view numbers, and what the forms of one loaded library
// remember between them.
#include "controls/ext_page_control.h"
#include "controls/select_panel.h"
#include "report/wvtr57.h"
#include "report_fixture.h"
#include "runtime/strings.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/mask_edit.h"
#include "toolkit/graphics/canvas.h"

#include <gtest/gtest.h>

namespace kvc::report::testing {
namespace {

using run::testing::RunFormTestOf;
using run::testing::SystemVariables;
using run::testing::TableValidator;

// Reads a value of the submitted request as a string through erp::TextOf, so the checks compare
// plain strings.
std::string Text(const Variant& value) {
    return erp::TextOf(value, "a text of the request");
}

// Fixture for the WVTR57 report form, driven through robot_ as a user would, with three test
// doubles installed on the host application.
class Wvtr57Test : public RunFormTestOf<TfrmWvtr57> {
protected:
    void PrepareHost() override {
        // The doubles are stored as Dispatch objects because the host slots hold Variants.
        app_->Validator = Variant(std::static_pointer_cast<Dispatch>(validator_));
        app_->Counter = Variant(std::static_pointer_cast<Dispatch>(variables_));
        app_->F2Window = Variant(std::static_pointer_cast<Dispatch>(window_));
        // Only F01 and F02 have rows under CMSMB and "01", so any other factory code, such as ZZ9,
        // fails the factory check.
        for (const char* factory : {"F01", "F02"}) {
            validator_->Rows[{"CMSMB", "01", factory}] = VarArrayOf({factory, "工厂"});
        }
    }

    // The user leaves the control with Tab.
    void Leave(TWinControl& control) {
        robot_.Focus(control);
        robot_.Press(VK_TAB);
    }
    // Focusing cbo01 first means the change and the Tab that leaves the control follow the user's
    // path, and leaving is what runs the clearing of the view numbers.
    void ChooseViewBasis(int index) {
        robot_.Focus(*form_->cbo01);
        robot_.ChooseItem(*form_->cbo01, index);
        robot_.Press(VK_TAB);
    }
    // ed04 lives on tsOption1, so that page is shown first; the old text is cleared before typing,
    // and Tab runs the factory check. An empty text leaves the factory blank, which is accepted.
    void TypeFactory(const std::string& text) {
        robot_.ClickTab(*form_->tsOption1);
        robot_.Focus(*form_->ed04);
        form_->ed04->SetText("");
        robot_.Type(text);
        robot_.Press(VK_TAB);
    }
    // A row in each warehouse panel and a view-number range.
    void FillDependents() {
        form_->sp02->SetBeginText("MO01-00000000001");
        form_->sp02->SetFinalText("MO01-00000000009");
        for (controls::TSelectPanel* panel : {form_->sp02, form_->sp05, form_->sp10, form_->sp12}) {
            panel->AddRow({"W01"});
        }
    }
    // Empty only when sp02 has no rows and both range ends are blank after Trim, since a masked
    // edit's text can hold spaces.
    bool ViewNumbersEmpty() const {
        return form_->sp02->Items().Count() == 0 && Trim(form_->sp02->GetBeginText()).empty() &&
               Trim(form_->sp02->GetFinalText()).empty();
    }

    // The request of a background run, as the server received it.
    Variant SubmittedRequest() {
        // OK must queue exactly one background job; with none, an Empty Variant is returned, so
        // later indexing fails the test instead of reading a missing job.
        form_->btnOk->Click();
        const auto jobs = Jobs();
        EXPECT_EQ(jobs.size(), 1u);
        return jobs.empty() ? Variant() : Received(jobs.back());
    }

    // The test keeps its own pointers to the doubles to set Chosen and read Requests and Rows.
    std::shared_ptr<TableValidator> validator_ = std::make_shared<TableValidator>();
    std::shared_ptr<SystemVariables> variables_ = std::make_shared<SystemVariables>();
    std::shared_ptr<framework::testing::TestF2Window> window_ =
        std::make_shared<framework::testing::TestF2Window>();
};

TEST_F(Wvtr57Test, AFreshWindowSendsItsDefaultConditionsBeforeTheSignOff) {
    // The view basis and factory another window left behind do not matter.
    const Variant request = SubmittedRequest();
    ASSERT_TRUE(request.IsArray());
    // request[1] holds a label pair and request[2] a value for each condition k from 1 to 13.
    EXPECT_EQ(request[0][3].AsInteger(), 17) << "thirteen conditions and the four of the report";
    const Variant& labels = request[1];
    const Variant& values = request[2];
    const struct {
        int k;
        Variant expected;
    } choices[] = {
        {1, VarArrayOf({1, "按源工单"})},  {6, VarArrayOf({1, "库存量－需求量"})},
        {9, VarArrayOf({1, "已审核"})},    {11, VarArrayOf({1, "选择仓库"})},
        {13, VarArrayOf({2, "正式品号"})},
    };
    for (const auto& [k, expected] : choices) {
        SCOPED_TRACE(k);
        EXPECT_EQ(values[k][0].AsInteger(), expected[0].AsInteger());
        EXPECT_EQ(Text(values[k][1]), expected[1].AsString());
    }
    EXPECT_EQ(Text(values[7]), "N");
    EXPECT_EQ(Text(values[8]), "N");
    EXPECT_EQ(Text(values[4]), "20240515") << "today under the fixed clock";
    EXPECT_EQ(Text(values[2]), "");

    const char* names[] = {"cbo01", "ed04",  "sp02", "med03", "sp05", "cbo06", "chk07",
                           "chk08", "cbo09", "sp10", "cbo11", "sp12", "cbo13"};
    for (int k = 1; k <= 13; ++k) {
        // Each label pair is a caption then the name of its control, in the order of the names
        // table.
        EXPECT_EQ(Text(labels[k][1]), names[k - 1]) << k;
    }
    EXPECT_EQ(Text(labels[1][0]), "选择检视依据");
    EXPECT_EQ(Text(labels[12][0]), "选择仓库");
    EXPECT_EQ(Text(labels[14][1]), "grpSignIn") << "the sign-off block follows the item type";
}

TEST_F(Wvtr57Test, OnAnEnglishWorkstationTheLabelsTakeTheirEnglishCaptionsWhole) {
    // Switching the interface takes effect only in a form opened afterwards, hence the reopen.
    UseInterface("437");
    form_ = OpenForm();
    const struct {
        // A pointer to member lets one table cover labels of different fields.
        TLabel* TfrmWvtr57::*label;
        const char* caption;
        int left; // as designed
        int top;
    } labels[] = {
        {&TfrmWvtr57::lbl01, "View by", 9, 23},
        {&TfrmWvtr57::lbl04, "Factory", 27, 63},
        {&TfrmWvtr57::lbl03, "Cut-off date", 5, 206},
        {&TfrmWvtr57::lbl11, "Warehouses counted for stock and available quantity", 208, 144},
        {&TfrmWvtr57::lbl06, "Shortage formula", 20, 50},
        {&TfrmWvtr57::lbl09, "Approval status", 20, 137},
        {&TfrmWvtr57::lbl13, "Item type", 45, 168},
    };
    for (const auto& l : labels) {
        SCOPED_TRACE(l.caption);
        const TLabel& label = *(form_->*l.label);
        EXPECT_EQ(label.GetCaption(), l.caption);
        // The 1 by 1 bitmap only lends its canvas to measure the caption in the label's own font;
        // the bounds must equal the designed origin plus that extent, so the label is sized to the
        // whole caption.
        TBitmap scratch(1, 1);
        scratch.Canvas().Font.Assign(*label.GetFont());
        const TSize extent = scratch.Canvas().TextExtent(l.caption);
        EXPECT_EQ(label.BoundsRect(),
                  (TRect{l.left, l.top, l.left + extent.cx, l.top + extent.cy}));
    }
}

// Leaving cbo01 unchanged keeps the view numbers, while changing the basis from 0 to 1 clears sp02
// only and updates the basis remembered by the class.
TEST_F(Wvtr57Test, OnlyAChangedViewBasisClearsTheViewNumbers) {
    ChooseViewBasis(0);
    // An earlier window's factory is left behind first.
    TypeFactory("");
    FillDependents();
    Leave(*form_->cbo01);
    EXPECT_FALSE(ViewNumbersEmpty()) << "left without a change";

    ChooseViewBasis(1);
    EXPECT_TRUE(ViewNumbersEmpty());
    EXPECT_EQ(form_->sp05->Items().Count(), 1) << "the warehouses do not depend on the basis";
    EXPECT_EQ(TfrmWvtr57::RememberedViewBasis(), 1);
}

TEST_F(Wvtr57Test, AnotherFactoryClearsTheViewNumbersAndTheWarehousesTheSameOneNothing) {
    TypeFactory("F01");
    FillDependents();
    // Typing the same factory again counts as no change.
    TypeFactory("F01");
    EXPECT_FALSE(ViewNumbersEmpty());
    EXPECT_EQ(form_->sp12->Items().Count(), 1);

    // A different valid factory clears the view numbers and the three warehouse panels without a
    // dialog.
    TypeFactory("F02");
    EXPECT_TRUE(ViewNumbersEmpty());
    for (controls::TSelectPanel* panel : {form_->sp05, form_->sp10, form_->sp12}) {
        EXPECT_EQ(panel->Items().Count(), 0) << panel->GetName();
    }
    EXPECT_EQ(TfrmWvtr57::RememberedFactory(), "F02");
    EXPECT_TRUE(Dialogs().empty());
}

TEST_F(Wvtr57Test, AnUnknownFactoryIsToldKeepsTheFocusAndRefusesAPageChange) {
    // ZZ9 is missing from the validator, so exactly one dialog shows the catalogue message
    // E/000001, of which only the first six characters are matched. The form stays blocked with
    // the focus and the whole code in ed04, and a click on another tab is refused.
    TypeFactory("ZZ9");
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_NE(Dialogs()[0].find(Catalogue("E", "000001").substr(0, 6)), std::string::npos)
        << Dialogs()[0];
    EXPECT_TRUE(form_->Blocked);
    EXPECT_EQ(form_->GetActiveControl(), form_->ed04);
    EXPECT_EQ(form_->ed04->SelLength(), 3) << "the whole code is selected";
    robot_.ClickTab(*form_->TabSheet1);
    EXPECT_EQ(form_->pgOption->GetActivePage(), form_->tsOption1);

    // An empty factory is accepted.
    form_->ed04->SetText("");
    robot_.Press(VK_TAB);
    EXPECT_FALSE(form_->Blocked);
    robot_.ClickTab(*form_->TabSheet1);
    EXPECT_EQ(form_->pgOption->GetActivePage(), form_->TabSheet1);
}

// Choosing item 1 in cbo11 disables and empties sp12, which leaves cbo11 as the last enabled
// control of the page, so Enter moves to TabSheet1.
TEST_F(Wvtr57Test, TheWorkOrdersOwnWarehousesLeaveNoWarehousesToChoose) {
    form_->sp12->AddRow({"W01"});
    robot_.Focus(*form_->cbo11);
    robot_.ChooseItem(*form_->cbo11, 1);
    EXPECT_FALSE(form_->sp12->GetEnabled());
    EXPECT_EQ(form_->sp12->Items().Count(), 0);
    robot_.Press(VK_RETURN);
    EXPECT_EQ(form_->pgOption->GetActivePage(), form_->TabSheet1)
        << "Enter on the last enabled control of the first page";

    const Variant values = SubmittedRequest()[2];
    ASSERT_TRUE(values[12].IsArray());
    // A disabled list is still sent, as an array holding only kListMarker and no rows.
    EXPECT_EQ(Text(values[12][0]), std::string(framework::TfrmBaseGene::kListMarker));
    EXPECT_EQ(values[12].Array().ElementCount(), 1u) << "no rows";
    EXPECT_EQ(values[11][0].AsInteger(), 2);
}

// Going back to item 0 re-enables sp12, and the Enter handling of cbo11 and the controls after it
// changes to match.
TEST_F(Wvtr57Test, ChoosingWarehousesAgainEnablesThePanel) {
    robot_.Focus(*form_->cbo11);
    robot_.ChooseItem(*form_->cbo11, 1);
    robot_.ChooseItem(*form_->cbo11, 0);
    EXPECT_TRUE(form_->sp12->GetEnabled());
    EXPECT_FALSE(form_->KeepsEnter(form_->cbo11));
    EXPECT_TRUE(form_->KeepsEnter(form_->sp12));
    EXPECT_TRUE(form_->KeepsEnter(form_->cbo13));
}

// F2 on sp02's begin edit asks table MOCTA with a query that depends on the basis: 32 and 33 pass
// the begin text split at the dash plus the factory, 34 passes the factory alone.
TEST_F(Wvtr57Test, TheViewNumberLookupFollowsTheViewBasis) {
    TypeFactory("F01");
    window_->Chosen = VarArrayOf({VarArrayOf({"MO1", "123"})});
    const struct {
        int basis;
        const char* query;
        std::vector<std::string> condition;
    } cases[] = {
        {0, "32", {"MO01", "00000000001", "F01"}},
        {1, "33", {"MO01", "00000000001", "F01"}},
        {2, "34", {"F01"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.basis);
        ChooseViewBasis(c.basis);
        form_->sp02->SetBeginText("MO01-00000000001");
        // Cleared each round so that index 0 is this round's request.
        window_->Requests.clear();
        robot_.Focus(form_->sp02->BeginEdit());
        robot_.Press(VK_F2);
        ASSERT_EQ(window_->Requests.size(), 1u);
        const Variant& asked = window_->Requests[0];
        EXPECT_EQ(Text(asked[0]), "MOCTA");
        EXPECT_EQ(Text(asked[1]), c.query);
        ASSERT_EQ(asked[2].Array().ElementCount(), c.condition.size());
        for (std::size_t i = 0; i < c.condition.size(); ++i) {
            EXPECT_EQ(Text(asked[2].Array().Elements()[i]), c.condition[i]) << i;
        }
        EXPECT_EQ(asked[3], Variant(false)) << "a range asks for one row";
        // The chosen row's two columns fill the masked edit as " MO1-        123".
        EXPECT_EQ(form_->sp02->BeginEdit().GetEditText(), " MO1-        123");
    }
}

// F2 on ed04 asks CMSMB and writes the first column of the chosen row; F2 on sp10's list asks
// CMSMC with "01" and adds every chosen row. Requests are not cleared, so the second request is at
// index 1.
TEST_F(Wvtr57Test, TheFactoryAndWarehouseLookupsUseTheirTables) {
    window_->Chosen = VarArrayOf({VarArrayOf({"F02", "二厂"})});
    robot_.Focus(*form_->ed04);
    robot_.Press(VK_F2);
    ASSERT_EQ(window_->Requests.size(), 1u);
    EXPECT_EQ(Text(window_->Requests[0][0]), "CMSMB");
    EXPECT_EQ(form_->ed04->GetText(), "F02");

    window_->Chosen = VarArrayOf({VarArrayOf({"W01", "原料仓"}), VarArrayOf({"W02", "成品仓"})});
    robot_.Focus(form_->sp10->List());
    robot_.Press(VK_F2);
    ASSERT_EQ(window_->Requests.size(), 2u);
    EXPECT_EQ(Text(window_->Requests[1][0]), "CMSMC");
    EXPECT_EQ(Text(window_->Requests[1][1]), "01");
    EXPECT_EQ(form_->sp10->Items().Count(), 2);
}

// The basis and the factory outlive the closed window; choosing the same ones again in the new
// window counts as no change, so the filled dependents stay.
TEST_F(Wvtr57Test, ASecondWindowStartsFromTheRememberedBasisAndFactory) {
    ChooseViewBasis(2);
    TypeFactory("F01");
    CloseForm();
    form_ = OpenForm();
    EXPECT_EQ(TfrmWvtr57::RememberedViewBasis(), 2);
    EXPECT_EQ(TfrmWvtr57::RememberedFactory(), "F01");

    FillDependents();
    ChooseViewBasis(2);
    TypeFactory("F01");
    EXPECT_FALSE(ViewNumbersEmpty()) << "the same basis and factory as the window before";
    EXPECT_EQ(form_->sp05->Items().Count(), 1);
}

} // namespace
} // namespace kvc::report::testing
