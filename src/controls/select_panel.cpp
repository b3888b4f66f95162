/*
 * A group box offering a selection in one of three styles: a begin/final range on rangePage_ (two
 * masked edits with labels and lookup buttons), a discrete list on listPage_ (a list view with
 * lookup, delete and clear buttons), or, in sp_UserChoice, a check box that switches between the
 * two. CreateParts builds every part once and routes its key, click and mouse events to the
 * panel's own events. Size, font and property changes reach Layout, mostly through a WM_SIZE sent
 * by SendSize, and LayoutStyle places the pages for the style. DoExit normalises and orders the
 * range, and GetValueText and SetValueText carry the selection as one separator-delimited string.
 */
#include "controls/select_panel.h"

#include "runtime/datetime.h"
#include "runtime/strings.h"
#include "toolkit/application.h"
#include "toolkit/core/class_builder.h"
#include "toolkit/graphics/canvas.h"

#include <algorithm>
#include <array>
#include <exception>

namespace kvc::controls {

// The methods listed last are the handlers CreateParts binds to the inner parts.
KVC_REGISTER_CLASS(TSelectPanel) {
    c.Publish({"OnKeyDown", "OnKeyUp", "OnKeyPress", "OnMouseMove"});
    c.Property("AutoChangeDateSite", &TSelectPanel::GetAutoChangeDateSite,
               &TSelectPanel::SetAutoChangeDateSite);
    c.Property("BeginWords", &TSelectPanel::GetBeginWords, &TSelectPanel::SetBeginWords);
    c.Property("ColumnsAutoSize", &TSelectPanel::GetColumnsAutoSize,
               &TSelectPanel::SetColumnsAutoSize);
    c.Property("CanOpenWin", &TSelectPanel::GetCanOpenWin, &TSelectPanel::SetCanOpenWin);
    c.Property("CheckDuplicate", &TSelectPanel::GetCheckDuplicate,
               &TSelectPanel::SetCheckDuplicate);
    c.Property("ChildHints", &TSelectPanel::GetChildHints, &TSelectPanel::SetChildHints);
    c.Property("ColumnCaptions", &TSelectPanel::GetColumnCaptions,
               &TSelectPanel::SetColumnCaptions);
    c.Property("Columns", &TSelectPanel::GetColumns, &TSelectPanel::SetColumns);
    c.Property("DateType", &TSelectPanel::GetDateType, &TSelectPanel::SetDateType);
    c.Property("DateSign", &TSelectPanel::GetDateSign, &TSelectPanel::SetDateSign);
    c.Property("Discard", &TSelectPanel::GetDiscard, &TSelectPanel::SetDiscard);
    c.Property("EditMask", &TSelectPanel::GetEditMask, &TSelectPanel::SetEditMask);
    c.Property("FinalWords", &TSelectPanel::GetFinalWords, &TSelectPanel::SetFinalWords);
    c.Property("GlyphIndex", &TSelectPanel::GetGlyphIndex, &TSelectPanel::SetGlyphIndex);
    c.Property("HintWord", &TSelectPanel::GetHintWord, &TSelectPanel::SetHintWord);
    c.Property("HideSelection", &TSelectPanel::GetHideSelection, &TSelectPanel::SetHideSelection);
    c.Property("OtherHeight", &TSelectPanel::GetOtherHeight, &TSelectPanel::SetOtherHeight);
    c.Property("OtherWidth", &TSelectPanel::GetOtherWidth, &TSelectPanel::SetOtherWidth);
    c.Property("ShowColumnHeader", &TSelectPanel::GetShowColumnHeader,
               &TSelectPanel::SetShowColumnHeader);
    c.Property("SortListBox", &TSelectPanel::GetSortListBox, &TSelectPanel::SetSortListBox);
    c.Property("Style", &TSelectPanel::GetStyle, &TSelectPanel::SetStyle);
    c.Property("UseDiscard", &TSelectPanel::GetUseDiscard, &TSelectPanel::SetUseDiscard);
    c.Property("UserChoice", &TSelectPanel::GetUserChoice, &TSelectPanel::SetUserChoice);
    c.Property("UseVertical", &TSelectPanel::GetUseVertical, &TSelectPanel::SetUseVertical);
    c.Property("ValueType", &TSelectPanel::GetValueType, &TSelectPanel::SetValueType);
    c.Event("OnOpenWinClick", &TSelectPanel::OnOpenWinClick);
    c.Event("OnClearClick", &TSelectPanel::OnClearClick);
    c.Event("OnDeleteClick", &TSelectPanel::OnDeleteClick);
    c.Event("OnTypeClick", &TSelectPanel::OnTypeClick);
    c.Event("OnStyleChanging", &TSelectPanel::OnStyleChanging);
    c.Event("OnStyleChange", &TSelectPanel::OnStyleChange);
    c.Event("OnItemSelect", &TSelectPanel::OnItemSelect);
    c.Event("OnItemChange", &TSelectPanel::OnItemChange);
    c.Event("OnItemChanging", &TSelectPanel::OnItemChanging);
    KVC_METHOD(LookupClick);
    KVC_METHOD(DeleteClick);
    KVC_METHOD(ClearClick);
    KVC_METHOD(ListCompare);
    KVC_METHOD(PartKeyDown);
    KVC_METHOD(PartKeyUp);
    KVC_METHOD(PartKeyPress);
    KVC_METHOD(PartClick);
    KVC_METHOD(PartDblClick);
    KVC_METHOD(PartMouseDown);
    KVC_METHOD(PartMouseMove);
    KVC_METHOD(PartMouseUp);
    KVC_METHOD(ListSelectItem);
    KVC_METHOD(ListChange);
    KVC_METHOD(ListChanging);
}

namespace {

// Separators of the value text: between a row's columns, between the fields of GetValueText, and
// after each list row.
constexpr char kColumnSep = '\x01';
constexpr char kFieldSep = '\x03';
constexpr char kRowSep = '\x04';

// Always yields at least one part; empty text gives one empty part and adjacent separators give
// empty parts. Example: "a,,b" split on ',' gives "a", "" and "b".
std::vector<std::string> Split(std::string_view text, char sep) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// The same word twice: index 0 is used by the horizontal range layout and index 1 by the vertical
// one.
TStringList Words(const char* word) {
    TStringList list;
    list.Add(word);
    list.Add(word);
    return list;
}

std::string_view StyleName(TSelectStyle style) {
    switch (style) {
    case sp_Range:
        return "sp_Range";
    case sp_Discrete:
        return "sp_Discrete";
    case sp_UserChoice:
        return "sp_UserChoice";
    }
    // Empty for a value outside the three styles.
    return "";
}

// Counts non-overlapping matches, resuming after each one. Example: "XXX" with "XX" counts 1; an
// empty separator counts 0.
int CountOf(std::string_view text, std::string_view sep) {
    if (sep.empty()) {
        return 0;
    }
    int n = 0;
    for (std::size_t at = text.find(sep); at != std::string_view::npos;
         at = text.find(sep, at + sep.size())) {
        ++n;
    }
    return n;
}

// The integer before the point, and the digits after it as written (leading
// zeros kept, so 1.05 stays 1.05); an unreadable part is 0.
std::string NormalFloatText(const std::string& text) {
    // Examples: " 3 . 25" gives "3.25", "7" gives "7.0", "1.2e3" gives "1.0" since its fraction is
    // not all digits, and "abc" gives "0.0".
    std::size_t point = text.find('.');
    std::string whole = text.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    std::int64_t intPart = 0;
    if (!TryStrToInt64(Trim(whole), intPart)) {
        intPart = 0;
    }
    fraction = Trim(fraction);
    bool digits = !fraction.empty() && std::all_of(fraction.begin(), fraction.end(),
                                                   [](char ch) { return ch >= '0' && ch <= '9'; });
    return IntToStr(intPart) + "." + (digits ? fraction : "0");
}

// Visits every descendant depth first, calling f on each before descending into the windowed ones.
template <class F> void ForEachInner(TWinControl& control, F&& f) {
    for (int i = 0; i < control.ControlCount(); ++i) {
        TControl* child = control.Controls(i);
        f(*child);
        if (child->IsWindowed()) {
            ForEachInner(static_cast<TWinControl&>(*child), f);
        }
    }
}

} // namespace

TSelectPanel::TSelectPanel()
    : beginWords_(std::make_unique<TStringList>(Words("起"))),
      childHints_(std::make_unique<TStringList>()),
      columnCaptions_(std::make_unique<TStringList>()),
      finalWords_(std::make_unique<TStringList>(Words("止"))) {
    // The hints belong to the parts by position, in the order ApplyHints lists them.
    for (const char* hint : {"用户自定输入方式", "区间选择-起始信息", "区间选择-起始信息开窗",
                             "区间选择-截止信息", "区间选择-截止信息开窗", "多选-己选择的信息",
                             "多选-信息开窗", "多选-删除一笔信息", "多选-删除己选信息"}) {
        childHints_->Add(hint);
    }
    // The parts exist before the OnChange handlers below are installed, since those handlers reach
    // the parts; the lists filled above raise nothing.
    CreateParts();
    ApplyHints();
    // A language file or the code converter changes the lists in place.
    childHints_->OnChange = [this] { ApplyHints(); };
    beginWords_->OnChange = [this] { WordsChanged(*beginWords_); };
    finalWords_->OnChange = [this] { WordsChanged(*finalWords_); };
    // Starts at 353x45, keeping the current position.
    SetBounds(GetLeft(), GetTop(), 353, 45);
    // At design time ApplyVisibility does nothing and the parts keep their default visibility.
    ApplyVisibility(style_);
    Layout();
}

void TSelectPanel::CreateParts() {
    typeBox_ = Create<TSelCheckBox>(this);
    typeBox_->SetParent(this);
    typeBox_->SetBounds(16, 17, typeBox_->GetWidth(), typeBox_->GetHeight());
    typeBox_->SetCaption(hintWord_);
    // The box starts checked only at design time.
    typeBox_->SetChecked(Designing());

    auto page = [this] {
        TPanel* p = Create<TPanel>(this);
        p->SetParent(this);
        p->SetBevelInner(bvNone);
        p->SetBevelOuter(bvNone);
        p->SetCaption(" ");
        return p;
    };
    // All three lookup buttons share glyphIndex_ and LookupClick, which tells them apart by
    // sender.
    auto lookupButton = [this](TWinControl* parent, bool autoAlign) {
        TF2Button* b = Create<TF2Button>(this);
        b->SetParent(parent);
        b->SetFlat(true);
        b->SetGlyphIndex(glyphIndex_);
        b->SetNumGlyphs(1);
        b->SetBounds(b->GetLeft(), b->GetTop(), 23, 23);
        b->SetAutoAlign(autoAlign);
        b->OnClick = TNotifyEvent::Bind<&TSelectPanel::LookupClick>(this);
        return b;
    };
    auto edit = [this](int height) {
        TSelMaskEdit* e = Create<TSelMaskEdit>(this);
        // The edits and labels go on rangePage_, so that page must exist before they are made.
        e->SetParent(rangePage_);
        e->SetBounds(e->GetLeft(), e->GetTop(), e->GetWidth(), height);
        return e;
    };
    auto label = [this](const std::string& caption) {
        TLabel* l = Create<TLabel>(this);
        l->SetParent(rangePage_);
        l->SetAutoSize(true);
        SizeLabel(*l, caption);
        return l;
    };

    rangePage_ = page();
    // Labels start with the vertical words (index 1); both layouts re-size them from the word
    // lists.
    beginLabel_ = label(WordAt(*beginWords_, 1));
    beginEdit_ = edit(24);
    beginButton_ = lookupButton(rangePage_, true);
    finalLabel_ = label(WordAt(*finalWords_, 1));
    // The final edit takes the begin edit's height of 24.
    finalEdit_ = edit(beginEdit_->GetHeight());
    finalButton_ = lookupButton(rangePage_, true);
    listPage_ = page();
    listButton_ = lookupButton(listPage_, false);

    auto glyphButton = [this](int glyph, TNumGlyphs glyphs) {
        TGSpeedButton* b = Create<TGSpeedButton>(this);
        b->SetParent(listPage_);
        b->SetFlat(true);
        b->SetGlyphIndex(glyph);
        b->SetNumGlyphs(glyphs);
        b->SetBounds(b->GetLeft(), b->GetTop(), 23, 23);
        return b;
    };
    deleteButton_ = glyphButton(47, 1);
    deleteButton_->OnClick = TNotifyEvent::Bind<&TSelectPanel::DeleteClick>(this);
    clearButton_ = glyphButton(4, 2);
    clearButton_->OnClick = TNotifyEvent::Bind<&TSelectPanel::ClearClick>(this);

    list_ = Create<TSelListView>(this);
    list_->SetParent(listPage_);
    list_->SetViewStyle(vsReport);
    list_->SetMultiSelect(true);
    list_->SetRowSelect(true);
    list_->SetReadOnly(true);
    list_->SetShowColumnHeaders(false);
    list_->SetSortType(stNone);
    list_->SetHideSelection(false);
    list_->SetCursor(crHandPoint);
    list_->SetHeight(listPage_->GetHeight());
    list_->OnCompare = TLVCompareEvent::Bind<&TSelectPanel::ListCompare>(this);
    list_->OnSelectItem = TLVSelectItemEvent::Bind<&TSelectPanel::ListSelectItem>(this);
    list_->OnChange = TLVChangeEvent::Bind<&TSelectPanel::ListChange>(this);
    list_->OnChanging = TLVChangingEvent::Bind<&TSelectPanel::ListChanging>(this);

    // The four focusable parts pass their keys to the panel's OnKey events, with the part as
    // sender.
    for (TWinControl* part :
         std::initializer_list<TWinControl*>{typeBox_, beginEdit_, finalEdit_, list_}) {
        part->OnKeyDown = TKeyEvent::Bind<&TSelectPanel::PartKeyDown>(this);
        part->OnKeyUp = TKeyEvent::Bind<&TSelectPanel::PartKeyUp>(this);
        part->OnKeyPress = TKeyPressEvent::Bind<&TSelectPanel::PartKeyPress>(this);
    }
    for (TControl* part : std::initializer_list<TControl*>{
             rangePage_, listPage_, beginLabel_, finalLabel_, beginEdit_, finalEdit_, list_}) {
        part->OnClick = TNotifyEvent::Bind<&TSelectPanel::PartClick>(this);
        part->OnDblClick = TNotifyEvent::Bind<&TSelectPanel::PartDblClick>(this);
    }
    // The check box gets double clicks and mouse events but no OnClick binding here.
    typeBox_->OnDblClick = TNotifyEvent::Bind<&TSelectPanel::PartDblClick>(this);
    // Every part, buttons included, reports mouse events; MouseSource decides how the panel sees
    // them.
    for (TControl* part : std::initializer_list<TControl*>{
             typeBox_, rangePage_, beginLabel_, beginEdit_, beginButton_, finalLabel_, finalEdit_,
             finalButton_, listPage_, listButton_, deleteButton_, clearButton_, list_}) {
        part->OnMouseDown = TMouseEvent::Bind<&TSelectPanel::PartMouseDown>(this);
        part->OnMouseMove = TMouseMoveEvent::Bind<&TSelectPanel::PartMouseMove>(this);
        part->OnMouseUp = TMouseEvent::Bind<&TSelectPanel::PartMouseUp>(this);
    }
}

// Text measurement in the panel's font.

int TSelectPanel::TextHeightOf(const std::string& text) const {
    // Each call measures on its own 1x1 bitmap canvas carrying the panel's font.
    TBitmap bitmap(1, 1);
    TCanvas canvas(bitmap);
    canvas.Font.Assign(*GetFont());
    return canvas.TextHeight(text);
}

int TSelectPanel::TextWidthOf(const std::string& text) const {
    TBitmap bitmap(1, 1);
    TCanvas canvas(bitmap);
    canvas.Font.Assign(*GetFont());
    return canvas.TextWidth(text);
}

const std::string& TSelectPanel::WordAt(const TStringList& words, int index) {
    // A list with one entry serves both layouts; an empty one gives no caption.
    static const std::string empty;
    // A missing index falls back to the first word. Example: {"X"} at index 1 gives "X"; an empty
    // list gives an empty caption.
    if (index < words.Count()) {
        return words[index];
    }
    return words.Count() > 0 ? words[0] : empty;
}

void TSelectPanel::SizeLabel(TLabel& label, const std::string& caption) {
    label.SetCaption(caption);
    // Bounds are set from the measured text so layout code can use the label's size at once.
    label.SetBounds(label.GetLeft(), label.GetTop(), TextWidthOf(caption), TextHeightOf(caption));
}

void TSelectPanel::ApplyHints() {
    const std::array<TControl*, 9> parts{typeBox_,    beginEdit_,    beginButton_,
                                         finalEdit_,  finalButton_,  list_,
                                         listButton_, deleteButton_, clearButton_};
    // Extra hints are ignored, and missing ones leave the later parts' hints unchanged.
    for (int i = 0; i < int(parts.size()) && i < childHints_->Count(); ++i) {
        parts[std::size_t(i)]->SetHint((*childHints_)[i]);
    }
}

// Layout.

void TSelectPanel::Layout() {
    // list_ is the last part CreateParts makes, so a null list_ means the parts are not all there
    // yet; laying_ turns away nested calls made while parts are being moved.
    if (list_ == nullptr || laying_) {
        return;
    }
    laying_ = true;
    try {
        SizeTypeBox();
        LayoutStyle(style_);
    } catch (...) {
        // The flag is cleared on an exception too, so later layouts still run.
        laying_ = false;
        throw;
    }
    laying_ = false;
}

void TSelectPanel::SizeTypeBox() {
    const std::string& caption = typeBox_->GetCaption();
    // The box is sized from its caption: text width plus 24, text height plus 2.
    typeBox_->SetBounds(typeBox_->GetLeft(), typeBox_->GetTop(), TextWidthOf(caption) + 24,
                        TextHeightOf(caption) + 2);
}

void TSelectPanel::LayoutStyle(TSelectStyle style) {
    // The pages sit below the group caption. Example: panel 353x45, caption height 13: top 16, and
    // both pages 348x26 at left 2.
    int top = TextHeightOf(GetCaption()) + 3;
    int left = 2;
    int width = GetWidth() - left - 1 - 2;
    int height = GetHeight() - top - 1 - 2;
    switch (style) {
    // Range and list pages share one rectangle; ApplyVisibility decides which one shows.
    case sp_Range:
        typeBox_->SetVisible(false);
        rangePage_->SetBounds(left, top, width, height);
        listPage_->SetBounds(left, top, width, height);
        if (useVertical_) {
            LayoutVertical();
        } else {
            LayoutHorizontal();
        }
        break;
    case sp_Discrete:
        typeBox_->SetVisible(false);
        listPage_->SetBounds(left, top, width, height);
        rangePage_->SetBounds(left, top, width, height);
        LayoutList();
        break;
    case sp_UserChoice:
        // User choice lays out both pages, the range always in two rows, since the check box can
        // switch between them.
        PlaceUserChoicePages();
        LayoutVertical();
        LayoutList();
        break;
    }
}

void TSelectPanel::PlaceUserChoicePages() {
    typeBox_->SetVisible(true);
    typeBox_->SetBounds(16, TextHeightOf(GetCaption()) + 1, typeBox_->GetWidth(),
                        typeBox_->GetHeight());
    // The pages start 2 pixels below the check box's text.
    int top = typeBox_->GetTop() + TextHeightOf(typeBox_->GetCaption()) + 2;
    int left = 2;
    int width = GetWidth() - left - 2;
    int height = GetHeight() - top - 2;
    TPanel* front = userChoice_ ? rangePage_ : listPage_;
    TPanel* back = userChoice_ ? listPage_ : rangePage_;
    front->SetBounds(left, top, width, height);
    back->SetBounds(left, top, width, height);
}

// One row: begin label, begin edit, optional lookup button, final label, final edit, optional
// button; the two edits take equal halves of what remains.
void TSelectPanel::LayoutHorizontal() {
    int w = rangePage_->GetWidth();
    int h = rangePage_->GetHeight();
    int top = (h - beginEdit_->GetHeight()) / 2;
    // Read before SizeLabel re-sizes the final label, so the edit width uses the width its
    // previous caption gave it.
    int finalLabelWidth = finalLabel_->GetWidth();

    SizeLabel(*beginLabel_, WordAt(*beginWords_, 0));
    beginLabel_->SetBounds(2, top, beginLabel_->GetWidth(), beginLabel_->GetHeight());
    int labelRight = beginLabel_->GetLeft() + beginLabel_->GetWidth();
    int editWidth = 0;
    if (canOpenWin_) {
        editWidth = ((w - labelRight - 2 - beginButton_->GetWidth() - 2 - finalLabelWidth - 2 -
                      finalButton_->GetWidth() - 2) /
                     2) -
                    1;
    } else {
        // Example: page width 348, no buttons, both labels 12 wide: labelRight = 14, editWidth =
        // (348 - 14 - 2 - 12 - 2) / 2 - 1 = 158; the begin edit starts at 15, the final label at
        // 177 and the final edit at 191.
        editWidth = ((w - labelRight - 2 - finalLabelWidth - 2) / 2) - 1;
    }
    beginEdit_->SetBounds(labelRight + 1, top, editWidth, beginEdit_->GetHeight());
    int beginEditRight = beginEdit_->GetLeft() + editWidth;
    int finalLabelLeft = beginEditRight + 4;
    if (canOpenWin_) {
        beginButton_->SetBounds(beginEditRight + 2, top, beginButton_->GetWidth(),
                                beginButton_->GetHeight());
        finalLabelLeft = beginButton_->GetLeft() + beginButton_->GetWidth() + 2;
    }
    SizeLabel(*finalLabel_, WordAt(*finalWords_, 0));
    finalLabel_->SetBounds(finalLabelLeft, top, finalLabel_->GetWidth(), finalLabel_->GetHeight());
    int finalEditLeft = finalLabel_->GetLeft() + finalLabel_->GetWidth() + 2;
    finalEdit_->SetBounds(finalEditLeft, top, editWidth, finalEdit_->GetHeight());
    if (canOpenWin_) {
        finalButton_->SetBounds(finalEditLeft + editWidth + 2, top, finalButton_->GetWidth(),
                                finalButton_->GetHeight());
    }
}

// Two rows, with g as the gap above, between and below the edits.
void TSelectPanel::LayoutVertical() {
    int w = rangePage_->GetWidth();
    int h = rangePage_->GetHeight();
    // Example: page height 70 and two 24-pixel edits: g = 7, the begin row at 7 and the final row
    // at 7 + 7 + 24 = 38, since finalTop adds beginLabel_'s top, which is g.
    int g = (h - beginEdit_->GetHeight() - finalEdit_->GetHeight()) / 3;

    SizeLabel(*beginLabel_, WordAt(*beginWords_, 1));
    beginLabel_->SetBounds(2, g, beginLabel_->GetWidth(), beginLabel_->GetHeight());
    int labelRight = beginLabel_->GetLeft() + beginLabel_->GetWidth();
    // With buttons the edit leaves room for the button and 4 pixels; the final row reuses the
    // begin row's left and width.
    int editWidth =
        canOpenWin_ ? w - labelRight - beginButton_->GetWidth() - 4 : w - labelRight - 2;
    beginEdit_->SetBounds(labelRight + 2, g, editWidth, beginEdit_->GetHeight());
    if (canOpenWin_) {
        beginButton_->SetBounds(beginEdit_->GetLeft() + editWidth + 1, g, beginButton_->GetWidth(),
                                beginButton_->GetHeight());
    }
    SizeLabel(*finalLabel_, WordAt(*finalWords_, 1));
    int finalTop = g + beginLabel_->GetTop() + beginEdit_->GetHeight();
    finalLabel_->SetBounds(beginLabel_->GetLeft(), finalTop, finalLabel_->GetWidth(),
                           finalLabel_->GetHeight());
    finalEdit_->SetBounds(beginEdit_->GetLeft(), finalTop, editWidth, finalEdit_->GetHeight());
    if (canOpenWin_) {
        finalButton_->SetBounds(beginButton_->GetLeft(), finalTop, finalButton_->GetWidth(),
                                finalButton_->GetHeight());
    }
}

// The list fills the page's height, with the lookup, delete and clear buttons stacked at its
// right. Example: page width 348, list at left 0, 23-pixel button: list width 322, buttons at x
// 324.
void TSelectPanel::LayoutList() {
    int w = listPage_->GetWidth();
    int h = listPage_->GetHeight();
    int listWidth = w - list_->GetLeft() - listButton_->GetWidth() - 3;
    list_->SetBounds(list_->GetLeft(), 0, listWidth, h);
    listButton_->SetBounds(listWidth + 2, list_->GetTop(), listButton_->GetWidth(),
                           listButton_->GetHeight());
    int below = listButton_->GetTop() + listButton_->GetHeight();
    deleteButton_->SetBounds(listButton_->GetLeft(), below, deleteButton_->GetWidth(),
                             deleteButton_->GetHeight());
    below = deleteButton_->GetTop() + deleteButton_->GetHeight();
    clearButton_->SetBounds(listButton_->GetLeft(), below, clearButton_->GetWidth(),
                            clearButton_->GetHeight());
}

void TSelectPanel::ApplyVisibility(TSelectStyle style) {
    if (Designing()) {
        return;
    }
    typeBox_->SetVisible(style == sp_UserChoice);
    // Reads the visibility just set, so only sp_Range, or sp_UserChoice with the box checked,
    // shows the range page.
    bool range = style == sp_Range || (typeBox_->GetVisible() && typeBox_->GetChecked());
    rangePage_->SetVisible(range);
    listPage_->SetVisible(!range);
}

void TSelectPanel::WndProc(TMessage& message) {
    TGroupBox::WndProc(message);
    // SendSize uses this path: the WM_SIZE it performs lands here and re-lays the panel out.
    if (message.Msg == WM_SIZE) {
        Layout();
    }
}

void TSelectPanel::FontChanged() {
    TGroupBox::FontChanged();
    Layout();
}

// Style and the size swap.

bool TSelectPanel::ParentBeingRead() const {
    const TWinControl* parent = Parent();
    if (parent == nullptr) {
        return false;
    }
    TComponentState state = parent->ComponentState();
    // Only these two exact state sets count; a parent in any other state is not treated as being
    // read.
    return state == TComponentState{csLoading, csReading} ||
           state == TComponentState{csLoading, csReading, csDesigning, csAncestor};
}

// The panel keeps a second size for the other layout, and a swap exchanges the current size with
// otherWidth_ and otherHeight_. Example: at 353x45 with 353x105 stored, the panel becomes 353x105
// and 353x45 is stored. While the parent is being read nothing is swapped.
void TSelectPanel::SwapSize() {
    if (ParentBeingRead()) {
        return;
    }
    int width = GetWidth();
    int height = GetHeight();
    SetBounds(GetLeft(), GetTop(), otherWidth_, otherHeight_);
    otherWidth_ = width;
    otherHeight_ = height;
}

void TSelectPanel::SetStyle(TSelectStyle style) {
    TSelectStyle newStyle = style;
    bool accept = true;
    if (!Designing()) {
        // The handler can clear accept to refuse the change; nothing is raised at design time.
        OnStyleChanging(this, style_, newStyle, accept);
    }
    if (!accept) {
        return;
    }
    if (!Designing()) {
        ApplyVisibility(newStyle);
        if (IsLoading()) {
            // While loading, a WM_SIZE is performed to force a layout.
            SendSize();
        }
    }
    // The size swaps only when the style enters or leaves sp_Range with the horizontal range
    // layout, outside loading. Example: sp_Discrete to sp_Range swaps, sp_Discrete to
    // sp_UserChoice does not.
    if (style_ != newStyle && (style_ == sp_Range || newStyle == sp_Range) && !useVertical_ &&
        !IsLoading()) {
        SwapSize();
    }
    // style_ still holds the old style during this layout and OnStyleChange, and takes the new one
    // last.
    LayoutStyle(newStyle);
    if (!Designing()) {
        OnStyleChange(this, style_, newStyle);
    }
    style_ = newStyle;
}

void TSelectPanel::SetUseVertical(bool value) {
    // Ignored unless the style is already sp_Range at the time of the call.
    if (style_ != sp_Range || value == useVertical_) {
        return;
    }
    useVertical_ = value;
    if (!IsLoading()) {
        SwapSize();
    }
    Layout();
}

// User choice.

bool TSelectPanel::IsRangeActive() const {
    // In user-choice mode this follows the check box itself, not userChoice_.
    return style_ == sp_Range || (style_ == sp_UserChoice && typeBox_->GetChecked());
}

void TSelectPanel::TypeClicked() {
    if (style_ != sp_UserChoice) {
        return;
    }
    // userChoice_ copies the box's state; the page placement and GetValueText read it.
    userChoice_ = typeBox_->GetChecked();
    PlaceUserChoicePages();
    ApplyVisibility(style_);
    if (!Designing()) {
        OnTypeClick(this);
    }
}

void TSelectPanel::SetUserChoice(bool value) {
    if (style_ != sp_UserChoice) {
        return;
    }
    typeBox_->SetChecked(value);
    TypeClicked();
}

// Properties that re-lay the panel out.

void TSelectPanel::SetHintWord(const std::string& word) {
    // Only the check box is re-sized; the pages are not moved.
    typeBox_->SetCaption(word);
    SizeTypeBox();
    hintWord_ = word;
}

void TSelectPanel::SendSize() {
    // Performs a WM_SIZE with the current size, which WndProc turns into a Layout.
    Perform(WM_SIZE, 0, MakeLParam(GetWidth(), GetHeight()));
}

void TSelectPanel::WordsChanged(const TStringList& words) {
    // Lists with one entry are laid out by ApplyWords instead; an empty list lays out nothing.
    if (words.Count() >= 2) {
        SendSize();
    }
}

void TSelectPanel::ApplyWords(TStringList& target, TLabel& label, const TStringList& source) {
    TStringList words;
    // Only the first two entries are kept; the label takes index 1 in sp_UserChoice and index 0
    // otherwise.
    for (int i = 0; i < source.Count() && i < 2; ++i) {
        words.Add(source[i]);
    }
    // An empty source leaves the label's caption as it was.
    if (words.Count() > 0) {
        label.SetCaption(WordAt(words, style_ == sp_UserChoice ? 1 : 0));
    }
    // A change: two entries lay the panel out through WordsChanged.
    target = words;
    if (words.Count() == 1) {
        SendSize();
    }
}

void TSelectPanel::SetBeginWords(const TStringList& words) {
    ApplyWords(*beginWords_, *beginLabel_, words);
}

void TSelectPanel::SetFinalWords(const TStringList& words) {
    ApplyWords(*finalWords_, *finalLabel_, words);
}

void TSelectPanel::SetCanOpenWin(bool value) {
    if (value == canOpenWin_) {
        return;
    }
    canOpenWin_ = value;
    // The three lookup buttons show or hide together, and the relayout gives their room to the
    // edits.
    for (TF2Button* b : {beginButton_, finalButton_, listButton_}) {
        b->SetVisible(value);
    }
    SendSize();
}

void TSelectPanel::SetChildHints(const TStringList& hints) {
    *childHints_ = hints; // a change: ApplyHints
}

void TSelectPanel::SetEditMask(const std::string& mask) {
    editMask_ = mask;
    // The begin edit is cleared first so its text once the mask is set is the mask's blank text,
    // kept in blankMaskText_ and treated as empty by ReadDate and ShouldSwap; its earlier text is
    // then put back.
    std::string kept = beginEdit_->GetText();
    // NoChange is restored even when a step throws.
    beginEdit_->SetNoChange(true);
    try {
        beginEdit_->SetText("");
        beginEdit_->SetEditMask(mask);
        finalEdit_->SetEditMask(mask);
        blankMaskText_ = beginEdit_->GetText();
        beginEdit_->SetText(kept);
    } catch (...) {
        beginEdit_->SetNoChange(false);
        throw;
    }
    beginEdit_->SetNoChange(false);
}

void TSelectPanel::SetGlyphIndex(int index) {
    if (index == glyphIndex_) {
        return;
    }
    try {
        beginButton_->SetGlyphIndex(index);
        // The other two buttons copy whatever index the begin button ended up with.
        finalButton_->SetGlyphIndex(beginButton_->GetGlyphIndex());
        listButton_->SetGlyphIndex(beginButton_->GetGlyphIndex());
        // glyphIndex_ changes only after all three buttons accept the index; after a failure it
        // keeps its old value.
        glyphIndex_ = index;
    } catch (const std::exception&) {
        // The library's own message has been shown; the buttons show no picture.
        for (TF2Button* b : {beginButton_, finalButton_, listButton_}) {
            b->SetGlyphIndex(0);
        }
    }
}

// The list.

TStringList* TSelectPanel::GetColumnCaptions() const {
    // Rebuilt from the list's columns on every read, so editing the returned list does not change
    // the columns.
    columnCaptions_->Clear();
    const TListColumns& columns = *list_->GetColumns();
    for (int i = 0; i < columns.Count(); ++i) {
        columnCaptions_->Add(columns[i]->GetCaption());
    }
    return columnCaptions_.get();
}

void TSelectPanel::SetColumnCaptions(const TStringList& captions) {
    TListColumns& columns = *list_->GetColumns();
    // All columns are replaced, one per caption.
    columns.Clear();
    for (int i = 0; i < captions.Count(); ++i) {
        columns.Add()->SetCaption(captions[i]);
    }
    list_->SizeColumns();
}

void TSelectPanel::SetSortListBox(bool value) {
    sortListBox_ = value;
    list_->SetSortType(value ? stText : stNone);
    list_->RowsRearranged();
}

void TSelectPanel::SetCheckDuplicate(TCheckDuplicate value) {
    // Any duplicate check turns sorting on; existing duplicates are removed only while the list is
    // the active part.
    if (value != cd_None) {
        SetSortListBox(true);
    }
    list_->SetCheckDuplicate(value);
    if (!IsRangeActive()) {
        list_->RemoveDuplicates();
    }
}

int TSelectPanel::CompareItems(const TListItem& a, const TListItem& b) const {
    auto text = [](const TListItem& item, int column) -> std::string_view {
        if (column == 0) {
            return item.GetCaption();
        }
        const TStringList& sub = *item.SubItems();
        // A missing sub-item compares as empty text.
        return column - 1 < sub.Count() ? std::string_view(sub[column - 1]) : std::string_view();
    };
    // Sort keys in order, -1 ending them: sortColumn_ 0 compares caption then column 1, 1 swaps
    // those, 2 or more compares that column, then caption, then column 1. Example: sortColumn_ 2,
    // rows ("A","x","5") and ("B","y","5"): column 2 ties, the caption puts A before B, and
    // descending order negates the result.
    std::array<int, 3> keys{0, 1, -1};
    if (sortColumn_ == 1) {
        keys = {1, 0, -1};
    } else if (sortColumn_ >= 2) {
        keys = {sortColumn_, 0, 1};
    }
    for (int key : keys) {
        if (key < 0) {
            break;
        }
        int result = AnsiCompareText(text(a, key), text(b, key));
        if (result != 0) {
            return sortAscending_ ? result : -result;
        }
    }
    return 0;
}

void TSelectPanel::ListCompare(TObject*, TListItem* a, TListItem* b, int, int& result) {
    result = CompareItems(*a, *b);
}

void TSelectPanel::ColumnClick(int column) {
    // The same column again flips the direction; a new column starts ascending.
    if (column == sortColumn_) {
        sortAscending_ = !sortAscending_;
    } else {
        sortColumn_ = column;
        sortAscending_ = true;
    }
    list_->AlphaSort();
    list_->RowsRearranged();
}

void TSelectPanel::DeleteClick(TObject*) {
    bool accept = true;
    if (!Designing()) {
        // The handler, with the delete button as sender, can clear accept to keep the selection.
        OnDeleteClick(deleteButton_, accept);
    }
    if (!accept) {
        return;
    }
    TListItems& items = list_->Items();
    // Walking backwards keeps the indexes of unvisited items valid while items are deleted.
    for (int i = items.Count() - 1; i >= 0; --i) {
        if (items[i]->GetSelected()) {
            items.Delete(i);
        }
    }
}

void TSelectPanel::ClearClick(TObject*) {
    // There is no veto; OnClearClick comes after the list is emptied.
    list_->Items().Clear();
    if (list_->CanFocus()) {
        list_->SetFocus();
    }
    if (!Designing()) {
        OnClearClick(clearButton_);
    }
}

void TSelectPanel::LookupClick(TObject* sender) {
    if (Designing()) {
        return;
    }
    // The list is the target for the list's lookup button and for any other sender.
    TWinControl* target = list_;
    if (sender == beginButton_) {
        target = beginEdit_;
    } else if (sender == finalButton_) {
        target = finalEdit_;
    }
    // Focusing and the message to the owner can run code that frees the panel; OnOpenWinClick is
    // raised only if it survived.
    TDestroyGuard guard(*this);
    if (target->CanFocus()) {
        target->SetFocus();
    }
    // The owner is asked for a lookup only when it is a windowed control; the target travels as
    // the message's lParam.
    if (auto* owner = As<TWinControl>(Owner())) {
        SendMessage(owner->Handle(), WM_F2LOOKUP, 0, reinterpret_cast<LPARAM>(target));
    }
    if (guard.Alive()) {
        OnOpenWinClick(this, target);
    }
}

// Events of the inner parts.

void TSelectPanel::PartKeyDown(TObject* sender, Word& key, TShiftState shift) {
    // The inner part, not the panel, is the sender.
    OnKeyDown(sender, key, shift);
}

void TSelectPanel::PartKeyUp(TObject* sender, Word& key, TShiftState shift) {
    OnKeyUp(sender, key, shift);
}

void TSelectPanel::PartKeyPress(TObject* sender, char32_t& ch) {
    OnKeyPress(sender, ch);
}

void TSelectPanel::PartClick(TObject* sender) {
    // The edits and the list report themselves; pages and labels report the panel.
    bool own = sender == beginEdit_ || sender == finalEdit_ || sender == list_;
    OnClick(own ? sender : this);
}

void TSelectPanel::PartDblClick(TObject* sender) {
    bool own = sender == beginEdit_ || sender == finalEdit_ || sender == list_;
    OnDblClick(own ? sender : this);
}

namespace {

// The sender and point with which an inner part's mouse event reaches the
// panel's handlers: the edits and the list speak for themselves; any other
// part speaks as the panel, its point moved into the panel's coordinates.
struct TMouseSource {
    TObject* sender;
    int x;
    int y;
};

TMouseSource MouseSource(TSelectPanel& panel, TObject* sender, int x, int y) {
    if (sender == &panel.BeginEdit() || sender == &panel.FinalEdit() || sender == &panel.List()) {
        return {sender, x, y};
    }
    // Any other part's point is moved up through its parents. Example: (5,5) on deleteButton_ at
    // (324,23) inside listPage_ at (2,16) becomes (331,44) as the panel.
    for (auto* c = As<TControl>(sender); c != nullptr && c != &panel; c = c->Parent()) {
        x += c->GetLeft();
        y += c->GetTop();
    }
    return {&panel, x, y};
}

} // namespace

void TSelectPanel::PartMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x,
                                 int y) {
    // A left press on the list counts only once the list has the focus.
    if (sender == list_ && button == mbLeft && !list_->Focused()) {
        return;
    }
    TMouseSource source = MouseSource(*this, sender, x, y);
    OnMouseDown(source.sender, button, shift, source.x, source.y);
}

