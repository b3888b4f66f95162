// The classic disabled look of a picture: its shape in the highlight colour
// one pixel right of and below where the picture stands, then in the shadow
// colour where it stands, as if pressed into the face.
#pragma once

#include "toolkit/colors.h"

#include <functional>

namespace kvc {

class TCanvas;

// Whether a picture's colour belongs to its shape in the disabled look: the
// colours darker than light grey do, the light ones vanish.
bool IsEmbossedColor(TColor color);

// Draws the shape of a width x height picture embossed at (x, y);
// inShape(px, py) tells which of the picture's pixels belong to it.
void DrawEmbossed(TCanvas& canvas, int x, int y, int width, int height,
                  const std::function<bool(int px, int py)>& inShape);

} // namespace kvc
