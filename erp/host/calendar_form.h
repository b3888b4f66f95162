// The host's date pick: one month as a grid of weeks (Sunday first) with
// today marked and the chosen day current. The arrows move a day or a week,
// PgUp and PgDn a month, with Ctrl a year, Home and End to the month's ends;
// the buttons beside the month's name move by a month or a year. Enter, a
// double click or OK chooses the day; Esc or Cancel chooses nothing.
#pragma once

#include "erp/host/host_dialogs.h"
#include "runtime/datetime.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/grids.h"
#include "toolkit/controls/label.h"
#include "toolkit/form.h"

#include <string>

namespace kvc::host {

// The month's grid: a string grid that marks today's cell.
class TCalendarGrid : public TStringGrid {
    KVC_CLASS(TCalendarGrid, TStringGrid)
public:
    // The cell of today; -1, -1 when today is not in the month shown.
    int TodayCol() const { return todayCol_; }
    int TodayRow() const { return todayRow_; }
    void SetToday(int col, int row);

private:
    int todayCol_ = -1;
    int todayRow_ = -1;
};

class TfrmCalendar : public TForm {
    KVC_CLASS(TfrmCalendar, TForm)
public:
    TButton* btnPrevYear = nullptr;
    TButton* btnPrevMonth = nullptr;
    TLabel* lblMonth = nullptr;
    TButton* btnNextMonth = nullptr;
    TButton* btnNextYear = nullptr;
    TCalendarGrid* sgDays = nullptr;
    TButton* btnToday = nullptr;
    TButton* btnOk = nullptr;
    TButton* btnCancel = nullptr;

    // The texts that depend on the language: the month's caption (Format
    // with the year and the month), the day names from Sunday on
    // (comma-separated), and whether the caption counts the years from 1911.
    void SetTexts(std::string monthFormat, const std::string& dayNames, bool yearsFrom1911);

    TDateTime GetDate() const { return date_; }
    // Shows the date's month with the date current.
    void SetDate(TDateTime date);
    // The chosen date as "YYYYMMDD".
    std::string DateText() const;

    // Scripted answers: moves to the date's month with the keys and clicks
    // its day, then OK; "" clicks Cancel. A text that is no "YYYYMMDD" date
    // raises EDialogScriptError.
    void Pick(TRobot& robot, const std::string& date);

    void FormKeyDown(TObject* sender, Word& key, TShiftState shift);
    void btnPrevYearClick(TObject* sender);
    void btnPrevMonthClick(TObject* sender);
    void btnNextMonthClick(TObject* sender);
    void btnNextYearClick(TObject* sender);
    void btnTodayClick(TObject* sender);
    void sgDaysSelectCell(TObject* sender, int col, int row, bool& canSelect);
    void sgDaysMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);

private:
    void ShowMonth();
    // The grid's cell of a day of the month shown.
    void CellOf(int day, int& col, int& row) const;

    TDateTime date_ = 0;
    std::string monthFormat_ = "%d 年 %d 月";
    bool yearsFrom1911_ = false;
};

// A "YYYYMMDD" text as a date; false for any other text.
bool ReadStoredDate(const std::string& text, TDateTime& date);

// Runs the date pick in the language, starting at the given date ("YYYYMMDD";
// today for any other text); yearsFrom1911 shows the years as counted from
// 1911. With a scripted date (see TfrmCalendar::Pick) that date answers it,
// otherwise a person or a test's robot does (RunDialog). Answers the chosen
// date as "YYYYMMDD", or "" when the user cancelled.
std::string ShowCalendar(const std::string& date, bool yearsFrom1911, const HostLanguage& language,
                         const std::string* scripted = nullptr);

} // namespace kvc::host