void TSelectPanel::PartMouseMove(TObject* sender, TShiftState shift, int x, int y) {
    TMouseSource source = MouseSource(*this, sender, x, y);
    OnMouseMove(source.sender, shift, source.x, source.y);
}

void TSelectPanel::PartMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x,
                               int y) {
    TMouseSource source = MouseSource(*this, sender, x, y);
    OnMouseUp(source.sender, button, shift, source.x, source.y);
}

void TSelectPanel::ListSelectItem(TObject* sender, TListItem* item, bool selected) {
    // The handler also gets the item's index.
    OnItemSelect(sender, item, item->Index(), selected);
}

void TSelectPanel::ListChange(TObject* sender, TListItem* item, TItemChange change) {
    OnItemChange(sender, item, change);
}

void TSelectPanel::ListChanging(TObject* sender, TListItem* item, TItemChange change, bool& allow) {
    OnItemChanging(sender, item, change, allow);
}

// Enabled and focus.

void TSelectPanel::SetEnabled(bool enabled) {
    TGroupBox::SetEnabled(enabled);
    lastEnabled_ = enabled;
    // Every descendant, nested ones included, takes the same state.
    ForEachInner(*this, [enabled](TControl& part) { part.SetEnabled(enabled); });
}

void TSelectPanel::SetFocus() {
    TWinControl::SetFocus();
    // In list mode the focus goes on to the list when it can take it.
    if (!IsRangeActive() && list_->CanFocus()) {
        list_->SetFocus();
    }
}

