// The reward flights that are steps of the main task queue: the card drop
// (sound, number, 2 s expo-out, callback before the exit, the next drop
// waiting for it) and the flying copy of a loader (made where the target
// stands with the target's look, logged, 1000 px/s linear, the transition
// played once at arrival, gone after the exit); and the clips they and the
// diamond flight play.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "content/icons/MyGLoader.h"
#include "framework/tasks/TaskService.h"
#include "framework/ui/UIManager.h"
#include "platform/core/KeepAlive.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Texture.h"
#include "platform/engine/Time.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIRuntime.h"
#include "support/EngineTest.h"
#include "support/UITree.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/effects/IconTweenEffect.h"
#include "world/effects/TaskPropFall.h"

namespace {

class RewardTasks : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
  }
  /// The live cards ("得卡片") on the top layer.
  static std::vector<ViewCom::UI_DeKaPian*> cards() {
    std::vector<ViewCom::UI_DeKaPian*> found;
    for (gui::UIObject* child : UIManager::Instance().top->children())
      if (auto* card = dynamic_cast<ViewCom::UI_DeKaPian*>(child); card && !card->isDisposed()) found.push_back(card);
    return found;
  }
  /// The live loader copies on the top layer.
  static std::vector<MyGLoader*> copies() {
    std::vector<MyGLoader*> found;
    for (gui::UIObject* child : UIManager::Instance().top->children())
      if (auto* copy = dynamic_cast<MyGLoader*>(child); copy && !copy->isDisposed()) found.push_back(copy);
    return found;
  }
};

TEST_F(RewardTasks, ACardDropsIn2sExpoOutCallsBackThenExitsAndTheNextDropWaitsForIt) {
  const glm::vec2 start{540, 1200}, end{540, 200}, secondStart{100, 100};
  std::vector<std::string> events;
  std::shared_ptr<TaskPropFall> first, second;
  first = std::make_shared<TaskPropFall>(start, end, 3, [&] {
    // The callback comes first: the task has not exited, its card is still shown and the next one waits.
    events.push_back("first landed");
    EXPECT_FALSE(first->IsExit);
    EXPECT_EQ(cards().size(), 1u);
  });
  second = std::make_shared<TaskPropFall>(secondStart, end, 7, [&] { events.push_back("second landed"); });
  std::weak_ptr<TaskPropFall> firstAlive = first, secondAlive = second;
  first->start();
  second->start();
  first.reset();
  second.reset();
  ASSERT_FALSE(firstAlive.expired()) << "the queue keeps the running task";
  first = firstAlive.lock();

  EXPECT_EQ(log.count("播放音效Effects/hdkp，音量为1"), 1u) << "the second drop waits, silent";
  ASSERT_EQ(cards().size(), 1u);
  ViewCom::UI_DeKaPian* card = cards().front();
  ASSERT_NE(card->Num, nullptr);
  EXPECT_EQ(card->Num->text(), "3");
  EXPECT_EQ(glm::vec2(card->x(), card->y()), start);

  frames(30);   // 1 s of 2: expo-out has covered 1 - 2^-5 of the way
  EXPECT_NEAR(card->y(), start.y + (end.y - start.y) * (1 - std::pow(2.0, -5)), 0.5);
  EXPECT_EQ(card->x(), start.x);
  engine::Time::setTimeScale(0);
  const float held = card->y();
  frames(20);
  EXPECT_EQ(card->y(), held) << "the drop runs on game time";
  engine::Time::setTimeScale(1);
  EXPECT_TRUE(events.empty());

  ASSERT_TRUE(eng().runUntil([&] { return !events.empty(); }, 40));
  EXPECT_TRUE(first->IsExit);
  // The exit started the second drop in the same frame: its card is the only one shown.
  EXPECT_EQ(log.count("播放音效Effects/hdkp，音量为1"), 2u);
  ASSERT_EQ(cards().size(), 1u);
  EXPECT_EQ(cards().front()->Num->text(), "7");
  EXPECT_EQ(glm::vec2(cards().front()->x(), cards().front()->y()), secondStart);
  first.reset();
  EXPECT_TRUE(firstAlive.expired()) << "nothing keeps a task that has exited";

  ASSERT_TRUE(eng().runUntil([&] { return events.size() == 2; }, 70));
  EXPECT_EQ(events, (std::vector<std::string>{"first landed", "second landed"}));
  EXPECT_TRUE(cards().empty());
  EXPECT_TRUE(secondAlive.expired());
  EXPECT_EQ(core::KeepAlive::count(), 0u);
  EXPECT_EQ(TaskService::Instance().task, nullptr) << "the queue is idle again";
}

class IconTween : public RewardTasks {
 protected:
  void SetUp() override {
    RewardTasks::SetUp();
    // The target lies in a component of its own, away from the root's origin, so that a copy placed at the
    // target's local position rather than its root position stands elsewhere.
    holder = &addUIObject(100, 200, 600, 600);
    target = &addUIObject<gui::UILoader>(30, 40, 80, 60, holder);
    picture = gui::Texture::of(engine::Texture::create(8, 4));
    target->setTexture(picture);
    target->setAlign(gui::HAlign::Center);
    target->setVerticalAlign(gui::VAlign::Bottom);
    target->setFill(gui::LoaderFill::Scale);
    target->setPivot(0.5f, 0.25f, true);
    counter = &addUIObject(0, 0, 10, 10);
    bump = &counter->addTransition("bump", 0.5f, {{"hit", 0.1f}});
    bump->setHook("hit", [this] { ++bumps; });
  }

  gui::UIComponent* holder = nullptr;
  gui::UILoader* target = nullptr;
  std::shared_ptr<gui::Texture> picture;
  gui::UIComponent* counter = nullptr;
  gui::Transition* bump = nullptr;
  int bumps = 0;   // rounds the transition has played past its label
};

