#pragma once
// Shared set-up of the HUD view tests: the home hub's fixture (package,
// loopback server, a child logged in locally with 12 coins and 3
// diamonds), the desktop speech road with a test microphone and the
// evaluation service on the same loopback server, a card of a chosen kind
// with its word and phrase, the HUD opened for it, and a journal of the
// events the HUD raises for the mission ("missionStart False",
// "speakedFromUI -1", ...).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HomeHubFixture.h"
#include "TopLayer.h"
#include "content/ConstInfo.h"
#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "content/PhraseData.h"
#include "content/WordData.h"
#include "framework/events/EventArgs.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/module/StandInCalls.h"
#include "hud/top/TopCmd.h"
#include "hud/top/TopUI.h"
#include "hud/top/TopView.h"
#include "platform/core/Format.h"
#include "platform/engine/CaptureSource.h"
#include "platform/engine/Microphone.h"
#include "speech/IseConfig.h"
#include "ui/ViewCom/UI_Topui.h"

namespace top_view_test {

using namespace home_hub_test;

inline constexpr const char* kIsePath = "/v1/service/v1/ise";
inline constexpr const char* kDiamondPath = "/api/v1/user/diamond_gold";
inline const std::string kRestWord =
    R"({"sid":"ise1","code":"0","data":{"read_word":{"rec_paper":{"read_word":)"
    R"({"is_rejected":"false","total_score":"73.5","content":"apple"}}}}})";

class TopViewFixture : public HomeHubFixture {
 public:   // the tables' steps take the fixture
  void SetUp() override {
    HomeHubFixture::SetUp();
    prepareRun();
  }

  /// A new run: a fresh engine and server (see HomeHubFixture::restartEngine), set up again.
  void restartRun() {
    restartEngine();
    prepareRun();
  }

  void prepareRun() {
    logInLocally();
    ConstInfo::IsPause = false;
    engine::Microphone::removeAllDevices();
    mic = std::make_shared<engine::QueuedCapture>();
    engine::Microphone::addDevice("Test Microphone", mic);
    IseConfig::Configure(server->baseUrl(), "5a1b2c3d", "0123456789abcdef0123456789abcdef");
    events.clear();
    for (const char* name : {EventDefine::MISSION_START, EventDefine::MISSION_PAUSE, EventDefine::MISSION_PLAY,
                             EventDefine::MISSION_EXIT, EventDefine::SPEAKED}) {
      std::string event = name;
      EventMgr::Instance().AddEventListener(
          name, EventMgr::Listener([this, event](const ObjectArray& args) {
            std::string line = event;
            if (auto flag = EventArg<bool>(args, 0)) line += " " + core::toText(*flag);
            if (auto score = EventArg<float>(args, 0)) line += core::format(" {0}", *score);
            events.push_back(line);
          }),
          EventSource::Course);
    }
  }

  /// A card of that kind (id 7, index 4, difficulty 0.5), with the word "apple" and the phrase "I like it."
  void makeCard(MapNodeType type) {
    card = std::make_shared<MapNode>();
    card->type = type;
    card->id = 7;
    card->index = 4;
    card->difficulty = 0.5f;
    card->icon = "icon/card7.png";
    word = ShareRecord(WordData{});
    word->en = "apple";
    word->audio = "audio/apple.mp3";
    phrase = ShareRecord(PhraseData{});
    phrase->en = "I like it.";
    phrase->audio = "audio/like.mp3";
  }

  /// Sets the card as the course map does (a word card by its word, the others by their phrase) and opens the HUD.
  TopView* openHudFor(MapNodeType type) {
    makeCard(type);
    if (type == MapNodeType::Word)
      TopCmd::inst().SetWord(word, card);
    else
      TopCmd::inst().SetSentence(phrase, card);
    modules().open<TopUI>();
    frames(1);
    return view();
  }

  TopView* view() { return TopCmd::inst().getSource<TopView>(); }
  ViewCom::UI_Topui* top() {
    TopUI* window = modules().getModule<TopUI>();
    return window ? window->UI_Top : nullptr;
  }
  TopModel& model() { return *TopCmd::inst().model(); }
  void raise(const char* name, ObjectArray args = {}) { EventMgr::Instance().TriggerEvent(name, args); }
  std::string stored() { return TopModel::StoredText(model().iseDatas); }
  std::size_t listeners(const char* name) {
    auto found = EventMgr::Instance().eventDictionary.find(name);
    return found == EventMgr::Instance().eventDictionary.end() ? 0 : found->second->ListenerCount();
  }
  /// One stretch of speech in a single frame, then half a second in which the microphone hears nothing.
  void speak(double seconds) {
    eng().frame(seconds);
    eng().clock().simulatedRealtime += 0.5;
  }

  std::shared_ptr<engine::QueuedCapture> mic;
  std::shared_ptr<MapNode> card;
  std::shared_ptr<WordData> word;
  std::shared_ptr<PhraseData> phrase;
  std::vector<std::string> events;
};

}  // namespace top_view_test