// The exit normalisation.

bool TSelectPanel::DiscardHolds(const std::string& begin, const std::string& end) const {
    // Either end matching the discard text counts, after trimming, and only while UseDiscard is
    // set.
    return useDiscard_ && (Trim(begin) == discard_ || Trim(end) == discard_);
}

double TSelectPanel::ReadDate(const std::string& source) const {
    std::string text = Trim(source);
    // Blank text, or the mask's blank text, reads as 0, as does anything below that cannot be
    // read.
    if (text.empty() || text == Trim(blankMaskText_)) {
        return 0;
    }
    const std::string& sep = dateSign_;
    int count = CountOf(text, sep);
    if (count == 1) {
        switch (dateType_) {
        case dt_MMDDYYYY:
            // One separator means a value without a day, and 01 is put in as the day: for
            // dt_MMDDYYYY after the first two characters, taken as the month, so "MM/YYYY" becomes
            // "MM/01/YYYY"; the other formats put the day first or last.
            text = text.substr(0, 2) + sep + "01" + (text.size() > 2 ? text.substr(2, 5) : "");
            break;
        case dt_DDMMYYYY:
            text = "01" + sep + text;
            break;
        default:
            text = text + sep + "01";
            break;
        }
    } else if (count != 2) {
        return 0;
    }
    std::array<int, 3> p{};
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        std::size_t at = i < 2 ? text.find(sep, start) : std::string::npos;
        // The third part runs to the end, so trailing text makes it unreadable.
        std::string part =
            Trim(at == std::string::npos ? text.substr(start) : text.substr(start, at - start));
        if (!TryStrToInt(part, p[std::size_t(i)])) {
            return 0;
        }
        // Advancing by the separator's length lets a separator of several characters work.
        start = at == std::string::npos ? text.size() : at + sep.size();
    }
    int year = 0;
    int month = 0;
    int day = 0;
    switch (dateType_) {
    case dt_YYYYMMDD:
        year = p[0], month = p[1], day = p[2];
        break;
    case dt_MMDDYYYY:
        year = p[2], month = p[0], day = p[1];
        break;
    case dt_DDMMYYYY:
        year = p[2], month = p[1], day = p[0];
        break;
    case dt_YYMMDD:
    case dt_YYYMMDD:
        year = p[0] + 1911, month = p[1], day = p[2];
        break;
    case dt_NoneCare:
        // dt_NoneCare text is not read here; ShouldSwap compares it as text instead.
        return 0;
    }
    TDateTime date = 0;
    // An impossible date, such as month 13, reads as 0.
    if (!TryEncodeDate(year, month, day, date)) {
        return 0;
    }
    return double(date);
}

