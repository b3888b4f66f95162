/*
 * Implements the grid family. TCustomGrid keeps the counts, the sizes, the fixed counts, the
 * current cell (col_, row_) and the scroll origin (leftCol_, topRow_). It moves the current cell
 * through FocusCell on keys and clicks, and shows an in-place editor over that cell. TInplaceEdit
 * is that editor: it sends its text to the grid's SetEditText and hands navigation keys to the
 * grid. TStringGrid stores a text and an object per cell, resized in SizeChanged, and uses the
 * editor's updating_ flag to keep cells and editor in step.
 */
#include "toolkit/controls/grids.h"

#include "runtime/strings.h"
#include "toolkit/core/class_builder.h"
#include "toolkit/form.h"

#include <algorithm>
#include <cstdint>

namespace kvc {

namespace {

// The most cells a grid may have. The classic grid kept its cells in sparse
// lists, so a huge empty grid cost it little; this one keeps every cell (a
// string grid some 40 bytes each), so a form definition or a program asking
// for 100000 x 100000 would take all the machine's memory. 2^20 cells (1024 x
// 1024, 40 MB of empty cells) is far beyond what a form shows or a person
// scrolls through: the system's grids list recipients and users by the dozen.
constexpr std::int64_t kMaxCells = std::int64_t(1) << 20;

// Never returns, so callers need no path after it.
[[noreturn]] void IndexOutOfRange(int col, int row) {
    throw EInvalidOperation("Grid index out of range (" + IntToStr(col) + ", " + IntToStr(row) +
                            ")");
}

} // namespace

KVC_REGISTER_CLASS(TInplaceEdit) {}

TCustomGrid* TInplaceEdit::Grid() const {
    // Null when the editor has no parent or its parent is not a grid; the methods below check for
    // that.
    return As<TCustomGrid>(Parent());
}

bool TInplaceEdit::WantsKey(Word key, TShiftState shift) const {
    // Tab leaves the grid as a whole (or moves in it with goTabs), never
    // back from the editor into its own grid.
    return key == VK_TAB || TEdit::WantsKey(key, shift);
}

void TInplaceEdit::Change() {
    // OnChange may free the editor, so the guard is checked before the grid is told. updating_ is
    // set while the grid itself writes the text, so those writes are not sent back as edits.
    TDestroyGuard guard(*this);
    TEdit::Change();
    TCustomGrid* grid = Grid();
    if (guard.Alive() && !updating_ && grid != nullptr) {
        grid->SetEditText(grid->col_, grid->row_, GetText());
    }
}

bool TInplaceEdit::AtLeftSide() const {
    // The caret is at the left side when it sits at 0 with nothing selected, or when all the text
    // is selected; then Left moves to the previous cell. An empty text is at both sides.
    return (SelStart() == 0 && SelLength() == 0) || SelLength() == Length();
}

bool TInplaceEdit::AtRightSide() const {
    return (SelStart() == Length() && SelLength() == 0) || SelLength() == Length();
}

void TInplaceEdit::KeyDown(Word& key, TShiftState shift) {
    TCustomGrid* grid = Grid();
    if (grid == nullptr) {
        TEdit::KeyDown(key, shift);
        return;
    }
    // Up, Down, Page Up and Page Down always go to the grid; Left and Right go only once the caret
    // can move no further that way.
    bool toGrid = key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT ||
                  (key == VK_LEFT && AtLeftSide()) || (key == VK_RIGHT && AtRightSide());
    // Without goTabs, Tab moves the focus past the whole grid (backwards with Shift) and is
    // consumed. With no form, it falls to the editor.
    if (key == VK_TAB) {
        if (grid->options_.Contains(goTabs)) {
            toGrid = true;
        } else if (TCustomForm* form = GetParentForm()) {
            form->SelectNext(grid, !shift.Contains(ssShift), true);
            key = 0;
            return;
        }
    }
    if (!toGrid) {
        TEdit::KeyDown(key, shift);
        return;
    }
    // The grid's OnKeyDown sees the key first and may clear it or free the grid; the grid moves
    // only if it survives and the key is nonzero.
    TDestroyGuard guard(*grid);
    grid->OnKeyDown(grid, key, shift);
    if (guard.Alive() && key != 0) {
        grid->KeyDown(key, shift);
    }
}

void TInplaceEdit::KeyPress(char32_t& ch) {
    TCustomGrid* grid = Grid();
    // Enter goes to the grid, which toggles its editor; any other character edits the text.
    if (grid != nullptr && ch == U'\r') {
        grid->KeyPress(ch);
        return;
    }
    TEdit::KeyPress(ch);
}

TCustomGrid::TCustomGrid() {
    SetBounds(0, 0, 320, 120);
    SetColor(clWindow);
    SetTabStop(true);
    // There is one size entry per column and per row from the start, so any valid index is in
    // range.
    colWidths_.assign(std::size_t(colCount_), defaultColWidth_);
    rowHeights_.assign(std::size_t(rowCount_), defaultRowHeight_);
}

KVC_REGISTER_CLASS(TCustomGrid) {}

void TCustomGrid::ChangeSize(int colCount, int rowCount) {
    // There is at least one column and one row. The product is taken in 64 bits, so a request such
    // as 100000 x 100000 (10^10) cannot overflow before the limit test.
    colCount = std::max(colCount, 1);
    rowCount = std::max(rowCount, 1);
    if (std::int64_t(colCount) * rowCount > kMaxCells) {
        throw EInvalidOperation("Grid too large for operation: " + IntToStr(colCount) +
                                " columns by " + IntToStr(rowCount) + " rows, more than " +
                                IntToStr(kMaxCells) + " cells");
    }
    int oldCols = colCount_;
    int oldRows = rowCount_;
    if (colCount == oldCols && rowCount == oldRows) {
        return;
    }
    colCount_ = colCount;
    rowCount_ = rowCount;
    // Each fixed count stays at least one below its count; e.g. 3 fixed columns and a new count of
    // 2 give 1.
    fixedCols_ = std::min(fixedCols_, colCount - 1);
    fixedRows_ = std::min(fixedRows_, rowCount - 1);
    // New columns and rows take the default size; existing ones keep theirs.
    colWidths_.resize(std::size_t(colCount), defaultColWidth_);
    rowHeights_.resize(std::size_t(rowCount), defaultRowHeight_);
    // Subclasses resize their cell storage before the current cell and the origin are clamped into
    // the new bounds and the editor reloads.
    SizeChanged(oldCols, oldRows);
    col_ = std::clamp(col_, fixedCols_, colCount_ - 1);
    row_ = std::clamp(row_, fixedRows_, rowCount_ - 1);
    topRow_ = std::clamp(topRow_, fixedRows_, rowCount_ - 1);
    leftCol_ = std::clamp(leftCol_, fixedCols_, colCount_ - 1);
    UpdateEditor();
}

void TCustomGrid::SizeChanged(int, int) {}

void TCustomGrid::SetFixedCols(int value) {
    // Unlike ChangeSize, a bad value throws rather than being clamped, so at least one scrolling
    // column remains.
    if (value < 0 || value >= colCount_) {
        throw EInvalidOperation("Fixed column count must be less than column count");
    }
    if (value != fixedCols_) {
        fixedCols_ = value;
        StartAtTopLeft();
    }
}

void TCustomGrid::SetFixedRows(int value) {
    if (value < 0 || value >= rowCount_) {
        throw EInvalidOperation("Fixed row count must be less than row count");
    }
    if (value != fixedRows_) {
        fixedRows_ = value;
        StartAtTopLeft();
    }
}

void TCustomGrid::StartAtTopLeft() {
    // As the classic grid does after a change of its fixed counts: the first
    // scrolling cell shows at the top left and is current.
    leftCol_ = fixedCols_;
    topRow_ = fixedRows_;
    // The scroll position counts rows past the fixed ones (see SetTopRow), so 0 matches a topRow_
    // of fixedRows_.
    vertScroll_.SetPosition(0);
    col_ = fixedCols_;
    row_ = fixedRows_;
    UpdateEditor();
}

void TCustomGrid::SetDefaultColWidth(int value) {
    defaultColWidth_ = value;
    // Setting a default resets every column to it, dropping individual widths.
    colWidths_.assign(std::size_t(colCount_), value);
}

void TCustomGrid::SetDefaultRowHeight(int value) {
    defaultRowHeight_ = value;
    rowHeights_.assign(std::size_t(rowCount_), value);
}

int TCustomGrid::ColWidths(int col) const {
    // An index out of range reads the default instead of throwing; the setter below throws.
    return col >= 0 && col < colCount_ ? colWidths_[std::size_t(col)] : defaultColWidth_;
}

void TCustomGrid::SetColWidths(int col, int width) {
    if (col < 0 || col >= colCount_) {
        IndexOutOfRange(col, 0);
    }
    colWidths_[std::size_t(col)] = width;
}

int TCustomGrid::RowHeights(int row) const {
    return row >= 0 && row < rowCount_ ? rowHeights_[std::size_t(row)] : defaultRowHeight_;
}

void TCustomGrid::SetRowHeights(int row, int height) {
    if (row < 0 || row >= rowCount_) {
        IndexOutOfRange(0, row);
    }
    rowHeights_[std::size_t(row)] = height;
}

void TCustomGrid::SetOptions(TGridOptions value) {
    options_ = value;
    if (!value.Contains(goEditing)) {
        HideEditor();
    } else if (value.Contains(goAlwaysShowEditor) && Focused()) {
        ShowEditor();
    }
}

TGridRect TCustomGrid::Selection() const {
    if (options_.Contains(goRowSelect)) {
        // With goRowSelect, the selection spans the current row from the first scrolling column to
        // the last.
        return {fixedCols_, row_, colCount_ - 1, row_};
    }
    return {col_, row_, col_, row_};
}

TRect TCustomGrid::CellRect(int col, int row) const {
    auto start = [this](int index, int fixed, int first, const std::vector<int>& sizes) {
        if (index >= fixed && index < first) {
            return -1;
        }
        int pos = 0;
        for (int i = 0; i < index; ++i) {
            if (i < fixed || i >= first) {
                pos += sizes[std::size_t(i)] + gridLineWidth_;
            }
        }
        return pos;
    };
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_) {
        // An empty rect means a cell outside the grid or scrolled out of view.
        return {};
    }
    int x = start(col, fixedCols_, leftCol_, colWidths_);
    int y = start(row, fixedRows_, topRow_, rowHeights_);
    if (x < 0 || y < 0) {
        return {};
    }
    return {x, y, x + colWidths_[std::size_t(col)], y + rowHeights_[std::size_t(row)]};
}

