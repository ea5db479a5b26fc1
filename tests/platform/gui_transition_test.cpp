// Transition timing: however a transition is played, stopped and played
// again (also from its own completion callback), it advances once per
// frame. The engine steps 1/32 s so that 32 steps make exactly one second.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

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
    options.simulatedStep = 1.0 / 32.0;
    m_engine = std::make_unique<engine::Engine>(options);
    auto& component = gui::UIRuntime::instance().adopt(std::make_unique<gui::UIComponent>());
    transition = &component.addTransition("t", 1.0f);
  }
  void TearDown() override {
    m_engine.reset();
    EXPECT_EQ(core::ObjectRegistry::instance().liveCount(), 0u);
  }
  void frames(int n) { m_engine->runFrames(n); }

  gui::Transition* transition = nullptr;
  int completions = 0;

 private:
  std::unique_ptr<engine::Engine> m_engine;
};

TEST_F(GuiTransitionTest, AReplayFromTheCompletionCallbackRunsAtNormalSpeed) {
  std::function<void()> replay = [this, &replay] {
    ++completions;
    transition->play(replay);
  };
  transition->play(replay);
  frames(320);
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
    transition->play();
    frames(8);
    c.again(*transition, [this] { ++completions; });
    frames(31);
    EXPECT_EQ(completions, 0) << "a doubled entry would have completed after 16 frames";
    frames(1);
    EXPECT_EQ(completions, 1);
    frames(64);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(transition->playing());
  }
}

}  // namespace
