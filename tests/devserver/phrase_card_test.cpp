// A phrase card of the sample course played end to end against the
// development backend in this process. The course map comes from the
// backend's store with the card's unit unlocked; the card is started as
// the course map starts it (the HUD told, opened, "selectedCardFromUI");
// the Course scene's manager builds the phrase mission from the real
// table row, which loads the park, the road, the figures, the vehicle,
// the slime and one of the props from the store. At each of the four
// games the test waits for the monster to be ready, presses it where the
// vehicle camera shows it (a touch on the UI root, under the HUD and the
// short-sentence card), holds until the HUD records and a little longer,
// and lets go. The microphone plays a WAV file, loud for a pass and quiet
// for a fail, which the backend's evaluation fake scores by loudness.
// The card ends in "openMissionCompletedUI" with its fails, the win
// screen goes back to the map, and nothing of the card stays behind.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "DevServerFixture.h"
#include "SpokenCardFixture.h"
#include "content/ContentRef.h"
#include "content/KnowledgeLibrary.h"
#include "content/MapNode.h"
#include "exercises/ShortSentenceCardUI.h"
#include "framework/events/EventArgs.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/module/ModulesManager.h"
#include "hud/top/TopUI.h"
#include "missions/StartMapLearnUI.h"
#include "missions/cards/PhraseCardMission.h"
#include "missions/core/CourseMgr.h"
#include "missions/modes/PhraseBattleMode.h"
#include "platform/core/Format.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/CaptureSource.h"
#include "platform/engine/Microphone.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/gui/UIPackage.h"
#include "server/api/UserInfo.h"
#include "server/api/catalogue/UpdateUserAvatarRequest.h"
#include "speech/IseConfig.h"
#include "support/BusRecorder.h"
#include "support/CardStart.h"
#include "support/ResultScreens.h"
#include "support/ScenePress.h"
#include "support/SquareWav.h"
#include "support/UnlockedCards.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/GameScenes.h"
#include "world/vehicle/Vehicle.h"

namespace {

using namespace devtest;

namespace fs = std::filesystem;

class PhraseCardOnBackend : public SpokenCardOnBackend {
 protected:
  PhraseCardOnBackend() : SpokenCardOnBackend(32) {}
};

TEST_F(PhraseCardOnBackend, APhraseCardIsPlayedByHeldPressesOnTheMonsterToItsCompletion) {
  signIn();
  std::shared_ptr<MapNode> card = firstCard(MapNodeType::Phrase);
  ASSERT_NE(card, nullptr);
  UnlockedCards unit(*card);
  CourseMgr* manager = openCourse();
  ASSERT_NE(manager, nullptr);

  card_start::startCard(card);
  ASSERT_TRUE(eng().runUntil([&] { return !of(EventDefine::LOAD_CARD_SCENE_COMPLETED).empty(); }, 30 * 60));
  auto mission = std::dynamic_pointer_cast<PhraseCardMission>(manager->cardMission);
  ASSERT_NE(mission, nullptr) << "the Phrase row built the card's mission";
  ASSERT_EQ(mission->games.size(), 4u);
  ASSERT_TRUE(mission->monsterObject.get() && mission->mushroomObject.get());
  EXPECT_EQ(mission->monsterObject->name(), "slime_green");
  ASSERT_EQ(of(EventDefine::MISSION_START).size(), 1u) << "the HUD started the loaded card";

  // The readings that fail, by game and reading within it: one in the follow read, one in the review.
  const std::set<std::pair<int, int>> fails{{1, 2}, {4, 1}};
  const auto [readings, scores, takers, completed] = playByPresses(
      fails, [&] { return mission->gameIndex; },
      [&]() -> PressTarget {
        auto* battle = dynamic_cast<PhraseBattleMode*>(mission->gameMode.get());
        Vehicle* car = mission->vehicle.get();
        if (!battle || !car || !car->cam() || battle->state != BattleState::Playing) return {};
        return {mission->monsterObject.get(), car->cam()};
      });
  ASSERT_TRUE(completed) << "readings so far: " << readings.size() << " games, " << scores.size() << " scores";
  EXPECT_TRUE(takers.empty()) << "the UI took a press on the monster: " << takers.front();
  EXPECT_TRUE(of(EventDefine::OPEN_MISSION_FAILED_UI).empty());

  // Three passes a game, the review four (ceil(0.28 / 0.08) after nine hits), and the failed ones between.
  EXPECT_EQ(readings, (std::map<int, int>{{1, 4}, {2, 3}, {3, 3}, {4, 5}}));
  ASSERT_EQ(scores.size(), 15u);
  EXPECT_EQ(failsAmong(scores), 2);
  ASSERT_NO_FATAL_FAILURE(expectCompletedWithFails(2));
  EXPECT_EQ(mission->life, CardMission::MaxLife - 2);

  // Each press was recorded and let go once; the review counted down from four.
  expectPressedAndReleased(15);
  std::vector<int> counts;
  for (const Raised& r : of(EventDefine::REFRESH_GAME_COUNT)) counts.push_back(EventArg<int>(r.args, 0).value_or(-1));
  EXPECT_EQ(counts, (std::vector<int>{3, 2, 2, 1, 3, 2, 1, 3, 2, 1, 4, 4, 3, 2, 1}));
  EXPECT_TRUE(log.contains("播放音效Effects/qptc，音量为1")) << "the card's bubble sound is a built-in clip";

  // The win screen goes back to the map; the exit takes the monster, the prop and the park with it.
  ASSERT_TRUE(result_screens::pressWin(eng(), WinOrLoseChoice::Home)) << "the child taps the way back to the map";
  ASSERT_TRUE(eng().runUntil(
      [&] { return !of(EventDefine::MISSION_EXIT).empty() && !manager->cardMission && !manager->IsSwitching(); },
      30 * 30));
  EXPECT_TRUE(ModulesManager::instence().isOpen<StartMapLearnUI>());
  std::weak_ptr<PhraseCardMission> gone = mission;
  mission.reset();
  frames(2);
  EXPECT_TRUE(gone.expired()) << "nothing holds the mission after its unload";
  EXPECT_EQ(eng().scenes().sceneCount(), 1);
  EXPECT_EQ(eng().find("slime_green"), nullptr);
  EXPECT_EQ(eng().find("MushroomExplosionGreen"), nullptr);
  // The speech hub also fetches a synthesis token, which it only asks for over HTTPS; the backend here is
  // plain HTTP and no reading needs synthesis, so the token's refusal is expected. It also reports the
  // size of every recording on the error channel.
  std::vector<std::string> errors;
  for (const std::string& line : log.texts(core::LogLevel::Error))
    if (!line.starts_with("[OrnBaiduAip]") && !line.starts_with("sound size is ")) errors.push_back(line);
  EXPECT_TRUE(errors.empty()) << testing::PrintToString(errors);
}

}  // namespace
