// The behaviour base: reading items, ids, frame arithmetic, the factory's
// code table and the composite behaviour.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CoursewareTestDoubles.h"
#include "courseware/CoursewareBehavior.h"
#include "courseware/behaviours/AudioBehaviors.h"
#include "courseware/behaviours/CameraBehaviors.h"
#include "courseware/behaviours/CompositeBehavior.h"
#include "courseware/behaviours/MovementBehaviors.h"
#include "courseware/behaviours/ScreenMediaBehaviors.h"
#include "courseware/behaviours/VideoBehaviors.h"
#include "courseware/behaviours/VisibilityBehaviors.h"
#include "framework/utils/ValueFormatError.h"
#include "platform/core/Log.h"

using cwtest::Journal;
using cwtest::ProbeBehavior;
using nlohmann::json;

namespace {

// 32 lower-case hexadecimal digits as 8-4-4-4-12, version 4, variant 10xx.
bool isGuidV4(const std::string& text) {
  // 32 digits and 4 dashes. Checking the length first also keeps the indices 14 and 19 below
  // within the text.
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    char c = text[i];
    // Refuses a missing dash as well as one in the wrong place.
    if (dash != (c == '-')) return false;
    if (!dash && !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  // Index 14 is the first digit of the third group and holds the version. Index 19 starts the
  // fourth group; its two top bits must be 10, which leaves 8, 9, a and b.
  return text[14] == '4' && std::string("89ab").find(text[19]) != std::string::npos;
}

// Casting a pointer gives null on a mismatch, where casting a reference would throw. Each instance
// is a plain function, so it fits the function pointer in the table below.
template <class T>
bool isA(const CoursewareBehavior& b) {
  return dynamic_cast<const T*>(&b) != nullptr;
}

// The result is null for a code without a class, so tests of such codes compare it and others must
// check it before use.
std::unique_ptr<CoursewareBehavior> make(int type, const json& item = json::object()) {
  return CoursewareBehavior::Create(type, item);
}

// The keyframe move and the camera path need two poses to be made at all,
// the volume envelope its list of keys.
json itemFor(int type) {
  json item = {{"frame", 1}, {"endFrame", 4}, {"elementId", "e"}};
  if (type == 2 || type == 82) {
    // Plain strings in braces become a JSON array, one entry per pose, so positions and rotations
    // are of equal length.
    item["positions"] = {"0,0,0", "1,0,0"};
    item["rotations"] = {"0,0,0,1", "0,0,0,1"};
  }
  // An empty list is enough; the key has to be there, but it needs no entries.
  if (type == 12) item["volumes"] = json::array();
  return item;
}

}  // namespace

TEST(BehaviorFactoryTest, MakesTheClassOfEachCode) {
  struct Case {
    int code;
    // A plain function pointer, which both the lambdas without captures and the isA instances
    // convert to.
    bool (*isClass)(const CoursewareBehavior&);
  };
  const Case cases[] = {
      {1, [](const CoursewareBehavior& b) { return dynamic_cast<const HideElementBehavior*>(&b) != nullptr; }},
      {2, [](const CoursewareBehavior& b) { return dynamic_cast<const KeyframeMoveBehavior*>(&b) != nullptr; }},
      {6, [](const CoursewareBehavior& b) { return dynamic_cast<const ShowElementStickyBehavior*>(&b) != nullptr; }},
      {7, [](const CoursewareBehavior& b) { return dynamic_cast<const ShowElementExclusiveBehavior*>(&b) != nullptr; }},
      {9, [](const CoursewareBehavior& b) { return dynamic_cast<const ShowElementBehavior*>(&b) != nullptr; }},
      {58, [](const CoursewareBehavior& b) { return dynamic_cast<const LookAtBehavior*>(&b) != nullptr; }},
      {99, [](const CoursewareBehavior& b) { return dynamic_cast<const CompositeBehavior*>(&b) != nullptr; }},
      {11, isA<DialogueLineBehavior>},
      {12, isA<VolumeEnvelopeBehavior>},
      {13, isA<PlayAudioBehavior>},
      {32, isA<PlayVideoFileBehavior>},
      {33, isA<ScreenVideoBehavior>},
      {34, isA<FullScreenVideoBehavior>},
      {39, isA<FullScreenImageBehavior>},
      {40, isA<MarkedImageBehavior>},
      {42, isA<ScreenImageBehavior>},
      {70, isA<TextAreaBehavior>},
      {80, isA<FixedCameraBehavior>},
      {81, isA<PoseCameraBehavior>},
      {82, isA<PathCameraBehavior>},
      {83, isA<TrackCameraBehavior>},
      {84, isA<FollowCameraBehavior>},
  };
  // The cast also accepts a derived class, so the reported code is compared too. For 99 this works
  // because itemFor() gives no children: a composite that has some reports the code of its first
  // child.
  for (const auto& c : cases) {
    auto behavior = make(c.code, itemFor(c.code));
    // Stops the test here, since the lines below dereference the behaviour.
    ASSERT_NE(behavior, nullptr) << c.code;
    EXPECT_TRUE(c.isClass(*behavior)) << c.code;
    EXPECT_EQ(behavior->GetBehaviorType(), c.code);
    EXPECT_EQ(behavior->GetState(), BehaviorState::NotLoaded);
  }
}

// Create() answers such a code with null and does not throw, even when the item itself is well
// formed.
TEST(BehaviorFactoryTest, RefusesCodesWithoutAClass) {
  // Gaps between valid codes, reserved codes that never got a class, and nonsense.
  for (int code : {0, -1, 5, 8, 10, 35, 36, 37, 38, 55, 56, 57, 100})
    EXPECT_EQ(make(code, itemFor(code)), nullptr) << code;
}

TEST(BehaviorModelTest, ReadsTheCommonKeysWithDefaults) {
  auto full = make(9, {{"id", "b1"}, {"frame", 3}, {"endFrame", "12"}, {"elementId", "box"}});
  EXPECT_EQ(full->GetId(), "b1");
  EXPECT_EQ(full->GetStartFrame(), 3);
  EXPECT_EQ(full->GetEndFrame(), 12);   // a number given as text
  EXPECT_EQ(full->GetElementId(), "box");
  EXPECT_EQ(full->GetName(), "");

  // Without "endFrame" the range is 0..0: in range only at frame 0, and at no frame when it starts later.
  auto bare = make(9, {{"elementId", nullptr}});
  EXPECT_EQ(bare->GetStartFrame(), 0);
  EXPECT_EQ(bare->GetEndFrame(), 0);
  EXPECT_EQ(bare->GetElementId(), "");
  EXPECT_TRUE(bare->IsInRange(0));
  EXPECT_FALSE(bare->IsInRange(1));
  auto late = make(9, {{"frame", 4}});
  // The range is 4 to 0, so a frame would have to be at least 4 and at most 0. The frames tried
  // include both borders.
  for (int f : {0, 3, 4, 5}) EXPECT_FALSE(late->IsInRange(f)) << f;
}

// The keys are read while the behaviour is made, so the error comes out of the factory call. Text
// is accepted only if it is a number, and 1.5 is refused, not cut to 1.
TEST(BehaviorModelTest, AValueThatDoesNotConvertThrows) {
  EXPECT_THROW(make(9, {{"frame", "ten"}}), ValueFormatError);
  EXPECT_THROW(make(1, {{"endFrame", 1.5}}), ValueFormatError);
}

TEST(BehaviorModelTest, ItemsWithoutIdGetFreshVersion4Guids) {
  // A set drops duplicates, so 200 entries at the end mean that no id came twice.
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    auto behavior = make(1, {{"frame", 0}});
    EXPECT_TRUE(isGuidV4(behavior->GetId())) << behavior->GetId();
    seen.insert(behavior->GetId());
  }
  EXPECT_EQ(seen.size(), 200u);
  // Checks the checker itself: these texts have 2 and 40 characters, so both are refused for their
  // length.
  EXPECT_FALSE(isGuidV4("b1"));
  EXPECT_FALSE(isGuidV4("0123456789ab-cdef-4123-8123-456789abcdef"));
  // The frame forms make fresh ids too.
  HideElementBehavior byId(0, 5, std::string("box"));
  EXPECT_TRUE(isGuidV4(byId.GetId())) << byId.GetId();
  EXPECT_EQ(byId.GetElementId(), "box");
  // Given only an id, the behaviour keeps the text and does not look for the element, so the
  // pointer stays null.
  EXPECT_EQ(byId.GetElement(), nullptr);
}

