#pragma once
// Draws the UI tree with an SDL renderer. Drawing only reads the tree: it
// changes no object. Children draw in sorting order, child order among
// equal orders (the first lowest), as hit tests see them, through
// each object's own transform (UIObject::localToParentTransform, the one
// hit tests use), so what is drawn is where touches land; alpha multiplies
// down the tree, grayed subtrees draw desaturated, Hidden and Scroll
// overflow clip children to the bounding box of the component's box, and
// nothing reaches outside the stage. Graph shapes, pictures of images and
// loaders (tint, nine-slice grid, fill methods; a loader's fill mode and
// alignments, cut to its box), texts, rich texts, text
// inputs (caret, prompt), button titles and progress bars have a look;
// transitions (timing only), movie clips, 3D objects hosted by graphs and
// world-space panels (the 3D scene draws those) are not drawn here. A picture of the 3D scene, when one is
// set, fills the stage under the tree, so the 3D world shows wherever the
// UI is transparent. Pictures, fonts and text
// textures are cached here and freed with the renderer (or when their
// source goes away). A flipped image draws mirrored within its box. While
// a renderer exists, text widths (gui::TextMetrics) are measured with the
// font it draws with.

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/render/Letterbox.h"

namespace engine {
struct Texture;
}

namespace gui {
class UIObject;
class UIRoot;
}

namespace render {

class UIRenderer {
 public:
  explicit UIRenderer(SDL_Renderer* target);          // borrows the target; it must outlive this
  ~UIRenderer();
  UIRenderer(const UIRenderer&) = delete;
  UIRenderer& operator=(const UIRenderer&) = delete;

  /// Clears the output to the letterbox colour and draws the root's tree
  /// into `viewport` (stage point (0, 0) at its top-left, root size filling
  /// it), over the scene layer stretched to the viewport.
  void draw(const gui::UIRoot& root, const Viewport& viewport);
  void draw(const gui::UIRoot& root);                 // letterboxed into the whole output
  /// Clears the output to transparent and draws `object` and its children
  /// alone, one pixel per point, its local (0, 0) at output (margin,
  /// margin); its own placement, alpha and visibility are left out (what
  /// an object in painting mode looks like by itself).
  void drawAlone(const gui::UIObject& object, float margin = 0);
  const std::string& fontError() const;               // why texts cannot be drawn; "" when they can
  /// The 3D scene's picture (rows bottom first) that draw() puts under the tree; null: none. Uploaded again only when its revision changes.
  void setSceneLayer(std::shared_ptr<const engine::Texture> picture);

  struct CacheCounts {
    std::size_t pictures = 0;                         // engine textures with SDL copies
    std::size_t texts = 0;                            // rendered texts kept
    int uploads = 0;                                  // picture uploads so far
    int sceneUploads = 0;                             // scene layer uploads so far
  };
  CacheCounts cacheCounts() const;                    // what the caches hold now

 private:
  struct State;
  std::unique_ptr<State> m_state;
};

}  // namespace render
