/*
 * Builds a lesson from its JSON document, loads and unloads its elements one after another, and
 * decides for each frame which behaviours run. Loading ends by binding behaviours to elements, and
 * only then is completion announced, because listeners refresh at once. A refresh collects the
 * behaviours due at the current frame, stops those that dropped out and keeps the rest as the
 * active set. Listeners may destroy or restart the timeline inside an event, so code that goes on
 * afterwards checks a weak handle and m_generation. NPC behaviours run beside this on a timer of
 * their own.
 */
#include "courseware/CoursewareTimeline.h"

#include <algorithm>
#include <any>
#include <unordered_set>

#include "courseware/CoursewareItems.h"
#include "courseware/behaviours/AudioBehaviors.h"
#include "courseware/behaviours/CameraBehaviors.h"
#include "courseware/behaviours/CharacterAnimationBehavior.h"
#include "courseware/behaviours/VideoBehaviors.h"
#include "courseware/behaviours/VisibilityBehaviors.h"
#include "courseware/elements/CameraElements.h"
#include "courseware/elements/CharacterElements.h"
#include "courseware/elements/ObjectElement.h"
#include "courseware/elements/SceneElement.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/utils/JsonDataExtension.h"
#include "framework/utils/ValueFormatError.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"

namespace {

// NPC behaviours keep this pace from the end of loading until unloading, whether or not the
// lesson's frames are advancing.
constexpr float kNpcTickSeconds = 0.1f;

}  // namespace

CoursewareTimeline::CoursewareTimeline() = default;

// Any ValueFormatError leaves the constructor, so a malformed document gives no timeline at all.
// Unknown types and unplayable items are passed over instead, which means that an index in a log
// message is the place in the document, not in the finished list.
CoursewareTimeline::CoursewareTimeline(const nlohmann::json& document) {
  if (!document.is_object()) throw ValueFormatError("courseware document is not a JSON object");
  // Bounds first: a document beyond them is refused before any item is built.
  CheckDocumentBounds(document);
  totalFrame = JsonDataExtension::ParseData<int>(document, "totalFrame", 0);
  CheckTotalFrame(totalFrame);

  if (auto it = document.find("elements"); it != document.end() && it->is_array()) {
    for (std::size_t i = 0; i < it->size(); ++i) {
      const auto& item = (*it)[i];
      int type = ReadItemType(item, "element", i);
      if (type == 4) type = static_cast<int>(ElementType::Props);   // 4 is an old spelling of Props
      auto element = CoursewareElement::Create(type, item);
      if (!element) {
        core::Log::error(core::format("element is none. Type:{0} Index:{1}", ElementTypeText(type), i));
        continue;
      }
      elements.push_back(std::move(element));
    }
  }

  if (auto it = document.find("behaviors"); it != document.end() && it->is_array()) {
    for (std::size_t i = 0; i < it->size(); ++i) {
      const auto& item = (*it)[i];
      int type = ReadItemType(item, "behavior", i);
      bool skipped = false;
      auto behavior = CreateBehaviorItem(type, item, skipped);
      // Its own message has been logged already; going on here avoids reporting it as an unknown
      // type too.
      if (skipped) continue;
      if (!behavior) {
        core::Log::error(core::format("behavior is none. Type:{0} Index:{1}", type, i));
        continue;
      }
      behaviors.push_back(std::move(behavior));
    }
  }

  if (auto it = document.find("npcBehaviors"); it != document.end() && it->is_array()) {
    // Exists only when the document has the list, even an empty one; other methods take null to
    // mean no NPC behaviours.
    npcBehaviors = std::make_unique<NpcBehaviorMap>();
    for (std::size_t i = 0; i < it->size(); ++i) {
      const auto& item = (*it)[i];
      int type = ReadItemType(item, "npcBehavior", i);
      auto key = item.find("elementId");
      if (key == item.end() || key->is_null()) {
        std::string message = "npcBehavior item ";
        message += std::to_string(i);
        message += ": no \"elementId\"";
        throw ValueFormatError(message);
      }
      std::string elementId = JsonDataExtension::TextForm(*key);
      // Groups items by element in order of first appearance: ids 7, 3, 7 give a list for 7 with
      // items 0 and 2, then a list for 3 with item 1. The list is made before its item is built,
      // so it stays empty when that item is skipped or unknown.
      auto list = std::find_if(npcBehaviors->begin(), npcBehaviors->end(),
                               [&](const auto& entry) { return entry.first == elementId; });
      if (list == npcBehaviors->end()) {
        npcBehaviors->emplace_back(elementId, NpcList{});
        // The search gave the old end, so the iterator is taken again from the entry just added.
        list = npcBehaviors->end() - 1;
      }
      bool skipped = false;
      auto npc = CreateNpcBehaviorItem(type, item, skipped);
      if (skipped) continue;
      if (!npc) {
        core::Log::error(core::format("npcbehavior is none. Type:{0} Index:{1}", type, i));
        continue;
      }
      list->second.push_back(std::move(npc));
    }
  }
}

