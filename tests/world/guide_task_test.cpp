// Coach marks: a GuideTask, opaque or not, with its key already set or its
// target tapped while it waits behind another task, passes the queue on
// exactly once and shows the frame only when it really runs; the frame
// slides onto the target and takes the tap only when opaque. Also the two
// key sequences.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/tasks/TaskBase.h"
#include "framework/tasks/TaskCallBack.h"
#include "framework/ui/UIManager.h"
#include "platform/engine/Settings.h"
#include "platform/gui/UIComponent.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIRoot.h"
#include "LevelButtonsPackage.h"
#include "support/EngineTest.h"
#include "ui/ViewCom/UI_Guide.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/guide/GuideMgr.h"
#include "world/guide/GuideTask.h"
#include "world/guide/GuideTaskCameraEnum.h"
#include "world/guide/GuideTaskEnum.h"

namespace {

/// Holds the queue until released.
class Blocker : public TaskBase {
 public:
  // Doing nothing means the task never exits by itself. Tasks started after it wait until the test
  // calls exit().
  void run() override {}
};

// Each test puts buttons on the ui layer, starts tasks on the shared queue and taps through the
// root, so a tap meets either the guide's frame or the button beneath it. The counters then tell
// who got the tap and how often the queue moved on.
class GuideTaskTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    addGuidePackages();
    // A fatal assertion inside a helper returns only from that helper, so SetUp has to check for
    // it and stop by itself.
    if (HasFatalFailure()) return;
    ASSERT_NE(GuideMgr::Instance().UI_Guide.get(), nullptr);
  }

  /// A button on the ui layer that counts its own clicks.
  gui::UIComponent* target(float x, float y) {
    auto* made = dynamic_cast<gui::UIComponent*>(gui::UIPackage::createObject("LevelButtons", "cardbtn"));
    EXPECT_NE(made, nullptr);
    UIManager::Instance().ui->addChild(*made);
    made->setXY(x, y);
    // All buttons of a test add to the same counter, so a test with several targets can't tell
    // them apart by it.
    made->onClick().add(gui::EventHandler([this](gui::EventContext&) { ++targetClicks; }));
    return made;
  }
  ViewCom::UI_Guide& panel() { return *GuideMgr::Instance().UI_Guide.get(); }
  bool shown() { return panel().parent() == UIManager::Instance().top; }
  // Started behind a step, the marker runs only after that step has handed the queue on. A count
  // of 0 means the step still holds it, and 2 would mean it was passed on twice.
  void queueMarker() { std::make_shared<TaskCallBack>([this] { ++markerRuns; })->start(); }
  void expectQueueIntact() {
    // The two fragments are the log's words for a task that ran twice and for a damaged queue
    // order.
    EXPECT_FALSE(log.containsPart("执行了两次"));
    EXPECT_FALSE(log.containsPart("导致队列顺序损坏"));
  }

  int targetClicks = 0;
  int markerRuns = 0;
};