TEST(BehaviorModelTest, TheElementFormTakesTheElementAndItsId) {
  cwtest::ScriptedElement element("lamp", nullptr);
  ShowElementBehavior show(2, 6, &element);
  EXPECT_EQ(show.GetElement(), &element);
  EXPECT_EQ(show.GetElementId(), "lamp");
  // The cast picks the element form. A null element is allowed and gives an empty id.
  ShowElementBehavior none(2, 6, static_cast<CoursewareElement*>(nullptr));
  EXPECT_EQ(none.GetElementId(), "");
}

TEST(BehaviorModelTest, ProgressOverTheRange) {
  struct Case {
    int start, end, frame;
    float progress;
  };
  // Inside a range the progress is (frame - start) / (end - start): frame 15 of 10 to 20 gives
  // 5/10. An end of INT_MAX means open and gives 0, not the tiny 1000/INT_MAX. An empty range
  // gives 0 and so avoids dividing by zero. The last range spans 4294967293 frames, more than an
  // int holds, so the subtraction needs a wider type.
  const Case cases[] = {
      {10, 20, 10, 0.0f}, {10, 20, 15, 0.5f}, {10, 20, 20, 1.0f}, {10, 20, 30, 1.0f},   // stays 1 after the end
      {10, 20, 5, 0.0f},                                                                 // clamped before the start
      {7, 7, 7, 0.0f},    {7, 7, 9, 0.0f},                                               // an empty range
      {0, INT_MAX, 1000, 0.0f},                                                          // an open end
      {INT_MIN + 1, INT_MAX - 1, INT_MAX - 1, 1.0f},                                     // no overflow
  };
  for (const auto& c : cases) {
    ProbeBehavior b("b", c.start, c.end, "e");
    EXPECT_FLOAT_EQ(b.GetProgress(c.frame), c.progress) << c.start << ".." << c.end << " at " << c.frame;
  }
}

