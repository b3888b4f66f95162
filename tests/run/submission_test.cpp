// The submission as the user makes it: conditions typed, the run moment set
// on the system page, OK or one of its menu's choices clicked; the report
// server is the real one in process, over a socket where it goes away, and a
// scripted one where it must answer what the real one never does.
#include "controls/bit_check_box.h"
#include "controls/glyph_buttons.h"
#include "controls/kv_radio.h"
#include "remote/rpc_server.h"
#include "remote/socket_connection.h"
#include "run_fixture.h"
#include "services/utilities/code_page_texts.h"
#include "toolkit/controls/bit_btn.h"
#include "toolkit/controls/mask_edit.h"
#include "toolkit/controls/menus.h"
#include "toolkit/controls/speed_button.h"
#include "toolkit/controls/spin_edit.h"

#include <gtest/gtest.h>

namespace kvc::run::testing {
namespace {

using SubmissionTest = RunFormTest;

// Passes erp::TextOf a description of what is being read along with the value.
std::string Text(const Variant& value) {
    return erp::TextOf(value, "a text of the request");
}

// The user's date format, as the company's system variables give it. While
// the condition form still keeps the format in fields of its own, they are
// set as well.
template <class Form> void UseDateFormat(Form& form, int code, const std::string& separator) {
    // The format code goes in Sys001 and the separator in Sys002, each as name=value.
    form.SystemInfo = {"Sys001=" + std::to_string(code), "Sys002=" + separator};
    // The requires-expression is checked at compile time, so a form without DateFormatCode and
    // DateSeparatorText still compiles and gets SystemInfo only.
    if constexpr (requires { form.DateFormatCode = code; }) {
        form.DateFormatCode = code;
        form.DateSeparatorText = separator;
    }
}

// A table of one row and one column, as a two-dimensional array.
Variant Table(const char* cell) {
    // Bounds {0, 0, 0, 0} give one row and one column, each indexed from 0, so table(0, 0) is the
    // only cell.
    Variant table = VarArrayCreate({0, 0, 0, 0});
    table(0, 0) = cell;
    return table;
}

TEST_F(SubmissionTest, AQueuedRunIsAcceptedAndTheFormCloses) {
    TypeWarehouse("成品仓");
    // No run mode is chosen, so OK sends the form's default, a queued job.
    robot_.Click(*form_->btnOk);

    const std::vector<erp::JobRecord> jobs = Jobs();
    ASSERT_EQ(jobs.size(), 1u);
    const erp::JobRecord& job = jobs[0];
    EXPECT_EQ(job.runMode, rmJobQueue);
    EXPECT_EQ(job.startMoment, Moment());
    ASSERT_EQ(Responder().Log().size(), 1u);
    EXPECT_EQ(Responder().Log()[0].type, mtInformation);
    EXPECT_EQ(Responder().Log()[0].text, "作业已送出，作业编号：" + job.jobNumber);
    EXPECT_EQ(form_->ResultCode, 1);
    EXPECT_EQ(form_->ResultValue, Variant(job.jobNumber));

    // The server reads texts of code page 936.
    const Variant request = Received(job);
    const Variant& header = request[0];
    EXPECT_EQ(header[2].AsInteger(), 12);
    EXPECT_EQ(Text(header[9]), "R");
    EXPECT_EQ(header[10].AsInteger(), rmJobQueue);
    EXPECT_EQ(header[11].AsDate(), Moment());
    EXPECT_EQ(Text(header[12]), "") << "no notice asked for";
    // The value is sent as ANSI bytes, not as a wide string: the code page 936 encoding of the
    // typed text.
    EXPECT_EQ(request[2][1].Kind(), VariantKind::AnsiStr);
    EXPECT_EQ(request[2][1].AnsiBytes(), services::WideToAnsi("成品仓", 936));
    EXPECT_EQ(Text(request[1][1][0]), "仓库");

    EXPECT_FALSE(FormAlive()) << "closed and freed after the run";
}

TEST_F(SubmissionTest, EachRunModeSendsItsModeAndStartMoment) {
    struct Case {
        const char* what;
        std::function<void()> choose;
        int mode;
        TDateTime start;
    };
    // The queue case does nothing and relies on queue being the default. "now" picks the real-time
    // radio on the second tab.
    const Case cases[] = {
        {"queue", [] {}, rmJobQueue, Moment()},
        {"now",
         [this] {
             robot_.ClickTab(*form_->tsOption2);
             robot_.Click(*form_->rdoRealTime);
         },
         rmNow, Moment()},
        {"at a moment", [this] { TypeStart("2024/05/20", 8, 30, 15); }, rmAtTime,
         EncodeDate(2024, 5, 20) + EncodeTime(8, 30, 15, 0)},
        {"at a moment, day first",
         [this] {
             // Format 3 with a "." separator reads "01.06.2024" day first, so the expected start
             // is 1 June 2024 and not 6 January.
             UseDateFormat(*form_, 3, ".");
             TypeStart("01.06.2024", 23, 0, 5);
         },
         rmAtTime, EncodeDate(2024, 6, 1) + EncodeTime(23, 0, 5, 0)},
    };
    // The store keeps jobs across cases, so sent is the total expected after each OK.
    std::size_t sent = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A fresh form per case keeps the previous case's mode and start moment from carrying
        // over.
        CloseForm();
        form_ = OpenForm();
        TypeWarehouse("W01");
        k.choose();
        robot_.Click(*form_->btnOk);
        const std::vector<erp::JobRecord> jobs = Jobs();
        ASSERT_EQ(jobs.size(), ++sent);
        EXPECT_EQ(jobs.back().runMode, k.mode);
        EXPECT_EQ(jobs.back().startMoment, k.start);
        EXPECT_EQ(Received(jobs.back())[0][10].AsInteger(), k.mode);
    }
}

// The real server refuses a request without a company, and says why.
TEST_F(SubmissionTest, ARefusedRequestShowsTheServersReasonAndTheFormStaysOpen) {
    // With no company the in-process server refuses the request.
    form_->CompanyID.clear();
    TypeWarehouse("W01");
    robot_.Click(*form_->btnOk);

    EXPECT_TRUE(Jobs().empty());
    ASSERT_EQ(Responder().Log().size(), 1u);
    EXPECT_EQ(Responder().Log()[0].type, mtError);
    EXPECT_EQ(Responder().Log()[0].text,
              "报表服务器未接受此作业：Bad request: the company is empty");
    EXPECT_TRUE(FormAlive());
    EXPECT_TRUE(form_->GetVisible());
    EXPECT_EQ(form_->ResultCode, 0);
    EXPECT_TRUE(form_->ResultValue.IsEmpty());
    EXPECT_EQ(form_->edWarehouse->GetText(), "W01");
}

TEST_F(SubmissionTest, TheReasonOfARefusalIsNeverEmpty) {
    struct Case {
        const char* what;
        const char* answer;
        const char* raise;
        const char* description;
        const char* descriptRaise;
        const char* reason;
        int descriptCalls;
    };
    // Columns: the server's answer or the text it raises, its description or the text that call
    // raises, the expected reason, and how often the description is asked for. A lower-case
    // "error" still counts as a refusal. A blank description becomes the fixed fallback. A ";" in
    // the reason is shown as ",". When the call itself raises, its text is the reason and the
    // description is never asked for.
    const Case cases[] = {
        {"answered in lower case", "error", "", "磁盘已满", "", "磁盘已满", 1},
        {"no description", "ERROR", "", "  ", "", "服务器没有说明原因", 1},
        {"the description fails", "ERROR", "", "", "会话已结束", "会话已结束", 1},
        // After a failed call the server's last description is an old one.
        {"the call fails", "", "链接中断", "上次的原因", "", "链接中断", 0},
        {"a list separator in it", "ERROR", "", "甲;乙", "", "甲,乙", 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto server = std::make_shared<TestReportServer>();
        server->Answer = k.answer;
        server->Raise = k.raise;
        server->Description = k.description;
        server->DescriptRaise = k.descriptRaise;
        CloseForm();
        // OpenForm(server) connects the form to the scripted server instead of the real one.
        form_ = OpenForm(server);
        TypeWarehouse("W01");
        robot_.Click(*form_->btnOk);
        // Each OK sends exactly one request, refused or not.
        ASSERT_EQ(server->Requests.size(), 1u);
        EXPECT_EQ(server->DescriptCalls, k.descriptCalls);
        ASSERT_EQ(Dialogs().size(), 1u);
        EXPECT_EQ(Dialogs()[0], std::string("报表服务器未接受此作业：") + k.reason);
        EXPECT_EQ(form_->ResultCode, 0);
        EXPECT_TRUE(FormAlive());
    }
}

TEST_F(SubmissionTest, KeepingTheFormOpenLetsASecondOkSendASecondRequest) {
    TypeWarehouse("W01");
    robot_.Click(*form_->btnSpd);
    TPopupMenu& menu = *form_->pmOKExit;
    ASSERT_TRUE(menu.IsPopped());
    int x = 0;
    // The menu is expected at the button's bottom-left corner: client point (0, height) converted
    // to screen coordinates.
    int y = form_->btnOk->GetHeight();
    ClientToScreen(*form_->btnOk, x, y);
    EXPECT_EQ(menu.PopupX(), x);
    EXPECT_EQ(menu.PopupY(), y);
    // This item submits and keeps the form open.
    menu.ChooseItem(*form_->miOKNoExit);

    ASSERT_EQ(Jobs().size(), 1u);
    EXPECT_TRUE(FormAlive());
    EXPECT_EQ(form_->ResultValue, Variant(Jobs()[0].jobNumber));

    // The choice holds for OK itself.
    TypeWarehouse("W02");
    // A new value and a new job number show that the second request was built afresh from the
    // form.
    robot_.Click(*form_->btnOk);
    std::vector<erp::JobRecord> jobs = Jobs();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_NE(jobs[1].jobNumber, jobs[0].jobNumber);
    EXPECT_EQ(Text(Received(jobs[1])[2][1]), "W02");
    EXPECT_TRUE(FormAlive());
    EXPECT_EQ(form_->ResultCode, 1);
    EXPECT_EQ(form_->ResultValue, Variant(jobs[1].jobNumber));
    // One confirmation dialog per accepted job: two so far.
    EXPECT_EQ(Dialogs().size(), 2u);

    robot_.Click(*form_->btnSpd);
    // The exiting item submits a third job and closes the form.
    menu.ChooseItem(*form_->miOKExit);
    EXPECT_EQ(Jobs().size(), 3u);
    EXPECT_FALSE(FormAlive());
}

TEST_F(SubmissionTest, AStartThatIsNoDateStopsTheRunWithNothingSent) {
    const std::string message = "日期不正确，请重新输入。请检查指定的生成日期/时间（时:分:秒）。";
    // An empty date is the required-field check's to refuse (letters never
    // reach the date field, its mask takes digits only). A date put in the
    // field without the user leaving it (a preset, a saved scheme) reaches
    // the run, which refuses the start moment with its own text.
    for (const char* date :
         {"0/0/0", "2024/13/01", "2024/02/30", "24/05/20", "1752/12/31", "2024/05"}) {
        SCOPED_TRACE(date);
        CloseForm();
        form_ = OpenForm();
        TypeStart("2024/05/20", 8, 0, 0);
        TypeWarehouse("W01");
        // SetText puts the date in without the focus leaving the field, so the run is what checks
        // it.
        form_->edDate->SetText(date);
        // The log is cleared so that only the run's own message is counted.
        Responder().ClearLog();
        robot_.Click(*form_->btnOk);
        EXPECT_TRUE(Jobs().empty());
        ASSERT_EQ(Responder().Log().size(), 1u);
        EXPECT_EQ(Responder().Log().back().type, mtError);
        EXPECT_EQ(Responder().Log().back().text, message);
        EXPECT_TRUE(FormAlive());
        EXPECT_EQ(form_->ResultCode, 0);
        // The run writes its refusal to the code log as E;000005.
        EXPECT_NE(form_->CodeLog().find("E;000005;请检查"), std::string::npos);
    }
}

TEST_F(SubmissionTest, ATypedStartThatIsNoDateIsRefusedOnTheWayToOk) {
    // The date field's own check refuses the date as the press on OK moves
    // the focus; the focus stays in the date and the press does not run.
    TypeWarehouse("W01");
    TypeStart("2024/13/01", 8, 0, 0);
    Responder().ClearLog();
    robot_.Click(*form_->btnOk);
    EXPECT_TRUE(Jobs().empty());
    ASSERT_EQ(Responder().Log().size(), 1u);
    EXPECT_EQ(Responder().Log().back().type, mtError);
    // The focus stays in the date field and the code log has no E;000005, so the run never
    // started.
    EXPECT_EQ(form_->GetActiveControl(), form_->edDate);
    EXPECT_EQ(form_->CodeLog().find("E;000005;请检查"), std::string::npos);
}

TEST_F(SubmissionTest, AServerThatWentAwayLosesNothingTheUserTyped) {
    // A real RPC server hosts ReportCounter over the fixture's store. The form's socket goes
    // straight to its local port with no object broker.
    auto server = std::make_unique<remote::RpcServer>();
    server->Host(erp::kReportCounterProgId, [store = store_] {
        return std::shared_ptr<Dispatch>(std::make_shared<erp::ReportCounter>(store));
    });
    server->Start();
    remote::TSocketConnection& connection = *form_->MainMidas;
    connection.SetObjectBroker(nullptr);
    connection.SetAddress("127.0.0.1");
    connection.SetPort(server->Port());
    form_->SetServerName(&connection);
    connection.Open();
    form_->ServerObject = connection.AppServer();

    TypeWarehouse("成品仓");
    TypeStart("2024/05/20", 8, 30, 0);
    // The server is stopped and destroyed before OK, so the call fails on the socket.
    server->Stop();
    server.reset();
    robot_.Click(*form_->btnOk);

    EXPECT_TRUE(Jobs().empty());
    ASSERT_EQ(Responder().Log().size(), 1u);
    const TDialogRecord& shown = Responder().Log()[0];
    EXPECT_EQ(shown.type, mtError);
    const std::string prefix = "报表服务器未接受此作业：";
    // rfind(prefix, 0) == 0 means the text starts with the prefix. The reason comes from the
    // failed call, so only its presence is checked.
    ASSERT_EQ(shown.text.rfind(prefix, 0), 0u) << shown.text;
    EXPECT_GT(shown.text.size(), prefix.size()) << "the reason is told";
    EXPECT_TRUE(FormAlive());
    EXPECT_EQ(form_->ResultCode, 0);
    EXPECT_EQ(form_->edWarehouse->GetText(), "成品仓");
    // The run mode, date, hour and minute all survive the failure along with the warehouse.
    EXPECT_TRUE(form_->rdoExceptTime->GetChecked());
    EXPECT_EQ(form_->edDate->GetText(), "2024/05/20");
    EXPECT_EQ(form_->edHour->GetText(), "8");
    EXPECT_EQ(form_->edMin->GetText(), "30");
}

// A host preset of mode 2 runs the report with the confirmation recorded only.
TEST_F(SubmissionTest, APresetRunRecordsTheConfirmationWithoutShowingIt) {
    form_->edWarehouse->SetText("W09");
    const Variant names = VarArrayOf({VarArrayOf({"仓库", "edWarehouse"})});
    const Variant conditions = VarArrayOf({names, VarArrayOf({"W09"})});
    // The preset nests: true, then an array of mode 2 and a further array of true and the
    // conditions. The conditions pair caption/control-name pairs with their values.
    form_->ApplyPreset(VarArrayOf({true, VarArrayOf({2, VarArrayOf({true, conditions})})}));

    const std::vector<erp::JobRecord> jobs = Jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_TRUE(Dialogs().empty());
    // The confirmation goes to the code log as I;-000004 plus the job number instead of a dialog.
    EXPECT_NE(form_->CodeLog().find("I;-000004;" + jobs[0].jobNumber), std::string::npos)
        << form_->CodeLog();
    EXPECT_EQ(form_->ResultCode, 1);
    EXPECT_FALSE(FormAlive());
}

TEST_F(SubmissionTest, CancelClosesTheFormAsCancelled) {
    robot_.Click(*form_->btnCancel);
    // Across these tests ResultCode is 0 when nothing was run, 1 after a submission and 2 after
    // Cancel.
    EXPECT_EQ(form_->ResultCode, 2);
    EXPECT_TRUE(Jobs().empty());
    EXPECT_FALSE(FormAlive());
}

// --- The completion notice ---

TEST_F(SubmissionTest, ANoticeWithoutChosenRecipientsGoesToTheUser) {
    // The notice sent when no recipients are chosen travels in header slot 12.
    const std::string own = R"(<?xml version="1.0" encoding="GB2312"?>)"
                            R"(<Root><R1 ID="796" Name="" Type="5" Msg="YNN"/></Root>)";
    robot_.ClickTab(*form_->tsOption2);
    EXPECT_FALSE(form_->btnNotify->GetEnabled());
    robot_.Click(*form_->chkNotify);
    EXPECT_TRUE(form_->btnNotify->GetEnabled());
    robot_.Click(*form_->btnSpd);
    // Keep-open mode lets three jobs go from one form: notice on, then off, then on again.
    form_->pmOKExit->ChooseItem(*form_->miOKNoExit);

    robot_.Click(*form_->chkNotify);
    EXPECT_FALSE(form_->btnNotify->GetEnabled());
    robot_.Click(*form_->btnOk);
    robot_.Click(*form_->chkNotify);
    robot_.Click(*form_->btnOk);

    const std::vector<erp::JobRecord> jobs = Jobs();
    ASSERT_EQ(jobs.size(), 3u);
    // Jobs 0 and 2 carry the user's own notice; job 1, sent with the box cleared, carries none.
    EXPECT_EQ(Text(Received(jobs[0])[0][12]), own);
    EXPECT_EQ(Text(Received(jobs[1])[0][12]), "");
    EXPECT_EQ(Text(Received(jobs[2])[0][12]), own);
}

TEST_F(SubmissionTest, TheRecipientButtonReadsThePortalSettingsAndKeepsTheRecipients) {
    struct Case {
        const char* what;
        Variant startup;
        Variant service;
        const char* portalStartup;
        const char* portalService;
    };
    const Case cases[] = {
        {"a table", Table("N"), VarArrayOf({VarArrayOf({"http://portal/ws"})}), "N",
         "http://portal/ws"},
        {"rows", VarArrayOf({VarArrayOf({"Y"})}), VarArrayOf({"http://portal/ws2"}), "Y",
         "http://portal/ws2"},
        // Answers that hold no cell keep what was read before.
        {"nothing", Variant::Null(), VarArrayCreate({0, -1}), "Y", "http://portal/ws2"},
        {"no array", Variant("N"), Variant(), "Y", "http://portal/ws2"},
    };
    // SqlCounter answers each known statement from Answers and records every statement it gets.
    auto counter = std::make_shared<SqlCounter>();
    form_->CounterObject = Variant(std::static_pointer_cast<Dispatch>(counter));
    robot_.ClickTab(*form_->tsOption2);
    robot_.Click(*form_->chkNotify);
    // Taken once, so each click can be checked against it for unchanged recipients.
    const std::string recipients = form_->NotifyRecipients;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // "a table" is a single-cell two-dimensional array and "rows" an array of rows; both yield
        // their first cell. The last two cases yield no cell and keep "Y" and ws2 from the case
        // before.
        counter->Answers = {{kPortalStartupSql, k.startup}, {kPortalServiceSql, k.service}};
        robot_.Click(*form_->btnNotify);
        EXPECT_EQ(form_->PortalStartup, k.portalStartup);
        EXPECT_EQ(form_->PortalService, k.portalService);
        EXPECT_EQ(form_->NotifyRecipients, recipients);
    }
    // Each click runs both portal queries, so there are two statements per case.
    EXPECT_EQ(counter->Statements.size(), 2 * std::size(cases));
}

} // namespace
} // namespace kvc::run::testing