bool TCustomGrid::SelectCell(int col, int row) {
    bool allow = true;
    // Allowed unless an OnSelectCell handler clears allow.
    OnSelectCell(this, col, row, allow);
    return allow;
}

std::string TCustomGrid::GetEditText(int col, int row) {
    std::string value;
    // Empty unless an OnGetEditText handler fills it.
    OnGetEditText(this, col, row, value);
    return value;
}

void TCustomGrid::SetEditText(int col, int row, const std::string& value) {
    OnSetEditText(this, col, row, value);
}

bool TCustomGrid::FocusCell(int col, int row) {
    // Only scrolling cells can become current; a fixed or outside cell throws.
    if (col < fixedCols_ || col >= colCount_ || row < fixedRows_ || row >= rowCount_) {
        IndexOutOfRange(col, row);
    }
    if (col == col_ && row == row_) {
        return true;
    }
    TDestroyGuard guard(*this);
    // OnSelectCell can veto the move or free the grid; in either case nothing moves.
    if (!SelectCell(col, row) || !guard.Alive()) {
        return false;
    }
    MoveCurrent(col, row);
    return true;
}

void TCustomGrid::MoveCurrent(int col, int row) {
    col_ = col;
    row_ = row;
    ScrollIntoView();
    // An always-shown editor in editor mode follows to the new cell; otherwise moving hides the
    // editor.
    if (options_.Contains(goAlwaysShowEditor) && GetEditorMode()) {
        UpdateEditor();
    } else {
        HideEditor();
    }
}

