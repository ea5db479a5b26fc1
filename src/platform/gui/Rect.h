#pragma once
// An axis-aligned rectangle in some object's local space (y down).

namespace gui {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

}  // namespace gui
