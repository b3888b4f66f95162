// TLabel: a caption that never takes the focus; its FocusControl receives
// the focus on the label's accelerator and is cleared when destroyed. With
// AutoSize its bounds follow its caption as painted.
#pragma once

#include "toolkit/win_control.h"

namespace kvc {

KVC_ENUM(TTextLayout, tlTop, tlCenter, tlBottom);

class TLabel;

// The extent of a label's caption laid out as its painter draws it, in a
// rectangle as wide as the label (where word wrapping breaks). Text is
// measured by the painting library, which installs this; where it is not
// linked there is nothing to measure with and labels keep their bounds.
using TLabelMeasure = TSize (*)(const TLabel& label);
void SetLabelMeasure(TLabelMeasure measure);

class TLabel : public TControl {
    KVC_CLASS(TLabel, TControl)
public:
    TLabel();

    TWinControl* GetFocusControl() const { return focusControl_; }
    void SetFocusControl(TWinControl* control);
    TAlignment GetAlignment() const { return alignment_; }
    void SetAlignment(TAlignment value) { alignment_ = value; }
    TTextLayout GetLayout() const { return layout_; }
    void SetLayout(TTextLayout value) { layout_ = value; }
    bool GetAutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    bool GetTransparent() const { return transparent_; }
    void SetTransparent(bool value) { transparent_ = value; }
    bool GetWordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);
    bool GetShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool value) { showAccelChar_ = value; }

    // Alt and the caption's accelerator focus the FocusControl.
    bool DialogKey(Word key, TShiftState shift) override;

protected:
    void Notification(TComponent* component, TOperation operation) override;
    void Loaded() override;
    void TextChanged() override;
    void FontChanged() override;

private:
    // With AutoSize, takes the caption's extent; a right-justified label
    // keeps its right edge, any other its left edge. Not while the
    // definition is read: Loaded does it once the properties are in.
    void AdjustBounds();

    TWinControl* focusControl_ = nullptr;
    TAlignment alignment_ = taLeftJustify;
    TTextLayout layout_ = tlTop;
    bool autoSize_ = true;
    bool transparent_ = false;
    bool wordWrap_ = false;
    bool showAccelChar_ = true;
};

} // namespace kvc
