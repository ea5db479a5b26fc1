#pragma once
// The camera elements. The main camera element is the real camera of the
// courseware scene, with the brain that copies the pose of the solo virtual
// camera and a front camera drawing "RenderFront" over the picture. The
// virtual camera elements (simple, follow, dolly track) each own one
// virtual camera on an object of their own; showing one makes it the solo
// camera, and it stays solo until another is shown or the main camera
// unloads. The camera behaviours show and move them.

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "courseware/elements/ObjectElement.h"
#include "framework/timers/Timer.h"
#include "platform/core/Object.h"

namespace engine {
class Camera;
class CameraBrain;
class DollyPath;
class TrackedDolly;
class VirtualCamera;
}  // namespace engine

class AnimalElement;

class MainCameraElement : public ObjectElement {
 public:
  using ObjectElement::ObjectElement;

  int GetElementType() const override { return static_cast<int>(ElementType::MainCamera); }
  /// Builds the camera, its brain (off) and the front camera at once; Loaded.
  void Load(int frame, CompleteCallback onComplete, ProgressCallback onUpdate) override;
  /// Clears the solo camera, then unloads as an object element.
  void Unload(bool async, CompleteCallback callback) override;
  std::string LayerName() const override { return "Default"; }

  /// Switches the brain on or off; nothing without a brain.
  virtual void SetBrainEnabled(bool enabled);
  /// The brain exists, is enabled, and a solo camera is set.
  bool IsVirtualCameraDriven() const;
  engine::Camera* GetMainCamera() const;
  void SetMainCamera(engine::Camera* camera);
  engine::CameraBrain* GetBrain() const;
  engine::SceneObject* GetFrontCamera() const;

  core::WeakRef<engine::Camera> MainCamera;
  core::WeakRef<engine::SceneObject> FrontCamera;
  int FieldOfView = 60;
  core::WeakRef<engine::CameraBrain> Brain;

 protected:
  /// The child "FrontCamera": only "RenderFront", depth only, drawn after the main camera.
  void CreateFrontCamera();
};

/// The base of the virtual camera elements: one virtual camera on an object
/// named CameraObjectName(), made in Load. The document's "url" is not used.
class VirtualCameraElement : public CoursewareElement {
 public:
  using CoursewareElement::CoursewareElement;
  ~VirtualCameraElement() override;

  /// CreateCamera; Loaded; the callback at once.
  void Load(int frame, CompleteCallback onComplete, ProgressCallback onUpdate) override;
  /// Destroys the camera object when there is one; NotLoaded; the callback when async.
  void Unload(bool async, CompleteCallback callback) override;
  /// True makes this the solo camera; false does nothing.
  void SetActive(bool active) override;

  /// The name of the camera object.
  virtual std::string CameraObjectName() const = 0;
  /// A new object named CameraObjectName() with a virtual camera, when there is none yet.
  virtual void CreateCamera();

  /// World pose of the camera object; nothing without one.
  void SetPose(glm::vec3 position, glm::quat rotation);
  /// The camera object's transform; null without one.
  engine::Transform* GetTransform() const;
  /// The virtual camera; null before Load or after Unload.
  engine::VirtualCamera* GetVirtualCamera() const;

  core::WeakRef<engine::VirtualCamera> VirtualCamera;
};

/// Type 51: a bare virtual camera, posed by the pose and path behaviours.
class SimpleCameraElement : public VirtualCameraElement {
 public:
  using VirtualCameraElement::VirtualCameraElement;
  int GetElementType() const override { return static_cast<int>(ElementType::SimpleCamera); }
  std::string CameraObjectName() const override;   // "Svcam{id}"
};

/// Type 52: a virtual camera that follows a character once one is bound.
class FollowCameraElement : public VirtualCameraElement {
 public:
  using VirtualCameraElement::VirtualCameraElement;
  int GetElementType() const override { return static_cast<int>(ElementType::FollowCamera); }
  std::string CameraObjectName() const override;   // "Fvcam{id}"
  /// Also rigs a target bound before the camera existed.
  void CreateCamera() override;

  /// Follows `target` at (0, h, 2h), h its height, looking at its head (a
  /// humanoid's head bone, else its root); null, or a target without an
  /// object, leaves the camera as it is.
  void SetFollowTarget(AnimalElement* target);

 private:
  void Rig(AnimalElement& target);
  core::WeakRef<AnimalElement> m_target;
};

/// Type 53: a virtual camera on a dolly path of the loaded scenes, found by
/// "pathName", moved along it at the path's own speed by a 0.01 s real-time
/// timer (at most once per frame). Without such a path the camera has a dolly
/// without a path: it stays where it was made and the dolly calls do nothing.
class TrackCameraElement : public VirtualCameraElement {
 public:
  static constexpr float kDollyTickSeconds = 0.01f;

  explicit TrackCameraElement(std::string id);
  /// The common keys, then "pathName".
  explicit TrackCameraElement(const nlohmann::json& item);
  ~TrackCameraElement() override;

  int GetElementType() const override { return static_cast<int>(ElementType::TrackCamera); }
  std::string CameraObjectName() const override;   // "Tkvcam{id}"
  /// The camera with a dolly on FindPath, turned to the path's orientation, at progress 0.
  void CreateCamera() override;
  /// Also stops the dolly.
  void Unload(bool async, CompleteCallback callback) override;

  /// The cached path, else the first live path named PathName (cached); null when there is none.
  engine::DollyPath* FindPath();
  /// Path units per second: maximum position over duration; 0 without a path or duration.
  float GetPathSpeed();
  /// The world point of the path's maximum position; the camera's (or the origin) without a path.
  glm::vec3 GetPathEndPosition();
  /// The dolly at maximum × progress (clamped); with updateNow the camera jumps there now.
  void SetPathProgress(float progress, bool updateNow);
  /// The dolly moves by GetPathSpeed × this frame's real time.
  void AdvanceDolly();
  /// Starts the dolly timer unless it runs.
  void StartDolly();
  /// Cancels the dolly timer and forgets it.
  void StopDolly();
  void PauseDolly();
  void ResumeDolly();
  /// The timer's completion: AdvanceDolly.
  void OnDollyTick();
  const std::string& GetPathName() const { return PathName; }
  bool IsDollyRunning() const { return DollyTimer != nullptr; }

  /// The tracked-dolly body of the camera; null before Load or after Unload.
  engine::TrackedDolly* GetDolly() const;

  core::WeakRef<engine::DollyPath> Path;
  std::string PathName;
  Timer::Ptr DollyTimer;

 private:
  int m_lastAdvanceFrame = -1;   // the frame of the last advance: one per frame
};