TEST_F(IconTween, TheCopyTakesTheTargetsLookAndStandsAtItsOriginInRootCoordinates) {
  auto effect = std::make_shared<IconTweenEffect>(target, glm::vec2(0, 0), nullptr);
  ASSERT_EQ(copies().size(), 1u) << "made on construction, before the task's turn";
  MyGLoader* copy = copies().front();
  EXPECT_EQ(effect->m_target.get(), copy);
  EXPECT_EQ(copy->texture(), picture);
  EXPECT_EQ(copy->width(), 80);
  EXPECT_EQ(copy->height(), 60);
  EXPECT_EQ(copy->align(), gui::HAlign::Center);
  EXPECT_EQ(copy->verticalAlign(), gui::VAlign::Bottom);
  EXPECT_EQ(copy->fill(), gui::LoaderFill::Scale);
  EXPECT_EQ(copy->pivot(), glm::vec2(0.5f, 0.25f));
  EXPECT_TRUE(copy->pivotAsAnchor());
  // The target's local (0, 0): its box's corner, (30, 40) - pivot x size inside a holder at (100, 200).
  const glm::vec2 origin = target->localToGlobal({0, 0});
  EXPECT_EQ(origin, glm::vec2(90, 225));
  EXPECT_EQ(glm::vec2(copy->x(), copy->y()), origin);
  EXPECT_EQ(target->parent(), holder) << "the target stays where it is";
}

TEST_F(IconTween, TheCopyFliesLinearlyAt1000PixelsASecondThenPlaysTheTransitionOnceAndGoes) {
  target->setPivot(0, 0, false);   // the origin is then the target's own corner, (130, 240) in the root
  const glm::vec2 from{130, 240}, end{730, 1040};   // 1000 pixels apart: a one-second flight
  std::weak_ptr<IconTweenEffect> alive;
  int index = -1;
  {
    auto effect = std::make_shared<IconTweenEffect>(target, end, bump);
    alive = effect;
    index = effect->index;
    effect->start();
  }
  ASSERT_FALSE(alive.expired());
  EXPECT_TRUE(log.contains("IconTweenEffect run " + std::to_string(index) +
                           "  (130.00, 240.00)  (730.00, 1040.00)  1.428571"));
  ASSERT_EQ(copies().size(), 1u);
  MyGLoader* copy = copies().front();
  EXPECT_EQ(glm::vec2(copy->x(), copy->y()), from);

  frames(15);
  EXPECT_NEAR(copy->x(), 430, 0.5) << "linear: half the way in half the time";
  EXPECT_NEAR(copy->y(), 640, 0.5);
  engine::Time::setTimeScale(0);
  frames(10);
  EXPECT_NEAR(copy->x(), 430, 0.5) << "the flight runs on game time";
  engine::Time::setTimeScale(1);
  EXPECT_FALSE(bump->playing());

  ASSERT_TRUE(eng().runUntil([&] { return log.contains("onComplete " + std::to_string(index)); }, 20));
  EXPECT_TRUE(bump->playing()) << "at arrival";
  EXPECT_TRUE(copies().empty());
  EXPECT_TRUE(alive.expired()) << "exited and let go";
  frames(4);   // no delay: the label at 0.1 s is passed within three frames
  EXPECT_EQ(bumps, 1);
  frames(30);
  EXPECT_EQ(bumps, 1) << "played once";
  EXPECT_FALSE(bump->playing());
  EXPECT_EQ(core::KeepAlive::count(), 0u);
}

TEST_F(IconTween, WithoutATransitionOrATargetTheQueueStillGoesOn) {
  // No target: nothing to fly, so the task exits at once; no transition: nothing plays at arrival.
  auto empty = std::make_shared<IconTweenEffect>(nullptr, glm::vec2(10, 10), bump);
  auto plain = std::make_shared<IconTweenEffect>(target, glm::vec2(130, 340), nullptr);   // 100 px: 0.1 s
  empty->start();
  EXPECT_TRUE(empty->IsExit);
  EXPECT_TRUE(log.containsPart("[IconTweenEffect] no loader to fly"));
  plain->start();
  EXPECT_FALSE(plain->IsExit);
  ASSERT_TRUE(eng().runUntil([&] { return plain->IsExit; }, 10));
  EXPECT_TRUE(copies().empty());
  frames(20);
  EXPECT_EQ(bumps, 0);
  EXPECT_FALSE(bump->playing());
}

TEST_F(IconTween, ACopyWhoseTaskIsDroppedBeforeItsTurnGoesWithIt) {
  auto running = std::make_shared<IconTweenEffect>(target, glm::vec2(1130, 240), nullptr);   // 1 s
  auto waiting = std::make_shared<IconTweenEffect>(target, glm::vec2(0, 0), nullptr);
  running->start();
  waiting->start();
  ASSERT_EQ(copies().size(), 2u);
  TaskService::Instance().destory();
  waiting.reset();
  EXPECT_EQ(copies().size(), 1u) << "only the flying copy is left";
  running.reset();
  ASSERT_TRUE(eng().runUntil([&] { return copies().empty(); }, 40));
  EXPECT_EQ(TaskService::Instance().task, nullptr);
}

class RewardClips : public EngineTest {};

TEST_F(RewardClips, TheDiamondLandingAndTheCardDropHaveTheirClips) {
  for (const char* name : {"Effects/zuanshi", "Effects/hdkp"}) {
    auto clip = engine::Resources::loadAudio(std::string("Sounds/") + name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_GT(clip->length(), 0.2) << name;
    EXPECT_LT(clip->length(), 0.8) << name;
  }
}

}  // namespace
