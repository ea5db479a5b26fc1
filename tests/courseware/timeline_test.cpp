// The timeline player: building from a document, loading and unloading
// the elements one after another, binding, the per-frame collection and
// refresh protocol, the queries and the NPC timer. Elements and most
// behaviours are test doubles put into the timeline's lists.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "CoursewareTestDoubles.h"
#include "courseware/CoursewareTimeline.h"
#include "courseware/behaviours/CompositeBehavior.h"
#include "courseware/behaviours/MovementBehaviors.h"
#include "courseware/behaviours/VisibilityBehaviors.h"
#include "courseware/elements/PropsElement.h"
#include "courseware/elements/SceneElement.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "support/EngineTest.h"

using namespace cwtest;
using nlohmann::json;

namespace {

/// A scene element that loads at once; it holds no objects of its own here.
class TestScene : public SceneElement {
 public:
  // Stands in for the scene as the last resort of FindElementByObject. It has no objects of its
  // own, so a lookup can reach it only as the fallback.
  explicit TestScene(std::string elementId) : SceneElement(std::move(elementId)) {}
  void Load(int, CompleteCallback done, ProgressCallback) override {
    // The state is set before the callback, because the callback may at once go on to the next
    // element or end the load, and whoever looks at this element then must find it loaded.
    state = ElementState::Loaded;
    if (done) done(*this);
  }
  void Unload(bool async, CompleteCallback done) override {
    state = ElementState::NotLoaded;
    // Completion is reported for an asynchronous unload alone. A caller that unloads synchronously
    // gets no callback and must not wait for one.
    if (async && done) done(*this);
  }
  void SetActive(bool) override {}
  engine::Transform* FindChild(const std::string&) const override { return nullptr; }
};

}  // namespace

class TimelineTest : public EngineTest {
 protected:
  // The raw pointer is taken before the move and stays valid as long as the timeline keeps the
  // element: a growing list moves the owning pointers, not the objects. addBehavior works in the
  // same way.
  template <class T, class... Args>
  T* addElement(CoursewareTimeline& timeline, Args&&... args) {
    auto element = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = element.get();
    timeline.elements.push_back(std::move(element));
    return raw;
  }
  template <class T, class... Args>
  T* addBehavior(CoursewareTimeline& timeline, Args&&... args) {
    auto behavior = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = behavior.get();
    timeline.behaviors.push_back(std::move(behavior));
    return raw;
  }
  /// An NPC table with one list per key, in the order given.
  static CoursewareTimeline::NpcList& npcList(CoursewareTimeline& timeline, const std::string& key) {
    // Creates the table at first use, since a timeline without NPC data has none. An existing key
    // gives its list back, so repeated calls add to one list. The tests finish with one list
    // before they ask for a new key, and so do not rely on the reference surviving an added entry.
    if (!timeline.GetNpcBehaviors()) timeline.SetNpcBehaviors(std::make_unique<CoursewareTimeline::NpcBehaviorMap>());
    for (auto& [k, list] : *timeline.GetNpcBehaviors())
      if (k == key) return list;
    timeline.GetNpcBehaviors()->emplace_back(key, CoursewareTimeline::NpcList{});
    return timeline.GetNpcBehaviors()->back().second;
  }
  // Anything that is not a probe appears as "?", so an unexpected behaviour shows up in the
  // comparison instead of being dropped.
  static std::vector<std::string> labels(const CoursewareBehavior::List& list) {
    std::vector<std::string> out;
    for (auto* b : list) out.push_back(dynamic_cast<ProbeBehavior*>(b) ? dynamic_cast<ProbeBehavior*>(b)->label : "?");
    return out;
  }

  // These belong to the fixture, so they outlive the timelines that the tests create as locals.
  // That matters for the journal, whose address is handed to the doubles and which can still be
  // written while a timeline is being destroyed.
  TimelineEvents events;
  Journal journal;
};

// ---------------------------------------------------------------- construction

TEST_F(TimelineTest, UnknownCodesAndUnplayableItemsAreLoggedAndSkipped) {
  // Four elements give two and four behaviours give two. The indexes in the messages count places
  // in the source array, skipped items included, and the sub-behaviour's index counts within its
  // own composite.
  CoursewareTimeline timeline(json::parse(R"({
    "elements": [{"type": 7, "id": "npc"}, {"type": 5, "id": "odd"}, {"type": 4, "id": "chair"}, {"type": 3, "id": "box"}],
    "behaviors": [{"type": 9, "elementId": "box"}, {"type": 5}, {"type": 35, "text": "Hello"},
                  {"type": 99, "subBehaviors": [{"type": 10}]}],
    "npcBehaviors": [{"elementId": "kid", "type": 2}, {"elementId": "dog", "type": 51}, {"elementId": "kid", "type": 7}]
  })"));
  // The order of the messages shows the order of reading: elements, behaviours, NPC behaviours. An
  // NPC item that lacks a required key is reported by its class and element, while an unknown type
  // is reported by number and index.
  EXPECT_EQ(log.texts(core::LogLevel::Error), (std::vector<std::string>{
                                                  "element is none. Type:Npc Index:0",
                                                  "element is none. Type:5 Index:1",
                                                  "behavior is none. Type:5 Index:1",
                                                  "behavior is none. Type:35 Index:2",
                                                  "subBehavior is none. Type:10 Index:0",
                                                  "NpcKeyframeMoveBehavior of \"kid\" needs \"positions\"; the item is skipped",
                                                  "NpcPickUpPropBehavior of \"dog\" needs \"position\"; the item is skipped",
                                                  "npcbehavior is none. Type:7 Index:2",
                                              }));
  ASSERT_EQ(timeline.elements.size(), 2u);
  EXPECT_NE(dynamic_cast<PropsElement*>(timeline.elements[0].get()), nullptr);   // 4 read as 3
  EXPECT_EQ(timeline.elements[0]->id, "chair");
  EXPECT_EQ(timeline.elements[1]->id, "box");
  ASSERT_EQ(timeline.behaviors.size(), 2u);
  EXPECT_EQ(timeline.behaviors[1]->GetBehaviorType(), 99);   // an empty composite is still a behaviour
  // Each key keeps its (empty) list, in order of first appearance.
  ASSERT_NE(timeline.GetNpcBehaviors(), nullptr);
  // Three NPC items, none of them playable, still leave two keys, because "kid" appears twice and
  // shares one list. HasNpcBehaviors relies on the key alone, so an empty list is not the same as
  // a missing one.
  ASSERT_EQ(timeline.GetNpcBehaviors()->size(), 2u);
  EXPECT_EQ((*timeline.GetNpcBehaviors())[0].first, "kid");
  EXPECT_EQ((*timeline.GetNpcBehaviors())[1].first, "dog");
  EXPECT_TRUE((*timeline.GetNpcBehaviors())[0].second.empty());
  EXPECT_EQ(timeline.GetCurrentFrame(), 0);
}

