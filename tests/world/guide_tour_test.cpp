// The course-map tour: a step speaks its clip beside a level button built
// from the fixture package LevelButtons ("gkbtn" with the nine card
// children), with all eight card children on page 1, and ends after the
// clip's length or at once on a tap anywhere, putting back the state the
// shown child had (the previous step's for a button showing no card of
// the eight). The bubble takes the lower style above y 400; a missing clip
// or button ends the step at once; the closing animation runs on the queue.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "framework/sound/SoundService.h"
#include "framework/tasks/TaskCallBack.h"
#include "framework/tasks/TaskService.h"
#include "framework/ui/UIManager.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Time.h"
#include "platform/gui/Controller.h"
#include "platform/gui/Transition.h"
#include "platform/gui/UIElements.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIRoot.h"
#include "LevelButtonsPackage.h"
#include "support/EngineTest.h"
#include "ui/ViewCom/UI_GuideAni.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/guide/GuideAniMgr.h"
#include "world/guide/GuideAniTask.h"

namespace {

using States = std::array<int, 8>;   // c1 of the eight card children, in GuideAniTask::CardChildren order
constexpr const char* kClip = "Dialogs/单词魔卡";   // 0.6 s
// Must match the real length of kClip, since the end of an untapped step is measured against it.
constexpr double kClipSeconds = 0.6;
constexpr double kFrame = 1.0 / 30;

// A step finds its button in views by the card's id and takes the record from cards. The fixture
// fills both together, so a test can withhold the view, drop the record or dispose the button to
// see how the step copes.
class GuideTourTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    addGuidePackages();
    if (HasFatalFailure()) return;
    ASSERT_NE(GuideAniMgr::Instance().UI_GuideAni.get(), nullptr);
  }

  /// A level button for card `id` on the ui layer at (x, y), showing child `kind`, its children in `states`.
  gui::UIComponent* button(int id, float x, float y, int kind, const States& states, int testState = 0) {
    auto* made = dynamic_cast<gui::UIComponent*>(gui::UIPackage::createObject("LevelButtons", "gkbtn"));
    EXPECT_NE(made, nullptr);
    if (!made) return nullptr;
    UIManager::Instance().ui->addChild(*made);
    made->setXY(x, y);
    made->getController("c1")->setSelectedIndex(kind);
    for (int i = 0; i < 8; ++i) state(*made, GuideAniTask::CardChildren[i])->setSelectedIndex(states[i]);
    state(*made, "Test")->setSelectedIndex(testState);
    views[id] = made;
    // This entry keeps the record alive. A step does not, which is why resetting the entry later
    // makes the step report that the card is gone.
    cards[id] = record(id);
    return made;
  }
  static std::shared_ptr<MapNode> record(int id) {
    MapNode node;
    node.id = id;
    return ShareRecord(std::move(node));
  }
  // The child must exist in the button and be a component; nothing is checked here.
  static gui::Controller* state(gui::UIComponent& button, const char* child) {
    return dynamic_cast<gui::UIComponent*>(button.getChild(child))->getController("c1");
  }
  static States states(gui::UIComponent& button) {
    States out{};
    for (int i = 0; i < 8; ++i) out[i] = state(button, GuideAniTask::CardChildren[i])->selectedIndex();
    return out;
  }
  // The callback is counted for every step alike, so a test with two steps expects 2 in the end.
  std::shared_ptr<GuideAniTask> step(int id, const std::string& clip = kClip, const std::string& line = "这是单词魔卡") {
    return std::make_shared<GuideAniTask>(views, cards[id], line, clip, [this] { ++callbacks; });
  }
  /// A task after the steps: counts how often the queue reached it.
  void queueMarker() {
    std::make_shared<TaskCallBack>([this] { ++markerRuns; })->start();
  }
  ViewCom::UI_GuideAni& panel() { return *GuideAniMgr::Instance().UI_GuideAni.get(); }
  engine::AudioSource* voice() { return SoundService::Instance().m_audioSource.get(); }
  // The voice source may not exist yet when nothing has been spoken, hence the null check first.
  bool speaking() { return voice() && voice()->isPlaying(); }

  GuideAniTask::ViewMap views;
  std::map<int, std::shared_ptr<MapNode>> cards;
  int callbacks = 0;
  int markerRuns = 0;
};

