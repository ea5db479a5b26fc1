#pragma once
// Where screen captures get the pixels of the frame the renderer drew. The
// UI toolkit draws nothing itself, so whoever owns a renderer (the game's
// window, a test's off-screen canvas) installs a reader here while it
// exists; captures ask FrameReader::current() and get nothing when no one
// draws frames.

#include <memory>

#include "platform/engine/Texture.h"

namespace gui {

class UIObject;

class FrameReader {
 public:
  virtual ~FrameReader();
  /// The pixels of a rectangle of the stage (stage coordinates, y down,
  /// clipped to the stage) as the UI root is drawn this frame, in RGB24 or
  /// RGBA32, rows bottom first as engine::Texture keeps them; nullptr when
  /// nothing can be read.
  virtual std::shared_ptr<engine::Texture> readScreen(int x, int y, int width, int height,
                                                      engine::TextureFormat format) = 0;
  /// The object's own painting (it and its children alone, over its own
  /// size, on a transparent ground, also while hidden), the rectangle
  /// clipped to that size; nullptr when the object is not in painting mode.
  virtual std::shared_ptr<engine::Texture> readPainted(const UIObject& object, int x, int y, int width, int height,
                                                       engine::TextureFormat format) = 0;

  static void install(std::shared_ptr<FrameReader> reader);   // null uninstalls
  static FrameReader* current();                              // null: nothing draws frames here
};

}  // namespace gui
