/*
 * Drives the modal date pick shown by `ShowCalendar` and checks the date text it returns:
 * `YYYYMMDD`, or `""` when cancelled. The fixture fixes the clock so that today is known. `Run`
 * registers the user's actions on the robot before `ShowCalendar` shows the form, so those actions
 * run while the form is modal, and each ends by closing it. The grid puts Sunday in column 0 and
 * day names in row 0. A day's cell follows from its offset `p = day - 1 + weekday of the 1st`, at
 * column `p % 7` and row `1 + p / 7`. The last tests cover scripted answers, which bypass the
 * robot.
 */
#include "erp/host/calendar_form.h"
#include "runtime/clock.h"
#include "runtime/strings.h"
#include "toolkit/application.h"
#include "toolkit/graphics/bitmap.h"
#include "toolkit/paint/render.h"
#include "toolkit/screen.h"
#include "toolkit/testing/robot.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace kvc::host {
namespace {

class CalendarFormTest : public ::testing::Test {
protected:
    // Runs the date pick from date with act as the user.
    std::string Run(const std::string& date, const std::function<void(TfrmCalendar&)>& act,
                    bool yearsFrom1911 = false) {
        // Registered first because `ShowCalendar` does not return until the form closes. The
        // callback gets the shown form cast to `TfrmCalendar`.
        robot_.OnNextModal([&](TCustomForm& form) { act(*As<TfrmCalendar>(&form)); });
        // `yearsFrom1911` is passed through; the start-text test is the only one that sets it.
        return ShowCalendar(date, yearsFrom1911, HostLanguage());
    }

