/*
 * Converts the four components to bytes and joins them as hex pairs, red first and alpha last.
 */
#include "framework/utils/ColorExtension.h"

#include <cmath>

#include "framework/utils/NumberText.h"

namespace {
// For example, 0.5 scales to 127.5 and rounds to 128, "80"; a scaled 126.5 would give 126.
int channel(float component) {
  float scaled = component * 255.0f;
  if (!(scaled > 0.0f)) return 0;   // NaN too
  if (scaled >= 255.0f) return 255;
  float whole = std::floor(scaled);
  float rest = scaled - whole;
  bool up = rest > 0.5f || (rest == 0.5f && std::fmod(whole, 2.0f) != 0.0f);   // a half goes to even
  return static_cast<int>(whole) + (up ? 1 : 0);
}
}  // namespace

std::string ColorExtension::ToHex(const engine::Color& color) {
  return NumberText::formatInt(channel(color.r), "X2") + NumberText::formatInt(channel(color.g), "X2") +
         NumberText::formatInt(channel(color.b), "X2") + NumberText::formatInt(channel(color.a), "X2");
}