int TCustomGrid::VisibleRowsFrom(int top) const {
    // Starts from the client height minus the fixed rows, each with its grid line, and counts rows
    // from top while they fit in full; at least 1 is returned. E.g. height 100, rows 24 plus a
    // line of 1, 1 fixed row: 75 is left, and three rows fit (50, 25, 0).
    int space = GetClientHeight();
    for (int i = 0; i < fixedRows_; ++i) {
        space -= rowHeights_[std::size_t(i)] + gridLineWidth_;
    }
    int count = 0;
    for (int i = top; i < rowCount_; ++i) {
        space -= rowHeights_[std::size_t(i)] + gridLineWidth_;
        if (space < 0) {
            break;
        }
        ++count;
    }
    return std::max(count, 1);
}

void TCustomGrid::ScrollIntoView() {
    int oldTop = topRow_;
    int oldLeft = leftCol_;
    // Scrolls the fewest rows: up to the current row when it is above the top, else down one row
    // at a time until it is among the visible rows.
    if (row_ < topRow_) {
        topRow_ = row_;
    }
    while (row_ >= topRow_ + VisibleRowsFrom(topRow_)) {
        ++topRow_;
    }
    if (col_ < leftCol_) {
        leftCol_ = col_;
    }
    // Columns scroll until the current cell's right edge fits the client width, but stop once it
    // is the first shown column, even if it is wider.
    while (col_ > leftCol_ && CellRect(col_, row_).Right > GetClientWidth()) {
        ++leftCol_;
    }
    if (topRow_ != oldTop || leftCol_ != oldLeft) {
        OnTopLeftChanged(this);
    }
}

