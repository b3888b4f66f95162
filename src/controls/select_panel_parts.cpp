// The panel's list and its parts: the type check box and the edits.
#include "controls/select_panel.h"
#include "platform/system_locale.h"
#include "runtime/strings.h"
#include "toolkit/core/class_builder.h"
#include "toolkit/graphics/canvas.h"

#include <algorithm>
#include <exception>

namespace kvc::controls {

KVC_REGISTER_CLASS(TSelCheckBox) {}

void TSelCheckBox::Click() {
    // The inherited Click can run handlers that destroy this box; the guard reports that, so
    // Parent() is only read while the box still exists.
    TDestroyGuard guard(*this);
    TBitCheckBox::Click();
    if (!guard.Alive()) {
        return;
    }
    // Only a box placed directly on a TSelectPanel reports its click; with any other parent the
    // click ends here.
    if (auto* panel = As<TSelectPanel>(Parent())) {
        panel->TypeClicked();
    }
}

KVC_REGISTER_CLASS(TSelMaskEdit) {}

void TSelMaskEdit::Change() {
    // While noChange_ is set, the inherited change notification is skipped entirely.
    if (!noChange_) {
        TMaskEdit::Change();
    }
}

KVC_REGISTER_CLASS(TSelListView) {
    c.Property("ColumnsAutoSize", &TSelListView::GetColumnsAutoSize,
               &TSelListView::SetColumnsAutoSize);
}

namespace {

// Name, height and style bits joined by newlines, so the three parts cannot run together; a change
// to any of them makes the cached width stale.
std::string FontKey(const TFont& font) {
    return font.GetName() + '\n' + std::to_string(font.GetHeight()) + '\n' +
           std::to_string(font.GetStyle().Bits());
}

// Column k's text of a row: the caption for 0, sub-item k - 1 otherwise.
const std::string* ColumnText(const TListItem& item, int k) {
    if (k == 0) {
        return &item.GetCaption();
    }
    // Rows with fewer sub-items than columns give nullptr for the missing ones: with 2 sub-items,
    // k = 3 asks for index 2, which is past Count 2.
    return k - 1 < item.SubItems()->Count() ? &(*item.SubItems())[k - 1] : nullptr;
}

} // namespace

int TSelListView::WideLetterWidth() {
    // Measuring through the font engine costs far more than an append, so
    // the width is kept until the font changes.
    std::string key = FontKey(*GetFont());
    if (key != wFontKey_) {
        // The 1x1 bitmap only gives the canvas something to measure with; the width of "W" serves
        // as the width of one character in ApplyWidths.
        TBitmap bitmap(1, 1);
        TCanvas canvas(bitmap);
        canvas.Font.Assign(*GetFont());
        wWidth_ = canvas.TextWidth("W");
        wFontKey_ = std::move(key);
    }
    return wWidth_;
}

void TSelListView::UseSystemCodePage() {
    const int codePage = SystemCodePage();
    // The code page object is rebuilt only when absent or made for a different system code page,
    // so calling this before each pass picks up a changed setting cheaply.
    if (!systemCodePage_ || systemCodePage_->CodePage() != codePage) {
        systemCodePage_.emplace(codePage);
    }
}

// Counts the text in the system code page's encoding rather than in bytes; column widths are this
// count times WideLetterWidth.
int TSelListView::TextLength(std::string_view text) {
    if (!systemCodePage_) {
        UseSystemCodePage();
    }
    return int(systemCodePage_->EncodedLength(text));
}

void TSelListView::SetCheckDuplicate(TCheckDuplicate value) {
    // A changed mode makes dupFree false, so the next AddRow runs a full RemoveDuplicates pass
    // instead of checking only around the new row.
    if (value != checkDuplicate_) {
        stats_.dupFree = false;
    }
    checkDuplicate_ = value;
}

bool TSelListView::SameCaption(const TListItem& a, const TListItem& b) const {
    if (checkDuplicate_ == cd_CaseInsensitive) {
        return AnsiUpperCase(a.GetCaption()) == AnsiUpperCase(b.GetCaption());
    }
    return a.GetCaption() == b.GetCaption();
}

void TSelListView::NoteRow(const TListItem& item) {
    // A row can have more sub-items than there are columns: 3 columns and 4 sub-items give 5, and
    // maxChars grows to 5 entries, new ones starting at 0.
    int columns = std::max(GetColumns()->Count(), item.SubItems()->Count() + 1);
    if (int(stats_.maxChars.size()) < columns) {
        stats_.maxChars.resize(std::size_t(columns), 0);
    }
    for (int k = 0; k < columns; ++k) {
        if (const std::string* text = ColumnText(item, k)) {
            stats_.maxChars[std::size_t(k)] =
                std::max(stats_.maxChars[std::size_t(k)], TextLength(*text));
        }
    }
    stats_.maxSubItems = std::max(stats_.maxSubItems, item.SubItems()->Count());
}

void TSelListView::RebuildStats() {
    // Replaces every statistic, dupFree included, with the RowStats defaults; callers that have
    // just removed duplicates set dupFree again afterwards.
    stats_ = RowStats{};
    stats_.rows = Items().Count();
    for (int i = 0; i < Items().Count(); ++i) {
        NoteRow(*Items()[i]);
    }
}

void TSelListView::PadRows(int from) {
    for (int i = from; i < Items().Count(); ++i) {
        TStringList& subItems = *Items()[i]->SubItems();
        // Rows already holding maxSubItems sub-items are left as they are.
        while (subItems.Count() < stats_.maxSubItems) {
            subItems.Add("");
        }
    }
}

void TSelListView::RemoveDuplicates() {
    if (checkDuplicate_ == cd_None) {
        return;
    }
    UseSystemCodePage();
    // Only neighbouring rows are compared, so only adjacent duplicates go; walking down from the
    // end keeps the lower indices valid after each Delete. Captions A, A, A become A.
    for (int i = Items().Count() - 1; i >= 1; --i) {
        if (SameCaption(*Items()[i], *Items()[i - 1])) {
            Items().Delete(i);
        }
    }
    RebuildStats();
    stats_.dupFree = true;
}

void TSelListView::RemoveDuplicatesAround(int index) {
    // Only the new row can equal a neighbour, so the whole pass would delete
    // nothing but at index + 1 (comparing with the new row) or at index.
    bool removed = false;
    // For index 5 of 10 rows, i runs 6 then 5: row 6 against the new row, then the new row against
    // row 4. Index 0 compares only row 1 with row 0.
    for (int i = std::min(index + 1, Items().Count() - 1); i >= std::max(index, 1); --i) {
        if (SameCaption(*Items()[i], *Items()[i - 1])) {
            Items().Delete(i);
            removed = true;
        }
    }
    if (removed) {
        // Statistics are rebuilt only after a deletion; otherwise the figures AddRow just noted
        // are still exact.
        RebuildStats();
        stats_.dupFree = true;
    }
}

void TSelListView::ApplyWidths() {
    // Each width is the longer of the caption and the longest noted text, in characters, times the
    // "W" width: a caption of 4, texts up to 10 and a width of 9 give 90.
    int w = WideLetterWidth();
    TListColumns& columns = *GetColumns();
    for (int k = 0; k < columns.Count(); ++k) {
        int chars = TextLength(columns[k]->GetCaption());
        if (k < int(stats_.maxChars.size())) {
            chars = std::max(chars, stats_.maxChars[std::size_t(k)]);
        }
        columns[k]->SetWidth(w * chars);
    }
}

void TSelListView::SizeColumns() {
    UseSystemCodePage();
    // A count that differs from the noted rows means rows were added or removed outside AddRow, so
    // the statistics are rebuilt first.
    if (stats_.rows != Items().Count()) {
        RebuildStats();
    }
    ApplyWidths();
}

bool TSelListView::AddRow(const std::vector<std::string>& values) {
    if (values.empty()) {
        return false;
    }
    try {
        UseSystemCodePage();
        if (stats_.rows != Items().Count()) {
            RebuildStats();
        }
        TListColumns& columns = *GetColumns();
        while (columns.Count() < int(values.size())) {
            columns.Add()->SetCaption("Data" + IntToStr(columns.Count()));
        }
        TListItem* item = Items().Add();
        for (std::size_t i = 1; i < values.size(); ++i) {
            item->SubItems()->Add(values[i]);
        }
        // Last, so that a sorted list places the row with its sub-items known.
        item->SetCaption(values[0]);
        // If this row raised the most sub-items, for example from 2 to 4, every row is padded to
        // 4; otherwise only the new row is padded.
        int before = stats_.maxSubItems;
        NoteRow(*item);
        stats_.rows = Items().Count();
        if (stats_.maxSubItems > before) {
            PadRows(0);
        } else {
            TStringList& subItems = *item->SubItems();
            while (subItems.Count() < stats_.maxSubItems) {
                subItems.Add("");
            }
        }
        if (checkDuplicate_ != cd_None) {
            // IndexOf is needed because a sorted list may have placed the row anywhere.
            if (stats_.dupFree) {
                RemoveDuplicatesAround(Items().IndexOf(item));
            } else {
                RemoveDuplicates();
            }
        }
        if (columnsAutoSize_) {
            ApplyWidths();
        }
        return true;
    } catch (const std::exception&) {
        // A failed append answers false; the rows added so far stay.
        RowsRearranged();
        return false;
    }
}

} // namespace kvc::controls
