#pragma once
// A plain painter of UI pictures for the developer tools' captures: this
// build draws nothing on a screen, so a capture paints the pictures that
// the visible loaders of a UI tree hold (scaled to each loader's size,
// nearest pixel, later children over earlier ones) into a texture of its
// own. Texts are not painted.

#include <memory>

#include "platform/engine/Texture.h"

namespace gui {
class UIObject;
}

namespace UIPainter {

/// The stage area (0, 0, width, height) with the tree of `root` painted on an opaque white ground (RGB24).
std::shared_ptr<engine::Texture> PaintScreen(const gui::UIObject& root, int width, int height);
/// Only `object` and its children, over its own size, on a transparent ground (RGBA32).
std::shared_ptr<engine::Texture> PaintObject(const gui::UIObject& object);

}  // namespace UIPainter