void TCustomGrid::SetTopRow(int value) {
    // Clamped to the scrolling rows; the scroll bar, OnTopLeftChanged and a repaint follow only on
    // a change.
    value = std::clamp(value, fixedRows_, rowCount_ - 1);
    if (value != topRow_) {
        topRow_ = value;
        vertScroll_.SetPosition(topRow_ - fixedRows_);
        OnTopLeftChanged(this);
        Invalidate();
    }
}

void TCustomGrid::Scrolled() {
    SetTopRow(fixedRows_ + vertScroll_.Position());
}

bool TCustomGrid::CanEditShow() const {
    // No editor with goRowSelect, while destroying, or when no scrolling cell exists.
    return options_.Contains(goEditing) && !options_.Contains(goRowSelect) && !IsDestroying() &&
           colCount_ > fixedCols_ && rowCount_ > fixedRows_;
}

void TCustomGrid::ShowEditor() {
    if (!CanEditShow()) {
        return;
    }
    // Created on first use, hidden and out of the tab order, then kept for later cells.
    if (editor_ == nullptr) {
        editor_ = Create<TInplaceEdit>(this);
        editor_->SetVisible(false);
        editor_->SetTabStop(false);
        editor_->SetParent(this);
    }
    UpdateEditor();
    editor_->SetVisible(true);
    TCustomForm* form = GetParentForm();
    // The focus moves into the editor only when the grid itself is the form's active control.
    if (form != nullptr && form->GetActiveControl() == this && editor_->CanFocus()) {
        editor_->SetFocus();
    }
    editor_->SelectAll();
}

void TCustomGrid::UpdateEditor() {
    // Nothing is placed before the editor exists or while loading. updating_ keeps the loaded text
    // from being sent back through SetEditText.
    if (editor_ == nullptr || IsLoading()) {
        return;
    }
    editor_->updating_ = true;
    editor_->SetText(GetEditText(col_, row_));
    editor_->updating_ = false;
    TRect r = CellRect(col_, row_);
    editor_->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    editor_->SelectAll();
}

void TCustomGrid::HideEditor() {
    if (!GetEditorMode()) {
        return;
    }
    TCustomForm* form = GetParentForm();
    // When the editor held the focus, the grid takes it back before the editor is hidden.
    if (form != nullptr && form->GetActiveControl() == editor_ && CanFocus()) {
        SetFocus();
    }
    editor_->SetVisible(false);
}

void TCustomGrid::SetEditorMode(bool value) {
    if (value) {
        ShowEditor();
    } else {
        HideEditor();
    }
}

void TCustomGrid::ClickCell(int col, int row) {
    // A click on an unfocused grid takes the focus, unless its own editor holds it.
    if (CanFocus() && !Focused() && !(editor_ != nullptr && editor_->Focused())) {
        SetFocus();
    }
    // This is captured before FocusCell changes col_ and row_, so only a second click on the
    // current cell opens the editor.
    bool wasCurrent = col == col_ && row == row_;
    if (FocusCell(col, row) && wasCurrent && options_.Contains(goEditing)) {
        ShowEditor();
    }
}

void TCustomGrid::MoveToNextCell(bool appendRow) {
    // At the row end it wraps to the first scrolling column of the next row. On the last row it
    // stops, or with appendRow adds a row first.
    if (col_ < colCount_ - 1) {
        FocusCell(col_ + 1, row_);
        return;
    }
    if (row_ == rowCount_ - 1) {
        if (!appendRow) {
            return;
        }
        SetRowCount(rowCount_ + 1);
    }
    FocusCell(fixedCols_, row_ + 1);
}

