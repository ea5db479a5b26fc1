// Armatures on the game clock: play counts (stored, explicit, for ever),
// starting at a frame or a time, the last started name, when a finite play
// reports its end, what holds an armature still, and malformed data.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Probe.h"
#include "platform/engine/Armature.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "support/EngineTest.h"

namespace {

using nlohmann::json;

// At 30 frames per second: "说话" is 15 frames, "flap" 6, "飞" 30.
const char* kArmature = R"({"frameRate": 24, "bones": ["body", "wing"], "slots": ["body"], "animations": [
  {"name": "飞", "duration": 1.0, "playTimes": 0},
  {"name": "说话", "duration": 0.5},
  {"name": "flap", "duration": 0.2, "playTimes": 3}]})";

class ArmatureTest : public EngineTest {
 protected:
  engine::Armature& make(const char* name = "Crow") {
    auto data = engine::ArmatureData::fromJson(json::parse(kArmature));
    EXPECT_NE(data, nullptr);
    auto& armature = eng().createObject(name).addComponent<engine::Armature>();
    armature.setData(data);
    armature.animation().completed.add([this](const std::string& n) { ends.push_back(n); });
    return armature;
  }

  std::vector<std::string> ends;   // the names `completed` reported, in order
  probe::Journal journal;          // outlives the engine: probes write to it while they are torn down
};

TEST_F(ArmatureTest, PlayCountsStoredExplicitAndForEver) {
  struct Case {
    const char* name;
    int asked;
    int runs;        // the count the play runs for
    int frames;      // frames until it is over; 0: never
  };
  const Case cases[] = {
      {"说话", -1, 1, 15},   // stored count: the default of 1
      {"flap", -1, 3, 18},   // stored count 3
      {"flap", -7, 3, 18},   // any negative count is the stored one
      {"flap", 1, 1, 6},
      {"说话", 2, 2, 30},
      {"飞", 2, 2, 60},      // a looping animation played a finite number of times
      {"飞", -1, 0, 0},      // stored 0: for ever
      {"flap", 0, 0, 0},     // asked 0: for ever
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " asked " + std::to_string(c.asked));
    ends.clear();
    engine::ArmatureAnimation& a = make().animation();
    ASSERT_TRUE(a.play(c.name, c.asked));
    EXPECT_EQ(a.playTimes(), c.runs);
    if (c.frames == 0) {
      frames(200);
      EXPECT_TRUE(a.isPlaying());
      EXPECT_FALSE(a.isCompleted());
      EXPECT_TRUE(ends.empty());
      continue;
    }
    frames(c.frames - 1);
    EXPECT_TRUE(a.isPlaying());
    EXPECT_TRUE(ends.empty());
    frames(1);
    EXPECT_FALSE(a.isPlaying());
    EXPECT_TRUE(a.isCompleted());
    EXPECT_EQ(a.currentPlayTimes(), c.runs);
    EXPECT_EQ(ends, std::vector<std::string>{c.name});
    frames(40);
    EXPECT_EQ(ends.size(), 1u) << "a finite play reports its end once";
  }
}

TEST_F(ArmatureTest, ALoopCountsItsPassesAndWraps) {
  engine::ArmatureAnimation& a = make().animation();
  a.play("flap", 0);
  frames(21);   // 0.7 s: three passes of 0.2 s and half of the fourth
  EXPECT_EQ(a.currentPlayTimes(), 3);
  EXPECT_NEAR(a.currentTime(), 0.1f, 1e-5f);
  frames(3);    // exactly four passes: the start of the fifth, not the end of the fourth
  EXPECT_EQ(a.currentPlayTimes(), 4);
  EXPECT_NEAR(a.currentTime(), 0.0f, 1e-5f);
}

