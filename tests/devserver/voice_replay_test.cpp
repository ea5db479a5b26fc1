// The voice replay against the development backend in this process, the
// way a child gets there: card 1 of the sample course is started from the
// course map, its follow read is read aloud three times (the microphone
// plays a WAV file, the backend scores it), and the mission reports the
// card won; the HUD's win flow stores the three answers with their
// recordings in the cache. Home, then the course map's close button, lead
// back to the hub. The hub's replay button turns the screen to landscape
// and opens the replay map, which shows card 1 open with its stars; a tap
// on it opens the voice replay window with a numbered row per answer. The
// second row plays its recording from the cache, the word button plays the
// word's audio fetched from the backend's store. Closing the window and
// the replay map's close button lead back to the hub in portrait.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DevServerFixture.h"
#include "MapWalkFixture.h"
#include "SpokenCardFixture.h"
#include "content/KnowledgeLibrary.h"
#include "content/MapNode.h"
#include "content/MapNodeContent.h"
#include "exercises/magiccard/CardMoveMonoBase.h"
#include "exercises/VoiceReplayCmd.h"
#include "exercises/VoiceReplayUI.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/sound/SoundService.h"
#include "framework/ui/UIPoolService.h"
#include "hud/top/TopModel.h"
#include "missions/MapVoiceReplayUI.h"
#include "missions/MapVoiceReplayView.h"
#include "missions/StartMapLearnCmd.h"
#include "missions/StartMapLearnUI.h"
#include "missions/cards/WordCardMission.h"
#include "missions/core/CardMission.h"
#include "missions/core/CourseMgr.h"
#include "missions/modes/WordCardBattleMode.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Settings.h"
#include "platform/gui/UIList.h"
#include "platform/gui/UIRoot.h"
#include "server/version/UpdateResMgr.h"
#include "support/ResultScreens.h"
#include "support/SquareWav.h"
#include "ui/ViewCom/UI_Map.h"
#include "ui/ViewCom/UI_StartMapLearn.h"
#include "ui/ViewCom/UI_VoiceReplay.h"
#include "ui/ViewCom/UI_dclymc.h"
#include "ui/ViewCom/UI_gkbtn.h"
#include "world/map/MapUI.h"
#include "world/vehicle/Vehicle.h"

namespace {

using namespace devtest;

constexpr int kGrade = 10;      // the grade a fresh run selects, the sample course's
constexpr int kReadings = 3;    // the follow read's three monsters

class VoiceReplayOnBackend : public MapWalkOnBackend {
 protected:
  VoiceReplayOnBackend() : MapWalkOnBackend(41) {}

