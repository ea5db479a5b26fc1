// The screen bubble on the simulated clock: lines spoken one after another,
// each shown for its speech's length, then the callback; a touch ending a
// line and its sound with the next at once; a line without speech; speech
// that arrives after a touch; a line whose bubble left the stage while it
// waited; a second end of a line; the bubble's opacity by page; the two
// forms of Start and visibility; StopAll.
//
// Speech comes from the hub's local cache: each line's clip is written as
// "recording/<line>.wav" in a fresh persistent folder, so its length is
// known; a line with no file has no synthesis service to ask and gets no clip.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "framework/sound/SoundService.h"
#include "framework/tasks/TaskService.h"
#include "framework/ui/UIManager.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Time.h"
#include "platform/gui/TextMetrics.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIRoot.h"
#include "speech/WavUtility.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/dialogue/DialogueMgr.h"
#include "world/dialogue/DialogueTask.h"

namespace {

constexpr double kFrame = 1.0 / 30;

// Holds the queue until released: what a line waits behind.
class HoldTask : public TaskBase {};

class DialogueBubbleTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::AppEnvironment::setPersistentDataPath(data.path());
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
    speech("apple", 0.5);
    speech("banana split", 1.0);
    speech("cherry", 0.7);
  }

  void speech(const std::string& line, double seconds) {
    auto clip = engine::AudioClip::create(line, static_cast<int>(seconds * 8000), 1, 8000);
    const std::vector<std::uint8_t> wav = WavUtility::FromAudioClip(*clip);
    data.write("recording/" + line + ".wav", std::string(wav.begin(), wav.end()));
  }

  DialogueMgr& mgr() { return DialogueMgr::Instance(); }
  ViewCom::UI_DialoguePop& pop() { return *mgr().UI_DialoguePop(); }
  bool shown() { return pop().c1->selectedPage() == "显示"; }
  std::string line() { return shown() ? pop().Content->text() : ""; }
  bool sounding() {
    engine::AudioSource* source = SoundService::Instance().m_audioSource.get();
    return source && source->isPlaying();
  }
  void touch() {
    gui::UIRoot::inst().touchBegin({20, 20});
    gui::UIRoot::inst().touchEnd({20, 20});
  }
  /// Steps frames until `line()` differs from `now` (at most `seconds`); true when it changed.
  bool runWhileShowing(const std::string& now, double seconds = 5) {
    return eng().runUntil([&] { return line() != now; }, static_cast<int>(seconds / kFrame) + 2);
  }

  TempFolder data;
};

TEST_F(DialogueBubbleTest, BubbleStartsOnTheTopLayerOnItsHiddenPageAndIsOpaqueExactlyWhileShown) {
  ASSERT_NE(mgr().UI_DialoguePop(), nullptr);
  EXPECT_EQ(pop().c1->selectedPage(), "隐藏");
  EXPECT_FALSE(pop().opaque());
  EXPECT_EQ(pop().parent(), UIManager::Instance().top);
  EXPECT_FLOAT_EQ(pop().x(), 500);
  EXPECT_FLOAT_EQ(pop().y(), 800);
  // Opaque exactly while "显示" is the page, whichever way the page moves.
  struct Case {
    const char* page;
    bool opaque;
  };
  for (const Case& c : {Case{"显示", true}, Case{"隐藏", false}, Case{"显示", true}, Case{"隐藏", false}}) {
    pop().c1->setSelectedPage(c.page);
    EXPECT_EQ(pop().opaque(), c.opaque) << c.page;
  }
}

