#pragma once
// The player of one courseware document. It builds the elements and the
// behaviours from the parsed document, loads the elements one after
// another (reporting progress on the event bus), binds every behaviour to
// its element by id, and refreshes the scene at its current frame when its
// caller asks: it collects the behaviours active at that frame (from the
// last to the first, so a later behaviour wins on its element), stops the
// ones that left the active set and lets the active ones apply themselves.
//
// It has no clock for the frames: callers move them (one frame = 0.1 s).
// Its one clock of its own is a repeating 0.1 s game-time timer, running
// from a successful load to the end of unloading, that ticks the NPC
// behaviours at the current frame.
//
// Ownership: the timeline owns its elements, behaviours and NPC behaviours;
// the caller owns the timeline. Element callbacks and the NPC timer hold a
// weak handle to it, so destroying it mid-load or mid-unload is safe.
//
// Stopping and unloading. A lesson may be left at any moment, so leaving it
// must take everything it put on screen or into the engine along:
// - UnloadElements first stops every running behaviour (the active set,
//   which also holds a video or sound paused in its range, then any other
//   behaviour in Play or Drag): videos are closed, the full-screen panel
//   goes down, sounds stop; only then do the elements unload.
// - From UnloadElements to the next LoadElements, StopAll, Pause and
//   Resume do nothing: everything was stopped, and a second stop would
//   reach elements that are gone (an audio element without a live source
//   makes none either way).
// - Destroying a timeline that was loaded and not (fully) unloaded stops
//   what runs and unloads, without waiting, every element still loaded or
//   loading; an element already unloading finishes on its own. No event
//   is raised from the destructor. A timeline never loaded touches nothing.
// - A scene element using a scene that another owner had loaded gives that
//   scene back as it found it (SceneElement.h).
// Identifiers are exact texts; lookups by id take the first match in
// document order. Main thread only.

#include <climits>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "courseware/CoursewareBehavior.h"
#include "courseware/CoursewareElement.h"
#include "courseware/behaviours/CompositeBehavior.h"
#include "courseware/behaviours/NpcBehavior.h"
#include "framework/timers/Timer.h"
#include "platform/core/Object.h"

namespace engine {
class SceneObject;
}
class ObjectElement;

class CoursewareTimeline : public core::Object {
 public:
  using ElementList = std::vector<std::unique_ptr<CoursewareElement>>;
  using BehaviorList = std::vector<std::unique_ptr<CoursewareBehavior>>;
  using NpcList = std::vector<std::unique_ptr<NpcBehavior>>;
  /// NPC behaviours by element id, keys in order of first appearance.
  using NpcBehaviorMap = std::vector<std::pair<std::string, NpcList>>;

  /// An empty timeline: no elements, no behaviours, no NPC table.
  CoursewareTimeline();
  /// Builds the timeline from a parsed document. A malformed document (not
  /// an object, an item without an integer "type", an NPC item without
  /// "elementId", a value that does not convert) or one beyond
  /// CoursewareLimits (checked before any item is built) throws
  /// ValueFormatError; unknown type codes are logged and skipped.
  explicit CoursewareTimeline(const nlohmann::json& document);
  ~CoursewareTimeline() override;

  // Loading and unloading
  /// Loads every element in order; mode 1 stands at the last frame, any other at frame 0.
  void LoadElements(int mode);
  /// Stops what runs, then unloads every element in order, then stops the NPC timer (see the header comment).
  void UnloadElements();

  // Frames
  int GetTotalFrame() const { return totalFrame; }
  void SetTotalFrame(int frame) { totalFrame = frame; }
  int GetCurrentFrame() const { return currentFrame; }
  void SetCurrentFrame(int frame) { currentFrame = frame; }   // unchecked
  void Rewind() { currentFrame = 0; }
  void SeekToEnd() { currentFrame = totalFrame; }
  void Seek(int frame) { currentFrame = frame < totalFrame ? frame : totalFrame; }   // no lower bound
  /// One frame on; extend lets it pass totalFrame (which follows), else it stops at totalFrame or wherever past it.
  void StepFrame(bool extend);
  /// At totalFrame or past it (a frame set beyond the end must still end a pass).
  bool IsAtEnd() const { return currentFrame >= totalFrame; }

