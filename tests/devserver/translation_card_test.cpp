// The translation card of the sample course played end to end against the
// development backend in this process. The card is started as the course
// map starts a translation card: the HUD and the word receivers are told
// the card with no word, the HUD is opened, "selectedCardFromUI" hands it
// to the Course scene's manager, which builds the translation mission from
// the real table row. That loads the park, the road, the figures, the
// vehicle and the two phrase monsters ("slime_blue", "slime_red") from the
// store and makes the six translation word monsters. The card's five
// words make two word games of three, its two phrases a game each. At
// every turn the test presses the first living word monster, or the
// roaming phrase monster once the camera shows it, where the vehicle
// camera shows it, holds until the HUD records and a little longer, and
// lets go. The microphone plays a WAV file, loud for a pass and quiet for
// a fail, which the backend's evaluation fake scores by loudness. The card
// ends in "openMissionCompletedUI" with its fails, the win screen goes
// back to the map, and nothing of the card stays behind.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "DevServerFixture.h"
#include "SpokenCardFixture.h"
#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "content/MapNodeContent.h"
#include "exercises/ShortSentenceCardUI.h"
#include "exercises/magiccard/CardMoveMonoBase.h"
#include "framework/events/EventArgs.h"
#include "framework/events/EventDefine.h"
#include "framework/module/ModulesManager.h"
#include "hud/top/TopCmd.h"
#include "hud/top/TopUI.h"
#include "missions/StartMapLearnUI.h"
#include "missions/cards/TranslationCardMission.h"
#include "missions/core/CourseMgr.h"
#include "missions/modes/TranslationPhraseMode.h"
#include "missions/modes/TranslationWordMode.h"
#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
#include "support/CardStart.h"
#include "support/ResultScreens.h"
#include "support/ScenePress.h"
#include "world/monster/Monster.h"
#include "world/vehicle/Vehicle.h"

namespace {

using namespace devtest;

class TranslationCardOnBackend : public SpokenCardOnBackend {
 protected:
  TranslationCardOnBackend() : SpokenCardOnBackend(35) {}

