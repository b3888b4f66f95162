/*
 * Implements the button kinds of TBitBtn. Two tables indexed by kind give the caption and the
 * modal result, and SetKind applies them together with Default, Cancel and a glyph count of 2.
 * GetKind reports bkCustom once Default, Cancel or ModalResult no longer match the stored kind,
 * and Click closes the form instead of clicking when the reported kind is bkClose.
 */
#include "toolkit/controls/bit_btn.h"

#include "toolkit/core/class_builder.h"

namespace kvc {

KVC_REGISTER_CLASS(TBitBtn) {
    c.Property("Glyph", &TBitBtn::GetGlyph, &TBitBtn::SetGlyph);
    c.Property("Kind", &TBitBtn::GetKind, &TBitBtn::SetKind);
    c.Property("Layout", &TBitBtn::GetLayout, &TBitBtn::SetLayout);
    c.Property("Margin", &TBitBtn::GetMargin, &TBitBtn::SetMargin);
    c.Property("NumGlyphs", &TBitBtn::GetNumGlyphs, &TBitBtn::SetNumGlyphs);
    c.Property("Spacing", &TBitBtn::GetSpacing, &TBitBtn::SetSpacing);
}

const char* TBitBtn::KindCaption(TBitBtnKind kind) {
    // Indexed by enum value, so the order must follow the TBitBtnKind declaration; bkCustom at
    // index 0 gives an empty caption.
    static constexpr const char* captions[] = {
        "", "OK", "Cancel", "&Help", "&Yes", "&No", "&Close", "Abort", "&Retry", "&Ignore", "&All"};
    return captions[kind];
}

TModalResult TBitBtn::KindModalResult(TBitBtnKind kind) {
    static constexpr TModalResult results[] = {mrNone, mrOk,    mrCancel, mrNone,   mrYes, mrNo,
                                               mrNone, mrAbort, mrRetry,  mrIgnore, mrAll};
    return results[kind];
}

TBitBtnKind TBitBtn::GetKind() const {
    if (kind_ == bkCustom) {
        return kind_;
    }
    // An OK button whose ModalResult is then set to mrCancel reports bkCustom, although kind_
    // still holds bkOK. The caption is not checked.
    bool isDefault = kind_ == bkOK || kind_ == bkYes;
    bool isCancel = kind_ == bkCancel || kind_ == bkNo;
    if (isDefault != GetDefault() || isCancel != GetCancel() ||
        GetModalResult() != KindModalResult(kind_)) {
        return bkCustom;
    }
    return kind_;
}

void TBitBtn::SetKind(TBitBtnKind kind) {
    if (kind == kind_) {
        return;
    }
    // Choosing bkCustom only records the kind and leaves every other property as it is.
    if (kind != bkCustom) {
        SetDefault(kind == bkOK || kind == bkYes);
        SetCancel(kind == bkCancel || kind == bkNo);
        // A definition's own caption, read before the kind, stays.
        if (!IsLoading() || GetCaption().empty()) {
            SetCaption(KindCaption(kind));
        }
        SetModalResult(KindModalResult(kind));
        SetNumGlyphs(2);
    }
    kind_ = kind;
}

void TBitBtn::Click() {
    // A close button closes its form instead of raising OnClick.
    TCustomForm* form = GetParentForm();
    // Uses GetKind rather than kind_, so a close button whose Default was later set clicks
    // normally instead of closing the form.
    if (GetKind() == bkClose && form != nullptr) {
        form->Close();
        return;
    }
    TButton::Click();
}

} // namespace kvc
