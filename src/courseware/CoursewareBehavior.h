#pragma once
// The base of every timed action of a courseware document: a behaviour acts
// on one element (its target) over a range of frames, both ends included.
// The timeline drives it in a fixed protocol: Collect (from the last
// behaviour to the first), Refresh of the collected ones, Stop of those no
// longer collected, Pause and Resume.
//
// Construction from a document item: the base item constructor reads only
// "id" (a fresh version-4 GUID text when absent); the item constructor of
// each concrete class then calls ParseJson(item), which reads the common
// keys first and then the class's own. Intermediate classes do not call it.
// A key whose value does not convert throws ValueFormatError (the document
// reader turns that into a failed document).

#include <climits>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Object.h"

class CoursewareElement;

enum class BehaviorState : std::int32_t {
  NotLoaded = 0,
  Sleep = 1,
  Loading = 2,
  Unloading = 3,
  Play = 4,
  Drag = 5,
  Hide = 6,
  ForceRefresh = 7,
};

enum class RefreshState : std::int32_t { Init = 0, Drag = 1, Play = 2, OverrideShoot = 3 };

class CoursewareBehavior : public core::Object {
 public:
  using List = std::vector<CoursewareBehavior*>;
  static constexpr int kOpenEnd = INT_MAX;   // an end frame that never comes

  CoursewareBehavior();                                                  // a new GUID id
  explicit CoursewareBehavior(const nlohmann::json& item);               // "id", else a new GUID
  CoursewareBehavior(int startFrame, int endFrame, CoursewareElement* element);
  CoursewareBehavior(int startFrame, int endFrame, std::string elementId);
  ~CoursewareBehavior() override = default;

  virtual int CompareTo(const CoursewareBehavior& other) const;   // start frames, then end frames: -1, 0, 1
  virtual int GetStartFrame() const { return startFrame; }
  virtual void SetStartFrame(int frame) { startFrame = frame; }
  virtual int GetEndFrame() const { return endFrame; }
  virtual void SetEndFrame(int frame) { endFrame = frame; }
  virtual const std::string& GetElementId() const { return elementId; }
  virtual void SetElementId(std::string id) { elementId = std::move(id); }
  virtual int GetBehaviorType() const = 0;
  virtual std::string GetName() const { return name; }   // empty: none
  /// Adds this behaviour to `list` when it is to be active at `frame` (rules per type).
  virtual void Collect(RefreshState refresh, int frame, List& list) = 0;
  /// Applies the behaviour at `frame`; the state becomes Play or Drag.
  virtual void Refresh(RefreshState refresh, int frame) = 0;
  /// Ends or undoes the behaviour; the state becomes Sleep.
  virtual void Stop(int frame) = 0;
  virtual void ParseJson(const nlohmann::json& item);   // "frame", "endFrame", "elementId"
  virtual void SetActive(bool active, int frame);       // true: Refresh(Drag); false: Stop, then Hide
  virtual void Shift(int offset);
  virtual void Shift(int offset, int maxEndFrame);
  virtual void ClampEndFrame(int frame);

  CoursewareElement* GetElement() const { return element; }
  virtual void SetElement(CoursewareElement* target) { element = target; }
  int GetDuration() const { return endFrame - startFrame; }
  bool IsInRange(int frame) const { return startFrame <= frame && frame <= endFrame; }
  float GetProgress(int frame) const;   // 0..1; 0 for an empty range or an open end
  BehaviorState GetState() const { return state; }
  void SetState(BehaviorState value) { state = value; }
  const std::string& GetId() const { return id; }

  /// A new behaviour of the class of `type` read from `item`, or null for a code without a class.
  static std::unique_ptr<CoursewareBehavior> Create(int type, const nlohmann::json& item);

  int startFrame = 0;
  int endFrame = 0;
  std::string elementId;
  CoursewareElement* element = nullptr;   // bound after loading; owned by the timeline
  std::string id;
  std::string name;
  BehaviorState state = BehaviorState::NotLoaded;
};

/// Behaviours the caller's pause and resume reach.
class IPausableBehavior {
 public:
  virtual ~IPausableBehavior() = default;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
};

/// Behaviours that name further elements by id; the timeline binds them after loading.
class IMultiElementBehavior {
 public:
  virtual ~IMultiElementBehavior() = default;
  /// One entry per id of GetElementIds, null for an empty or unknown id.
  virtual void SetElements(const std::vector<CoursewareElement*>& elements) = 0;
  virtual std::vector<std::string> GetElementIds() const = 0;
};