TEST_F(TimelineTest, TotalFrameAsANumberOrAText) {
  // A text or a floating number is read like the plain number, and null counts as a missing key
  // and gives 0.
  const std::pair<const char*, int> cases[] = {
      {R"({})", 0}, {R"({"totalFrame": 42})", 42}, {R"({"totalFrame": "42"})", 42},
      {R"({"totalFrame": 42.0})", 42}, {R"({"totalFrame": null})", 0},
  };
  for (const auto& [text, frames] : cases) EXPECT_EQ(CoursewareTimeline(json::parse(text)).GetTotalFrame(), frames) << text;
}

TEST_F(TimelineTest, TopLevelKeysThatAreNotArraysGiveNothing) {
  // Values of the wrong kind are treated as absent and nothing is thrown, so the rest of the
  // document, here the frame count, is still read.
  CoursewareTimeline onlyFrames(json::parse(R"({"totalFrame": 9, "elements": {}, "behaviors": "none"})"));
  EXPECT_TRUE(onlyFrames.elements.empty());
  EXPECT_TRUE(onlyFrames.behaviors.empty());
  EXPECT_EQ(onlyFrames.GetNpcBehaviors(), nullptr);
  ScriptedElement any("box", nullptr);
  EXPECT_FALSE(onlyFrames.HasNpcBehaviors(any));

  // An empty array gives an empty table, while a missing key gives none at all. Callers must check
  // the pointer before using the table, and the tick must cope with both.
  CoursewareTimeline emptyTable(json::parse(R"({"npcBehaviors": []})"));
  ASSERT_NE(emptyTable.GetNpcBehaviors(), nullptr);
  EXPECT_TRUE(emptyTable.GetNpcBehaviors()->empty());
  EXPECT_FALSE(emptyTable.HasNpcBehaviors(any));
  emptyTable.TickNpcBehaviors();   // nothing to do

  CoursewareTimeline bare;
  EXPECT_TRUE(bare.GetActiveBehaviors().empty());
  EXPECT_EQ(bare.GetNpcBehaviors(), nullptr);
}

// ---------------------------------------------------------------- frames

TEST_F(TimelineTest, FrameOperations) {
  CoursewareTimeline timeline;
  timeline.SetTotalFrame(10);
  // The rows run one after another on the same timeline, so each starts from the frame and total
  // that the row before it left. A row cannot be moved or removed without recalculating those
  // below it.
  struct Step {
    void (*op)(CoursewareTimeline&);
    int current, total;
    bool atEnd;
  };
  // StepFrame(true) pulls the total along when it passes the end: 10 becomes 11 for both. Seek
  // holds to the total, so 21 gives 11, whereas SetCurrentFrame takes 40 as it is. From there
  // StepFrame(true) raises the total straight to 41.
  const Step steps[] = {
      {[](CoursewareTimeline& t) { t.StepFrame(false); }, 1, 10, false},
      {[](CoursewareTimeline& t) { t.SeekToEnd(); }, 10, 10, true},
      {[](CoursewareTimeline& t) { t.StepFrame(false); }, 10, 10, true},    // stays at the end
      {[](CoursewareTimeline& t) { t.StepFrame(true); }, 11, 11, true},     // extends the timeline
      {[](CoursewareTimeline& t) { t.Seek(-5); }, -5, 11, false},           // no lower bound
      {[](CoursewareTimeline& t) { t.Seek(21); }, 11, 11, true},
      {[](CoursewareTimeline& t) { t.Rewind(); }, 0, 11, false},
      {[](CoursewareTimeline& t) { t.SetCurrentFrame(40); }, 40, 11, true},   // unchecked; past the end is the end
      {[](CoursewareTimeline& t) { t.StepFrame(false); }, 40, 11, true},      // and a pass stops there
      {[](CoursewareTimeline& t) { t.StepFrame(true); }, 41, 41, true},
  };
  int i = 0;
  for (const auto& step : steps) {
    step.op(timeline);
    EXPECT_EQ(timeline.GetCurrentFrame(), step.current) << "step " << i;
    EXPECT_EQ(timeline.GetTotalFrame(), step.total) << "step " << i;
    EXPECT_EQ(timeline.IsAtEnd(), step.atEnd) << "step " << i;
    ++i;
  }
}

// ---------------------------------------------------------------- loading

TEST_F(TimelineTest, LoadsInOrderReportingProgressFrom0To100) {
  CoursewareTimeline timeline(json::parse(R"({"totalFrame": 30, "behaviors": [{"type": 9}, {"type": 1}, {"type": 6}]})"));
  // Each of the two elements owns half of the scale, so progress is (index + part) / 2 * 100. The
  // first gives 0, 25 and 50, and the second 50, 75 and 100.
  for (const char* id : {"a", "b"}) addElement<ScriptedElement>(timeline, id, &journal)->progressSteps = {0.0f, 0.5f, 1.0f};
  timeline.LoadElements(0);
  EXPECT_TRUE(log.contains("Courseware Contains 2 Elements,3 Behaviors"));
  EXPECT_EQ(journal, (Journal{"load a at 0", "load b at 0"}));
  EXPECT_EQ(events.progress, (std::vector<float>{0, 25, 50, 50, 50, 75, 100, 100}));
  // Each completion adds one event of its own with speed 0. That is why 50 appears three times
  // above: the first element's last step, its completion, and the second element's first step.
  EXPECT_EQ(events.speeds, (std::vector<float>{1.5f, 1.5f, 1.5f, 0, 1.5f, 1.5f, 1.5f, 0}));
  EXPECT_EQ(events.loaded, (std::vector<bool>{true}));
  // After a full load the index has moved past the last element and equals their number. After a
  // failure it stays on the element that failed.
  EXPECT_EQ(timeline.GetLoadIndex(), 2);
}

TEST_F(TimelineTest, ModeOneLoadsAtTheLastFrameAndStaysThere) {
  CoursewareTimeline timeline(json::parse(R"({"totalFrame": 30})"));
  addElement<ScriptedElement>(timeline, "a", &journal);
  // Mode 1 moves to the last frame before the first load, so the elements are told to load at
  // frame 30 and not at 0.
  timeline.LoadElements(1);
  EXPECT_EQ(journal, (Journal{"load a at 30"}));
  EXPECT_EQ(timeline.GetCurrentFrame(), 30);
  timeline.LoadElements(7);   // any other mode starts at 0
  EXPECT_EQ(timeline.GetCurrentFrame(), 0);
}

