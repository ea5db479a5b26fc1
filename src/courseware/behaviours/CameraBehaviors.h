#pragma once
// The camera behaviours: which virtual camera frames the scene over a range
// of frames, and how it moves. Each shows its element (a virtual camera
// element), which makes that camera solo. At most one camera behaviour is
// active at a time (the collection rule of CameraBehavior); the timeline
// also reads a pose from the first (or last) of them after loading.
//
// A behaviour bound to no element, or to an element of another class than
// its type needs, is collected as usual but moves no camera; binding logs it.

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "courseware/CoursewareBehavior.h"
#include "platform/tween/Tween.h"

class AnimalElement;
class ObjectElement;
class VirtualCameraElement;

class CameraBehavior : public CoursewareBehavior {
 public:
  static constexpr int kDefaultPriority = 10;

  using CoursewareBehavior::CoursewareBehavior;

  /// Not for Init or OverrideShoot, nor before the start. The first camera
  /// behaviour already collected is replaced when its priority is strictly
  /// lower and this one is in range; with none, Drag adds this one (also
  /// past its end) and Play only when in range.
  void Collect(RefreshState refresh, int frame, List& list) override;
  /// Binds as the base does; logs a missing element or one of another class.
  void SetElement(CoursewareElement* target) override;

  /// The camera position this behaviour stands for.
  virtual glm::vec3 GetPosition() const = 0;
  /// The camera rotation this behaviour stands for.
  virtual glm::quat GetRotation() const = 0;

  int Priority = kDefaultPriority;   // "priority"

 protected:
  /// Whether `target` is of the class this type moves (a virtual camera element unless overridden).
  virtual bool Accepts(const CoursewareElement& target) const;
  /// The class name logged for an element that is not accepted; null: binding is not checked.
  virtual const char* RequiredClass() const { return nullptr; }
  /// "priority" (default 10); the document constructors call it after ParseJson.
  void ReadPriority(const nlohmann::json& item);
  /// The bound element as a virtual camera element; null otherwise.
  VirtualCameraElement* Camera() const;
  /// Play for a Play refresh, else Drag.
  static BehaviorState StateFor(RefreshState refresh);
};

/// Type 80: shows its camera and leaves it where it stands.
class FixedCameraBehavior : public CameraBehavior {
 public:
  explicit FixedCameraBehavior(const nlohmann::json& item);
  FixedCameraBehavior(int startFrame, int endFrame, CoursewareElement* element, int priority = kDefaultPriority);
  FixedCameraBehavior(int startFrame, int endFrame, std::string elementId, int priority = kDefaultPriority);

  int GetBehaviorType() const override { return 80; }
  void Refresh(RefreshState refresh, int frame) override;
  /// Hides the element (which leaves the camera solo); Sleep.
  void Stop(int frame) override;
  /// The camera object's current pose; zero and identity without one.
  glm::vec3 GetPosition() const override;
  glm::quat GetRotation() const override;

 protected:
  const char* RequiredClass() const override { return "VirtualCameraElement"; }
};

/// Type 81: poses its camera, in the world or under a parent object it then moves with.
class PoseCameraBehavior : public CameraBehavior, public IMultiElementBehavior {
 public:
  /// The common keys, "position", "rotation" (a missing one is logged and
  /// reads as the origin or the identity) and "parentId", then "priority".
  explicit PoseCameraBehavior(const nlohmann::json& item);
  PoseCameraBehavior(int startFrame, int endFrame, CoursewareElement* element, glm::vec3 position,
                     glm::quat rotation, ObjectElement* parent = nullptr, int priority = kDefaultPriority);
  PoseCameraBehavior(int startFrame, int endFrame, std::string elementId, glm::vec3 position, glm::quat rotation,
                     std::string parentId = {}, int priority = kDefaultPriority);

  int GetBehaviorType() const override { return 81; }
  void ParseJson(const nlohmann::json& item) override;
  /// Shows the camera and poses it; with a parent, the camera object goes
  /// under the parent's object at the local position `Position` and the
  /// world rotation `Rotation`, and stays there after the behaviour ends.
  /// A parent id naming no object element poses it in the world.
  void Refresh(RefreshState refresh, int frame) override;
  void Stop(int frame) override;
  glm::vec3 GetPosition() const override { return Position; }
  glm::quat GetRotation() const override { return Rotation; }

  /// [ParentId].
  std::vector<std::string> GetElementIds() const override;
  /// Parent = the first entry when it is an object element.
  void SetElements(const std::vector<CoursewareElement*>& elements) override;
  bool HasParent() const { return !ParentId.empty(); }

  glm::vec3 Position{0.0f};
  glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
  std::string ParentId;
  ObjectElement* Parent = nullptr;

 protected:
  const char* RequiredClass() const override { return "VirtualCameraElement"; }
};