TEST_F(DialogueBubbleTest, ThreeLinesEachLastTheirSpeechThenTheCallbackRuns) {
  const std::vector<std::string> lines{"apple", "banana split", "cherry"};
  const std::vector<double> lengths{0.5, 1.0, 0.7};
  double calledAt = -1;
  std::string shownAtCallback = "unset";
  mgr().Start(lines, [&] {
    calledAt = engine::Time::time();
    shownAtCallback = line();
  });

  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    ASSERT_EQ(line(), lines[i]) << "the next line shows as soon as the one before ends";
    EXPECT_TRUE(pop().opaque());
    EXPECT_TRUE(log.containsPart("m_content:" + lines[i]));
    // The bubble fits the line: its width is the width of its text, not the field's first width.
    EXPECT_FLOAT_EQ(pop().Content->width(),
                    gui::TextMetrics::measure(lines[i], pop().Content->textFormat()));
    EXPECT_LT(pop().Content->width(), pop().Content->initWidth());

    ASSERT_TRUE(eng().runUntil([&] { return sounding(); }, 30)) << "the speech plays";
    const double soundAt = engine::Time::time();
    ASSERT_TRUE(runWhileShowing(lines[i]));
    const double lasted = engine::Time::time() - soundAt;
    EXPECT_GE(lasted, lengths[i] - 1e-4);
    EXPECT_LT(lasted, lengths[i] + 2 * kFrame);
    if (i + 1 < lines.size()) {
      EXPECT_LT(calledAt, 0) << "the callback waits for the last line";
    }
  }
  EXPECT_GT(calledAt, 0);
  EXPECT_EQ(shownAtCallback, "") << "the callback runs once the last line is hidden";
  EXPECT_EQ(TaskService::Instance().task, nullptr);
  EXPECT_FALSE(pop().opaque());
}

TEST_F(DialogueBubbleTest, ATouchEndsTheLineAndItsSoundAndTheNextBeginsAtOnce) {
  int called = 0;
  mgr().Start(std::vector<std::string>{"banana split", "apple"}, [&] { ++called; });
  ASSERT_TRUE(eng().runUntil([&] { return sounding(); }, 30));
  frames(3);
  touch();
  EXPECT_EQ(line(), "apple") << "the next line, inside the touch";
  EXPECT_FALSE(sounding()) << "the touched line's sound stops";
  EXPECT_TRUE(log.containsPart("Stop-->"));

  // The touched line's timer is gone: it neither ends the next line early nor ends anything twice.
  ASSERT_TRUE(eng().runUntil([&] { return sounding(); }, 30));
  const double soundAt = engine::Time::time();
  ASSERT_TRUE(runWhileShowing("apple"));
  EXPECT_GE(engine::Time::time() - soundAt, 0.5 - 1e-4);
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(log.containsPart("执行了两次结束任务"));
}

TEST_F(DialogueBubbleTest, ALineWithoutSpeechEndsWhenTheHubAnswers) {
  int called = 0;
  mgr().Start(std::vector<std::string>{"no such clip", "apple"}, [&] { ++called; });
  EXPECT_EQ(line(), "no such clip");
  ASSERT_TRUE(runWhileShowing("no such clip", 1));
  EXPECT_EQ(line(), "apple");
  EXPECT_FALSE(log.containsPart("执行了两次结束任务"));
  ASSERT_TRUE(runWhileShowing("apple"));
  EXPECT_EQ(called, 1);
}

// The line is held alive here, as anything else might hold it, so the late answer does reach it.
TEST_F(DialogueBubbleTest, SpeechArrivingAfterATouchPlaysNothing) {
  auto task = DialogueTask::Create("apple", &pop());
  task->start();
  touch();   // before the hub answers (it never answers inside the call)
  EXPECT_EQ(line(), "");
  ASSERT_TRUE(task->IsExit);
  EXPECT_FALSE(eng().runUntil([&] { return sounding(); }, 30)) << "the late clip is not played";
  EXPECT_EQ(line(), "");
  EXPECT_FALSE(log.containsPart("执行了两次结束任务"));
}

