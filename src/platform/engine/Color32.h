#pragma once
// One pixel of four 8-bit channels, laid out red, green, blue, alpha: the
// same bytes as a row of an RGBA32 texture, so whole arrays copy at once.

#include <cstdint>

namespace engine {

struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;

  friend bool operator==(const Color32&, const Color32&) = default;
};

static_assert(sizeof(Color32) == 4, "Color32 must match the RGBA32 byte layout");

}  // namespace engine
