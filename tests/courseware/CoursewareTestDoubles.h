#pragma once
// Stand-ins for the element and behaviour classes the timeline meets, so
// that its tests control loading, progress and failure themselves and can
// see every call the timeline makes. They are injected into a timeline's
// public lists, next to what a document built.

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "courseware/CoursewareBehavior.h"
#include "courseware/CoursewareElement.h"
#include "courseware/CoursewareTimeline.h"
#include "courseware/behaviours/AudioBehaviors.h"
#include "courseware/behaviours/CameraBehaviors.h"
#include "courseware/behaviours/CharacterAnimationBehavior.h"
#include "courseware/behaviours/NpcBehavior.h"
#include "courseware/behaviours/VideoBehaviors.h"
#include "courseware/elements/CharacterElements.h"
#include "courseware/elements/ObjectElement.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace cwtest {

using Journal = std::vector<std::string>;

/// The parts joined into one text (appending, which keeps GCC 12's -Wrestrict quiet).
template <class... Parts>
std::string cat(const Parts&... parts) {
  std::string text;
  ((text += parts), ...);
  return text;
}

/// An element whose loading the test scripts: it completes inside Load, or
/// later when the test says so, and may fail. Every call goes to `journal`.
class ScriptedElement : public CoursewareElement {
 public:
  enum class Mode { Immediate, Deferred };

  ScriptedElement(std::string elementId, Journal* journal, Mode mode = Mode::Immediate, bool fails = false)
      : CoursewareElement(std::move(elementId)), m_journal(journal), m_mode(mode), m_fails(fails) {}

  int GetElementType() const override { return static_cast<int>(ElementType::Props); }

  void Load(int frame, CompleteCallback done, ProgressCallback update) override {
    note(cat("load ", id, " at ", std::to_string(frame)));
    onComplete = std::move(done);
    onUpdate = std::move(update);
    state = ElementState::Loading;
    for (float p : progressSteps)
      if (onUpdate) onUpdate(p, 1.5f);
    if (m_mode == Mode::Immediate) Finish();
  }
  void Unload(bool async, CompleteCallback done) override {
    note(cat("unload ", id));
    state = ElementState::NotLoaded;
    if (!async) return;
    if (m_mode == Mode::Immediate) {
      if (done) done(*this);
    } else {
      pendingUnload = std::move(done);
    }
  }
  void SetActive(bool active) override { note(cat(active ? "show " : "hide ", id)); }

  /// Completes a deferred load (Loaded, or LoadFailed when scripted to fail).
  void Finish() {
    state = m_fails ? ElementState::LoadFailed : ElementState::Loaded;
    CompleteCallback done = onComplete;
    if (done) done(*this);
  }
  /// Completes a deferred unload.
  void FinishUnload() {
    CompleteCallback done = std::move(pendingUnload);
    if (done) done(*this);
  }

  std::vector<float> progressSteps;   // reported inside Load, before completing
  ProgressCallback onUpdate;
  CompleteCallback pendingUnload;

 private:
  void note(std::string line) {
    if (m_journal) m_journal->push_back(std::move(line));
  }
  Journal* m_journal;
  Mode m_mode;
  bool m_fails;
};

/// A class derived from ScriptedElement: of its kind, but not exactly it.
class DerivedScriptedElement : public ScriptedElement {
 public:
  using ScriptedElement::ScriptedElement;
};

/// An object element whose object is an empty scene object, made at once on Load.
class SceneObjectElement : public ObjectElement {
 public:
  explicit SceneObjectElement(std::string elementId) : ObjectElement(std::move(elementId)) {}
  int GetElementType() const override { return static_cast<int>(ElementType::Props); }
  std::string LayerName() const override { return "Default"; }
  void Load(int, CompleteCallback done, ProgressCallback) override {
    SetSceneObject(&engine::Engine::current().createObject(id));
    state = ElementState::Loaded;
    if (done) done(*this);
  }
  void SetActive(bool active) override {
    ++setActiveCalls;
    ObjectElement::SetActive(active);
  }
  int setActiveCalls = 0;
};

