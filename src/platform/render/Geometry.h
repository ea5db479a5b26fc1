#pragma once
// Outlines and slices in an object's local space: the shapes of graphs
// (round rectangles, ellipses) and the regions of a picture that nine-slice
// grids and fill methods show. Pure math; the Painter draws the results.

#include <glm/vec2.hpp>
#include <vector>

#include "platform/gui/Look.h"
#include "platform/gui/UILoader.h"
#include "platform/render/Painter.h"

namespace render {

/// A region of a picture: where it goes and which texture pixels it shows.
struct Slice {
  Box box;
  Box uv;
};

/// Points around a round rectangle, clockwise from the top-left corner's arc; `perCorner` points per arc.
std::vector<glm::vec2> roundRectOutline(const Box& box, float radius, int perCorner);
std::vector<glm::vec2> ellipseOutline(const Box& box, int points);   // clockwise from the top
int arcPoints(float radiusInPixels, float turns);                    // enough points for a smooth arc of `turns` x 360 degrees

/// The nine slices of a picture of texW x texH under `grid` stretched over `box` (empty slices left out).
/// Corners keep their size; when the box is smaller than two borders, the borders shrink in proportion.
std::vector<Slice> nineSlice(const Box& box, int texW, int texH, const gui::NineGrid& grid);

/// What "horizontal" (from the left) or "vertical" (from the bottom) shows of a whole picture at `amount`.
Slice linearFill(const Box& box, int texW, int texH, bool vertical, float amount);

/// The fan of a "radial" fill: the centre first, then points on the box's edge from 12 o'clock clockwise
/// through `amount` of a turn; `uvs` are in 0..1 of the picture. Empty at amount 0.
void radialFill(const Box& box, float amount, std::vector<glm::vec2>& points, std::vector<glm::vec2>& uvs);

/// Where a loader's picture of texW x texH goes in its box under a fill mode and two alignments (it may reach
/// beyond the box: None of a large picture, ScaleNoBorder, the matching modes).
Box fitPicture(const Box& box, int texW, int texH, gui::LoaderFill fill, gui::HAlign align, gui::VAlign verticalAlign);

/// `slice` cut to `bounds`, its texture region cut in proportion; false when nothing of it is left.
bool cropSlice(Slice& slice, const Box& bounds);

/// `slice` in up to nine pieces whose texture regions are whole texels: a texel cut through at an edge becomes a
/// piece of its own showing that one texel. SDL rounds a region of fractions of a texel to whole texels, which
/// would move the picture by up to half a texel.
std::vector<Slice> wholeTexels(const Slice& slice);

}  // namespace render
