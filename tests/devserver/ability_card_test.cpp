// The ability card of the sample course played end to end against the
// development backend in this process. The card is started as the course
// map starts an ability card: the HUD and the word receivers are told the
// card with no word, the HUD is opened, "selectedCardFromUI" hands it to
// the Course scene's manager, which builds the ability mission from the
// real table row. That loads the park, the road, the figures, the vehicle,
// the two monsters ("slime_blue", "slime_red") and a prop from the store
// and makes the two pools of word monsters. The built-in profile plays the
// four tests: reading the card's three words, its two phrases, translating
// its three translation words and its two translation phrases. At every
// turn the test presses the first living word monster or the phrase
// monster where the vehicle camera shows it, holds until the HUD records
// and a little longer, and lets go. The microphone plays a WAV file, loud
// for a pass and quiet for a fail, which the backend's evaluation fake
// scores by loudness. The card ends in "openMissionCompletedUI" with the
// share of right readings of each test, the HUD's ability-test popup
// shows the levels they make, its button goes back to the map, and
// nothing of the card stays behind.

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
#include "exercises/magiccard/CardMoveMonoBase.h"
#include "framework/events/EventArgs.h"
#include "framework/events/EventDefine.h"
#include "framework/module/ModulesManager.h"
#include "framework/ui/UIManager.h"
#include "hud/top/TopCmd.h"
#include "hud/top/TopUI.h"
#include "hud/top/TopView.h"
#include "missions/GameTypeScores.h"
#include "missions/StartMapLearnUI.h"
#include "missions/cards/AbilityCardMission.h"
#include "missions/core/CourseMgr.h"
#include "missions/modes/AbilityPhraseBattleMode.h"
#include "missions/modes/AbilityWordBattleMode.h"
#include "platform/engine/SceneObject.h"
#include "support/CardStart.h"
#include "ui/ViewCom/UI_CePingDanChuang.h"
#include "world/vehicle/Vehicle.h"

namespace {

using namespace devtest;

class AbilityCardOnBackend : public SpokenCardOnBackend {
 protected:
  AbilityCardOnBackend() : SpokenCardOnBackend(36) {}