TEST_F(TimelineTest, ADeferredLoadWaitsForItsElement) {
  CoursewareTimeline timeline;
  auto* a = addElement<ScriptedElement>(timeline, "a", &journal, ScriptedElement::Mode::Deferred);
  auto* b = addElement<ScriptedElement>(timeline, "b", &journal, ScriptedElement::Mode::Deferred);
  timeline.LoadElements(0);
  EXPECT_EQ(journal, (Journal{"load a at 0"}));
  // Half of the first of two elements: (0 + 0.5) / 2 * 100 is 25. The second element's half gives
  // (1 + 0.5) / 2 * 100, which is 75.
  a->onUpdate(0.5f, 2.0f);
  EXPECT_EQ(events.progress, (std::vector<float>{25}));
  a->Finish();
  EXPECT_EQ(journal, (Journal{"load a at 0", "load b at 0"}));
  // By now the timeline waits for b. Taking this repeated completion as b's would finish the load
  // while b is still loading, so the completion has to be matched with the element at the load
  // index.
  a->Finish();   // a second completion, or one of another element, changes nothing
  EXPECT_EQ(timeline.GetLoadIndex(), 1);
  b->onUpdate(0.5f, 2.0f);
  b->Finish();
  EXPECT_EQ(events.progress, (std::vector<float>{25, 50, 75, 100}));
  EXPECT_EQ(events.loaded, (std::vector<bool>{true}));
}

TEST_F(TimelineTest, LoadingStopsAtTheFirstFailure) {
  CoursewareTimeline timeline(json::parse(R"({"behaviors": [{"type": 9, "elementId": "a"}]})"));
  addElement<ScriptedElement>(timeline, "a", &journal);
  // The last argument makes this element fail. It stands between two good ones so that the test
  // sees both what was done before the failure and that c is not started.
  auto* b = addElement<ScriptedElement>(timeline, "b", &journal, ScriptedElement::Mode::Immediate, true);
  b->SetUrl("props/broken.ab");
  addElement<ScriptedElement>(timeline, "c", &journal);
  timeline.LoadElements(0);
  EXPECT_EQ(journal, (Journal{"load a at 0", "load b at 0"}));
  EXPECT_EQ(events.loaded, (std::vector<bool>{false}));
  ASSERT_EQ(events.progress.size(), 1u);   // only after the first element
  // Only the first of three elements was completed, which gives 100 / 3. The failed element adds
  // no progress event.
  EXPECT_FLOAT_EQ(events.progress[0], 100.0f / 3);
  EXPECT_TRUE(log.contains("props/broken.ab"));
  EXPECT_EQ(timeline.behaviors[0]->GetElement(), nullptr);   // nothing was bound
  EXPECT_EQ(timeline.GetNpcTimer(), nullptr);
  EXPECT_EQ(timeline.GetLoadIndex(), 1);
}

// Every element completes inside its own Load call. If each completion started the next load
// directly, 20000 elements would nest 20000 levels deep and could exhaust the stack, so the
// timeline has to walk on in a loop, for unloading as well.
TEST_F(TimelineTest, ManyElementsCompletingAtOnceLoadWithoutRecursion) {
  CoursewareTimeline timeline;
  for (int i = 0; i < 20000; ++i) addElement<ScriptedElement>(timeline, cat("e", std::to_string(i)), nullptr);
  timeline.LoadElements(0);
  EXPECT_EQ(events.loaded, (std::vector<bool>{true}));
  EXPECT_EQ(timeline.GetLoadIndex(), 20000);
  EXPECT_FLOAT_EQ(events.progress.back(), 100.0f);
  timeline.UnloadElements();
  EXPECT_EQ(events.unloaded, 1);
}

TEST_F(TimelineTest, CallbacksOfADestroyedTimelineDoNothing) {
  auto timeline = std::make_unique<CoursewareTimeline>();
  auto* a = addElement<ScriptedElement>(*timeline, "a", &journal, ScriptedElement::Mode::Deferred);
  timeline->LoadElements(0);
  // Copied out because the element that holds them is destroyed together with the timeline. They
  // play the part of a loader that answers late.
  CoursewareElement::CompleteCallback done = a->onComplete;
  CoursewareElement::ProgressCallback update = a->onUpdate;
  timeline.reset();
  // The real element is gone by now, so another one with the same id is passed in. The callbacks
  // must notice that their timeline no longer exists before they use it or the element.
  ScriptedElement stranger("a", nullptr);
  update(0.5f, 1.0f);
  done(stranger);
  EXPECT_TRUE(events.progress.empty());
  EXPECT_TRUE(events.loaded.empty());
}

TEST_F(TimelineTest, AListenerMayDiscardTheTimelineWhenLoadingFails) {
  auto timeline = std::make_unique<CoursewareTimeline>();
  addElement<ScriptedElement>(*timeline, "a", &journal, ScriptedElement::Mode::Immediate, true);
  addElement<ScriptedElement>(*timeline, "b", &journal);
  // Destroys the timeline from inside its own LoadElements. After raising this event the timeline
  // may not touch its members again, whether the load succeeded or failed.
  EventMgr::Listener discard([&](const ObjectArray&) { timeline.reset(); });
  EventMgr::Instance().AddEventListener(EventDefine::LOAD_ALL_ELEMENTS_ASSET_COMPLETED, discard, EventSource::Courseware);
  // The call goes through a plain pointer because the listener empties the unique_ptr while the
  // call is still running. The pointer must not be used once LoadElements has returned.
  CoursewareTimeline* raw = timeline.get();
  raw->LoadElements(0);
  EXPECT_EQ(timeline, nullptr);
  // b never loads; discarded, the timeline unloads what it loaded (the failed one too).
  EXPECT_EQ(journal, (Journal{"load a at 0", "unload a"}));
  // The listener refers to local variables, so it has to leave the singleton event manager before
  // they go out of scope.
  EventMgr::Instance().RemoveEventListener(EventDefine::LOAD_ALL_ELEMENTS_ASSET_COMPLETED, discard);
}

TEST_F(TimelineTest, UnloadingFromTheCompletionEventLeavesNoTimerRunning) {
  CoursewareTimeline timeline;
  addElement<ScriptedElement>(timeline, "a", &journal);
  // Unloads while LoadElements is still on the stack, between the completion event and its return.
  // A timer started after the event without a further check would survive the unload and go on
  // ticking an unloaded timeline.
  EventMgr::Listener unload([&](const ObjectArray&) { timeline.UnloadElements(); });
  EventMgr::Instance().AddEventListener(EventDefine::LOAD_ALL_ELEMENTS_ASSET_COMPLETED, unload, EventSource::Courseware);
  timeline.LoadElements(0);
  EventMgr::Instance().RemoveEventListener(EventDefine::LOAD_ALL_ELEMENTS_ASSET_COMPLETED, unload);
  EXPECT_EQ(journal, (Journal{"load a at 0", "unload a"}));
  EXPECT_EQ(events.unloaded, 1);
  EXPECT_EQ(timeline.GetNpcTimer(), nullptr);
}

