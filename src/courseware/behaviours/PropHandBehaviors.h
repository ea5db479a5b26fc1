#pragma once
// Humanoid characters handling props on the timeline: pick a prop up into
// a hand (51), put it down at a place (52), hand it from one character to
// another (53), and empty a character's right hand (54). The first three
// are movements of the prop; a prop has one prop-hand action at a time, the
// one that started last. A jump or scrub completes an action at once; while
// playing, an action advances from refresh to refresh as the hands arrive
// (the hands, not the frame range, decide how long it takes).
//
// A hand-over stopped before it is done (a later action of the prop took
// over, the timeline went back, the lesson stopped) lets the prop go where
// it is and ends the hands it moved: nobody is left holding out or
// reaching, and whatever comes next starts from a free prop. A played
// put-down or hand-over whose first hand then has nothing to move ends at
// once rather than wait for a hand that never moves. A pick-up or put-down
// stopped midway leaves its hand as it is: the prop is not yet in it, or
// is in the very hand that the character's next action goes on with.
//
// A character id that names no humanoid leaves the action without hands:
// its refreshes log that once and keep the prop and the characters where
// they are, so a downloaded document can never crash the player.

#include <initializer_list>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "courseware/behaviours/MovementBehaviors.h"
#include "world/ik/HandActionPhase.h"

class HumanoidElement;
class ObjectElement;

/// The base of the three prop actions: the element is the prop.
class PropHandBehavior : public ElementTransformBehavior, public IMultiElementBehavior {
 public:
  using ElementTransformBehavior::ElementTransformBehavior;

  /// Done: only the state. Init, Drag or a zero-length range: the end at once.
  /// Play: the first playing refresh starts the first hand, later ones look for arrivals.
  void Refresh(RefreshState refresh, int frame) override;
  /// Sleep, then the type's undo.
  void Stop(int frame) override;

  bool IsDone() const { return phase == HandActionPhase::Done; }

  HandActionPhase phase = HandActionPhase::Idle;

 protected:
  /// Collected at every refresh kind by the movement rule, competing only with
  /// the prop-hand actions of the same prop.
  bool CompetesWith(const CoursewareBehavior& other) const override;
  /// The prop, when the element is an object element.
  ObjectElement* Prop() const;
  /// Whether every character this action needs is bound to a humanoid; logs the first miss once.
  bool HasHumans(std::initializer_list<HumanoidElement*> humans, int frame);
  /// A humanoid of `elements[index]`, or null.
  static HumanoidElement* HumanAt(const std::vector<CoursewareElement*>& elements, std::size_t index);

  virtual bool HumansBound(int frame) = 0;
  virtual void Immediate(int frame) = 0;     // reaches the end at once; phase Done
  virtual void Start(int frame) = 0;         // the first playing refresh
  virtual void Advance(int frame) = 0;       // a later playing refresh before Done
  virtual void Undo(int frame) = 0;          // after Stop has set Sleep
  /// Whether `human`'s hand has no target to carry or hold out, so a carry or hold-out would never arrive.
  static bool HasNothingToMove(const HumanoidElement& human);
  /// Ends `human`'s hand action, first letting go of the prop where it is when that hand holds it.
  void EndHandOf(HumanoidElement* human) const;

 private:
  bool m_loggedMissing = false;
};

/// Type 51: `human` reaches for `position` and the prop is mounted on its `anchor`.
class PickUpPropBehavior : public PropHandBehavior {
 public:
  /// Throws ValueFormatError when "position", "localPosition" or "localEuler" is missing.
  explicit PickUpPropBehavior(const nlohmann::json& item);
  PickUpPropBehavior(int startFrame, int endFrame, ObjectElement* prop, HumanoidElement* human, glm::vec3 position,
                     std::string anchor, glm::vec3 localPosition, glm::vec3 localEuler);
  PickUpPropBehavior(int startFrame, int endFrame, std::string propId, std::string humanId, glm::vec3 position,
                     std::string anchor, glm::vec3 localPosition, glm::vec3 localEuler);

  int GetBehaviorType() const override { return 51; }
  /// The common keys, then "humanId", "position", "anchor", "localPosition", "localEuler".
  void ParseJson(const nlohmann::json& item) override;
  std::vector<std::string> GetElementIds() const override { return {humanId}; }
  void SetElements(const std::vector<CoursewareElement*>& elements) override;

  std::string humanId;
  HumanoidElement* human = nullptr;
  glm::vec3 position{0.0f};
  std::string anchor;
  glm::vec3 localPosition{0.0f};
  glm::vec3 localEuler{0.0f};

