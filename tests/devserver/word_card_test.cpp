// A word card of the sample course played end to end against the
// development backend in this process. The course map comes from the
// backend's store with the card's unit unlocked (without that the review
// game has no words and drops out); the card is started as the course map
// starts it (the HUD and the overlays told the word, the HUD opened,
// "selectedCardFromUI"); the Course scene's manager builds the word
// mission from the real table row, which loads the park, the road, the
// figures and the vehicle from the store and makes its six card monsters.
// The profile's five games play in order: the follow read, the direct read
// and the review of the unit's three words, then the two spelling games
// (plain, then with coloured tips). At every reading turn the test presses
// the first living monster where the vehicle camera shows it (a touch on
// the UI root), holds until the HUD records and a little longer, and lets
// go. The microphone plays a WAV file, loud for a pass and quiet for a
// fail, which the backend's evaluation fake scores by loudness. A fail
// splits off a copy of the monster, one more to read. In a spelling game
// the HUD opens the word card window for each attempt; once the word's
// sound has played the test taps, through the UI root's hit testing, the
// enabled key whose title is the next letter, then Done. One attempt is
// spelt backwards: the fill-blank monster smokes and a life goes. The card
// ends in "openMissionCompletedUI" with its fails, the win screen goes
// back to the map, and nothing of the card stays behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "DevServerFixture.h"
#include "SpokenCardFixture.h"
#include "content/ContentRef.h"
#include "content/KnowledgeLibrary.h"
#include "content/MapNode.h"
#include "content/MapNodeContent.h"
#include "exercises/WordCardTopicUI.h"
#include "exercises/magiccard/CardFillBlankMono.h"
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
#include "missions/modes/FillBlankBattleMode.h"
#include "missions/modes/WordCardBattleMode.h"
#include "platform/core/Format.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/CaptureSource.h"
#include "platform/engine/Microphone.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/gui/UIRoot.h"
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
#include "ui/ViewCom/UI_JianPanAnNiu1.h"
#include "ui/ViewCom/UI_WordCardTopic.h"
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

/// A child spelling in the word card window: every few frames one tap, on the stage point at the centre of
/// the enabled key whose title is the next letter, then on Done. Each new window is a new attempt; the
/// attempts named in `backwards` tap the letters in reverse order.
class Speller {
 public:
  explicit Speller(std::set<std::pair<int, int>> backwards) : m_backwards(std::move(backwards)) {}

  std::map<int, int> attempts;        // game number -> windows spelt in it
  std::vector<std::string> takers;    // what took a tap meant for a key or Done

  /// One step of game `game`'s attempt at `word`; nothing while no window with keys is open.
  void step(int game, const std::string& word) {
    ModulesManager& modules = ModulesManager::instence();
    WordCardTopicUI* window = modules.isOpen<WordCardTopicUI>() ? modules.getModule<WordCardTopicUI>() : nullptr;
    ViewCom::UI_WordCardTopic* ui = window ? window->UI_WordCardTopic : nullptr;
    if (!ui) return;
    if (window != m_window.get()) {
      m_window = window;
      const int attempt = ++attempts[game];
      m_taps.clear();
      for (char c : word)
        if (c != ' ') m_taps.push_back(std::string(1, c));
      if (m_backwards.contains({game, attempt})) std::reverse(m_taps.begin(), m_taps.end());
      m_next = 0;
      m_submitted = false;
    }
    if (m_submitted || ++m_frames % 3 != 0) return;
    if (m_next < m_taps.size()) {
      // The keys show, with their letters, only once the word's sound has played.
      for (int i = 0; i < 17; ++i) {
        auto* key = dynamic_cast<ViewCom::UI_JianPanAnNiu1*>(ui->getChild(core::format("c{0}", i)));
        if (!key || !key->visible() || !key->touchable() || key->grayed() || key->title() != m_taps[m_next]) continue;
        tap(*key);
        ++m_next;
        return;
      }
      return;
    }
    gui::UIObject* done = ui->FillCard && ui->FillCard->Card ? ui->FillCard->Card->Done : nullptr;
    if (!done || !done->touchable()) return;
    tap(*done);
    m_submitted = true;
  }

 private:
  void tap(gui::UIObject& target) {
    gui::UIObject* taker = gui::UIRoot::inst().tapObject(target);
    bool mine = false;
    for (gui::UIObject* o = taker; o && !mine; o = o->parent()) mine = o == &target;
    if (!mine) takers.push_back(taker ? taker->name() : std::string("(nothing)"));
  }

  std::set<std::pair<int, int>> m_backwards;
  core::WeakRef<WordCardTopicUI> m_window;   // the window of the running attempt
  std::vector<std::string> m_taps;
  std::size_t m_next = 0;
  bool m_submitted = false;
  int m_frames = 0;
};

