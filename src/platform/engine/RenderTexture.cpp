/*
 * Keeps a picture as a flat array of RGBA pixels whose length is fixed at construction. Renders
 * replace the whole content, and reading back builds a new texture from it.
 */
#include "platform/engine/RenderTexture.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace engine {

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : m_width(width), m_height(height), m_depthBits(depthBits) {
  // Checked before the cast below, which would turn a negative size into a huge count; zero is
  // allowed.
  if (width < 0 || height < 0)
    throw std::invalid_argument("a render texture of " + std::to_string(width) + "x" + std::to_string(height));
  if (depthBits != 0 && depthBits != 16 && depthBits != 24 && depthBits != 32)
    throw std::invalid_argument("a render texture with a depth of " + std::to_string(depthBits) + " bits");
  m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color32{0, 0, 0, 0});
}

std::shared_ptr<Texture> RenderTexture::readPixels() const {
  auto texture = Texture::create(m_width, m_height, TextureFormat::RGBA32);
  texture->setPixels32(m_pixels);
  texture->apply();
  return texture;
}

void RenderTexture::fill(Color32 color) { m_pixels.assign(m_pixels.size(), color); }

static_assert(sizeof(Color32) == 4, "pixels are copied as RGBA bytes");

// Null leaves the picture unchanged. The buffer must hold four bytes per pixel: a 2x2 target reads
// 16.
void RenderTexture::writePixels(const std::uint8_t* rgbaRowsBottomFirst) {
  if (!rgbaRowsBottomFirst) return;
  std::memcpy(m_pixels.data(), rgbaRowsBottomFirst, m_pixels.size() * sizeof(Color32));
}

}  // namespace engine
