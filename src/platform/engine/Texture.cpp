/*
 * Converts between a texture's raw bytes and Color32 for the formats that bytesPerPixel() gives a
 * size. Pixels lie row by row without padding. Each accessor first runs requirePixels(), because
 * format, size and bytes are separate fields that can be changed independently; the helpers that
 * index the buffer rely on that check.
 */
#include "platform/engine/Texture.h"

#include <cstring>
#include <stdexcept>

namespace engine {
namespace {

void requirePixels(const Texture& t) {
  if (bytesPerPixel(t.format) == 0) throw std::logic_error("texture \"" + t.name + "\": its format holds no pixels");
  // Each factor is widened before multiplying, so the product is not computed in int.
  if (t.pixels.size() != static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) *
                             static_cast<std::size_t>(bytesPerPixel(t.format)))
    throw std::logic_error("texture \"" + t.name + "\": pixel bytes do not match its size");
}

Color32 readPixel(TextureFormat format, const std::uint8_t* p) {
  switch (format) {
    case TextureFormat::RGBA32: return {p[0], p[1], p[2], p[3]};
    case TextureFormat::ARGB32: return {p[1], p[2], p[3], p[0]};
    case TextureFormat::BGRA32: return {p[2], p[1], p[0], p[3]};
    case TextureFormat::RGB24: return {p[0], p[1], p[2], 255};
    case TextureFormat::Alpha8: return {255, 255, 255, p[0]};   // an alpha mask reads as white
    // Not reached through the accessors, since requirePixels() refuses formats without a pixel
    // size.
    default: return {};
  }
}

// Channels the format lacks are dropped: (10, 20, 30, 40) reads back as (10, 20, 30, 255) from
// RGB24 and as (255, 255, 255, 40) from Alpha8.
void writePixel(TextureFormat format, std::uint8_t* p, Color32 c) {
  switch (format) {
    case TextureFormat::RGBA32: p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a; break;
    case TextureFormat::ARGB32: p[0] = c.a, p[1] = c.r, p[2] = c.g, p[3] = c.b; break;
    case TextureFormat::BGRA32: p[0] = c.b, p[1] = c.g, p[2] = c.r, p[3] = c.a; break;
    case TextureFormat::RGB24: p[0] = c.r, p[1] = c.g, p[2] = c.b; break;
    case TextureFormat::Alpha8: p[0] = c.a; break;
    default: break;
  }
}

std::size_t offsetOf(const Texture& t, int x, int y) {
  if (x < 0 || y < 0 || x >= t.width || y >= t.height)
    throw std::out_of_range("texture \"" + t.name + "\": pixel outside the texture");
  // In an RGB24 texture 4 wide, pixel (2, 1) starts at byte (1 * 4 + 2) * 3 = 18.
  return (static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width) + static_cast<std::size_t>(x)) *
         static_cast<std::size_t>(bytesPerPixel(t.format));
}

}  // namespace

int bytesPerPixel(TextureFormat format) {
  switch (format) {
    case TextureFormat::RGBA32:
    case TextureFormat::ARGB32:
    case TextureFormat::BGRA32: return 4;
    case TextureFormat::RGB24: return 3;
    case TextureFormat::Alpha8: return 1;
    // Zero marks a format without directly addressable pixels; the accessors throw for it.
    default: return 0;
  }
}

// A zero width or height is allowed and gives an empty buffer, as does a format whose pixel size
// is 0.
std::shared_ptr<Texture> Texture::create(int width, int height, TextureFormat format) {
  if (width < 0 || height < 0) throw std::invalid_argument("a texture cannot have a negative size");
  auto t = std::make_shared<Texture>();
  t->width = width;
  t->height = height;
  t->format = format;
  t->pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                       static_cast<std::size_t>(bytesPerPixel(format)),
                   0);
  return t;
}

std::vector<Color32> Texture::getPixels32() const {
  requirePixels(*this);
  std::vector<Color32> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  // RGBA32 bytes are copied whole, which relies on Color32 being exactly four bytes in the order
  // r, g, b, a.
  if (format == TextureFormat::RGBA32) {
    // An empty vector may return a null data(), which memcpy must not be given even for zero
    // bytes.
    if (!out.empty()) std::memcpy(out.data(), pixels.data(), pixels.size());
    return out;
  }
  const std::size_t step = static_cast<std::size_t>(bytesPerPixel(format));
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = readPixel(format, pixels.data() + i * step);
  return out;
}

void Texture::setPixels32(const std::vector<Color32>& colors) {
  requirePixels(*this);
  // Checked before any byte is written, so a wrong count leaves the texture unchanged.
  if (colors.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    throw std::invalid_argument("texture \"" + name + "\": the colour count does not match its size");
  if (format == TextureFormat::RGBA32) {
    if (!colors.empty()) std::memcpy(pixels.data(), colors.data(), pixels.size());
    return;
  }
  const std::size_t step = static_cast<std::size_t>(bytesPerPixel(format));
  for (std::size_t i = 0; i < colors.size(); ++i) writePixel(format, pixels.data() + i * step, colors[i]);
}

Color32 Texture::getPixel(int x, int y) const {
  requirePixels(*this);
  return readPixel(format, pixels.data() + offsetOf(*this, x, y));
}

void Texture::setPixel(int x, int y, Color32 color) {
  // Once the buffer is known to match the size, the range check in offsetOf() is enough to keep
  // the write inside it.
  requirePixels(*this);
  writePixel(format, pixels.data() + offsetOf(*this, x, y), color);
}

}  // namespace engine
