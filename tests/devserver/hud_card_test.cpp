// A word card played through the HUD against the development backend in
// this process: the mission's events are scripted (scene loaded, the answer
// started and stopped 0.6 s apart while the microphone plays a WAV file,
// the card completed), the backend scores the answer, the coins turn into
// diamonds on the account there, the win screen shows three stars with
// "+3" over none, the child taps its next-card button, and the map opens
// with the answer stored under the card's key.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "DevServerFixture.h"
#include "content/MapNode.h"
#include "content/WordData.h"
#include "framework/events/EventArgs.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/module/ModulesManager.h"
#include "hud/top/TopCmd.h"
#include "hud/top/TopUI.h"
#include "missions/StartMapLearnCmd.h"
#include "missions/StartMapLearnUI.h"
#include "platform/core/Format.h"
#include "platform/engine/CaptureSource.h"
#include "platform/engine/Microphone.h"
#include "platform/engine/Settings.h"
#include "platform/gui/UIPackage.h"
#include "server/api/GetUserInfoRequest.h"
#include "server/api/UpdateUserDiamondQueue.h"
#include "server/api/UserInfo.h"
#include "speech/IseConfig.h"
#include "support/ResultScreens.h"
#include "support/SquareWav.h"
#include "ui/ViewCom/ViewComBinder.h"

namespace {

using namespace devtest;

const std::string kAppId = "5a1b2c3d";
const std::string kApiKey = "0123456789abcdef0123456789abcdef";


class HudCardTest : public DevServerTest {
 protected:
  void SetUp() override {
    DevServerTest::SetUp();
    secrets.push_back(kApiKey);
    startServer([](devserver::Options& o) {
      o.iseAppId = kAppId;
      o.iseApiKey = kApiKey;
      o.iseRule = devserver::ScoreRule::Fixed;
      o.iseFixedScore = 85;
    });
    IseConfig::Configure(server->baseUrl(), kAppId, kApiKey);
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
    const std::string wav = data.path() + "/answer.wav";
    WriteSquareWav(wav, 16000, 6000);
    std::string error;
    std::shared_ptr<engine::CaptureSource> file = engine::WavFileCapture::open(wav, error);
    ASSERT_TRUE(file) << error;
    engine::Microphone::removeAllDevices();
    engine::Microphone::addDevice("WAV file", file);
  }

  void raise(const char* name, ObjectArray args = {}) { EventMgr::Instance().TriggerEvent(name, args); }
};

TEST_F(HudCardTest, AWordCardIsScoredConvertedWonAndStoredOnTheWayBackToTheMap) {
  login();
  bool loaded = false;
  TokenMgr::Instance().GetUserInfo([&] { loaded = true; });
  ASSERT_TRUE(eng().runUntil([&] { return loaded; }));
  const int gold = UserInfo::myUserData()->gold;
  const int diamond = UserInfo::myUserData()->diamond;
  // Coins earned on earlier cards: enough for two diamonds.
  TopCmd::inst().SetMoney(0, 1000 - gold % 500);
  ASSERT_TRUE(eng().runUntil([&] { return UserInfo::myUserData()->gold != gold; }));
  const int coins = UserInfo::myUserData()->gold;
  const int made = coins / 500;
  ASSERT_GE(made, 2);

  std::vector<float> spoken;
  EventMgr::Instance().AddEventListener(EventDefine::SPEAKED, EventMgr::Listener([&](const ObjectArray& args) {
                                          spoken.push_back(EventArg<float>(args, 0).value_or(-100));
                                        }),
                                        EventSource::Course);
  int exits = 0;
  EventMgr::Instance().AddEventListener(EventDefine::MISSION_EXIT,
                                        EventMgr::Listener([&](const ObjectArray&) { ++exits; }), EventSource::Course);

  auto card = std::make_shared<MapNode>();
  card->type = MapNodeType::Word;
  card->id = 7;
  card->index = 4;
  card->difficulty = 1;
  auto word = std::make_shared<WordData>();
  word->en = "apple";
  TopCmd::inst().SetWord(word, card);
  ModulesManager::instence().open<TopUI>();
  frames(1);

  raise(EventDefine::LOAD_CARD_SCENE_COMPLETED);
  TopCmd::inst().SetDecreaseLife(10, 10);
  raise(EventDefine::SPEAKABLE_TRIGGER, {true, ContentRef<WordData>(word)});
  // 0.6 s apart, all of which the microphone hears.
  eng().frame(0.6);
  raise(EventDefine::SPEAKABLE_TRIGGER, {false});
  ASSERT_TRUE(eng().runUntil([&] { return !spoken.empty(); }));
  EXPECT_EQ(spoken, (std::vector<float>{85}));

  raise(EventDefine::OPEN_MISSION_COMPLETED_UI, {0});
  ASSERT_TRUE(eng().runUntil([] { return result_screens::shownWin() != nullptr; }, 30 * 10));
  EXPECT_EQ(result_screens::shownWin()->Xing->selectedIndex(), 3) << "ten lives";
  EXPECT_EQ(result_screens::shownWin()->DiamondNum->text(), "+3") << "a first play: three stars over none";
  ASSERT_TRUE(result_screens::pressWin(eng(), WinOrLoseChoice::Next));
  ASSERT_TRUE(eng().runUntil([&] { return ModulesManager::instence().isOpen<StartMapLearnUI>(); }, 30 * 10));
  EXPECT_FALSE(ModulesManager::instence().isOpen<TopUI>());
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(StartMapLearnCmd::inst().model()->CurMapNode.lock(), card);
  EXPECT_TRUE(StartMapLearnCmd::inst().model()->IsPlayAni) << "the map starts the next card by itself";

  const std::string stored = engine::Settings::getString("10_7");
  EXPECT_EQ(stored.rfind(R"([{"Result":true,"Score":85,"RefTxt":null,"Url":"recording/)", 0), 0u) << stored;
  EXPECT_NE(stored.find(R"(.wav","SourceUrl":""}])"), std::string::npos) << stored;

  // Let every upload reach the backend, then ask it afresh: the coins went into diamonds there.
  ASSERT_TRUE(eng().runUntil([&] { return UserInfo::myUserData()->gold == coins % 500; }, 30 * 10));
  // The account reads locally at once; the uploads reach the backend in their own time, one after the other.
  const Vesk::API::UpdateUserDiamondQueue& uploads = Vesk::API::UpdateUserDiamondQueue::Instance();
  ASSERT_TRUE(eng().runUntil([&] { return !uploads.Busy() && uploads.Waiting() == 0; }, 30 * 10));
  auto account = send<Vesk::API::GetUserInfoRequest>().reply.data;
  EXPECT_EQ(account.gold, coins % 500);
  EXPECT_EQ(account.diamond, diamond + made + 3) << "the coins' diamonds and the three stars' at difficulty 1";
  // The ten lives went up as the card's best, which the map reads from the reply at once.
  EXPECT_TRUE(eng().runUntil([] { return StartMapLearnCmd::inst().GetCardScore(4) == 10; }, 30 * 10));
}

}  // namespace
