#pragma once
// NPC behaviours: short actions that keep one element busy in a loop while
// the lesson plays, ticked every 0.1 s by the timeline's NPC timer (not by
// the frames; the current frame only decides which of them may run). Each
// action lasts `duration` ticks. The concrete actions come with the NPC
// family; until then the factory makes none.

#include <climits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "courseware/CoursewareBehavior.h"

class CoursewareElement;
class ObjectElement;
class PropsElement;

class NpcBehavior {
 public:
  NpcBehavior() = default;
  virtual ~NpcBehavior() = default;
  NpcBehavior(const NpcBehavior&) = delete;
  NpcBehavior& operator=(const NpcBehavior&) = delete;

  virtual int GetBehaviorType() const = 0;
  /// The first tick's work.
  virtual void Begin() = 0;
  /// Reads "duration", "elementId", "frame", "endFrame" (no end when absent).
  virtual void ParseJson(const nlohmann::json& item);
  /// Back to not begun.
  virtual void Reset() { tickCount = -1; }
  /// The last tick's work; nothing here.
  virtual void End() {}
  /// Begin on the first tick, count it, End once the count passed `duration`.
  virtual void Tick();

  bool IsFinished() const { return duration < tickCount; }
  bool IsInRange(int f) const { return frame <= f && f <= endFrame; }
  bool IsNotBegun() const { return tickCount == -1; }
  bool IsRunning() const { return tickCount != -1 && tickCount < duration; }
  const std::string& GetElementId() const { return elementId; }
  void SetElementId(std::string id) { elementId = std::move(id); }
  /// Keeps `target` only when it is an ObjectElement, else none.
  void SetElement(CoursewareElement* target);
  ObjectElement* GetElement() const { return element; }
  void SetRange(int first, int last) { frame = first; endFrame = last; }

  /// A new NPC behaviour of the class of `type` read from `item`, or null for a code without a class.
  static std::unique_ptr<NpcBehavior> Create(int type, const nlohmann::json& item);

  int duration = 0;
  int tickCount = -1;
  std::string elementId;
  ObjectElement* element = nullptr;
  int frame = 0;
  int endFrame = INT_MAX;
};

/// A character picks up a prop (51); the timeline reads its prop id.
class NpcPickUpPropBehavior : public NpcBehavior, public IMultiElementBehavior {
 public:
  int GetBehaviorType() const override { return 51; }
  const std::string& GetPropId() const { return propsId; }
  void SetPropId(std::string id) { propsId = std::move(id); }
  PropsElement* GetProp() const { return prop; }
  void SetProp(PropsElement* value) { prop = value; }

  std::string propsId;
  PropsElement* prop = nullptr;
};

/// A prop is put at a pose (81); the timeline reads its prop id.
class NpcPlacePropBehavior : public NpcBehavior, public IMultiElementBehavior {
 public:
  int GetBehaviorType() const override { return 81; }
  const std::string& GetPropId() const { return propsId; }
  void SetPropId(std::string id) { propsId = std::move(id); }
  PropsElement* GetProp() const { return prop; }
  void SetProp(PropsElement* value) { prop = value; }

  std::string propsId;
  PropsElement* prop = nullptr;
};
