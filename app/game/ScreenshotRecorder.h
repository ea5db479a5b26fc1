#pragma once
// Pictures of the game without a display (--screenshot DIR): the UI root is
// drawn off screen at the design size whenever the top window of the UI
// layer (UIManager's ui layer, its last visible child) has changed: from
// the frame after the change on (its transition and loaders had a frame),
// as soon as nothing shows above the ui layer (a loading panel, a toast),
// at most kMaxWaitFrames after the change; and once more at the last frame. Files are named after the frame and the
// window: "0042-LoginUI.png". The development login's steps (its log lines
// under "[DevLogin]") each get a picture too, in the frame that logged
// them, named after the step: "0042-step-holding_a_card_monster.png", so
// that a moment within one window (a battle once its monsters are pressed)
// has a picture. Drawing happens only for a picture: the 3D scene (an
// off-screen OpenGL context; without one the UI alone) and the UI over it,
// as the window shows them.

#include <memory>
#include <mutex>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace render {
class OffscreenCanvas;
class UIRenderer;
}  // namespace render
namespace window {
class ScreenScene;
}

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

  // The newest development-login step not pictured yet, set by the log sink (which may run on any thread).
  struct Steps {
    std::mutex mutex;
    std::string pending;
  };

  std::string m_folder;
  std::unique_ptr<render::OffscreenCanvas> m_canvas;
  std::unique_ptr<render::UIRenderer> m_ui;
  std::shared_ptr<window::ScreenScene> m_scene;   // null: no OpenGL, pictures of the UI alone
  core::ObjectId m_top{};          // the top window as last seen
  std::string m_topName;
  static constexpr int kMaxWaitFrames = 20;
  bool m_due = false;              // m_top appeared and has not been pictured yet
  int m_dueSince = 0;              // the frame in which it appeared
  int m_written = 0;
  int m_lastWritten = -1;          // the frame of the newest picture
  std::shared_ptr<Steps> m_steps = std::make_shared<Steps>();
  core::Log::SinkId m_sink = 0;
};