bool TCustomGrid::WantsKey(Word key, TShiftState shift) const {
    if (key == VK_TAB) {
        // Ctrl+Tab always leaves the grid; plain Tab stays only with goTabs.
        return options_.Contains(goTabs) && !shift.Contains(ssCtrl);
    }
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

void TCustomGrid::DoEnter() {
    TDestroyGuard guard(*this);
    TWinControl::DoEnter();
    // OnEnter may free the grid, so the editor is shown only for a live one.
    if (guard.Alive() && options_.Contains(goAlwaysShowEditor)) {
        ShowEditor();
    }
}

void TCustomGrid::TabMove(bool forward) {
    int col = col_;
    int row = row_;
    if (forward) {
        // Tab wraps across rows, and from the last cell to the first scrolling one. E.g. 3
        // columns, 1 fixed, 5 rows, 1 fixed: from (2, 4) forward goes to (1, 1).
        if (++col >= colCount_) {
            col = fixedCols_;
            row = row + 1 >= rowCount_ ? fixedRows_ : row + 1;
        }
    } else if (--col < fixedCols_) {
        col = colCount_ - 1;
        row = row - 1 < fixedRows_ ? rowCount_ - 1 : row - 1;
    }
    FocusCell(col, row);
}

void TCustomGrid::KeyDown(Word& key, TShiftState shift) {
    int col = col_;
    int row = row_;
    bool rowSelect = options_.Contains(goRowSelect);
    // A page is the number of rows visible from the current top.
    int page = VisibleRowsFrom(topRow_);
    switch (key) {
    case VK_UP:
        --row;
        break;
    case VK_DOWN:
        ++row;
        break;
    case VK_LEFT:
        // With goRowSelect, Left and Right move nothing, as the whole row is selected.
        col -= rowSelect ? 0 : 1;
        break;
    case VK_RIGHT:
        col += rowSelect ? 0 : 1;
        break;
    case VK_PRIOR:
        row -= page;
        break;
    case VK_NEXT:
        row += page;
        break;
    case VK_HOME:
        (shift.Contains(ssCtrl) ? row : col) = shift.Contains(ssCtrl) ? fixedRows_ : fixedCols_;
        break;
    case VK_END:
        (shift.Contains(ssCtrl) ? row : col) =
            shift.Contains(ssCtrl) ? rowCount_ - 1 : colCount_ - 1;
        break;
    case VK_TAB:
        if (options_.Contains(goTabs) && !shift.Contains(ssAlt)) {
            TabMove(!shift.Contains(ssShift));
        }
        return;
    case VK_F2:
        ShowEditor();
        return;
    default:
        return;
    }
    // Clamping keeps every move inside the scrolling cells, so a page step past the end stops at
    // the last row.
    col = std::clamp(col, fixedCols_, colCount_ - 1);
    row = std::clamp(row, fixedRows_, rowCount_ - 1);
    FocusCell(col, row);
}

void TCustomGrid::KeyPress(char32_t& ch) {
    if (ch == U'\r') {
        // Enter toggles the editor and is consumed; with goAlwaysShowEditor it is left alone.
        if (!options_.Contains(goAlwaysShowEditor)) {
            SetEditorMode(!GetEditorMode());
            ch = 0;
        }
        return;
    }
    // A printable character opens the editor and is handed to it. ch is cleared so the grid does
    // not handle it too.
    if (ch >= 32 && CanEditShow() && !GetEditorMode()) {
        ShowEditor();
        if (GetEditorMode() && editor_->Focused()) {
            char32_t typed = ch;
            ch = 0;
            editor_->HandleChar(typed);
        }
    }
}

void TCustomGrid::Loaded() {
    TWinControl::Loaded();
    // Properties may be read in any order, so the current cell is clamped again once all counts
    // are known.
    col_ = std::clamp(col_, fixedCols_, colCount_ - 1);
    row_ = std::clamp(row_, fixedRows_, rowCount_ - 1);
}

TCustomGrid* GridOfControl(TControl* control) {
    // The grid of a control that is either the grid or its in-place editor; null for any other
    // control.
    if (auto* grid = As<TCustomGrid>(control)) {
        return grid;
    }
    if (auto* editor = As<TInplaceEdit>(control)) {
        return editor->Grid();
    }
    return nullptr;
}

KVC_REGISTER_CLASS(TDrawGrid) {
    // TDrawGrid publishes the grid's properties and events; TCustomGrid and TStringGrid register
    // nothing of their own.
    c.Publish({"Align", "Anchors", "Color", "Enabled", "Font", "ParentColor", "ParentFont",
               "ParentShowHint", "ShowHint", "TabOrder", "TabStop", "Visible"});
    c.Publish({"OnClick", "OnDblClick", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp",
               "OnMouseDown", "OnMouseUp"});
    c.Property("ColCount", &TDrawGrid::GetColCount, &TDrawGrid::SetColCount);
    c.Property("DefaultColWidth", &TDrawGrid::GetDefaultColWidth, &TDrawGrid::SetDefaultColWidth);
    c.Property("DefaultDrawing", &TDrawGrid::GetDefaultDrawing, &TDrawGrid::SetDefaultDrawing);
    c.Property("DefaultRowHeight", &TDrawGrid::GetDefaultRowHeight,
               &TDrawGrid::SetDefaultRowHeight);
    c.Property("FixedColor", &TDrawGrid::GetFixedColor, &TDrawGrid::SetFixedColor);
    c.Property("FixedCols", &TDrawGrid::GetFixedCols, &TDrawGrid::SetFixedCols);
    c.Property("FixedRows", &TDrawGrid::GetFixedRows, &TDrawGrid::SetFixedRows);
    c.Property("GridLineWidth", &TDrawGrid::GetGridLineWidth, &TDrawGrid::SetGridLineWidth);
    c.Property("Options", &TDrawGrid::GetOptions, &TDrawGrid::SetOptions);
    c.Property("RowCount", &TDrawGrid::GetRowCount, &TDrawGrid::SetRowCount);
    c.Property("ScrollBars", &TDrawGrid::GetScrollBars, &TDrawGrid::SetScrollBars);
    c.Event("OnDrawCell", &TDrawGrid::OnDrawCell);
    c.Event("OnGetEditText", &TDrawGrid::OnGetEditText);
    c.Event("OnSelectCell", &TDrawGrid::OnSelectCell);
    c.Event("OnSetEditText", &TDrawGrid::OnSetEditText);
    c.Event("OnTopLeftChanged", &TDrawGrid::OnTopLeftChanged);
}

KVC_REGISTER_CLASS(TStringGrid) {}

TStringGrid::Cell* TStringGrid::At(int col, int row) {
    // Null for a cell outside the grid, so readers return empty and writers throw.
    if (col < 0 || row < 0 || col >= GetColCount() || row >= GetRowCount()) {
        return nullptr;
    }
    return &rows_[std::size_t(row)][std::size_t(col)];
}

const TStringGrid::Cell* TStringGrid::At(int col, int row) const {
    // The const version reuses the other; At changes nothing.
    return const_cast<TStringGrid*>(this)->At(col, row);
}

std::string TStringGrid::Cells(int col, int row) const {
    const Cell* cell = At(col, row);
    return cell != nullptr ? cell->text : std::string();
}

void TStringGrid::SetCells(int col, int row, const std::string& value) {
    Cell* cell = At(col, row);
    if (cell == nullptr) {
        IndexOutOfRange(col, row);
    }
    cell->text = value;
    // Writing the current cell while its editor is shown updates the editor too, unless the write
    // came from the editor (updating_) or the text already matches.
    TInplaceEdit* editor = InplaceEditor();
    if (editor != nullptr && !editor->updating_ && GetEditorMode() && col == GetCol() &&
        row == GetRow() && editor->GetText() != value) {
        editor->updating_ = true;
        editor->SetText(value);
        editor->updating_ = false;
    }
}

TObject* TStringGrid::Objects(int col, int row) const {
    const Cell* cell = At(col, row);
    return cell != nullptr ? cell->object : nullptr;
}

void TStringGrid::SetObjects(int col, int row, TObject* object) {
    Cell* cell = At(col, row);
    if (cell == nullptr) {
        IndexOutOfRange(col, row);
    }
    cell->object = object;
}

std::string TStringGrid::GetEditText(int col, int row) {
    std::string value = Cells(col, row);
    OnGetEditText(this, col, row, value);
    return value;
}

void TStringGrid::SetEditText(int col, int row, const std::string& value) {
    TInplaceEdit* editor = InplaceEditor();
    // updating_ stops SetCells from writing the editor's own text back into it. The old value is
    // restored rather than cleared, so a caller that had set it keeps it.
    bool wasUpdating = editor != nullptr && editor->updating_;
    if (editor != nullptr) {
        editor->updating_ = true;
    }
    SetCells(col, row, value);
    if (editor != nullptr) {
        editor->updating_ = wasUpdating;
    }
    // The base then raises OnSetEditText with the new value.
    TCustomGrid::SetEditText(col, row, value);
}

void TStringGrid::SizeChanged(int, int) {
    // Called by ChangeSize after the counts change; cells beyond the new size are dropped.
    rows_.resize(std::size_t(GetRowCount()));
    for (auto& row : rows_) {
        row.resize(std::size_t(GetColCount()));
    }
}

} // namespace kvc
