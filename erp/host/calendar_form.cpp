/*
 * Date-pick dialog: TfrmCalendar keeps the picked day in date_ and shows its month in the grid
 * sgDays, below a fixed row of day names. Keys and buttons go through SetDate, which redraws the
 * month with ShowMonth; selecting a cell of the shown month sets date_ directly. CellOf places a
 * day of the shown month from the weekday of the 1st, and ShowMonth, the today mark and Pick rely
 * on it. ShowCalendar translates the form, starts it at the given date or today, and returns
 * "YYYYMMDD" only on OK; Pick drives the same form through a robot for scripted runs.
 */
#include "erp/host/calendar_form.h"

#include "runtime/format.h"
#include "runtime/string_list.h"
#include "runtime/strings.h"
#include "toolkit/core/class_builder.h"
#include "toolkit/paint/painter_helpers.h"
#include "toolkit/testing/robot.h"

#include <cctype>
#include <cstdlib>

namespace kvc::host {

KVC_REGISTER_CLASS(TCalendarGrid) {}

KVC_REGISTER_CLASS(TfrmCalendar) {
    KVC_FIELD(btnPrevYear);
    KVC_FIELD(btnPrevMonth);
    KVC_FIELD(lblMonth);
    KVC_FIELD(btnNextMonth);
    KVC_FIELD(btnNextYear);
    KVC_FIELD(sgDays);
    KVC_FIELD(btnToday);
    KVC_FIELD(btnOk);
    KVC_FIELD(btnCancel);
    KVC_METHOD(FormKeyDown);
    KVC_METHOD(btnPrevYearClick);
    KVC_METHOD(btnPrevMonthClick);
    KVC_METHOD(btnNextMonthClick);
    KVC_METHOD(btnNextYearClick);
    KVC_METHOD(btnTodayClick);
    KVC_METHOD(sgDaysSelectCell);
    KVC_METHOD(sgDaysMouseDown);
}

namespace {

// The grid's cells lie inside its sunken edge.
constexpr int kGridEdge = 2;
constexpr int kWeekDays = 7;

// Today in red around its cell, as the classic month calendar marks it.
void PaintCalendarGrid(TControl& control, TCanvas& canvas) {
    // The standard grid is drawn first and the mark over it.
    painting::PaintGrid(control, canvas);
    auto& grid = static_cast<TCalendarGrid&>(control);
    // ShowMonth sets (-1, -1) when today is not in the shown month.
    if (grid.TodayCol() < 0) {
        return;
    }
    const TRect cell = grid.CellRect(grid.TodayCol(), grid.TodayRow());
    if (IsRectEmpty(cell)) {
        return;
    }
    // Pen and brush are restored afterwards; bsClear outlines the cell without covering its
    // number.
    const TPen pen = canvas.Pen;
    const TBrush brush = canvas.Brush;
    canvas.Pen.Color = clRed;
    canvas.Brush.Style = bsClear;
    // The same edge offset the mouse handler takes off.
    canvas.Rectangle(OffsetRect(cell, kGridEdge, kGridEdge));
    canvas.Pen = pen;
    canvas.Brush = brush;
}

// The grid's class is named in the form's definition and has its own look.
[[maybe_unused]] const bool kCalendarGridRegistered =
    (RegisterClass(TCalendarGrid::StaticClassInfo()),
     RegisterPainter(TCalendarGrid::StaticClassInfo(), &PaintCalendarGrid), true);

struct YearMonthDay {
    int year = 0;
    int month = 0;
    int day = 0;
};

YearMonthDay Decoded(TDateTime date) {
    YearMonthDay d;
    DecodeDate(date, d.year, d.month, d.day);
    return d;
}

int MonthIndex(TDateTime date) {
    const YearMonthDay d = Decoded(date);
    // Months counted from year 0, so a difference is a month count: May 2024 is 24292 and February
    // 2025 is 24301, 9 apart.
    return d.year * 12 + d.month - 1;
}

// The date the pick starts at: "YYYYMMDD", or the year, month and day in that
// order with any separators, as a date edit shows them ("2024/05/07"; with
// years from 1911, "113/01/15"); today for any other text.
TDateTime StartDate(const std::string& text, bool yearsFrom1911) {
    TDateTime date = 0;
    if (ReadStoredDate(text, date)) {
        return date;
    }
    int fields[3] = {0, 0, 0};
    int count = 0;
    std::size_t at = 0;
    // Up to three runs of at most four digits, any other character separating them: "113/01/15"
    // gives 113, 1 and 15.
    while (at < text.size() && count < 3) {
        if (std::isdigit(static_cast<unsigned char>(text[at])) == 0) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && end - at < 4 &&
               std::isdigit(static_cast<unsigned char>(text[end])) != 0) {
            ++end;
        }
        fields[count++] = StrToInt(text.substr(at, end - at));
        at = end;
    }
    // Only a year under 1000 is shifted, so 113 becomes 2024 while a four-digit year passes
    // unchanged.
    const int year = fields[0] + (yearsFrom1911 && fields[0] < 1000 ? 1911 : 0);
    // Fewer than three numbers or an impossible date such as month 13 fall back to today.
    if (count == 3 && TryEncodeDate(year, fields[1], fields[2], date)) {
        return date;
    }
    return Date();
}

} // namespace

