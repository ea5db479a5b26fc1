#pragma once
// ColorExtension: a colour as eight upper-case hex digits RRGGBBAA, the
// form StringExtension::ToColor reads. Each component is multiplied by 255
// and rounded to the nearest integer, a half to the even one; a component
// outside 0..1 is held to 00 or FF (NaN gives 00), so the text always has
// eight digits and reads back.

#include <string>

#include "platform/engine/Color.h"

class ColorExtension {
 public:
  static std::string ToHex(const engine::Color& color);   // "FF0000FF" for opaque red
};