    // Today is Tuesday 7 May 2024.
    ScopedFixedClock clock_{EncodeDate(2024, 5, 7) + 0.5};
    // Each test gets a fresh robot, so no registered action carries over.
    TRobot robot_;
};

TEST_F(CalendarFormTest, ShowsTheGivenDatesMonthWithTheDateCurrent) {
    Run("20240131", [&](TfrmCalendar& form) {
        EXPECT_EQ(form.GetCaption(), "选择日期");
        EXPECT_EQ(form.lblMonth->GetCaption(), "2024 年 1 月");
        TCalendarGrid& grid = *form.sgDays;
        EXPECT_EQ(grid.Cells(0, 0), "日");
        EXPECT_EQ(grid.Cells(6, 0), "六");
        // 1 January 2024 was a Monday; the 31st a Wednesday of the fifth week.
        EXPECT_EQ(grid.Cells(0, 1), "");
        EXPECT_EQ(grid.Cells(1, 1), "1");
        // For the 31st, `p = 30 + 1 = 31`, which gives column `31 % 7 = 3` and row `1 + 31 / 7 =
        // 5`.
        EXPECT_EQ(grid.Cells(3, 5), "31");
        EXPECT_EQ(grid.GetCol(), 3);
        EXPECT_EQ(grid.GetRow(), 5);
        // Today lies in May, not in the January shown, so no cell is marked as today.
        EXPECT_EQ(grid.TodayCol(), -1);
        // Closes the form; the date returned is not checked here.
        robot_.Press(VK_ESCAPE);
    });
}

TEST_F(CalendarFormTest, KeysMoveTheDateAndEnterChoosesIt) {
    struct Step {
        Word key;
        TShiftState shift;
        std::string date;
        std::string month;
    };
    // Each step starts from the date the previous step left. PgDn and PgUp move by a month, and
    // with Ctrl by a year. Up and Down move by 7 days, End and Home go to the month's last and
    // first day. Moving by a month from the 31st into February 2023 clamps to the 28th.
    const Step steps[] = {
        {VK_RIGHT, {}, "20240201", "2024 年 2 月"}, // into the next month
        {VK_NEXT, {}, "20240301", "2024 年 3 月"},
        {VK_PRIOR, {ssCtrl}, "20230301", "2023 年 3 月"},
        {VK_DOWN, {}, "20230308", "2023 年 3 月"},
        {VK_LEFT, {}, "20230307", "2023 年 3 月"},
        {VK_END, {}, "20230331", "2023 年 3 月"},
        {VK_PRIOR, {}, "20230228", "2023 年 2 月"}, // the month has no 31st
        {VK_HOME, {}, "20230201", "2023 年 2 月"},
        {VK_UP, {}, "20230125", "2023 年 1 月"},
        {VK_NEXT, {ssCtrl}, "20240125", "2024 年 1 月"},
    };
    const std::string chosen = Run("20240131", [&](TfrmCalendar& form) {
        for (const Step& step : steps) {
            robot_.Press(step.key, step.shift);
            EXPECT_EQ(form.DateText(), step.date);
            EXPECT_EQ(form.lblMonth->GetCaption(), step.month) << step.date;
            // The day shown current is the date's.
            EXPECT_EQ(form.sgDays->Cells(form.sgDays->GetCol(), form.sgDays->GetRow()),
                      IntToStr(StrToInt(step.date.substr(6))));
        }
        robot_.Press(VK_RETURN);
    });
    // Enter closes the form with the date the last step reached.
    EXPECT_EQ(chosen, "20240125");
}

TEST_F(CalendarFormTest, ButtonsAndClicksChoose) {
    struct Case {
        const char* name;
        std::function<void(TRobot&, TfrmCalendar&)> act;
        std::string chosen;
    };
    // Every case starts from 15 November 2023.
    const Case cases[] = {
        {"<< and < then OK",
         [](TRobot& robot, TfrmCalendar& form) {
             // Back one year and then one month keeps day 15, giving 15 October 2022.
             robot.Click(*form.btnPrevYear);
             robot.Click(*form.btnPrevMonth);
             robot.Click(*form.btnOk);
         },
         "20221015"},
        {"> and >> then a day's cell",
         [](TRobot& robot, TfrmCalendar& form) {
             robot.Click(*form.btnNextMonth);
             robot.Click(*form.btnNextYear);
             // 1 December 2024 was a Sunday.
             robot.ClickCell(*form.sgDays, 3, 1);
             robot.Press(VK_RETURN);
         },
         "20241204"},
        {"a cell of no day leaves the date",
         [](TRobot& robot, TfrmCalendar& form) {
             // November 2023 starts on a Wednesday, so the 30th lies at `p = 29 + 3 = 32`, row 5.
             // Row 6 holds no day, the click changes nothing, and OK returns the start date.
             robot.ClickCell(*form.sgDays, 6, 6);
             robot.Click(*form.btnOk);
         },
         "20231115"},
        {"today",
         [](TRobot& robot, TfrmCalendar& form) {
             // Today comes from the fixed clock, not the start date.
             robot.Click(*form.btnToday);
             robot.Click(*form.btnOk);
         },
         "20240507"},
        {"Esc", [](TRobot& robot, TfrmCalendar&) { robot.Press(VK_ESCAPE); }, ""},
        {"Cancel", [](TRobot& robot, TfrmCalendar& form) { robot.Click(*form.btnCancel); }, ""},
    };
    for (const Case& c : cases) {
        // `Run` registers a new action on every call, so each case gets its own form.
        EXPECT_EQ(Run("20231115", [&](TfrmCalendar& form) { c.act(robot_, form); }), c.chosen)
            << c.name;
    }
}

TEST_F(CalendarFormTest, ADoubleClickOnADayChoosesIt) {
    const std::string chosen = Run("20240507", [&](TfrmCalendar& form) {
        TCalendarGrid& grid = *form.sgDays;
        // The 24th is the Friday of the fourth week; the grid's cells lie
        // inside its two-pixel edge.
        const TRect cell = grid.CellRect(5, 4);
        const int x = cell.Left + 2 + cell.Width() / 2;
        const int y = cell.Top + 2 + cell.Height() / 2;
        // Mouse events go straight to the grid so that the double-click flag can be set. A plain
        // click only selects the day and leaves the modal result at `mrNone`.
        grid.MouseDown(mbLeft, {}, x, y);
        grid.MouseUp(mbLeft, {}, x, y);
        EXPECT_EQ(form.DateText(), "20240524");
        EXPECT_EQ(form.GetModalResult(), mrNone);
        // The same press, now marked `ssDouble`, closes the form with that day.
        grid.MouseDown(mbLeft, {ssDouble}, x, y);
        grid.MouseUp(mbLeft, {ssDouble}, x, y);
    });
    EXPECT_EQ(chosen, "20240524");
}

TEST_F(CalendarFormTest, TodayIsMarkedInRed) {
    Run("20240520", [&](TfrmCalendar& form) {
        TCalendarGrid& grid = *form.sgDays;
        // Tuesday the 7th: the second week.
        ASSERT_EQ(grid.TodayCol(), 2);
        ASSERT_EQ(grid.TodayRow(), 2);
        TBitmap picture(grid.GetWidth(), grid.GetHeight());
        TCanvas canvas(picture);
        // Paints the grid alone into a bitmap of its own size. Pixels are then read two pixels in
        // from the cell's left edge, at the cell's vertical middle.
        PaintControlTree(grid, canvas, 0, 0);
        const TRect today = grid.CellRect(2, 2);
        const TRect other = grid.CellRect(3, 2);
        EXPECT_EQ(canvas.GetPixel(today.Left + 2, today.Top + 2 + today.Height() / 2), clRed);
        EXPECT_NE(canvas.GetPixel(other.Left + 2, other.Top + 2 + other.Height() / 2), clRed);
        // In June no cell is today, so the mark moves with the month shown.
        robot_.Click(*form.btnNextMonth);
        EXPECT_EQ(grid.TodayCol(), -1);
        robot_.Press(VK_ESCAPE);
    });
}

TEST_F(CalendarFormTest, StartsFromTheTextOfADateEdit) {
    struct Case {
        const char* text;
        bool yearsFrom1911;
        std::string date;
        std::string month;
    };
    // The third case is read as a year counted from 1911, 113 + 1911 = 2024, and the caption keeps
    // 113. The blank `"    /  /  "` and the impossible 30 February both start from today.
    const Case cases[] = {
        {"20240229", false, "20240229", "2024 年 2 月"},
        {"2023/12/05", false, "20231205", "2023 年 12 月"},
        {"113/01/15", true, "20240115", "113 年 1 月"},
        {"    /  /  ", false, "20240507", "2024 年 5 月"}, // empty: today
        {"20240230", false, "20240507", "2024 年 5 月"},   // no such day
    };
    for (const Case& c : cases) {
        Run(
            c.text,
            [&](TfrmCalendar& form) {
                EXPECT_EQ(form.DateText(), c.date) << c.text;
                EXPECT_EQ(form.lblMonth->GetCaption(), c.month) << c.text;
                robot_.Press(VK_ESCAPE);
            },
            c.yearsFrom1911);
    }
}

TEST_F(CalendarFormTest, ScriptedDatesChooseThroughThePick) {
    struct Case {
        std::string scripted;
        std::string chosen;
        TModalResult result;
    };
    const Case cases[] = {
        {"20240507", "20240507", mrOk},
        {"20251225", "20251225", mrOk},
        {"19991231", "19991231", mrOk},
        {"", "", mrCancel},
    };
    for (const Case& c : cases) {
        // A scripted text answers without the robot. The form is still shown and recorded in the
        // modal log with `mrOk`, or with `mrCancel` for `""`, and `endedIdle` stays false.
        EXPECT_EQ(ShowCalendar("20240507", false, HostLanguage(), &c.scripted), c.chosen);
        const TModalRecord& shown = Application().ModalLog().back();
        EXPECT_EQ(shown.className, "TfrmCalendar");
        EXPECT_EQ(shown.result, c.result) << c.scripted;
        EXPECT_FALSE(shown.endedIdle);
    }
}

TEST_F(CalendarFormTest, AScriptedTextThatIsNoDateRaises) {
    // A scripted text that is not a real `YYYYMMDD` date raises, and no modal form is left open
    // afterwards.
    for (const std::string text : {"2024-05-07", "20241301", "tomorrow"}) {
        try {
            ShowCalendar("20240507", false, HostLanguage(), &text);
            ADD_FAILURE() << text << ": nothing raised";
        } catch (const EDialogScriptError& error) {
            EXPECT_EQ(error.Message(),
                      "The date pick takes a date as YYYYMMDD, not \"" + text + "\"");
        }
        EXPECT_EQ(Screen().ModalForm(), nullptr);
    }
    try {
        // With neither a scripted text nor an action registered on the robot, the call raises
        // instead of waiting.
        ShowCalendar("20240507", false, HostLanguage());
        ADD_FAILURE() << "nothing raised";
    } catch (const EDialogScriptError& error) {
        EXPECT_EQ(error.Message(), "no scripted answer for the date pick");
    }
}

} // namespace
} // namespace kvc::host