  /// Whether the camera shows the centre of the object's box (where a press aims) inside the screen.
  static bool inView(const engine::SceneObject& object, const engine::Camera& camera) {
    const glm::vec3 view = camera.worldToViewportPoint(ScenePress::aimOf(object));
    return view.z > 0.0f && view.x > 0.05f && view.x < 0.95f && view.y > 0.05f && view.y < 0.95f;
  }
};

TEST_F(TranslationCardOnBackend, ATranslationCardIsPlayedByHeldPressesOnItsMonstersToTheWinScreen) {
  signIn();
  std::shared_ptr<MapNode> card = firstCard(MapNodeType::Translation);
  ASSERT_NE(card, nullptr);
  auto& content = dynamic_cast<MapNodeContentTranslation&>(*card->content);
  ASSERT_EQ(content.wordDatas.size(), 5u);
  ASSERT_EQ(content.phraseDatas.size(), 2u);
  EXPECT_EQ(content.monsters, (std::vector<std::string>{"slime_blue", "slime_red"}));
  CourseMgr* manager = openCourse();
  ASSERT_NE(manager, nullptr);

  ASSERT_NO_FATAL_FAILURE(startCardWithoutWord(card));
  auto mission = std::dynamic_pointer_cast<TranslationCardMission>(manager->cardMission);
  ASSERT_NE(mission, nullptr) << "the Translation row built the card's mission";
  const std::vector<GameType> games = gameTypesOf(mission->games);
  ASSERT_EQ(games, (std::vector<GameType>{GameType::TranslationWord, GameType::TranslationWord,
                                          GameType::TranslationPhrase, GameType::TranslationPhrase}))
      << "the profile's words, then its phrases";
  ASSERT_EQ(mission->monsterPool.size(), 6u);
  ASSERT_EQ(mission->phraseMonsters.size(), 2u);
  std::vector<core::WeakRef<engine::SceneObject>> monsters(mission->monsterPool.begin(), mission->monsterPool.end());
  for (const PhraseMonster& phraseMonster : mission->phraseMonsters) {
    ASSERT_TRUE(phraseMonster.monsterObject.get()) << phraseMonster.monsterName;
    EXPECT_EQ(phraseMonster.monsterObject->name(), phraseMonster.monsterName);
    monsters.push_back(phraseMonster.monsterObject);
  }
  ASSERT_EQ(of(EventDefine::MISSION_START).size(), 1u) << "the HUD started the loaded card";

  // One fail in the second word game and one in the first phrase game.
  const std::set<std::pair<int, int>> fails{{2, 1}, {3, 1}};
  const auto [readings, scores, takers, completed] = playByPresses(
      fails, [&] { return mission->gameIndex; },
      [&]() -> PressTarget {
        Vehicle* car = mission->vehicle.get();
        if (!car || !car->cam()) return {};
        if (auto* word = dynamic_cast<TranslationWordMode*>(mission->gameMode.get())) {
          if (word->state != BattleState::Playing || word->monsters.empty()) return {};
          CardMoveMonoBase* target = word->monsters[0].get();
          if (!target) return {};
          return {&target->sceneObject(), car->cam()};
        }
        auto* phrase = dynamic_cast<TranslationPhraseMode*>(mission->gameMode.get());
        if (!phrase || phrase->state != BattleState::Playing) return {};
        engine::SceneObject* target = phrase->monsterObject.get();
        // It roams: pressed once the camera shows it.
        if (!target || !inView(*target, *car->cam())) return {};
        return {target, car->cam()};
      });
  ASSERT_TRUE(completed) << "readings so far: " << readings.size() << " games, " << scores.size() << " scores";
  EXPECT_TRUE(takers.empty()) << "the UI took a press on a monster: " << takers.front();
  EXPECT_TRUE(of(EventDefine::OPEN_MISSION_FAILED_UI).empty());

  // Three monsters a word game, the failed one read again and a copy split off it; one pass a phrase game,
  // after its fail.
  EXPECT_EQ(readings, (std::map<int, int>{{1, 3}, {2, 5}, {3, 2}, {4, 1}}));
  ASSERT_EQ(scores.size(), 11u);
  EXPECT_EQ(failsAmong(scores), 2);
  ASSERT_NO_FATAL_FAILURE(expectCompletedWithFails(2));
  EXPECT_EQ(mission->life, CardMission::MaxLife - 2);

  // Each phrase game was routed to the short-sentence card; each press recorded and let go once.
  int phraseTriggers = 0;
  for (const Raised& r : of(EventDefine::TRIGGER_GAME))
    if (EventArg<GameType>(r.args, 0) == std::optional<GameType>(GameType::TranslationPhrase)) ++phraseTriggers;
  EXPECT_EQ(phraseTriggers, 3) << "each phrase game's start and the fail's second asking";
  expectPressedAndReleased(11);

  // The win screen goes back to the map; the exit takes every monster and the park with it.
  ASSERT_TRUE(result_screens::pressWin(eng(), WinOrLoseChoice::Home)) << "the child taps the way back to the map";
  ASSERT_TRUE(eng().runUntil(
      [&] { return !of(EventDefine::MISSION_EXIT).empty() && !manager->cardMission && !manager->IsSwitching(); },
      30 * 30));
  EXPECT_TRUE(ModulesManager::instence().isOpen<StartMapLearnUI>());
  std::weak_ptr<TranslationCardMission> gone = mission;
  mission.reset();
  frames(2);
  EXPECT_TRUE(gone.expired()) << "nothing holds the mission after its unload";
  EXPECT_EQ(eng().scenes().sceneCount(), 1);
  for (const auto& monster : monsters) EXPECT_EQ(monster.get(), nullptr) << "the card's monsters went with it";
  // The speech hub's synthesis token is refused over plain HTTP and it reports every recording's size on
  // the error channel; nothing else is an error.
  std::vector<std::string> errors;
  for (const std::string& line : log.texts(core::LogLevel::Error))
    if (!line.starts_with("[OrnBaiduAip]") && !line.starts_with("sound size is ")) errors.push_back(line);
  EXPECT_TRUE(errors.empty()) << testing::PrintToString(errors);
}

}  // namespace