TEST_F(TimelineTest, UnloadsInOrderOneAfterAnother) {
  CoursewareTimeline timeline(json::parse(R"({"totalFrame": 30})"));
  auto* a = addElement<ScriptedElement>(timeline, "a", &journal, ScriptedElement::Mode::Deferred);
  auto* b = addElement<ScriptedElement>(timeline, "b", &journal, ScriptedElement::Mode::Deferred);
  // Mode 1 places the timeline at frame 30, which lies inside the probe's range of 0 to 40. The
  // drag refresh below therefore makes the probe active without a seek.
  timeline.LoadElements(1);
  a->Finish();
  b->Finish();
  // Added after the load, so it takes no part in binding; the test needs it merely as something
  // that is running when the unload begins.
  auto* probe = addBehavior<ProbeBehavior>(timeline, "p", 0, 40, "a", &journal);
  timeline.RefreshDrag();
  ASSERT_EQ(timeline.GetActiveBehaviors().size(), 1u);
  ASSERT_NE(timeline.GetNpcTimer(), nullptr);
  journal.clear();

  timeline.UnloadElements();
  EXPECT_EQ(journal, (Journal{"stop p", "unload a"})) << "what runs stops before anything unloads";
  EXPECT_TRUE(timeline.GetActiveBehaviors().empty());
  EXPECT_EQ(timeline.GetCurrentFrame(), 0);
  EXPECT_EQ(events.unloaded, 0);
  // The first element's completion is what starts the second one's unload, so two slow elements
  // are never unloading side by side. The event and the end of the timer wait for the last.
  a->FinishUnload();
  EXPECT_EQ(journal, (Journal{"stop p", "unload a", "unload b"}));
  EXPECT_NE(timeline.GetNpcTimer(), nullptr);   // until the last one is done
  b->FinishUnload();
  EXPECT_EQ(events.unloaded, 1);
  EXPECT_EQ(timeline.GetNpcTimer(), nullptr);
  EXPECT_EQ(probe->stops, 1);   // once, at the start
}

TEST_F(TimelineTest, AnEmptyDocumentLoadsAndUnloadsCleanly) {
  CoursewareTimeline timeline(json::parse(R"({"totalFrame": 12})"));
  timeline.LoadElements(0);
  EXPECT_TRUE(log.contains("Courseware Contains 0 Elements,0 Behaviors"));
  EXPECT_EQ(events.loaded, (std::vector<bool>{true}));
  // Progress is reported per element, so with none there is no event at all, not even a 100. The
  // completion is still announced and the timer still starts.
  EXPECT_TRUE(events.progress.empty());
  ASSERT_NE(timeline.GetNpcTimer(), nullptr);
  timeline.RefreshInit();
  // Lets the timer fire several times with no NPC table present.
  frames(10);
  timeline.UnloadElements();
  EXPECT_EQ(events.unloaded, 1);
  EXPECT_EQ(timeline.GetNpcTimer(), nullptr);
}

// ---------------------------------------------------------------- binding

TEST_F(TimelineTest, BindsBehavioursByIdAfterLoading) {
  CoursewareTimeline timeline(json::parse(R"({"behaviors": [
    {"type": 9, "elementId": "box"},
    {"type": 9, "elementId": "nobody"},
    {"type": 99, "subBehaviors": [{"type": 1, "elementId": "lamp"}, {"type": 58, "elementId": "kid", "targetId": "box"}]},
    {"type": 58, "elementId": "kid", "targetId": ""}
  ]})"));
  // The first of two elements with the id "box". It is a scene object element while the second is
  // not, so a lookup that took the later one would also give a different kind of element.
  auto* box = addElement<SceneObjectElement>(timeline, "box");
  auto* lamp = addElement<ScriptedElement>(timeline, "lamp", nullptr);
  addElement<ScriptedElement>(timeline, "box", nullptr);   // a second "box": lookups take the first
  auto* kid = addElement<RecordingHumanoid>(timeline, "kid");
  EXPECT_EQ(timeline.FindElementById("box"), box);

  // Filled before LoadElements, because binding happens once, when all elements have loaded. The
  // list covers a normal action, one whose element is of the wrong kind, one with a target and one
  // with an empty target id.
  auto& npcs = npcList(timeline, "kid");
  npcs.push_back(std::make_unique<CountingNpc>("walk", "kid", 3));
  npcs.push_back(std::make_unique<CountingNpc>("lamp", "lamp", 3));   // not an object element
  npcs.push_back(std::make_unique<TestPickUp>("kid", "box"));
  npcs.push_back(std::make_unique<TestPlace>("kid", ""));
  timeline.LoadElements(0);

  EXPECT_EQ(timeline.behaviors[0]->GetElement(), box);
  EXPECT_EQ(timeline.behaviors[1]->GetElement(), nullptr);
  auto* group = dynamic_cast<CompositeBehavior*>(timeline.behaviors[2].get());
  // The composite passes binding on to its children, and each child finds its element by its own
  // id. Code that wants an element from a composite must go to the children.
  EXPECT_EQ(group->GetElement(), nullptr);   // a composite is not bound itself
  EXPECT_EQ(group->GetSubBehaviors()[0]->GetElement(), lamp);
  auto* look = dynamic_cast<LookAtBehavior*>(group->GetSubBehaviors()[1].get());
  EXPECT_EQ(look->GetElement(), kid);
  EXPECT_EQ(look->target, box);
  EXPECT_EQ(dynamic_cast<LookAtBehavior*>(timeline.behaviors[3].get())->target, nullptr);

  EXPECT_EQ(npcs[0]->GetElement(), kid);
  // An element with the id "lamp" does exist, but it is no object element, and NPC actions are
  // bound to object elements only.
  EXPECT_EQ(npcs[1]->GetElement(), nullptr);
  EXPECT_EQ(dynamic_cast<TestPickUp*>(npcs[2].get())->bound, (std::vector<CoursewareElement*>{box}));
  // An empty target id still leads to one binding call, with null. An action must therefore accept
  // a null target.
  EXPECT_EQ(dynamic_cast<TestPlace*>(npcs[3].get())->bound, (std::vector<CoursewareElement*>{nullptr}));
}

