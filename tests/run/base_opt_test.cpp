// The options layer around the submission: what the launch asks the server,
// the system page as the user sees it, the run modes and the controls they
// make required, the date pick, the OK button's drop-down and the window's
// languages.
#include "controls/bit_check_box.h"
#include "controls/ext_page_control.h"
#include "controls/glyph_buttons.h"
#include "controls/kv_radio.h"
#include "controls/select_panel.h"
#include "remote/socket_connection.h"
#include "run_fixture.h"
#include "toolkit/controls/bit_btn.h"
#include "toolkit/controls/check_box.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/group_box.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/mask_edit.h"
#include "toolkit/controls/memo.h"
#include "toolkit/controls/menus.h"
#include "toolkit/controls/panel.h"
#include "toolkit/controls/speed_button.h"
#include "toolkit/controls/spin_edit.h"

#include <gtest/gtest.h>

namespace kvc::run::testing {
namespace {

using OptionsTest = RunFormTest;

// Place creates a control owned by the parent's owner, then names it, parents it and sets its tab
// order. The scheme test relies on the tab order given here rather than on creation order: inside
// pnlBox, cboC gets 0 and rbD gets 1, so cboC is listed before rbD.
template <class T> T* Place(TWinControl* parent, const char* name, int tabOrder) {
    T* control = Create<T>(parent->Owner());
    control->SetName(name);
    control->SetParent(parent);
    control->SetTabOrder(tabOrder);
    return control;
}

// Each case stores new rights for the same user, program and key, then reopens the form, so the
// flags checked come from that case's launch only. The seventh and eighth characters of the rights
// string set Right7Flag and Right8Flag independently, as "YYYYYYNY" shows. The six-character
// string "YYYYYY" has neither position and yields false for both.
TEST_F(OptionsTest, LaunchAsksTheServerForItsKindAndTheUsersRightsOnTheProgram) {
    struct Case {
        const char* rights;
        bool right7;
        bool right8;
    };
    const Case cases[] = {
        {"YYYYYYYY", true, true},  {"YYYYYYNN", false, false}, {"YYYYYYYN", true, false},
        {"YYYYYYNY", false, true}, {"YYYYYY", false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.rights);
        store_->SetRights("TqTest60", "796", "WVTR57",
                          erp::UserRights{k.rights, "V9", "MOCTA", {"F01", "F02"}});
        // The form is closed before it is opened again, so the launch reads the rights that were
        // just stored.
        CloseForm();
        form_ = OpenForm();
        EXPECT_EQ(form_->ServerSQLType, erp::kSqlTypeSqlite);
        EXPECT_EQ(form_->Right7Flag, k.right7);
        EXPECT_EQ(form_->Right8Flag, k.right8);
        EXPECT_EQ(form_->RightsValue, "V9");
        // Each entry of the restriction ends in "\x03": first the restriction text from the
        // rights, then "2", then the two codes "F01" and "F02" in the order they were stored.
        EXPECT_EQ(form_->DataRestriction, "MOCTA\x03"
                                          "2\x03"
                                          "F01\x03"
                                          "F02\x03");
    }
    // The validator limits what the user sees by the restriction.
    auto validator = std::make_shared<RestrictedValidator>();
    // The validator reaches the form as a dispatch variant. QueryTable then passes the form's
    // DataRestriction on to it, and BaseLimited records the value it received.
    form_->ValidatorObject = Variant(std::static_pointer_cast<Dispatch>(validator));
    form_->QueryTable("CMSMC", "01", VarArrayOf({"W01"}));
    EXPECT_EQ(validator->BaseLimited, Variant(form_->DataRestriction));

    // These checks read the form left by the last case's launch, so they hold whatever rights were
    // stored.
    EXPECT_EQ(form_->HeaderLength, 12);
    EXPECT_EQ(form_->ServiceFlags, 4);
    EXPECT_EQ(form_->DateFields, "edDate,meStartDate,meEndDate,edPrintDate");
    EXPECT_FALSE(form_->tsPeriodOption->GetTabVisible()) << "not periodic";
    EXPECT_TRUE(form_->FirstPeriodInit);
}

// The test server raises the given text during launch. BeforeLaunch has already set
// NotifyRecipients to "N", so the empty value checked afterwards shows that the failed launch
// resets it.
TEST_F(OptionsTest, ALaunchWhoseServerStopsAnsweringFailsWithTheReasonLogged) {
    auto server = std::make_shared<TestReportServer>();
    server->PowerRaise = "连接已断开";
    BeforeLaunch = [](TfrmOptTest& form) { form.NotifyRecipients = "N"; };
    CloseForm();
    TfrmOptTest* form = LaunchForm("C:\\ERP\\WVTR57C.dll", server);
    EXPECT_FALSE(launched_);
    // The whole log is streamed on failure, so a mismatch shows what was written instead.
    EXPECT_NE(form->TextLog().find("连接已断开"), std::string::npos) << form->TextLog();
    EXPECT_EQ(form->NotifyRecipients, "");
}

// Only the launched path differs between the two calls: the ".exe" path ends with a visible form
// and the ".dll" path with a hidden one.
TEST_F(OptionsTest, AStandAloneStartShowsTheFormALibraryLeavesItToTheHost) {
    CloseForm();
    EXPECT_TRUE(LaunchForm("C:\\ERP\\WVTR57C.exe")->GetVisible());
    CloseForm();
    EXPECT_FALSE(LaunchForm("C:\\ERP\\WVTR57C.dll")->GetVisible());
}

// The workstation name is only checked to be non-empty and at most 15 characters, so any machine
// running the test passes.
TEST_F(OptionsTest, TheServerAndTheWorkstationAreNamed) {
    form_->SetServerName(form_->MainMidas);
    EXPECT_EQ(form_->MainMidas->GetServerName(), "ReportCounterS.dmReportCounter");
    const std::string computer = TfrmBaseOpt::LocalComputerName();
    EXPECT_FALSE(computer.empty());
    EXPECT_LE(computer.size(), 15u);
}

// Controls placed on tsOption1 before launch become "name.property;" entries. The list starts with
// edWarehouse, which is already on the page. The memo, the nameless edit and the panel give no
// entry, while the panel's children are listed by their tab order. Each control kind maps to its
// own property: checked, itemindex or style.
TEST_F(OptionsTest, SchemesCoverTheConditionPagesInTabOrder) {
    BeforeLaunch = [](TfrmOptTest& form) {
        TTabSheet* page = form.tsOption1;
        Place<TCheckBox>(page, "chkA", 1);
        Place<TMemo>(page, "meNote", 2);
        Place<TEdit>(page, "", 3);
        auto* box = Place<TPanel>(page, "pnlBox", 4);
        Place<controls::TKvRadioButton>(box, "rbD", 1);
        Place<TComboBox>(box, "cboC", 0);
        Place<controls::TSelectPanel>(page, "spE", 5);
        auto* group = Place<controls::TKvRadioGroup>(page, "rgF", 6);
        group->GetItems()->Add("一");
        group->GetItems()->Add("二");
    };
    CloseForm();
    form_ = OpenForm();
    EXPECT_EQ(form_->SchemeProperties,
              "edWarehouse.text;chkA.checked;cboC.itemindex;rbD.checked;spE.style;rgF.itemindex;");
    EXPECT_TRUE(form_->pnlCondition->GetVisible());

    // Nothing to keep: no scheme panel.
    BeforeLaunch = [](TfrmOptTest& form) { form.edWarehouse->SetParent(form.tsOption2); };
    CloseForm();
    form_ = OpenForm();
    EXPECT_EQ(form_->SchemeProperties, "");
    EXPECT_FALSE(form_->pnlCondition->GetVisible());
}

// The form starts at 300x200, smaller than the system page needs, and showing that tab must
// enlarge it to at least 340x275. A tabOrder of -1 in the cases marks controls whose tab order is
// not checked: the three labels and btnNotify.
TEST_F(OptionsTest, TheSystemPageIsLaidOutTheFirstTimeItShows) {
    form_->SetBounds(form_->GetLeft(), form_->GetTop(), 300, 200);
    robot_.ClickTab(*form_->tsOption2);
    EXPECT_GE(form_->GetWidth(), 340);
    EXPECT_GE(form_->GetHeight(), 275);
    struct Case {
        TControl* control;
        int left;
        int top;
        int tabOrder;
    };
    // Tab orders restart at 0 for edPrintDate, rdoRealTime and edDate, and the small coordinates
    // such as edDate's 1,1 are read as GetLeft and GetTop report them.
    const Case cases[] = {
        {form_->edPrintDate, 60, 8, 0},   {form_->grpGenTime, 8, 41, 1},
        {form_->chkNotify, 10, 162, 2},   {form_->rdoRealTime, 5, 12, 0},
        {form_->rdoQueue, 5, 28, 1},      {form_->rdoExceptTime, 5, 43, 2},
        {form_->pnlTime, 15, 60, 3},      {form_->edDate, 1, 1, 0},
        {form_->edHour, 1, 27, 1},        {form_->edMin, 64, 27, 2},
        {form_->edSec, 130, 27, 3},       {form_->lblHour, 36, 32, -1},
        {form_->lblMin, 100, 32, -1},     {form_->lblSec, 165, 32, -1},
        {form_->btnNotify, 108, 156, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.control->GetName());
        EXPECT_EQ(k.control->GetLeft(), k.left);
        EXPECT_EQ(k.control->GetTop(), k.top);
        if (k.tabOrder >= 0) {
            EXPECT_EQ(static_cast<TWinControl*>(k.control)->GetTabOrder(), k.tabOrder);
        }
    }
    EXPECT_EQ(form_->grpGenTime->GetWidth(), 220);
    EXPECT_EQ(form_->grpGenTime->GetHeight(), 115);
    EXPECT_EQ(form_->pnlTime->GetWidth(), 200);
    EXPECT_EQ(form_->pnlTime->GetHeight(), 50);
    // btnDate follows the right edge of edDate plus the button's own gap, so resizing edDate moves
    // it.
    EXPECT_EQ(form_->btnDate->GetLeft(),
              form_->edDate->GetLeft() + form_->edDate->GetWidth() + form_->btnDate->GetGap());
    EXPECT_EQ(form_->edHour->GetMaxValue(), 23);
    EXPECT_EQ(form_->edSec->GetMaxValue(), 59);
    EXPECT_EQ(form_->edMin->GetText(), "0");

    // English captions are longer: the recipients button moves right.
    UseInterface("437");
    form_ = OpenForm();
    robot_.ClickTab(*form_->tsOption2);
    EXPECT_EQ(form_->btnNotify->GetLeft(), 160);
}

// rdoQueue is the default and keeps pnlTime disabled. Choosing rdoExceptTime enables the panel and
// sets RequiredTime to "edDate", which is put in front of the list another layer supplied through
// SetRequiredFields. Both rdoRealTime and rdoQueue drop it again and leave "edWarehouse;1" as it
// was given.
TEST_F(OptionsTest, TheRunModeSwitchesTheTimeControlsAndWhetherTheDateIsRequired) {
    robot_.ClickTab(*form_->tsOption2);
    EXPECT_TRUE(form_->rdoQueue->GetChecked());
    EXPECT_FALSE(form_->pnlTime->GetEnabled());
    // Another layer's requirement stays whatever the run mode.
    form_->SetRequiredFields("edWarehouse;1");
    robot_.Click(*form_->rdoExceptTime);
    EXPECT_TRUE(form_->pnlTime->GetEnabled());
    EXPECT_EQ(form_->RequiredTime, "edDate");
    EXPECT_EQ(form_->RequiredFields, "edDate,edWarehouse;1");
    robot_.Click(*form_->rdoRealTime);
    EXPECT_FALSE(form_->pnlTime->GetEnabled());
    EXPECT_EQ(form_->RequiredTime, "");
    EXPECT_EQ(form_->RequiredFields, "edWarehouse;1");
    robot_.Click(*form_->rdoExceptTime);
    robot_.Click(*form_->rdoQueue);
    EXPECT_FALSE(form_->pnlTime->GetEnabled());
    EXPECT_EQ(form_->RequiredFields, "edWarehouse;1");
}

// Each layer owns the requirements on its pages: this one those on the
// system and periodic pages, the others the rest.
TEST_F(OptionsTest, RequiredControlsOfTheLayersAreMerged) {
    // Every case first resets RequiredFields to the same mixed list, then passes one change. In
    // the second case the run mode's edDate leads and "edWarehouse;N;1" follows, while "edDate;N",
    // edGhost, lblHour and the repeated edWarehouse are gone. The third case leaves only
    // "edWarehouse;N;1".
    struct Case {
        const char* what;
        std::function<void()> pass;
        const char* required;
    };
    const Case cases[] = {
        {"another layer's list", [this] { form_->SetRequiredFields("edPrintDate;N, edName"); },
         "edPrintDate;N, edName,edDate"},
        {"this layer's list with its date", [this] { robot_.Click(*form_->rdoExceptTime); },
         "edDate,edWarehouse;N;1"},
        {"this layer's empty list", [this] { robot_.Click(*form_->rdoQueue); }, "edWarehouse;N;1"},
    };
    robot_.ClickTab(*form_->tsOption2);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Unknown names, a control that is no window and a second mention are
        // left out.
        form_->RequiredFields = "edWarehouse;N;1, edDate;N, edGhost, lblHour, edWarehouse";
        k.pass();
        EXPECT_EQ(form_->RequiredFields, k.required);
    }
}

// The F2 window always answers "20240601", and the form writes it into edDate as "2024/06/01". The
// first request, from the key press, carried the empty field. The second, from btnDate, carried
// the current value in the compact form without slashes.
TEST_F(OptionsTest, F2OnTheRunMomentPicksADate) {
    auto f2 = std::make_shared<framework::testing::TestF2Window>();
    f2->Picked = "20240601";
    app_->F2Window = Variant(std::static_pointer_cast<Dispatch>(f2));
    form_->F2WindowObject = app_->F2Window;
    robot_.ClickTab(*form_->tsOption2);
    // rdoExceptTime enables pnlTime, which edDate needs before it can take focus.
    robot_.Click(*form_->rdoExceptTime);
    robot_.Focus(*form_->edDate);
    robot_.Press(VK_F2);
    EXPECT_EQ(form_->edDate->GetText(), "2024/06/01");
    robot_.Click(*form_->btnDate);
    ASSERT_EQ(f2->Asked.size(), 2u);
    EXPECT_EQ(f2->Asked[0], "");
    EXPECT_EQ(f2->Asked[1], "20240601");
    // The time is no date.
    robot_.Focus(*form_->edHour);
    robot_.Press(VK_F2);
    // F2 in edHour leaves the request count at 2, so only the date field asks the window.
    EXPECT_EQ(f2->Asked.size(), 2u);
}

// btnSpd sits flush against btnOk's right edge with the same top and height. btnOk carries the
// same glyph data and glyph count as the hidden btnOK02.
TEST_F(OptionsTest, TheOkButtonShowsItsPictureAndItsDropDownSitsAtItsRight) {
    const TControl& ok = *form_->btnOk;
    const TSpeedButton& drop = *form_->btnSpd;
    EXPECT_TRUE(drop.GetVisible());
    EXPECT_EQ(drop.GetLeft(), ok.GetLeft() + ok.GetWidth());
    EXPECT_EQ(drop.GetTop(), ok.GetTop());
    EXPECT_EQ(drop.GetHeight(), ok.GetHeight());
    const auto& okGlyph = *static_cast<const TBitBtn&>(ok).GetGlyph();
    EXPECT_FALSE(okGlyph.Empty());
    EXPECT_EQ(okGlyph.GetData(), form_->btnOK02->GetGlyph()->GetData());
    EXPECT_EQ(static_cast<const TBitBtn&>(ok).GetNumGlyphs(), form_->btnOK02->GetNumGlyphs());
    EXPECT_FALSE(form_->btnOK02->GetVisible());

    CloseForm();
    TfrmOptTest* form = LaunchForm("C:\\ERP\\WVTR57C.dll");
    // ShowOKMenu is changed after the launch but before Show, and the drop-down still stays
    // hidden, so its visibility is settled when the form is shown.
    form->ShowOKMenu = false;
    form->Show();
    EXPECT_FALSE(form->btnSpd->GetVisible());
}

TEST_F(OptionsTest, TheWindowSpeaksEnglishAndTraditionalChinese) {
    struct Case {
        const char* ui;
        const char* queue;
        const char* period;
        const char* stayOpen;
        const char* notify;
        const char* hourHint;
    };
    const Case cases[] = {
        {"437", "Put into the job queue", "Periodic", "Process and &keep the job open",
         "Notify when done", "Time: hour"},
        // Wording of its own; what the file leaves out is converted.
        {"950", "放入工作佇列", "週期性", "處理後並不退出作業(&B)", "完成後通知", "時間: 時"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.ui);
        // UseInterface must come before OpenForm, because captions and hints are checked on the
        // newly opened form.
        UseInterface(k.ui);
        form_ = OpenForm();
        EXPECT_EQ(form_->rdoQueue->GetCaption(), k.queue);
        EXPECT_EQ(form_->btnPeriod->GetCaption(), k.period);
        EXPECT_EQ(form_->miOKNoExit->GetCaption(), k.stayOpen);
        EXPECT_EQ(form_->chkNotify->GetCaption(), k.notify);
        EXPECT_EQ(form_->edHour->GetHint(), k.hourHint);
    }
}

} // namespace
} // namespace kvc::run::testing