TEST(BehaviorModelTest, ShiftingAndClamping) {
  struct Case {
    int start, end, offset;
    int maxEnd;   // INT_MIN: the one-argument form
    int newStart, newEnd;
  };
  // The start moves freely and may go below 0, as 10 - 15 = -5 shows. The end stops at INT_MAX:
  // INT_MAX - 2 plus 5 would overflow. With a cap, the smaller of the shifted end and the cap is
  // taken, so 90 + 20 = 110 becomes 100 while 25 stays.
  const Case cases[] = {
      {10, 20, 5, INT_MIN, 15, 25},
      {10, INT_MAX, 5, INT_MIN, 15, INT_MAX},          // an open end stays open
      {10, INT_MAX - 2, 5, INT_MIN, 15, INT_MAX},      // saturates
      {10, 20, -15, INT_MIN, -5, 5},
      {10, INT_MAX, 5, 100, 15, 100},                  // the open end shifted, then capped
      {10, 20, 5, 100, 15, 25},
      {10, 90, 20, 100, 30, 100},
  };
  for (const auto& c : cases) {
    ProbeBehavior b("b", c.start, c.end, "e");
    if (c.maxEnd == INT_MIN) b.Shift(c.offset);
    else b.Shift(c.offset, c.maxEnd);
    EXPECT_EQ(b.GetStartFrame(), c.newStart) << c.start << ".." << c.end << " by " << c.offset;
    EXPECT_EQ(b.GetEndFrame(), c.newEnd) << c.start << ".." << c.end << " by " << c.offset;
  }
  ProbeBehavior b("b", 3, 9, "e");
  // Despite its name, the call sets the end to the given frame, with 0 as the lowest value: -4
  // gives 0, and 12 then raises the end again. The start of 3 does not hold the end back.
  b.ClampEndFrame(-4);
  EXPECT_EQ(b.GetEndFrame(), 0);
  b.ClampEndFrame(12);
  EXPECT_EQ(b.GetEndFrame(), 12);
}

