/*
 * Composes the pictures of a UI tree into a texture on the CPU. Both entry points make a canvas,
 * walk the tree depth first and hand the loaders they meet to paintLoader, which finds the
 * loader's rectangle on the canvas, scales the picture into it and blends pixel by pixel. The walk
 * counts y from the top while textures count rows from the bottom, and only sampleTop and blend
 * convert between the two. The canvas is applied once, after the last pixel is written.
 */
#include "content/tools/UIPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/UIComponent.h"
#include "platform/gui/UILoader.h"

namespace {

/// The texture's pixel at (x, y) counted from the top, as RGBA.
engine::Color32 sampleTop(const engine::Texture& texture, int x, int y) {
  return texture.getPixel(x, texture.height - 1 - y);
}

void blend(engine::Texture& into, int x, int yTop, engine::Color32 c) {
  const int y = into.height - 1 - yTop;
  if (c.a == 255) {
    into.setPixel(x, y, c);
    return;
  }
  if (c.a == 0) return;
  engine::Color32 under = into.getPixel(x, y);
  const int a = c.a;
  // Integer mix weighted by the upper pixel's alpha: 200 over 100 at alpha 128 gives (200 * 128 +
  // 100 * 127) / 255 = 150.
  auto mix = [a](int over, int below) { return static_cast<std::uint8_t>((over * a + below * (255 - a)) / 255); };
  // The lower alpha counts only for the share left uncovered, so the sum stays within 255: 128
  // over 128 gives 128 + 63 = 191.
  const int outAlpha = a + under.a * (255 - a) / 255;
  into.setPixel(x, y, engine::Color32{mix(c.r, under.r), mix(c.g, under.g), mix(c.b, under.b),
                                      static_cast<std::uint8_t>(outAlpha)});
}

/// Paints the loader's picture where it stands; origin is the stage point of the canvas's top left.
void paintLoader(const gui::UILoader& loader, engine::Texture& canvas, glm::vec2 origin) {
  const auto& texture = loader.texture();
  if (!texture || !texture->native) return;
  const engine::Texture& source = *texture->native;
  // An empty source has to leave here, since the sampling below clamps to width - 1 and height -
  // 1, which would be -1.
  if (source.width <= 0 || source.height <= 0 || engine::bytesPerPixel(source.format) == 0) return;
  const glm::vec2 topLeft = loader.localToGlobal(glm::vec2(0.0f)) - origin;
  const glm::vec2 bottomRight = loader.localToGlobal(glm::vec2(loader.width(), loader.height())) - origin;
  // A negative scale can swap the two corners, so the smaller coordinate is the start and the
  // absolute difference the size. From 10.6 to 20.4 the start is 10 and the width 10.
  const int x0 = static_cast<int>(std::floor(std::min(topLeft.x, bottomRight.x)));
  const int y0 = static_cast<int>(std::floor(std::min(topLeft.y, bottomRight.y)));
  const int w = static_cast<int>(std::round(std::abs(bottomRight.x - topLeft.x)));
  const int h = static_cast<int>(std::round(std::abs(bottomRight.y - topLeft.y)));
  // Both sizes are divisors in the loops below.
  if (w <= 0 || h <= 0) return;
  const int alpha = static_cast<int>(std::clamp(loader.alpha(), 0.0f, 1.0f) * 255.0f);
  // The loops cover only the part on the canvas, but the source row is still counted from y0: with
  // y0 = -5 the first painted row is row 5 of the scaled picture.
  for (int y = std::max(0, y0); y < std::min(canvas.height, y0 + h); ++y) {
    const int sy = std::min(source.height - 1, (y - y0) * source.height / h);
    for (int x = std::max(0, x0); x < std::min(canvas.width, x0 + w); ++x) {
      const int sx = std::min(source.width - 1, (x - x0) * source.width / w);
      engine::Color32 c = sampleTop(source, sx, sy);
      c.a = static_cast<std::uint8_t>(c.a * alpha / 255);
      blend(canvas, x, y, c);
    }
  }
}

// A hidden or disposed object ends the walk for its whole subtree.
void paintTree(const gui::UIObject& object, engine::Texture& canvas, glm::vec2 origin) {
  if (!object.visible() || object.isDisposed()) return;
  if (auto* loader = dynamic_cast<const gui::UILoader*>(&object)) paintLoader(*loader, canvas, origin);
  if (auto* com = dynamic_cast<const gui::UIComponent*>(&object)) {
    for (const gui::UIObject* child : com->children()) paintTree(*child, canvas, origin);
  }
}

}  // namespace

namespace UIPainter {

std::shared_ptr<engine::Texture> PaintScreen(const gui::UIObject& root, int width, int height) {
  auto canvas = engine::Texture::create(std::max(0, width), std::max(0, height), engine::TextureFormat::RGB24);
  std::fill(canvas->pixels.begin(), canvas->pixels.end(), std::uint8_t{255});
  paintTree(root, *canvas, glm::vec2(0.0f));
  canvas->apply();
  return canvas;
}

std::shared_ptr<engine::Texture> PaintObject(const gui::UIObject& object) {
  const int width = std::max(0, static_cast<int>(std::round(object.width())));
  const int height = std::max(0, static_cast<int>(std::round(object.height())));
  auto canvas = engine::Texture::create(width, height, engine::TextureFormat::RGBA32);
  // The object itself is painted even while hidden: the bubble is captured alone.
  const glm::vec2 origin = object.localToGlobal(glm::vec2(0.0f));
  // These are the steps of paintTree without its visibility test on the object itself; the
  // children still go through that test.
  if (auto* loader = dynamic_cast<const gui::UILoader*>(&object)) paintLoader(*loader, *canvas, origin);
  if (auto* com = dynamic_cast<const gui::UIComponent*>(&object)) {
    for (const gui::UIObject* child : com->children()) paintTree(*child, *canvas, origin);
  }
  canvas->apply();
  return canvas;
}

}  // namespace UIPainter
