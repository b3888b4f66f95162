/*
 * Resizes the sibling that sits against the splitter. Drag finds it with ResizedControl and bounds
 * the new size by MinSize and by the room beyond the splitter. OnCanResize may change or refuse
 * the size; the parent then realigns before OnMoved.
 */
#include "toolkit/controls/splitter.h"

#include "toolkit/core/class_builder.h"

#include <algorithm>

namespace kvc {

KVC_REGISTER_CLASS(TSplitter) {
    c.Publish({"Align", "Color", "ParentColor", "Visible"});
    c.Property("AutoSnap", &TSplitter::GetAutoSnap, &TSplitter::SetAutoSnap);
    c.Property("Beveled", &TSplitter::GetBeveled, &TSplitter::SetBeveled);
    c.Property("MinSize", &TSplitter::GetMinSize, &TSplitter::SetMinSize);
    c.Property("ResizeStyle", &TSplitter::GetResizeStyle, &TSplitter::SetResizeStyle);
    c.Event("OnCanResize", &TSplitter::OnCanResize);
    c.Event("OnMoved", &TSplitter::OnMoved);
}

TSplitter::TSplitter() {
    SetBounds(0, 0, 3, 100);
    SetAlign(alLeft);
    SetCursor(TCursor(-14)); // crHSplit
}

TControl* TSplitter::ResizedControl() const {
    TWinControl* parent = Parent();
    if (parent == nullptr) {
        return nullptr;
    }
    TRect me = BoundsRect();
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        // The first visible sibling with the same alignment whose near edge touches the splitter
        // wins, e.g. for alLeft a panel with Right 120 when the splitter's Left is 120.
        if (c == this || !c->GetVisible() || c->GetAlign() != GetAlign()) {
            continue;
        }
        TRect r = c->BoundsRect();
        bool adjacent = (GetAlign() == alLeft && r.Right == me.Left) ||
                        (GetAlign() == alRight && r.Left == me.Right) ||
                        (GetAlign() == alTop && r.Bottom == me.Top) ||
                        (GetAlign() == alBottom && r.Top == me.Bottom);
        if (adjacent) {
            return c;
        }
    }
    return nullptr;
}

int TSplitter::SpaceBeyond() const {
    // Drag calls this only after ResizedControl found a control, so Parent() is set and the
    // alignment is one of the four sides.
    TRect client = Parent()->ClientRect();
    TRect me = BoundsRect();
    switch (GetAlign()) {
    case alLeft:
        return client.Right - me.Right;
    case alRight:
        return me.Left - client.Left;
    case alTop:
        return client.Bottom - me.Bottom;
    default:
        return me.Top - client.Top;
    }
}

bool TSplitter::Drag(int delta) {
    TControl* control = ResizedControl();
    if (control == nullptr || delta == 0) {
        return false;
    }
    int size = SizeOf(*control);
    // Dragging right or down grows a left or top control and shrinks a right or bottom one.
    int growth = (GetAlign() == alLeft || GetAlign() == alTop) ? delta : -delta;
    // MinSize stays free beyond the splitter: size 100, 200 pixels beyond and MinSize 30 allow at
    // most 270.
    int maxSize = size + std::max(0, SpaceBeyond() - minSize_);
    int newSize = std::min(size + growth, maxSize);
    if (newSize < minSize_) {
        // Size 100 dragged by -80 gives 20, below MinSize 30, so 0 with AutoSnap and 30 without.
        newSize = autoSnap_ ? 0 : minSize_;
    }
    bool accept = true;
    OnCanResize(this, newSize, accept);
    if (!accept || newSize == size) {
        return false;
    }
    if (Horizontal()) {
        control->SetWidth(newSize);
    } else {
        control->SetHeight(newSize);
    }
    Parent()->AlignControls();
    OnMoved(this);
    return true;
}

} // namespace kvc