CoursewareTimeline::~CoursewareTimeline() {
  StopNpcTimer();
  if (m_hold == Hold::None) return;
  // Discarded without (or in the middle of) unloading: what it put in the
  // engine goes with it. Completions that arrive now are not followed.
  if (m_hold == Hold::Loaded) StopRunning();
  // With no pass under way, the completion handlers return at their first check.
  m_pass = Pass::None;
  for (const auto& element : elements) {
    const ElementState elementState = element->GetState();
    // An element already unloading finishes that on its own.
    if (elementState != ElementState::NotLoaded && elementState != ElementState::Unloading) element->Unload(false, {});
  }
}

// ---------------------------------------------------------------- loading

void CoursewareTimeline::LoadElements(int mode) {
  // Starts a pass from the first element. The new generation tells any loop or handler of an
  // earlier pass, still on the call stack, to leave without touching the new state.
  core::Log::info(core::format("Courseware Contains {0} Elements,{1} Behaviors", elements.size(), behaviors.size()));
  loadIndex = 0;
  currentFrame = mode == 1 ? totalFrame : 0;
  m_hold = Hold::Loaded;
  m_pass = Pass::Loading;
  ++m_generation;
  // Without elements no completion would ever arrive, so the pass is finished here.
  if (elements.empty()) {
    FinishLoading();
    return;
  }
  LoadFrom();
}

// Loads strictly one element at a time. With three elements of which two complete inside their
// Load, the loop takes 0, 1 and 2 and returns; when the third completes later, OnElementLoaded
// finishes the pass. Had another followed, it would have called LoadFrom again.
void CoursewareTimeline::LoadFrom() {
  // Elements that complete inside their Load (a text, a failed address) are
  // taken in this loop instead of recursing once per element.
  core::WeakRef<CoursewareTimeline> self(this);
  const unsigned generation = m_generation;
  while (m_pass == Pass::Loading && loadIndex < static_cast<int>(elements.size())) {
    CoursewareElement& element = *elements[loadIndex];
    // Tells OnElementLoaded that this loop is on the stack and will go on by itself; the second
    // flag carries its answer back.
    m_inCall = true;
    m_completedInCall = false;
    element.Load(
        currentFrame,
        [self](CoursewareElement& loaded) {
          if (auto* timeline = self.get()) timeline->OnElementLoaded(loaded);
        },
        [self](float progress, float speed) {
          if (auto* timeline = self.get()) timeline->OnLoadProgress(progress, speed);
        });
    // The weak handle is tested first, because after a discard no member may be read, m_generation
    // included.
    if (!self || m_generation != generation) return;   // discarded, unloaded or restarted meanwhile
    m_inCall = false;
    // Also the way out after a failure or the last element, as both leave the flag clear.
    if (!m_completedInCall) return;   // the element completes later and continues from there
  }
}