TEST_F(TimelineTest, FirstVisibleFrameAndTheInitialPoses) {
  CoursewareTimeline timeline(json::parse(R"({"behaviors": [
    {"type": 1, "frame": 0, "endFrame": 4, "elementId": "kid"},
    {"type": 99, "subBehaviors": [{"type": 1, "frame": 0, "endFrame": 9, "elementId": "kid"}]},
    {"type": 1, "frame": 3, "endFrame": 30, "elementId": "kid"},
    {"type": 1, "frame": 0, "endFrame": 50, "elementId": "dog"},
    {"type": 1, "frame": 0, "endFrame": 2147483647, "elementId": "ghost"}
  ]})"));
  auto* kid = addElement<RecordingHumanoid>(timeline, "kid");
  auto* dog = addElement<RecordingHumanoid>(timeline, "dog");
  auto* ghost = addElement<SceneObjectElement>(timeline, "ghost");
  auto* box = addElement<SceneObjectElement>(timeline, "box");
  auto* atFirst = addBehavior<TestAnimation>(timeline, 10, 10, "kid", "stand");
  auto* later = addBehavior<TestAnimation>(timeline, 12, 12, "kid", "stand");
  auto* longer = addBehavior<TestAnimation>(timeline, 10, 14, "kid", "stand");
  auto* other = addBehavior<TestAnimation>(timeline, 51, 51, "dog", "stand");
  EXPECT_EQ(kid->FirstVisibleFrame, INT_MAX);   // not computed yet
  timeline.LoadElements(0);

  // The hides of "kid" that start at 0 end at 4 and, inside the composite, at 9, so the first
  // visible frame is 9 + 1 = 10. The hide from 3 to 30 does not count because it does not start at
  // 0.
  EXPECT_EQ(kid->FirstVisibleFrame, 10);   // the last hide that starts at 0 wins, composites included
  EXPECT_EQ(dog->FirstVisibleFrame, 51);
  // An animation is an initial pose when it both starts and ends on its element's first visible
  // frame. 10 to 10 qualifies; 12 to 12 starts too late and 10 to 14 lasts too long. For "dog" the
  // same test is made against 51.
  EXPECT_TRUE(atFirst->isInitialPose);
  EXPECT_FALSE(later->isInitialPose);
  EXPECT_FALSE(longer->isInitialPose);
  EXPECT_TRUE(other->isInitialPose);
  EXPECT_EQ(timeline.GetFirstVisibleFrame(*box), 0);
  // The hide ends at the largest int, so adding 1 for the next frame would overflow. The result
  // has to stay at INT_MAX, which is also the value of an element that has not been calculated
  // yet.
  EXPECT_EQ(timeline.GetFirstVisibleFrame(*ghost), INT_MAX);   // hidden for good, no overflow

  // Kept once computed.
  timeline.behaviors[0]->SetEndFrame(20);
  // After these two changes the last hide of "kid" from 0 would end at 20, since the new one
  // belongs to "x". A fresh calculation would give 21, so the 10 shows that the stored value was
  // used.
  timeline.behaviors[1].reset(new HideElementBehavior(0, 1, std::string("x")));
  EXPECT_EQ(timeline.GetFirstVisibleFrame(*kid), 10);
}

// ---------------------------------------------------------------- collecting and refreshing

TEST_F(TimelineTest, CollectsBackwardsAndSortsByStartThenEnd) {
  CoursewareTimeline timeline;
  timeline.SetTotalFrame(20);
  addBehavior<ProbeBehavior>(timeline, "long", 0, 10, "a", &journal);
  addBehavior<ProbeBehavior>(timeline, "mid", 2, 5, "b", &journal);
  addBehavior<ProbeBehavior>(timeline, "short", 2, 4, "c", &journal);
  addBehavior<ProbeBehavior>(timeline, "out", 6, 9, "d", &journal);
  timeline.SetCurrentFrame(3);
  auto list = timeline.CollectActive(RefreshState::Play);
  // Every behaviour is asked, from the last in the document to the first, even "out", whose range
  // does not contain frame 3. Going backwards is what lets a later behaviour keep an earlier one
  // out.
  EXPECT_EQ(journal, (Journal{"collect out", "collect short", "collect mid", "collect long"}));
  // The sort is by start frame: "long" at 0 comes before the two that start at 2. Their end
  // frames, 4 and 5, then put "short" before "mid", although "mid" comes first in the document.
  EXPECT_EQ(labels(list), (std::vector<std::string>{"long", "short", "mid"}));
}

TEST_F(TimelineTest, ALaterBehaviourWinsOnItsElement) {
  CoursewareTimeline timeline(json::parse(R"({"totalFrame": 20, "behaviors": [
    {"type": 6, "id": "early", "frame": 0, "endFrame": 10, "elementId": "a"},
    {"type": 6, "id": "late", "frame": 0, "endFrame": 10, "elementId": "b"}
  ]})"));
  addElement<ScriptedElement>(timeline, "a", &journal);
  addElement<ScriptedElement>(timeline, "b", &journal);
  timeline.LoadElements(0);
  journal.clear();
  timeline.SetCurrentFrame(5);
  timeline.RefreshDrag();
  // Both items have the same type and range but name different elements. Only the later one in the
  // document is active, and "a" receives no call at all, neither to show nor to hide.
  ASSERT_EQ(timeline.GetActiveBehaviors().size(), 1u);
  EXPECT_EQ(timeline.GetActiveBehaviors()[0]->GetId(), "late");
  EXPECT_EQ(journal, (Journal{"show b"}));
}

TEST_F(TimelineTest, ABehaviourThatLeavesIsStoppedExactlyOnce) {
  CoursewareTimeline timeline;
  timeline.SetTotalFrame(20);
  auto* shortOne = addBehavior<ProbeBehavior>(timeline, "short", 0, 5, "a", &journal);
  auto* longOne = addBehavior<ProbeBehavior>(timeline, "long", 0, 10, "b", &journal);
  // The frames step over the end of "short" at 5. It is refreshed at 3 and 4, stopped at 6, and
  // must not be stopped again at 7, when it is no longer in the active list.
  for (int frame : {3, 4, 6, 7}) {
    timeline.SetCurrentFrame(frame);
    timeline.RefreshPlay(RefreshState::Play);
  }
  EXPECT_EQ(shortOne->stops, 1);
  EXPECT_EQ(shortOne->refreshes, 2);
  EXPECT_EQ(longOne->refreshes, 4);
  EXPECT_EQ(longOne->lastRefresh, RefreshState::Play);
  EXPECT_EQ(labels(timeline.GetActiveBehaviors()), (std::vector<std::string>{"long"}));

  // A hidden behaviour is neither collected nor stopped by the refreshes.
  longOne->SetActive(false, 7);
  EXPECT_EQ(longOne->stops, 1);
  journal.clear();
  timeline.SetCurrentFrame(8);
  timeline.RefreshPlay(RefreshState::Play);
  EXPECT_EQ(journal, (Journal{"collect short"}));
  EXPECT_EQ(longOne->stops, 1);
  EXPECT_TRUE(timeline.GetActiveBehaviors().empty());
}

