#pragma once
// The camera-facing 3D bubble: a scene component on an object that also
// carries a world-space gui::UIPanel showing a UI_DialoguePop2. The object
// keeps 3 units in front of the main camera, facing the way it faces; an
// overlay camera of its own ("Camera": depth only, layer 22 alone, depth
// 20) draws the panel over the scene, and Visible shows or hides the whole
// bubble through that camera. A companion figure (Sprite) hovers beside
// the bubble: it drifts around its station every 3 seconds (unless isStop)
// and keeps turning towards the camera (away from it with reversal).
// Lines are spoken on the main task queue as Dialogue3DTask.
//
// The scene that holds the object is where the singleton lives: the object
// names the singleton after itself when it is created. Sprite, reversal
// and isStop are set by the scene's author.

#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "framework/singleton/MonoSingletion.h"
#include "framework/timers/Timer.h"
#include "platform/core/Object.h"
#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
#include "platform/tween/Tween.h"
#include "ui/ViewCom/UI_DialoguePop2.h"

class Dialogue3DMgr : public MonoSingletion<Dialogue3DMgr> {
 public:
  static constexpr int kLayer = 22;                  // what the overlay camera draws, alone
  static constexpr float kCameraDepth = 20;
  static constexpr float kAhead = 3;                 // units in front of the main camera
  static constexpr float kDriftPeriod = 3;           // seconds between drifts
  static constexpr float kDriftRange = 0.5f;         // a drift point lies within this of the station on x and y
  static constexpr float kSecondsPerUnit = 2;        // figure moves at 0.5 units a second
  static constexpr float kTurnSeconds = 1;
  static inline const glm::vec3 kStations[2] = {{-2.5f, -1.25f, 3}, {-2.5f, -2.8f, 3}};

  /// Queues the line, then `callback` (when set) to run once it has ended; visibility stays.
  void Start(const std::string& content, std::function<void()> callback);
  /// Queues the lines in order, then `callback`.
  void Start(const std::vector<std::string>& contents, std::function<void()> callback);
  /// Drops every waiting task of the main queue (other subsystems' too).
  void StopAll();
  /// Shows or hides the whole bubble: activates or deactivates the overlay camera's object.
  void Visible(bool visible);
  /// Station 0 or 1 (any other index keeps it); with isStop the figure then glides there.
  void SetSpriteLocalPos(int index);
  /// One frame's work: the figure's turn, and the object set in front of the main camera.
  void Follow();
  /// A drift of the figure to a random point around its station, unless isStop.
  void Drift();

  core::WeakRef<engine::SceneObject> Sprite;          // the companion figure
  bool reversal = false;                              // the figure turns away from the camera
  bool isStop = false;                                // the figure stays at its station
  core::WeakRef<engine::Camera> m_camera;             // the overlay camera, made on the first frame
  core::WeakRef<ViewCom::UI_DialoguePop2> UI_DialoguePop2;
  glm::vec3 CurrentLocalPos{0.0f};                    // the figure's station, local
  Timer::Ptr m_driftTimer;                            // null until set up

 protected:
  void onAwake() override;
  void onStart() override;
  void onUpdate() override;
  void onDestroy() override;

 private:
  glm::vec3 driftPoint() const;
  void glideTo(const glm::vec3& local);               // the figure, at 0.5 units a second

  tween::TweenPtr m_turn;
  tween::TweenPtr m_glide;
};
