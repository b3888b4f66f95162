// The lookup window service as the plug-in calls it: late-bound, through the
// host-service wrappers, with its answers given by the dialogs.
#include "erp/host/calendar_form.h"
#include "erp/host/f2_window_service.h"
#include "erp/host/lookup_fixture.h"
#include "erp/host/lookup_form.h"
#include "platform/codepage.h"
#include "runtime/clock.h"
#include "runtime/datetime.h"
#include "runtime/variant_array.h"
#include "services/host_services/host_services.h"
#include "toolkit/application.h"
#include "toolkit/testing/robot.h"

#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>

namespace kvc::host {
namespace {

class F2WindowServiceTest : public ::testing::Test {
protected:
    // One shared object serves both ways of calling. service_ is for direct Call and Phrases(),
    // and f2Window_ wraps it as a Dispatch variant so the services:: wrappers reach it late-bound,
    // as the plug-in does.
    F2WindowServiceTest() {
        auto object = std::make_shared<F2WindowService>(source_, answers_, "CHS");
        service_ = object;
        f2Window_ = Variant(std::static_pointer_cast<Dispatch>(object));
    }

    // A lookup of the items, as the condition forms send it.
    static services::F2Request ItemRequest(bool multiple) {
        // The condition is a one-element variant array, and the company, database and user are the
        // values the source is later checked to receive.
        services::F2Request request;
        request.Table = "INVMB";
        request.QueryNumber = "01";
        request.Condition = VarArrayOf({"1"});
        request.MultipleChoice = multiple;
        request.ExtraText = "";
        request.CompanyID = "KVC";
        request.DatabaseID = "DEMO";
        request.UserID = "DS";
        return request;
    }

