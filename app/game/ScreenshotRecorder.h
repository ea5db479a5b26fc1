#pragma once
// Pictures of the game without a display (--screenshot DIR): the UI root is
// drawn off screen at the design size whenever the top window of the UI
// layer (UIManager's ui layer, its last visible child) has changed: from
// the frame after the change on (its transition and loaders had a frame),
// as soon as nothing shows above the ui layer (a loading panel, a toast),
// at most kMaxWaitFrames after the change; and once more at the last frame. Files are named after the frame and the
// window: "0042-LoginUI.png". Drawing happens only for a picture.

#include <memory>
#include <string>

#include "platform/core/Object.h"

namespace render {
class OffscreenCanvas;
class UIRenderer;
}  // namespace render

class ScreenshotRecorder {
 public:
  /// Makes the folder and the canvas; nullptr and `error` set (one line) when it cannot draw.
  static std::unique_ptr<ScreenshotRecorder> create(const std::string& folder, std::string& error);
  ~ScreenshotRecorder();

  void afterFrame(int frame);      // after Engine::frame: notes a change, writes the picture one frame on
  void lastFrame(int frame);       // the picture of the run's end
  int written() const { return m_written; }

 private:
  ScreenshotRecorder() = default;
  void write(int frame, const std::string& window);

  std::string m_folder;
  std::unique_ptr<render::OffscreenCanvas> m_canvas;
  std::unique_ptr<render::UIRenderer> m_ui;
  core::ObjectId m_top{};          // the top window as last seen
  std::string m_topName;
  static constexpr int kMaxWaitFrames = 20;
  bool m_due = false;              // m_top appeared and has not been pictured yet
  int m_dueSince = 0;              // the frame in which it appeared
  int m_written = 0;
  int m_lastWritten = -1;          // the frame of the newest picture
};
