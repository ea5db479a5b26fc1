// A word card of the sample course played end to end against the
// development backend in this process. The course map comes from the
// backend's store with the card's unit unlocked (without that the review
// game has no words and drops out); the card is started as the course map
// starts it (the HUD and the overlays told the word, the HUD opened,
// "selectedCardFromUI"); the Course scene's manager builds the word
// mission from the real table row, which loads the park, the road, the
// figures and the vehicle from the store and makes its six card monsters.
// The profile's fill-blank games have no mode yet and drop out, which
// leaves the follow read, the direct read and the review of the unit's
// three words. At every turn the test presses the first living monster
// where the vehicle camera shows it (a touch on the UI root), holds until
// the HUD records and a little longer, and lets go. The microphone plays a
// WAV file, loud for a pass and quiet for a fail, which the backend's
// evaluation fake scores by loudness. A fail splits off a copy of the
// monster, one more to read. The card ends in "openMissionCompletedUI"
// with its fails, the win screen goes back to the map, and nothing of the
// card stays behind.

#include <gtest/gtest.h>

#include <filesystem>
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
#include "content/MapNodeContent.h"
#include "exercises/WinOrLoseMgr.h"
#include "exercises/magiccard/CardMoveMonoBase.h"
#include "framework/events/EventArgs.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/module/ModulesManager.h"
#include "hud/top/TopCmd.h"
#include "hud/top/TopUI.h"
#include "missions/StartMapLearnUI.h"
#include "missions/cards/WordCardMission.h"
#include "missions/core/CourseMgr.h"
#include "missions/modes/WordCardBattleMode.h"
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
#include "support/ScenePress.h"
#include "support/SquareWav.h"
#include "support/UnlockedCards.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/GameScenes.h"
#include "world/overlays/Parachute.h"
#include "world/overlays/Railing.h"
#include "world/overlays/ShootMonster.h"
#include "world/vehicle/Vehicle.h"

