/*
 * Paints the standard controls in the classic look and publishes the table that pairs each class
 * name with its painter. Each painter receives the control as TControl, mostly casts it to the
 * class it is listed for, and draws within Bounds using the classic helpers and the canvas text
 * calls. Label text is laid out with the same DrawText flags in painting and in the measuring
 * function registered at start-up, so an auto-sized label matches what is drawn.
 */
#include "toolkit/paint/painters.h"

#include "runtime/utf8.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/page_control.h"
#include "toolkit/controls/panel.h"
#include "toolkit/paint/classic_painter.h"
#include "toolkit/paint/painter_helpers.h"

#include <algorithm>
#include <string>
#include <utility>

namespace kvc {

namespace painting {

void PaintForm(TControl& control, TCanvas& canvas) {
    // The static_cast relies on this painter being listed only for form classes, and the control
    // is not checked.
    auto& form = static_cast<TCustomForm&>(control);
    TRect window = Bounds(form);
    TPoint origin = ClientOrigin(form);
    Fill(canvas, window, clBtnFace);
    if (form.GetBorderStyle() != bsNone) {
        classic::RaisedEdge(canvas, window);
        // The client origin's X offset serves as the frame thickness, and the caption ends one
        // pixel above the client area.
        int frame = origin.X;
        TRect caption{frame, frame, form.GetWidth() - frame, origin.Y - 1};
        classic::CaptionBar(canvas, caption, form.GetCaption(), form.IsActive(),
                            form.GetBorderIcons().Contains(biSystemMenu));
        // The form's font is assigned after the caption bar is drawn. It therefore affects only
        // what is painted afterwards, and only on bordered forms.
        canvas.Font.Assign(*form.GetFont());
    }
    Fill(canvas, OffsetRect(form.ClientRect(), origin.X, origin.Y), form.GetColor());
}

void PaintPanel(TControl& control, TCanvas& canvas) {
    auto& panel = static_cast<TPanel&>(control);
    TRect r = Bounds(panel);
    Fill(canvas, r, panel.GetColor());
    // Bevel styles other than raised or lowered draw nothing and leave the rectangle as it is.
    // Each bevel returns the rectangle inside it.
    if (panel.GetBevelOuter() == bvRaised || panel.GetBevelOuter() == bvLowered) {
        r = classic::Bevel(canvas, r, panel.GetBevelOuter() == bvRaised, panel.GetBevelWidth());
    }
    r = InflateRect(r, -panel.GetBorderWidth(), -panel.GetBorderWidth());
    if (panel.GetBevelInner() == bvRaised || panel.GetBevelInner() == bvLowered) {
        r = classic::Bevel(canvas, r, panel.GetBevelInner() == bvRaised, panel.GetBevelWidth());
    }
    classic::Text(canvas, panel.GetCaption(), r,
                  DT_SINGLELINE | DT_VCENTER | AlignmentFlags(panel.GetAlignment()),
                  panel.IsEnabledInParents());
}

namespace {

unsigned LabelTextFlags(const TLabel& label) {
    unsigned flags = AlignmentFlags(label.GetAlignment());
    flags |= label.GetWordWrap() ? DT_WORDBREAK : 0u;
    // Without ShowAccelChar, the "&" marks are printed as they are.
    flags |= label.GetShowAccelChar() ? 0u : DT_NOPREFIX;
    return flags;
}

void PaintLabel(TControl& control, TCanvas& canvas) {
    auto& label = static_cast<TLabel&>(control);
    TRect r = Bounds(label);
    if (!label.GetTransparent()) {
        Fill(canvas, r, label.GetColor());
    }
    unsigned flags = LabelTextFlags(label);
    if (label.GetLayout() != tlTop) {
        // DT_CALCRECT rewrites its rectangle, so a copy is measured and r keeps its size.
        TRect extent = r;
        int height = canvas.DrawText(label.GetCaption(), extent, flags | DT_CALCRECT);
        // Example: a 40-pixel label with one 14-pixel line has 26 pixels of room, so tlCenter
        // moves the text down 13 and tlBottom moves it down 26. Taller text gives negative room
        // and moves it up.
        int room = r.Height() - height;
        r.Top += label.GetLayout() == tlCenter ? room / 2 : room;
    }
    classic::Text(canvas, label.GetCaption(), r, flags, label.IsEnabledInParents());
}

// Laid out with the painter's flags, so an auto-sized label is as big as
// what is drawn. An empty caption (or a lone accelerator mark) is measured
// as a space, so that the label keeps one line's height.
TSize MeasureLabel(const TLabel& label) {
    // The 1 x 1 bitmap only gives the canvas something to stand on, since DT_CALCRECT draws
    // nothing.
    TBitmap bitmap(1, 1);
    TCanvas canvas(bitmap);
    canvas.Font.Assign(*label.GetFont());
    std::string text = label.GetCaption();
    if (text.empty() || (label.GetShowAccelChar() && text == "&")) {
        text += ' ';
    }
    // Starting from the label's bounds makes word wrap measure against the label's current width.
    TRect extent = Bounds(label);
    canvas.DrawText(text, extent, LabelTextFlags(label) | DT_CALCRECT);
    return {extent.Width(), extent.Height()};
}

// The comma expression registers MeasureLabel while this file's namespace-scope variables are
// initialized. The flag itself is never read.
[[maybe_unused]] const bool kLabelMeasureInstalled = (SetLabelMeasure(&MeasureLabel), true);

} // namespace

void PaintEdit(TControl& control, TCanvas& canvas) {
    TRect r = Bounds(control);
    bool enabled = control.IsEnabledInParents();
    TRect inner = classic::SunkenEdge(canvas, r);
    Fill(canvas, inner, enabled ? control.GetColor() : clBtnFace);
    // For a control that As<TEdit> does not return, edit is null and the text is shown without
    // password masking, selection or caret.
    auto* edit = As<TEdit>(&control);
    std::u32string chars = ToUtf32(control.GetText());
    if (edit != nullptr && edit->GetPasswordChar() != 0) {
        // Every character is replaced, so the masked text has as many characters as the real one.
        chars.assign(chars.size(), edit->GetPasswordChar());
    }
    TRect text{inner.Left + 1, inner.Top + 1, inner.Right - 1, inner.Bottom};
    // The clip keeps text longer than the box from painting over the sunken edge.
    canvas.IntersectClipRect(inner);
    canvas.Brush.Style = bsClear;
    canvas.Font.SetColor(enabled ? canvas.Font.GetColor() : clGrayText);
    int selStart = 0;
    int selLength = 0;
    if (edit != nullptr && HasFocus(control)) {
        // Both values are clamped to the text: with "hello", SelStart 7 becomes 5 and a length of
        // 3 then clamps to 0.
        selStart = std::clamp(edit->SelStart(), 0, int(chars.size()));
        selLength = std::clamp(edit->SelLength(), 0, int(chars.size()) - selStart);
    }
    // The text in three runs: before, inside and after the selection.
    int x = text.Left;
    // runs holds the four boundaries, and run i spans runs[i] to runs[i + 1]. An empty selection
    // gives an empty middle run, which draws nothing.
    int runs[] = {0, selStart, selStart + selLength, int(chars.size())};
    for (int i = 0; i < 3; ++i) {
        std::string run =
            ToUtf8(chars.substr(std::size_t(runs[i]), std::size_t(runs[i + 1] - runs[i])));
        int width = canvas.TextWidth(run);
        if (i == 1 && width > 0) {
            Fill(canvas, {x, text.Top, x + width, text.Top + canvas.TextHeight(run)}, clHighlight);
            // The brush is cleared again after Fill so TextOut draws only glyphs over the
            // highlight.
            canvas.Brush.Style = bsClear;
            TColor color = canvas.Font.GetColor();
            canvas.Font.SetColor(clHighlightText);
            canvas.TextOut(x, text.Top, run);
            canvas.Font.SetColor(color);
        } else if (!run.empty()) {
            canvas.TextOut(x, text.Top, run);
        }
        x += width;
    }
    if (HasFocus(control) && selLength == 0 && edit != nullptr) {
        // The caret, before the character at SelStart.
        int caret = text.Left + canvas.TextWidth(ToUtf8(chars.substr(0, std::size_t(selStart))));
        Fill(canvas, {caret, text.Top, caret + 1, text.Top + canvas.TextHeight("|")}, clWindowText);
    }
}

namespace {

void PaintButton(TControl& control, TCanvas& canvas) {
    auto& button = static_cast<TButton&>(control);
    bool focused = HasFocus(button);
    classic::TButtonLook look;
    look.pressed = button.IsMouseDown();
    // A focused button is drawn as the default one too.
    look.isDefault = focused || button.GetDefault();
    TRect content = classic::ButtonFace(canvas, Bounds(button), look);
    classic::Text(canvas, button.GetCaption(), content, DT_SINGLELINE | DT_VCENTER | DT_CENTER,
                  button.IsEnabledInParents());
    if (focused) {
        classic::FocusRect(canvas, InflateRect(content, -1, -1));
    }
}

// The tabs of the visible pages, left to right on the top row.
std::vector<std::pair<TTabSheet*, TRect>> TabRects(TPageControl& pages, TCanvas& canvas) {
    std::vector<std::pair<TTabSheet*, TRect>> tabs;
    // Example: with no fixed tab width, captions 30 and 40 pixels wide give tabs from x 2 to 44
    // and from 44 to 96, each 20 high unless TabHeight is set. Hidden tabs take no space.
    int height = pages.GetTabHeight() > 0 ? pages.GetTabHeight() : 20;
    int x = 2;
    for (int i = 0; i < pages.PageCount(); ++i) {
        TTabSheet* page = pages.Pages(i);
        if (!page->GetTabVisible()) {
            continue;
        }
        int width = pages.GetTabWidth() > 0 ? pages.GetTabWidth()
                                            : canvas.TextWidth(page->GetCaption()) + 12;
        tabs.emplace_back(page, TRect{x, 2, x + width, 2 + height});
        x += width;
    }
    return tabs;
}

void PaintPageControl(TControl& control, TCanvas& canvas) {
    auto& pages = static_cast<TPageControl&>(control);
    TRect r = Bounds(pages);
    // The strip beside the tabs shows the parent's colour, and the frame below them is then
    // painted in the face colour.
    Fill(canvas, r, pages.Parent() != nullptr ? pages.Parent()->GetColor() : clBtnFace);
    auto tabs = TabRects(pages, canvas);
    // The frame begins at the tabs' bottom edge, or at the top when no tab is visible.
    int top = tabs.empty() ? 0 : tabs.front().second.Bottom;
    TRect frame{0, top, r.Right, r.Bottom};
    Fill(canvas, frame, clBtnFace);
    classic::RaisedEdge(canvas, frame);
    bool enabled = pages.IsEnabledInParents();
    const std::pair<TTabSheet*, TRect>* active = nullptr;
    for (const auto& tab : tabs) {
        // The active tab is held back and painted last so it lies over its neighbours, with its
        // caption one pixel higher.
        if (tab.first == pages.GetActivePage()) {
            active = &tab;
            continue;
        }
        classic::Tab(canvas, tab.second, false);
        classic::Text(canvas, tab.first->GetCaption(), tab.second,
                      DT_SINGLELINE | DT_VCENTER | DT_CENTER, enabled);
    }
    if (active != nullptr) {
        classic::Tab(canvas, active->second, true);
        TRect text = OffsetRect(active->second, 0, -1);
        classic::Text(canvas, active->first->GetCaption(), text,
                      DT_SINGLELINE | DT_VCENTER | DT_CENTER, enabled);
        if (HasFocus(pages)) {
            classic::FocusRect(canvas, InflateRect(text, -2, -2));
        }
    }
}

void PaintTabSheet(TControl& control, TCanvas& canvas) {
    Fill(canvas, Bounds(control), control.GetColor());
}

// Windowed controls without a painter of their own show their colour.
void PaintWinControl(TControl& control, TCanvas& canvas) {
    Fill(canvas, Bounds(control), control.GetColor());
}

// Looked up by exact class name while walking the class chain, so the order
// does not matter.
constexpr std::pair<std::string_view, TControlPainter> kPainters[] = {
    {"TMessageForm", PaintMessageForm},
    {"TCustomForm", PaintForm},
    {"TPanel", PaintPanel},
    {"TLabel", PaintLabel},
    {"TSpinEdit", PaintSpinEdit},
    {"TCustomEdit", PaintEdit},
    {"TEdit", PaintEdit},
    {"TMemo", PaintMemo},
    {"TComboBox", PaintComboBox},
    {"TListBox", PaintListBox},
    {"TBitBtn", PaintBitBtn},
    {"TButton", PaintButton},
    {"TSpeedButton", PaintSpeedButton},
    {"TCheckBox", PaintCheckBox},
    {"TRadioButton", PaintRadioButton},
    {"TGroupBox", PaintGroupBox},
    {"TPageControl", PaintPageControl},
    {"TTabSheet", PaintTabSheet},
    {"TTabSet", PaintTabSet},
    {"TListView", PaintListView},
    {"TTreeView", PaintTreeView},
    {"TCustomGrid", PaintGrid},
    {"TStatusBar", PaintStatusBar},
    {"TToolBar", PaintToolBar},
    {"TToolButton", PaintToolButton},
    {"TSplitter", PaintSplitter},
    {"TWinControl", PaintWinControl},
};

} // namespace
} // namespace painting

// The span views the namespace-scope table, which lasts for the whole program.
std::span<const std::pair<std::string_view, TControlPainter>> StandardPainters() {
    return painting::kPainters;
}

} // namespace kvc