/// A prop on a scene object the test makes; its load completes at once.
class TestProp : public ObjectElement {
 public:
  using ObjectElement::ObjectElement;
  int GetElementType() const override { return static_cast<int>(ElementType::Props); }
  std::string LayerName() const override { return "Props"; }
  void Load(int, CompleteCallback done, ProgressCallback) override {
    if (done) done(*this);
  }
};

/// A humanoid that records the idles asked of it; clips starting with "sit" are Sit poses.
class RecordingHumanoid : public HumanoidElement {
 public:
  explicit RecordingHumanoid(std::string elementId) : HumanoidElement(std::move(elementId)) {}
  void Load(int, CompleteCallback done, ProgressCallback) override {
    state = ElementState::Loaded;
    if (done) done(*this);
  }
  AnimationPose GetPoseOfBodyClip(const std::string& clip) const override {
    return clip.rfind("sit", 0) == 0 ? AnimationPose::Sit : AnimationPose::Stand;
  }
  void PlayIdleForPose(AnimationPose pose) override { idles.push_back(pose); }
  void LookAtElement(ObjectElement* target) override { lookedAt.push_back(target); }
  void ReleaseLookAt() override { ++releases; }

  std::vector<AnimationPose> idles;
  std::vector<ObjectElement*> lookedAt;
  int releases = 0;
};

/// Joins whenever in range; counts and journals every protocol call.
class ProbeBehavior : public CoursewareBehavior, public IPausableBehavior {
 public:
  ProbeBehavior(std::string label, int start, int end, std::string elementId, Journal* journal = nullptr)
      : CoursewareBehavior(start, end, std::move(elementId)), label(std::move(label)), m_journal(journal) {}

  int GetBehaviorType() const override { return 0; }
  void Collect(RefreshState, int frame, List& list) override {
    note(cat("collect ", label));
    if (IsInRange(frame)) list.push_back(this);
  }
  void Refresh(RefreshState refresh, int) override {
    ++refreshes;
    lastRefresh = refresh;
    state = stayAsleep ? BehaviorState::Sleep
                       : (refresh == RefreshState::Play ? BehaviorState::Play : BehaviorState::Drag);
  }
  void Stop(int) override {
    ++stops;
    note(cat("stop ", label));
    state = BehaviorState::Sleep;
  }
  void Pause() override { ++pauses; }
  void Resume() override { ++resumes; }

  std::string label;
  int refreshes = 0;
  int stops = 0;
  int pauses = 0;
  int resumes = 0;
  bool stayAsleep = false;   // Refresh leaves it asleep, so it is not kept active
  RefreshState lastRefresh = RefreshState::Init;

 private:
  void note(std::string line) {
    if (m_journal) m_journal->push_back(std::move(line));
  }
  Journal* m_journal;
};

/// Test forms of the families that the volume rule tells apart: they join whenever in range.
template <class Base>
class InRange : public Base {
 public:
  InRange(int start, int end) : Base(start, end, std::string("e")) {}
  void Collect(RefreshState, int frame, CoursewareBehavior::List& list) override {
    if (this->IsInRange(frame)) list.push_back(this);
  }
  void Refresh(RefreshState, int) override { this->state = BehaviorState::Play; }
  void Stop(int) override { this->state = BehaviorState::Sleep; }
  void Pause() override {}
  void Resume() override {}
};
class TestDialogueLine : public InRange<DialogueLineBehavior> {
 public:
  using InRange::InRange;
  void SetElements(const std::vector<CoursewareElement*>&) override {}
  std::vector<std::string> GetElementIds() const override { return {}; }
};
using TestVolumeEnvelope = InRange<VolumeEnvelopeBehavior>;
class TestVideo : public InRange<PlayVideoFileBehavior> {
 public:
  using InRange::InRange;
};

/// A character animation that joins whenever in range.
class TestAnimation : public CharacterAnimationBehavior {
 public:
  TestAnimation(int start, int end, std::string elementId, std::string body) {
    startFrame = start;
    endFrame = end;
    this->elementId = std::move(elementId);
    bodyAnim = std::move(body);
  }
  void Collect(RefreshState, int frame, List& list) override {
    if (IsInRange(frame)) list.push_back(this);
  }
  void Refresh(RefreshState, int) override { state = BehaviorState::Drag; }
  void Stop(int) override { state = BehaviorState::Sleep; }
  void Pause() override {}
  void Resume() override {}
};

