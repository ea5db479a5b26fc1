#pragma once
// Movement behaviours: the base that keeps one movement per element at a
// time, the keyframe move of an object element from one pose to another,
// and a humanoid character looking at another element.

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "courseware/CoursewareBehavior.h"

class ObjectElement;
class HumanoidElement;

/// The family of behaviours that move an element: per element, one of them
/// is active. A movement that has started replaces the one collected so far
/// only when that one is out of range and started earlier; a movement whose
/// range is over thus stays collected (holding its end pose) until replaced.
class ElementTransformBehavior : public CoursewareBehavior {
 public:
  using CoursewareBehavior::CoursewareBehavior;

  /// The one-movement-per-element rule above.
  void Collect(RefreshState refresh, int frame, List& list) override;

 protected:
  /// Whether `other`, collected for the same element, is a movement this one competes with.
  virtual bool CompetesWith(const CoursewareBehavior& other) const;
};

/// Type 2: moves an object element from positions[0]/rotations[0] to
/// positions[1]/rotations[1] over its range; playing glides there on tweens
/// at 0.1 s a frame, dragging jumps to the pose of the frame.
class KeyframeMoveBehavior : public ElementTransformBehavior, public IPausableBehavior {
 public:
  /// Reads the common keys, "positions" and "rotations"; throws ValueFormatError
  /// when either is missing or holds fewer than two entries.
  explicit KeyframeMoveBehavior(const nlohmann::json& item);
  /// The frame forms: the caller fills `positions` and `rotations`; until it
  /// gives two of each the move only takes its states.
  KeyframeMoveBehavior(int startFrame, int endFrame, CoursewareElement* element);
  KeyframeMoveBehavior(int startFrame, int endFrame, std::string elementId);

  int GetBehaviorType() const override { return 2; }
  /// The common keys, then "positions" and "rotations" (at least two each).
  void ParseJson(const nlohmann::json& item) override;
  /// Drag: the pose of the frame. Init/Play: the end pose at the end, else a
  /// glide to it (only when not already Play). Drag, or Play for Init/Play.
  /// A jump first ends a glide of this move that may still run.
  void Refresh(RefreshState refresh, int frame) override;
  /// Stops the element's pose tweens (unless asleep with nothing paused); Sleep.
  void Stop(int frame) override;
  /// Pauses the pose tweens; Sleep, so the next play refresh starts a fresh glide.
  void Pause() override;
  /// Plays the paused pose tweens on; the state is unchanged.
  void Resume() override;

  std::vector<glm::vec3> positions;
  std::vector<glm::quat> rotations;

 private:
  /// The element when it is an object element, else null.
  ObjectElement* Target() const;
  /// Progress at `frame`; a move of one frame counts as done after that frame.
  float MoveProgress(int frame) const;
  /// The pose at progress `t`: positions lerped, rotations nlerped the short way.
  void PoseAt(float t, glm::vec3& position, glm::quat& rotation) const;
  /// Whether a glide of this move may be running or paused on the element.
  bool MayOwnTweens() const { return state == BehaviorState::Play || m_pausedWhileActive; }
  void EndOwnTweens();   // the element's StopTweens

  bool m_pausedWhileActive = false;   // paused while active: its glide waits on the element
};

/// Type 58: a humanoid character looks at another element over its range;
/// of several look-ats of one character in range the latest in the document wins.
class LookAtBehavior : public CoursewareBehavior, public IMultiElementBehavior {
 public:
  explicit LookAtBehavior(const nlohmann::json& item);
  /// `targetId` from the target.
  LookAtBehavior(int startFrame, int endFrame, HumanoidElement* element, CoursewareElement* target);
  LookAtBehavior(int startFrame, int endFrame, std::string elementId, std::string targetId);

  int GetBehaviorType() const override { return 58; }
  std::string GetName() const override { return "看"; }
  /// The common keys, then "targetId".
  void ParseJson(const nlohmann::json& item) override;
  /// Joins when in range and no look-at of the same element id was collected yet.
  void Collect(RefreshState refresh, int frame, List& list) override;
  /// Starts looking at `target` once, when it becomes active.
  void Refresh(RefreshState refresh, int frame) override;
  /// Releases the look (unless asleep); Sleep.
  void Stop(int frame) override;

  /// One entry: `targetId`.
  std::vector<std::string> GetElementIds() const override;
  /// `target` = the first entry when it is an object element, else null.
  void SetElements(const std::vector<CoursewareElement*>& elements) override;

  std::string targetId;
  ObjectElement* target = nullptr;
};