/// Type 82: a simple camera from its first key pose to its second over the range.
class PathCameraBehavior : public CameraBehavior, public IPausableBehavior {
 public:
  /// The common keys, "positions" and "rotations" (at least two of each:
  /// fewer make the item malformed), then "priority".
  explicit PathCameraBehavior(const nlohmann::json& item);
  PathCameraBehavior(int startFrame, int endFrame, CoursewareElement* element, std::vector<glm::vec3> positions,
                     std::vector<glm::quat> rotations, int priority = kDefaultPriority);
  PathCameraBehavior(int startFrame, int endFrame, std::string elementId, std::vector<glm::vec3> positions,
                     std::vector<glm::quat> rotations, int priority = kDefaultPriority);
  ~PathCameraBehavior() override;

  int GetBehaviorType() const override { return 82; }
  void ParseJson(const nlohmann::json& item) override;
  /// Drag: the pose of the frame; a glide still running is killed, or it
  /// would pull the camera off the scrubbed pose. Other refreshes: the end
  /// pose at the end; else, unless already Play, the pose of the frame and a
  /// glide to the end pose arriving when the range ends.
  void Refresh(RefreshState refresh, int frame) override;
  /// Kills the glide, also one left paused (a later resume must not bring
  /// it back); Sleep.
  void Stop(int frame) override;
  /// Pauses the glide; Sleep, so the next play refresh starts a fresh glide.
  void Pause() override;
  void Resume() override;
  /// The last key pose; zero and identity without poses.
  glm::vec3 GetPosition() const override;
  glm::quat GetRotation() const override;

  /// Kills the glide, then moves and turns the camera object there over `seconds`, linearly.
  void TweenTo(glm::quat rotation, glm::vec3 position, float seconds);
  /// Kills both tweens without completion and forgets them.
  void KillTweens();

  std::vector<glm::vec3> Positions;
  std::vector<glm::quat> Rotations;
  tween::TweenPtr MoveTween;
  tween::TweenPtr RotateTween;

 protected:
  bool Accepts(const CoursewareElement& target) const override;
  const char* RequiredClass() const override { return "SimpleCameraElement"; }

 private:
  bool HasPoses() const { return Positions.size() >= 2 && Rotations.size() >= 2; }
  void PoseAt(float t);
};

/// Type 83: a track camera riding its path; playing starts the dolly, which
/// then runs at the path's own speed.
class TrackCameraBehavior : public CameraBehavior, public IPausableBehavior {
 public:
  explicit TrackCameraBehavior(const nlohmann::json& item);
  TrackCameraBehavior(int startFrame, int endFrame, CoursewareElement* element, int priority = kDefaultPriority);
  TrackCameraBehavior(int startFrame, int endFrame, std::string elementId, int priority = kDefaultPriority);

  int GetBehaviorType() const override { return 83; }
  /// Drag: the dolly stops at the frame's progress. Other refreshes, unless
  /// already Play: the frame's progress and the dolly started.
  void Refresh(RefreshState refresh, int frame) override;
  /// Stops the dolly; before the start it goes to the path's start, after the end to its end; Sleep.
  void Stop(int frame) override;
  void Pause() override;
  void Resume() override;
  /// The world point of the path's end; the camera's current rotation.
  glm::vec3 GetPosition() const override;
  glm::quat GetRotation() const override;

 protected:
  bool Accepts(const CoursewareElement& target) const override;
  const char* RequiredClass() const override { return "TrackCameraElement"; }
};

/// Type 84: a follow camera rigged on the character named by "followId".
class FollowCameraBehavior : public CameraBehavior, public IMultiElementBehavior {
 public:
  /// The common keys and "followId", then "priority".
  explicit FollowCameraBehavior(const nlohmann::json& item);
  FollowCameraBehavior(int startFrame, int endFrame, CoursewareElement* element, AnimalElement* follow,
                       int priority = kDefaultPriority);
  FollowCameraBehavior(int startFrame, int endFrame, std::string elementId, std::string followId,
                       int priority = kDefaultPriority);

  int GetBehaviorType() const override { return 84; }
  void ParseJson(const nlohmann::json& item) override;
  void Refresh(RefreshState refresh, int frame) override;
  void Stop(int frame) override;
  /// The camera object's current pose; zero and identity without one.
  glm::vec3 GetPosition() const override;
  glm::quat GetRotation() const override;

  /// [FollowId].
  std::vector<std::string> GetElementIds() const override;
  /// Follow = the first entry when it is an animal (or humanoid), and the
  /// follow camera is rigged on it.
  void SetElements(const std::vector<CoursewareElement*>& elements) override;

  std::string FollowId;
  AnimalElement* Follow = nullptr;

 protected:
  bool Accepts(const CoursewareElement& target) const override;
  const char* RequiredClass() const override { return "FollowCameraElement"; }
};