TEST_F(DialogueBubbleTest, ALineWhoseBubbleLeftTheStageWhileItWaitedFinishesAtOnceInItsTurn) {
  auto hold = std::make_shared<HoldTask>();
  hold->start();
  int called = 0;
  mgr().Start("apple", [&] { ++called; });
  auto after = std::make_shared<HoldTask>();
  after->start();

  UIManager::Instance().remove(&pop());
  UIManager::Instance().add(&pop(), EUIDepth::top);
  frames(5);
  hold->exit();
  EXPECT_EQ(called, 1) << "the line let the queue go on";
  EXPECT_EQ(TaskService::Instance().task, after) << "and the task behind it runs";
  EXPECT_EQ(line(), "") << "nothing was shown";
  EXPECT_FALSE(log.containsPart("run-->"));
  EXPECT_FALSE(eng().runUntil([&] { return sounding(); }, 30)) << "nothing was spoken";
  EXPECT_FALSE(log.containsPart("执行了两次结束任务"));
  after->exit();
}

TEST_F(DialogueBubbleTest, TheBubbleLeavingTheStageEndsTheShownLine) {
  int called = 0;
  mgr().Start(std::vector<std::string>{"banana split", "apple"}, [&] { ++called; });
  ASSERT_TRUE(eng().runUntil([&] { return sounding(); }, 30));
  UIManager::Instance().remove(&pop());
  EXPECT_FALSE(sounding());
  EXPECT_EQ(called, 1) << "both lines heard the bubble go";
  EXPECT_EQ(TaskService::Instance().task, nullptr);
  frames(60);
  EXPECT_FALSE(log.containsPart("执行了两次结束任务"));
}

// A line ends once: a later Stop or exit of a finished line neither ends the line now shown nor skips a task.
TEST_F(DialogueBubbleTest, AnEndedLineNeverReleasesTheQueueAgain) {
  auto first = DialogueTask::Create("apple", &pop());
  auto second = DialogueTask::Create("cherry", &pop());
  auto hold = std::make_shared<HoldTask>();
  first->start();
  second->start();
  hold->start();
  touch();
  ASSERT_TRUE(first->IsExit);
  ASSERT_EQ(line(), "cherry");

  first->Stop();
  EXPECT_EQ(line(), "cherry");
  first->exit();
  EXPECT_TRUE(log.containsPart("DialogueTask::执行了两次结束任务."));
  EXPECT_EQ(line(), "cherry");
  EXPECT_FALSE(second->IsExit);
  EXPECT_FALSE(hold->IsExit);
  EXPECT_EQ(TaskService::Instance().task, second);
  touch();
  EXPECT_EQ(TaskService::Instance().task, hold);
  hold->exit();
}

TEST_F(DialogueBubbleTest, OneLineShowsTheBubbleTheListLeavesVisibilityAlone) {
  pop().setVisible(false);
  mgr().Start(std::vector<std::string>{"apple"}, nullptr);
  EXPECT_FALSE(pop().visible());
  EXPECT_EQ(line(), "apple") << "the line runs all the same";
  touch();
  mgr().Start("cherry", nullptr);
  EXPECT_TRUE(pop().visible());
  pop().setVisible(true);
  mgr().Start(std::vector<std::string>{"apple"}, nullptr);
  EXPECT_TRUE(pop().visible());
}

TEST_F(DialogueBubbleTest, StopAllDropsWaitingTasksAndHidesTheBubbleButTheShownLineEndsByItself) {
  int called = 0;
  mgr().Start(std::vector<std::string>{"apple", "cherry"}, [&] { ++called; });
  auto other = std::make_shared<HoldTask>();
  other->start();
  mgr().StopAll();
  EXPECT_FALSE(pop().visible());
  EXPECT_EQ(TaskService::Instance().getTaskLength(), 0) << "another subsystem's waiting task goes too";
  EXPECT_EQ(line(), "apple") << "the line being spoken goes on";
  ASSERT_TRUE(runWhileShowing("apple"));
  EXPECT_EQ(TaskService::Instance().task, nullptr);
  EXPECT_EQ(called, 0);
  EXPECT_FALSE(other->IsExit);
}

}  // namespace