bool ReadStoredDate(const std::string& text, TDateTime& date) {
    if (text.size() != 8) {
        return false;
    }
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c)) == 0) {
            return false;
        }
    }
    return TryEncodeDate(StrToInt(text.substr(0, 4)), StrToInt(text.substr(4, 2)),
                         StrToInt(text.substr(6, 2)), date);
}

void TCalendarGrid::SetToday(int col, int row) {
    // Repaints only when the mark moves; (-1, -1) removes it.
    if (col != todayCol_ || row != todayRow_) {
        todayCol_ = col;
        todayRow_ = row;
        Invalidate();
    }
}

void TfrmCalendar::SetTexts(std::string monthFormat, const std::string& dayNames,
                            bool yearsFrom1911) {
    monthFormat_ = std::move(monthFormat);
    yearsFrom1911_ = yearsFrom1911;
    TStringList names;
    names.SetCommaText(dayNames);
    // Names fill the seven cells of row 0 in order; missing ones stay blank, extra ones are
    // ignored.
    for (int col = 0; col < kWeekDays; ++col) {
        sgDays->SetCells(col, 0, col < names.Count() ? names[col] : std::string());
    }
    ShowMonth();
}

void TfrmCalendar::SetDate(TDateTime date) {
    // The time of day is dropped, so Pick compares with target by day.
    date_ = DatePart(date);
    ShowMonth();
}

std::string TfrmCalendar::DateText() const {
    return FormatDateTime("yyyymmdd", date_);
}

void TfrmCalendar::CellOf(int day, int& col, int& row) const {
    const YearMonthDay shown = Decoded(date_);
    // If DayOfWeek of the 1st is 4, day 1 has offset 3 (column 3, first day row) and day 10 offset
    // 12 (column 5, next row).
    const int offset = DayOfWeek(EncodeDate(shown.year, shown.month, 1)) - 1 + day - 1;
    col = offset % kWeekDays;
    row = sgDays->GetFixedRows() + offset / kWeekDays;
}

void TfrmCalendar::ShowMonth() {
    const auto [year, month, day] = Decoded(date_);
    // Every day row is cleared first so no number of another month stays.
    for (int row = sgDays->GetFixedRows(); row < sgDays->GetRowCount(); ++row) {
        for (int col = 0; col < kWeekDays; ++col) {
            sgDays->SetCells(col, row, std::string());
        }
    }
    for (int d = 1; d <= DaysInAMonth(year, month); ++d) {
        int col = 0;
        int row = 0;
        CellOf(d, col, row);
        sgDays->SetCells(col, row, IntToStr(d));
    }
    // With years from 1911, 2024 is shown as 113.
    lblMonth->SetCaption(Format(monthFormat_, {yearsFrom1911_ ? year - 1911 : year, month}));
    int col = -1;
    int row = -1;
    // Today is marked only when its month is the one shown.
    if (MonthIndex(Date()) == MonthIndex(date_)) {
        CellOf(Decoded(Date()).day, col, row);
    }
    sgDays->SetToday(col, row);
    CellOf(day, col, row);
    sgDays->FocusCell(col, row);
    sgDays->Invalidate();
}

void TfrmCalendar::FormKeyDown(TObject*, Word& key, TShiftState shift) {
    const auto [year, month, day] = Decoded(date_);
    const bool inGrid = sgDays->Focused();
    // With Ctrl, PageUp and PageDown move a year instead of a month.
    const int years = shift.Contains(ssCtrl) ? 12 : 1;
    TDateTime next = date_;
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
        next = date_ + (key == VK_LEFT ? -1 : 1);
        break;
    case VK_UP:
    case VK_DOWN:
        next = date_ + (key == VK_UP ? -kWeekDays : kWeekDays);
        break;
    case VK_PRIOR:
        next = IncMonth(date_, -years);
        break;
    case VK_NEXT:
        next = IncMonth(date_, years);
        break;
    case VK_HOME:
        next = EncodeDate(year, month, 1);
        break;
    case VK_END:
        next = EncodeDate(year, month, DaysInAMonth(year, month));
        break;
    default:
        return;
    }
    // The arrows move among the buttons when one of them has the focus.
    const bool pageKey = key == VK_PRIOR || key == VK_NEXT;
    if (inGrid || pageKey) {
        // Clearing key marks it handled.
        key = 0;
        SetDate(next);
    }
}

