#pragma once
// NPC behaviours: short actions that keep one element busy in a loop while
// the lesson plays, ticked every 0.1 s by the timeline's NPC timer (not by
// the frames; the current frame only decides which of them may run). Each
// action lasts `duration` ticks. The concrete actions are declared in
// NpcBehaviors.h, which this header brings in (the timeline reads the prop
// ids of the pick-up and place actions).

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

  /// A new NPC behaviour of the class of `type` read from `item`, or null for a code without a
  /// class. An item lacking a key its action needs is logged with what it lacks and also gives null.
  static std::unique_ptr<NpcBehavior> Create(int type, const nlohmann::json& item);
  /// As Create, but an item lacking a key is raised as MalformedItemError for the caller to log.
  static std::unique_ptr<NpcBehavior> CreateOrThrow(int type, const nlohmann::json& item);

  int duration = 0;
  int tickCount = -1;
  std::string elementId;
  ObjectElement* element = nullptr;
  int frame = 0;
  int endFrame = INT_MAX;

 protected:
  /// Logs once per action that it lacks `what` (an element, prop or receiver) and so does nothing.
  void WarnMissing(const char* what);

 private:
  bool m_warnedMissing = false;
};

#include "courseware/behaviours/NpcBehaviors.h"
