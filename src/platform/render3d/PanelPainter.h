#pragma once
// Paints world-space panels' items into pictures (one pixel per point) with
// the UI renderer on an off-screen canvas, once per frame a panel is drawn.
// Each panel keeps its picture object, so the card copy is updated in place
// (its revision grows); panels not painted in a frame are forgotten.

#include <map>
#include <memory>

namespace engine {
struct Texture;
}
namespace gui {
class UIPanel;
}
namespace render {
class OffscreenCanvas;
class UIRenderer;
}  // namespace render

namespace render3d {

class PanelPainter {
 public:
  static constexpr int kMaxSide = 4096;

  PanelPainter();
  ~PanelPainter();
  /// The panel's item painted now; null when it has no item, an empty or oversized one, or no canvas can be made.
  std::shared_ptr<engine::Texture> paint(const gui::UIPanel& panel);
  /// Forgets the panels not painted since the last call.
  void endFrame();

 private:
  struct Entry;
  std::map<const gui::UIPanel*, std::unique_ptr<Entry>> m_entries;
};

}  // namespace render3d