void TfrmCalendar::btnPrevYearClick(TObject*) {
    SetDate(IncMonth(date_, -12));
}

void TfrmCalendar::btnPrevMonthClick(TObject*) {
    SetDate(IncMonth(date_, -1));
}

void TfrmCalendar::btnNextMonthClick(TObject*) {
    SetDate(IncMonth(date_, 1));
}

void TfrmCalendar::btnNextYearClick(TObject*) {
    SetDate(IncMonth(date_, 12));
}

void TfrmCalendar::btnTodayClick(TObject*) {
    SetDate(Date());
}

void TfrmCalendar::sgDaysSelectCell(TObject*, int col, int row, bool& canSelect) {
    // Row 0 holds day names, so it reads as empty like the blank cells and is refused.
    const std::string text = row < sgDays->GetFixedRows() ? std::string() : sgDays->Cells(col, row);
    if (text.empty()) {
        // A cell of no day of this month.
        canSelect = false;
        return;
    }
    const YearMonthDay shown = Decoded(date_);
    // The month stays the same, so no redraw is needed.
    date_ = EncodeDate(shown.year, shown.month, StrToInt(text));
}

void TfrmCalendar::sgDaysMouseDown(TObject*, TMouseButton button, TShiftState shift, int x, int y) {
    if (button != mbLeft) {
        return;
    }
    // Mouse coordinates include the sunken edge, CellRect's do not.
    const TPoint point{x - kGridEdge, y - kGridEdge};
    for (int row = sgDays->GetFixedRows(); row < sgDays->GetRowCount(); ++row) {
        for (int col = 0; col < kWeekDays; ++col) {
            if (!PtInRect(sgDays->CellRect(col, row), point)) {
                continue;
            }
            sgDays->ClickCell(col, row);
            // A double-click accepts only when the clicked cell became current, which an empty
            // cell's refusal prevents.
            if (shift.Contains(ssDouble) && sgDays->GetCol() == col && sgDays->GetRow() == row) {
                SetModalResult(mrOk);
            }
            return;
        }
    }
}

void TfrmCalendar::Pick(TRobot& robot, const std::string& date) {
    if (date.empty()) {
        robot.Click(*btnCancel);
        return;
    }
    TDateTime target = 0;
    if (!ReadStoredDate(date, target)) {
        throw EDialogScriptError("The date pick takes a date as YYYYMMDD, not \"" + date + "\"");
    }
    robot.Focus(*sgDays);
    const int months = MonthIndex(target) - MonthIndex(date_);
    // Whole years first with Ctrl, then months: from May 2024 to August 2025 the difference 15
    // gives one Ctrl+PageDown and three PageDown.
    for (int i = 0; i < std::abs(months) / 12; ++i) {
        robot.Press(months > 0 ? VK_NEXT : VK_PRIOR, {ssCtrl});
    }
    for (int i = 0; i < std::abs(months) % 12; ++i) {
        robot.Press(months > 0 ? VK_NEXT : VK_PRIOR);
    }
    int col = 0;
    int row = 0;
    // Computed after the presses, since CellOf lays out the month now shown.
    CellOf(Decoded(target).day, col, row);
    robot.ClickCell(*sgDays, col, row);
    // The form's own date catches a key or click that did not land as planned.
    if (date_ != target) {
        throw EDialogScriptError("The date pick shows " + DateText() + " instead of " + date);
    }
    robot.Click(*btnOk);
}

std::string ShowCalendar(const std::string& date, bool yearsFrom1911, const HostLanguage& language,
                         const std::string* scripted) {
    TOwned<TfrmCalendar> form = MakeUnique<TfrmCalendar>();
    language.Apply(*form);
    form->SetDate(StartDate(date, yearsFrom1911));
    form->SetTexts(language.Message("TfrmCalendar", "sMonth", "%d 年 %d 月"),
                   language.Message("TfrmCalendar", "sDayNames", "日,一,二,三,四,五,六"),
                   yearsFrom1911);
    DialogScript script;
    if (scripted != nullptr) {
        // The lambda captures form by reference; it runs inside RunDialog while form is alive.
        script = [&form, scripted](TRobot& robot) { form->Pick(robot, *scripted); };
    }
    // Any result but OK yields an empty string.
    if (RunDialog(*form, script, "the date pick") != mrOk) {
        return {};
    }
    return form->DateText();
}

} // namespace kvc::host