void CoursewareTimeline::OnLoadProgress(float progress, float speed) {
  if (m_pass != Pass::Loading || elements.empty()) return;
  // Each element has an equal share, whatever its size: the second of four at half its progress
  // gives (1 + 0.5) / 4 * 100 = 37.5.
  float percent = (static_cast<float>(loadIndex) + progress) / static_cast<float>(elements.size()) * 100.0f;
  EventMgr::Instance().TriggerEvent(EventDefine::LOADING_PROGRESS, ObjectArray{percent, speed});
}

void CoursewareTimeline::OnElementLoaded(CoursewareElement& element) {
  // Only the completion of the element being loaded counts, and only once.
  if (m_pass != Pass::Loading || loadIndex >= static_cast<int>(elements.size()) ||
      elements[loadIndex].get() != &element)
    return;
  core::WeakRef<CoursewareTimeline> self(this);
  // One failed element ends the whole load: nothing is bound and the NPC timer does not start.
  // m_hold stays Loaded, so unloading or destroying the timeline still clears away the elements
  // that did load.
  if (element.GetState() == ElementState::LoadFailed) {
    m_pass = Pass::None;
    m_completedInCall = false;
    core::Log::error(element.GetUrl());
    EventMgr::Instance().TriggerEvent(EventDefine::LOAD_ALL_ELEMENTS_ASSET_COMPLETED, ObjectArray{false});
    return;
  }
  ++loadIndex;
  float percent = static_cast<float>(loadIndex) / static_cast<float>(elements.size()) * 100.0f;
  // Taken before the event, so that a pass begun by a listener shows as a difference.
  const unsigned generation = m_generation;
  EventMgr::Instance().TriggerEvent(EventDefine::LOADING_PROGRESS, ObjectArray{percent, 0.0f});
  // A listener may have discarded, unloaded or restarted the timeline.
  if (!self || m_generation != generation) return;
  if (loadIndex >= static_cast<int>(elements.size())) {
    m_completedInCall = false;
    FinishLoading();
  } else if (m_inCall) {
    m_completedInCall = true;   // LoadFrom goes on with the next one
  } else {
    LoadFrom();
  }
}

// The order matters: initial poses are marked through the elements that binding has set, and
// listeners of the completion event may refresh behaviours at once.
void CoursewareTimeline::FinishLoading() {
  m_pass = Pass::None;
  core::WeakRef<CoursewareTimeline> self(this);
  BindBehaviors();
  BindNpcBehaviors();
  MarkInitialPoses();
  const unsigned generation = m_generation;
  EventMgr::Instance().TriggerEvent(EventDefine::LOAD_ALL_ELEMENTS_ASSET_COMPLETED, ObjectArray{true});
  // Not when a listener discarded the timeline or already began unloading it.
  if (!self || m_generation != generation) return;
  StartNpcTimer();
}

void CoursewareTimeline::UnloadElements() {
  // Stopped first, while their elements are still there: a video left
  // running, a full-screen panel left up or a sound left playing would
  // outlive the lesson.
  if (m_hold == Hold::Loaded) StopRunning();
  // Cleared after StopRunning, which still needs the set, and before the elements go, so that no
  // later refresh stops a behaviour of this pass again.
  activeBehaviors.clear();
  // From here on Pause, Resume and StopAll do nothing.
  m_hold = Hold::Unloaded;
  // Reset only after the behaviours were stopped, since Stop is given the frame they were at.
  currentFrame = 0;
  loadIndex = 0;
  m_pass = Pass::Unloading;   // a load still under way is abandoned
  ++m_generation;
  if (elements.empty()) {
    FinishUnloading();
    return;
  }
  UnloadFrom();
}

// Works as LoadFrom does, with the same two flags and the same checks after the call. It goes
// through every element from the first, including those an abandoned load had not reached.
void CoursewareTimeline::UnloadFrom() {
  core::WeakRef<CoursewareTimeline> self(this);
  const unsigned generation = m_generation;
  while (m_pass == Pass::Unloading && loadIndex < static_cast<int>(elements.size())) {
    CoursewareElement& element = *elements[loadIndex];
    m_inCall = true;
    m_completedInCall = false;
    element.Unload(true, [self](CoursewareElement& unloaded) {
      if (auto* timeline = self.get()) timeline->OnElementUnloaded(unloaded);
    });
    if (!self || m_generation != generation) return;
    m_inCall = false;
    if (!m_completedInCall) return;
  }
}

