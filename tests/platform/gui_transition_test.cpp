// Transition timing: however a transition is played, stopped and played
// again (also from its own completion callback), it advances once per
// frame; label hooks run once per round where the play passes the label;
// a paused transition keeps its elapsed time. The engine steps 1/32 s so
// that 32 steps make exactly one second.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/engine/Engine.h"
#include "platform/gui/Transition.h"
#include "platform/gui/UIComponent.h"
#include "platform/gui/UIRuntime.h"

namespace {

class GuiTransitionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::EngineOptions options;
    // 1/32 has an exact binary form, so adding it up brings no rounding and frame counts can be
    // checked to the frame.
    options.simulatedStep = 1.0 / 32.0;
    m_engine = std::make_unique<engine::Engine>(options);
    auto& component = gui::UIRuntime::instance().adopt(std::make_unique<gui::UIComponent>());
    // The stop label falls on frame 8 exactly (0.25 x 32), while hold falls between frames 9 and
    // 10 (0.3 x 32 = 9.6).
    transition = &component.addTransition("t", 1.0f, {{"start", 0.0f}, {"stop", 0.25f}, {"hold", 0.3f}, {"end", 1.0f}});
  }
  void TearDown() override {
    // Destroying the engine has to release the component as well; an object still registered after
    // that fails the test as a leak.
    m_engine.reset();
    EXPECT_EQ(core::ObjectRegistry::instance().liveCount(), 0u);
  }
  void frames(int n) { m_engine->runFrames(n); }
  // Records the elapsed time at every call of the hook on `label`.
  void record(const char* label) {
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(transition->setHook(label, [this] { hookTimes.push_back(transition->elapsed()); }));
  }

  std::vector<float> hookTimes;

  // Borrowed from the component, so it must not be used once the engine has been torn down.
  gui::Transition* transition = nullptr;
  int completions = 0;

 private:
  std::unique_ptr<engine::Engine> m_engine;
};

TEST_F(GuiTransitionTest, AReplayFromTheCompletionCallbackRunsAtNormalSpeed) {
  // The lambda refers to itself by reference, so the variable has to stay alive for as long as
  // frames run.
  std::function<void()> replay = [this, &replay] {
    ++completions;
    transition->play(replay);
  };
  transition->play(replay);
  frames(320);
  // If a replay added a second entry beside the first, time would run faster with every round and
  // there would be more than ten completions.
  EXPECT_EQ(completions, 10) << "ten seconds of a one-second transition";
}

