#pragma once
// Where screen reads get the 3D scene from. Whatever draws the scene for
// the screen (the game's window, the screenshot recorder) installs a source
// while it lives; the frame reader asks it for a fresh picture when it
// draws the screen, so a capture shows the 3D world under the UI as the
// window does. Without a source (headless runs, UI picture tests) screen
// reads hold the UI alone.

#include <functional>
#include <memory>

#include "platform/engine/Texture.h"

namespace render {

class SceneLayerSource {
 public:
  /// Draws the scene now; its picture (RGBA32, rows bottom first), or null when nothing could be drawn.
  using Draw = std::function<std::shared_ptr<const engine::Texture>()>;

  /// Makes `draw` the current source (the newest installed is current); returns a token for uninstall().
  static int install(Draw draw);
  /// Removes the source installed with `token`; the newest of those left becomes current.
  static void uninstall(int token);
  /// The current source's picture, drawn now; null without a source.
  static std::shared_ptr<const engine::Texture> draw();
};

}  // namespace render