void CoursewareTimeline::OnElementUnloaded(CoursewareElement& element) {
  // Refuses a late or repeated completion: advancing on one would skip an element that is still
  // unloading.
  if (m_pass != Pass::Unloading || loadIndex >= static_cast<int>(elements.size()) ||
      elements[loadIndex].get() != &element)
    return;
  ++loadIndex;
  if (loadIndex >= static_cast<int>(elements.size())) {
    m_completedInCall = false;
    // A listener of the event raised in there may destroy the timeline, so nothing may follow it
    // in this method.
    FinishUnloading();
  } else if (m_inCall) {
    m_completedInCall = true;
  } else {
    UnloadFrom();
  }
}

void CoursewareTimeline::FinishUnloading() {
  m_pass = Pass::None;
  // Stopped before the event, which is the last step because a listener may destroy the timeline.
  StopNpcTimer();
  EventMgr::Instance().TriggerEvent(EventDefine::UNLOAD_ALL_ELEMENTS_ASSET_COMPLETED);
}

// ---------------------------------------------------------------- binding

void CoursewareTimeline::BindElements(IMultiElementBehavior& behavior) const {
  // The result matches the ids place by place. For the ids "a", "" and "c" with no element "c",
  // the behaviour gets a's element, null, null, so it must expect null entries.
  std::vector<std::string> ids = behavior.GetElementIds();
  std::vector<CoursewareElement*> bound(ids.size(), nullptr);
  for (std::size_t i = 0; i < ids.size(); ++i)
    if (!ids[i].empty()) bound[i] = FindElementById(ids[i]);
  behavior.SetElements(bound);
}

void CoursewareTimeline::BindBehaviors() {
  // An id that matches no element binds null, so a behaviour may be left without an element.
  auto bind = [this](CoursewareBehavior& behavior) {
    behavior.SetElement(FindElementById(behavior.GetElementId()));
    if (auto* multi = dynamic_cast<IMultiElementBehavior*>(&behavior)) BindElements(*multi);
  };
  for (const auto& behavior : behaviors) {
    // A composite gets no element of its own; the behaviours inside it are bound instead.
    if (auto* composite = dynamic_cast<CompositeBehavior*>(behavior.get())) {
      for (const auto& child : composite->GetSubBehaviors()) bind(*child);
    } else {
      bind(*behavior);
    }
  }
}

void CoursewareTimeline::BindNpcBehaviors() {
  if (!npcBehaviors) return;
  for (auto& [key, list] : *npcBehaviors) {
    for (const auto& npc : list) {
      // Looks up the id the behaviour itself gives, not the key of the list it stands in.
      npc->SetElement(FindElementById(npc->GetElementId()));
      if (auto* multi = dynamic_cast<IMultiElementBehavior*>(npc.get())) BindElements(*multi);
    }
  }
}

// Must follow BindBehaviors. An animation without an element passes through harmlessly, as
// dynamic_cast of null gives null.
void CoursewareTimeline::MarkInitialPoses() {
  for (auto* animation : GetBehaviors<CharacterAnimationBehavior>(true))
    if (auto* animal = dynamic_cast<AnimalElement*>(animation->GetElement()))
      animation->MarkInitialPose(GetFirstVisibleFrame(*animal));
}

