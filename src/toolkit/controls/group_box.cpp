#include "toolkit/controls/group_box.h"

#include "toolkit/core/class_builder.h"

#include <cstdlib>

namespace kvc {

KVC_REGISTER_CLASS(TGroupBox) {
    c.Publish({"Align", "Anchors", "Caption", "Color", "Enabled", "Font", "ParentColor",
               "ParentFont", "ParentShowHint", "ShowHint", "TabOrder", "TabStop", "Visible"});
    c.Publish(
        {"OnClick", "OnDblClick", "OnEnter", "OnExit", "OnMouseDown", "OnMouseUp", "OnResize"});
}

TGroupBox::TGroupBox() {
    SetBounds(0, 0, 185, 105);
}

int TGroupBox::CaptionHeight() const {
    // A negative Font.Height is the character height in pixels; until text
    // is measured by the painter, that is the caption line's height.
    return std::abs(GetFont()->GetHeight());
}

TRect TGroupBox::ClientRect() const {
    // The caption line, then a frame two pixels wide (the classic 3-D edge).
    return {2, CaptionHeight() + 2, GetWidth() - 2, GetHeight() - 2};
}

} // namespace kvc
