#include "platform/render/CanvasFrameReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/Engine.h"
#include "platform/gui/UIObject.h"
#include "platform/gui/UIRoot.h"
#include "platform/render/OffscreenCanvas.h"
#include "platform/render/SceneLayerSource.h"
#include "platform/render/UIRenderer.h"

namespace render {
namespace {

/// A canvas with a renderer drawing into it; remade when another size is needed.
struct Surface {
  std::unique_ptr<OffscreenCanvas> canvas;
  std::unique_ptr<UIRenderer> renderer;

  bool fit(int width, int height, std::string& error) {
    if (canvas && canvas->width() == width && canvas->height() == height) return true;
    renderer.reset();
    canvas = OffscreenCanvas::create(width, height, error);
    if (!canvas) return false;
    renderer = std::make_unique<UIRenderer>(canvas->renderer());
    return true;
  }
};

int whole(float v) { return std::max(0, static_cast<int>(std::lround(v))); }

/// The part of `picture` (rows bottom first) at x, y (from the top) of
/// width x height, clipped to the picture, in `format`; nullptr when
/// nothing of it lies inside or the format is neither RGB24 nor RGBA32.
std::shared_ptr<engine::Texture> crop(const engine::Texture& picture, int x, int y, int width, int height,
                                      engine::TextureFormat format, std::string& error) {
  if (format != engine::TextureFormat::RGBA32 && format != engine::TextureFormat::RGB24) {
    error = "frames are read as RGB24 or RGBA32 only";
    return nullptr;
  }
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(picture.width, x + std::max(0, width)), y1 = std::min(picture.height, y + std::max(0, height));
  if (x1 <= x0 || y1 <= y0) {
    error = "the rectangle lies outside the picture";
    return nullptr;
  }
  auto out = engine::Texture::create(x1 - x0, y1 - y0, format);
  const int bpp = engine::bytesPerPixel(format);
  for (int top = y0; top < y1; ++top) {
    // Both keep rows bottom first: row `top` from the top of the picture is
    // row (height - 1 - top) of its pixels, and likewise in the part.
    const std::uint8_t* from =
        picture.pixels.data() + (static_cast<std::size_t>(picture.height - 1 - top) * picture.width + x0) * 4;
    std::uint8_t* to = out->pixels.data() + static_cast<std::size_t>(y1 - 1 - top) * out->width * bpp;
    if (bpp == 4) {
      std::memcpy(to, from, static_cast<std::size_t>(out->width) * 4);
      continue;
    }
    for (int i = 0; i < out->width; ++i) std::memcpy(to + i * 3, from + i * 4, 3);
  }
  out->apply();
  return out;
}

}  // namespace

struct CanvasFrameReader::State {
  Surface screen;
  Surface painting;
  std::shared_ptr<engine::Texture> frame;   // the screen as drawn in frame `frameCount`
  int frameCount = -1;
};

CanvasFrameReader::CanvasFrameReader() : m_state(std::make_unique<State>()) {}
CanvasFrameReader::~CanvasFrameReader() = default;

std::shared_ptr<CanvasFrameReader> CanvasFrameReader::install() {
  auto reader = std::make_shared<CanvasFrameReader>();
  gui::FrameReader::install(reader);
  return reader;
}

void CanvasFrameReader::uninstall(const std::shared_ptr<CanvasFrameReader>& reader) {
  if (reader && gui::FrameReader::current() == reader.get()) gui::FrameReader::install(nullptr);
}

std::shared_ptr<engine::Texture> CanvasFrameReader::readScreen(int x, int y, int width, int height,
                                                               engine::TextureFormat format) {
  m_error.clear();
  State& s = *m_state;
  gui::UIRoot& root = gui::UIRoot::inst();
  // Several captures in one frame see one drawing; between frames (no
  // engine, or outside the loop) every read draws anew.
  const bool inFrame = engine::Engine::exists() && engine::Engine::current().inFrame();
  const int frame = inFrame ? engine::Engine::current().clock().frameCount : -1;
  if (!s.frame || frame < 0 || frame != s.frameCount) {
    s.frame.reset();
    if (!s.screen.fit(std::max(1, whole(root.width())), std::max(1, whole(root.height())), m_error)) return nullptr;
    // The screen as the child sees it: the 3D scene (drawn now) under the UI.
    s.screen.renderer->setSceneLayer(SceneLayerSource::draw());
    s.screen.renderer->draw(root, Viewport{0, 0, s.screen.canvas->width(), s.screen.canvas->height(), 1});
    s.frame = s.screen.canvas->capture();
    s.frameCount = frame;
  }
  return crop(*s.frame, x, y, width, height, format, m_error);
}

std::shared_ptr<engine::Texture> CanvasFrameReader::readPainted(const gui::UIObject& object, int x, int y, int width,
                                                                int height, engine::TextureFormat format) {
  m_error.clear();
  if (object.isDisposed() || !object.paintingMode()) {
    m_error = "the object is not in painting mode";
    return nullptr;
  }
  State& s = *m_state;
  const float margin = object.paintingMargin();
  const int w = whole(object.width() + 2 * margin), h = whole(object.height() + 2 * margin);
  if (w <= 0 || h <= 0) {
    m_error = "the object has no area";
    return nullptr;
  }
  if (!s.painting.fit(w, h, m_error)) return nullptr;
  s.painting.renderer->drawAlone(object, margin);
  return crop(*s.painting.canvas->capture(), x, y, width, height, format, m_error);
}

}  // namespace render
