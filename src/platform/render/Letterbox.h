#pragma once
// Where the stage lands in a window or picture of another shape: the
// largest rectangle of the stage's aspect, centred, with bars on the two
// other sides. Stage points map to and from output pixels through it.

#include <glm/vec2.hpp>

namespace render {

struct Viewport {
  int x = 0, y = 0, width = 0, height = 0;    // in output pixels, from the top-left
  float scale = 1;                            // output pixels per stage point

  bool contains(glm::vec2 pixel) const {
    return pixel.x >= x && pixel.y >= y && pixel.x < x + width && pixel.y < y + height;
  }
  glm::vec2 toStage(glm::vec2 pixel) const { return {(pixel.x - x) / scale, (pixel.y - y) / scale}; }
  glm::vec2 toPixel(glm::vec2 stage) const { return {x + stage.x * scale, y + stage.y * scale}; }
};

/// The letterboxed viewport of a stage of designWidth x designHeight in an output of outWidth x outHeight.
Viewport letterbox(int outWidth, int outHeight, float designWidth, float designHeight);

}  // namespace render
