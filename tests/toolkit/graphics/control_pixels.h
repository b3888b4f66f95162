// A rendered form's pixels read in a control's own coordinates: how the
// painting tests check what a control drew.
#pragma once

#include "toolkit/control.h"
#include "toolkit/graphics/bitmap.h"
#include "toolkit/paint/render.h"

namespace kvc::test {

// Where the point (x, y) of control, in its own coordinates, lies in the
// picture of its form.
inline TPoint PicturePoint(const TCustomForm& form, const TControl& control, int x, int y) {
    for (const TControl* c = &control; c->Parent() != nullptr; c = c->Parent()) {
        x += c->GetLeft();
        y += c->GetTop();
    }
    const TPoint origin = ClientOrigin(form);
    return {x + origin.X, y + origin.Y};
}

// The colour there.
inline TColor ColorAt(const TBitmap& picture, const TCustomForm& form, const TControl& control,
                      int x, int y) {
    const TPoint p = PicturePoint(form, control, x, y);
    return picture.PixelColor(p.X, p.Y);
}

} // namespace kvc::test