 protected:
  bool HumansBound(int frame) override;
  void Immediate(int frame) override;
  void Start(int frame) override;
  void Advance(int frame) override;
  void Undo(int frame) override;

 private:
  void Mount();
};

/// Type 52: `human` carries the held prop to `handPosition` and lets it go at `placePosition`.
class PutDownPropBehavior : public PropHandBehavior {
 public:
  /// Throws ValueFormatError when "handPosition", "placePosition" or "rotation" is missing.
  explicit PutDownPropBehavior(const nlohmann::json& item);
  /// The element form has no rotation: it stays all zero (read as the identity when posing).
  PutDownPropBehavior(int startFrame, int endFrame, ObjectElement* prop, HumanoidElement* human,
                      glm::vec3 handPosition, glm::vec3 placePosition);
  PutDownPropBehavior(int startFrame, int endFrame, std::string propId, std::string humanId, glm::vec3 handPosition,
                      glm::vec3 placePosition, glm::quat rotation);

  int GetBehaviorType() const override { return 52; }
  /// The common keys, then "humanId", "handPosition", "placePosition", "rotation".
  void ParseJson(const nlohmann::json& item) override;
  std::vector<std::string> GetElementIds() const override { return {humanId}; }
  void SetElements(const std::vector<CoursewareElement*>& elements) override;

  std::string humanId;
  HumanoidElement* human = nullptr;
  glm::vec3 handPosition{0.0f};
  glm::vec3 placePosition{0.0f};
  glm::quat rotation{0.0f, 0.0f, 0.0f, 0.0f};

 protected:
  bool HumansBound(int frame) override;
  void Immediate(int frame) override;
  void Start(int frame) override;
  void Advance(int frame) override;
  void Undo(int frame) override;

 private:
  void Place();
};

/// Type 53: `humanA` holds the prop out at `handPosition`, `humanB` reaches there and takes it onto its `anchor`.
class HandOverPropBehavior : public PropHandBehavior {
 public:
  /// Throws ValueFormatError when "handPosition", "localPosition" or "localEuler" is missing.
  explicit HandOverPropBehavior(const nlohmann::json& item);
  HandOverPropBehavior(int startFrame, int endFrame, ObjectElement* prop, HumanoidElement* humanA,
                       HumanoidElement* humanB, glm::vec3 handPosition, std::string anchor, glm::vec3 localPosition,
                       glm::vec3 localEuler);
  HandOverPropBehavior(int startFrame, int endFrame, std::string propId, std::string humanAId, std::string humanBId,
                       glm::vec3 handPosition, std::string anchor, glm::vec3 localPosition, glm::vec3 localEuler);

  int GetBehaviorType() const override { return 53; }
  /// The common keys, then "humanAId", "humanBId", "handPosition", "anchor", "localPosition", "localEuler".
  void ParseJson(const nlohmann::json& item) override;
  std::vector<std::string> GetElementIds() const override { return {humanAId, humanBId}; }
  void SetElements(const std::vector<CoursewareElement*>& elements) override;

  std::string humanAId;
  std::string humanBId;
  HumanoidElement* humanA = nullptr;   // the giver
  HumanoidElement* humanB = nullptr;   // the receiver
  glm::vec3 handPosition{0.0f};
  std::string anchor;
  glm::vec3 localPosition{0.0f};
  glm::vec3 localEuler{0.0f};

 protected:
  bool HumansBound(int frame) override;
  void Immediate(int frame) override;
  void Start(int frame) override;
  void Advance(int frame) override;
  void Undo(int frame) override;

 private:
  void MountOnB();
  void CutOff();   // stopped before Done: the giver lets the prop go, the moving hands end
};

/// Type 54: while in range, empties the right hand of its humanoid (the held object stays in the world).
class StopHandActionBehavior : public CoursewareBehavior {
 public:
  explicit StopHandActionBehavior(const nlohmann::json& item);
  StopHandActionBehavior(int startFrame, int endFrame, HumanoidElement* human);
  StopHandActionBehavior(int startFrame, int endFrame, std::string humanId);

  int GetBehaviorType() const override { return 54; }
  /// Joins while in range; no competition.
  void Collect(RefreshState refresh, int frame, List& list) override;
  /// A held right-hand object: stop the hand action and let the object go where it is.
  void Refresh(RefreshState refresh, int frame) override;
  /// Sleep.
  void Stop(int frame) override;
};