TEST_F(WordCardOnBackend, AWordCardIsPlayedByHeldPressesOnItsMonstersAndTapsOnItsLetterKeysToItsCompletion) {
  signIn();
  std::shared_ptr<MapNode> card = firstCard(MapNodeType::Word);
  ASSERT_NE(card, nullptr);
  UnlockedCards unit(*card);
  CourseMgr* manager = openCourse();
  ASSERT_NE(manager, nullptr);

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
  const std::vector<GameType> games = gameTypesOf(mission->games);
  ASSERT_EQ(games, (std::vector<GameType>{GameType::WordFollowRead, GameType::WordDirectRead, GameType::WordReviewRead,
                                          GameType::WordFillBlank, GameType::WordFillBlankWithTeleprompter}))
      << "the profile's games, the spelling ones after the readings";
  auto* review = dynamic_cast<WordListGameItem*>(mission->games[2].get());
  ASSERT_NE(review, nullptr);
  EXPECT_EQ(review->datas.size(), 3u) << "the unit's three word cards";
  ASSERT_EQ(mission->monsterPool.size(), 6u);
  std::vector<core::WeakRef<engine::SceneObject>> monsters(mission->monsterPool.begin(), mission->monsterPool.end());
  ASSERT_EQ(of(EventDefine::MISSION_START).size(), 1u) << "the HUD started the loaded card";

  // The readings that fail, by game and reading within it: one in the direct read, one in the review.
  const std::set<std::pair<int, int>> fails{{2, 1}, {3, 2}};
  // The spelling that fails: the tipped game's first attempt.
  Speller speller(std::set<std::pair<int, int>>{{5, 1}});
  bool smoked = false;
  std::vector<core::WeakRef<engine::SceneObject>> spellingMonsters;
  const auto [readings, scores, takers, completed] = playByPresses(
      fails, [&] { return mission->gameIndex; },
      [&]() -> PressTarget {
        // A spelling game has nothing to press: it is played in the window, a tap at a time.
        if (auto* spelling = dynamic_cast<FillBlankBattleMode*>(mission->gameMode.get())) {
          if (engine::SceneObject* monster = spelling->monsterObject.get();
              monster && (spellingMonsters.empty() || spellingMonsters.back().get() != monster))
            spellingMonsters.emplace_back(monster);
          if (CardFillBlankMono* m = spelling->monster.get()) smoked = smoked || (m->smoke.get() && m->smoke.get()->activeSelf());
          std::shared_ptr<WordData> spelt = spelling->word.lock();
          if (spelling->state == BattleState::Recording && spelt) speller.step(mission->gameIndex, spelt->en);
          return {};
        }
        auto* battle = dynamic_cast<WordCardBattleMode*>(mission->gameMode.get());
        Vehicle* car = mission->vehicle.get();
        if (!battle || !car || !car->cam() || battle->state != BattleState::Playing || battle->monsters.empty())
          return {};
        CardMoveMonoBase* target = battle->monsters[0].get();
        if (!target) return {};
        return {&target->sceneObject(), car->cam()};
      });
  ASSERT_TRUE(completed) << "readings so far: " << readings.size() << " games, " << scores.size() << " scores; "
                         << speller.attempts.size() << " spelling games";
  EXPECT_TRUE(takers.empty()) << "the UI took a press on a monster: " << takers.front();
  EXPECT_TRUE(speller.takers.empty()) << "something else took a tap on a key: " << speller.takers.front();
  EXPECT_TRUE(of(EventDefine::OPEN_MISSION_FAILED_UI).empty());

  // Three monsters a game; each fail split off a copy to read as well.
  EXPECT_EQ(readings, (std::map<int, int>{{1, 3}, {2, 5}, {3, 5}}));
  ASSERT_EQ(scores.size(), 13u);
  EXPECT_EQ(failsAmong(scores), 2);

  // Three right spellings a game, the backwards one between; each attempt had a window of its own.
  EXPECT_EQ(speller.attempts, (std::map<int, int>{{4, 3}, {5, 4}}));
  const std::vector<Raised> spoken = of(EventDefine::SPEAKED);
  ASSERT_EQ(spoken.size(), scores.size() + 7) << "the window reported every attempt";
  std::vector<float> spellings;
  for (std::size_t i = scores.size(); i < spoken.size(); ++i) spellings.push_back(EventArg<float>(spoken[i].args, 0).value_or(-100));
  EXPECT_EQ(spellings, (std::vector<float>{100, 100, 100, 0, 100, 100, 100}));
  std::vector<int> counters;
  for (const Raised& r : of(EventDefine::REFRESH_GAME_COUNT)) counters.push_back(EventArg<int>(r.args, 0).value_or(-1));
  EXPECT_EQ(counters, (std::vector<int>{3, 2, 1, 3, 2, 1})) << "the window's counter moves on right spellings only";
  EXPECT_TRUE(smoked) << "the wrong spelling made the monster smoke";
  EXPECT_EQ(spellingMonsters.size(), 2u) << "one fill-blank monster a spelling game";

  ASSERT_NO_FATAL_FAILURE(expectCompletedWithFails(3));
  EXPECT_EQ(mission->life, CardMission::MaxLife - 3);

  // Each press was recorded and let go once; every game named its first monster's word.
  expectPressedAndReleased(13);
  EXPECT_GE(of(EventDefine::TRIGGER_GAME).size(), 3u);

  // The win screen goes back to the map; the exit takes the monsters and the park with it.
  ASSERT_TRUE(result_screens::pressWin(eng(), WinOrLoseChoice::Home)) << "the child taps the way back to the map";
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
  for (const auto& monster : spellingMonsters) EXPECT_EQ(monster.get(), nullptr) << "and the fill-blank monsters";
  EXPECT_FALSE(ModulesManager::instence().isOpen<WordCardTopicUI>());
  // The speech hub also fetches a synthesis token, which it only asks for over HTTPS; the backend here is
  // plain HTTP and no reading needs synthesis, so the token's refusal is expected. It also reports the
  // size of every recording on the error channel.
  std::vector<std::string> errors;
  for (const std::string& line : log.texts(core::LogLevel::Error))
    if (!line.starts_with("[OrnBaiduAip]") && !line.starts_with("sound size is ")) errors.push_back(line);
  EXPECT_TRUE(errors.empty()) << testing::PrintToString(errors);
}

}  // namespace
