#pragma once
// Virtual cameras: poses a real camera can take. A virtual camera is a
// component whose own object is the pose; a body may place the object
// (a transposer following a target at an offset, or a dolly riding a
// path) and an aim may turn it (a hard look-at). A CameraBrain on the
// real camera copies the pose of the live virtual camera each frame.
//
// The live camera is the solo camera when one is set (one setting for the
// whole system), else the active and enabled virtual camera of the highest
// priority, the one enabled last among equals.
//
// Updating a camera's state runs its body, then its aim, and writes the
// result to its object's transform. With a time step of 0 or more the
// transposer damps its motion (each damping is the time in seconds in which
// about 99 % of a change is made up; 0 follows at once); a negative time
// step moves without damping. A camera without body or aim keeps the pose
// its object was given.

#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Object.h"
#include "platform/engine/Component.h"
#include "platform/engine/PoseMath.h"

namespace engine {

class DollyPath;
class SceneObject;
class Transform;
class VirtualCamera;

/// What places a virtual camera's object.
class CameraBody {
 public:
  virtual ~CameraBody() = default;
  /// Moves `camera`'s object; `deltaTime` < 0 means no damping.
  virtual void mutate(VirtualCamera& camera, glm::vec3 worldUp, float deltaTime) = 0;
};

/// Follows the camera's follow target at an offset in the target's heading
/// frame (its yaw about the world up, no pitch or roll).
class Transposer final : public CameraBody {
 public:
  glm::vec3 followOffset{0.0f, 0.0f, -10.0f};
  float xDamping = 1;     // along the heading frame's right
  float yDamping = 1;     // along the world up
  float zDamping = 1;     // along the heading frame's forward
  float yawDamping = 0;   // of the heading itself

  void mutate(VirtualCamera& camera, glm::vec3 worldUp, float deltaTime) override;
  /// Forgets the damped state, so the next update places the camera at once.
  void reset() { m_hasState = false; }

 private:
  bool m_hasState = false;
  glm::quat m_heading{1.0f, 0.0f, 0.0f, 0.0f};
};

/// Rides a dolly path at a path position; the rotation is left alone.
class TrackedDolly final : public CameraBody {
 public:
  DollyPath* path() const;
  void setPath(DollyPath* path);
  float pathPosition() const { return m_position; }
  /// Sets the position, clamped to [0, the path's maximum] (0 without a path).
  void setPathPosition(float position);
  /// Adds `delta` to the position, clamped the same way.
  void addPathPosition(float delta) { setPathPosition(m_position + delta); }

  void mutate(VirtualCamera& camera, glm::vec3 worldUp, float deltaTime) override;

 private:
  core::WeakRef<DollyPath> m_path;
  float m_position = 0;
};

/// What turns a virtual camera's object.
class CameraAim {
 public:
  virtual ~CameraAim() = default;
  virtual void mutate(VirtualCamera& camera, glm::vec3 worldUp, float deltaTime) = 0;
};

/// Faces the look-at target exactly, the world up kept as up.
class HardLookAt final : public CameraAim {
 public:
  void mutate(VirtualCamera& camera, glm::vec3 worldUp, float deltaTime) override;
};

class VirtualCamera : public Component {
 public:
  static constexpr int kDefaultPriority = 10;

  VirtualCamera();
  ~VirtualCamera() override;

  /// The solo camera; null when none is set or it is gone.
  static VirtualCamera* solo();
  /// Makes `camera` the solo camera; null clears it.
  static void setSolo(VirtualCamera* camera);
  /// The camera a brain shows: the solo one, else the system's choice; null when none.
  static VirtualCamera* live();

  int priority() const { return m_priority; }
  void setPriority(int priority) { m_priority = priority; }

  /// The target the body follows; null when none or it is gone.
  Transform* follow() const;
  void setFollow(Transform* target);
  /// The target the aim looks at; null when none or it is gone.
  Transform* lookAt() const;
  void setLookAt(Transform* target);

  CameraBody* body() const { return m_body.get(); }
  CameraAim* aim() const { return m_aim.get(); }
  /// The body or aim as that kind; null when it is none or another kind.
  template <class T>
  T* bodyAs() const { return dynamic_cast<T*>(m_body.get()); }
  template <class T>
  T* aimAs() const { return dynamic_cast<T*>(m_aim.get()); }

  /// A new transposer body, replacing the body there was.
  Transposer& addTransposer();
  /// A new tracked-dolly body, replacing the body there was.
  TrackedDolly& addTrackedDolly();
  /// A new hard look-at aim, replacing the aim there was.
  HardLookAt& addHardLookAt();

  /// Body, then aim, with damping over `deltaTime` (negative: none).
  void updateState(glm::vec3 worldUp, float deltaTime);
  /// The state at once: the world up, no damping.
  void updateStateNow() { updateState(kUp, -1.0f); }

  /// When it last became active and enabled (larger is later).
  unsigned long long activationStamp() const { return m_activation; }

 protected:
  void onEnable() override;

 private:
  int m_priority = kDefaultPriority;
  core::WeakRef<SceneObject> m_follow;
  core::WeakRef<SceneObject> m_lookAt;
  std::unique_ptr<CameraBody> m_body;
  std::unique_ptr<CameraAim> m_aim;
  unsigned long long m_activation = 0;
};

}  // namespace engine
