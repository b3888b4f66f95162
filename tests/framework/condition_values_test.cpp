// Condition values on the tests' report form: the date format of the
// company's system variables, display dates typed into the form's edits,
// selection panels read into the value array, typed values checked through
// the validator and lookups through the lookup window.
#include "runtime/variant_array.h"
#include "toolkit/controls/label.h"
#include "values_test_form.h"

#include <gtest/gtest.h>

namespace kvc::framework {
namespace {

using testing::Shown;
using testing::TfrmValuesTest;

// The first element of a panel's value: kRange comes before the begin and end texts, and kList
// before the rows.
const std::string kRange(TfrmBaseGene::kRangeMarker);
const std::string kList(TfrmBaseGene::kListMarker);

using ConditionValuesTest = testing::ValuesFormTest<TfrmValuesTest>;

// A row of a panel's list as it is, without the padding of AddRow.
void AddRow(controls::TSelectPanel& panel, const std::vector<std::string>& columns) {
    // The first column becomes the caption and each later column a sub-item, so columns must hold
    // at least the caption.
    TListItem* row = panel.Items().Add();
    row->SetCaption(columns[0]);
    for (std::size_t i = 1; i < columns.size(); ++i) {
        row->SubItems()->Add(columns[i]);
    }
}

// The format code picks field order and widths, and the separator is the literal between fields.
// Each mask ends in ";1; ", keeping literals in the text with blanks for empty places. The blank
// texts are the masks with every 9 turned into a space.
TEST_F(ConditionValuesTest, MasksAndBlankTextsFollowTheDateFormat) {
    struct Case {
        const char* code;
        const char* separator;
        const char* dateMask;
        const char* yearMonthMask;
        const char* blankDate;
        const char* blankYearMonth;
    };
    // Code 5 has a three-digit year field and code 7 none at all; the mask and blank follow that
    // width exactly.
    const Case cases[] = {
        {"1", "/", "9999/99/99;1; ", "9999/99;1; ", "    /  /  ", "    /  "},
        {"2", "-", "99-99-9999;1; ", "99-9999;1; ", "  -  -    ", "  -    "},
        {"3", "/", "99/99/9999;1; ", "99/9999;1; ", "  /  /    ", "  /    "},
        {"4", "/", "99/99/99;1; ", "99/99;1; ", "  /  /  ", "  /  "},
        {"5", ".", "999.99.99;1; ", "999.99;1; ", "   .  .  ", "   .  "},
        {"7", "/", "/99/99;1; ", "/99;1; ", "/  /  ", "/  "},
        // A missing or non-numeric code is code 1, an empty separator "/".
        {"", "", "9999/99/99;1; ", "9999/99;1; ", "    /  /  ", "    /  "},
        {"ymd", "-", "9999-99-99;1; ", "9999-99;1; ", "    -  -  ", "    -  "},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.code) + k.separator);
        // UseDateFormat writes the code and separator into the form's system variables, which the
        // four getters read back.
        UseDateFormat(k.code, k.separator);
        EXPECT_EQ(form_->DateMask(), k.dateMask);
        EXPECT_EQ(form_->YearMonthMask(), k.yearMonthMask);
        EXPECT_EQ(form_->BlankDate(), k.blankDate);
        EXPECT_EQ(form_->BlankYearMonth(), k.blankYearMonth);
    }
    // With no system variables at all, the form falls back to code 1 and "/".
    form_->SystemInfo.clear();
    EXPECT_EQ(form_->DateFormatCode(), 1);
    EXPECT_EQ(form_->DateSeparatorText(), "/");
}

TEST_F(ConditionValuesTest, DisplayDatesBecomeStoredDates) {
    struct Case {
        const char* code;
        const char* separator;
        const char* text;
        const char* stored;
    };
    // Blanks around the text are trimmed and one-digit months and days are padded, so "2024/5/7"
    // gives 20240507. Code 4 and code 5 years are read with 1911 added: 13 gives 1924 and 113
    // gives 2024. An unknown code, such as 9, gives nothing.
    const Case cases[] = {
        {"1", "/", "2024/5/7", "20240507"},
        {"1", "/", " 2024/05/07 ", "20240507"},
        {"2", "-", "05-07-2024", "20240507"},
        {"3", "/", "07/05/2024", "20240507"},
        {"4", "/", "13/01/15", "19240115"},
        {"5", "/", "113/01/15", "20240115"},
        // Incomplete or unreadable dates are kept as typed.
        {"1", "/", "2024/05/", "2024/05/"},
        {"1", "/", "2024/ab/07", "2024/ab/07"},
        {"1", "/", "//", "//"},
        // The year is not padded; blank texts are no date.
        {"1", "/", "24/5/7", "240507"},
        {"1", "/", "    /  /  ", ""},
        {"3", "/", "  /  /    ", ""},
        {"1", "/", "", ""},
        {"9", "/", "2024/05/07", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.code) + " " + k.text);
        UseDateFormat(k.code, k.separator);
        EXPECT_EQ(form_->DateToStored(k.text), k.stored);
    }
}

