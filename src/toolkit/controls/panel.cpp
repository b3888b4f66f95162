/*
 * Publishes TPanel's properties and computes its client area, inset on every side by the border
 * width plus one bevel width for each of the outer and inner bevels that is not bvNone.
 */
#include "toolkit/controls/panel.h"

#include "toolkit/core/class_builder.h"

namespace kvc {

KVC_REGISTER_CLASS(TPanel) {
    c.Publish({"Align", "Anchors", "Caption", "Color", "Enabled", "Font", "ParentColor",
               "ParentFont", "ParentShowHint", "ShowHint", "TabOrder", "TabStop", "Visible"});
    c.Publish({"OnClick", "OnEnter", "OnExit", "OnMouseDown", "OnMouseUp", "OnResize"});
    c.Property("Alignment", &TPanel::GetAlignment, &TPanel::SetAlignment);
    c.Property("BevelInner", &TPanel::GetBevelInner, &TPanel::SetBevelInner);
    c.Property("BevelOuter", &TPanel::GetBevelOuter, &TPanel::SetBevelOuter);
    c.Property("BevelWidth", &TPanel::GetBevelWidth, &TPanel::SetBevelWidth);
    c.Property("BorderWidth", &TPanel::GetBorderWidth, &TPanel::SetBorderWidth);
}

TPanel::TPanel() {
    SetBounds(0, 0, 185, 41);
}

int TPanel::BevelSpace() const {
    // With the defaults (border 0, raised outer bevel, no inner bevel, width 1) space is 1.
    int space = borderWidth_;
    if (bevelOuter_ != bvNone) {
        space += bevelWidth_;
    }
    if (bevelInner_ != bvNone) {
        space += bevelWidth_;
    }
    return space;
}

TRect TPanel::ClientRect() const {
    int s = BevelSpace();
    // At the default 185 by 41 the area runs from (1,1) to (184,40).
    return {s, s, GetWidth() - s, GetHeight() - s};
}

} // namespace kvc
