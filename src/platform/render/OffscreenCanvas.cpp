/*
 * Pairs an SDL surface in memory with a software renderer that draws into it, and reads the result
 * back as single pixels, a texture or a PNG file. Drawing goes through the renderer but reading
 * goes through the surface, so pixel() and capture() flush the queued commands first. writePNG()
 * encodes what capture() returns and so gets the same flush.
 */
#include "platform/render/OffscreenCanvas.h"

#include <cstring>
#include <fstream>

#include "platform/engine/ImageCodec.h"

namespace render {

std::unique_ptr<OffscreenCanvas> OffscreenCanvas::create(int width, int height, std::string& error) {
  if (width <= 0 || height <= 0) {
    error = "a canvas needs a positive size";
    return nullptr;
  }
  // Owned from here on, so a failed return below lets the destructor free whatever was already
  // made.
  std::unique_ptr<OffscreenCanvas> canvas(new OffscreenCanvas());
  // The surface and its software renderer need no video subsystem, so
  // pictures can be drawn with no display and without SDL_Init.
  canvas->m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!canvas->m_surface) {
    error = SDL_GetError();
    return nullptr;
  }
  canvas->m_renderer = SDL_CreateSoftwareRenderer(canvas->m_surface);
  if (!canvas->m_renderer) {
    error = SDL_GetError();
    return nullptr;
  }
  return canvas;
}

// The renderer draws into the surface's memory, so it goes first. Either may be null when create()
// stopped halfway.
OffscreenCanvas::~OffscreenCanvas() {
  if (m_renderer) SDL_DestroyRenderer(m_renderer);
  if (m_surface) SDL_FreeSurface(m_surface);
}

int OffscreenCanvas::width() const { return m_surface->w; }
int OffscreenCanvas::height() const { return m_surface->h; }

void OffscreenCanvas::flush() const {
  // The renderer queues its commands; the surface holds them only once they ran.
  SDL_RenderFlush(m_renderer);
}

engine::Color32 OffscreenCanvas::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_surface->w || y >= m_surface->h) return {};
  flush();
  const auto* row = static_cast<const std::uint8_t*>(m_surface->pixels) + static_cast<std::ptrdiff_t>(y) * m_surface->pitch;
  // RGBA32 names the byte order in memory, red first on either endianness, so the four bytes read
  // straight into a colour.
  const std::uint8_t* p = row + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

std::shared_ptr<engine::Texture> OffscreenCanvas::capture() const {
  flush();
  auto texture = engine::Texture::create(m_surface->w, m_surface->h, engine::TextureFormat::RGBA32);
  const std::size_t rowBytes = static_cast<std::size_t>(m_surface->w) * 4;
  const auto* pixels = static_cast<const std::uint8_t*>(m_surface->pixels);
  // Rows are copied one by one because the pitch may exceed width x 4. With height 3, surface row
  // 0 lands in texture row 2.
  for (int y = 0; y < m_surface->h; ++y) {
    // The surface runs from the top, engine textures from the bottom.
    std::memcpy(texture->pixels.data() + static_cast<std::size_t>(m_surface->h - 1 - y) * rowBytes,
                pixels + static_cast<std::ptrdiff_t>(y) * m_surface->pitch, rowBytes);
  }
  texture->apply();
  return texture;
}

bool OffscreenCanvas::writePNG(const std::string& path, std::string& error) const {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = engine::ImageCodec::encodePNG(*capture());
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace render