// Worked out once and kept in the element, with INT_MAX standing for not yet known. A hide from
// frame 0 to 19 gives 20, and no hide at frame 0 gives 0. When several match, the last one
// decides. An element hidden for good keeps INT_MAX, so it is worked out again at each call with
// the same result.
int CoursewareTimeline::GetFirstVisibleFrame(ObjectElement& element) const {
  if (element.FirstVisibleFrame == INT_MAX) {
    element.FirstVisibleFrame = 0;
    for (auto* hide : GetBehaviors<HideElementBehavior>(true))
      if (hide->GetStartFrame() == 0 && hide->GetElementId() == element.id)
        // A hide that never ends leaves the element hidden for good (and
        // must not overflow).
        element.FirstVisibleFrame = hide->GetEndFrame() == INT_MAX ? INT_MAX : hide->GetEndFrame() + 1;
  }
  return element.FirstVisibleFrame;
}

// ---------------------------------------------------------------- frames

void CoursewareTimeline::StepFrame(bool extend) {
  // Extending lets the lesson grow: at frame 50 of 50 it becomes 51 of 51. Without it the frame
  // stays at 50.
  if (extend) {
    if (currentFrame == INT_MAX) return;
    ++currentFrame;
    if (currentFrame > totalFrame) totalFrame = currentFrame;
  } else if (currentFrame < totalFrame) {
    ++currentFrame;
  }
}

// ---------------------------------------------------------------- refreshing

void CoursewareTimeline::DropVolumeEnvelopes(CoursewareBehavior::List& list) {
  // A single dialogue line or video anywhere in the list removes every volume envelope from it,
  // whichever element each belongs to.
  bool voiced = std::any_of(list.begin(), list.end(), [](CoursewareBehavior* b) {
    return dynamic_cast<DialogueLineBehavior*>(b) || dynamic_cast<VideoBehavior*>(b);
  });
  if (!voiced) return;
  std::erase_if(list, [](CoursewareBehavior* b) { return dynamic_cast<VolumeEnvelopeBehavior*>(b) != nullptr; });
}

// Hidden behaviours are left out; the others add to the list what is due at the current frame.
// They are visited from last to first and the sort is stable, so where CompareTo finds two equal,
// the one later in the document is refreshed first.
CoursewareBehavior::List CoursewareTimeline::CollectActive(RefreshState refresh) {
  CoursewareBehavior::List list;
  for (auto it = behaviors.rbegin(); it != behaviors.rend(); ++it)
    if ((*it)->GetState() != BehaviorState::Hide) (*it)->Collect(refresh, currentFrame, list);
  DropVolumeEnvelopes(list);
  std::stable_sort(list.begin(), list.end(),
                   [](const CoursewareBehavior* a, const CoursewareBehavior* b) { return a->CompareTo(*b) < 0; });
  return list;
}

// Sets up the lesson's first view after loading. Unlike the other refreshes it stops nothing from
// an earlier active set; it simply replaces it.
void CoursewareTimeline::RefreshInit() {
  CoursewareBehavior::List list = CollectActive(RefreshState::Init);
  for (CoursewareBehavior* behavior : list) behavior->Refresh(RefreshState::Init, currentFrame);
  // Those asleep after the refresh have nothing running, so they need no Stop when a later frame
  // leaves them out.
  std::erase_if(list, [](CoursewareBehavior* b) { return b->GetState() == BehaviorState::Sleep; });
  activeBehaviors = std::move(list);

  for (auto* humanoid : GetElements<HumanoidElement>()) {
    auto animations = GetBehaviors<CharacterAnimationBehavior>(humanoid->id, true);
    if (animations.empty()) continue;
    // A lesson opened at its last frame takes the pose of the last animation, otherwise that of
    // the first, so the character idles in a matching stance.
    CharacterAnimationBehavior* animation = IsAtEnd() ? animations.back() : animations.front();
    humanoid->PlayIdleForPose(humanoid->GetPoseOfBodyClip(animation->GetBodyAnim()));
  }

  auto* camera = FindFirstElement<MainCameraElement>();
  // Switched on even when the lesson has no camera shot; the pose is set only when both exist.
  if (camera) camera->SetBrainEnabled(true);
  CameraBehavior* shot = IsAtEnd() ? FindLastBehavior<CameraBehavior>(true) : FindFirstBehavior<CameraBehavior>(true);
  if (shot && camera) camera->SetPose(shot->GetPosition(), shot->GetRotation());
}