TEST_F(GuiTransitionTest, PlayingAgainRestartsTheOneEntry) {
  struct Case {
    const char* what;
    std::function<void(gui::Transition&, std::function<void()>)> again;
  };
  const Case cases[] = {
      {"stop then play in one frame", [](gui::Transition& t, std::function<void()> done) { t.stop(); t.play(done); }},
      {"play while playing", [](gui::Transition& t, std::function<void()> done) { t.play(done); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    completions = 0;
    // This first play has no callback, so a completion counted below belongs to the second play.
    transition->play();
    frames(8);
    c.again(*transition, [this] { ++completions; });
    // The second play starts from zero and needs 32 frames; the 8 frames already played must not
    // shorten it.
    frames(31);
    EXPECT_EQ(completions, 0) << "a doubled entry would have completed after 16 frames";
    frames(1);
    EXPECT_EQ(completions, 1);
    // Two more seconds show that no leftover entry completes a second time.
    frames(64);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(transition->playing());
  }
}

// The expected times are on one clock that runs on through the delay and the rounds. A label at
// 0.25 after a delay of 0.5 is met at 0.75; played backwards it is met at 1 - 0.25 = 0.75; in
// three rounds it is met at 0.25, 1.25 and 2.25.
TEST_F(GuiTransitionTest, AHookRunsOncePerRoundWhereThePlayPassesItsLabel) {
  struct Case {
    const char* what;
    const char* label;
    bool reverse;
    int times;
    float delay;
    int frames;
    std::vector<float> at;   // elapsed time (delay included) at each call
  };
  const Case cases[] = {
      {"once", "stop", false, 1, 0, 64, {0.25f}},
      {"after a delay", "stop", false, 1, 0.5f, 64, {0.75f}},
      {"backwards: at duration - label", "stop", true, 1, 0, 64, {0.75f}},
      {"each round of three", "stop", false, 3, 0, 160, {0.25f, 1.25f, 2.25f}},
      {"each round of an endless loop", "stop", false, -1, 0, 96, {0.25f, 1.25f, 2.25f}},
      {"a label at the start", "start", false, 2, 0, 96, {0.0f, 1.0f}},
      {"a label at the end, before the completion", "end", false, 1, 0, 64, {1.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hookTimes.clear();
    record(c.label);
    std::vector<float> completedAfter;
    // Copies the hook times at the moment of completion, so a hook that ran only afterwards would
    // be missing from the copy.
    auto done = [&] { completedAfter = hookTimes; };
    if (c.reverse) {
      transition->playReverse(done, c.times, c.delay);
    } else {
      transition->play(done, c.times, c.delay);
    }
    frames(c.frames);
    // The endless case would otherwise still be playing when the next case begins.
    transition->stop();
    // Has to stop on a mismatch, because the loop below indexes both lists.
    ASSERT_EQ(hookTimes.size(), c.at.size());
    for (std::size_t i = 0; i < c.at.size(); ++i) EXPECT_FLOAT_EQ(hookTimes[i], c.at[i]) << "call " << i;
    // An endless loop has no completion, so there is no copy to check.
    if (c.times > 0) {
      EXPECT_EQ(completedAfter.size(), c.at.size()) << "every hook ran before the completion";
    }
    // A null hook removes the recorder, so it does not add times to the next case, which may use
    // another label.
    transition->setHook(c.label, nullptr);
  }
}

// Forty frames are enough for a play of 32 to end, so the two plays pass the label once each. An
// unknown label is refused with false, while clearing the hook of a known one reports success.
TEST_F(GuiTransitionTest, HooksStayAcrossPlaysAndRefuseUnknownLabels) {
  record("stop");
  transition->play();
  frames(40);
  transition->play();
  frames(40);
  EXPECT_EQ(hookTimes.size(), 2u);
  EXPECT_FALSE(transition->setHook("nowhere", [] {}));
  ASSERT_TRUE(transition->setHook("stop", nullptr));
  transition->play();
  frames(40);
  EXPECT_EQ(hookTimes.size(), 2u) << "removed";
}

TEST_F(GuiTransitionTest, APauseKeepsTheElapsedTimeUntilResumed) {
  transition->play([this] { ++completions; });
  frames(8);
  transition->setPaused(true);
  EXPECT_TRUE(transition->paused());
  // Paused is a state within playing, not the end of it.
  EXPECT_TRUE(transition->playing());
  frames(100);
  EXPECT_FLOAT_EQ(transition->elapsed(), 0.25f);
  EXPECT_EQ(completions, 0);
  transition->setPaused(false);
  // Eight of the 32 frames ran before the pause, so completion is due on the 24th frame after it.
  frames(23);
  EXPECT_EQ(completions, 0) << "the remaining 24 frames are still to run";
  frames(1);
  EXPECT_EQ(completions, 1);

  transition->setPaused(true);
  EXPECT_FALSE(transition->paused()) << "nothing to pause once it has ended";
  transition->play();
  // Pauses before a frame has run, so the play that follows has to clear the flag itself.
  transition->setPaused(true);
  transition->play();
  EXPECT_FALSE(transition->paused()) << "a new play runs";
}

TEST_F(GuiTransitionTest, AHookThatPausesHoldsAtTheLabelUntilResumed) {
  // The way a telescope holds at a label until it is told to go on. The
  // label lies between frames (at 0.3 s): the hold is at the label itself.
  bool hold = true;
  int held = 0;
  transition->setHook("hold", [&] {
    ++held;
    // The hook reads the variable when it runs, so the test decides by changing it whether the
    // label holds or lets the play through.
    transition->setPaused(hold);
  });
  transition->play([this] { ++completions; });
  frames(200);
  EXPECT_EQ(held, 1);
  // The frame that passes the label would end at 10/32 = 0.3125. The time has to stop at 0.3, with
  // the rest of that frame dropped.
  EXPECT_FLOAT_EQ(transition->elapsed(), 0.3f) << "held exactly at the label";
  EXPECT_EQ(completions, 0);

  hold = false;
  transition->setPaused(false);
  // From 0.3 on, 22 frames reach 0.9875 and the 23rd passes the end.
  frames(22);
  EXPECT_EQ(completions, 0) << "0.7 s remain: 22.4 frames";
  frames(1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(held, 1) << "not passed again on resuming";

  // Released before it reaches the label: it plays through without holding.
  transition->play([this] { ++completions; });
  // The hook runs again in this play but sets the pause to false, so the full second takes exactly
  // 32 frames.
  frames(32);
  EXPECT_EQ(completions, 2);
}

TEST_F(GuiTransitionTest, AHookMayStopOrReplayItsTransition) {
  // Stopping with true ends the play at the label and still runs the completion callback, which
  // must happen once.
  transition->setHook("stop", [this] { transition->stop(true); });
  transition->play([this] { ++completions; });
  frames(64);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(transition->playing());

  int replays = 0;
  transition->setHook("stop", [&] {
    // The first two passes restart from zero inside the hook and the third lets the play go on.
    // That takes 3 x 8 frames to the last pass and 24 more to the end, within the 56 that run.
    if (++replays < 3) transition->play();
  });
  transition->play();
  frames(8 * 3 + 32);
  EXPECT_EQ(replays, 3);
  EXPECT_FALSE(transition->playing());
}

// Checks the stored value and its default of false, not what drawing does with it.
TEST_F(GuiTransitionTest, TheRedrawFlagIsKept) {
  EXPECT_FALSE(transition->redrawEveryFrame());
  transition->setRedrawEveryFrame(true);
  EXPECT_TRUE(transition->redrawEveryFrame());
}

}  // namespace
