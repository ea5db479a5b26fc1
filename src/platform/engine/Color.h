#pragma once
// An RGBA colour of four floats, each 0..1 for the colours the game draws
// (larger values are kept as they are). The default is transparent black.

namespace engine {

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  bool operator==(const Color&) const = default;   // component by component
};

}  // namespace engine
