#pragma once
// What the figure snapshot tools (SnapshotHuman, SnapshotAnimal) share: a
// camera rendering into a picture-sized target, the figure loaded from its
// content package, the clip lengths of its animator, and the timers of one
// animation (three pictures, then the switch to the next animation). The
// timers are owned by the tool's component, so they end with it; a figure
// package that cannot be loaded or built stops the run.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "framework/timers/Timer.h"
#include "platform/core/Object.h"
#include "platform/engine/Component.h"
#include "platform/engine/ContentPackage.h"

namespace engine {
class Animator;
class Camera;
class RenderTexture;
class SceneObject;
struct Texture;
}  // namespace engine

class FigureSnapshot : public engine::Component {
 public:
  ~FigureSnapshot() override;

  bool snapshot = true;          // scene settings, not read
  bool showProgressbar = false;
  core::WeakRef<engine::Camera> cropCamera;   // the camera that films the figure
  std::string dir;                            // output folder, set on the first frame
  int pictureWidth = 1080;                    // size of the pictures
  int pictureHeight = 1920;
  std::shared_ptr<engine::ContentPackage> humanBundle;   // the current figure's package
  core::WeakRef<engine::SceneObject> gameObject;         // the current figure
  core::WeakRef<engine::Animator> animator;              // its state machine
  std::map<std::string, float> animationLength;          // clip name -> seconds
  std::shared_ptr<engine::RenderTexture> renderTexture;
  std::shared_ptr<engine::Texture> texture2D;
  /// Told the path of every picture written (a progress display, a test).
  std::function<void(const std::string& path)> onPictureWritten;

  /// Whether the run has ended: every figure photographed, or a figure could not be loaded.
  bool done() const { return m_done; }
  /// Whether the run ended at a figure that could not be loaded.
  bool failed() const { return m_failed; }
  /// The body clip's length clamped to 1 to 3 seconds (1 for a clip the controller does not list).
  float LengthOf(const std::string& clipName) const;

 protected:
  void onDestroy() override;

  /// Makes the output folder and the render target, and points the camera at it.
  void SetUpCapture();
  /// Drops the previous figure and its package, then loads `url` and builds its first object template.
  void LoadFigure(const std::string& url, std::function<void()> onBuilt);
  /// Every clip of the figure's controller by name with its length.
  void GetAnimationsLength();
  /// Three pictures at 0.3, 0.6 and 0.9 of `length`, then SwitchAnimation at `length`.
  void ScheduleAnimation(float length);
  /// Cancels the pending pictures and the pending switch.
  void CancelTimers();
  /// Renders, reads the target into texture2D and writes "{dir}/{fileName}.png" ("{fileName}_2" and on when taken).
  void TakePicture(const std::string& fileName);
  /// Ends the run.
  void Finish(bool failed = false) {
    m_done = true;
    m_failed = failed;
  }

  virtual void SwitchAnimation() = 0;
  virtual void Snapshot() = 0;
  virtual void UpdateShader() = 0;

 private:
  void OnFigureArrived(const std::string& url, std::shared_ptr<engine::ContentPackage> package,
                       const std::function<void()>& onBuilt);
  void DropFigure();

  Timer::Ptr m_switchTimer;
  Timer::Ptr m_pictureTimer;
  int m_loadTicket = 0;
  bool m_done = false;
  bool m_failed = false;
};
