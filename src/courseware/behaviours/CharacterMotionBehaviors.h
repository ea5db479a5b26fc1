#pragma once
// Movements of characters and carried objects: an object put at a fixed
// world pose or mounted on an anchor of a humanoid (type 4), and a
// character walking along a list of points over its frame range (type 41).
// Both belong to the one-movement-per-element family.

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "courseware/CoursewareBehavior.h"
#include "courseware/behaviours/MovementBehaviors.h"

class AnimalElement;
class ObjectElement;

/// Type 4: with a parent humanoid the element is mounted on its anchor
/// ("RightHandAnchor" makes it the held object, "BackAnchor" carries it on
/// the back); without one it is taken to the top of the scene and posed.
/// The pose is applied at every refresh while collected; the state stays
/// NotLoaded until the first Stop.
class AttachPoseBehavior : public ElementTransformBehavior, public IMultiElementBehavior {
 public:
  /// Reads the item; throws ValueFormatError when a required vector key is missing.
  explicit AttachPoseBehavior(const nlohmann::json& item);
  AttachPoseBehavior(int startFrame, int endFrame, CoursewareElement* element);
  AttachPoseBehavior(int startFrame, int endFrame, std::string elementId);

  int GetBehaviorType() const override { return 4; }
  /// The common keys; then with a non-null "parentId" that, "anchor", "localPosition" and
  /// "localEuler", else "position" and "rotation".
  void ParseJson(const nlohmann::json& item) override;
  /// ApplyPose, for every refresh state; the state is not changed.
  void Refresh(RefreshState refresh, int frame) override;
  /// Sleep.
  void Stop(int frame) override;
  /// World pose without a parent; mounted (tweened) on a humanoid parent's anchor; else nothing.
  void ApplyPose();

  /// One entry: `parentId`.
  std::vector<std::string> GetElementIds() const override;
  /// `parentElement` = the first entry when it is an object element, else null.
  void SetElements(const std::vector<CoursewareElement*>& elements) override;

  std::string parentId;   // empty: a world pose
  std::string anchor;
  glm::vec3 localPosition{0.0f};
  glm::vec3 localEuler{0.0f};
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  ObjectElement* parentElement = nullptr;
};

/// Type 41: walks a character along `points` so that it reaches the last
/// one when the range ends (0.1 s a frame). Dragging places it where the
/// elapsed fraction of the range puts it along the path; after the range it
/// stands at the last point facing along the last segment.
class AnimalPathBehavior : public ElementTransformBehavior, public IPausableBehavior {
 public:
  /// Reads the item; throws ValueFormatError without "points" and
  /// MalformedItemError for an empty one (a path with nowhere to go).
  explicit AnimalPathBehavior(const nlohmann::json& item);
  /// The frame forms: the caller fills `points`; without any the path only takes its states.
  AnimalPathBehavior(int startFrame, int endFrame, CoursewareElement* element);
  AnimalPathBehavior(int startFrame, int endFrame, std::string elementId);

  int GetBehaviorType() const override { return 41; }
  /// The common keys, then "onFloor" and "points".
  void ParseJson(const nlohmann::json& item) override;
  /// Nothing at Init (the character keeps its loaded pose); else the movement rule.
  void Collect(RefreshState refresh, int frame, List& list) override;
  /// In range: a drag places the character (Drag); a play starts the walk once (Play).
  /// Out of range: the end of the path (Sleep).
  void Refresh(RefreshState refresh, int frame) override;
  /// Stops the walk (unless asleep); Sleep.
  void Stop(int frame) override;
  /// Pauses the character's walk; the state is unchanged.
  void Pause() override;
  /// Resumes the character's walk; the state is unchanged.
  void Resume() override;

  /// The sum of the distances between consecutive points.
  float GetPathLength() const;
  /// Units per second that cover the path in the range's seconds; computed on first use and
  /// kept. A range of no frames or a path of no length gives the largest float: the walk takes no time.
  float GetSpeed();
  /// Stops the walk and puts the character where `frame` is along the path, facing the end of
  /// its segment; returns that position followed by the points still ahead. With fewer than two
  /// points the character is not moved and `points` come back unchanged.
  std::vector<glm::vec3> PlaceAtFrame(int frame);

  bool onFloor = true;
  std::vector<glm::vec3> points;
  float speed = 0.0f;

 private:
  /// The element when it is a character, else null.
  AnimalElement* Character() const;
  /// The character at the last point, facing along the last segment when there is one.
  void PlaceAtEnd();

  bool m_warnedZeroSegment = false;   // a zero-length segment is logged once
};
