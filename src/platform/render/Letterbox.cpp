/*
 * Computes a centred viewport, or the default one with no area when a size is zero or less.
 */
#include "platform/render/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace render {

Viewport letterbox(int outWidth, int outHeight, float designWidth, float designHeight) {
  Viewport v;
  if (outWidth <= 0 || outHeight <= 0 || designWidth <= 0 || designHeight <= 0) return v;
  // A 1000 x 500 stage in 1920 x 1080 takes min(1.92, 2.16), giving 1920 x 960 at y 60.
  v.scale = std::min(outWidth / designWidth, outHeight / designHeight);
  v.width = static_cast<int>(std::lround(designWidth * v.scale));
  v.height = static_cast<int>(std::lround(designHeight * v.scale));
  v.x = (outWidth - v.width) / 2;
  v.y = (outHeight - v.height) / 2;
  return v;
}

}  // namespace render
