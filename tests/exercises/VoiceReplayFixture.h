#pragma once
// Shared set-up of the voice replay's tests: the home hub's fixture (the
// package, the loopback server as content store, the data and temporary
// folders), grade 31 selected, cards of any kind (id 7) with their word,
// phrase or courseware, utterances stored the way the HUD stores them,
// recordings in the cache and model sounds in the store (WAVs of distinct
// lengths, so what plays tells which file it was), and the window opened as
// the replay course map opens it.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "hud/HomeHubFixture.h"
#include "ShortSentenceCardFixture.h"
#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "content/MapNodeContent.h"
#include "exercises/VoiceReplayCmd.h"
#include "exercises/VoiceReplayUI.h"
#include "exercises/VoiceReplayView.h"
#include "framework/sound/SoundService.h"
#include "hud/top/TopCmd.h"
#include "platform/engine/AudioSource.h"
#include "world/map/MapCmd.h"

namespace voice_replay_test {

using namespace home_hub_test;
using short_sentence_card_test::wavBytes;

inline constexpr int kGrade = 31;
inline constexpr const char* kKey = "31_7";

/// One utterance as the HUD records it: score, marked-up text, recording and model audio.
struct Said {
  float score;
  std::string text;
  std::string url;
  std::string source;
};

class VoiceReplayFixture : public HomeHubFixture {
 public:
  void SetUp() override {
    HomeHubFixture::SetUp();
    MapCmd::inst().SetSelectGradeID(kGrade);
  }

  /// A card of that kind (id 7 unless told) teaching "apple", "I like it." or the courseware "At the park".
  std::shared_ptr<MapNode> makeCard(MapNodeType type, int id = 7) {
    auto node = std::make_shared<MapNode>();
    node->type = type;
    node->id = id;
    if (type == MapNodeType::Word) {
      auto word = std::make_unique<MapNodeContentWord>();
      word->data.en = "apple";
      word->data.ch = "苹果";
      word->data.audio = "audio/apple.wav";
      node->content = std::move(word);
    } else if (type == MapNodeType::Phrase) {
      auto phrase = std::make_unique<MapNodeContentPhrase>();
      phrase->data = PhraseData{"p1", "I like it.", "我喜欢它。", "audio/like.wav"};
      node->content = std::move(phrase);
    } else if (type == MapNodeType::Scene || type == MapNodeType::RolePlay || type == MapNodeType::Challenge) {
      auto course = std::make_unique<MapNodeContentCourseware>();
      course->data = CoursewareData{"At the park", "在公园", "courseware/c10101.txt"};
      node->content = std::move(course);
    }
    cards.push_back(node);
    return node;
  }

  /// The card played with these utterances: the HUD records them and stores them when the card ends.
  void play(const std::shared_ptr<MapNode>& node, const std::vector<Said>& said) {
    TopCmd::inst().SetSentence({}, node);
    for (const Said& s : said) TopCmd::inst().model()->AddIseData(true, s.score, s.text, s.url, s.source);
    TopCmd::inst().SaveData();
  }

  /// The window as the replay map opens it, with the card set, one frame on.
  ViewCom::UI_VoiceReplay* openFor(const std::shared_ptr<MapNode>& node) {
    modules().open<VoiceReplayUI>();
    VoiceReplayCmd::inst().SetData(node);
    frames(1);
    return ui();
  }

  VoiceReplayUI* window() { return modules().getModule<VoiceReplayUI>(); }
  ViewCom::UI_VoiceReplay* ui() { return window() ? window()->UI_VoiceReplay : nullptr; }
  VoiceReplayView* replayView() { return VoiceReplayCmd::inst().getSource<VoiceReplayView>(); }
  VoiceReplayModel& replay() { return *VoiceReplayCmd::inst().model(); }

  /// The length of the clip playing now; 0 while nothing plays.
  double playing() {
    engine::AudioSource* source = SoundService::Instance().m_audioSource.get();
    return source && source->isPlaying() && source->clip() ? source->clip()->length() : 0.0;
  }
  /// Runs until a clip of `seconds` plays.
  bool plays(double seconds) {
    return eng().runUntil([&] { return std::abs(playing() - seconds) < 1e-3; }, 100000, std::chrono::seconds(20));
  }

  std::vector<std::shared_ptr<MapNode>> cards;   // the fixture keeps its cards alive
};

}  // namespace voice_replay_test