TEST(BehaviorModelTest, CompareToOrdersByStartThenEnd) {
  // a and b share their start, so the ends 10 and 12 decide. b comes before c because 5 is less
  // than 6, although b ends later. a and d differ only in label and element, which do not count,
  // so they compare as equal.
  ProbeBehavior a("a", 5, 10, "e"), b("b", 5, 12, "e"), c("c", 6, 7, "e"), d("d", 5, 10, "x");
  EXPECT_EQ(a.CompareTo(b), -1);
  EXPECT_EQ(b.CompareTo(a), 1);
  EXPECT_EQ(b.CompareTo(c), -1);
  EXPECT_EQ(a.CompareTo(d), 0);
}

TEST(BehaviorModelTest, SetActiveRefreshesOrStopsIntoHide) {
  ProbeBehavior b("b", 0, 10, "e");
  // Switching off goes through Stop() once and leaves the state at Hide.
  b.SetActive(false, 3);
  EXPECT_EQ(b.stops, 1);
  EXPECT_EQ(b.GetState(), BehaviorState::Hide);
  b.SetActive(true, 4);
  EXPECT_EQ(b.refreshes, 1);
  // Switching on refreshes as a drag, not as play, and the state follows the refresh.
  EXPECT_EQ(b.lastRefresh, RefreshState::Drag);
  EXPECT_EQ(b.GetState(), BehaviorState::Drag);
}

// ---------------------------------------------------------------- composite

namespace {

std::unique_ptr<CompositeBehavior> composite(const json& subBehaviors) {
  // The frames 500 to 600 and the element id belong to the composite's own item. They are unlike
  // anything the children hold, so a value read from here and not from the children would show at
  // once.
  json item = {{"type", 99}, {"frame", 500}, {"endFrame", 600}, {"elementId", "ignored"}};
  // A null argument leaves the key out altogether, which is a different case from an empty list.
  if (!subBehaviors.is_null()) item["subBehaviors"] = subBehaviors;
  return std::make_unique<CompositeBehavior>(item);
}

// A composite of probes, for the order of the calls it passes on.
std::unique_ptr<CompositeBehavior> probes(Journal& journal) {
  auto group = std::make_unique<CompositeBehavior>();
  CompositeBehavior::Children children;
  // Between the two probes sits a behaviour that writes no journal, on another element. Calls
  // passed on must go past it, and queries by kind or element must tell it from its neighbours.
  children.push_back(std::make_unique<ProbeBehavior>("first", 0, 10, "a", &journal));
  children.push_back(std::make_unique<ShowElementBehavior>(0, 10, std::string("b")));
  children.push_back(std::make_unique<ProbeBehavior>("last", 5, 10, "a", &journal));
  group->SetSubBehaviors(std::move(children));
  // Works out the range from the children just set: 0 to 10 twice and 5 to 10 give 0 to 10.
  group->UpdateFrameRange();
  return group;
}

}  // namespace

