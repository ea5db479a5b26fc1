// The courseware player as the game modes drive it: its 0.1 s clock, pause,
// seek and stop; the calls each status refuses; failed documents and
// elements; the refreshes it relays (its own only); and handlers that end
// the player from inside its events.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "content/ContentStoreTest.h"
#include "courseware/CoursewarePlayer.h"
#include "courseware/behaviours/AudioBehaviors.h"
#include "courseware/elements/AudioElement.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "platform/core/Format.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Time.h"
#include "speech/WavUtility.h"
#include "support/Gzip.h"

namespace {

using json = nlohmann::json;
using Status = CoursewarePlayer::Status;

std::string wavOf(double seconds) {
  auto clip = engine::AudioClip::create("tone", static_cast<int>(seconds * 16000), 1, 16000);
  auto bytes = WavUtility::FromAudioClip(*clip);
  return {bytes.begin(), bytes.end()};
}

// 30 frames: a caption over frames 0-5 and a spoken line over frames 10-20.
std::string lesson(const std::string& audioUrl = "sound/hello.wav") {
  return json{{"totalFrame", 30},
              {"elements", json::array({{{"type", 19}, {"id", "words"}, {"name", "Words"}, {"content", "Hi"},
                                         {"size", 30}, {"pos", "(10, 20)"}},
                                        {{"type", 24}, {"id", "hello"}, {"url", audioUrl}, {"name", "Hello"}}})},
              {"behaviors", json::array({{{"type", 70}, {"frame", 0}, {"endFrame", 5}, {"elementId", "words"}},
                                         {{"type", 11}, {"frame", 10}, {"endFrame", 20}, {"elementId", "hello"},
                                          {"text", "Hello!"}, {"translation", "你好！"}}})}}
      .dump();
}

/// What a player announced, in order; a refresh repeated at every tick while it lasts is kept once.
struct Heard {
  explicit Heard(CoursewarePlayer& player) {
    player.onLoaded.add([this](bool ok) { loaded.push_back(ok); });
    player.onUnloaded.add([this] { ++unloaded; });
    player.onFrame.add([this](int frame) { ticks.push_back(frame); });
    player.onEnded.add([this] { ++ended; });
    player.onSubtitle.add([this](DialogueLineBehavior* line) { note(line ? line->GetText() : "-"); });
    player.onTextArea.add([this](const CoursewareTextArea& area) {
      note(area.shown ? core::format("[{0} {1} {2},{3}]", area.text, area.size, area.position.x, area.position.y)
                      : "[]");
    });
  }
  void note(const std::string& refresh) {
    if (refreshes.empty() || refreshes.back() != refresh) refreshes.push_back(refresh);
  }
  std::vector<bool> loaded;
  int unloaded = 0;
  std::vector<int> ticks;
  int ended = 0;
  std::vector<std::string> refreshes;
};

class CoursewarePlayerTest : public ContentStoreTest {
 protected:
  void SetUp() override {
    ContentStoreTest::SetUp();
    serve("sound/hello.wav", wavOf(1.0));
  }

  /// Takes `text` and loads it; true once Ready.
  bool ready(CoursewarePlayer& player, const std::string& text = lesson()) {
    if (!player.Take(CoursewareDocument::FromText(text)) || !player.Load()) return false;
    return eng().runUntil([&] { return player.status() != Status::Loading; }) && player.status() == Status::Ready;
  }
  bool runTo(CoursewarePlayer& player, int frame) {
    return eng().runUntil([&] { return player.currentFrame() >= frame; });
  }
  static engine::AudioSource* voice(CoursewarePlayer& player) {
    return dynamic_cast<AudioElement*>(player.timeline()->FindElementById("hello"))->GetSource();
  }
};

}  // namespace

