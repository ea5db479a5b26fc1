#pragma once
// The frame reader of a process that draws its UI with SDL: an off-screen
// canvas and a UI renderer of its own that draw the UI root at the stage
// size when a capture asks (at most once per frame for the screen), and
// objects in painting mode alone on a transparent ground. The game's
// window and its screenshot recorder install one while they exist; tests
// install one themselves.

#include <memory>
#include <string>

#include "platform/gui/FrameReader.h"

namespace render {

class CanvasFrameReader : public gui::FrameReader {
 public:
  CanvasFrameReader();
  ~CanvasFrameReader() override;

  /// Makes one and installs it as gui::FrameReader::current(); returns it (keep it to uninstall with uninstall()).
  static std::shared_ptr<CanvasFrameReader> install();
  /// Uninstalls `reader` when it is still the installed one.
  static void uninstall(const std::shared_ptr<CanvasFrameReader>& reader);

  std::shared_ptr<engine::Texture> readScreen(int x, int y, int width, int height,
                                              engine::TextureFormat format) override;
  std::shared_ptr<engine::Texture> readPainted(const gui::UIObject& object, int x, int y, int width, int height,
                                               engine::TextureFormat format) override;
  const std::string& error() const { return m_error; }   // why the last read gave nothing; "" when it did

 private:
  struct State;
  std::unique_ptr<State> m_state;
  std::string m_error;
};

}  // namespace render