TEST(CompositeBehaviorTest, RangeOverTheChildrenThatAreNotHides) {
  struct Case {
    json children;
    int start, end;
  };
  // The start is the smallest and the end the largest among the children that count, so 8 to 30
  // with 3 to 12 gives 3 to 30. A hide is left out, and so is an open end: INT_MAX beside an end
  // of 9 gives 9. If no child counts, the range is INT_MAX to 0, which holds no frame.
  const Case cases[] = {
      {json::array({{{"type", 9}, {"frame", 10}, {"endFrame", 20}}, {{"type", 1}, {"frame", 0}, {"endFrame", 50}}}), 10, 20},
      {json::array({{{"type", 1}, {"frame", 0}, {"endFrame", 50}}}), INT_MAX, 0},   // hides only
      {json::array(), INT_MAX, 0},
      {json::array({{{"type", 9}, {"frame", 4}, {"endFrame", INT_MAX}}, {{"type", 6}, {"frame", 8}, {"endFrame", 9}}}), 4, 9},
      {json::array({{{"type", 6}, {"frame", 8}, {"endFrame", 30}}, {{"type", 9}, {"frame", 3}, {"endFrame", 12}}}), 3, 30},
  };
  for (const auto& c : cases) {
    auto group = composite(c.children);
    EXPECT_EQ(group->GetStartFrame(), c.start) << c.children.dump();
    EXPECT_EQ(group->GetEndFrame(), c.end) << c.children.dump();
  }
}

TEST(CompositeBehaviorTest, AnswersWithItsFirstChild) {
  // The two children differ in code and element, so the answers show which of them was asked.
  auto group = composite(json::array({{{"type", 58}, {"elementId", "kid"}, {"targetId", "box"}},
                                      {{"type", 9}, {"elementId", "box"}}}));
  EXPECT_EQ(group->GetBehaviorType(), 58);
  // The name too is taken from the first child, here the look-at behaviour.
  EXPECT_EQ(group->GetName(), "看");
  EXPECT_EQ(group->GetElementId(), "kid");
  EXPECT_EQ(group->FirstSubBehavior()->GetBehaviorType(), 58);
  EXPECT_EQ(group->LastSubBehavior()->GetBehaviorType(), 9);

  auto shows = composite(json::array({{{"type", 9}, {"elementId", "box"}}}));
  EXPECT_EQ(shows->GetBehaviorType(), 9);   // not 99
}

TEST(CompositeBehaviorTest, WithoutChildrenItAnswers99AndNothing) {
  // A missing key, an empty list and a value that is no list are all treated as having no
  // children; none of them throws.
  for (const json& children : {json(), json::array(), json("not a list")}) {
    auto group = composite(children);
    EXPECT_EQ(group->GetBehaviorType(), 99);
    EXPECT_EQ(group->GetName(), "");
    EXPECT_EQ(group->GetElementId(), "");
    EXPECT_EQ(group->FirstSubBehavior(), nullptr);
    EXPECT_EQ(group->LastSubBehavior(), nullptr);
    EXPECT_EQ(group->FindLastSubBehavior<ShowElementBehavior>(), nullptr);
    // From here on the calls have no child to go to. They must do nothing and leave the list
    // empty.
    CoursewareBehavior::List list;
    group->Collect(RefreshState::Play, 0, list);
    group->Refresh(RefreshState::Play, 0);
    group->Stop(0);
    group->Pause();
    group->Resume();
    EXPECT_TRUE(list.empty());
  }
}

TEST(CompositeBehaviorTest, LogsAndSkipsUnknownChildrenAndKeepsItsId) {
  // Capturing starts before the composite is made, because the messages are logged while its
  // children are read.
  core::LogCapture log;
  auto group = std::make_unique<CompositeBehavior>(json{
      {"id", "grp"}, {"subBehaviors", json::array({{{"type", 9}}, {{"type", 8}}, {{"type", 1}}, {{"type", 5}}})}});
  EXPECT_EQ(group->GetId(), "grp");
  // The codes 9 and 1 are kept; 8 and 5 have no class and are dropped without spoiling the rest.
  EXPECT_EQ(group->GetSubBehaviors().size(), 2u);
  // The index is the place in the JSON list, not among the children kept: code 5 is reported at
  // index 3 although only two children were made.
  EXPECT_TRUE(log.contains("subBehavior is none. Type:8 Index:1"));
  EXPECT_TRUE(log.contains("subBehavior is none. Type:5 Index:3"));
}