TEST_F(GuideTourTest, StepHighlightsTheCardAndEndsByClipLengthOrTap) {
  struct Case {
    const char* what;
    double tapAt;   // seconds after the start; < 0: no tap
    double endsAt;
  };
  const Case cases[] = {
      {"by the clip's length", -1, kClipSeconds},
      {"by a tap anywhere", 0.2, 0.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // State is static and outlives a step. Clearing it makes each row prove that the 4 was read
    // from its own card.
    GuideAniTask::State = 0;
    callbacks = markerRuns = 0;
    // Page 3 is shown and the fourth state is 4, a value no other child has, so a State of 4 can
    // only come from the right child. The Test child's 2 differs from the highlight's 1, so
    // touching it would be noticed.
    gui::UIComponent* card = button(7, 300, 900, 3, {2, 3, 0, 4, 1, 2, 1, 0}, 2);
    auto task = step(7);
    task->start();
    queueMarker();

    EXPECT_EQ(task->view.get(), card);
    EXPECT_EQ(GuideAniTask::State, 4) << "the state of Scene, shown by c1 index 3";
    EXPECT_EQ(states(*card), States({1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(state(*card, "Test")->selectedIndex(), 2) << "the ability test's child is not one of the eight";
    EXPECT_EQ(panel().parent(), UIManager::Instance().top);
    EXPECT_EQ(panel().DialogueTxt1->text(), "这是单词魔卡");
    EXPECT_EQ(panel().DialogueTxt2->text(), "这是单词魔卡");
    EXPECT_EQ(panel().SH->selectedIndex(), 0);
    ASSERT_TRUE(speaking());
    EXPECT_EQ(voice()->clip()->name(), "单词魔卡");
    EXPECT_EQ(markerRuns, 0);

    const double start = engine::Time::time();
    // The 3 s limit lets a step that never ends fail at the assertion below instead of hanging the
    // test.
    while (!task->IsExit && engine::Time::time() - start < 3) {
      // The small margin absorbs rounding: six frames of 1/30 s may add up to slightly less than
      // 0.2. The tap lands at (20, 20), far from the card at (300, 900).
      if (c.tapAt >= 0 && engine::Time::time() - start >= c.tapAt - 1e-9) gui::UIRoot::inst().tap({20, 20});
      frames(1);
    }
    ASSERT_TRUE(task->IsExit);
    // Time moves in whole frames, so an end within two of them, about 0.067 s, counts as on time.
    EXPECT_NEAR(engine::Time::time() - start, c.endsAt, 2 * kFrame);
    // The children do not get their own old values back: the 2, 3, 0 and so on become the shown
    // child's 4.
    EXPECT_EQ(states(*card), States({4, 4, 4, 4, 4, 4, 4, 4})) << "State on all eight";
    EXPECT_EQ(panel().SH->selectedIndex(), 1);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(markerRuns, 1);
    if (c.tapAt >= 0) {
      EXPECT_FALSE(speaking()) << "a tap stops the sound";
    }
    // Thirty frames are a second, longer than the clip. In the tapped row a timer still running
    // would fire in this time and call back twice.
    frames(30);
    EXPECT_EQ(callbacks, 1) << "the clip's timer was cancelled";
    card->dispose();
  }
  EXPECT_FALSE(log.containsPart("执行了两次"));
}

TEST_F(GuideTourTest, ButtonShowingNoneOfTheEightGetsThePreviousStepsState) {
  gui::UIComponent* word = button(1, 300, 900, 0, {3, 0, 0, 0, 1, 0, 1, 0});
  // None of this button's states is 3, so the 3 expected at the end must have been carried over
  // from the first step.
  gui::UIComponent* test = button(2, 300, 1200, 8, {0, 2, 0, 4, 1, 0, 1, 0});
  step(1)->start();
  step(2)->start();
  // One tap ends only the step that is speaking. The next one starts within that tap and does not
  // take it as its own.
  gui::UIRoot::inst().tap({20, 20});
  EXPECT_EQ(states(*word), States({3, 3, 3, 3, 3, 3, 3, 3}));
  EXPECT_EQ(states(*test), States({1, 1, 1, 1, 1, 1, 1, 1})) << "the second step speaks";
  gui::UIRoot::inst().tap({20, 20});
  // Page 8 matches none of the eight children, so the second step leaves State as it was and
  // writes that value back.
  EXPECT_EQ(states(*test), States({3, 3, 3, 3, 3, 3, 3, 3})) << "the first step's State";
  EXPECT_EQ(callbacks, 2);
}

TEST_F(GuideTourTest, WaitingStepSpeaksWithItsBubbleOpenWhenThePreviousOneEnds) {
  button(1, 300, 900, 0, {1, 1, 1, 1, 1, 1, 1, 1});
  button(2, 300, 1200, 1, {1, 1, 1, 1, 1, 1, 1, 1});
  auto first = step(1);
  auto second = step(2, "Dialogs/短句魔卡", "这是短句魔卡");
  first->start();
  second->start();
  gui::UIRoot::inst().tap({20, 20});
  ASSERT_TRUE(first->IsExit);
  ASSERT_FALSE(second->IsExit);
  // The bubble is shared and SH is 1 once a step has closed it. The first step therefore has to
  // close it before the queue moves on, or it would shut the bubble the second has just opened.
  EXPECT_EQ(panel().SH->selectedIndex(), 0) << "the second step is speaking";
  EXPECT_EQ(panel().DialogueTxt1->text(), "这是短句魔卡");
  EXPECT_TRUE(speaking());
}

TEST_F(GuideTourTest, StepWithoutClipOrButtonEndsAtOnceChangingNothing) {
  struct Case {
    const char* what;
    const char* clip;
    int card;    // the card the step points at
    bool drop;   // the card's record is gone
    const char* logged;
  };
  const Case cases[] = {
      {"no clip", "Dialogs/没有这段", 1, false, "[GuideAniTask] no clip Sounds/Dialogs/没有这段"},
      {"no button for the card", kClip, 5, false, "[GuideAniTask] no button for card 5"},
      {"the card's record is gone", kClip, 1, true, "[GuideAniTask] the card is gone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    callbacks = markerRuns = 0;
    // The shown child's state is 3, so a State still at 2 proves that the step ended before
    // reading the card.
    GuideAniTask::State = 2;
    gui::UIComponent* card = button(1, 300, 900, 0, {3, 0, 4, 0, 1, 0, 1, 0});
    // Card 5 gets a record but no view, which separates a missing button from a missing card.
    cards[5] = record(5);
    auto task = step(c.card, c.clip);
    // The record goes after the step was made and before it starts, so the step has to look again
    // when it runs.
    if (c.drop) cards[c.card].reset();
    task->start();
    queueMarker();
    EXPECT_TRUE(task->IsExit);
    EXPECT_TRUE(log.contains(c.logged));
    EXPECT_EQ(states(*card), States({3, 0, 4, 0, 1, 0, 1, 0}));
    EXPECT_EQ(GuideAniTask::State, 2);
    EXPECT_FALSE(speaking());
    // The callback and the queue must go on even when nothing was spoken, or one missing clip
    // would stall the whole tour.
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(markerRuns, 1);
    card->dispose();
  }
}

TEST_F(GuideTourTest, ButtonGoneWhileSpeakingIsLeftAloneAndTheStepStillEnds) {
  gui::UIComponent* card = button(1, 300, 900, 0, {1, 1, 1, 1, 1, 1, 1, 1});
  auto task = step(1);
  task->start();
  // The clip goes on playing and its timer still ends the step, which must then skip putting
  // states back on the disposed button.
  card->dispose();
  ASSERT_TRUE(eng().runUntil([&] { return task->IsExit; }, 60));
  EXPECT_EQ(callbacks, 1);
}

TEST_F(GuideTourTest, BubbleStyleFlipsBetweenY399And400AndSlidesBesideTheCard) {
  struct Case {
    float y;
    int reverse;
    bool upperStyle;   // c1 drawn, c2 at 0 (else the other way round)
  };
  // The last row shows that y is cut to a whole number, not rounded: 400.9 counts as 400, and the
  // window ends at 400, not 401.
  const Case cases[] = {{399, 1, false}, {400, 0, true}, {400.9f, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    gui::UIComponent* card = button(1, 100.7f, c.y, 0, {1, 1, 1, 1, 1, 1, 1, 1});
    // A single draw could be right by luck, so each style is drawn twelve times. Show is called
    // directly here, without a task or a voice.
    for (int round = 0; round < 12; ++round) {   // the page is drawn at random: never 0, never past the end
      GuideAniMgr::Instance().Show(card, "line");
      EXPECT_EQ(panel().Reverse->selectedIndex(), c.reverse);
      gui::Controller* drawn = c.upperStyle ? panel().c1 : panel().c2;
      gui::Controller* other = c.upperStyle ? panel().c2 : panel().c1;
      // The controller not in use must be put back to 0 on every Show, or a page drawn for an
      // earlier card would stay visible.
      EXPECT_EQ(other->selectedIndex(), 0);
      EXPECT_GE(drawn->selectedIndex(), 1);
      EXPECT_LT(drawn->selectedIndex(), drawn->pageCount());
    }
    frames(20);   // the 0.5 s slide, started by the last Show
    // The x of 100.7 is cut to 100 before a quarter of the card's width is added, so a card 200
    // wide would give 150.
    EXPECT_FLOAT_EQ(panel().window->x(), 100 + 0.25f * card->width());
    EXPECT_FLOAT_EQ(panel().window->y(), std::trunc(c.y));
    card->dispose();
  }
}

TEST_F(GuideTourTest, ClosingAnimationShowsEndAniAndHoldsTheQueueUntilItsEnd) {
  ViewCom::UI_GuideAni& ui = panel();
  ASSERT_NE(ui.EndAni, nullptr);
  ASSERT_NE(ui.EndAni->t0, nullptr);
  // Hidden beforehand, so that finding it visible later shows that PlayEndAniStart turned it on.
  ui.EndAni->setVisible(false);
  GuideAniMgr::Instance().Show(button(1, 300, 900, 0, {1, 1, 1, 1, 1, 1, 1, 1}), "line");
  GuideAniMgr::Instance().PlayEndAniStart();
  // The marker stands behind the closing animation. It stays at 0 while t0 plays and runs once the
  // 0.6 s are over.
  queueMarker();
  EXPECT_TRUE(ui.EndAni->visible());
  EXPECT_TRUE(ui.EndAni->t0->playing());
  EXPECT_EQ(markerRuns, 0);
  ASSERT_TRUE(eng().runUntil([&] { return markerRuns == 1; }, 60));
  EXPECT_NEAR(ui.EndAni->t0->duration(), 0.6, 1e-6);
  // The animation's end leaves the panel up, so it takes Hide() to remove it from its layer.
  GuideAniMgr::Instance().Hide();
  EXPECT_EQ(ui.parent(), nullptr);
}

}  // namespace
