/*
 * Keeps a canvas, a UI renderer and a picture per panel, and refreshes the picture's pixels on
 * each paint(). A frame calls paint() for the panels it draws and then endFrame(), which drops
 * entries whose `painted` flag is unset and clears it on the rest. The renderer draws through its
 * canvas, so wherever a canvas is replaced the renderer is let go first.
 */
#include "platform/render3d/PanelPainter.h"

#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/engine/Texture.h"
#include "platform/gui/UIPanel.h"
#include "platform/render/OffscreenCanvas.h"
#include "platform/render/UIRenderer.h"

namespace render3d {

struct PanelPainter::Entry {
  std::unique_ptr<render::OffscreenCanvas> canvas;
  std::unique_ptr<render::UIRenderer> renderer;
  std::shared_ptr<engine::Texture> picture = std::make_shared<engine::Texture>();
  bool painted = false;
  bool logged = false;
};

// Defined here because destroying the map needs the complete Entry, which the header only
// declares.
PanelPainter::PanelPainter() = default;
PanelPainter::~PanelPainter() {
  // The UI renderer borrows its canvas' SDL renderer: it goes first.
  for (auto& [panel, entry] : m_entries) entry->renderer.reset();
}

std::shared_ptr<engine::Texture> PanelPainter::paint(const gui::UIPanel& panel) {
  const gui::UIComponent* item = panel.ui();
  if (!item) return nullptr;
  // Rounded up so a partly covered last pixel is kept: a width of 100.2 gives 101.
  const int width = static_cast<int>(std::ceil(item->width()));
  const int height = static_cast<int>(std::ceil(item->height()));
  if (!(width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide)) return nullptr;
  std::unique_ptr<Entry>& slot = m_entries[&panel];
  if (!slot) slot = std::make_unique<Entry>();
  Entry& entry = *slot;
  // Set before the canvas is tried, so a failing panel keeps its entry, and with it `logged`,
  // through endFrame().
  entry.painted = true;
  if (!entry.canvas || entry.canvas->width() != width || entry.canvas->height() != height) {
    // Assigning the new canvas destroys the old one, which the old renderer still borrows.
    entry.renderer.reset();
    std::string error;
    entry.canvas = render::OffscreenCanvas::create(width, height, error);
    if (!entry.canvas) {
      if (!entry.logged) core::Log::error("[SceneRenderer] no canvas for a world-space panel: " + error);
      entry.logged = true;
      return nullptr;
    }
    entry.renderer = std::make_unique<render::UIRenderer>(entry.canvas->renderer());
  }
  entry.renderer->drawAlone(*item);
  std::shared_ptr<engine::Texture> captured = entry.canvas->capture();
  engine::Texture& picture = *entry.picture;
  picture.width = captured->width;
  picture.height = captured->height;
  picture.format = engine::TextureFormat::RGBA32;
  // Takes the captured buffer without copying; the previous pixels are freed with `captured`.
  picture.pixels.swap(captured->pixels);
  picture.wrapMode = engine::TextureWrapMode::Clamp;
  picture.apply();
  // The same object on each call, so the next paint of this panel overwrites what the caller
  // holds.
  return entry.picture;
}

void PanelPainter::endFrame() {
  for (auto it = m_entries.begin(); it != m_entries.end();) {
    if (!it->second->painted) {
      it->second->renderer.reset();
      it = m_entries.erase(it);
    } else {
      it->second->painted = false;
      ++it;
    }
  }
}

}  // namespace render3d