// An unknown code is skipped, but an item whose code cannot be read at all stops the composite
// from being made. Here the type is missing, then given as text, then the item is no object. Text
// is not converted as it is for the frame keys, where "12" is accepted.
TEST(CompositeBehaviorTest, AChildWithoutAnIntegerTypeIsMalformed) {
  EXPECT_THROW(composite(json::array({{{"frame", 1}}})), ValueFormatError);
  EXPECT_THROW(composite(json::array({{{"type", "9"}}})), ValueFormatError);
  EXPECT_THROW(composite(json::array({7})), ValueFormatError);
}

TEST(CompositeBehaviorTest, PassesCallsOnInItsOrder) {
  Journal journal;
  auto group = probes(journal);
  EXPECT_EQ(group->GetStartFrame(), 0);
  EXPECT_EQ(group->GetEndFrame(), 10);

  CoursewareBehavior::List list;
  // Frame 7 lies within the ranges of all three children, the last of which starts at 5.
  group->Collect(RefreshState::Play, 7, list);
  EXPECT_EQ(journal, (Journal{"collect last", "collect first"}));   // last child first
  // Three entries against two in the journal: the show behaviour is collected as well but writes
  // nothing there.
  ASSERT_EQ(list.size(), 3u);                                        // the children, never the composite
  EXPECT_EQ(list[0], group->LastSubBehavior());
  EXPECT_EQ(std::count(list.begin(), list.end(), group.get()), 0);

  // Clears the collect entries, so that the next comparison sees the stops alone.
  journal.clear();
  group->Stop(7);
  EXPECT_EQ(journal, (Journal{"stop first", "stop last"}));         // first child first
  // The state is handed on unchanged, so the child is refreshed with Play as well.
  group->Refresh(RefreshState::Play, 7);
  auto* first = dynamic_cast<ProbeBehavior*>(group->FirstSubBehavior());
  EXPECT_EQ(first->refreshes, 1);
  EXPECT_EQ(first->lastRefresh, RefreshState::Play);

  group->Pause();
  group->Resume();
  // The child that cannot be paused is passed over and does not end the round.
  EXPECT_EQ(first->pauses, 1);   // the show behaviour between them is not pausable
  EXPECT_EQ(first->resumes, 1);
}

TEST(CompositeBehaviorTest, ChildQueriesByKindAndElement) {
  Journal journal;
  auto group = probes(journal);
  // Searched from the back: both probes match, and the one labelled "last" is returned.
  auto* last = group->FindLastSubBehavior<ProbeBehavior>();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->label, "last");
  // A kind that no child has gives null.
  EXPECT_EQ(group->FindLastSubBehavior<HideElementBehavior>(), nullptr);
  EXPECT_EQ(group->GetSubBehaviors<ProbeBehavior>().size(), 2u);
  // The kind is matched by cast, so asking for the base class returns all three children.
  EXPECT_EQ(group->GetSubBehaviors<CoursewareBehavior>().size(), 3u);
  EXPECT_EQ(group->GetSubBehaviors<ProbeBehavior>("a").size(), 2u);
  // Kind and element must both match. Element "b" belongs to the show behaviour, so no probe is
  // found for it, while the same id with the right kind gives one.
  EXPECT_EQ(group->GetSubBehaviors<ProbeBehavior>("b").size(), 0u);
  EXPECT_EQ(group->GetSubBehaviors<ShowElementBehavior>("b").size(), 1u);
}