/// A camera behaviour with a fixed pose that never joins.
class TestCameraShot : public CameraBehavior {
 public:
  TestCameraShot(int start, int end, glm::vec3 position) : CameraBehavior(start, end, std::string("cam")), m_position(position) {}
  int GetBehaviorType() const override { return 80; }
  void Collect(RefreshState, int, List&) override {}
  void Refresh(RefreshState, int) override {}
  void Stop(int) override {}
  glm::vec3 GetPosition() const override { return m_position; }
  glm::quat GetRotation() const override { return glm::quat(1, 0, 0, 0); }

 private:
  glm::vec3 m_position;
};

/// An NPC action that journals its Begin, End, Reset and ticks.
class CountingNpc : public NpcBehavior {
 public:
  CountingNpc(std::string label, std::string elementId, int duration, int first = 0, int last = INT_MAX,
              Journal* journal = nullptr)
      : label(std::move(label)), m_journal(journal) {
    this->elementId = std::move(elementId);
    this->duration = duration;
    SetRange(first, last);
  }
  int GetBehaviorType() const override { return 3; }
  void Begin() override { note(cat("begin ", label)); }
  void End() override { note(cat("end ", label)); }
  void Reset() override {
    NpcBehavior::Reset();
    note(cat("reset ", label));
  }
  void Tick() override {
    ++ticks;
    NpcBehavior::Tick();
  }

  std::string label;
  int ticks = 0;

 private:
  void note(std::string line) {
    if (m_journal) m_journal->push_back(std::move(line));
  }
  Journal* m_journal;
};

/// NPC pick-up and place actions naming a prop, for HasNpcBehaviors.
template <class Base>
class PropNpc : public Base {
 public:
  PropNpc(std::string elementId, std::string propId) {
    this->elementId = std::move(elementId);
    this->propsId = std::move(propId);
  }
  void Begin() override {}
  void SetElements(const std::vector<CoursewareElement*>& bound) override { this->bound = bound; }
  std::vector<std::string> GetElementIds() const override { return {this->propsId}; }
  std::vector<CoursewareElement*> bound;
};
using TestPickUp = PropNpc<NpcPickUpPropBehavior>;
using TestPlace = PropNpc<NpcPlacePropBehavior>;

/// Records the timeline's bus events while it lives.
class TimelineEvents {
 public:
  TimelineEvents() {
    add(EventDefine::LOADING_PROGRESS, m_progress, [this](const ObjectArray& a) {
      progress.push_back(std::any_cast<float>(a.at(0)));
      speeds.push_back(std::any_cast<float>(a.at(1)));
    });
    add(EventDefine::LOAD_ALL_ELEMENTS_ASSET_COMPLETED, m_loaded,
        [this](const ObjectArray& a) { loaded.push_back(std::any_cast<bool>(a.at(0))); });
    add(EventDefine::UNLOAD_ALL_ELEMENTS_ASSET_COMPLETED, m_unloaded, [this](const ObjectArray&) { ++unloaded; });
  }
  ~TimelineEvents() {
    EventMgr::Instance().RemoveEventListener(EventDefine::LOADING_PROGRESS, m_progress);
    EventMgr::Instance().RemoveEventListener(EventDefine::LOAD_ALL_ELEMENTS_ASSET_COMPLETED, m_loaded);
    EventMgr::Instance().RemoveEventListener(EventDefine::UNLOAD_ALL_ELEMENTS_ASSET_COMPLETED, m_unloaded);
  }
  TimelineEvents(const TimelineEvents&) = delete;
  TimelineEvents& operator=(const TimelineEvents&) = delete;

  std::vector<float> progress;
  std::vector<float> speeds;
  std::vector<bool> loaded;
  int unloaded = 0;

 private:
  template <class F>
  void add(const char* name, EventMgr::Listener& slot, F fn) {
    slot = EventMgr::Listener(std::move(fn));
    EventMgr::Instance().AddEventListener(name, slot, EventSource::Courseware);
  }
  EventMgr::Listener m_progress, m_loaded, m_unloaded;
};

}  // namespace cwtest