  // Refreshing
  /// The first refresh after loading: applies the active set, idles the humanoids, places the main camera.
  void RefreshInit();
  /// A jump or a scrub to the current frame.
  void RefreshDrag();
  /// A playing step; `refresh` is the state collected with (callers pass Play).
  void RefreshPlay(RefreshState refresh);
  void Pause();     // every non-hidden pausable behaviour; the NPC timer keeps ticking; nothing after an unload
  void Resume();    // the same
  void StopAll();   // Stop of every behaviour, whatever its state; nothing after an unload

  // Queries (behaviour queries skip behaviours in Hide; composite children are not checked for it)
  CoursewareElement* FindElementById(const std::string& id) const;
  /// The first element whose class is exactly T.
  template <class T>
  T* FindFirstElement() const;
  /// Every element of kind T (T or derived), in document order.
  template <class T>
  std::vector<T*> GetElements() const;
  /// The first object element holding `object` (itself or an active descendant), else the first scene element.
  CoursewareElement* FindElementByObject(const engine::SceneObject& object) const;
  /// The first element of kind T holding `object`, or null.
  template <class T>
  T* FindElementByObject(const engine::SceneObject& object) const;
  /// Behaviours of kind T in document order; with includeComposite each composite gives its children of kind T.
  template <class T>
  std::vector<T*> GetBehaviors(bool includeComposite) const;
  /// The same, only those whose element id is `elementId`.
  template <class T>
  std::vector<T*> GetBehaviors(const std::string& elementId, bool includeComposite) const;
  /// The first behaviour of kind T; with includeComposite a composite answers with its last child of kind T.
  template <class T>
  T* FindFirstBehavior(bool includeComposite) const;
  /// The same, walking from the last behaviour.
  template <class T>
  T* FindLastBehavior(bool includeComposite) const;
  /// The frame after the hide behaviours that start the element hidden at 0; computed once.
  int GetFirstVisibleFrame(ObjectElement& element) const;
  /// Whether the element has NPC behaviours, or is the prop of a pick-up (51) or place (81).
  bool HasNpcBehaviors(const CoursewareElement& element) const;
  NpcBehaviorMap* GetNpcBehaviors() const { return npcBehaviors.get(); }   // null: no NPC table
  void SetNpcBehaviors(std::unique_ptr<NpcBehaviorMap> table) { npcBehaviors = std::move(table); }

  const ElementList& GetAllElements() const { return elements; }
  const BehaviorList& GetAllBehaviors() const { return behaviors; }
  const CoursewareBehavior::List& GetActiveBehaviors() const { return activeBehaviors; }
  int GetLoadIndex() const { return loadIndex; }
  const Timer::Ptr& GetNpcTimer() const { return npcTimer; }

  /// The behaviours to be active at the current frame, sorted (the volume rule applied).
  CoursewareBehavior::List CollectActive(RefreshState refresh);
  /// Runs the NPC behaviours one tick at the current frame (the NPC timer's work).
  void TickNpcBehaviors();

  // Fields, in the order of the design. Behaviours and NPC behaviours are
  // declared after the elements so that they go first when the timeline is
  // destroyed: they point at elements.
  int totalFrame = 0;
  int currentFrame = 0;
  ElementList elements;
  BehaviorList behaviors;
  std::unique_ptr<NpcBehaviorMap> npcBehaviors;
  int loadIndex = 0;
  CoursewareBehavior::List activeBehaviors;
  Timer::Ptr npcTimer;

 private:
  /// Walking [begin, end): the first behaviour of kind T that is not hidden; a
  /// composite answers with its last child of the kind (with includeComposite).
  template <class T, class Iterator>
  static T* FirstOfKind(Iterator begin, Iterator end, bool includeComposite);
  enum class Pass { None, Loading, Unloading };

