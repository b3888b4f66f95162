// TBitBtn: a push button with a glyph. A Kind other than bkCustom gives the
// button its classic caption, modal result and Default/Cancel role; changing
// any of those afterwards makes it a custom button again. A bkClose button
// closes its form when clicked, without OnClick.
#pragma once

#include "toolkit/controls/button.h"
#include "toolkit/controls/glyph_data.h"

namespace kvc {

KVC_ENUM(TBitBtnKind, bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry,
         bkIgnore, bkAll);

class TBitBtn : public TButton, public TButtonGlyph {
    KVC_CLASS(TBitBtn, TButton)
public:
    TBitBtnKind GetKind() const;
    void SetKind(TBitBtnKind kind);

    void Click() override;

    // The caption and modal result a kind gives.
    static const char* KindCaption(TBitBtnKind kind);
    static TModalResult KindModalResult(TBitBtnKind kind);

private:
    TBitBtnKind kind_ = bkCustom;
};

} // namespace kvc