TEST_F(GuideTaskTest, EveryKindOfStepPassesTheQueueOnExactlyOnce) {
  struct Case {
    const char* what;
    bool opaque;
    const char* stored;        // the key's text before the step is made; nullptr: none
    bool tapWhileWaiting;
    bool shows;                // the frame appears when the step's turn comes
  };
  // The last two rows differ only in opacity. A tap on the waiting target finishes a step that is
  // not opaque, while an opaque one ignores it and still shows its frame when its turn comes.
  const Case cases[] = {
      {"opaque", true, nullptr, false, true},
      {"not opaque", false, nullptr, false, true},
      {"opaque, key set", true, "guided", false, false},
      {"not opaque, key set", false, "guided", false, false},
      {"not opaque, tapped while waiting", false, nullptr, true, false},
      {"opaque, tapped while waiting", true, nullptr, true, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every row gets its own key, coach0 to coach5. With a shared key, the text stored by the
    // first row would make the later ones skip their frame.
    const std::string key = "coach" + std::to_string(n++);
    if (c.stored) engine::Settings::setString(key, c.stored);
    markerRuns = targetClicks = 0;
    gui::UIComponent* button = target(300, 900);

    auto blocker = std::make_shared<Blocker>();
    // The blocker must start first, otherwise the step would run at once and there would be no
    // waiting phase to tap in.
    blocker->start();
    auto step = std::make_shared<GuideTask>(button, key, c.opaque);
    step->start();
    queueMarker();
    if (c.tapWhileWaiting) gui::UIRoot::inst().tapObject(*button);
    EXPECT_FALSE(shown()) << "nothing shows before the step's turn";
    // Leaving the blocker runs the step within this call, so the checks below need no frame in
    // between.
    blocker->exit();

    EXPECT_EQ(shown(), c.shows);
    EXPECT_EQ(step->IsExit, !c.shows);
    EXPECT_EQ(markerRuns, c.shows ? 0 : 1);
    if (c.shows) {
      EXPECT_EQ(panel().window->touchable(), c.opaque) << "the frame takes the tap only when opaque";
      // Twenty frames at 30 a second are about 0.67 s, enough for the slide to finish before its
      // end position is compared.
      frames(20);   // the frame's 0.5 s slide
      EXPECT_FLOAT_EQ(panel().window->x(), 300);
      EXPECT_FLOAT_EQ(panel().window->y(), 900);
      EXPECT_FLOAT_EQ(panel().window->width(), button->width());
      EXPECT_FLOAT_EQ(panel().window->height(), button->height());
      // In the last row the target was already clicked once while waiting, so only the difference
      // counts: 1 - 1 = 0 for the opaque frame.
      const int clicksBefore = targetClicks;
      gui::UIRoot::inst().tapObject(*button);
      EXPECT_EQ(targetClicks - clicksBefore, c.opaque ? 0 : 1) << "who took the tap";
      EXPECT_TRUE(step->IsExit);
      EXPECT_FALSE(shown());
      EXPECT_EQ(markerRuns, 1);
    }
    EXPECT_EQ(engine::Settings::getString(key), c.stored ? c.stored : GuideTask::GuidedValue);
    // The step is over, so one more tap on its target must not pass the queue on again.
    gui::UIRoot::inst().tapObject(*button);
    frames(2);
    EXPECT_EQ(markerRuns, 1);
    // The next row puts its button at the same place, so this one has to go or the two would
    // overlap.
    button->dispose();
  }
  expectQueueIntact();
}

TEST_F(GuideTaskTest, NextStepShowsItsFrameWhenThePreviousOneIsTapped) {
  gui::UIComponent* first = target(100, 300);
  gui::UIComponent* second = target(600, 1400);
  auto one = std::make_shared<GuideTask>(first, GuideTaskEnum::t0(), false);
  auto two = std::make_shared<GuideTask>(second, GuideTaskEnum::t1(), true);
  one->start();
  two->start();
  // The first step is not opaque, so the tap goes through to the button and ends it; the second
  // step starts inside the same call.
  gui::UIRoot::inst().tapObject(*first);
  EXPECT_TRUE(one->IsExit);
  EXPECT_FALSE(two->IsExit);
  // Both steps use one panel. If the first step hid it after handing the queue on, the second
  // step's frame would vanish again.
  EXPECT_TRUE(shown()) << "the second step's frame";
  EXPECT_TRUE(panel().window->touchable());
  frames(20);
  gui::UIRoot::inst().tapObject(*second);
  EXPECT_TRUE(two->IsExit);
  EXPECT_FALSE(shown());
  // The literal texts pin what t0() and t1() yield, since these keys are what a device has stored.
  EXPECT_EQ(engine::Settings::getString("0"), "guided");
  EXPECT_EQ(engine::Settings::getString("1"), "guided");
  expectQueueIntact();
}

TEST_F(GuideTaskTest, WaitingStepTappedWhileAnotherShowsLeavesThatStepsFrame) {
  gui::UIComponent* shownTarget = target(100, 300);
  gui::UIComponent* waitingTarget = target(600, 1400);
  auto showing = std::make_shared<GuideTask>(shownTarget, "a", true);
  auto waiting = std::make_shared<GuideTask>(waitingTarget, "b", false);
  showing->start();
  waiting->start();
  queueMarker();
  frames(20);
  // This target lies away from the frame, so the tap reaches it. Its step records the key at once,
  // long before its turn.
  gui::UIRoot::inst().tapObject(*waitingTarget);
  EXPECT_EQ(engine::Settings::getString("b"), "guided");
  EXPECT_TRUE(shown()) << "the opaque step still needs its frame to be tapped";
  gui::UIRoot::inst().tapObject(*shownTarget);
  EXPECT_TRUE(showing->IsExit);
  // The waiting step gets its turn within this tap, finds itself done and passes straight on to
  // the marker without showing a frame.
  EXPECT_TRUE(waiting->IsExit);
  EXPECT_EQ(markerRuns, 1);
  EXPECT_FALSE(shown());
  expectQueueIntact();
}

TEST_F(GuideTaskTest, StepWhoseTargetWentAwayEndsWhenItsTurnComes) {
  gui::UIComponent* button = target(300, 900);
  auto blocker = std::make_shared<Blocker>();
  blocker->start();
  auto step = std::make_shared<GuideTask>(button, "gone", false);
  step->start();
  queueMarker();
  // The target goes while the step is still queued. The step must notice this on its turn and
  // exit, or everything behind it would wait forever.
  button->dispose();
  blocker->exit();
  EXPECT_TRUE(step->IsExit);
  EXPECT_EQ(markerRuns, 1);
  EXPECT_FALSE(shown());
  EXPECT_TRUE(log.contains("[GuideTask] gone: the target is gone"));
}

TEST_F(GuideTaskTest, CoachMarkFrameCallsBackOnlyWhenShownWithACallback) {
  gui::UIComponent* button = target(300, 900);
  int called = 0;
  GuideMgr::Instance().Show(button, [&] { ++called; });
  frames(20);
  gui::UIRoot::inst().tapObject(*button);
  EXPECT_EQ(called, 1);
  EXPECT_EQ(targetClicks, 0);
  // Without a callback the frame lets the tap through to the button, and it stays up afterwards,
  // so Hide() has to be called.
  GuideMgr::Instance().Show(button, nullptr);
  gui::UIRoot::inst().tapObject(*button);
  EXPECT_EQ(called, 1);
  EXPECT_EQ(targetClicks, 1);
  GuideMgr::Instance().Hide();
  EXPECT_FALSE(shown());
}

template <class Sequence>
void expectSequence(const std::string& prefix) {
  // The named keys come first (whichever is used first), then the counter starts over.
  EXPECT_EQ(Sequence::Index(), prefix + "0");
  EXPECT_EQ(Sequence::t0(), prefix + "0");
  EXPECT_EQ(Sequence::t1(), prefix + "1");
  EXPECT_EQ(Sequence::t2(), prefix + "2");
  EXPECT_EQ(Sequence::t3(), prefix + "3");
  EXPECT_EQ(Sequence::t4(), prefix + "4");
  EXPECT_EQ(Sequence::Index(), prefix + "1");
  EXPECT_EQ(Sequence::Index(), prefix + "2");
}

TEST_F(GuideTaskTest, KeySequences) {
  expectSequence<GuideTaskEnum>("");
  // The prefix keeps these keys, c_0 and on, from meeting the plain numbers in the one settings
  // store.
  expectSequence<GuideTaskCameraEnum>("c_");
}

}  // namespace