TEST_F(TimelineTest, EachRefreshAppliesItsOwnState) {
  CoursewareTimeline timeline;
  timeline.SetTotalFrame(20);
  auto* p = addBehavior<ProbeBehavior>(timeline, "p", 0, 10, "a");
  auto* asleep = addBehavior<ProbeBehavior>(timeline, "asleep", 0, 10, "b");
  // This one is collected and refreshed like the other but remains in Sleep, so it must not enter
  // the active list. Otherwise it would be stopped later without having run.
  asleep->stayAsleep = true;
  timeline.RefreshInit();
  EXPECT_EQ(p->lastRefresh, RefreshState::Init);
  EXPECT_EQ(labels(timeline.GetActiveBehaviors()), (std::vector<std::string>{"p"}));   // Sleep is not kept
  timeline.RefreshDrag();
  EXPECT_EQ(p->lastRefresh, RefreshState::Drag);
  // The state passed in matters to the collection alone. A behaviour that treats OverrideShoot
  // differently can do so when it is collected, but not in its refresh.
  timeline.RefreshPlay(RefreshState::OverrideShoot);
  EXPECT_EQ(p->lastRefresh, RefreshState::Play);   // collected with the given state, refreshed with Play

  // Init does not stop what was active before.
  timeline.SetCurrentFrame(15);
  // At frame 15 the probe is out of range. RefreshInit replaces the active list and leaves the old
  // entries as they were, whereas RefreshPlay would have stopped the probe here.
  timeline.RefreshInit();
  EXPECT_EQ(p->stops, 0);
  EXPECT_TRUE(timeline.GetActiveBehaviors().empty());
}

TEST_F(TimelineTest, DialogueLinesAndVideosSilenceVolumeEnvelopes) {
  CoursewareTimeline timeline;
  timeline.SetTotalFrame(30);
  auto* envelope = addBehavior<TestVolumeEnvelope>(timeline, 0, 20);
  auto* line = addBehavior<TestDialogueLine>(timeline, 0, 5);
  auto* video = addBehavior<TestVideo>(timeline, 12, 14);
  struct Case {
    int frame;
    CoursewareBehavior::List active;
  };
  // The envelope covers every frame in the table, from 0 to 20, and comes first in the document.
  // It gives way at 3 to the line (0 to 5) and at 13 to the video (12 to 14), and is back at 7 and
  // 16, when neither is in range.
  const Case cases[] = {{3, {line}}, {7, {envelope}}, {13, {video}}, {16, {envelope}}};
  for (const auto& c : cases) {
    timeline.SetCurrentFrame(c.frame);
    timeline.RefreshPlay(RefreshState::Play);
    EXPECT_EQ(timeline.GetActiveBehaviors(), c.active) << c.frame;
  }
}

TEST_F(TimelineTest, RefreshInitIdlesEachHumanoidInThePoseOfItsAnimation) {
  CoursewareTimeline timeline;
  timeline.SetTotalFrame(30);
  auto* kid = addElement<RecordingHumanoid>(timeline, "kid");
  auto* still = addElement<RecordingHumanoid>(timeline, "still");
  addBehavior<TestAnimation>(timeline, 0, 3, "kid", "sitDown");
  // The second animation sits inside a composite, so the expected result at the end also depends
  // on the search looking into children.
  auto group = std::make_unique<CompositeBehavior>();
  CompositeBehavior::Children children;
  children.push_back(std::make_unique<TestAnimation>(20, 25, "kid", "wave"));
  group->SetSubBehaviors(std::move(children));
  timeline.behaviors.push_back(std::move(group));
  addBehavior<TestCameraShot>(timeline, 0, 30, glm::vec3(1, 2, 3));   // no main camera: nothing to place

  timeline.RefreshInit();
  // At frame 0 the sitting animation counts, so the idle pose is Sit. At the end, frame 30, the
  // wave from 20 to 25 is the latest and gives Stand. A humanoid without an animation is not asked
  // to idle at all.
  EXPECT_EQ(kid->idles, (std::vector<AnimationPose>{AnimationPose::Sit}));
  timeline.SeekToEnd();
  timeline.RefreshInit();
  EXPECT_EQ(kid->idles, (std::vector<AnimationPose>{AnimationPose::Sit, AnimationPose::Stand}));
  EXPECT_TRUE(still->idles.empty());
}

TEST_F(TimelineTest, PauseAndResumeReachPausableBehavioursThatAreNotHidden) {
  CoursewareTimeline timeline(json::parse(R"({"behaviors": [{"type": 9}]})"));
  auto* shown = addBehavior<ProbeBehavior>(timeline, "shown", 0, 10, "a");
  auto* hidden = addBehavior<ProbeBehavior>(timeline, "hidden", 0, 10, "a");
  // Hiding stops the probe once, at once. StopAll below reaches hidden behaviours as well, which
  // makes two stops, whereas Pause and Resume pass them by.
  hidden->SetActive(false, 0);
  auto group = std::make_unique<CompositeBehavior>();
  CompositeBehavior::Children children;
  children.push_back(std::make_unique<ProbeBehavior>("child", 0, 10, "a"));
  // A child that is no probe, placed beside one that is, so the composite must pass a pause on to
  // those children that support it and skip the others.
  children.push_back(std::make_unique<ShowElementBehavior>(0, 10, std::string("a")));
  group->SetSubBehaviors(std::move(children));
  // Taken before the composite is moved into the timeline. The move changes the owner and not the
  // object, so the pointer remains good.
  auto* child = dynamic_cast<ProbeBehavior*>(group->FirstSubBehavior());
  timeline.behaviors.push_back(std::move(group));

  timeline.Pause();
  timeline.Resume();
  timeline.Pause();
  EXPECT_EQ(shown->pauses, 2);
  EXPECT_EQ(shown->resumes, 1);
  EXPECT_EQ(hidden->pauses, 0);
  EXPECT_EQ(child->pauses, 2);

  timeline.StopAll();   // whatever the state
  EXPECT_EQ(shown->stops, 1);
  EXPECT_EQ(hidden->stops, 2);
  EXPECT_EQ(child->stops, 1);
  EXPECT_EQ(timeline.behaviors[0]->GetState(), BehaviorState::Sleep);
}

// ---------------------------------------------------------------- queries

