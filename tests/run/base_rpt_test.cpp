// The report layer around its runs: what the launch sets and reads from the
// program's tables, the system page as the user sees it, the output kinds,
// the footer and sign-off codes with their lookups, the framework conditions
// and header elements of the request, schemes and the window's languages.
#include "controls/bit_check_box.h"
#include "controls/db_label.h"
#include "controls/ext_page_control.h"
#include "controls/glyph_buttons.h"
#include "remote/rpc_server.h"
#include "report_fixture.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/group_box.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/panel.h"
#include "toolkit/controls/speed_button.h"

#include <gtest/gtest.h>

namespace kvc::run::testing {
namespace {

using ReportLayerTest = ReportFormTest;

// Text turns one variant element of a received request into a std::string so it can be compared
// with literals. The second argument names the value for erp::TextOf.
std::string Text(const Variant& value) {
    return erp::TextOf(value, "a text of the request");
}

// The program's default footer and sign-off: code, may be changed, on every
// page, three lines; then the same for the sign-off.
Variant NoteDefaults(const char* footerChangeable, const char* signInChangeable) {
    // The twelve elements sit in two blocks of six. Elements 0 to 5 hold the footer code, its
    // may-be-changed flag, an every-page flag ("N") and three lines. Elements 6 to 11 do the same
    // for the sign-off, with "Y" as its every-page flag. The tests read the two may-be-changed
    // flags at positions 1 and 7.
    return VarArrayOf({"F01", footerChangeable, "N", "第一页脚", "第二页脚", "第三页脚", "S01",
                       signInChangeable, "Y", "制表", "审核", "核准"});
}

// The bare form is created outside the launch and freed at once, only to read its designed width;
// the launched form must come out 80 wider. Sys001 is set before Reopen so the launch can read it.
TEST_F(ReportLayerTest, LaunchSizesTheRequestAndSetsTheReportDefaults) {
    variables_->Values["Sys001"] = "3";
    auto* bare = static_cast<TfrmRptTest*>(
        framework::TfrmBaseGene::CreateFree(TfrmRptTest::StaticClassInfo()));
    const int designedWidth = bare->GetWidth();
    bare->FreeForm();
    Reopen();

    EXPECT_EQ(form_->HeaderLength, 14);
    EXPECT_EQ(form_->TailCount, 4);
    // The four tail conditions come after the program's own, and the request test finds them as
    // sign-off, footer, date type and print date.
    EXPECT_EQ(form_->ConditionCount, TfrmRptTest::kConditions + 4);
    EXPECT_EQ(form_->ProgramKind, "R");
    EXPECT_EQ(form_->OutputFlags, ofReportFile);
    EXPECT_TRUE(form_->chkView->GetChecked());
    EXPECT_EQ(form_->cboDateType->GetItemIndex(), 2) << "day-month-year";
    EXPECT_EQ(form_->GetWidth(), designedWidth + 80);
    for (TEdit* line : {form_->edNote1, form_->edNote2, form_->edNote3, form_->edSignIn1,
                        form_->edSignIn2, form_->edSignIn3}) {
        // All six footer and sign-off lines accept 255 characters, while the code field accepts 6.
        EXPECT_EQ(line->GetMaxLength(), 255);
    }
    EXPECT_EQ(form_->edNoteID->GetMaxLength(), 6);
    EXPECT_EQ(form_->PrintFontName, "宋体") << "no conversion";
    EXPECT_EQ(form_->ExtensionName, "");
    // btnWebDesign is placed 15 pixels right of btnPeriod's right edge.
    EXPECT_EQ(form_->btnWebDesign->GetLeft(),
              form_->btnPeriod->GetLeft() + form_->btnPeriod->GetWidth() + 15);
    EXPECT_EQ(form_->btnOk->GetCaption(), "后台处理");
}

// The form starts at 300x200 and must grow to at least 585x460 when the system page first shows.
// In the cases, a width of 0 skips the width check and a tabOrder of -1 skips the tab order check:
// the labels, btnNotify, btnOk and btnCancel.
TEST_F(ReportLayerTest, TheSystemPageIsLaidOutTheFirstTimeItShows) {
    form_->SetBounds(form_->GetLeft(), form_->GetTop(), 300, 200);
    robot_.ClickTab(*form_->tsOption2);
    EXPECT_GE(form_->GetWidth(), 585);
    EXPECT_GE(form_->GetHeight(), 460);
    struct Case {
        TControl* control;
        int left;
        int top;
        int width;
        int tabOrder;
    };
    const Case cases[] = {
        {form_->lblToday, 8, 9, 0, -1},       {form_->edPrintDate, 70, 5, 75, 0},
        {form_->lblDateType, 224, 9, 0, -1},  {form_->cboDateType, 280, 5, 116, 1},
        {form_->grpGenTime, 8, 31, 225, 2},   {form_->grpGenType, 242, 31, 146, 3},
        {form_->chkNotify, 241, 120, 0, 4},   {form_->btnNotify, 350, 116, 0, -1},
        {form_->grpNote, 8, 152, 420, 5},     {form_->grpSignIn, 8, 256, 420, 6},
        {form_->chkView, 8, 13, 0, 0},        {form_->chkHTML, 8, 28, 0, 1},
        {form_->chkDirectPrint, 8, 43, 0, 2}, {form_->edNoteID, 53, 12, 65, 0},
        {form_->edNote3, 53, 74, 365, 4},     {form_->lblSignIn2, 9, 58, 0, -1},
        {form_->btnQuery, 8, 7, 81, 3},       {form_->btnDesign, 101, 7, 81, 4},
        {form_->btnOk, 195, 7, 81, -1},       {form_->btnCancel, 301, 7, 81, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.control->GetName());
        EXPECT_EQ(k.control->GetLeft(), k.left);
        EXPECT_EQ(k.control->GetTop(), k.top);
        if (k.width > 0) {
            EXPECT_EQ(k.control->GetWidth(), k.width);
        }
        if (k.tabOrder >= 0) {
            EXPECT_EQ(static_cast<TWinControl*>(k.control)->GetTabOrder(), k.tabOrder);
        }
    }
    EXPECT_EQ(form_->grpGenTime->GetHeight(), 115);
    // The page grew with the form: the sign-off block is on it.
    EXPECT_GE(form_->tsOption2->GetHeight(), 256 + 99);
    EXPECT_EQ(form_->btnPrintDate->GetF2Control(), form_->edPrintDate);
    // 70 and 75 are edPrintDate's left and width from the cases above, so btnPrintDate follows the
    // edit at the button's gap.
    EXPECT_EQ(form_->btnPrintDate->GetLeft(), 70 + 75 + form_->btnPrintDate->GetGap());
    EXPECT_EQ(form_->lblDateType->GetFocusControl(), form_->cboDateType);
    // The lookup buttons stand by their codes once the form has shown.
    EXPECT_EQ(form_->btnNote->GetF2Control(), form_->edNoteID);
    EXPECT_EQ(form_->btnSignIn->GetF2Control(), form_->edSignInID);
    // chkDirectPrint is disabled on the first showing, while chkView is checked from the launch.
    EXPECT_FALSE(form_->chkDirectPrint->GetEnabled());
}

// Each case stores a CMSMT row for WVTR57 and reopens, so the fields are filled the same way every
// time and only editability differs. A "Y" at position 1 or 7 of the row leaves the matching
// lookup button enabled and its four edits writable. An "N" disables the button and makes the four
// edits read-only.
TEST_F(ReportLayerTest, TheProgramsFooterAndSignOffAreItsDefaults) {
    struct Case {
        const char* what;
        Variant row;
        bool footerChangeable;
        bool signInChangeable;
    };
    const Case cases[] = {
        {"both may be changed", NoteDefaults("Y", "Y"), true, true},
        {"the footer is fixed", NoteDefaults("N", "Y"), false, true},
        {"the sign-off is fixed", NoteDefaults("Y", "N"), true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        validator_->Rows[{"CMSMT", "01", "WVTR57"}] = k.row;
        Reopen();
        EXPECT_EQ(form_->edNoteID->GetText(), "F01");
        EXPECT_EQ(form_->edNote1->GetText(), "第一页脚");
        EXPECT_EQ(form_->edNote3->GetText(), "第三页脚");
        EXPECT_EQ(form_->edSignInID->GetText(), "S01");
        EXPECT_EQ(form_->edSignIn2->GetText(), "审核");
        EXPECT_FALSE(form_->chkNoteEPPrint->GetChecked()) << "the table's flag is not read";
        EXPECT_EQ(form_->btnNote->GetEnabled(), k.footerChangeable);
        EXPECT_EQ(form_->btnSignIn->GetEnabled(), k.signInChangeable);
        for (TEdit* edit : {form_->edNoteID, form_->edNote1, form_->edNote2, form_->edNote3}) {
            EXPECT_EQ(edit->GetReadOnly(), !k.footerChangeable) << edit->GetName();
        }
        for (TEdit* edit :
             {form_->edSignInID, form_->edSignIn1, form_->edSignIn2, form_->edSignIn3}) {
            EXPECT_EQ(edit->GetReadOnly(), !k.signInChangeable) << edit->GetName();
        }
    }
    // A program without defaults: both may be chosen, nothing is filled.
    validator_->Rows.erase({"CMSMT", "01", "WVTR57"});
    Reopen();
    EXPECT_EQ(form_->edNoteID->GetText(), "");
    EXPECT_TRUE(form_->btnNote->GetEnabled());
    EXPECT_FALSE(form_->edSignInID->GetReadOnly());
}

// With the local server, query and design start enabled. An ADMMB row whose fourth element is "Y"
// disables btnQuery, and "N" at the same place enables it again on the next launch.
TEST_F(ReportLayerTest, TheQueryButtonFollowsTheProgramTableAtLaunchAndAfterThePeriodToggle) {
    EXPECT_TRUE(form_->LocalServer);
    EXPECT_TRUE(form_->btnQuery->GetEnabled());
    EXPECT_TRUE(form_->btnDesign->GetEnabled());

    validator_->Rows[{"ADMMB", "11", "WVTR57"}] = VarArrayOf({"WVTR57", "工单缺料表", "R", "Y"});
    Reopen();
    EXPECT_FALSE(form_->btnQuery->GetEnabled()) << "no direct query of this program";
    EXPECT_TRUE(form_->btnDesign->GetEnabled());
    EXPECT_TRUE(form_->btnWebDesign->GetEnabled());
    // Released, the toggle gives design and web back and asks the table again.
    form_->btnDesign->SetEnabled(false);
    form_->btnWebDesign->SetEnabled(false);
    // The click releases btnPeriod. Design and web design, disabled by hand just before, are
    // enabled again, while btnQuery is again decided by the row.
    robot_.Click(*form_->btnPeriod);
    EXPECT_FALSE(form_->btnPeriod->GetDown());
    EXPECT_FALSE(form_->btnQuery->GetEnabled());
    EXPECT_TRUE(form_->btnDesign->GetEnabled());
    EXPECT_TRUE(form_->btnWebDesign->GetEnabled());

    validator_->Rows[{"ADMMB", "11", "WVTR57"}] = VarArrayOf({"WVTR57", "工单缺料表", "R", "N"});
    Reopen();
    EXPECT_TRUE(form_->btnQuery->GetEnabled());
}

// An RPC server on its own port hosts the report counter over the same store, and the ini written
// on C points the client at localhost on that port. The form therefore sees a server that is not
// local: query and design stay disabled even after the period toggle, and only web design is
// enabled. The form is closed before the server stops.
TEST_F(ReportLayerTest, AServerElsewhereLeavesOnlyTheWebReportToRunHere) {
    remote::RpcServer server;
    server.Host(erp::kReportCounterProgId, [store = store_] {
        return std::shared_ptr<Dispatch>(std::make_shared<erp::ReportCounter>(store));
    });
    server.Start();
    machine_->WriteOnC("ERP\\TesseraC.ini", "[CodePage]\nUICodePage=936\nDBCodePage=936\n"
                                            "[Server Information]\nComputerName=localhost\n"
                                            "ServerPort=" +
                                                std::to_string(server.Port()) + "\n");
    Reopen();
    EXPECT_FALSE(form_->LocalServer);
    EXPECT_FALSE(form_->btnQuery->GetEnabled());
    EXPECT_FALSE(form_->btnDesign->GetEnabled());
    EXPECT_TRUE(form_->btnWebDesign->GetEnabled());
    robot_.Click(*form_->btnPeriod);
    EXPECT_FALSE(form_->btnQuery->GetEnabled());
    EXPECT_FALSE(form_->btnDesign->GetEnabled());
    CloseForm();
    server.Stop();
}

TEST_F(ReportLayerTest, TheCompanysSettingsChooseDateTypesAndTheWebReport) {
    // With SYS026 at "2" and SYS181 at "N", the combo lists only three date types and btnWebDesign
    // is hidden.
    variables_->Values["SYS026"] = "2";
    variables_->Values["SYS181"] = "N";
    Reopen();
    EXPECT_EQ(::kvc::testing::Lines(*form_->cboDateType->GetItems()),
              (std::vector<std::string>{"公历 YYYYMMDD", "公历 MMDDYYYY", "公历 DDMMYYYY"}));
    EXPECT_FALSE(form_->btnWebDesign->GetVisible());

    // A language file that names all five types does not bring the two back.
    UseInterface("437");
    form_ = OpenForm();
    EXPECT_EQ(::kvc::testing::Lines(*form_->cboDateType->GetItems()),
              (std::vector<std::string>{"Gregorian YYYYMMDD", "Gregorian MMDDYYYY",
                                        "Gregorian DDMMYYYY"}));
    EXPECT_EQ(form_->cboDateType->GetItemIndex(), 0);

    // Removing both variables brings back all five types, the last being the ROC format, and shows
    // btnWebDesign again.
    variables_->Values.erase("SYS026");
    variables_->Values.erase("SYS181");
    Reopen();
    EXPECT_EQ(form_->cboDateType->GetItems()->Count(), 5);
    EXPECT_EQ((*form_->cboDateType->GetItems())[4], "ROC YYYMMDD");
    EXPECT_TRUE(form_->btnWebDesign->GetVisible());
}

// Each case reopens with only the report file box checked and clicks the listed boxes in order.
// The flags are 1 for report file, 2 for web page and 3 for both; "web page alone" checks chkHTML
// and then unchecks chkView. Unchecking the last checked box brings information message I;000005.
// The box stays unchecked, but OutputFlags stays 1.
TEST_F(ReportLayerTest, AtLeastOneOutputKindStaysAndTheRequestSaysWhich) {
    struct Case {
        const char* what;
        std::vector<controls::TBitCheckBox * TfrmRptTest::*> clicks;
        std::int32_t flags;
        bool refused;
    };
    const Case cases[] = {
        {"report file", {}, 1, false},
        {"report file and web page", {&TfrmRptTest::chkHTML}, 3, false},
        {"web page alone", {&TfrmRptTest::chkHTML, &TfrmRptTest::chkView}, 2, false},
        {"the last box unchecked", {&TfrmRptTest::chkView}, 1, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Reopen();
        robot_.ClickTab(*form_->tsOption2);
        for (auto box : k.clicks) {
            robot_.Click(*(form_->*box));
        }
        const auto& log = Responder().Log();
        if (k.refused) {
            ASSERT_EQ(log.size(), 1u);
            EXPECT_EQ(log[0].messageId, "I;000005");
            EXPECT_EQ(log[0].type, mtInformation);
            EXPECT_EQ(log[0].text, "请至少选择一种报表生成方式。");
            EXPECT_FALSE(form_->chkView->GetChecked()) << "the box stays as clicked";
        } else {
            EXPECT_TRUE(log.empty());
        }
        EXPECT_EQ(form_->OutputFlags, k.flags);
        Responder().ClearLog();
        robot_.Click(*form_->btnOk);
        // OK queues a job. Element 13 of its header carries the flags and element 14 is empty.
        // Element 2 holds 14, which matches both the header's high bound and HeaderLength.
        const std::vector<erp::JobRecord> jobs = Jobs();
        ASSERT_FALSE(jobs.empty());
        const Variant header = Received(jobs.back())[0];
        EXPECT_EQ(header[13].AsInteger(), k.flags);
        EXPECT_EQ(Text(header[14]), "");
        EXPECT_EQ(header[2].AsInteger(), 14);
        EXPECT_EQ(VarArrayHighBound(header, 1), 14);
    }
}

// The footer defaults are loaded, the every-page footer box is checked, date type item 4 is chosen
// and the third sign-off line is changed before OK. Element 1 of the request holds label pairs
// (caption, control name) and element 2 holds the values.
TEST_F(ReportLayerTest, TheFrameworkConditionsCloseTheRequest) {
    validator_->Rows[{"CMSMT", "01", "WVTR57"}] = NoteDefaults("Y", "Y");
    Reopen();
    robot_.ClickTab(*form_->tsOption2);
    robot_.Click(*form_->chkNoteEPPrint);
    robot_.ChooseItem(*form_->cboDateType, 4);
    form_->edSignIn3->SetText("总经理");
    robot_.Click(*form_->btnOk);

    const std::vector<erp::JobRecord> jobs = Jobs();
    ASSERT_EQ(jobs.size(), 1u);
    const Variant request = Received(jobs[0]);
    const Variant& labels = request[1];
    const Variant& values = request[2];
    const int n = TfrmRptTest::kConditions + 4;
    ASSERT_EQ(VarArrayHighBound(values, 1), n);
    EXPECT_EQ(Text(labels[n - 3][0]), "签核");
    EXPECT_EQ(Text(labels[n - 3][1]), "grpSignIn");
    EXPECT_EQ(Text(labels[n - 2][0]), "页脚");
    EXPECT_EQ(Text(labels[n - 2][1]), "grpNote");
    EXPECT_EQ(Text(labels[n - 1][0]), "日期类型");
    EXPECT_EQ(Text(labels[n - 1][1]), "cboDateType");
    EXPECT_EQ(Text(labels[n][1]), "edPrintDate");

    // The sign-off value is caption, every-page flag, code and then its three lines at 3 to 5, so
    // the edited third line is element 5. Its flag is false although the row says "Y", because
    // only the checkbox counts. The footer's flag is true from the click.
    const Variant& signIn = values[n - 3];
    EXPECT_EQ(Text(signIn[0]), "每页打印签核");
    EXPECT_EQ(signIn[1], Variant(false));
    EXPECT_EQ(Text(signIn[2]), "S01");
    EXPECT_EQ(Text(signIn[3]), "制表");
    EXPECT_EQ(Text(signIn[5]), "总经理");
    const Variant& footer = values[n - 2];
    EXPECT_EQ(Text(footer[0]), "每页打印页脚");
    EXPECT_EQ(footer[1], Variant(true));
    EXPECT_EQ(Text(footer[2]), "F01");
    EXPECT_EQ(Text(footer[4]), "第二页脚");
    // The chosen item 4 is sent as 5, together with its caption.
    EXPECT_EQ(values[n - 1][0].AsInteger(), 5);
    EXPECT_EQ(Text(values[n - 1][1]), "民国年 YYYMMDD");
}

// DefaultKind "F" set before launch raises the tail from 4 to 7. Three more conditions, sFont,
// sFontSize and sRepWidth, come right before the sign-off, and header element 9 carries "F". The
// font follows the interface: 936 gives 宋体 and 950 gives MingLiU. Size and width are sent as 0,
// and btnQuery is hidden.
TEST_F(ReportLayerTest, AReportOfKindFSendsItsPrintFont) {
    struct Case {
        const char* ui;
        const char* font;
    };
    for (const Case& k : {Case{"936", "宋体"}, Case{"950", "MingLiU"}}) {
        SCOPED_TRACE(k.ui);
        UseInterface(k.ui);
        BeforeLaunch = [](TfrmRptTest& form) { form.DefaultKind = "F"; };
        form_ = OpenForm();
        EXPECT_EQ(form_->TailCount, 7);
        EXPECT_EQ(form_->ConditionCount, TfrmRptTest::kConditions + 7);
        EXPECT_FALSE(form_->btnQuery->GetVisible());
        EXPECT_EQ(form_->PrintFontName, k.font);
        robot_.Click(*form_->btnOk);
        const Variant request = Received(Jobs().back());
        const int n = TfrmRptTest::kConditions + 7;
        EXPECT_EQ(Text(request[0][9]), "F");
        EXPECT_EQ(Text(request[1][n - 6][1]), "sFont");
        EXPECT_EQ(Text(request[1][n - 5][1]), "sFontSize");
        EXPECT_EQ(Text(request[1][n - 4][1]), "sRepWidth");
        EXPECT_EQ(Text(request[2][n - 6]), k.font);
        EXPECT_EQ(request[2][n - 5].AsInteger(), 0);
        EXPECT_EQ(request[2][n - 4].AsInteger(), 0);
        EXPECT_EQ(Text(request[1][n - 3][1]), "grpSignIn");
    }
    // The labels in the user's language.
    UseInterface("936");
    BeforeLaunch = [](TfrmRptTest& form) { form.DefaultKind = "F"; };
    form_ = OpenForm();
    robot_.Click(*form_->btnOk);
    // The labels come from the request of the form just opened under 936, and the new conditions'
    // captions are in that language.
    const Variant labels = Received(Jobs().back())[1];
    const int n = TfrmRptTest::kConditions + 7;
    EXPECT_EQ(Text(labels[n - 6][0]), "字型");
    EXPECT_EQ(Text(labels[n - 5][0]), "字型大小");
    EXPECT_EQ(Text(labels[n - 4][0]), "报表可印宽度");
}

// Footer codes are looked up with the key "1|code" and sign-off codes with "2|code". Typing a
// known code and tabbing out fills the first line without a message.
TEST_F(ReportLayerTest, AChangedCodeBringsItsLinesAnUnknownOneIsRefused) {
    validator_->Rows[{"CMSMS", "01", "1|F02"}] = VarArrayOf({"F02", "甲", "乙", "丙"});
    validator_->Rows[{"CMSMS", "01", "2|S02"}] = VarArrayOf({"S02", "制", "审", "准"});
    robot_.ClickTab(*form_->tsOption2);
    struct Case {
        TEdit* TfrmRptTest::*code;
        TEdit* TfrmRptTest::*first;
        const char* known;
        const char* line;
        const char* refusal;
    };
    const Case cases[] = {
        {&TfrmRptTest::edNoteID, &TfrmRptTest::edNote1, "F02", "甲", "页脚设置中没有这个编号。"},
        {&TfrmRptTest::edSignInID, &TfrmRptTest::edSignIn1, "S02", "制",
         "签核设置中没有这个编号。"},
    };
    for (const Case& k : cases) {
        TEdit& code = *(form_->*k.code);
        TEdit& first = *(form_->*k.first);
        SCOPED_TRACE(code.GetName());
        robot_.Focus(code);
        robot_.Type(k.known);
        robot_.Press(VK_TAB);
        EXPECT_EQ(code.GetText(), k.known);
        EXPECT_EQ(first.GetText(), k.line);
        EXPECT_TRUE(Responder().Log().empty());

        // Unchanged: not looked up again.
        const std::size_t asked = validator_->Asked.size();
        robot_.Focus(code);
        robot_.Press(VK_TAB);
        EXPECT_EQ(validator_->Asked.size(), asked);

        // An unknown code brings warning W;000004, made of the shared text followed by the field's
        // own refusal. Focus returns to the code, and both the code and the first line are
        // cleared. Tabbing out of the now empty field gives no message.
        robot_.Focus(code);
        code.SetText("");
        robot_.Type("X99");
        robot_.Press(VK_TAB);
        ASSERT_EQ(Responder().Log().size(), 1u);
        EXPECT_EQ(Responder().Log()[0].messageId, "W;000004");
        EXPECT_EQ(Responder().Log()[0].text, std::string("输入的编号无效。") + k.refusal);
        EXPECT_EQ(form_->GetActiveControl(), &code) << "the focus goes back";
        EXPECT_EQ(code.GetText(), "");
        EXPECT_EQ(first.GetText(), "");
        Responder().ClearLog();
        robot_.Press(VK_TAB);
        EXPECT_TRUE(Responder().Log().empty()) << "an empty code is no footer";
    }
}

// The window always returns one row. Code and lines are taken from elements 0 and 2 to 4, and
// element 1 is not shown in any field. The request names table CMSMS with "01", a filter whose
// first element is "1" for footers, and false.
TEST_F(ReportLayerTest, TheLookupFillsTheCodeAndItsLinesUnlessTheProgramFixesThem) {
    auto window = std::make_shared<framework::testing::TestF2Window>();
    window->Chosen = VarArrayOf({VarArrayOf({"F07", "七号", "行一", "行二", "行三"})});
    app_->F2Window = Variant(std::static_pointer_cast<Dispatch>(window));
    Reopen();
    robot_.ClickTab(*form_->tsOption2);
    robot_.Focus(*form_->edNoteID);
    robot_.Press(VK_F2);
    ASSERT_EQ(window->Requests.size(), 1u);
    const Variant& asked = window->Requests[0];
    EXPECT_EQ(Text(asked[0]), "CMSMS");
    EXPECT_EQ(Text(asked[1]), "01");
    EXPECT_EQ(Text(asked[2][0]), "1");
    EXPECT_EQ(asked[3], Variant(false));
    EXPECT_EQ(form_->edNoteID->GetText(), "F07");
    EXPECT_EQ(form_->edNote1->GetText(), "行一");
    EXPECT_EQ(form_->edNote3->GetText(), "行三");
    const std::size_t queried = validator_->Asked.size();
    robot_.Press(VK_TAB);
    EXPECT_EQ(validator_->Asked.size(), queried) << "the chosen code is not looked up again";

    // btnSignIn asks with "2". The same canned row still fills edSignInID with F07, because the
    // test window ignores the filter.
    form_->btnSignIn->Click();
    ASSERT_EQ(window->Requests.size(), 2u);
    EXPECT_EQ(Text(window->Requests[1][2][0]), "2");
    EXPECT_EQ(form_->edSignInID->GetText(), "F07");

    // A footer the program fixes is not replaced by a lookup.
    validator_->Rows[{"CMSMT", "01", "WVTR57"}] = NoteDefaults("N", "Y");
    Reopen();
    robot_.ClickTab(*form_->tsOption2);
    robot_.Focus(*form_->edNoteID);
    robot_.Press(VK_F2);
    EXPECT_EQ(window->Requests.size(), 2u);
    EXPECT_EQ(form_->edNoteID->GetText(), "F01");
}

TEST_F(ReportLayerTest, SchemesKeepTheFooterAndTheSignOff) {
    // After edWarehouse, the footer and the sign-off each add their code text, every-page checkbox
    // and three lines, in that order.
    EXPECT_EQ(form_->SchemeProperties,
              "edWarehouse.text;"
              "edNoteID.text;chkNoteEPPrint.checked;edNote1.text;edNote2.text;edNote3.text;"
              "edSignInID.text;chkSignInEPPrint.checked;edSignIn1.text;edSignIn2.text;"
              "edSignIn3.text;");
}

TEST_F(ReportLayerTest, TheWindowSpeaksTheUsersLanguage) {
    struct Case {
        const char* ui;
        const char* query;
        const char* footer;
        const char* dateType;
    };
    for (const Case& k : {Case{"437", "Query", "Page footer", "Gregorian YYYYMMDD"},
                          Case{"950", "直接查詢", "頁尾", "西元 YYYYMMDD"}}) {
        SCOPED_TRACE(k.ui);
        UseInterface(k.ui);
        form_ = OpenForm();
        EXPECT_EQ(form_->btnQuery->GetCaption(), k.query);
        EXPECT_EQ(form_->grpNote->GetCaption(), k.footer);
        EXPECT_EQ(form_->cboDateType->GetText(), k.dateType);
    }
    // The form open at this point is the 950 one, so the key sFailedOpenRep in section TfrmBaseRpt
    // comes back in Traditional characters, not as the default passed in.
    EXPECT_EQ(form_->LangText("TfrmBaseRpt", "sFailedOpenRep", true, "开启报表失败! "),
              "開啟報表失敗! ");
}

} // namespace
} // namespace kvc::run::testing