  /// The ability-test popup on the top layer, or none.
  static ViewCom::UI_CePingDanChuang* abilityPopup() {
    for (gui::UIObject* child : UIManager::Instance().top->children())
      if (auto* popup = dynamic_cast<ViewCom::UI_CePingDanChuang*>(child); popup && !popup->isDisposed()) return popup;
    return nullptr;
  }
  /// The last lives display the HUD was told, or "".
  static std::string lastLifeDisplay() {
    TopView* view = TopCmd::inst().getSource<TopView>();
    if (!view) return "";
    for (auto it = view->calls.rbegin(); it != view->calls.rend(); ++it)
      if (it->starts_with("SetLifeVisible")) return *it;
    return "";
  }
};

TEST_F(AbilityCardOnBackend, AnAbilityCardIsPlayedByHeldPressesAndItsSharesReachTheAbilityPopup) {
  signIn();
  std::shared_ptr<MapNode> card = firstCard(MapNodeType::Ability);
  ASSERT_NE(card, nullptr);
  auto& content = dynamic_cast<MapNodeContentAbility&>(*card->content);
  ASSERT_EQ(content.wordDatas.size(), 3u);
  ASSERT_EQ(content.phraseDatas.size(), 2u);
  ASSERT_EQ(content.tsWordDatas.size(), 3u);
  ASSERT_EQ(content.tsPhraseDatas.size(), 2u);
  EXPECT_EQ(content.monsters, (std::vector<std::string>{"slime_blue", "slime_red"}));
  CourseMgr* manager = openCourse();
  ASSERT_NE(manager, nullptr);

  ASSERT_NO_FATAL_FAILURE(startCardWithoutWord(card));
  auto mission = std::dynamic_pointer_cast<AbilityCardMission>(manager->cardMission);
  ASSERT_NE(mission, nullptr) << "the Ability row built the card's mission";
  const std::vector<GameType> games = gameTypesOf(mission->games);
  ASSERT_EQ(games, (std::vector<GameType>{GameType::AbilityWordDirectRead, GameType::AbilityPhraseDirectRead,
                                          GameType::AbilityWordTranslateRead, GameType::AbilityPhraseTranslateRead}))
      << "the built-in profile's four tests";
  ASSERT_TRUE(mission->firstMonster.get() && mission->secondMonster.get() && mission->mushroomObject.get());
  EXPECT_EQ(mission->firstMonster->name(), "slime_blue");
  EXPECT_EQ(mission->secondMonster->name(), "slime_red");
  ASSERT_EQ(mission->wordMonsterPool.size(), 3u);
  ASSERT_EQ(mission->translationMonsterPool.size(), 3u);
  std::vector<core::WeakRef<engine::SceneObject>> made(mission->wordMonsterPool.begin(),
                                                       mission->wordMonsterPool.end());
  made.insert(made.end(), mission->translationMonsterPool.begin(), mission->translationMonsterPool.end());
  made.insert(made.end(), {mission->firstMonster, mission->secondMonster, mission->mushroomObject});
  ASSERT_EQ(of(EventDefine::MISSION_START).size(), 1u) << "the HUD started the loaded card";

  // The second word read fails (2 of 3), the phrases all pass, the translated words all pass, and the first
  // translated phrase fails (1 of 2).
  const std::set<std::pair<int, int>> fails{{1, 2}, {4, 1}};
  std::map<int, engine::SceneObject*> phraseMonsterOf;   // game number -> the monster its readings were pressed on
  const auto [readings, scores, takers, completed] = playByPresses(
      fails, [&] { return mission->gameIndex; },
      [&]() -> PressTarget {
        Vehicle* car = mission->vehicle.get();
        if (!car || !car->cam()) return {};
        if (auto* word = dynamic_cast<AbilityWordBattleMode*>(mission->gameMode.get())) {
          if (word->state != BattleState::Playing || word->monsters.empty()) return {};
          CardMoveMonoBase* target = word->monsters[0].get();
          if (!target) return {};
          return {&target->sceneObject(), car->cam()};
        }
        auto* phrase = dynamic_cast<AbilityPhraseBattleMode*>(mission->gameMode.get());
        if (!phrase || phrase->state != BattleState::Playing || !phrase->monsterObject.get()) return {};
        phraseMonsterOf[mission->gameIndex] = phrase->monsterObject.get();
        return {phrase->monsterObject.get(), car->cam()};
      });
  ASSERT_TRUE(completed) << "readings so far: " << readings.size() << " games, " << scores.size() << " scores";
  EXPECT_TRUE(takers.empty()) << "the UI took a press on a monster: " << takers.front();
  EXPECT_TRUE(of(EventDefine::OPEN_MISSION_FAILED_UI).empty());

  // Every item read once, passed or failed.
  EXPECT_EQ(readings, (std::map<int, int>{{1, 3}, {2, 2}, {3, 3}, {4, 2}}));
  ASSERT_EQ(scores.size(), 10u);
  EXPECT_EQ(failsAmong(scores), 2);
  EXPECT_EQ(phraseMonsterOf, (std::map<int, engine::SceneObject*>{{2, mission->firstMonster.get()},
                                                                  {4, mission->secondMonster.get()}}))
      << "the phrase read meets the first monster, the translation the second";

  // One share per test, and no fail count; the lives stay on screen.
  const std::vector<Raised> done = of(EventDefine::OPEN_MISSION_COMPLETED_UI);
  ASSERT_EQ(done.size(), 1u);
  ASSERT_EQ(done[0].args.size(), 1u);
  const std::optional<GameTypeScores> shares = EventArg<GameTypeScores>(done[0].args, 0);
  ASSERT_TRUE(shares) << "the completion carries the result table";
  ASSERT_EQ(shares->size(), 4u);
  EXPECT_NEAR(shares->at(GameType::AbilityWordDirectRead), 2.0f / 3.0f, 1e-5f);
  EXPECT_FLOAT_EQ(shares->at(GameType::AbilityPhraseDirectRead), 1.0f);
  EXPECT_FLOAT_EQ(shares->at(GameType::AbilityWordTranslateRead), 1.0f);
  EXPECT_FLOAT_EQ(shares->at(GameType::AbilityPhraseTranslateRead), 0.5f);
  EXPECT_EQ(mission->life, CardMission::MaxLife - 2);
  EXPECT_EQ(lastLifeDisplay(), "SetLifeVisible 2");

  // The popup: words 67 "Great", phrases 100 "Perfect", translation min(words, translated phrases) 50 "NotBad".
  ASSERT_TRUE(eng().runUntil([&] { return abilityPopup() != nullptr; }, 30 * 10)) << "the HUD shows the ability popup";
  ViewCom::UI_CePingDanChuang* popup = abilityPopup();
  ASSERT_TRUE(popup->WordLv && popup->PhraseLv && popup->TransLv && popup->Freebtn);
  EXPECT_EQ((std::vector<std::string>{popup->WordLv->c1->selectedPage(), popup->PhraseLv->c1->selectedPage(),
                                      popup->TransLv->c1->selectedPage()}),
            (std::vector<std::string>{"Great", "Perfect", "NotBad"}));
  EXPECT_EQ(lastLifeDisplay(), "SetLifeVisible 2");

  // Its button goes back to the map; the exit takes the monsters, the pools and the park with it.
  popup->Freebtn->dispatchClick();
  ASSERT_TRUE(eng().runUntil(
      [&] { return !of(EventDefine::MISSION_EXIT).empty() && !manager->cardMission && !manager->IsSwitching(); },
      30 * 30));
  EXPECT_EQ(abilityPopup(), nullptr);
  EXPECT_TRUE(ModulesManager::instence().isOpen<StartMapLearnUI>());
  std::weak_ptr<AbilityCardMission> gone = mission;
  mission.reset();
  frames(2);
  EXPECT_TRUE(gone.expired()) << "nothing holds the mission after its unload";
  EXPECT_EQ(eng().scenes().sceneCount(), 1);
  for (const auto& object : made) EXPECT_EQ(object.get(), nullptr) << "the card's objects went with it";
  // The speech hub's synthesis token is refused over plain HTTP and it reports every recording's size on
  // the error channel, as the popup does its three percentages; nothing else is an error.
  auto numbersOnly = [](const std::string& line) {
    return !line.empty() && line.find_first_not_of("0123456789. ") == std::string::npos;
  };
  std::vector<std::string> errors;
  for (const std::string& line : log.texts(core::LogLevel::Error))
    if (!line.starts_with("[OrnBaiduAip]") && !line.starts_with("sound size is ") && !numbersOnly(line))
      errors.push_back(line);
  EXPECT_TRUE(errors.empty()) << testing::PrintToString(errors);
}

}  // namespace