namespace {

using namespace devtest;

namespace fs = std::filesystem;

class WordCardOnBackend : public SpokenCardOnBackend {
 protected:
  WordCardOnBackend() : SpokenCardOnBackend(33) {}
};

TEST_F(WordCardOnBackend, AWordCardIsPlayedByHeldPressesOnItsCardMonstersToItsCompletion) {
  signIn();
  std::shared_ptr<MapNode> card = firstCard(MapNodeType::Word);
  ASSERT_NE(card, nullptr);
  UnlockedCards unit(*card);
  CourseMgr* manager = openCourse();
  ASSERT_NE(manager, nullptr);
  WinOrLoseMgr::Instance().WinChoice = 1;   // the win screen's "back to the map"

  card_start::startCard(card);
  const ContentRef<WordData> word = TopCmd::inst().model()->CurrentWord;
  ASSERT_TRUE(IsPresent(word)) << "the HUD was told the card's word";
  EXPECT_EQ(word.lock().get(), &dynamic_cast<MapNodeContentWord&>(*card->content).data) << "the card's own record";
  EXPECT_EQ(RailingCmd::inst().model()->CurrentWord.lock(), word.lock());
  EXPECT_EQ(ShootMonsterCmd::inst().model()->CurrentWord.lock(), word.lock());
  EXPECT_EQ(ParachuteCmd::inst().model()->CurrentWord.lock(), word.lock());
  EXPECT_TRUE(ModulesManager::instence().isOpen<TopUI>());

  ASSERT_TRUE(eng().runUntil([&] { return !of(EventDefine::LOAD_CARD_SCENE_COMPLETED).empty(); }, 30 * 60));
  auto mission = std::dynamic_pointer_cast<WordCardMission>(manager->cardMission);
  ASSERT_NE(mission, nullptr) << "the Word row built the card's mission";
  std::vector<GameType> games;
  for (const auto& game : mission->games) games.push_back(game->game);
  ASSERT_EQ(games, (std::vector<GameType>{GameType::WordFollowRead, GameType::WordDirectRead, GameType::WordReviewRead}))
      << "the fill-blank games have no mode yet";
  auto* review = dynamic_cast<WordListGameItem*>(mission->games[2].get());
  ASSERT_NE(review, nullptr);
  EXPECT_EQ(review->datas.size(), 3u) << "the unit's three word cards";
  ASSERT_EQ(mission->monsterPool.size(), 6u);
  std::vector<core::WeakRef<engine::SceneObject>> monsters(mission->monsterPool.begin(), mission->monsterPool.end());
  ASSERT_EQ(of(EventDefine::MISSION_START).size(), 1u) << "the HUD started the loaded card";

  // The readings that fail, by game and reading within it: one in the direct read, one in the review.
  const std::set<std::pair<int, int>> fails{{2, 1}, {3, 2}};
  const auto [readings, scores, takers, completed] = playByPresses(
      fails, [&] { return mission->gameIndex; },
      [&]() -> PressTarget {
        auto* battle = dynamic_cast<WordCardBattleMode*>(mission->gameMode.get());
        Vehicle* car = mission->vehicle.get();
        if (!battle || !car || !car->cam() || battle->state != BattleState::Playing || battle->monsters.empty())
          return {};
        CardMoveMonoBase* target = battle->monsters[0].get();
        if (!target) return {};
        return {&target->sceneObject(), car->cam()};
      });
  ASSERT_TRUE(completed) << "readings so far: " << readings.size() << " games, " << scores.size() << " scores";
  EXPECT_TRUE(takers.empty()) << "the UI took a press on a monster: " << takers.front();
  EXPECT_TRUE(of(EventDefine::OPEN_MISSION_FAILED_UI).empty());

  // Three monsters a game; each fail split off a copy to read as well.
  EXPECT_EQ(readings, (std::map<int, int>{{1, 3}, {2, 5}, {3, 5}}));
  ASSERT_EQ(scores.size(), 13u);
  int failed = 0;
  for (float score : scores) {
    EXPECT_TRUE(score >= 80 || (score >= 0 && score < 60)) << score;
    if (score < 60) ++failed;
  }
  EXPECT_EQ(failed, 2);
  const std::vector<Raised> done = of(EventDefine::OPEN_MISSION_COMPLETED_UI);
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(EventArg<int>(done[0].args, 0), std::optional<int>(2)) << "the card's fails";
  EXPECT_EQ(mission->life, CardMission::MaxLife - 2);

  // Each press was recorded and let go once; every game named its first monster's word.
  int pressed = 0, released = 0;
  for (const Raised& r : of(EventDefine::SPEAKABLE_TRIGGER)) (EventArg<bool>(r.args, 0).value_or(false) ? pressed : released)++;
  EXPECT_EQ(pressed, 13);
  EXPECT_EQ(released, 13);
  EXPECT_GE(of(EventDefine::TRIGGER_GAME).size(), 3u);

  // The win screen goes back to the map; the exit takes the monsters and the park with it.
  ASSERT_TRUE(eng().runUntil(
      [&] { return !of(EventDefine::MISSION_EXIT).empty() && !manager->cardMission && !manager->IsSwitching(); },
      30 * 30));
  EXPECT_TRUE(ModulesManager::instence().isOpen<StartMapLearnUI>());
  std::weak_ptr<WordCardMission> gone = mission;
  mission.reset();
  frames(2);
  EXPECT_TRUE(gone.expired()) << "nothing holds the mission after its unload";
  EXPECT_EQ(eng().scenes().sceneCount(), 1);
  for (const auto& monster : monsters) EXPECT_EQ(monster.get(), nullptr) << "the six card monsters went with it";
  // The speech hub also fetches a synthesis token, which it only asks for over HTTPS; the backend here is
  // plain HTTP and no reading needs synthesis, so the token's refusal is expected. It also reports the
  // size of every recording on the error channel. The two fill-blank games were logged as left out.
  std::vector<std::string> errors;
  for (const std::string& line : log.texts(core::LogLevel::Error))
    if (!line.starts_with("[OrnBaiduAip]") && !line.starts_with("sound size is ")) errors.push_back(line);
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "[SceneCardMission] game 4 (WordFillBlank) has no mode and is left out",
                        "[SceneCardMission] game 5 (WordFillBlankWithTeleprompter) has no mode and is left out"}));
}

}  // namespace