  MapVoiceReplayView* replayMap() {
    auto* window = modules().getModule<MapVoiceReplayUI>();
    return window && !window->isDisposed() ? dynamic_cast<MapVoiceReplayView*>(window->m_Iview.get()) : nullptr;
  }
  /// The level button the open replay map has built for `card`, or null.
  ViewCom::UI_gkbtn* replayButton(const MapNode& card) {
    MapVoiceReplayView* view = replayMap();
    if (!view) return nullptr;
    auto found = view->uI_Gkbtns.find(card.id);
    return found == view->uI_Gkbtns.end() || found->second->isDisposed() ? nullptr : found->second;
  }
  ViewCom::UI_VoiceReplay* replayWindow() {
    auto* window = modules().isOpen<VoiceReplayUI>() ? modules().getModule<VoiceReplayUI>() : nullptr;
    return window && !window->isDisposed() ? window->UI_VoiceReplay : nullptr;
  }
  /// The name of the clip the sound service plays now; "" while nothing plays.
  static std::string playing() {
    engine::AudioSource* source = SoundService::Instance().m_audioSource.get();
    return source && source->isPlaying() && source->clip() ? source->clip()->name() : std::string();
  }
  /// The length of the clip the sound service plays now; 0 while nothing plays.
  static double playingLength() {
    engine::AudioSource* source = SoundService::Instance().m_audioSource.get();
    return source && source->isPlaying() && source->clip() ? source->clip()->length() : 0.0;
  }
  /// The name a decoded file's clip carries: its last part without the ending.
  static std::string clipNameOf(const std::string& path) { return std::filesystem::path(path).stem().string(); }
  std::size_t storeFetches(const std::string& path) {
    std::size_t n = 0;
    for (const std::string& line : serverLines())
      if (line.find("GET /store/" + path) != std::string::npos) ++n;
    return n;
  }
  /// The hub, open and past its resource check (whose popup would lie over the buttons).
  bool hubReady() {
    const auto& check = UpdateResMgr::Instance().tcs;
    MapUI* hub = modules().isOpen<MapUI>() ? modules().getModule<MapUI>() : nullptr;
    return hub && hub->UI_Map && check && check->isDone() && !loadingShown();
  }
};

TEST_F(VoiceReplayOnBackend, ThePlayedCardsRecordingsAndItsModelAudioPlayFromTheHubsReplayMap) {
  signInHavingWonTheCardsBefore(kGrade, 1);
  gui::UIRoot& root = gui::UIRoot::inst();

  // --- Card 1 from the course map: three readings of its follow read, then the mission reports it won.
  ASSERT_NO_FATAL_FAILURE(openMapFromTheHub());
  ASSERT_GE(KnowledgeLibrary::MapNodeArr().size(), 2u);
  const std::shared_ptr<MapNode> card1 = KnowledgeLibrary::CardRef(*KnowledgeLibrary::MapNodeArr()[0]).lock();
  const std::shared_ptr<MapNode> card2 = KnowledgeLibrary::CardRef(*KnowledgeLibrary::MapNodeArr()[1]).lock();
  ASSERT_EQ(card1->type, MapNodeType::Word);
  const auto* word = dynamic_cast<const MapNodeContentWord*>(card1->content.get());
  ASSERT_TRUE(word && !word->data.audio.empty()) << "the sample's word has its audio in the store";
  ASSERT_TRUE(eng().runUntil([&] { return !loadingShown() && levelButton(*card1) != nullptr; }, 30 * 30));
  ASSERT_TRUE(tapped(*levelButton(*card1)));
  ASSERT_TRUE(eng().runUntil([&] { return !of(EventDefine::MISSION_START).empty(); }, 30 * 60));
  CourseMgr* manager = eng().findObjectOfType<CourseMgr>();
  ASSERT_NE(manager, nullptr);
  auto mission = std::dynamic_pointer_cast<WordCardMission>(manager->cardMission);
  ASSERT_NE(mission, nullptr);
  const auto played = playByPresses(
      {}, [&] { return mission->gameIndex; },
      [&]() -> PressTarget {
        // Three answers are enough to replay: then the mission reports the card won without fails.
        if (of(EventDefine::SPEAKED).size() >= kReadings) {
          EventMgr::Instance().TriggerEvent(EventDefine::OPEN_MISSION_COMPLETED_UI, {0});
          return {};
        }
        auto* battle = dynamic_cast<WordCardBattleMode*>(mission->gameMode.get());
        Vehicle* car = mission->vehicle.get();
        if (!battle || !car || !car->cam() || battle->state != BattleState::Playing || battle->monsters.empty())
          return {};
        CardMoveMonoBase* target = battle->monsters[0].get();
        return target ? PressTarget{&target->sceneObject(), car->cam()} : PressTarget{};
      },
      30 * 120);
  ASSERT_TRUE(played.completed);
  ASSERT_EQ(played.scores.size(), static_cast<std::size_t>(kReadings));
  EXPECT_EQ(failsAmong(played.scores), 0);
  mission.reset();

  // The win flow stores the answers under the grade id, "_" and the card id, and card 1's three stars.
  const std::string key = TopModel::StoredKey(kGrade, card1->id);
  ASSERT_TRUE(eng().runUntil(
      [&] {
        return engine::Settings::hasKey(key) && StartMapLearnCmd::inst().GetCardScore(1) == CardMission::MaxLife &&
               !loadingShown();
      },
      30 * 20));
  const std::vector<IseData> stored = VoiceReplayModel::ReadStored(key);
  ASSERT_EQ(stored.size(), static_cast<std::size_t>(kReadings)) << engine::Settings::getString(key);
  // The device's cache of local files is its persistent data folder.
  const std::string cache = engine::AppEnvironment::persistentDataPath();
  for (const IseData& answer : stored)
    EXPECT_TRUE(std::filesystem::is_regular_file(cache + "/" + answer.Url)) << "a recording in the cache: "
                                                                            << answer.Url;
  EXPECT_NE(stored[0].Url, stored[1].Url) << "each reading its own recording";

  // --- Home: the course map, whose close button leads back to the hub in portrait.
  ASSERT_TRUE(result_screens::pressWin(eng(), WinOrLoseChoice::Home));
  ASSERT_TRUE(eng().runUntil(
      [&] { return mapView() != nullptr && !manager->cardMission && !manager->IsSwitching() && !loadingShown(); },
      30 * 30));
  auto* courseMap = modules().getModule<StartMapLearnUI>();
  ASSERT_TRUE(courseMap && courseMap->UI_StartMapLearn && courseMap->UI_StartMapLearn->Close);
  ASSERT_TRUE(tapped(*courseMap->UI_StartMapLearn->Close));
  ASSERT_TRUE(eng().runUntil([&] { return hubReady(); }, 30 * 60));
  frames(1);
  EXPECT_TRUE(engine::isPortrait(engine::Screen::current().orientation()));

  // --- The hub's replay button: the replay map in landscape, card 1 open with its three stars.
  MapUI* hub = modules().getModule<MapUI>();
  ASSERT_TRUE(hub->UI_Map->ReplayBtn);
  ASSERT_TRUE(tapped(*hub->UI_Map->ReplayBtn)) << "the hub's replay button takes the child's tap";
  ASSERT_TRUE(eng().runUntil([&] { return replayMap() != nullptr && replayButton(*card1) != nullptr; }, 30 * 30));
  EXPECT_FALSE(modules().isOpen<MapUI>());
  EXPECT_FALSE(modules().isOpen<StartMapLearnUI>());
  EXPECT_EQ(engine::Screen::current().orientation(), engine::ScreenOrientation::LandscapeLeft);
  EXPECT_EQ(root.width(), 1920);
  EXPECT_EQ(root.height(), 1080);
  // The hub's loading panel is still fading out as the replay map opens; it would take the tap.
  ASSERT_TRUE(eng().runUntil(
      [&] { return card1->state == MapNodeState::Unlocked && replayButton(*card1) && !loadingShown(); }, 30 * 10))
      << "the replay map read card 1's record";
  EXPECT_EQ(card2->state, MapNodeState::Unlocked) << "card 2 has its record too (unlocked, no stars)";
  ViewCom::UI_gkbtn* button1 = replayButton(*card1);
  ASSERT_TRUE(button1->Word);
  EXPECT_EQ(button1->Word->c1->selectedIndex(), 4) << "card 1 open with three stars";

  // --- A tap on card 1 opens the voice replay window with its three answers.
  ASSERT_TRUE(tapped(*button1));
  ASSERT_TRUE(eng().runUntil([&] { return replayWindow() != nullptr; }, 30));
  frames(1);
  EXPECT_EQ(VoiceReplayCmd::inst().model()->CurMapNodeVo.lock(), card1);
  EXPECT_EQ(replayMap()->model()->LastCardIndex(), 0);
  ViewCom::UI_VoiceReplay* window = replayWindow();
  EXPECT_EQ(window->c1->selectedPage(), "单词");
  EXPECT_EQ(window->WordEn->text(), word->data.en);
  gui::UIList* rows = window->WordGroup->Words;
  ASSERT_EQ(rows->numChildren(), kReadings);
  std::vector<std::string> numbers;
  for (int i = 0; i < kReadings; ++i)
    if (auto* row = dynamic_cast<ViewCom::UI_dclymc*>(rows->getChildAt(i))) numbers.push_back(row->NumTxt->text());
  EXPECT_EQ(numbers, (std::vector<std::string>{"No.0", "No.1", "No.2"}));

  // --- The second row plays the second recording from the cache. The three readings were recorded alike, so
  // the second is swapped on disk for a half-second tone: what plays tells which file was read.
  WriteSquareWav(cache + "/" + stored[1].Url, 8000, 3000);
  auto* second = dynamic_cast<ViewCom::UI_dclymc*>(rows->getChildAt(1));
  ASSERT_TRUE(second && second->ReplayBtn);
  ASSERT_TRUE(tapped(*second->ReplayBtn));
  EXPECT_TRUE(eng().runUntil([&] { return std::abs(playingLength() - 0.5) < 1e-3; }, 30 * 5))
      << "playing a clip of " << playingLength() << " s";
  EXPECT_EQ(storeFetches(stored[1].Url), 0u) << "a recording is never fetched";

  // --- The word button plays the word's audio, fetched from the backend's store.
  ASSERT_TRUE(window->WordReplayBtn);
  ASSERT_TRUE(tapped(*window->WordReplayBtn));
  EXPECT_TRUE(eng().runUntil([&] { return playing() == clipNameOf(word->data.audio); }, 30 * 10))
      << "playing: " << playing();
  EXPECT_EQ(storeFetches(word->data.audio), 1u);

  // --- Close the window, then the replay map's close button: portrait, the hub, the pool cleared.
  ASSERT_TRUE(window->CloseBtn);
  ASSERT_TRUE(tapped(*window->CloseBtn));
  frames(1);
  EXPECT_FALSE(modules().isOpen<VoiceReplayUI>());
  EXPECT_TRUE(modules().isOpen<MapVoiceReplayUI>());
  auto* replayUi = modules().getModule<MapVoiceReplayUI>();
  ASSERT_TRUE(replayUi && replayUi->UI_StartMapLearn && replayUi->UI_StartMapLearn->Close);
  ASSERT_TRUE(tapped(*replayUi->UI_StartMapLearn->Close));
  ASSERT_TRUE(eng().runUntil([&] { return modules().isOpen<MapUI>(); }, 30 * 10));
  frames(1);
  EXPECT_TRUE(engine::isPortrait(engine::Screen::current().orientation()));
  EXPECT_EQ(root.width(), 1080);
  EXPECT_FALSE(modules().isOpen<MapVoiceReplayUI>());
  EXPECT_EQ(replayMap(), nullptr);
  EXPECT_TRUE(UIPoolService::Instance().dictionary.empty());

  // Nothing on the way went wrong. The speech hub's synthesis token is only asked for over HTTPS and every
  // recording's size goes to the error channel (see the word card's test).
  std::vector<std::string> errors;
  for (const std::string& line : log.texts(core::LogLevel::Error))
    if (!line.starts_with("[OrnBaiduAip]") && !line.starts_with("sound size is ")) errors.push_back(line);
  EXPECT_TRUE(errors.empty()) << testing::PrintToString(errors);
}

}  // namespace