// With A and B active and B and C collected, A is stopped, then B and C are refreshed. Stopping
// comes first so that a behaviour on its way out cannot undo what a new one has just set on the
// same element. The list is taken by value because it is filtered and then becomes the active set.
void CoursewareTimeline::RefreshTo(CoursewareBehavior::List list, RefreshState applied) {
  std::unordered_set<CoursewareBehavior*> collected(list.begin(), list.end());
  for (CoursewareBehavior* previous : activeBehaviors)
    if (!collected.contains(previous) && previous->GetState() != BehaviorState::Hide) previous->Stop(currentFrame);
  for (CoursewareBehavior* behavior : list) behavior->Refresh(applied, currentFrame);
  std::erase_if(list, [](CoursewareBehavior* b) { return b->GetState() == BehaviorState::Sleep; });
  activeBehaviors = std::move(list);
}

void CoursewareTimeline::RefreshDrag() { RefreshTo(CollectActive(RefreshState::Drag), RefreshState::Drag); }

// The given state only chooses what is collected; the chosen behaviours are then refreshed as
// Play.
void CoursewareTimeline::RefreshPlay(RefreshState refresh) { RefreshTo(CollectActive(refresh), RefreshState::Play); }

void CoursewareTimeline::StopRunning() {
  // The active set first, in its order: it also holds what a pause put to
  // sleep while its video or sound stays open.
  CoursewareBehavior::List active = std::move(activeBehaviors);
  // A moved-from list has no guaranteed content, so it is emptied explicitly. The loop runs over
  // the local copy, which holds even if a Stop leads back into the timeline.
  activeBehaviors.clear();
  for (CoursewareBehavior* behavior : active)
    if (behavior->GetState() != BehaviorState::Hide) behavior->Stop(currentFrame);
  // Then whatever else still plays or stands dragged, composite children
  // included (a behaviour shown by SetActive is in no active set).
  std::vector<CoursewareBehavior*> pending;
  // Pushed in reverse so that they are popped in document order; the children below are handled
  // likewise.
  for (auto it = behaviors.rbegin(); it != behaviors.rend(); ++it) pending.push_back(it->get());
  while (!pending.empty()) {
    CoursewareBehavior* behavior = pending.back();
    pending.pop_back();
    // A composite is only opened up here, at any depth; the Stop goes to the behaviours inside it.
    if (auto* composite = dynamic_cast<CompositeBehavior*>(behavior)) {
      const auto& children = composite->GetSubBehaviors();
      for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(it->get());
      continue;
    }
    // Skips whatever the first loop has already brought to rest, so it is not stopped twice.
    const BehaviorState running = behavior->GetState();
    if (running == BehaviorState::Play || running == BehaviorState::Drag || running == BehaviorState::ForceRefresh)
      behavior->Stop(currentFrame);
  }
}

// Asks only behaviours that implement IPausableBehavior, whether or not they are in the active
// set. Children of a composite are not visited here, so they hear of a pause only through the
// composite.
void CoursewareTimeline::Pause() {
  if (m_hold == Hold::Unloaded) return;
  for (const auto& behavior : behaviors)
    if (behavior->GetState() != BehaviorState::Hide)
      if (auto* pausable = dynamic_cast<IPausableBehavior*>(behavior.get())) pausable->Pause();
}

// Reaches the same behaviours as Pause under the same conditions, so what was held there is let go
// here.
void CoursewareTimeline::Resume() {
  if (m_hold == Hold::Unloaded) return;
  for (const auto& behavior : behaviors)
    if (behavior->GetState() != BehaviorState::Hide)
      if (auto* pausable = dynamic_cast<IPausableBehavior*>(behavior.get())) pausable->Resume();
}

void CoursewareTimeline::StopAll() {
  // Unloading stopped everything already; a second stop would reach
  // elements that are gone (and make an audio element a new source).
  if (m_hold == Hold::Unloaded) return;
  // Stops every behaviour whatever its state, hidden ones included, where StopRunning picks only
  // those that run.
  for (const auto& behavior : behaviors) behavior->Stop(currentFrame);
}