TEST_F(ConditionValuesTest, DisplayYearMonthsBecomeStoredYearMonths) {
    struct Case {
        const char* code;
        const char* text;
        const char* stored;
    };
    // The same reading for year-months: code 2 puts the month first, so "05/2024" gives 202405.
    // Month 00 or year 0 is kept as typed, and code 9 gives nothing.
    const Case cases[] = {
        {"1", "2024/5", "202405"},   {"2", "05/2024", "202405"}, {"3", "5/2024", "202405"},
        {"4", "13/01", "192401"},    {"5", "113/01", "202401"},  {"1", "    /  ", ""},
        {"1", "2024/00", "2024/00"}, {"1", "0/5", "0/5"},        {"1", "", ""},
        {"9", "2024/05", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.code) + " " + k.text);
        UseDateFormat(k.code, "/");
        EXPECT_EQ(form_->YearMonthToStored(k.text), k.stored);
    }
}

TEST_F(ConditionValuesTest, TypedDatesAreCheckedAgainstTheBounds) {
    struct Case {
        const char* typed;
        bool valid;
    };
    // Valid dates run from 17530101 to 99991231 and must exist in the calendar: 20240230 fails and
    // 20240229 passes. A six-digit text fails, and an empty one passes.
    const Case cases[] = {
        {"17521231", false}, {"17530101", true}, {"99991231", true}, {"20240230", false},
        {"20240229", true},  {"202405", false},  {"", true},
    };
    std::string code;
    // The true call only prepares the control, giving it the date mask; later calls with false do
    // the check.
    ASSERT_TRUE(form_->CheckDateField(form_->med03, true, code));
    EXPECT_EQ(form_->med03->GetEditMask(), "9999/99/99;1; ");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        // The text is typed under the mask and the focus then moves to ed04, as a user leaving the
        // field would.
        robot_.Focus(*form_->med03);
        form_->med03->SetText("");
        robot_.Type(k.typed);
        robot_.Focus(*form_->ed04);
        code.clear();
        // A failed check writes E;000005 into code and puts the focus back on the date field; a
        // passing check leaves code empty and the focus on ed04.
        EXPECT_EQ(form_->CheckDateField(form_->med03, false, code), k.valid);
        EXPECT_EQ(code, k.valid ? "" : "E;000005");
        EXPECT_EQ(form_->GetActiveControl(),
                  k.valid ? static_cast<TWinControl*>(form_->ed04) : form_->med03);
    }
    // The check itself shows nothing: its caller shows the code.
    EXPECT_TRUE(Responder().Log().empty());
}

TEST_F(ConditionValuesTest, APanelIsCheckedBeginFirstAndAPlainEditGetsTheBlankDate) {
    std::string code;
    ASSERT_TRUE(form_->CheckDateField(form_->spDate, true, code));
    EXPECT_EQ(form_->spDate->GetEditMask(), "9999/99/99;1; ");
    // With a good begin the bad end takes the focus; once the begin is bad too, the begin edit is
    // checked first and takes it.
    form_->spDate->SetBeginText("2024/05/01");
    form_->spDate->SetFinalText("2024/13/01");
    EXPECT_FALSE(form_->CheckDateField(form_->spDate, false, code));
    EXPECT_EQ(code, "E;000005");
    EXPECT_EQ(form_->GetActiveControl(), &form_->spDate->FinalEdit());
    form_->spDate->SetBeginText("2024/02/30");
    EXPECT_FALSE(form_->CheckDateField(form_->spDate, false, code));
    EXPECT_EQ(form_->GetActiveControl(), &form_->spDate->BeginEdit());

    // A plain edit shows the shape of the date, unless it holds one.
    ASSERT_TRUE(form_->CheckDateField(form_->edDue, true, code));
    // Preparing a plain edit fills it with the blank date, which then checks as valid; an edit
    // that already holds a date keeps it.
    EXPECT_EQ(form_->edDue->GetText(), "    /  /  ");
    EXPECT_TRUE(form_->CheckDateField(form_->edDue, false, code));
    form_->edDue->SetText("2024/05/07");
    ASSERT_TRUE(form_->CheckDateField(form_->edDue, true, code));
    EXPECT_EQ(form_->edDue->GetText(), "2024/05/07");
}