TEST_F(CoursewarePlayerTest, PlaysOnItsClockAndPausesSeeksStopsAndReplays) {
  CoursewarePlayer player;
  Heard heard(player);
  ASSERT_TRUE(ready(player));
  frames(1);
  EXPECT_EQ(heard.loaded, (std::vector<bool>{true})) << "announced in a later frame";
  EXPECT_EQ(heard.refreshes, (std::vector<std::string>{"[Hi 30 10,20]"})) << "the first refresh shows the caption";

  // One frame per 0.1 s of game time, not per engine frame.
  ASSERT_TRUE(player.Play());
  EXPECT_FALSE(player.Play()) << "already playing";
  const double started = engine::Time::time();
  ASSERT_TRUE(runTo(player, 12));
  EXPECT_NEAR(engine::Time::time() - started, 1.2, 0.05);
  EXPECT_TRUE(voice(player)->isPlaying());

  // Paused: the clock and the line's voice hold.
  ASSERT_TRUE(player.Pause());
  EXPECT_EQ(player.status(), Status::Paused);
  frames(30);
  EXPECT_EQ(player.currentFrame(), 12);
  EXPECT_FALSE(voice(player)->isPlaying());

  // Another timeline's refresh is not this player's.
  EventMgr::Instance().TriggerEvent(EventDefine::REFRESH_TEXT_AREA, ObjectArray{std::string("other"), 1, glm::vec2(0)});
  // A seek while paused refreshes at once and stays paused; out of range it clamps.
  ASSERT_TRUE(player.Seek(250));
  EXPECT_EQ(player.currentFrame(), 30);
  ASSERT_TRUE(player.Seek(25));
  EXPECT_EQ(player.status(), Status::Paused);
  frames(30);
  EXPECT_EQ(player.currentFrame(), 25);
  EXPECT_EQ(heard.refreshes,
            (std::vector<std::string>{"[Hi 30 10,20]", "[]", "Hello!", "-"}))
      << "caption shown and hidden, the line started and stopped by the seek";

  // Resumed, it plays on to the end and stops there.
  heard.ticks.clear();
  ASSERT_TRUE(player.Play());
  ASSERT_TRUE(eng().runUntil([&] { return heard.ended > 0; }));
  EXPECT_EQ(heard.ticks, (std::vector<int>{26, 27, 28, 29, 30}));
  EXPECT_EQ(player.status(), Status::Ready);
  frames(10);
  EXPECT_EQ(heard.ended, 1);

  // Play at the end starts over from frame 0.
  heard.ticks.clear();
  ASSERT_TRUE(player.Play());
  ASSERT_TRUE(runTo(player, 3));
  EXPECT_EQ(heard.ticks, (std::vector<int>{1, 2, 3}));

  // Stop: every behaviour stopped, back at frame 0, and a full pass again after it.
  ASSERT_TRUE(runTo(player, 12));
  heard.refreshes.clear();
  ASSERT_TRUE(player.Stop());
  EXPECT_EQ(player.currentFrame(), 0);
  EXPECT_EQ(player.status(), Status::Ready);
  EXPECT_FALSE(voice(player)->isPlaying());
  EXPECT_NE(std::find(heard.refreshes.begin(), heard.refreshes.end(), "-"), heard.refreshes.end())
      << "the line's subtitle is hidden";
  heard.ticks.clear();
  ASSERT_TRUE(player.Play());
  ASSERT_TRUE(eng().runUntil([&] { return heard.ended > 1; }));
  EXPECT_EQ(heard.ticks.size(), 30u);
  EXPECT_EQ(heard.ticks.front(), 1);

  ASSERT_TRUE(player.Unload());
  ASSERT_TRUE(eng().runUntil([&] { return heard.unloaded > 0; }));
  EXPECT_EQ(player.status(), Status::Unloaded);
  EXPECT_EQ(player.timeline()->elements[1]->GetState(), ElementState::NotLoaded);
}

