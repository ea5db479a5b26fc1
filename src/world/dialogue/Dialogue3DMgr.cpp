/*
 * Keeps a 3D bubble and its companion figure in view of the main camera and queues the lines the
 * bubble speaks. onStart builds the overlay camera, finds the bubble and starts the drift timer;
 * from then on onUpdate places and turns things per frame, while the timer moves the figure. Both
 * work through CurrentLocalPos and two tweens, one for moving and one for turning, so position and
 * rotation can run at the same time.
 */
#include "world/dialogue/Dialogue3DMgr.h"

#include <memory>
#include <utility>

#include <glm/geometric.hpp>

#include "framework/tasks/TaskCallBack.h"
#include "framework/tasks/TaskService.h"
#include "framework/timers/TimerExtensions.h"
#include "framework/utils/UtilsText.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/PoseMath.h"
#include "platform/gui/UIPanel.h"
#include "world/dialogue/Dialogue3DTask.h"

void Dialogue3DMgr::onAwake() {
  // This scene's object is the singleton: Instance() finds it rather than making one of its own.
  MonoSingletionName = sceneObject().name();
  MonoSingletionRoot = &sceneObject();
  instance = this;
}

void Dialogue3DMgr::onStart() {
  engine::SceneObject& cameraObject = engine::createObject("Camera");
  engine::Camera& camera = cameraObject.addComponent<engine::Camera>();
  // Clearing depth alone keeps the picture already drawn by the cameras below and lets the bubble
  // cover scene geometry that stands nearer.
  camera.setClearFlags(engine::CameraClearFlags::DepthOnly);
  camera.setCullingMask(engine::Layers::maskOf(kLayer));
  camera.setDepth(kCameraDepth);
  m_camera = &camera;
  gui::UIPanel* panel = sceneObject().getComponent<gui::UIPanel>();
  if (panel) panel->setRenderCamera(&camera);

  auto* pop = panel ? dynamic_cast<ViewCom::UI_DialoguePop2*>(panel->ui()) : nullptr;
  // Without the bubble, setup ends here: the camera exists, but no drift timer is made and no
  // station is set.
  if (!pop) {
    core::Log::error("Dialogue3DMgr: the panel of " + sceneObject().name() + " shows no UI_DialoguePop2");
    return;
  }
  UI_DialoguePop2 = pop;
  if (pop->c1) BubbleLineTask::OpaqueWhileShown(*pop, *pop->c1);

  // The timer's callback holds the manager weakly, so a tick after its destruction finds null and
  // does nothing.
  core::WeakRef<Dialogue3DMgr> self(this);
  m_driftTimer = TimerExtensions::AttachTimer(
      *this, kDriftPeriod,
      [self] {
        if (Dialogue3DMgr* mgr = self.get()) mgr->Drift();
      },
      nullptr, true);
  // The station comes first because driftPoint adds its offset to CurrentLocalPos, which is the
  // origin until now.
  SetSpriteLocalPos(0);
  if (engine::SceneObject* sprite = Sprite.get()) sprite->transform().setLocalPosition(driftPoint());
  Visible(false);
}

void Dialogue3DMgr::onUpdate() { Follow(); }

void Dialogue3DMgr::onDestroy() {
  if (m_glide) m_glide->kill();
  if (m_turn) m_turn->kill();
  // The camera's object was created separately in onStart, so it is destroyed here explicitly,
  // unless its destruction is already under way.
  if (engine::Camera* camera = m_camera.get(); camera && !camera->sceneObject().isDestroying())
    engine::destroy(camera->sceneObject());
  if (!sceneObject().isDestroying()) engine::destroy(sceneObject());
}

void Dialogue3DMgr::Start(const std::string& content, std::function<void()> callback) {
  Start(std::vector<std::string>{content}, std::move(callback));
}

void Dialogue3DMgr::Start(const std::vector<std::string>& contents, std::function<void()> callback) {
  // Tasks start in list order and the callback's task follows them. An empty list queues the
  // callback alone; a bubble not yet found is passed on as null.
  for (const std::string& content : contents) Dialogue3DTask::Create(content, UI_DialoguePop2.get())->start();
  if (callback) std::make_shared<TaskCallBack>(std::move(callback))->start();
}

void Dialogue3DMgr::StopAll() { TaskService::Instance().destory(); }

void Dialogue3DMgr::Visible(bool visible) {
  if (engine::Camera* camera = m_camera.get()) camera->sceneObject().setActive(visible);
}

void Dialogue3DMgr::SetSpriteLocalPos(int index) {
  if (index == 0 || index == 1) CurrentLocalPos = kStations[index];
  if (isStop) glideTo(CurrentLocalPos);
}

void Dialogue3DMgr::Drift() {
  if (!isStop) glideTo(driftPoint());
}

glm::vec3 Dialogue3DMgr::driftPoint() const {
  // The offset leaves z alone. Around station 0 the point has x from -3 to -2, y from -1.75 to
  // -0.75, and z 3.
  return CurrentLocalPos +
         glm::vec3(Utils::getRandom(-kDriftRange, kDriftRange), Utils::getRandom(-kDriftRange, kDriftRange), 0);
}

void Dialogue3DMgr::glideTo(const glm::vec3& local) {
  engine::SceneObject* sprite = Sprite.get();
  if (!sprite) return;
  engine::Transform& transform = sprite->transform();
  // Duration grows with distance, so speed is constant: 0.5 units take 1 second. Two drift points
  // of one station lie at most about 1.41 units apart, or 2.83 seconds, which fits within the
  // 3-second drift period.
  const float distance = glm::distance(transform.localPosition(), local);
  // One glide at a time: a new one takes over from where the figure is.
  if (m_glide) m_glide->kill();
  m_glide = tween::localMoveTo(transform, local, kSecondsPerUnit * distance);
}

void Dialogue3DMgr::Follow() {
  engine::Camera* main = engine::Camera::main();
  if (!main) return;
  const glm::vec3 eye = main->transform().position();
  if (engine::SceneObject* sprite = Sprite.get()) {
    engine::Transform& figure = sprite->transform();
    const glm::vec3 at = figure.position();
    // Turned away, the figure looks along the line from the camera through itself.
    const glm::vec3 toward = reversal ? -2.0f * (eye - at) : eye - at;
    // Normalizing a zero vector gives no usable direction, so a figure at the camera's own
    // position keeps its rotation. The factor 2 above disappears in the normalizing.
    if (glm::dot(toward, toward) > 1e-12f) {
      // The one-second turn is restarted from the current rotation on each call, so the figure
      // eases after a moving camera instead of snapping to it.
      if (m_turn) m_turn->kill();
      m_turn = tween::rotateTo(figure, engine::lookRotation(glm::normalize(toward)), kTurnSeconds);
    }
  }
  engine::Transform& self = transform();
  self.setRotation(main->transform().rotation());
  self.setPosition(eye + kAhead * main->transform().forward());
}