TEST_F(TimelineTest, ElementQueries) {
  CoursewareTimeline timeline;
  auto* derived = addElement<DerivedScriptedElement>(timeline, "d", nullptr);
  auto* exact = addElement<ScriptedElement>(timeline, "s", nullptr);
  // FindFirstElement compares the exact class, while GetElements also accepts derived classes.
  // Here the derived element comes first, so the first call must pass over it and the second must
  // include it.
  EXPECT_EQ(timeline.FindFirstElement<ScriptedElement>(), exact);   // a derived class does not count
  EXPECT_EQ(timeline.FindFirstElement<DerivedScriptedElement>(), derived);
  EXPECT_EQ(timeline.FindFirstElement<SceneObjectElement>(), nullptr);
  EXPECT_EQ(timeline.GetElements<ScriptedElement>(), (std::vector<ScriptedElement*>{derived, exact}));
  EXPECT_TRUE(timeline.GetElements<ObjectElement>().empty());
  EXPECT_EQ(timeline.FindElementById("s"), exact);
  EXPECT_EQ(timeline.FindElementById("S"), nullptr);   // exact texts
}

TEST_F(TimelineTest, FindElementByObjectLooksInsideObjectElementsThenTakesTheScene) {
  CoursewareTimeline timeline;
  auto* first = addElement<SceneObjectElement>(timeline, "first");
  auto* second = addElement<SceneObjectElement>(timeline, "second");
  // The elements have their scene objects only after loading, and the part below is hung under one
  // of them.
  timeline.LoadElements(0);
  auto& part = eng().createObject("part");
  part.transform().setParent(&second->GetSceneObject()->transform(), false);
  auto& stray = eng().createObject("stray");

  EXPECT_EQ(timeline.FindElementByObject(*first->GetSceneObject()), first);
  EXPECT_EQ(timeline.FindElementByObject(part), second);
  EXPECT_EQ(timeline.FindElementByObject<SceneObjectElement>(part), second);
  // A stray object belongs to no element. As long as there is no scene element the answer is null;
  // once there is one, the scene takes every object that nobody else claims.
  EXPECT_EQ(timeline.FindElementByObject(stray), nullptr);
  auto* scene = addElement<TestScene>(timeline, "scene");
  EXPECT_EQ(timeline.FindElementByObject(stray), scene);
  // The fallback is tied to the type asked for: a scene is no SceneObjectElement, so the typed
  // search still gives null.
  EXPECT_EQ(timeline.FindElementByObject<SceneObjectElement>(stray), nullptr);
}

TEST_F(TimelineTest, BehaviourQueriesWithAndWithoutComposites) {
  CoursewareTimeline timeline;
  // The document is A, a composite of B, a show behaviour and D, then E and a hidden F. "x"
  // belongs to A and B, "y" to the rest. The pointers to the children are taken before the
  // composite is handed over.
  auto* a = addBehavior<ProbeBehavior>(timeline, "A", 0, 9, "x");
  auto group = std::make_unique<CompositeBehavior>();
  CompositeBehavior::Children children;
  children.push_back(std::make_unique<ProbeBehavior>("B", 0, 9, "x"));
  children.push_back(std::make_unique<ShowElementBehavior>(0, 9, std::string("y")));
  children.push_back(std::make_unique<ProbeBehavior>("D", 0, 9, "y"));
  group->SetSubBehaviors(std::move(children));
  auto* composite = group.get();
  auto* b = dynamic_cast<ProbeBehavior*>(composite->GetSubBehaviors()[0].get());
  auto* c = dynamic_cast<ShowElementBehavior*>(composite->GetSubBehaviors()[1].get());
  auto* d = dynamic_cast<ProbeBehavior*>(composite->GetSubBehaviors()[2].get());
  timeline.behaviors.push_back(std::move(group));
  auto* e = addBehavior<ProbeBehavior>(timeline, "E", 0, 9, "y");
  auto* f = addBehavior<ProbeBehavior>(timeline, "F", 0, 9, "y");
  f->SetActive(false, 0);   // hidden: skipped by every query

  EXPECT_EQ(timeline.GetBehaviors<ProbeBehavior>(false), (std::vector<ProbeBehavior*>{a, e}));
  // With the flag set, a composite is replaced by its children at its own place, which keeps
  // document order: A, then B and D, then E. For the same reason a search for CompositeBehavior
  // with the flag finds nothing.
  EXPECT_EQ(timeline.GetBehaviors<ProbeBehavior>(true), (std::vector<ProbeBehavior*>{a, b, d, e}));
  EXPECT_EQ(timeline.GetBehaviors<ProbeBehavior>("y", true), (std::vector<ProbeBehavior*>{d, e}));
  EXPECT_EQ(timeline.GetBehaviors<ProbeBehavior>("y", false), (std::vector<ProbeBehavior*>{e}));
  // Without the flag a composite is a behaviour like any other, with its first child's element id.
  EXPECT_EQ(timeline.GetBehaviors<CoursewareBehavior>("x", false), (std::vector<CoursewareBehavior*>{a, composite}));
  EXPECT_EQ(timeline.GetBehaviors<CompositeBehavior>(true), std::vector<CompositeBehavior*>{});

  EXPECT_EQ(timeline.FindFirstBehavior<ProbeBehavior>(true), a);
  EXPECT_EQ(timeline.FindFirstBehavior<ShowElementBehavior>(true), c);
  EXPECT_EQ(timeline.FindFirstBehavior<ShowElementBehavior>(false), nullptr);
  EXPECT_EQ(timeline.FindFirstBehavior<CompositeBehavior>(false), composite);
  EXPECT_EQ(timeline.FindFirstBehavior<HideElementBehavior>(true), nullptr);   // passed over
  EXPECT_EQ(timeline.FindLastBehavior<ProbeBehavior>(true), e);
  EXPECT_EQ(timeline.FindLastBehavior<ProbeBehavior>(false), e);

  // With the first one hidden, the composite answers with its LAST child of the kind.
  a->SetActive(false, 0);
  e->SetActive(false, 0);
  // The search runs forward over the timeline, but inside a composite the last matching child
  // wins, so the answer is D and not B. Code that needs the first child must not rely on this
  // search.
  EXPECT_EQ(timeline.FindFirstBehavior<ProbeBehavior>(true), d);
  EXPECT_EQ(timeline.FindLastBehavior<ProbeBehavior>(true), d);
  EXPECT_EQ(timeline.FindFirstBehavior<ProbeBehavior>(false), nullptr);
  // Children are not checked for Hide.
  b->SetActive(false, 0);
  // B is hidden and still returned, because the check for hidden behaviours is made on the
  // timeline's own entries. A and E are such entries and are left out.
  EXPECT_EQ(timeline.GetBehaviors<ProbeBehavior>(true), (std::vector<ProbeBehavior*>{b, d}));
}