TEST_F(ConditionValuesTest, YearMonthsAreCheckedAndAnEmptyOneIsValid) {
    struct Case {
        const char* text;
        bool valid;
    };
    // Month 13, a year below the 1753 date bound, and a text cut off after the separator fail. The
    // blank mask text and an empty text both pass.
    const Case cases[] = {{"2024/12", true}, {"2024/13", false}, {"    /  ", true},
                          {"", true},        {"1752/12", false}, {"2024/", false}};
    std::string code;
    ASSERT_TRUE(form_->CheckYearMonthField(form_->med03, true, code));
    EXPECT_EQ(form_->med03->GetEditMask(), "9999/99;1; ");
    // As with dates, preparing a plain edit gives it the blank year-month.
    ASSERT_TRUE(form_->CheckYearMonthField(form_->edDue, true, code));
    EXPECT_EQ(form_->edDue->GetText(), "    /  ");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        form_->edDue->SetText(k.text);
        code.clear();
        EXPECT_EQ(form_->CheckYearMonthField(form_->edDue, false, code), k.valid);
        EXPECT_EQ(code, k.valid ? "" : "E;000005");
    }
}

TEST_F(ConditionValuesTest, ControlsOfTheWrongKindAreRefusedWithTheirTexts) {
    std::string code;
    // A label and a button are refused whether preparing or checking; ed04 is refused by
    // LookupIntoPanel because that call takes only a select panel.
    EXPECT_FALSE(form_->CheckDateField(form_->lblToday, true, code));
    EXPECT_FALSE(form_->CheckYearMonthField(form_->btnOk, false, code));
    form_->LookupIntoPanel(form_->ed04, "CMSMC", false, Variant(), Variant(), "01");
    ASSERT_EQ(Responder().Log().size(), 3u);
    EXPECT_EQ(Responder().Log()[0].text, "判断日期的函数第一个参数错误, 只能传下列三种物件:\r\n"
                                         "TSelectPanel, TMaskedit, TEdit");
    EXPECT_EQ(Responder().Log()[1].text, "判断年月的函数第一个参数错误, 只能传下列三种物件:\r\n"
                                         "TSelectPanel, TMaskedit, TEdit");
    EXPECT_EQ(Responder().Log()[2].text,
              "同学, 你吗帮帮忙, 这个 Procedure 是专门给TSelectPanel元件用的!");
    // Each refusal is a modal error with only OK, and adds nothing to the code log.
    for (const TDialogRecord& shown : Responder().Log()) {
        EXPECT_EQ(shown.type, mtError);
        EXPECT_EQ(shown.buttons, TMsgDlgButtons{mbOK});
    }
    EXPECT_TRUE(form_->CodeLog().empty()) << "a message box, not the message list";
}

TEST_F(ConditionValuesTest, PanelsGiveTheirRangeOrTheirRows) {
    Variant values = VarArrayCreate({1, 3});
    form_->spDate->SetBeginText("A001");
    form_->spDate->SetFinalText("A999");
    // Index 1 of a 1-based array of three; a panel with begin and end texts gives the range
    // triple.
    form_->PutSelectPanel(*form_->spDate, values, 1);
    EXPECT_EQ(values[1], VarArrayOf({kRange, "A001", "A999"}));

    AddRow(*form_->spList, {"X", "x1"});
    AddRow(*form_->spList, {"Y"});
    form_->PutSelectPanel(*form_->spList, values, 2);
    // A panel with rows gives kList followed by one array per row, caption first and then
    // sub-items, whatever the row length.
    EXPECT_EQ(values[2], VarArrayOf({kList, VarArrayOf({"X", "x1"}), VarArrayOf({"Y"})}));
    // The array at values[2] is zero-based, unlike the value array it is stored in.
    EXPECT_EQ(VarArrayLowBound(values[2], 1), 0);

    // A user-choice panel reads what the user chose; a negative slot asks
    // for the value itself.
    form_->spList->SetStyle(controls::sp_UserChoice);
    form_->spList->SetUserChoice(true);
    form_->spList->SetBeginText("B1");
    Variant whole;
    // Index -1 writes into whole itself; a user-choice panel reads its begin and end edits, so the
    // empty end gives "".
    form_->PutSelectPanel(*form_->spList, whole, -1);
    EXPECT_EQ(whole, VarArrayOf({kRange, "B1", ""}));
    form_->spList->SetUserChoice(false);
    // With user choice off, the same panel reads its rows again.
    form_->PutSelectPanel(*form_->spList, whole, -1);
    EXPECT_EQ(whole, VarArrayOf({kList, VarArrayOf({"X", "x1"}), VarArrayOf({"Y"})}));
}

