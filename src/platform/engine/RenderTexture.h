#pragma once
// A picture a camera renders into instead of the screen: a size in pixels
// and a depth buffer of some bits. Tools that photograph a scene (a figure
// or a courseware page into a picture file) give a camera one, render, and
// read the pixels back into an ordinary Texture to encode. What a render
// leaves here is the 3D renderer's picture when one is installed, else
// the camera's clear (background) colour; the depth bits are kept for
// whoever asks.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Color32.h"
#include "platform/engine/Texture.h"

namespace engine {

class RenderTexture {
 public:
  /// A target of the given size, transparent black until rendered into;
  /// throws std::invalid_argument for a negative size or a depth other than 0, 16, 24 or 32 bits.
  RenderTexture(int width, int height, int depthBits);

  int width() const { return m_width; }
  int height() const { return m_height; }
  int depthBits() const { return m_depthBits; }

  /// The last render read back: a new RGBA32 texture of this size, rows bottom first.
  std::shared_ptr<Texture> readPixels() const;

  /// Fills every pixel with one colour: what a camera's render leaves here without a 3D renderer.
  void fill(Color32 color);
  /// Replaces every pixel with width * height RGBA bytes, rows bottom first (a 3D renderer's read-back).
  void writePixels(const std::uint8_t* rgbaRowsBottomFirst);

 private:
  int m_width;
  int m_height;
  int m_depthBits;
  std::vector<Color32> m_pixels;   // rows bottom first
};

}  // namespace engine