TEST_F(TimelineTest, HasNpcBehaviorsByListOrByProp) {
  CoursewareTimeline timeline;
  // These elements are not part of the timeline, so the answer can come only from comparing ids:
  // first with the keys of the table, then with the props that the actions pick up or place.
  ScriptedElement kid("kid", nullptr), ball("ball", nullptr), cup("cup", nullptr), box("box", nullptr);
  EXPECT_FALSE(timeline.HasNpcBehaviors(kid));   // no table
  auto& list = npcList(timeline, "kid");
  EXPECT_TRUE(timeline.HasNpcBehaviors(kid));    // a list, even an empty one
  list.push_back(std::make_unique<TestPickUp>("kid", "ball"));
  npcList(timeline, "dog").push_back(std::make_unique<TestPlace>("dog", "cup"));
  EXPECT_TRUE(timeline.HasNpcBehaviors(ball));
  EXPECT_TRUE(timeline.HasNpcBehaviors(cup));
  EXPECT_FALSE(timeline.HasNpcBehaviors(box));
}

// ---------------------------------------------------------------- the NPC timer

TEST_F(TimelineTest, TheNpcTimerRunsFromASuccessfulLoadToTheEndOfUnloading) {
  CoursewareTimeline failed;
  addElement<ScriptedElement>(failed, "a", nullptr, ScriptedElement::Mode::Immediate, true);
  failed.LoadElements(0);
  EXPECT_EQ(failed.GetNpcTimer(), nullptr);

  CoursewareTimeline timeline;
  addElement<SceneObjectElement>(timeline, "kid");
  auto& list = npcList(timeline, "kid");
  // A length far beyond the ticks of this test, so the action does not end and start over while it
  // is being counted.
  list.push_back(std::make_unique<CountingNpc>("idle", "kid", 1000000));
  auto* npc = dynamic_cast<CountingNpc*>(list[0].get());
  frames(30);
  EXPECT_EQ(npc->ticks, 0);   // not before loading

  timeline.LoadElements(0);
  // A second owner of the timer. It lets the test see, after the timeline has let go of it, that
  // the timer was cancelled and not just forgotten.
  Timer::Ptr timer = timeline.GetNpcTimer();
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->isLooped());
  EXPECT_FLOAT_EQ(timer->duration(), 0.1f);
  frames(90);   // 3 s of game time at 30 frames a second
  // 90 frames at 30 a second are 3 s, which at 0.1 s a tick makes 30. Added frame times may fall
  // just short of the last tick, hence 29 as the lower bound; the 9 after one more second has the
  // same reason.
  EXPECT_GE(npc->ticks, 29);
  EXPECT_LE(npc->ticks, 30);

  // The NPC behaviours go on ticking while the timeline is paused.
  int before = npc->ticks;
  timeline.Pause();
  frames(30);
  EXPECT_GE(npc->ticks, before + 9);
  timeline.Resume();
  EXPECT_EQ(timeline.GetNpcTimer(), timer);

  timeline.UnloadElements();
  EXPECT_EQ(timeline.GetNpcTimer(), nullptr);
  EXPECT_TRUE(timer->isCancelled());
  before = npc->ticks;
  frames(30);
  EXPECT_EQ(npc->ticks, before);
}

TEST_F(TimelineTest, TheNpcTimerEndsWithItsTimeline) {
  auto timeline = std::make_unique<CoursewareTimeline>();
  timeline->LoadElements(0);
  Timer::Ptr timer = timeline->GetNpcTimer();
  ASSERT_NE(timer, nullptr);
  timeline.reset();
  EXPECT_TRUE(timer->isCancelled());
  // Runs the engine on after the timeline is gone. A timer still alive would call into the
  // destroyed object within these frames.
  frames(10);
}

TEST_F(TimelineTest, NpcActionsOfOneElementRunOneAfterAnotherInALoop) {
  CoursewareTimeline timeline;
  addElement<SceneObjectElement>(timeline, "kid");
  auto& list = npcList(timeline, "kid");
  list.push_back(std::make_unique<CountingNpc>("a", "kid", 3, 0, INT_MAX, &journal));
  list.push_back(std::make_unique<CountingNpc>("b", "kid", 2, 0, INT_MAX, &journal));
  timeline.LoadElements(0);
  // Cancelled so that each tick comes from the explicit calls and the table below can list them
  // one by one.
  Timer::Cancel(timeline.npcTimer);   // ticked by hand below

  std::vector<Journal> byTick;
  for (int tick = 1; tick <= 11; ++tick) {
    journal.clear();
    timeline.TickNpcBehaviors();
    byTick.push_back(journal);
  }
  // An action of length n takes n + 2 ticks: one to begin, n that write nothing, one to end. So a
  // takes ticks 1 to 5 and b ticks 6 to 9. Tick 10 resets the finished list from the back and
  // starts nothing, and a begins again at tick 11.
  EXPECT_EQ(byTick, (std::vector<Journal>{{"begin a"}, {}, {}, {}, {"end a"},
                                          {"begin b"}, {}, {}, {"end b"},
                                          {"reset b", "reset a"}, {"begin a"}}));
}

TEST_F(TimelineTest, AnNpcElementIsShownExactlyWhileAnActionIsInRange) {
  CoursewareTimeline timeline;
  auto* kid = addElement<SceneObjectElement>(timeline, "kid");
  auto& list = npcList(timeline, "kid");
  list.push_back(std::make_unique<CountingNpc>("a", "kid", 100, 10, 20, &journal));
  // No element answers to this key. Its action is in range at every frame, so if the list ran,
  // "begin z" would appear in the journal.
  npcList(timeline, "nobody").push_back(std::make_unique<CountingNpc>("z", "nobody", 1, 0, INT_MAX, &journal));
  timeline.LoadElements(0);
  Timer::Cancel(timeline.npcTimer);
  auto shown = [&] { return kid->GetSceneObject()->activeSelf(); };

  struct Case {
    int frame;
    bool shown;
    Journal journal;
  };
  // The rows run in order on one timeline, and what a tick does depends on whether the element is
  // visible from the row before. At 6 it is already hidden, so nothing is reset again, and at 15
  // the action is already running, so there is no second begin.
  const Case cases[] = {
      {5, false, {"reset a"}},   // visible and out of range: reset and hidden
      {6, false, {}},
      {10, true, {"begin a"}},   // shown and ticked
      {15, true, {}},
      {21, false, {"reset a"}},
  };
  for (const auto& c : cases) {
    journal.clear();
    timeline.SetCurrentFrame(c.frame);
    timeline.TickNpcBehaviors();
    EXPECT_EQ(shown(), c.shown) << c.frame;
    EXPECT_EQ(journal, c.journal) << c.frame;   // the list without an element never runs
  }
  // One call for each change: hidden at 5, shown at 10, hidden at 21. The ticks at 6 and 15 find
  // the element as it should be and leave it alone.
  EXPECT_EQ(kid->setActiveCalls, 3);
}