TEST_F(ConditionValuesTest, StrippedValuesLoseTheMasksLiteralsOrTheSeparator) {
    Variant values = VarArrayCreate({1, 2});
    // No mask: the separator and the blanks go.
    form_->spDate->SetBeginText("  5101-0001  ");
    form_->spDate->SetFinalText("5101-0009");
    // Without a mask, every "-" and the surrounding blanks go from begin and end.
    form_->PutSelectPanelStripped(*form_->spDate, values, "-", 1);
    EXPECT_EQ(values[1], VarArrayOf({kRange, "51010001", "51010009"}));

    // The view-number mask, as the user types under it.
    robot_.Focus(form_->sp02->BeginEdit());
    robot_.Type("51010001");
    robot_.Focus(form_->sp02->FinalEdit());
    robot_.Type("5101");
    // The mask pads the begin edit to its full width with blanks; stripping removes them too, so
    // "5101-0001       " gives 51010001.
    EXPECT_EQ(form_->sp02->BeginEdit().GetEditText(), "5101-0001       ");
    form_->PutSelectPanelStripped(*form_->sp02, values, "-", 2);
    EXPECT_EQ(values[2], VarArrayOf({kRange, "51010001", "5101"}));

    // Rows: captions lose the literals of the mask or the separator;
    // sub-items stay; no temporary panel is left on the form.
    const int components = form_->ComponentCount();
    AddRow(*form_->spList, {" 5101-0001 ", "原-料"});
    AddRow(*form_->spList, {"5102-0002"});
    // Captions lose the separator and blanks, while the sub-item "原-料" keeps its "-".
    form_->PutSelectPanelStripped(*form_->spList, values, "-", 1);
    EXPECT_EQ(values[1],
              VarArrayOf({kList, VarArrayOf({"51010001", "原-料"}), VarArrayOf({"51020002"})}));
    // With a mask set, the mask's literal "-" is removed even though the separator passed is "/".
    form_->spList->SetEditMask("!aaaa\\-aaaaaaaaaaa;0; ");
    form_->spList->Items()[0]->SetCaption("5101-0001");
    form_->PutSelectPanelStripped(*form_->spList, values, "/", 1);
    EXPECT_EQ(values[1],
              VarArrayOf({kList, VarArrayOf({"51010001", "原-料"}), VarArrayOf({"51020002"})}));
    EXPECT_EQ(form_->ComponentCount(), components);
    EXPECT_EQ(form_->spList->Items()[0]->GetCaption(), "5101-0001") << "the panel keeps its rows";
}

