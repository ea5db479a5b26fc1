// Tweens on the game clock: values, timing, the short way round, kill and
// pause, callbacks that change the running set, sequences, and the runner's
// life with its engine. Frames are 1/30 s.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/PoseMath.h"
#include "platform/engine/Time.h"
#include "platform/tween/Tween.h"
#include "support/EngineTest.h"

namespace {

// Starts tweens, steps whole frames and compares the results with values worked out from the frame
// count. A start function returns a shared handle and leaves the tween to a runner, which first
// updates it in a later pass, so callbacks, delay and ease can still be set after the start. The
// runner goes through its tweens in the order they were started, and those placed in a sequence
// are driven by the sequence instead. A tween ends by running out, by a kill, by a failing
// callback or with its object, and the handle can still be asked afterwards how it ended.
void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

class TweenTest : public EngineTest {
 protected:
  engine::Transform& make(const char* name = "object") { return eng().createObject(name).transform(); }
};

// One row per kind of value: how to start the tween (to 10 over 1 s), how
// to set the value before the first update and how to read it.
struct ValueCase {
  const char* name;
  // The float is storage for the row that tweens a plain number; the transform rows ignore it.
  std::function<tween::TweenPtr(engine::Transform&, float&)> start;
  std::function<void(engine::Transform&, float&, float)> set;
  std::function<float(engine::Transform&, float&)> read;
};

TEST_F(TweenTest, EachKindGlidesLinearlyFromWhereItIsAtItsFirstUpdateToItsTarget) {
  const std::vector<ValueCase> cases = {
      {"world position", [](engine::Transform& t, float&) { return tween::moveTo(t, {10, 0, 0}, 1.0); },
       [](engine::Transform& t, float&, float x) { t.setPosition({x, 0, 0}); },
       [](engine::Transform& t, float&) { return t.position().x; }},
      {"local position", [](engine::Transform& t, float&) { return tween::localMoveTo(t, {10, 0, 0}, 1.0); },
       [](engine::Transform& t, float&, float x) { t.setLocalPosition({x, 0, 0}); },
       [](engine::Transform& t, float&) { return t.localPosition().x; }},
      {"scale", [](engine::Transform& t, float&) { return tween::scaleTo(t, {10, 1, 1}, 1.0); },
       [](engine::Transform& t, float&, float x) { t.setLocalScale({x, 1, 1}); },
       [](engine::Transform& t, float&) { return t.localScale().x; }},
      {"float",
       [](engine::Transform&, float& v) {
         // Both lambdas refer to the caller's variable, which therefore has to outlive the tween.
         // Here the tween completes within the loop pass that declares it.
         return tween::floatTo([&v] { return v; }, [&v](float x) { v = x; }, 10.0f, 1.0);
       },
       [](engine::Transform&, float& v, float x) { v = x; }, [](engine::Transform&, float& v) { return v; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Under a moved parent, so that world and local positions differ.
    auto& parent = make("parent");
    // With the parent at x 4, a tween that wrote in the wrong space would end 4 away from its
    // target.
    parent.setLocalPosition({4, 0, 0});
    auto& t = make();
    t.setParent(&parent, false);
    float value = 0;
    auto tw = c.start(t, value);
    c.set(t, value, 2.0f);   // after the start, before the first update: the glide starts here
    frames(15);
    // Half of the way from 2 to 10 is 6. Had the float row taken its start at creation, from 0, it
    // would read 5 here.
    EXPECT_NEAR(c.read(t, value), 6.0f, 1e-3f);
    EXPECT_TRUE(tw->isPlaying());
    frames(15);
    EXPECT_NEAR(c.read(t, value), 10.0f, 1e-5f);
    EXPECT_TRUE(tw->isComplete());
    EXPECT_FALSE(tw->isActive());
    // A finished tween leaves the runner, so the next row starts with an empty one.
    EXPECT_EQ(tween::activeCount(), 0u);
    engine::destroyImmediate(parent.sceneObject());
  }
}

TEST_F(TweenTest, CompletionComesOnceOnTheUpdateThatReachesTheEnd) {
  auto& t = make();
  int completed = 0, updates = 0;
  auto tw = tween::moveTo(t, {0, 0, 2}, 2.0);
  tw->onComplete([&] { ++completed; }).onUpdate([&] { ++updates; });
  frames(59);
  EXPECT_EQ(completed, 0);
  EXPECT_LT(tw->elapsed(), 2.0);
  frames(1);   // 60 steps of 1/30 s make 2 s, rounding notwithstanding
  EXPECT_EQ(completed, 1);
  // The update that completes the tween is counted as well, so 60 frames give 60 updates, and the
  // five idle frames below add none.
  EXPECT_EQ(updates, 60);
  EXPECT_DOUBLE_EQ(tw->elapsed(), 2.0);
  frames(5);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(updates, 60);
}

TEST_F(TweenTest, ADurationOfZeroCompletesOnTheNextUpdateNotInTheCallThatStartsIt) {
  auto& t = make();
  bool completed = false;
  auto tw = tween::moveTo(t, {3, 0, 0}, 0.0);
  tw->onComplete([&] { completed = true; });
  EXPECT_FALSE(completed);
  expectNear(t.position(), {0, 0, 0});
  EXPECT_TRUE(tw->isActive());
  frames(1);
  EXPECT_TRUE(completed);
  expectNear(t.position(), {3, 0, 0});

  // Started by a callback during an update, it waits for the next one.
  bool inner = false;
  auto outer = tween::floatTo([] { return 0.0f; }, [](float) {}, 1.0f, 0.0);
  tween::TweenPtr started;
  outer->onComplete([&] {
    started = tween::floatTo([] { return 0.0f; }, [](float) {}, 1.0f, 0.0);
    started->onComplete([&] { inner = true; });
  });
  // This frame completes the outer tween, whose callback starts the second one in the middle of
  // the pass.
  frames(1);
  ASSERT_TRUE(started);
  EXPECT_FALSE(inner);
  frames(1);
  EXPECT_TRUE(inner);
}

TEST_F(TweenTest, EulerRotationsGoTheShortWayOnEachAxis) {
  struct Case {
    glm::vec3 from, to;
    glm::vec3 halfway;   // expected Euler angles at half time, 0..360 each
  };
  const std::vector<Case> cases = {
      {{0, 350, 0}, {0, 10, 0}, {0, 0, 0}},       // over 0, not back through 180
      {{0, 10, 0}, {0, 350, 0}, {0, 0, 0}},
      {{0, 90, 0}, {0, 270, 0}, {0, 180, 0}},
      {{0, 0, 340}, {0, 0, 20}, {0, 0, 0}},
      {{20, 0, 0}, {340, 0, 0}, {0, 0, 0}},       // pitch 20 to -20 through level
      {{0, 300, 30}, {0, 60, 330}, {0, 0, 0}},    // two axes at once, each its short way
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "from y " << c.from.y << " to y " << c.to.y);
    auto& t = make();
    t.setRotation(engine::quatFromEuler(c.from));
    auto tw = tween::rotateTo(t, c.to, 1.0);
    frames(15);
    // From 350 to 10 the short difference is +20, so half time is at 360, which is 0; the plain
    // difference of -340 would lead through 180. From 90 to 270 both ways are equally long, and
    // the table expects the one through 180.
    EXPECT_LT(engine::angleBetween(t.rotation(), engine::quatFromEuler(c.halfway)), 0.05f);
    frames(15);
    EXPECT_LT(engine::angleBetween(t.rotation(), engine::quatFromEuler(c.to)), 1e-3f);
    engine::destroyImmediate(t.sceneObject());
  }
}

TEST_F(TweenTest, LocalAndQuaternionRotationsReachTheirTargets) {
  auto& parent = make("parent");
  parent.setRotation(engine::quatFromEuler({0, 90, 0}));
  auto& t = make();
  t.setParent(&parent, false);
  tween::localRotateTo(t, {0, 30, 0}, 0.5);
  frames(15);
  EXPECT_LT(engine::angleBetween(t.localRotation(), engine::quatFromEuler({0, 30, 0})), 1e-3f);
  // The parent's yaw of 90 and the local 30 add up to 120 in the world, which is also where the
  // next rotation starts.
  EXPECT_LT(engine::angleBetween(t.rotation(), engine::quatFromEuler({0, 120, 0})), 1e-3f);

  // The arc: from yaw 120 to yaw 60 the short way, so halfway is yaw 90.
  tween::rotateTo(t, engine::quatFromEuler({0, 60, 0}), 1.0);
  frames(15);
  EXPECT_LT(engine::angleBetween(t.rotation(), engine::quatFromEuler({0, 90, 0})), 0.05f);
  frames(15);
  EXPECT_LT(engine::angleBetween(t.rotation(), engine::quatFromEuler({0, 60, 0})), 1e-3f);
}

TEST_F(TweenTest, KillStopsWithoutCompletionUnlessAskedToComplete) {
  auto& t = make();
  bool aCompleted = false, bCompleted = false;
  auto a = tween::moveTo(t, {10, 0, 0}, 1.0);
  a->onComplete([&] { aCompleted = true; });
  frames(15);
  a->kill();
  // About 5, half of the way: a plain kill leaves the object where the last update put it.
  float stoppedAt = t.position().x;
  frames(30);
  EXPECT_FALSE(aCompleted);
  EXPECT_FALSE(a->isActive());
  EXPECT_FALSE(a->isComplete());
  EXPECT_FLOAT_EQ(t.position().x, stoppedAt);

  // Complete: jumps to the end at once, even before it has started.
  auto b = tween::moveTo(t, {0, 7, 0}, 5.0);
  b->onComplete([&] { bCompleted = true; });
  b->kill(true);
  EXPECT_TRUE(bCompleted);
  EXPECT_TRUE(b->isComplete());
  expectNear(t.position(), {0, 7, 0});
  b->kill(true);   // over already: nothing again
  EXPECT_EQ(tween::activeCount(), 0u);
}

TEST_F(TweenTest, PauseKeepsItsPlaceAndTheClockScaleStopsIt) {
  auto& t = make();
  auto tw = tween::moveTo(t, {30, 0, 0}, 1.0);
  frames(10);
  tw->pause();
  EXPECT_TRUE(tw->isActive());
  EXPECT_FALSE(tw->isPlaying());
  float held = t.position().x;
  frames(20);
  EXPECT_FLOAT_EQ(t.position().x, held);
  tw->play();
  frames(10);
  // The move covers 30 units in 30 frames, so x equals the number of frames played: 10 before the
  // pause and 10 after it.
  EXPECT_NEAR(t.position().x, 20.0f, 1e-3f);

  // Unlike a pause, this leaves the tween playing; frames go on, but no game time passes for it to
  // use.
  engine::Time::setTimeScale(0);
  frames(20);
  EXPECT_NEAR(t.position().x, 20.0f, 1e-3f);
  engine::Time::setTimeScale(1);
  frames(10);
  EXPECT_NEAR(t.position().x, 30.0f, 1e-3f);
  EXPECT_TRUE(tw->isComplete());
}

TEST_F(TweenTest, DelayAndEaseShapeTheGlide) {
  auto& t = make();
  auto tw = tween::moveTo(t, {10, 0, 0}, 1.0);
  // The delay comes on top of the duration: 15 frames of waiting and 30 of gliding, 45 in all.
  tw->setDelay(0.5).setEase(tween::Ease::InQuad);
  frames(15);
  expectNear(t.position(), {0, 0, 0});
  // Elapsed time counts the glide alone and stays at 0 through the delay.
  EXPECT_DOUBLE_EQ(tw->elapsed(), 0.0);
  frames(15);   // half way through the glide: InQuad gives a quarter
  EXPECT_NEAR(t.position().x, 2.5f, 1e-3f);
  frames(15);
  EXPECT_NEAR(t.position().x, 10.0f, 1e-5f);
}

TEST_F(TweenTest, EveryEaseRunsFromZeroToOne) {
  using tween::Ease;
  // OutBack belongs in the list too: it passes 1 on the way but still ends there.
  for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                 Ease::InOutCubic, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::OutBack}) {
    SCOPED_TRACE(static_cast<int>(e));
    EXPECT_NEAR(tween::evaluate(e, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(tween::evaluate(e, 1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(tween::evaluate(e, -1.0f), 0.0f, 1e-6f);   // clamped
    EXPECT_NEAR(tween::evaluate(e, 2.0f), 1.0f, 1e-6f);
  }
  EXPECT_GT(tween::evaluate(Ease::OutBack, 0.8f), 1.0f);   // the overshoot
  EXPECT_NEAR(tween::evaluate(Ease::InOutQuad, 0.5f), 0.5f, 1e-6f);
}

TEST_F(TweenTest, SeveralTweensOnOnePropertyWriteInTurnTheNewestLast) {
  auto& t = make();
  auto older = tween::moveTo(t, {10, 0, 0}, 1.0);
  auto newer = tween::moveTo(t, {-10, 0, 0}, 1.0);
  // Neither tween displaces the other. Both write in every pass, and the newer one, running
  // second, decides what the frame leaves behind.
  frames(30);
  expectNear(t.position(), {-10, 0, 0});
  EXPECT_TRUE(older->isComplete());
  EXPECT_TRUE(newer->isComplete());

  // Different axes of one transform through two kinds: both hold.
  tween::moveTo(t, {0, 0, 0}, 1.0);
  tween::rotateTo(t, glm::vec3(0, 90, 0), 1.0);
  frames(30);
  expectNear(t.position(), {0, 0, 0});
  EXPECT_LT(engine::angleBetween(t.rotation(), engine::quatFromEuler({0, 90, 0})), 1e-3f);
}

TEST_F(TweenTest, ATweenWhoseObjectIsDestroyedEndsWithoutCompletion) {
  auto& t = make();
  bool completed = false;
  auto tw = tween::moveTo(t, {10, 0, 0}, 1.0);
  tw->onComplete([&] { completed = true; });
  frames(5);
  engine::destroy(t.sceneObject());   // deferred: marked now, freed at the end of the frame
  frames(1);
  EXPECT_FALSE(tw->isActive());
  // Together with the six frames before, this goes well past the 30 at which the tween would have
  // completed.
  frames(40);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(tw->isComplete());
  EXPECT_EQ(tween::activeCount(), 0u);
  tw->kill(true);   // the object is gone: still no completion
  EXPECT_FALSE(completed);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweensWhileTheRunnerIterates) {
  auto& t = make();
  std::vector<std::string> order;
  tween::TweenPtr later, self, chained;
  auto first = tween::floatTo([] { return 0.0f; }, [](float) {}, 1.0f, 0.1);
  self = tween::floatTo([] { return 0.0f; }, [](float) {}, 1.0f, 1.0);
  later = tween::moveTo(t, {5, 0, 0}, 1.0);
  later->onComplete([&] { order.push_back("later completed"); });
  // The callback is stored in the tween itself, so a shared pointer captured in it would keep the
  // tween alive through itself. The weak one avoids that cycle.
  std::weak_ptr<tween::Tween> weakSelf = self;
  self->onUpdate([&order, weakSelf] {
    order.push_back("self update");
    if (auto s = weakSelf.lock()) s->kill();   // kills itself in its own callback
  });
  first->onComplete([&] {
    order.push_back("first completed");
    later->kill();   // one further down the list, in the same pass
    // Even with no duration this does not run in the pass that is under way; it completes on the
    // fourth frame.
    chained = tween::moveTo(t, {0, 9, 0}, 0.0);
    chained->onComplete([&] { order.push_back("chained completed"); });
  });
  // The first frame brings the one update of the tween that kills itself, and the third brings 0.1
  // s to its end, which gives this order.
  frames(3);
  EXPECT_EQ(order, (std::vector<std::string>{"self update", "first completed"}));
  EXPECT_FALSE(self->isActive());
  EXPECT_FALSE(later->isActive());
  frames(1);
  EXPECT_EQ(order.back(), "chained completed");
  expectNear(t.position(), {0, 9, 0}, 0.5f);
  EXPECT_EQ(tween::activeCount(), 0u);
}

TEST_F(TweenTest, AFailingCallbackIsLoggedAndEndsOnlyItsTween) {
  auto& t = make();
  auto bad = tween::floatTo([] { return 0.0f; }, [](float) {}, 1.0f, 1.0);
  bad->onUpdate([] { throw std::runtime_error("boom"); });
  auto good = tween::moveTo(t, {3, 0, 0}, 0.5);
  // The callback throws on the first of these 15 frames and its tween ends there, hence a single
  // log line, while the other tween gets all 15 and completes its 0.5 s.
  frames(15);
  EXPECT_TRUE(log.contains("[Tween] a tween's callback failed: boom"));
  EXPECT_EQ(log.count("[Tween] a tween's callback failed: boom"), 1u);
  EXPECT_FALSE(bad->isActive());
  EXPECT_TRUE(good->isComplete());
}

TEST_F(TweenTest, KillAllEndsEveryTweenOfOneTransform) {
  auto& a = make("a");
  auto& b = make("b");
  int completed = 0;
  // No handle is kept here or in the next line; the runner alone keeps such tweens going.
  tween::moveTo(a, {1, 0, 0}, 1.0)->onComplete([&] { ++completed; });
  tween::scaleTo(a, {2, 2, 2}, 1.0)->onComplete([&] { ++completed; });
  auto onB = tween::moveTo(b, {1, 0, 0}, 1.0);
  EXPECT_EQ(tween::killAll(a), 2);
  EXPECT_EQ(completed, 0);
  EXPECT_TRUE(onB->isActive());
  tween::moveTo(a, {4, 0, 0}, 1.0)->onComplete([&] { ++completed; });
  // The count is 1 because the two tweens killed before are no longer there to be found.
  EXPECT_EQ(tween::killAll(a, true), 1);
  EXPECT_EQ(completed, 1);
  expectNear(a.position(), {4, 0, 0});
  EXPECT_EQ(tween::activeCount(), 1u);
}

TEST_F(TweenTest, ASequenceRunsItsTweensAndCallbacksOnItsOwnTimeLine) {
  auto& t = make();
  std::vector<std::string> order;
  auto seq = tween::sequence();
  // The appended parts follow one another: the moves start at 0 and 1.0, with the callback at 0.5
  // and the interval between them. The inserted parts go to the times given and do not shift what
  // is appended. The scale ends at 0.25 + 0.5 = 0.75, inside the line, so the whole stays at 1.5
  // s.
  seq->append(tween::moveTo(t, {1, 0, 0}, 0.5))
      .appendCallback([&] { order.push_back("after move"); })
      .appendInterval(0.5)
      .append(tween::moveTo(t, {1, 1, 0}, 0.5))
      .insert(0.25, tween::scaleTo(t, {3, 3, 3}, 0.5))
      .insertCallback(0.1, [&] { order.push_back("at 0.1"); });
  seq->onComplete([&] { order.push_back("sequence completed"); });
  EXPECT_DOUBLE_EQ(seq->duration(), 1.5);
  EXPECT_EQ(tween::activeCount(), 1u) << "the placed tweens are run by the sequence only";

  frames(3);   // 0.1 s
  EXPECT_EQ(order, (std::vector<std::string>{"at 0.1"}));
  frames(12);  // 0.5 s
  expectNear(t.position(), {1, 0, 0});
  EXPECT_EQ(order.back(), "after move");
  frames(8);   // 0.766 s: the scale has ended, the interval holds the move
  expectNear(t.localScale(), {3, 3, 3});
  expectNear(t.position(), {1, 0, 0});
  frames(7);   // 1.0 s: the second move starts
  expectNear(t.position(), {1, 0, 0});
  frames(8);
  // 38 frames are 1.267 s, so the second move is 0.267 s into its 0.5 s and y is about 0.53.
  EXPECT_GT(t.position().y, 0.4f);
  frames(7);   // 1.5 s
  expectNear(t.position(), {1, 1, 0});
  EXPECT_EQ(order.back(), "sequence completed");
  EXPECT_EQ(order.size(), 3u);
  EXPECT_EQ(tween::activeCount(), 0u);
}

TEST_F(TweenTest, AKilledSequenceStopsItsTweensAndAPausedOneHoldsThem) {
  auto& t = make();
  bool called = false;
  auto inner = tween::moveTo(t, {10, 0, 0}, 1.0);
  auto seq = tween::sequence();
  seq->append(inner).appendCallback([&] { called = true; });
  frames(6);
  seq->pause();
  float held = t.position().x;
  frames(10);
  EXPECT_FLOAT_EQ(t.position().x, held);
  seq->play();
  frames(6);
  // 12 frames played are 0.4 s, hence x 4; the 10 paused frames add nothing.
  EXPECT_NEAR(t.position().x, 4.0f, 1e-3f);
  seq->kill();
  EXPECT_FALSE(inner->isActive()) << "its tweens end with it";
  frames(40);
  EXPECT_FALSE(called);
  EXPECT_NEAR(t.position().x, 4.0f, 1e-3f);

  // Completing a sequence runs what is left at once.
  auto seq2 = tween::sequence();
  seq2->append(tween::moveTo(t, {0, 0, 0}, 1.0)).appendCallback([&] { called = true; });
  // Not one update has run yet. The move still jumps from x 4 to its target, and the callback
  // behind it is called within this call.
  seq2->kill(true);
  EXPECT_TRUE(called);
  expectNear(t.position(), {0, 0, 0});
}

TEST_F(TweenTest, AnEmptySequenceOfCallbacksAtZeroCompletesOnTheNextUpdate) {
  int calls = 0;
  auto seq = tween::sequence();
  // Both callbacks sit at time 0 in a sequence with no length. Like a tween of zero duration, it
  // waits for an update, and that one update runs both and completes it.
  seq->appendCallback([&] { ++calls; }).appendCallback([&] { ++calls; });
  EXPECT_EQ(calls, 0);
  frames(1);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(seq->isComplete());
}

// It does without the fixture because it needs two engines of its own, one after the other.
TEST(TweenRunnerTest, EachEngineStartsWithNoTweensAndRunsItsOwn) {
  tween::TweenPtr leftOver;
  {
    engine::Engine first;
    auto& t = first.createObject("a").transform();
    // At 10 s this tween is still running when its engine goes, so the handle outlives both the
    // runner and the transform.
    leftOver = tween::moveTo(t, {1, 0, 0}, 10.0);
    first.runFrames(2);
    EXPECT_EQ(tween::activeCount(), 1u);
  }
  {
    engine::Engine second;
    // The handle from the first engine is still held, but its tween does not count here: the
    // second engine has a runner of its own.
    EXPECT_EQ(tween::activeCount(), 0u);
    auto& t = second.createObject("b").transform();
    auto tw = tween::moveTo(t, {2, 0, 0}, 0.1);
    second.runFrames(3);
    EXPECT_TRUE(tw->isComplete());
    EXPECT_NEAR(t.position().x, 2.0f, 1e-5f);
  }
  // A handle kept past its engine is inert, not dangling.
  EXPECT_TRUE(leftOver->isActive());
  leftOver->kill();
  EXPECT_FALSE(leftOver->isActive());
  // With both engines gone no registered object may remain, and the kept handle must not hold one
  // either.
  EXPECT_EQ(core::ObjectRegistry::instance().liveCount(), 0u);
}

}  // namespace