bool TSelectPanel::ShouldSwap(const std::string& begin, const std::string& end) const {
    // Either edit holding the mask's blank text counts as blank.
    bool blank = begin == blankMaskText_ || end == blankMaskText_;
    switch (valueType_) {
    case vt_String:
    case vt_Time:
        // Text compares character by character, so "10" sorts before "9".
        return !blank && !DiscardHolds(begin, end) && begin > end;
    case vt_Number:
        // Unreadable numbers count as 0, and blank and discard are not checked. Example: begin
        // "10" and end "abc" swap, since 0 < 10.
        return StrToIntDef(end, 0) < StrToIntDef(begin, 0);
    case vt_Date:
        if (!autoChangeDateSite_ || blank || DiscardHolds(begin, end)) {
            return false;
        }
        if (dateType_ == dt_NoneCare) {
            return begin > end;
        }
        // An unreadable date counts as 0, so a readable begin against an unreadable end swaps.
        return ReadDate(begin) > ReadDate(end);
    case vt_Float:
        return StrToFloatDef(end, 0) < StrToFloatDef(begin, 0);
    case vt_OtherMask:
        return false;
    }
    return false;
}

void TSelectPanel::DoExit() {
    std::string begin = beginEdit_->GetText();
    std::string end = finalEdit_->GetText();
    // With a mask starting "!" the texts are used untouched.
    if (!beginEdit_->GetEditMask().starts_with("!")) {
        begin = Trim(begin);
        end = Trim(end);
        // A masked edit formats what it is given; compare what it then holds.
        beginEdit_->SetText(begin);
        finalEdit_->SetText(end);
        begin = beginEdit_->GetText();
        end = finalEdit_->GetText();
    }
    // Both ends must be non-empty before anything is normalised or swapped.
    if (!begin.empty() && !end.empty()) {
        if (valueType_ == vt_Float) {
            // Example: "3" and "2.50" become "3.0" and "2.50", and since 2.5 < 3 the ends then
            // swap.
            begin = NormalFloatText(begin);
            end = NormalFloatText(end);
            beginEdit_->SetText(begin);
            finalEdit_->SetText(end);
            begin = beginEdit_->GetText();
            end = finalEdit_->GetText();
        }
        if (ShouldSwap(begin, end)) {
            beginEdit_->SetText(end);
            finalEdit_->SetText(begin);
        }
    }
    TGroupBox::DoExit();
}