TEST_F(ConditionValuesTest, TypedValuesAreCheckedThroughTheValidator) {
    auto validator = std::make_shared<testing::TestValidator>();
    // Valid answers a table, code and value with the row found; Rows answers the -2 request for a
    // table and code.
    validator->Valid[{"CMSMC", "01", "W01"}] = VarArrayOf({"W01", "原料仓"});
    validator->Rows[{"CMSMB", "01"}] = VarArrayOf({"F1", "一厂"});
    form_->ValidatorObject = Variant(std::static_pointer_cast<Dispatch>(validator));
    form_->DatabaseID = "D1";
    // The restriction text goes to the validator unchanged, as Limits[0] confirms.
    form_->DataRestriction = "R\x03"
                             "0\x03";

    struct Case {
        const char* table;
        const char* kind;
        int index;
        const char* value;
        bool valid;
        Variant found;
        const char* shown;
    };
    // Index 1 gives column 1 of the found row and 5 the whole row. A refused value shows an error
    // for kind E, a warning for W, and nothing for any other kind.
    const Case cases[] = {
        {"CMSMC", "E", 1, "W01", true, Variant("原料仓"), nullptr},
        {"CMSMC", "E", 5, "W01", true, VarArrayOf({"W01", "原料仓"}), nullptr},
        {"CMSMB", "E", -2, "F1", true, VarArrayOf({"F1", "一厂"}), nullptr},
        {"CMSMC", "E", 1, "W99", false, Variant(), "错误: 资料不存在"},
        {"CMSMC", "W", 1, "W99", false, Variant(), "警告: 资料不存在"},
        {"CMSMC", "X", 1, "W99", false, Variant(), nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.kind) + k.value + std::to_string(k.index));
        Responder().ClearLog();
        // found starts stale, so each case proves it is overwritten, to empty when the value is
        // refused.
        Variant found = "stale";
        EXPECT_EQ(
            form_->CheckConditionValue(k.table, "01", k.kind, k.index, Variant(k.value), found),
            k.valid);
        EXPECT_EQ(found, k.found);
        ASSERT_EQ(Responder().Log().size(), k.shown != nullptr ? 1u : 0u);
        if (k.shown != nullptr) {
            EXPECT_EQ(Responder().Log()[0].text, k.shown);
        }
    }
    ASSERT_EQ(validator->Asked.size(), std::size(cases));
    // The validator is asked with the database id and the value.
    EXPECT_EQ(validator->Asked[0], VarArrayOf({"D1", "W01"}));
    EXPECT_EQ(validator->Limits[0], Variant(form_->DataRestriction));

    // Nothing is asked for an empty value or while the user cancels.
    Variant found;
    EXPECT_TRUE(form_->CheckConditionValue("CMSMC", "01", "E", 1, Variant(), found));
    robot_.Focus(*form_->btnCancel);
    EXPECT_TRUE(form_->CheckConditionValue("CMSMC", "01", "E", 1, Variant("W99"), found));
    // The two calls above added no question to the validator.
    EXPECT_EQ(validator->Asked.size(), std::size(cases));

    // A validator that cannot answer confirms nothing: the value is refused
    // and the failure kept in the error log.
    robot_.Focus(*form_->ed04);
    Responder().ClearLog();
    form_->ValidatorObject =
        Variant(std::static_pointer_cast<Dispatch>(std::make_shared<testing::TestCounter>()));
    EXPECT_FALSE(form_->CheckConditionValue("CMSMC", "01", "E", 1, Variant("W01"), found));
    EXPECT_EQ(Shown(), std::vector<std::string>{"错误: 资料不存在"});
    // The log keeps the failure as E;-1, then the not-found error that was shown, each entry
    // ending in "; ".
    EXPECT_TRUE(form_->CodeLog().ends_with("E;-1; E;000001;资料不存在; ")) << form_->CodeLog();
}

