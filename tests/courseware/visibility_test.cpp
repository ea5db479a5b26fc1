// The visibility behaviours driven by the courseware timeline: collect
// from the last behaviour to the first, sort, stop the ones dropped, refresh
// the collected ones.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BehaviorPlayer.h"
#include "courseware/CoursewareBehavior.h"
#include "courseware/CoursewareElement.h"
#include "courseware/CoursewareTimeline.h"
#include "courseware/behaviours/MovementBehaviors.h"
#include "courseware/behaviours/VisibilityBehaviors.h"

namespace {

// An element that only records what the behaviours ask of it.
class RecordingElement : public CoursewareElement {
 public:
  explicit RecordingElement(std::string elementId) : CoursewareElement(std::move(elementId)) {}
  int GetElementType() const override { return static_cast<int>(ElementType::Props); }
  void Load(int, CompleteCallback done, ProgressCallback) override {
    state = ElementState::Loaded;
    if (done) done(*this);
  }
  void Unload(bool, CompleteCallback) override { state = ElementState::NotLoaded; }
  void SetActive(bool active) override {
    shown = active;
    ++calls;
  }

  std::optional<bool> shown;   // the last SetActive, none before the first
  int calls = 0;
};

// Joins whenever it is in range and does nothing else: a behaviour of a kind
// the hide knows nothing about.
class ProbeBehavior : public CoursewareBehavior {
 public:
  using CoursewareBehavior::CoursewareBehavior;
  int GetBehaviorType() const override { return 0; }
  void Collect(RefreshState, int frame, List& list) override {
    if (IsInRange(frame)) list.push_back(this);
  }
  void Refresh(RefreshState refresh, int) override {
    state = refresh == RefreshState::Play ? BehaviorState::Play : BehaviorState::Drag;
  }
  void Stop(int) override { state = BehaviorState::Sleep; }
};

using courseware_test::Player;

// One behaviour of a scenario: kind (9 show, 6 sticky, 7 exclusive, 1 hide,
// 2 keyframe move, 0 probe), its frames and the element it names ("" none bound).
struct Spec {
  int kind;
  int start;
  int end;
  std::string element;
};

// One refresh and what it leaves: per element (in the scenario's element
// order) '+' shown, '-' hidden, '?' never touched; the active behaviours by
// document index.
struct Step {
  RefreshState refresh;
  int frame;
  std::string visible;
  std::vector<int> active;
};

struct Scenario {
  std::string name;
  std::vector<std::string> elements;
  std::vector<Spec> behaviors;
  std::vector<Step> steps;
};

std::ostream& operator<<(std::ostream& out, const Scenario& s) { return out << s.name; }

std::unique_ptr<CoursewareBehavior> Make(const Spec& spec, CoursewareElement* element) {
  const std::string id = element ? element->id : spec.element;
  switch (spec.kind) {
    case 9: return std::make_unique<ShowElementBehavior>(spec.start, spec.end, id);
    case 6: return std::make_unique<ShowElementStickyBehavior>(spec.start, spec.end, id);
    case 7: return std::make_unique<ShowElementExclusiveBehavior>(spec.start, spec.end, id);
    case 1: return std::make_unique<HideElementBehavior>(spec.start, spec.end, id);
    case 2: return std::make_unique<KeyframeMoveBehavior>(spec.start, spec.end, id);
    default: return std::make_unique<ProbeBehavior>(spec.start, spec.end, id);
  }
}

class VisibilityScenario : public ::testing::TestWithParam<Scenario> {};

TEST_P(VisibilityScenario, StepsLeaveElementsAndActiveSetAsExpected) {
  const Scenario& s = GetParam();
  std::vector<std::unique_ptr<RecordingElement>> elements;
  for (const auto& id : s.elements) elements.push_back(std::make_unique<RecordingElement>(id));
  auto find = [&](const std::string& id) -> RecordingElement* {
    for (auto& e : elements)
      if (e->id == id) return e.get();
    return nullptr;
  };

  Player timeline;
  for (const auto& spec : s.behaviors) {
    auto& behavior = timeline.Add(Make(spec, find(spec.element)));
    behavior.SetElement(find(spec.element));   // as binding after loading: null for an unknown id
  }

  for (const auto& step : s.steps) {
    timeline.Refresh(step.refresh, step.frame);
    std::string visible;
    for (auto& e : elements) visible += !e->shown ? '?' : (*e->shown ? '+' : '-');
    std::vector<int> active = timeline.Indexes(timeline.Active());
    std::sort(active.begin(), active.end());
    EXPECT_EQ(visible, step.visible) << "at frame " << step.frame;
    EXPECT_EQ(active, step.active) << "at frame " << step.frame;
  }
}

constexpr auto Init = RefreshState::Init;
constexpr auto Drag = RefreshState::Drag;
constexpr auto Play = RefreshState::Play;

INSTANTIATE_TEST_SUITE_P(
    Rules, VisibilityScenario,
    ::testing::Values(
        Scenario{"PlainShowFollowsItsRange",
                 {"A"},
                 {{9, 10, 20, "A"}},
                 {{Init, 0, "?", {}}, {Play, 15, "+", {0}}, {Play, 20, "+", {0}}, {Play, 21, "-", {}},
                  {Drag, 15, "+", {0}}}},
        Scenario{"PlainShowsOfTwoElementsRunTogether",
                 {"A", "B"},
                 {{9, 0, 10, "A"}, {9, 5, 20, "B"}},
                 {{Play, 5, "++", {0, 1}}, {Play, 11, "-+", {1}}}},
        Scenario{"StickyShowLeavesElementShownAfterItsRange",
                 {"A"},
                 {{6, 10, 20, "A"}},
                 {{Play, 15, "+", {0}}, {Play, 21, "+", {}}, {Play, 30, "+", {}}}},
        Scenario{"LaterStickyShowOfAnotherElementTakesOverAndLeavesFirstShown",
                 {"A", "B"},
                 {{6, 0, 30, "A"}, {6, 10, 20, "B"}},
                 {{Play, 5, "+?", {0}}, {Play, 15, "++", {1}}, {Play, 25, "++", {0}}}},
        Scenario{"LaterExclusiveShowTakesOverAndHidesFirst",
                 {"A", "B"},
                 {{7, 0, 30, "A"}, {7, 10, 20, "B"}},
                 {{Play, 5, "+?", {0}}, {Play, 15, "-+", {1}}, {Play, 25, "+-", {0}}}},
        Scenario{"StickyAndExclusiveDoNotExcludeEachOther",
                 {"A", "B"},
                 {{6, 0, 30, "A"}, {7, 0, 30, "B"}},
                 {{Play, 5, "++", {0, 1}}}},
        Scenario{"LaterShowWinsOverAnOverlappingHide",
                 {"A"},
                 {{1, 0, 9, "A"}, {9, 5, 20, "A"}},
                 {{Init, 0, "-", {0}}, {Play, 4, "-", {0}}, {Play, 5, "+", {1}}, {Play, 9, "+", {1}},
                  {Drag, 2, "-", {0}}}},
        Scenario{"HideShowsElementAgainWhenItEnds",
                 {"A"},
                 {{1, 0, 9, "A"}},
                 {{Init, 0, "-", {0}}, {Play, 9, "-", {0}}, {Play, 10, "+", {}}}},
        Scenario{"LaterBehaviourOfAnyKindInRangeKeepsTheHideOut",
                 {"A"},
                 {{1, 0, 30, "A"}, {0, 10, 20, "A"}},
                 {{Play, 5, "-", {0}}, {Play, 15, "+", {1}}, {Play, 21, "-", {0}}}},
        Scenario{"LaterBehaviourOfAnotherElementDoesNotKeepTheHideOut",
                 {"A", "B"},
                 {{1, 0, 30, "A"}, {9, 0, 30, "B"}},
                 {{Play, 5, "-+", {0, 1}}}},
        // A move stays collected after its range; being out of range it no
        // longer keeps a hide of the same element out.
        Scenario{"MoveThatIsOverButCollectedDoesNotKeepTheHideOut",
                 {"A"},
                 {{1, 0, 30, "A"}, {2, 0, 5, "A"}},
                 {{Play, 3, "?", {1}}, {Play, 10, "-", {0, 1}}}},
        Scenario{"HideOfUnknownElementTakesItsStatesOnly",
                 {"A"},
                 {{1, 0, 9, "ghost"}},
                 {{Init, 0, "?", {0}}, {Play, 10, "?", {}}}},
        Scenario{"ShowOfUnknownElementTakesItsStatesOnly",
                 {"A"},
                 {{9, 0, 9, "ghost"}, {7, 0, 9, "ghost"}, {6, 0, 9, "ghost"}},
                 {{Play, 5, "?", {0, 1, 2}}, {Play, 10, "?", {}}}}),
    [](const auto& info) { return info.param.name; });

TEST(VisibilityBehaviors, RefreshStatesFollowTheRefreshKind) {
  RecordingElement a("A");
  ShowElementBehavior show(0, 10, &a);
  ShowElementStickyBehavior sticky(0, 10, &a);
  ShowElementExclusiveBehavior exclusive(0, 10, &a);
  HideElementBehavior hide(0, 10, &a);
  for (CoursewareBehavior* b : std::initializer_list<CoursewareBehavior*>{&show, &sticky, &exclusive, &hide}) {
    SCOPED_TRACE(b->GetBehaviorType());
    b->Refresh(RefreshState::Init, 0);
    EXPECT_EQ(b->GetState(), BehaviorState::Drag);
    b->Stop(0);
    EXPECT_EQ(b->GetState(), BehaviorState::Sleep);
    b->Refresh(RefreshState::Play, 0);
    EXPECT_EQ(b->GetState(), BehaviorState::Play);
    b->Stop(0);
    b->Refresh(RefreshState::Drag, 0);
    EXPECT_EQ(b->GetState(), BehaviorState::Drag);
  }
}

// A hide acts once, when it becomes active: what shows the element meanwhile
// (an NPC's tick, another system) is left alone by repeated refreshes, and
// the hide keeps the state it took.
TEST(VisibilityBehaviors, RefreshingAnActiveHideDoesNothing) {
  RecordingElement a("A");
  Player timeline;
  auto& hide = timeline.Add(std::make_unique<HideElementBehavior>(0, 30, &a));
  timeline.Refresh(RefreshState::Init, 0);
  ASSERT_EQ(a.shown, false);
  EXPECT_EQ(hide.GetState(), BehaviorState::Drag);

  a.SetActive(true);
  const int callsBefore = a.calls;
  for (int frame = 1; frame <= 5; ++frame) timeline.Refresh(RefreshState::Play, frame);
  timeline.Refresh(RefreshState::Drag, 3);
  EXPECT_EQ(a.calls, callsBefore);
  EXPECT_EQ(a.shown, true);
  EXPECT_EQ(hide.GetState(), BehaviorState::Drag);
}

// Switched off, a hide shows its element and is skipped by the timeline;
// switched on again it hides the element at once.
TEST(VisibilityBehaviors, SwitchedOffHideIsSkippedUntilSwitchedOn) {
  RecordingElement a("A");
  Player timeline;
  auto& hide = timeline.Add(std::make_unique<HideElementBehavior>(0, 30, &a));
  timeline.Refresh(RefreshState::Init, 0);
  hide.SetActive(false, 0);
  EXPECT_EQ(hide.GetState(), BehaviorState::Hide);
  EXPECT_EQ(a.shown, true);
  timeline.Refresh(RefreshState::Play, 1);
  EXPECT_TRUE(timeline.Active().empty());
  EXPECT_EQ(a.shown, true);

  hide.SetActive(true, 2);
  EXPECT_EQ(a.shown, false);
  EXPECT_EQ(hide.GetState(), BehaviorState::Drag);
}

TEST(VisibilityBehaviors, ItemsReadTheCommonKeysAndAnswerTheirCodes) {
  const nlohmann::json item = {{"id", "b-1"}, {"frame", "12"}, {"endFrame", 40}, {"elementId", "cat"}};
  std::vector<std::pair<int, std::unique_ptr<CoursewareBehavior>>> cases;
  cases.emplace_back(1, std::make_unique<HideElementBehavior>(item));
  cases.emplace_back(6, std::make_unique<ShowElementStickyBehavior>(item));
  cases.emplace_back(7, std::make_unique<ShowElementExclusiveBehavior>(item));
  cases.emplace_back(9, std::make_unique<ShowElementBehavior>(item));
  for (const auto& [code, b] : cases) {
    SCOPED_TRACE(code);
    EXPECT_EQ(b->GetBehaviorType(), code);
    EXPECT_EQ(b->GetId(), "b-1");
    EXPECT_EQ(b->GetStartFrame(), 12);
    EXPECT_EQ(b->GetEndFrame(), 40);
    EXPECT_EQ(b->GetElementId(), "cat");
    EXPECT_EQ(b->GetState(), BehaviorState::NotLoaded);
    EXPECT_EQ(dynamic_cast<IPausableBehavior*>(b.get()), nullptr);
    EXPECT_EQ(dynamic_cast<IMultiElementBehavior*>(b.get()), nullptr);
  }
}

}  // namespace