TEST_F(CoursewarePlayerTest, EachStatusRefusesTheCallsThatDoNotFitIt) {
  struct Calls {
    bool play, pause, seek, stop, load, unload;
  };
  CoursewarePlayer player;
  auto expectCalls = [&](const char* when, Calls expected) {
    SCOPED_TRACE(when);
    // Each call on a copy of the situation would need a fresh lesson; the refusals change nothing, so the
    // refused ones are tried first and the accepted ones are undone by the status they lead to.
    const Status before = player.status();
    if (!expected.play) {
      EXPECT_FALSE(player.Play());
    }
    if (!expected.pause) {
      EXPECT_FALSE(player.Pause());
    }
    if (!expected.seek) {
      EXPECT_FALSE(player.Seek(3));
    }
    if (!expected.stop) {
      EXPECT_FALSE(player.Stop());
    }
    if (!expected.load) {
      EXPECT_FALSE(player.Load());
    }
    if (!expected.unload) {
      EXPECT_FALSE(player.Unload());
    }
    EXPECT_EQ(player.status(), before) << "a refused call changes nothing";
  };
  expectCalls("empty", {false, false, false, false, false, false});
  ASSERT_TRUE(player.Take(CoursewareDocument::FromText(lesson())));
  expectCalls("built", {false, false, false, false, true, false});
  ASSERT_TRUE(player.Load());
  expectCalls("loading", {false, false, false, false, false, true});
  EXPECT_FALSE(player.Take(CoursewareDocument::FromText(lesson()))) << "a lesson is held";
  EXPECT_FALSE(player.Open(CoursewareData{"", "", "courseware/other.txt"}));
  ASSERT_TRUE(eng().runUntil([&] { return player.status() == Status::Ready; }));
  expectCalls("ready", {true, false, true, true, false, true});
  ASSERT_TRUE(player.Play());
  expectCalls("playing", {false, true, true, true, false, true});
  ASSERT_TRUE(player.Pause());
  expectCalls("paused", {true, false, true, true, false, true});
  ASSERT_TRUE(player.Unload());
  expectCalls("unloading", {false, false, false, false, false, false});
  ASSERT_TRUE(eng().runUntil([&] { return player.status() == Status::Unloaded; }));
  expectCalls("unloaded", {false, false, false, false, false, false});
  EXPECT_TRUE(player.Take(CoursewareDocument::FromText(lesson()))) << "the next lesson may come";
}

TEST_F(CoursewarePlayerTest, AFailedDocumentOrElementIsAFailedLoad) {
  serve("courseware/good", test_support::gzip(lesson()));
  serve("courseware/mute", test_support::gzip(lesson("sound/missing.wav")));
  serve("courseware/broken", test_support::gzip(R"({"totalFrame": "soon"})"));
  struct Case {
    const char* url;
    bool ok;
    bool unloads;      // something was loaded that Unload gives back
    const char* error; // a part of the error; "" for none
  } const cases[] = {
      {"courseware/missing.txt", false, false, "courseware/missing"},
      {"courseware/broken.txt", false, false, "totalFrame"},
      {"courseware/mute.txt", false, true, "did not all load"},
      {"courseware/good.txt", true, true, ""},
  };
  CoursewarePlayer player;
  Heard heard(player);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    heard.loaded.clear();
    ASSERT_TRUE(player.Open(CoursewareData{"en", "ch", c.url}));
    ASSERT_TRUE(eng().runUntil([&] { return !heard.loaded.empty(); }));
    EXPECT_EQ(heard.loaded, (std::vector<bool>{c.ok}));
    EXPECT_EQ(player.status(), c.ok ? Status::Ready : Status::Failed);
    EXPECT_NE(player.error().find(c.error), std::string::npos) << player.error();
    EXPECT_EQ(player.Unload(), c.unloads);
    if (c.unloads) {
      ASSERT_TRUE(eng().runUntil([&] { return player.status() == Status::Unloaded; }));
    }
  }
}

TEST_F(CoursewarePlayerTest, AHandlerMayEndThePlayerInsideItsOwnEvent) {
  // Where the player is destroyed: from its events, or while its lesson is still on the way.
  enum class At { Loaded, Frame, Ended, Unloaded, Fetching, Loading };
  for (At at : {At::Loaded, At::Frame, At::Ended, At::Unloaded, At::Fetching, At::Loading}) {
    SCOPED_TRACE(static_cast<int>(at));
    serve("courseware/good", test_support::gzip(lesson()));
    auto player = std::make_unique<CoursewarePlayer>();
    bool gone = false;
    auto end = [&] {
      player.reset();
      gone = true;
    };
    player->onLoaded.add([&](bool) {
      if (at == At::Loaded) return end();
      player->Play();
    });
    player->onFrame.add([&](int frame) {
      if (at == At::Frame && frame == 30) end();   // the tick that reaches the end
    });
    player->onEnded.add([&] {
      if (at == At::Ended) return end();
      player->Unload();
    });
    player->onUnloaded.add([&] { end(); });
    ASSERT_TRUE(player->Open(CoursewareData{"en", "ch", "courseware/good.txt"}));
    if (at == At::Fetching) end();
    if (at == At::Loading) {
      ASSERT_TRUE(eng().runUntil([&] { return player->status() == Status::Loading; }));
      end();
    }
    ASSERT_TRUE(eng().runUntil([&] { return gone; }));
    frames(40);   // whatever was on its way arrives and finds no player
  }
}
