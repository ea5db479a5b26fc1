#pragma once
// The NPC actions: a character or object takes a pose, moves between two
// key poses, plays an animation or walks a path; a humanoid picks up, puts
// down or hands over a prop; a prop is put at a pose. Each runs for its
// `duration` ticks of 0.1 s inside the loop of its element's list.
//
// An action whose element, prop or receiver is missing or of another class
// logs that once and does nothing of what needs it, so a downloaded
// document can never crash the player; the hand actions do not wait for
// the hands either: when the ticks run out the next action begins anyway.

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "courseware/behaviours/NpcBehavior.h"
#include "world/ik/HandActionPhase.h"

class AnimalElement;
class HumanoidElement;

/// Type 2: from the pose positions[0]/rotations[0] the element glides to
/// positions[1]/rotations[1] over the action's ticks; an animal idles meanwhile.
class NpcKeyframeMoveBehavior : public NpcBehavior {
 public:
  NpcKeyframeMoveBehavior() = default;
  /// Reads the item; MalformedItemError without two "positions" and two "rotations".
  explicit NpcKeyframeMoveBehavior(const nlohmann::json& item);

  int GetBehaviorType() const override { return 2; }
  /// The start pose, a linear glide to the end pose, the idle of an animal.
  void Begin() override;
  /// The common keys, then "positions" and "rotations" (arrays of texts, two of each at least).
  void ParseJson(const nlohmann::json& item) override;
  /// Not begun; back at the start pose with the glide stopped, idling.
  void Reset() override;
  /// The end pose, the glide stopped.
  void End() override;

  std::vector<glm::vec3> positions;
  std::vector<glm::quat> rotations;

 private:
  /// Whether both poses are there (an action built in code may lack them).
  bool HasPoses() const { return positions.size() >= 2 && rotations.size() >= 2; }
};

/// Type 3: a character switches to the animations `bodyAnim` and `faceAnim`.
class NpcCharacterAnimationBehavior : public NpcBehavior {
 public:
  NpcCharacterAnimationBehavior() = default;
  explicit NpcCharacterAnimationBehavior(const nlohmann::json& item);

  int GetBehaviorType() const override { return 3; }
  /// SetAnimations on the character.
  void Begin() override;
  /// The common keys, then "bodyAnim" and "faceAnim".
  void ParseJson(const nlohmann::json& item) override;

  std::string bodyAnim;
  std::string faceAnim;
};

/// Type 4: the element stands at `position`, turned by the Euler angles
/// `rotation`, at the top level of the scene; a character with `bodyAnim`
/// also switches animations. Reset puts the pose back at once.
class NpcPoseBehavior : public NpcBehavior {
 public:
  NpcPoseBehavior() = default;
  /// Reads the item; MalformedItemError without "position" or "rotation".
  explicit NpcPoseBehavior(const nlohmann::json& item);

  int GetBehaviorType() const override { return 4; }
  /// Out of its parent, posed, and the animations when `bodyAnim` is given.
  void Begin() override;
  /// The common keys, then "position", "rotation" (Euler degrees), "bodyAnim", "faceAnim".
  void ParseJson(const nlohmann::json& item) override;
  /// Not begun, then Begin at once.
  void Reset() override;

  glm::vec3 position{0.0f};
  glm::vec3 rotation{0.0f};
  std::string bodyAnim;
  std::string faceAnim;
};

/// Type 41: a character walks `points` from the first to the last in about
/// the action's ticks, and ends on the last point facing along the last segment.
/// Where a segment it would face along has no length (or there is only one
/// point) the character keeps the way it faces.
class NpcPathBehavior : public NpcBehavior {
 public:
  NpcPathBehavior() = default;
  /// Reads the item; MalformedItemError without any "points".
  explicit NpcPathBehavior(const nlohmann::json& item);

  int GetBehaviorType() const override { return 41; }
  /// The animations, the first point facing the second, then the walk at `speed`.
  void Begin() override;
  /// The common keys, then "onFloor" (true unless given), "points", "bodyAnim", "faceAnim".
  void ParseJson(const nlohmann::json& item) override;
  /// Not begun; the walk stopped, idling.
  void Reset() override;
  /// The walk stopped, the last point facing along the last segment, idling.
  void End() override;

  /// The sum of the distances between consecutive points.
  float GetPathLength() const;
  /// The path's length over the action's seconds, computed on first use and kept. No ticks
  /// or no length give the largest float: the walk takes no time.
  float GetSpeed();

  std::vector<glm::vec3> points;
  bool onFloor = true;
  std::string bodyAnim;
  std::string faceAnim;
  float speed = 0.0f;

 private:
  /// The element as a character; warns and gives null when it is none.
  AnimalElement* Character();
};

/// Type 51: a humanoid reaches for `position` and the prop goes onto its
/// `anchor` once the hand is there; a `duration` of -1 mounts it at once.
class NpcPickUpPropBehavior : public NpcBehavior, public IMultiElementBehavior {
 public:
  NpcPickUpPropBehavior() = default;
  /// Reads the item; MalformedItemError without "position", "localPosition" or "localEuler".
  explicit NpcPickUpPropBehavior(const nlohmann::json& item);