// ---------------------------------------------------------------- queries

CoursewareElement* CoursewareTimeline::FindElementById(const std::string& id) const {
  // The first match wins when ids repeat. The pointer is not owned by the caller and ends with the
  // timeline's element list.
  for (const auto& element : elements)
    if (element->id == id) return element.get();
  return nullptr;
}

CoursewareElement* CoursewareTimeline::FindElementByObject(const engine::SceneObject& object) const {
  // An object element that holds the object comes first; anything else in the world is put down to
  // the first scene element, or to null when the lesson has none.
  if (auto* holder = FindElementByObject<ObjectElement>(object)) return holder;
  for (const auto& element : elements)
    if (dynamic_cast<SceneElement*>(element.get())) return element.get();
  return nullptr;
}

// An element counts when it has a list of its own, even an empty one, or when an NPC picks it up
// or puts it down. A cup that no NPC behaviour is listed under still answers true if some
// character's behaviour names it as its prop.
bool CoursewareTimeline::HasNpcBehaviors(const CoursewareElement& element) const {
  if (!npcBehaviors) return false;
  for (const auto& [key, list] : *npcBehaviors)
    if (key == element.id) return true;
  for (const auto& [key, list] : *npcBehaviors) {
    for (const auto& npc : list) {
      if (auto* pickUp = dynamic_cast<NpcPickUpPropBehavior*>(npc.get()); pickUp && pickUp->GetPropId() == element.id)
        return true;
      if (auto* place = dynamic_cast<NpcPlacePropBehavior*>(npc.get()); place && place->GetPropId() == element.id)
        return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------- NPC timer

void CoursewareTimeline::StartNpcTimer() {
  // A second load without an unload in between keeps the running timer; another beside it would
  // tick the NPCs twice as often.
  if (npcTimer) return;
  core::WeakRef<CoursewareTimeline> self(this);
  npcTimer = Timer::Register(kNpcTickSeconds, [self] {
    if (auto* timeline = self.get()) timeline->TickNpcBehaviors();
  }, true);
}

void CoursewareTimeline::StopNpcTimer() {
  if (!npcTimer) return;
  Timer::Cancel(npcTimer);
  npcTimer = nullptr;
}

// Runs each element's list as a repeating sequence over the behaviours in range at the current
// frame, and shows or hides the element to match.
void CoursewareTimeline::TickNpcBehaviors() {
  if (!npcBehaviors) return;
  for (auto& [key, list] : *npcBehaviors) {
    // The first behaviour's element stands for the whole list. A list left empty by skipped items,
    // or one whose element was not found, is passed over.
    if (list.empty() || !list.front()->GetElement()) continue;
    ObjectElement* element = list.front()->GetElement();
    engine::SceneObject* object = element->GetSceneObject();
    bool visible = object && object->activeSelf();
    std::vector<NpcBehavior*> inRange;
    for (const auto& npc : list)
      if (npc->IsInRange(currentFrame)) inRange.push_back(npc.get());

    // Reset before hiding, so that the sequence begins afresh when the frame comes back into
    // range.
    if (visible && inRange.empty()) {
      for (const auto& npc : list) npc->Reset();
      element->SetActive(false);
    } else if (!visible && !inRange.empty()) {
      element->SetActive(true);
    }

    if (inRange.empty()) continue;
    // When the last one in range has finished, all of them are reset in reverse order and nothing
    // ticks this time; the next tick starts again with the first.
    if (inRange.back()->IsFinished()) {
      for (auto it = inRange.rbegin(); it != inRange.rend(); ++it) (*it)->Reset();
    } else {
      // Always finds one, because the last in range is known to be unfinished here. With A
      // finished and B and C not, B ticks and C waits its turn.
      auto next = std::find_if(inRange.begin(), inRange.end(), [](NpcBehavior* npc) { return !npc->IsFinished(); });
      (*next)->Tick();
    }
  }
}