    testing::ItemSource source_;
    DialogAnswers answers_;
    std::shared_ptr<F2WindowService> service_;
    Variant f2Window_;
    TRobot robot_;
};

TEST_F(F2WindowServiceTest, F2GetDataAnswersTheChosenRowsAsArraysOfTheirColumns) {
    // A pick may name a row by its first-column text ("C-0007") or by its index (0). Either way
    // the answer lists the rows in list order, not in pick order.
    answers_.picks.push_back(VarArrayOf({"C-0007", 0}));
    const std::optional<Variant> answer = services::F2GetData(f2Window_, ItemRequest(true));
    ASSERT_TRUE(answer);
    // Rows in list order from 0, each with every column from 0.
    ASSERT_EQ(VarArrayDimCount(*answer), 1);
    EXPECT_EQ(VarArrayLowBound(*answer, 1), 0);
    ASSERT_EQ(VarArrayHighBound(*answer, 1), 1);
    EXPECT_EQ((*answer)[0], VarArrayOf({"A-1001", "钢板", "张"}));
    EXPECT_EQ((*answer)[1], VarArrayOf({"C-0007", "外壳", "个"}));
    // Each lookup takes exactly one queued pick off the front.
    EXPECT_TRUE(answers_.picks.empty());

    // As the panels read a single lookup: element [0][0].
    answers_.picks.push_back(VarArrayOf({2}));
    // With multiple choice off, one pick gives a one-row answer, and index 2 is the row whose
    // first column is "a-1002".
    const Variant single = *services::F2GetData(f2Window_, ItemRequest(false));
    EXPECT_EQ(single[0][0].AsString(), "a-1002");
    EXPECT_EQ(VarArrayHighBound(single, 1), 0);
}

TEST_F(F2WindowServiceTest, NothingChosenAnswersUnassigned) {
    // An empty pick array is a chosen-nothing answer, so the result is an empty variant, not an
    // empty array.
    answers_.picks.push_back(VarArrayOf(std::vector<Variant>{}));
    EXPECT_TRUE(services::F2GetData(f2Window_, ItemRequest(true))->IsEmpty());
    // A person's Esc gives the same.
    robot_.OnNextModal([&](TCustomForm&) { robot_.Press(VK_ESCAPE); });
    EXPECT_TRUE(services::F2GetData(f2Window_, ItemRequest(false))->IsEmpty());
}

TEST_F(F2WindowServiceTest, TheLookupSourceIsAskedWhatTheRequestSays) {
    services::F2Request request = ItemRequest(true);
    // Conditions may arrive as ANSI text in code page 936. The service turns them into UTF-8 and
    // joins the elements with \x03, so the trailing empty element leaves a trailing separator.
    request.Condition = VarArrayOf({"5101", Variant::Ansi(Utf8ToCodePage("总仓", 936), 936), ""});
    request.ExtraText = Variant::Ansi(Utf8ToCodePage("钢", 936));
    request.DataRestriction = "Y";
    answers_.picks.push_back(VarArrayOf({0}));
    services::F2GetData(f2Window_, request);
    ASSERT_EQ(source_.asked.size(), 1u);
    const LookupRequest& asked = source_.asked[0];
    EXPECT_EQ(asked.table, "INVMB");
    EXPECT_EQ(asked.queryNumber, "01");
    EXPECT_EQ(asked.condition, "5101\x03总仓\x03");
    EXPECT_EQ(asked.extra, "钢");
    // MultipleChoice reaches the source as LookupRequest::multiple.
    EXPECT_TRUE(asked.multiple);
    EXPECT_EQ(asked.companyID, "KVC");
    EXPECT_EQ(asked.databaseID, "DEMO");
    EXPECT_EQ(asked.userID, "DS");
    EXPECT_EQ(asked.dataRestriction, "Y");
}

TEST_F(F2WindowServiceTest, EditionSevenRequestsEndAtTheRightFlags) {
    // The request travels as the flat variant array that the wrappers build.
    Variant request = ItemRequest(false).ToArray();
    // Redimensioned to a high bound of 16, leaving 17 elements. The call is still taken, but the
    // user ID, which lay beyond them, reaches the source as empty.
    VarArrayRedim(request, 16);
    answers_.picks.push_back(VarArrayOf({1}));
    const Variant answer = service_->Call("F2GetData", {request});
    EXPECT_EQ(answer[0][0].AsString(), "B-2040");
    EXPECT_EQ(source_.asked.back().userID, "");

    // With only 5 elements the call is refused as an EOleError carrying the size rule.
    VarArrayRedim(request, 4);
    try {
        service_->Call("F2GetData", {request});
        ADD_FAILURE() << "a short request was taken";
    } catch (const EOleError& error) {
        EXPECT_EQ(error.Message(), "F2GetData takes an array of at least 17 elements");
    }
}

TEST_F(F2WindowServiceTest, FailuresReachTheCallerAsAutomationErrors) {
    struct Case {
        const char* name;
        std::string table;
        Variant pick;
        const char* message;
    };
    const Case cases[] = {
        {"no such lookup", "XXX", VarArrayOf({0}), "No lookup XXX 01"},
        {"no such row", "INVMB", VarArrayOf({"Z-9"}),
         "The lookup window has no row whose first column is \"Z-9\""},
    };
    for (const Case& c : cases) {
        // assign replaces the whole queue, so each case starts with exactly its own pick.
        answers_.picks.assign({c.pick});
        services::F2Request request = ItemRequest(false);
        request.Table = c.table;
        try {
            services::F2GetData(f2Window_, request);
            ADD_FAILURE() << c.name << ": nothing raised";
        } catch (const EOleError& error) {
            EXPECT_EQ(error.Message(), c.message) << c.name;
        }
    }
    // A lookup that failed before its window opened left its answer queued.
    answers_.picks.assign({VarArrayOf({0})});
    services::F2Request unknown = ItemRequest(false);
    unknown.Table = "XXX";
    EXPECT_THROW(services::F2GetData(f2Window_, unknown), EOleError);
    EXPECT_EQ(answers_.picks.size(), 1u);

    // With no pick queued and no robot handler set, the lookup raises instead of waiting on a
    // dialog.
    answers_.picks.clear();
    try {
        services::F2GetData(f2Window_, ItemRequest(false));
        ADD_FAILURE() << "no answer: nothing raised";
    } catch (const EOleError& error) {
        EXPECT_EQ(error.Message(), "no scripted answer for the lookup window");
    }
}

// The caller may take a failed lookup for no answer; the script's runner
// learns from the answers which scripted answers could not be given.
TEST_F(F2WindowServiceTest, ScriptedAnswersThatCannotBeGivenAreNoted) {
    services::F2Request unknown = ItemRequest(false);
    unknown.Table = "XXX";
    answers_.picks.assign({VarArrayOf({0})});
    EXPECT_THROW(services::F2GetData(f2Window_, unknown), EOleError);
    // An unknown lookup is not noted as a failure, because its scripted answer was never used.
    EXPECT_TRUE(answers_.failures.empty()) << "a lookup the source does not know";

    answers_.picks.assign({VarArrayOf({"Z-9"})});
    EXPECT_THROW(services::F2GetData(f2Window_, ItemRequest(false)), EOleError);
    answers_.picks.clear();
    // A date pick with no queued date fails the same way. Its message joins the failures queue in
    // call order, after the unmatched row.
    EXPECT_THROW(services::ShowInputDay(f2Window_, false, "20240507", "DEMO"), EOleError);
    EXPECT_EQ(answers_.failures,
              std::deque<std::string>({"The lookup window has no row whose first column is \"Z-9\"",
                                       "no scripted answer for the date pick"}));
}

// A script sees what the plug-in asked: the newest lookup, even one the
// source does not know or the user cancelled.
TEST_F(F2WindowServiceTest, TheNewestLookupAskedIsNoted) {
    // Nothing has been asked before the first lookup.
    EXPECT_FALSE(answers_.asked);
    answers_.picks.assign({VarArrayOf({0})});
    services::F2GetData(f2Window_, ItemRequest(true));
    ASSERT_TRUE(answers_.asked);
    EXPECT_EQ(answers_.asked->table, "INVMB");
    EXPECT_TRUE(answers_.asked->multiple);

    services::F2Request unknown = ItemRequest(false);
    unknown.Table = "XXX";
    // The leading empty element still takes its place, giving a separator before "A".
    unknown.Condition = VarArrayOf({"", "A"});
    EXPECT_THROW(services::F2GetData(f2Window_, unknown), EOleError);
    ASSERT_TRUE(answers_.asked);
    EXPECT_EQ(answers_.asked->table, "XXX");
    EXPECT_EQ(answers_.asked->condition, std::string("\x03") + "A");
    EXPECT_FALSE(answers_.asked->multiple);
}

TEST_F(F2WindowServiceTest, ShowInputDayAnswersTheDateThePickChose) {
    // The clock is fixed so the calendar opens on a known month.
    const ScopedFixedClock clock(EncodeDate(2024, 5, 7));
    // Queued dates are answered in order, and an empty date answers empty.
    answers_.dates = {"20240229", ""};
    EXPECT_EQ(services::ShowInputDay(f2Window_, false, "20240507", "DEMO"), "20240229");
    EXPECT_EQ(services::ShowInputDay(f2Window_, false, "20240507", "DEMO"), "");
    EXPECT_TRUE(answers_.dates.empty());

    // The first element is DateFormatCode > 3: years from 1911 in the month's caption.
    robot_.OnNextModal([&](TCustomForm& form) {
        auto& calendar = *As<TfrmCalendar>(&form);
        EXPECT_EQ(calendar.lblMonth->GetCaption(), "113 年 1 月");
        // From the 15th shown, Right moves to the 16th, and Return answers it as "20240116"
        // regardless of the input's format.
        robot_.Press(VK_RIGHT);
        robot_.Press(VK_RETURN);
    });
    EXPECT_EQ(services::ShowInputDay(f2Window_, true, "113/01/15", "DEMO"), "20240116");
    // The robot handler served only one modal and the date queue is empty, so this call raises.
    EXPECT_THROW(services::ShowInputDay(f2Window_, false, "20240507", "DEMO"), EOleError);
}

TEST_F(F2WindowServiceTest, GetPhraseAnswersThePhrasesText) {
    Variant user = "DS";
    Variant database = "DEMO";
    const LookupTable& phrases = service_->Phrases();
    ASSERT_GE(phrases.rows.size(), 3u);
    // The picks name a phrase by its first column, by index 0, and by Null. The answer is the
    // phrase text from column 1, and "" for Null.
    answers_.picks = {VarArrayOf({phrases.rows[2][0]}), VarArrayOf({0}), Variant::Null()};
    EXPECT_EQ(services::GetPhrase(f2Window_, user, database, 0), phrases.rows[2][1]);
    EXPECT_EQ(services::GetPhrase(f2Window_, user, database, 0), phrases.rows[0][1]);
    EXPECT_EQ(services::GetPhrase(f2Window_, user, database, 0), "");

    robot_.OnNextModal([&](TCustomForm& form) {
        EXPECT_EQ(form.GetCaption(), "常用片语");
        robot_.Press(VK_DOWN);
        robot_.Press(VK_DOWN);
        robot_.Press(VK_RETURN);
    });
    // The keystrokes settle on the phrase in row 1, whose text is answered.
    EXPECT_EQ(services::GetPhrase(f2Window_, user, database, 0), phrases.rows[1][1]);
}

TEST_F(F2WindowServiceTest, AnEnglishServiceShowsEnglishDialogs) {
    const ScopedFixedClock clock(EncodeDate(2024, 5, 7));
    // A second service over the same source and answers, in lower-case "eng", which is accepted.
    F2WindowService english(source_, answers_, "eng");
    robot_.OnNextModal([&](TCustomForm& form) {
        auto& lookup = *As<TfrmLookup>(&form);
        EXPECT_EQ(lookup.GetCaption(), "Lookup");
        EXPECT_EQ(lookup.btnOk->GetCaption(), "OK");
        EXPECT_EQ(lookup.btnCancel->GetCaption(), "Cancel");
        // The status line counts the item source's rows, 4 of 4 with no filter.
        EXPECT_EQ(lookup.sbStatus->GetSimpleText(), "4 of 4 rows");
        robot_.Press(VK_ESCAPE);
    });
    english.Call("F2GetData", {ItemRequest(false).ToArray()});
    robot_.OnNextModal([&](TCustomForm& form) {
        auto& calendar = *As<TfrmCalendar>(&form);
        EXPECT_EQ(calendar.GetCaption(), "Pick a date");
        EXPECT_EQ(calendar.lblMonth->GetCaption(), "2024-05");
        EXPECT_EQ(calendar.sgDays->Cells(0, 0), "Su");
        EXPECT_EQ(calendar.btnToday->GetCaption(), "&Today");
        robot_.Press(VK_ESCAPE);
    });
    // ShowInputDay takes its three arguments packed into one array when called directly.
    english.Call("ShowInputDay", {VarArrayOf({false, "20240507", "DEMO"})});
    EXPECT_EQ(english.Phrases().columns[1].caption, "Phrase");

    // A language with no dialog texts is refused when the service is built.
    EXPECT_THROW(F2WindowService(source_, answers_, "JPN"), std::invalid_argument);
}

} // namespace
} // namespace kvc::host