  int GetBehaviorType() const override { return 51; }
  /// Instant: the right hand takes at once (for "RightHandAnchor") and the prop is mounted; else the reach.
  void Begin() override;
  /// The common keys, then "propsId", "position", "anchor", "localPosition", "localEuler".
  void ParseJson(const nlohmann::json& item) override;
  /// Not begun; an action with ticks lets the prop go where it is and stops the hand.
  void Reset() override;
  /// The base tick, then the prop glides onto the anchor once the hand has arrived.
  void Tick() override;

  std::vector<std::string> GetElementIds() const override { return {propsId}; }
  /// Keeps the first element as the prop when it is a PropsElement, else none.
  void SetElements(const std::vector<CoursewareElement*>& elements) override;

  const std::string& GetPropId() const { return propsId; }
  void SetPropId(std::string id) { propsId = std::move(id); }
  PropsElement* GetProp() const { return prop; }
  void SetProp(PropsElement* value) { prop = value; }

  glm::vec3 position{0.0f};
  std::string anchor;
  glm::vec3 localPosition{0.0f};
  glm::vec3 localEuler{0.0f};
  std::string propsId;
  PropsElement* prop = nullptr;

 private:
  /// The humanoid when both it and the prop's object are there; else warns and gives null.
  HumanoidElement* Human();
  void Mount(HumanoidElement& human, bool tween);
};

/// Type 52: a humanoid carries what its right hand holds to `handPosition`
/// and lets it go at `placePosition`, upright.
class NpcPutDownPropBehavior : public NpcBehavior {
 public:
  NpcPutDownPropBehavior() = default;
  /// Reads the item; MalformedItemError without "handPosition" or "placePosition".
  explicit NpcPutDownPropBehavior(const nlohmann::json& item);

  int GetBehaviorType() const override { return 52; }
  /// The hand carries the held prop down.
  void Begin() override;
  /// The common keys, then "handPosition" and "placePosition".
  void ParseJson(const nlohmann::json& item) override;
  /// The base tick, then, once the hand is down with the prop, the prop is let go at its place.
  void Tick() override;

  glm::vec3 handPosition{0.0f};
  glm::vec3 placePosition{0.0f};

 private:
  HumanoidElement* Human();
};

/// Type 53: the giver (the element) holds its prop out at `handPosition`,
/// `humanB` reaches there and the prop goes onto humanB's `anchor`.
class NpcHandOverPropBehavior : public NpcBehavior, public IMultiElementBehavior {
 public:
  NpcHandOverPropBehavior() = default;
  /// Reads the item; MalformedItemError without "handPosition", "localPosition" or "localEuler".
  explicit NpcHandOverPropBehavior(const nlohmann::json& item);

  int GetBehaviorType() const override { return 53; }
  /// FirstHand; the giver holds the prop out.
  void Begin() override;
  /// The common keys, then "humanBId", "handPosition", "anchor", "localPosition", "localEuler".
  void ParseJson(const nlohmann::json& item) override;
  /// Not begun; the receiver stops its hand and lets go of what it holds. `phase` is kept.
  void Reset() override;
  /// The base tick, then the receiver reaches once the giver is out (SecondHand), and takes
  /// the prop once its own hand is there (Done).
  void Tick() override;

  std::vector<std::string> GetElementIds() const override { return {humanBId}; }
  /// Keeps the first element as humanB when it is a HumanoidElement, else none.
  void SetElements(const std::vector<CoursewareElement*>& elements) override;

  HumanoidElement* GetHumanB() const { return humanB; }
  void SetHumanB(HumanoidElement* value) { humanB = value; }

  std::string humanBId;
  HumanoidElement* humanB = nullptr;
  glm::vec3 handPosition{0.0f};
  std::string anchor;
  glm::vec3 localPosition{0.0f};
  glm::vec3 localEuler{0.0f};
  HandActionPhase phase = HandActionPhase::Idle;

 private:
  /// The giver when both it and humanB are there; else warns and gives null.
  HumanoidElement* Giver();
};

/// Type 81: the prop stands at `position`, turned by the Euler angles `euler`.
/// Reset puts the pose back at once.
class NpcPlacePropBehavior : public NpcBehavior, public IMultiElementBehavior {
 public:
  NpcPlacePropBehavior() = default;
  /// Reads the item; MalformedItemError without "position" or "euler".
  explicit NpcPlacePropBehavior(const nlohmann::json& item);

  int GetBehaviorType() const override { return 81; }
  /// The prop's pose.
  void Begin() override;
  /// The common keys, then "propsId", "position", "euler" (Euler degrees).
  void ParseJson(const nlohmann::json& item) override;
  /// Not begun, then Begin at once.
  void Reset() override;

  std::vector<std::string> GetElementIds() const override { return {propsId}; }
  /// Keeps the first element as the prop when it is a PropsElement, else none.
  void SetElements(const std::vector<CoursewareElement*>& elements) override;

  const std::string& GetPropId() const { return propsId; }
  void SetPropId(std::string id) { propsId = std::move(id); }
  PropsElement* GetProp() const { return prop; }
  void SetProp(PropsElement* value) { prop = value; }

  std::string propsId;
  PropsElement* prop = nullptr;
  glm::vec3 position{0.0f};
  glm::vec3 euler{0.0f};
};