  void LoadFrom();                    // loads from loadIndex while elements complete at once
  void OnElementLoaded(CoursewareElement& element);
  void OnLoadProgress(float progress, float speed);
  void FinishLoading();
  void UnloadFrom();
  void OnElementUnloaded(CoursewareElement& element);
  void FinishUnloading();
  void BindBehaviors();
  void BindNpcBehaviors();
  void MarkInitialPoses();
  void BindElements(IMultiElementBehavior& behavior) const;
  void StartNpcTimer();
  void StopNpcTimer();
  static void DropVolumeEnvelopes(CoursewareBehavior::List& list);
  void RefreshTo(CoursewareBehavior::List list, RefreshState applied);
  void StopRunning();   // Stop of the active set, then of every other behaviour that plays or stands dragged

  // None: never loaded; Loaded: from LoadElements; Unloaded: from UnloadElements.
  enum class Hold { None, Loaded, Unloaded };
  Hold m_hold = Hold::None;
  Pass m_pass = Pass::None;
  unsigned m_generation = 0;      // counts LoadElements and UnloadElements calls
  bool m_inCall = false;          // inside an element's Load or Unload
  bool m_completedInCall = false; // that element completed before returning
};

template <class T>
T* CoursewareTimeline::FindFirstElement() const {
  for (const auto& element : elements)
    if (typeid(*element) == typeid(T)) return static_cast<T*>(element.get());
  return nullptr;
}

template <class T>
std::vector<T*> CoursewareTimeline::GetElements() const {
  std::vector<T*> out;
  for (const auto& element : elements)
    if (auto* t = dynamic_cast<T*>(element.get())) out.push_back(t);
  return out;
}

template <class T>
T* CoursewareTimeline::FindElementByObject(const engine::SceneObject& object) const {
  for (const auto& element : elements)
    if (auto* t = dynamic_cast<T*>(element.get()); t && t->ContainsObject(object)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> CoursewareTimeline::GetBehaviors(bool includeComposite) const {
  std::vector<T*> out;
  for (const auto& behavior : behaviors) {
    if (behavior->GetState() == BehaviorState::Hide) continue;
    if (includeComposite) {
      if (auto* composite = dynamic_cast<CompositeBehavior*>(behavior.get())) {
        for (T* child : composite->GetSubBehaviors<T>()) out.push_back(child);
        continue;
      }
    }
    if (auto* t = dynamic_cast<T*>(behavior.get())) out.push_back(t);
  }
  return out;
}

template <class T>
std::vector<T*> CoursewareTimeline::GetBehaviors(const std::string& elementId, bool includeComposite) const {
  std::vector<T*> out;
  for (const auto& behavior : behaviors) {
    if (behavior->GetState() == BehaviorState::Hide) continue;
    if (includeComposite) {
      if (auto* composite = dynamic_cast<CompositeBehavior*>(behavior.get())) {
        for (T* child : composite->GetSubBehaviors<T>(elementId)) out.push_back(child);
        continue;
      }
    }
    if (auto* t = dynamic_cast<T*>(behavior.get()); t && behavior->GetElementId() == elementId) out.push_back(t);
  }
  return out;
}

template <class T, class Iterator>
T* CoursewareTimeline::FirstOfKind(Iterator begin, Iterator end, bool includeComposite) {
  for (auto it = begin; it != end; ++it) {
    CoursewareBehavior* behavior = it->get();
    if (behavior->GetState() == BehaviorState::Hide) continue;
    if (includeComposite) {
      if (auto* composite = dynamic_cast<CompositeBehavior*>(behavior)) {
        if (T* child = composite->FindLastSubBehavior<T>()) return child;
        continue;
      }
    }
    if (auto* t = dynamic_cast<T*>(behavior)) return t;
  }
  return nullptr;
}

template <class T>
T* CoursewareTimeline::FindFirstBehavior(bool includeComposite) const {
  return FirstOfKind<T>(behaviors.begin(), behaviors.end(), includeComposite);
}

template <class T>
T* CoursewareTimeline::FindLastBehavior(bool includeComposite) const {
  return FirstOfKind<T>(behaviors.rbegin(), behaviors.rend(), includeComposite);
}