// The panel value text.

std::string TSelectPanel::GetListText() const {
    // Each row is its caption and sub-items joined by kColumnSep and ended by kRowSep; the
    // trailing separator gives SetListText an empty last row, which it skips.
    std::string text;
    const TListItems& items = list_->Items();
    for (int i = 0; i < items.Count(); ++i) {
        const TListItem& item = *items[i];
        text += item.GetCaption();
        for (int k = 0; k < item.SubItems()->Count(); ++k) {
            text += kColumnSep;
            text += (*item.SubItems())[k];
        }
        text += kRowSep;
    }
    return text;
}

bool TSelectPanel::SetListText(const std::string& text) {
    // The list is emptied first; if a row is refused, the rows before it stay and false is
    // returned.
    ClearList();
    for (const std::string& row : Split(text, kRowSep)) {
        if (row.empty()) {
            continue;
        }
        if (!list_->AddRow(Split(row, kColumnSep))) {
            return false;
        }
    }
    return true;
}

std::string TSelectPanel::GetValueText() const {
    // The style name and kFieldSep come first, then the begin and final texts for a range, the
    // list text for a list, or "True" or "False" followed by the matching part in user-choice
    // mode.
    std::string text(StyleName(style_));
    text += kFieldSep;
    switch (style_) {
    case sp_Range:
        return text + GetBeginText() + kFieldSep + GetFinalText();
    case sp_Discrete:
        return text + GetListText();
    case sp_UserChoice:
        if (userChoice_) {
            return text + "True" + kFieldSep + GetBeginText() + kFieldSep + GetFinalText();
        }
        return text + "False" + kFieldSep + GetListText();
    }
    return text;
}

bool TSelectPanel::SetValueText(const std::string& text) {
    std::vector<std::string> fields = Split(text, kFieldSep);
    // field is 1-based; a missing field is empty.
    auto field = [&fields](std::size_t n) -> const std::string& {
        static const std::string empty;
        return n - 1 < fields.size() ? fields[n - 1] : empty;
    };
    const std::string& word = field(1);
    // The style word picks which fields apply; the panel's own style is not changed, and an
    // unknown word changes nothing and still returns true.
    if (word == "sp_Range") {
        SetBeginText(field(2));
        SetFinalText(field(3));
    } else if (word == "sp_Discrete") {
        return SetListText(field(2));
    } else if (word == "sp_UserChoice") {
        // Only exactly "True" selects the range; any other text selects the list.
        bool range = field(2) == "True";
        SetUserChoice(range);
        if (!range) {
            return SetListText(field(3));
        }
        SetBeginText(field(3));
        SetFinalText(field(4));
    }
    return true;
}

} // namespace kvc::controls
