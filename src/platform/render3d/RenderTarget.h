#pragma once
// A framebuffer of our own: RGBA8 colour with a 24-bit depth and 8-bit
// stencil buffer, resized on demand, read back bottom row first.

#include <cstdint>

#include "platform/render3d/GL.h"

namespace render3d {

class RenderTarget {
 public:
  /// Makes the buffers width x height (kept when already that size) and binds them; false when incomplete.
  bool bind(int width, int height);
  /// Reads the colour back as RGBA bytes, rows bottom first, into width * height * 4 bytes at `out`.
  void read(std::uint8_t* out) const;
  /// Deletes the buffers (the context must be current).
  void release();
  int width() const { return m_width; }
  int height() const { return m_height; }

 private:
  GLuint m_fbo = 0, m_color = 0, m_depthStencil = 0;
  int m_width = 0, m_height = 0;
};

}  // namespace render3d
