#pragma once
// Courseware card missions against a loopback store: small lessons written
// here (lines, humanoids with heads, audio, a text area) are served gzipped
// under the path the mission asks for, and a CoursewareReadMission plays
// them with both reading guides marked seen. The bus events the mission
// and its modes raise are recorded (MissionStoreTest, plus "endGame").
//
//   auto m = mission({GameType::CoursewareDirectRead});
//   serveLesson(lesson(40, {{10, 20, "Hello!"}}));
//   load(*m);  m->StartMission(true);  untilTriggers(1);  m->ReceiveScore(80);

#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "courseware/CharacterPackages.h"
#include "courseware/CoursewareTimeline.h"
#include "courseware/behaviours/AudioBehaviors.h"
#include "framework/events/EventArgs.h"
#include "missions/MissionStoreTest.h"
#include "missions/cards/CoursewareReadMission.h"
#include "missions/modes/CoursewareDirectReadMode.h"
#include "missions/modes/CoursewareFollowReadMode.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Settings.h"
#include "speech/WavUtility.h"
#include "support/Gzip.h"
#include "world/guide/GuideCameraMgr.h"

namespace cwlesson {

using json = nlohmann::json;

/// A dialogue line: its frames, its text, and optionally its talker and the audio element that voices it.
struct Line {
  int start;
  int end;
  std::string text;
  std::string talker = "";
  std::string audio = "";
};

inline json lineItem(const Line& line) {
  json item = {{"type", 11},       {"frame", line.start},           {"endFrame", line.end},
               {"text", line.text}, {"translation", "译" + line.text}, {"talkerId", line.talker}};
  if (!line.audio.empty()) item["elementId"] = line.audio;
  return item;
}

/// A humanoid of CharacterPackages (a rig with a head) at `x` on the ground.
inline json humanoid(const std::string& id, const std::string& name, float x) {
  return {{"type", 8},        {"id", id},
          {"url", "characters/" + id + ".ab"}, {"name", name},
          {"position", std::to_string(x) + ",0,0"}, {"bodyAnim", "stand_idle1"},
          {"faceAnim", "face_idle1"}};
}

inline json audio(const std::string& id) {
  return {{"type", 24}, {"id", id}, {"url", "sound/" + id + ".wav"}, {"name", id}};
}

/// A lesson of `totalFrame` frames with `lines` in this order, then any other elements and behaviours.
inline std::string lesson(int totalFrame, const std::vector<Line>& lines, json elements = json::array(),
                          json behaviors = json::array()) {
  json list = json::array();
  for (const Line& line : lines) list.push_back(lineItem(line));
  for (const json& item : behaviors) list.push_back(item);
  return json{{"totalFrame", totalFrame}, {"elements", std::move(elements)}, {"behaviors", std::move(list)}}.dump();
}

/// A mono tone of `seconds` as WAV bytes.
inline std::string wav(double seconds) {
  auto clip = engine::AudioClip::create("tone", static_cast<int>(seconds * 16000), 1, 16000);
  auto bytes = WavUtility::FromAudioClip(*clip);
  return {bytes.begin(), bytes.end()};
}

}  // namespace cwlesson

class CoursewareMissionTest : public MissionStoreTest {
 protected:
  static constexpr const char* kUrl = "courseware/lesson.txt";   // the card's url; served without ".txt"
  static constexpr const char* kStorePath = "courseware/lesson";

  void SetUp() override {
    MissionStoreTest::SetUp();
    RecordBusEvents(raised, {EventDefine::END_GAME});
    for (const char* key : {CoursewareDirectReadMode::GuideKey, CoursewareFollowReadMode::GuideKey})
      engine::Settings::setString(key, GuideCameraMgr::ShownValue);
  }

  /// Serves `text` gzipped where the mission looks for the card's document.
  void serveLesson(const std::string& text, const std::string& path = kStorePath) {
    serve(path, test_support::gzip(text));
  }
  /// Serves the humanoid package under "characters/{id}.ab", scrambled as the store keeps characters.
  void serveHumanoid(const std::string& id) {
    const std::string url = "characters/" + id + ".ab";
    serve(CharacterPackages::scrambledPath(url), CharacterPackages::scrambledBody(url, CharacterPackages::humanoidPackage()));
  }

  /// A read mission of `games` on a courseware record of its own, with the card's url `url`.
  std::shared_ptr<CoursewareReadMission> mission(std::vector<GameType> games, std::string url = kUrl) {
    CoursewareData data;
    data.en = "At school";
    data.ch = "在学校";
    data.url = std::move(url);
    coursewares.push_back(ShareRecord(std::move(data)));
    return std::make_shared<CoursewareReadMission>(std::move(games), coursewares.back());
  }

  /// Loads the mission; steps until it reports loaded or an alert shows.
  void load(CoursewareCardMission& m) {
    m.Load();
    EXPECT_TRUE(eng().runUntil(
        [&] { return count(EventDefine::LOAD_CARD_SCENE_COMPLETED) > 0 || !alerts().empty(); }, 30 * 30));
  }
  /// Loads and starts the mission; the clock runs from the next tick.
  void loadAndStart(CoursewareCardMission& m) {
    load(m);
    ASSERT_EQ(count(EventDefine::LOAD_CARD_SCENE_COMPLETED), 1) << testing::PrintToString(alerts());
    m.StartMission(true);
  }

  /// Steps until `n` lines have been handed to the child (at most `seconds` of game time).
  void untilTriggers(int n, double seconds = 10) {
    ASSERT_TRUE(eng().runUntil([&] { return count(EventDefine::TRIGGER_GAME) >= n; }, static_cast<int>(seconds * 30)))
        << count(EventDefine::TRIGGER_GAME) << " lines handed over";
  }
  /// Steps `s` seconds of frames.
  void seconds(double s) { frames(static_cast<int>(s * 30 + 0.5)); }

  static CoursewareGameMode* modeOf(const CoursewareCardMission& m) {
    return dynamic_cast<CoursewareGameMode*>(m.gameMode.get());
  }
  static int frameOf(const CoursewareCardMission& m) {
    return m.timeline() ? m.timeline()->GetCurrentFrame() : -1;
  }
  /// The text of the line each "triggerGame" named, with its game type, as "16 Hello!".
  std::vector<std::string> triggers() const {
    std::vector<std::string> out;
    for (const RaisedEvent& r : RaisedNamed(raised, EventDefine::TRIGGER_GAME)) {
      auto type = EventArg<GameType>(r.args, 0);
      auto line = EventArg<DialogueLineBehavior*>(r.args, 1);
      out.push_back(std::to_string(type ? static_cast<int>(*type) : -1) + " " +
                    (line && *line ? (*line)->GetText() : std::string("none")));
    }
    return out;
  }
  /// The failed-line count "openMissionCompletedUI" carried, or -1 without one.
  int completedFails() const {
    const Raised* done = first(EventDefine::OPEN_MISSION_COMPLETED_UI);
    if (!done) return -1;
    return EventArg<int>(done->args, 0).value_or(-2);
  }

  std::vector<std::shared_ptr<CoursewareData>> coursewares;
};
