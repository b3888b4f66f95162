// The host's lookup window: the rows of one lookup in a report list with the
// lookup's columns, a filter that narrows them as the user types (rows with
// any column containing the text, ASCII letter case ignored), and one row or,
// for a multiple lookup, several chosen (Ctrl- and Shift-click). Enter, a
// double click or OK chooses; Esc or Cancel chooses nothing.
#pragma once

#include "erp/host/host_dialogs.h"
#include "erp/host/lookup_table.h"
#include "runtime/variant.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/list_view.h"
#include "toolkit/controls/panel.h"
#include "toolkit/controls/status_bar.h"
#include "toolkit/form.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kvc::host {

class TfrmLookup : public TForm {
    KVC_CLASS(TfrmLookup, TForm)
public:
    TPanel* pnlFilter = nullptr;
    TLabel* lblFilter = nullptr;
    TEdit* edFilter = nullptr;
    TStatusBar* sbStatus = nullptr;
    TPanel* pnlButtons = nullptr;
    TPanel* pnlButtonBox = nullptr;
    TButton* btnOk = nullptr;
    TButton* btnCancel = nullptr;
    TPanel* pnlList = nullptr;
    TListView* lvRows = nullptr;

    // Lists the table (columns with their captions and widths, every row),
    // widening the window for wide tables. The status line reads from
    // statusFormat: the rows shown, then the rows in all ("%d" twice).
    void SetTable(const LookupTable& table, bool multiple, std::string statusFormat);

    // The table's rows the list shows now, in list order.
    const std::vector<std::size_t>& ShownRows() const { return shown_; }
    // The table's rows selected in the list, in list order.
    std::vector<std::size_t> SelectedRows() const;

    // Chooses the selected rows (ModalResult mrOk); nothing happens while
    // none is selected.
    void Choose();

    // Scripted answers: selects the rows of the pick in the list (a row
    // index as listed, or the text of a row's first column) as the user's
    // clicks would, then clicks OK; an empty pick or Null clicks Cancel. A
    // row the list does not have, or several for a single lookup, raises
    // EDialogScriptError.
    void Pick(TRobot& robot, const Variant& pick);

    void FormKeyDown(TObject* sender, Word& key, TShiftState shift);
    void edFilterChange(TObject* sender);
    void lvRowsMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void btnOkClick(TObject* sender);

private:
    void Refilter();
    void ShowStatus();
    // The list's row under a point of the list, or -1.
    int RowAt(int y) const;
    // The list index of a scripted pick's row; raises when there is none.
    int PickedIndex(const Variant& row) const;

    const LookupTable* table_ = nullptr;
    std::vector<std::size_t> shown_;
    std::string statusFormat_;
};

// Runs the lookup window for the table in the language; with a pick (see
// TfrmLookup::Pick) the pick answers it, otherwise a person or a test's
// robot does (RunDialog). Answers the chosen rows of the table in list
// order, or nothing when the user cancelled. caption replaces the window's
// caption when not empty.
std::optional<std::vector<std::size_t>> ShowLookup(const LookupTable& table, bool multiple,
                                                   const HostLanguage& language,
                                                   const Variant* pick = nullptr,
                                                   const std::string& caption = {});

} // namespace kvc::host