TEST_F(ArmatureTest, GoToAFrameOrATimeAndPlay) {
  struct Case {
    const char* what;
    std::function<bool(engine::ArmatureAnimation&)> start;
    float startsAt;   // seconds into the animation
    int frames;       // until the play is over
  };
  const std::vector<Case> cases{
      {"frame 4 at 24 fps", [](auto& a) { return a.gotoAndPlayByFrame("说话", 4); }, 1.0f / 6, 10},
      {"frame 0", [](auto& a) { return a.gotoAndPlayByFrame("说话", 0); }, 0.0f, 15},
      {"a negative frame is the first", [](auto& a) { return a.gotoAndPlayByFrame("说话", -5); }, 0.0f, 15},
      // Past the end: held at the end, over at the next frame (never inside the call).
      {"a frame past the end", [](auto& a) { return a.gotoAndPlayByFrame("说话", 100); }, 0.5f, 1},
      {"a time with two plays", [](auto& a) { return a.gotoAndPlayByTime("说话", 0.1f, 2); }, 0.1f, 27},
      {"a time and the stored count", [](auto& a) { return a.gotoAndPlayByTime("flap", 0.1f); }, 0.1f, 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ends.clear();
    engine::ArmatureAnimation& a = make().animation();
    ASSERT_TRUE(c.start(a));
    EXPECT_NEAR(a.currentTime(), c.startsAt, 1e-6f);
    EXPECT_TRUE(a.isPlaying());
    EXPECT_TRUE(ends.empty());
    frames(c.frames - 1);
    EXPECT_TRUE(ends.empty());
    frames(1);
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_FALSE(a.isPlaying());
  }

  // A loop started at half its length wraps after the other half.
  engine::ArmatureAnimation& a = make().animation();
  ASSERT_TRUE(a.gotoAndPlayByFrame("飞", 12));
  EXPECT_NEAR(a.currentTime(), 0.5f, 1e-6f);
  frames(18);   // 0.6 s
  EXPECT_EQ(a.currentPlayTimes(), 1);
  EXPECT_NEAR(a.currentTime(), 0.1f, 1e-5f);
  // No number, no name: nothing changes.
  EXPECT_FALSE(a.gotoAndPlayByTime("飞", std::nanf("")));
  EXPECT_FALSE(a.gotoAndPlayByFrame("跑", 0));
  EXPECT_NEAR(a.currentTime(), 0.1f, 1e-5f);
}

TEST_F(ArmatureTest, TheLastStartedNameIsSetAtOnce) {
  engine::Armature& armature = make();
  engine::ArmatureAnimation& a = armature.animation();
  EXPECT_EQ(a.lastAnimationName(), "");
  EXPECT_FALSE(a.isPlaying());
  EXPECT_EQ(a.currentTime(), 0.0f);

  // A per-frame check that runs before the armature's own update sees the
  // name in the frame after the call, whatever has advanced.
  ASSERT_TRUE(a.play("飞"));
  EXPECT_EQ(a.lastAnimationName(), "飞");
  ASSERT_TRUE(a.play("说话", 1));
  EXPECT_EQ(a.lastAnimationName(), "说话");
  EXPECT_EQ(a.currentTime(), 0.0f);   // the new play starts from its beginning

  // An unknown name changes nothing; the running play goes on.
  EXPECT_FALSE(a.play("跑"));
  EXPECT_FALSE(a.play(""));
  EXPECT_EQ(a.lastAnimationName(), "说话");
  EXPECT_TRUE(a.isPlaying());

  // Stopping holds the play where it is and keeps the name; no end is reported.
  frames(6);
  a.stop();
  frames(30);
  EXPECT_FALSE(a.isPlaying());
  EXPECT_FALSE(a.isCompleted());
  EXPECT_NEAR(a.currentTime(), 0.2f, 1e-5f);
  EXPECT_EQ(a.lastAnimationName(), "说话");
  EXPECT_TRUE(ends.empty());

  // New data forgets the play.
  armature.setData(engine::ArmatureData::fromJson(json::parse(R"({"animations": [{"name": "idle", "duration": 1}]})")));
  EXPECT_EQ(a.lastAnimationName(), "");
  EXPECT_EQ(a.animationNames(), std::vector<std::string>{"idle"});
  EXPECT_FALSE(a.hasAnimation("说话"));
  EXPECT_EQ(armature.frameRate(), 24.0f);
}

TEST_F(ArmatureTest, ANewPlayFromTheCompletionHandlerRunsWhole) {
  engine::ArmatureAnimation& a = make().animation();
  std::vector<int> endedAt;
  a.completed.add([&](const std::string&) {
    endedAt.push_back(engine::Time::frameCount());
    if (endedAt.size() < 3) {
      EXPECT_TRUE(a.play("说话"));
    }
    EXPECT_TRUE(a.isPlaying() || endedAt.size() == 3);
  });
  a.play("说话");
  const int start = engine::Time::frameCount();
  frames(60);
  // Each replay lasts its full 15 frames: the end of the old play does not
  // eat into the new one.
  EXPECT_EQ(endedAt, (std::vector<int>{start + 15, start + 30, start + 45}));
  EXPECT_EQ(ends.size(), 3u);
  EXPECT_TRUE(a.isCompleted());
}

TEST_F(ArmatureTest, APlayStartedInsideAFrameTimesTheSameBeforeOrAfterTheArmature) {
  auto& before = eng().createObject("Before").addComponent<probe::Probe>(journal, "before");
  engine::ArmatureAnimation& first = make("First").animation();
  engine::ArmatureAnimation& second = make("Second").animation();
  auto& after = eng().createObject("After").addComponent<probe::Probe>(journal, "after");
  frames(1);
  bool started = false;
  before.on("update", [&](probe::Probe&) {
    if (!started) first.play("说话");
  });
  after.on("update", [&](probe::Probe&) {
    if (!started) second.play("说话");
    started = true;
  });
  frames(15);
  EXPECT_TRUE(first.isPlaying());
  EXPECT_TRUE(second.isPlaying());
  EXPECT_NEAR(first.currentTime(), second.currentTime(), 1e-6f);
  frames(1);
  EXPECT_FALSE(first.isPlaying());
  EXPECT_FALSE(second.isPlaying());
  EXPECT_EQ(ends.size(), 2u);
}

TEST_F(ArmatureTest, WhatHoldsAnArmatureStill) {
  struct Case {
    const char* what;
    std::function<void(engine::Armature&)> hold;
    std::function<void(engine::Armature&)> release;
  };
  const std::vector<Case> cases{
      {"time scale 0", [](auto&) { engine::Time::setTimeScale(0); }, [](auto&) { engine::Time::setTimeScale(1); }},
      {"component disabled", [](auto& a) { a.setEnabled(false); }, [](auto& a) { a.setEnabled(true); }},
      {"object inactive", [](auto& a) { a.sceneObject().setActive(false); },
       [](auto& a) { a.sceneObject().setActive(true); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ends.clear();
    engine::Armature& armature = make();
    armature.animation().play("说话");
    frames(3);
    c.hold(armature);
    frames(100);
    EXPECT_NEAR(armature.animation().currentTime(), 0.1f, 1e-5f);
    EXPECT_TRUE(armature.animation().isPlaying());
    EXPECT_TRUE(ends.empty());
    c.release(armature);
    frames(11);
    EXPECT_TRUE(ends.empty());
    frames(1);
    EXPECT_EQ(ends.size(), 1u);
  }
}

TEST_F(ArmatureTest, AHandlerMayFreeTheArmature) {
  engine::Armature& armature = make();
  engine::SceneObject& crow = armature.sceneObject();
  armature.animation().completed.add([&crow](const std::string&) { engine::destroyImmediate(crow); });
  armature.animation().play("flap", 1);
  const std::size_t objects = eng().objectCount();
  frames(10);
  EXPECT_EQ(ends.size(), 1u);
  EXPECT_EQ(eng().objectCount(), objects - 1);
}

TEST_F(ArmatureTest, ACopyPlaysOnFromTheSamePlace) {
  engine::Armature& armature = make();
  armature.animation().play("说话");
  frames(6);
  engine::SceneObject& copy = engine::instantiate(armature.sceneObject());
  auto* other = copy.getComponent<engine::Armature>();
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->data(), armature.data());
  EXPECT_EQ(other->animation().lastAnimationName(), "说话");
  EXPECT_NEAR(other->animation().currentTime(), 0.2f, 1e-5f);
  EXPECT_EQ(other->animation().completed.size(), 0u);   // handlers stay with the original
  frames(9);
  EXPECT_FALSE(other->animation().isPlaying());
  EXPECT_EQ(ends.size(), 1u);
}

TEST(ArmatureData, ReadsDefaultsAndRefusesMalformedData) {
  auto data = engine::ArmatureData::fromJson(json::parse(kArmature));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->frameRate, 24.0f);
  EXPECT_EQ(data->bones, (std::vector<std::string>{"body", "wing"}));
  EXPECT_EQ(data->slots, std::vector<std::string>{"body"});
  ASSERT_EQ(data->animations.size(), 3u);
  EXPECT_EQ(data->find("说话")->playTimes, 1);
  EXPECT_EQ(data->find("飞")->playTimes, 0);
  EXPECT_EQ(data->find("跑"), nullptr);
  auto bare = engine::ArmatureData::fromJson(json::parse(R"({"animations": [{"name": "a", "duration": 2}]})"));
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->frameRate, 24.0f);
  EXPECT_TRUE(bare->bones.empty());

  const std::vector<std::pair<const char*, const char*>> bad{
      {"not an object", R"([])"},
      {"an unknown key", R"({"animations": [{"name": "a", "duration": 1}], "fps": 30})"},
      {"an unknown key in an animation", R"({"animations": [{"name": "a", "duration": 1, "playtimes": 2}]})"},
      {"no animations", R"({"frameRate": 24})"},
      {"an empty list", R"({"animations": []})"},
      {"animations not a list", R"({"animations": {"name": "a", "duration": 1}})"},
      {"an animation not an object", R"({"animations": ["a"]})"},
      {"no name", R"({"animations": [{"duration": 1}]})"},
      {"an empty name", R"({"animations": [{"name": "", "duration": 1}]})"},
      {"a repeated name", R"({"animations": [{"name": "a", "duration": 1}, {"name": "a", "duration": 2}]})"},
      {"no duration", R"({"animations": [{"name": "a"}]})"},
      {"duration 0", R"({"animations": [{"name": "a", "duration": 0}]})"},
      {"a negative duration", R"({"animations": [{"name": "a", "duration": -1}]})"},
      {"duration as text", R"({"animations": [{"name": "a", "duration": "1"}]})"},
      {"duration too large", R"({"animations": [{"name": "a", "duration": 1e300}]})"},
      {"a negative play count", R"({"animations": [{"name": "a", "duration": 1, "playTimes": -1}]})"},
      {"a fractional play count", R"({"animations": [{"name": "a", "duration": 1, "playTimes": 1.5}]})"},
      {"a play count too large", R"({"animations": [{"name": "a", "duration": 1, "playTimes": 3000000000}]})"},
      {"frame rate 0", R"({"frameRate": 0, "animations": [{"name": "a", "duration": 1}]})"},
      {"bones not names", R"({"bones": [1], "animations": [{"name": "a", "duration": 1}]})"},
      {"slots not a list", R"({"slots": "body", "animations": [{"name": "a", "duration": 1}]})"},
  };
  for (const auto& [what, text] : bad) {
    std::string error;
    EXPECT_EQ(engine::ArmatureData::fromJson(json::parse(text), &error), nullptr) << what;
    EXPECT_FALSE(error.empty()) << what;
  }
}

}  // namespace
