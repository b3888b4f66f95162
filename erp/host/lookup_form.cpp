/*
 * Runs the lookup window over a LookupTable the form only points to, so the table must outlive the
 * form. SetTable lays out the columns and width, then calls Refilter, which rebuilds the list from
 * the rows matching the filter and records in shown_ the table row of each list item, keeping
 * earlier selections. SelectedRows maps list indices back through shown_. The mouse, key and OK
 * handlers end in Choose; Pick drives the same clicks for a script, and ShowLookup ties language,
 * table, script and RunDialog together.
 */
#include "erp/host/lookup_form.h"

#include "runtime/format.h"
#include "runtime/strings.h"
#include "runtime/variant_array.h"
#include "toolkit/core/class_builder.h"
#include "toolkit/graphics/bitmap.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/testing/robot.h"

#include <algorithm>

namespace kvc::host {

KVC_REGISTER_CLASS(TfrmLookup) {
    KVC_FIELD(pnlFilter);
    KVC_FIELD(lblFilter);
    KVC_FIELD(edFilter);
    KVC_FIELD(sbStatus);
    KVC_FIELD(pnlButtons);
    KVC_FIELD(pnlButtonBox);
    KVC_FIELD(btnOk);
    KVC_FIELD(btnCancel);
    KVC_FIELD(pnlList);
    KVC_FIELD(lvRows);
    KVC_METHOD(FormKeyDown);
    KVC_METHOD(edFilterChange);
    KVC_METHOD(lvRowsMouseDown);
    KVC_METHOD(btnOkClick);
}

namespace {

// The widest the window grows for a wide table.
constexpr int kMaxClientWidth = 800;
// What a report list needs beside its columns: its sunken edge on both
// sides and its scroll bar.
constexpr int kListFrame = 2 * 2 + 16;

// An empty filter matches every row; otherwise each cell is upper-cased and searched, so filter
// "ab", passed in as "AB", matches cell "xAbc". A row with no cells matches only the empty filter.
bool RowContains(const std::vector<std::string>& row, const std::string& upperText) {
    return upperText.empty() || std::any_of(row.begin(), row.end(), [&](const std::string& cell) {
               return UpperCase(cell).find(upperText) != std::string::npos;
           });
}

} // namespace

void TfrmLookup::SetTable(const LookupTable& table, bool multiple, std::string statusFormat) {
    table_ = &table;
    statusFormat_ = std::move(statusFormat);
    lvRows->SetMultiSelect(multiple);
    TListColumns* columns = lvRows->GetColumns();
    columns->Clear();
    int width = 0;
    for (const LookupColumn& source : table.columns) {
        TListColumn* column = columns->Add();
        column->SetCaption(source.caption);
        column->SetWidth(source.width);
        width += source.width;
    }
    // Column widths plus the list's frame (20) plus the form's space outside the list: columns 300
    // and 400, client 500, list 480 want 700 + 20 + 20 = 740. The window only grows, and at most
    // to 800.
    const int wanted = width + kListFrame + (GetClientWidth() - lvRows->GetWidth());
    if (wanted > GetClientWidth()) {
        SetClientWidth(std::min(wanted, kMaxClientWidth));
    }
    Refilter();
}

std::vector<std::size_t> TfrmLookup::SelectedRows() const {
    std::vector<std::size_t> rows;
    for (int i = 0; i < lvRows->Items().Count(); ++i) {
        if (lvRows->Items()[i]->GetSelected()) {
            // shown_ maps the list index to the table row.
            rows.push_back(shown_[std::size_t(i)]);
        }
    }
    return rows;
}

void TfrmLookup::Refilter() {
    // Taken as table rows before the items are cleared, so a selection survives a change of
    // filter.
    const std::vector<std::size_t> selected = SelectedRows();
    const std::string wanted = UpperCase(edFilter->GetText());
    TListItems& items = lvRows->Items();
    items.BeginUpdate();
    items.Clear();
    shown_.clear();
    // With no table set, the list is left empty.
    for (std::size_t r = 0; table_ != nullptr && r < table_->rows.size(); ++r) {
        const std::vector<std::string>& row = table_->rows[r];
        if (!RowContains(row, wanted)) {
            continue;
        }
        TListItem* item = items.Add();
        // A row shorter than the columns gets empty cells; cells beyond the columns are not shown.
        item->SetCaption(row.empty() ? std::string() : row[0]);
        for (std::size_t c = 1; c < table_->columns.size(); ++c) {
            item->SubItems()->Add(c < row.size() ? row[c] : std::string());
        }
        shown_.push_back(r);
    }
    items.EndUpdate();
    // Each refilter starts the list from the top, which RowAt's row arithmetic relies on.
    lvRows->VertScrollBar()->SetPosition(0);
    // What stays in view stays chosen; with nothing chosen the first row is,
    // so that typing a code and pressing Enter takes it.
    for (int i = 0; i < items.Count(); ++i) {
        if (std::find(selected.begin(), selected.end(), shown_[std::size_t(i)]) != selected.end()) {
            items[i]->SetSelected(true);
        }
    }
    // Rows selected from the earlier filter and still shown stay selected; only with none of them
    // does the first row get the selection.
    if (lvRows->SelCount() == 0 && items.Count() > 0) {
        lvRows->SetSelected(items[0]);
    }
    lvRows->Invalidate();
    ShowStatus();
}

void TfrmLookup::ShowStatus() {
    const int total = table_ != nullptr ? int(table_->rows.size()) : 0;
    // The format's two "%d" take the rows shown, then all rows, e.g. 3 and 10.
    sbStatus->SetSimpleText(Format(statusFormat_, {int(shown_.size()), total}));
    sbStatus->Invalidate();
}

int TfrmLookup::RowAt(int y) const {
    // As the report view lays its rows out: inside the sunken edge, under
    // the header, one text line and a margin each, from the top row shown.
    TBitmap bitmap(1, 1);
    TCanvas canvas(bitmap);
    canvas.Font.Assign(*lvRows->GetFont());
    // A row is one text line plus 4, and the header one row plus 2: a text height of 13 gives rows
    // of 17 and a header of 19, so y 40 is offset 19, row 1 below the top row shown; at scroll
    // position 5 it is row 6.
    const int rowHeight = canvas.TextHeight("Wg") + 4;
    constexpr int kEdge = 2;
    const int header = lvRows->GetShowColumnHeaders() ? rowHeight + 2 : 0;
    const int offset = y - kEdge - header;
    // A point on the edge or the header hits no row.
    if (offset < 0) {
        return -1;
    }
    const int row = lvRows->VertScrollBar()->Position() + offset / rowHeight;
    // Below the last item there is no row.
    return row < lvRows->Items().Count() ? row : -1;
}

void TfrmLookup::Choose() {
    // With nothing selected, Enter, OK or a double click leave the window open.
    if (lvRows->SelCount() > 0) {
        SetModalResult(mrOk);
    }
}

void TfrmLookup::FormKeyDown(TObject*, Word& key, TShiftState) {
    // The arrows and page keys in the filter go on in the list.
    const bool listKey = key == VK_DOWN || key == VK_UP || key == VK_NEXT || key == VK_PRIOR;
    // The key is zeroed so the edit does not also act on it; it only moves on when the list can
    // take the focus.
    if (listKey && edFilter->Focused() && lvRows->CanFocus()) {
        lvRows->SetFocus();
        key = 0;
    }
}

void TfrmLookup::edFilterChange(TObject*) {
    Refilter();
}

void TfrmLookup::lvRowsMouseDown(TObject*, TMouseButton button, TShiftState shift, int, int y) {
    const int row = RowAt(y);
    if (button != mbLeft || row < 0) {
        return;
    }
    // The click may close or free the form, so Choose runs only while the guard says it is alive,
    // and only for a double click.
    TDestroyGuard guard(*this);
    lvRows->ClickItem(lvRows->Items()[row], shift);
    if (guard.Alive() && shift.Contains(ssDouble)) {
        Choose();
    }
}

void TfrmLookup::btnOkClick(TObject*) {
    Choose();
}

int TfrmLookup::PickedIndex(const Variant& row) const {
    const TListItems& items = lvRows->Items();
    // A number is an index into the list as now filtered, not a table row.
    if (row.IsNumeric()) {
        const std::int64_t index = row.AsInt64();
        if (index < 0 || index >= items.Count()) {
            throw EDialogScriptError("The lookup window has no row " + IntToStr(index) +
                                     " (it lists " + IntToStr(items.Count()) + ")");
        }
        return int(index);
    }
    if (!row.IsString()) {
        throw EDialogScriptError("A picked row is a row number or the text of its first column, "
                                 "not " +
                                 std::string(VariantKindName(row.Kind())));
    }
    const std::string text = row.AsString();
    // The first item whose caption matches exactly, letter case included, wins among duplicates.
    for (int i = 0; i < items.Count(); ++i) {
        if (items[i]->GetCaption() == text) {
            return i;
        }
    }
    throw EDialogScriptError("The lookup window has no row whose first column is \"" + text + "\"");
}

void TfrmLookup::Pick(TRobot& robot, const Variant& pick) {
    std::vector<Variant> rows;
    // Each array element is one row; Null, Empty or an empty array cancels.
    if (pick.IsArray()) {
        const auto elements = pick.Array().Elements();
        rows.assign(elements.begin(), elements.end());
    } else if (!pick.IsNull() && !pick.IsEmpty()) {
        rows.push_back(pick);
    }
    if (rows.empty()) {
        robot.Click(*btnCancel);
        return;
    }
    std::vector<int> indices;
    for (const Variant& row : rows) {
        const int index = PickedIndex(row);
        // Duplicates are dropped in first order, so [2, 2] is one row and passes a single lookup.
        if (std::find(indices.begin(), indices.end(), index) == indices.end()) {
            indices.push_back(index);
        }
    }
    // Every pick is checked, and may raise, before any row is clicked.
    if (indices.size() > 1 && !lvRows->GetMultiSelect()) {
        throw EDialogScriptError("The lookup window takes one row here; the script picked " +
                                 IntToStr(std::int64_t(indices.size())));
    }
    // A click on the first row, Ctrl-clicks on the others.
    bool first = true;
    for (int index : indices) {
        // The plain first click replaces the default selection of the first row; the Ctrl-clicks
        // add to it.
        lvRows->ClickItem(lvRows->Items()[index], first ? TShiftState{} : TShiftState{ssCtrl});
        first = false;
    }
    robot.Click(*btnOk);
}

std::optional<std::vector<std::size_t>> ShowLookup(const LookupTable& table, bool multiple,
                                                   const HostLanguage& language,
                                                   const Variant* pick,
                                                   const std::string& caption) {
    // The form lives until ShowLookup returns, so the script's reference to it holds for all of
    // RunDialog.
    TOwned<TfrmLookup> form = MakeUnique<TfrmLookup>();
    language.Apply(*form);
    if (!caption.empty()) {
        form->SetCaption(caption);
    }
    form->SetTable(table, multiple,
                   language.Message("TfrmLookup", "sRowCount", "显示 %d 笔, 共 %d 笔"));
    DialogScript script;
    if (pick != nullptr) {
        script = [&form, pick](TRobot& robot) { form->Pick(robot, *pick); };
    }
    // Any result but mrOk counts as cancelled; on OK the selection is read from the closed, still
    // living form.
    if (RunDialog(*form, script, "the lookup window") != mrOk) {
        return std::nullopt;
    }
    return form->SelectedRows();
}

} // namespace kvc::host