TEST_F(ConditionValuesTest, LookupsFillTheListOrTheEditOfAPanel) {
    auto window = std::make_shared<testing::TestF2Window>();
    form_->F2WindowObject = Variant(std::static_pointer_cast<Dispatch>(window));
    form_->UserID = "796";
    form_->CompanyID = "C1";
    form_->DatabaseID = "D1";
    form_->Right7Flag = true;
    // Two rows and one plain text, with the first row having five columns.
    window->Chosen = VarArrayOf(
        {VarArrayOf({"W01", "原料仓", "a", "b", "e"}), "not a row", VarArrayOf({"W02", "成品仓"})});

    form_->LookupIntoPanel(&form_->spList->List(), "CMSMC", false, Variant("x"), VarArrayOf({"F1"}),
                           "01");
    // Without discard, entries that are not arrays are skipped, and a row keeps at most three
    // sub-items after its caption.
    ASSERT_EQ(form_->spList->Items().Count(), 2);
    EXPECT_EQ(form_->spList->Items()[0]->SubItems()->Count(), 3) << "columns 0 to 3";
    EXPECT_EQ(form_->spList->Items()[1]->GetCaption(), "W02");
    ASSERT_EQ(window->Requests.size(), 1u);
    // The request slots checked hold table, code, filter, the many-rows flag, initial value,
    // company, database, the form's window handle, Right7Flag at 16 and the user at 18.
    const Variant& request = window->Requests[0];
    EXPECT_EQ(request[0], Variant("CMSMC"));
    EXPECT_EQ(request[1], Variant("01"));
    EXPECT_EQ(request[2], VarArrayOf({"F1"}));
    EXPECT_EQ(request[3], Variant(true)) << "a list takes many rows";
    EXPECT_EQ(request[4], Variant("x"));
    EXPECT_EQ(request[5], Variant("C1"));
    EXPECT_EQ(request[6], Variant("D1"));
    EXPECT_EQ(request[7].AsInt64(), std::int64_t(form_->Handle()));
    EXPECT_EQ(request[15], Variant(false));
    EXPECT_EQ(request[16], Variant(true));
    EXPECT_EQ(request[18], Variant("796"));

    form_->spList->ClearList();
    form_->LookupIntoPanel(&form_->spList->List(), "CMSMC", true, Variant(), Variant(), "01");
    // With the true argument the five-column row keeps all four sub-items.
    EXPECT_EQ(form_->spList->Items()[0]->SubItems()->Count(), 4) << "all columns";

    form_->spList->ClearList();
    form_->spList->SetUseDiscard(true);
    form_->spList->SetDiscard("~");
    // With discard on, a row's columns are joined by the discard text, still cut after column 3,
    // and a non-row entry is kept as a caption.
    form_->LookupIntoPanel(&form_->spList->List(), "CMSMC", false, Variant(), Variant(), "01");
    ASSERT_EQ(form_->spList->Items().Count(), 3);
    EXPECT_EQ(form_->spList->Items()[0]->GetCaption(), "W01~原料仓~a~b");
    EXPECT_EQ(form_->spList->Items()[1]->GetCaption(), "not a row");

    // An edit takes one value: the first row's code, its joined columns, or
    // a single answer; nothing chosen leaves it as it was.
    struct Case {
        bool discard;
        Variant chosen;
        const char* text;
    };
    const Case cases[] = {
        {false, VarArrayOf({VarArrayOf({"A001", "名"})}), "A001"},
        {true, VarArrayOf({VarArrayOf({"A001", "名"})}), "A001~名"},
        {false, Variant("Z9"), "Z9"},
        {false, Variant::Null(), "Z9"},
        {false, Variant(), "Z9"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        form_->spDate->SetUseDiscard(k.discard);
        form_->spDate->SetDiscard("~");
        window->Chosen = k.chosen;
        form_->LookupIntoPanel(&form_->spDate->BeginEdit(), "CMSMC", false, Variant(), Variant(),
                               "01");
        EXPECT_EQ(form_->spDate->GetBeginText(), k.text);
        // Filling an edit asks for a single row, so the many-rows flag is false.
        EXPECT_EQ(window->Requests.back()[3], Variant(false));
    }

    // Without the service nothing is asked and nothing changes; a service
    // that fails answers nothing and its failure is kept in the error log.
    form_->F2WindowObject = Variant();
    const std::size_t asked = window->Requests.size();
    EXPECT_TRUE(form_->LookupData("CMSMC", "01", Variant(), Variant(), true).IsEmpty());
    EXPECT_EQ(window->Requests.size(), asked);
    form_->F2WindowObject =
        Variant(std::static_pointer_cast<Dispatch>(std::make_shared<testing::TestCounter>()));
    EXPECT_TRUE(form_->LookupData("CMSMC", "01", Variant(), Variant(), true).IsEmpty());
    // The failure goes only to the code log as E;-1, and no dialog is shown.
    EXPECT_EQ(form_->CodeLog(), "E;-1; ");
    EXPECT_TRUE(Responder().Log().empty());
}

TEST_F(ConditionValuesTest, TheConditionCountGainsTheTailOnce) {
    // Traced: with TailCount 1, 0 becomes 1. With TailCount 4, 0 becomes 4 and 13 becomes 17. A
    // count of 20, three beyond 17, stays 20.
    form_->TailCount = 1;
    form_->ConditionCount = 1;
    form_->SetConditionCount(0);
    EXPECT_EQ(form_->ConditionCount, 1);
    form_->TailCount = 4;
    form_->SetConditionCount(0);
    EXPECT_EQ(form_->ConditionCount, 4);
    form_->SetConditionCount(13);
    EXPECT_EQ(form_->ConditionCount, 17);
    form_->SetConditionCount(form_->ConditionCount + 3);
    EXPECT_EQ(form_->ConditionCount, 20) << "set beyond the tail: taken as given";
}

} // namespace
} // namespace kvc::framework
