// The translation card mission against a loopback content store: the row
// that builds it from a translation card; the words in groups of three in
// the drawn order, the last group topped up from its front; one game per
// phrase in random order, each bound to its phrase's monster; the
// packages (one monster per phrase, none without phrases) and the bar; a
// card naming too few monsters failing before anything loads; phrases that
// share a monster each getting their own, from one package unloaded once;
// the games given their monsters; an unload that leaves nothing behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/MapNodeContent.h"
#include "missions/CardMonsterFixture.h"
#include "missions/MissionStoreTest.h"
#include "missions/cards/TranslationCardMission.h"
#include "missions/core/MissionTable.h"
#include "missions/modes/TranslationPhraseMode.h"
#include "missions/modes/TranslationWordMode.h"
#include "platform/engine/ContentPackage.h"
#include "platform/engine/Settings.h"
#include "world/guide/GuideCameraMgr.h"
#include "world/monster/Monster.h"
#include "world/vehicle/Vehicle.h"

namespace {

constexpr const char* kLoadFailed = "资源加载失败";
// The order of this list is the order of the games in the mission: word games first, then phrase
// games. The tests that index games rely on it.
const std::vector<GameType> kBothGames = {GameType::TranslationWord, GameType::TranslationPhrase};

using card_monster::goblinPackage;

bool parked(const engine::SceneObject& object) {
  return card_monster::parkedAt(object, TranslationCardMission::ParkedCoordinate);
}

class TranslationCardMissionTest : public MissionStoreTest {
 protected:
  // The base set-up runs first, then the packages and settings are added. Storing the shown value
  // for both games marks their guides as already seen, so they count as such when a game starts.
  void SetUp() override {
    MissionStoreTest::SetUp();
    addMonsters();
    for (const char* key : {"TranslationWord", "TranslationPhrase"})
      engine::Settings::setString(key, GuideCameraMgr::ShownValue);
  }
  // Both names hold the same goblin content, so objects are counted under the name "Goblin"
  // whichever package they came from.
  void addMonsters() {
    packages["monster/slime_blue.ab"] = goblinPackage();
    packages["monster/slime_red.ab"] = goblinPackage();
  }

  /// A translation card of its own on the meadow: words "w0" ..., phrases "p0" ..., and the monster names.
  static std::shared_ptr<MapNode> translationCard(int words, int phrases, std::vector<std::string> monsters) {
    // The number of monster names is independent of the number of phrases, which lets a test build
    // a card that names too few.
    auto node = std::make_shared<MapNode>();
    node->type = MapNodeType::Translation;
    node->unit = 1;
    auto content = std::make_unique<MapNodeContentTranslation>();
    for (int i = 0; i < words; ++i) {
      WordData& word = content->wordDatas.emplace_back();
      word.en = "w" + std::to_string(i);
    }
    for (int i = 0; i < phrases; ++i) content->phraseDatas.push_back(PhraseData{"id" + std::to_string(i), "p" + std::to_string(i), "", ""});
    content->scene = "meadow";
    content->path = "meadow_road";
    content->monsters = std::move(monsters);
    node->content = std::move(content);
    return node;
  }
  // The result is null both when the table builds nothing and when it builds another kind of
  // mission, so callers check it before use.
  static std::shared_ptr<TranslationCardMission> build(const std::shared_ptr<MapNode>& card,
                                                       const std::vector<GameType>& games = kBothGames) {
    MissionTable::RegisterMissions();
    GameProfile profile;
    profile.translationGames = games;
    return std::dynamic_pointer_cast<TranslationCardMission>(MissionTable::Build(MapNodeType::Translation, card, profile));
  }

  /// The words of each word game, by text.
  static std::vector<std::vector<std::string>> wordGroups(const TranslationCardMission& m) {
    std::vector<std::vector<std::string>> groups;
    for (const auto& game : m.games) {
      // Games that hold no word list, such as phrase games, are skipped, so the result has one
      // entry for each word game only.
      auto* list = dynamic_cast<WordListGameItem*>(game.get());
      if (!list) continue;
      EXPECT_EQ(list->game, GameType::TranslationWord);
      std::vector<std::string>& group = groups.emplace_back();
      // The game refers to its words weakly. A word that no longer exists becomes "(gone)", which
      // matches no "w0"-style text and fails the comparison.
      for (const auto& ref : list->datas) group.push_back(ref.lock() ? ref.lock()->en : "(gone)");
    }
    return groups;
  }

  // The wait ends on success or on an alert, so a failed load does not run into the time limit.
  // The caller has to check which of the two happened.
  void loadTranslation(TranslationCardMission& m) {
    serveStore();
    m.Load();
    EXPECT_TRUE(eng().runUntil([&] { return count(EventDefine::LOAD_CARD_SCENE_COMPLETED) > 0 || !alerts().empty(); },
                               30 * 60));
  }
  void unload(TranslationCardMission& m) {
    // The callback writes to this local by reference, so the helper waits for it before returning.
    bool unloaded = false;
    m.Unload([&] { unloaded = true; });
    ASSERT_TRUE(eng().runUntil([&] { return unloaded; }, 30 * 5));
    frames(2);
  }
};

// ---- the row and the games ------------------------------------------------------------

TEST_F(TranslationCardMissionTest, WordsComeInGroupsOfThreeInTheDrawnOrderTheLastToppedUpFromTheFront) {
  struct Case {
    int words;
    std::vector<std::vector<int>> groups;   // positions in the drawn order
  };
  // With 7 words the last group has only position 6 and takes 0 and 1 from the front; with 5 it
  // has 3 and 4 and takes 0. A single word is repeated just once, giving a group of two, and no
  // words give no group.
  const Case cases[] = {
      {7, {{0, 1, 2}, {3, 4, 5}, {6, 0, 1}}},
      {5, {{0, 1, 2}, {3, 4, 0}}},
      {3, {{0, 1, 2}}},
      {2, {{0, 1, 0}}},
      {1, {{0, 0}}},
      {0, {}},
  };
  std::set<std::vector<std::string>> orders;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    for (std::uint64_t seed : {3u, 4u, 5u}) {
      // The words are drawn while the mission is built, so the seed has to be set before that.
      Utils::seedRandom(seed);
      auto card = translationCard(c.words, 0, {});
      auto m = build(card, {GameType::TranslationWord});
      ASSERT_NE(m, nullptr);
      const auto groups = wordGroups(*m);
      ASSERT_EQ(groups.size(), c.groups.size());
      // The drawn order is what the groups show first: every word once.
      std::vector<std::string> drawn;
      // Top-ups come after the last drawn word, so the first c.words entries are the drawn order.
      // With 5 words the groups hold 6 entries, and the sixth, a repeat, is left out.
      for (const auto& group : groups)
        for (const std::string& word : group)
          if (static_cast<int>(drawn.size()) < c.words) drawn.push_back(word);
      std::set<std::string> distinct(drawn.begin(), drawn.end());
      EXPECT_EQ(static_cast<int>(distinct.size()), c.words) << "each word once before the top-up";
      for (std::size_t g = 0; g < groups.size(); ++g) {
        // The expected group is rebuilt from positions in the drawn order, so a top-up taken from
        // anywhere but the front fails whatever the order was.
        std::vector<std::string> expected;
        for (int position : c.groups[g]) expected.push_back(drawn[static_cast<std::size_t>(position)]);
        EXPECT_EQ(groups[g], expected) << "group " << g;
      }
      // Only one card size is collected: orders of different lengths would differ anyway and make
      // the check for randomness pass without any shuffling.
      if (c.words == 7) orders.insert(drawn);
    }
  }
  EXPECT_GT(orders.size(), 1u) << "the words are drawn in random order";
}

TEST_F(TranslationCardMissionTest, FiveWordsAndTwoPhrasesGiveFourGamesEachPhraseBoundToItsMonster) {
  std::set<std::string> phraseOrders;
  // Six seeds are used because both possible orders of the two phrases must turn up among them.
  for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    Utils::seedRandom(seed);
    auto card = translationCard(5, 2, {"slime_blue", "slime_red"});
    auto m = build(card);
    ASSERT_NE(m, nullptr);
    // Five words make two groups of three, the second topped up, and two phrases add one game
    // each: 2 + 2 = 4.
    ASSERT_EQ(m->games.size(), 4u);
    EXPECT_EQ(wordGroups(*m).size(), 2u);
    auto& content = dynamic_cast<MapNodeContentTranslation&>(*card->content);
    std::string order;
    // The two word games hold places 0 and 1, so the phrase games start at 2.
    for (std::size_t i = 2; i < 4; ++i) {
      auto* item = dynamic_cast<PhraseGameItem*>(m->games[i].get());
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->game, GameType::TranslationPhrase);
      const std::shared_ptr<PhraseData> phrase = item->data.lock();
      ASSERT_TRUE(phrase);
      order += phrase->en;
      // The phrase's own monster holds this game.
      const std::size_t index = static_cast<std::size_t>(phrase.get() - content.phraseDatas.data());
      ASSERT_LT(index, 2u) << "the card's own record";
      ASSERT_EQ(m->phraseMonsters.size(), 2u);
      // The monster's entry and the games list share the same item. Entries follow the card's
      // order and not the play order, so "p0" keeps slime_blue even when it is played second.
      EXPECT_EQ(m->phraseMonsters[index].gameItem.get(), item);
      EXPECT_EQ(m->phraseMonsters[index].monsterName, index == 0 ? "slime_blue" : "slime_red");
      EXPECT_EQ(m->phraseMonsters[index].phraseData.lock(), phrase);
    }
    phraseOrders.insert(order);
  }
  EXPECT_EQ(phraseOrders, (std::set<std::string>{"p0p1", "p1p0"})) << "the phrases in random order";

  // Any other game type adds nothing; content that is no translation card's builds no mission.
  EXPECT_TRUE(build(translationCard(5, 2, {"a", "b"}), {GameType::WordDirectRead})->games.empty());
  // The card still says it is a translation card; only its content is of another kind, and that
  // alone must make the build return null.
  auto odd = translationCard(1, 1, {"a"});
  odd->content = std::make_unique<MapNodeContentWord>();
  EXPECT_EQ(build(odd), nullptr);
}

// ---- loading --------------------------------------------------------------------------

TEST_F(TranslationCardMissionTest, EachPhraseLoadsItsMonsterOnABarOf150And30APhrase) {
  auto m = build(translationCard(5, 2, {"slime_blue", "slime_red"}));
  loadTranslation(*m);
  ASSERT_EQ(count(EventDefine::LOAD_CARD_SCENE_COMPLETED), 1);
  EXPECT_TRUE(alerts().empty());
  ASSERT_EQ(m->assets.size(), 7u);
  // The first five weights are the common packages and add up to 150; two phrases add 30 each, so
  // the shares are taken from 210. The first package is worth 100 / 210, about 0.476 of the bar.
  const float weights[] = {100, 5, 10, 15, 20, 30, 30};
  for (std::size_t i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(m->assets[i].share, weights[i] / 210.0f) << m->assets[i].bundlePath;
  EXPECT_EQ(m->assets[5].bundlePath, "monster/slime_blue.ab");
  EXPECT_EQ(m->assets[6].bundlePath, "monster/slime_red.ab");
  EXPECT_TRUE(m->assets[5].scrambled && m->assets[6].scrambled);

  for (const PhraseMonster& phraseMonster : m->phraseMonsters) {
    SCOPED_TRACE(phraseMonster.monsterName);
    engine::SceneObject* object = phraseMonster.monsterObject.get();
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(parked(*object));
    Monster* behaviour = object->getComponent<Monster>();
    ASSERT_NE(behaviour, nullptr);
    ASSERT_TRUE(behaviour->fart) << "its own taunt cloud";
    EXPECT_EQ(behaviour->fart->transform().parent(), &object->transform());
  }
  EXPECT_NE(m->phraseMonsters[0].monsterObject.get(), m->phraseMonsters[1].monsterObject.get());
  // The pool of six belongs to the word games and is apart from the phrases' monsters: the count
  // of "Goblin" objects below is 2, not 8.
  ASSERT_EQ(m->monsterPool.size(), 6u);
  for (engine::SceneObject* monster : m->monsterPool) EXPECT_FALSE(monster->activeSelf()) << "asleep";
  EXPECT_EQ(objectsNamed("Goblin"), 2);

  unload(*m);
  EXPECT_EQ(objectsNamed("Goblin"), 0);
  EXPECT_EQ(objectsNamed("MonsterFart"), 0);
  EXPECT_TRUE(m->monsterPool.empty());
  EXPECT_TRUE(m->phraseMonsters.empty());
  EXPECT_TRUE(log.texts(core::LogLevel::Error).empty());

  // Without phrases no monster package is asked for.
  nextCase();
  // With the packages taken away, a request for either of them could not be met, so a completed
  // load shows that the name on the card was not used.
  packages.erase("monster/slime_blue.ab");
  packages.erase("monster/slime_red.ab");
  auto words = build(translationCard(4, 0, {"slime_blue"}));
  loadTranslation(*words);
  ASSERT_EQ(count(EventDefine::LOAD_CARD_SCENE_COMPLETED), 1);
  EXPECT_EQ(words->assets.size(), 5u);
  // Without phrases the bar is only the common 150, and the first package's share rises to 100 /
  // 150, about 0.667.
  EXPECT_FLOAT_EQ(words->assets[0].share, 100.0f / 150.0f);
  EXPECT_EQ(words->monsterPool.size(), 6u);
  unload(*words);
}

TEST_F(TranslationCardMissionTest, TooFewMonsterNamesFailTheLoadBeforeAnythingLoads) {
  // The card has two phrases, so both no name and a single name are too few.
  const std::vector<std::vector<std::string>> cases = {{}, {"slime_blue"}};
  for (const auto& names : cases) {
    SCOPED_TRACE(names.size());
    nextCase();
    addMonsters();
    auto m = build(translationCard(3, 2, names));
    ASSERT_NE(m, nullptr);
    loadTranslation(*m);
    // A few more frames give a late completion event or a second alert the chance to show.
    frames(5);
    EXPECT_EQ(alerts(), std::vector<std::string>{kLoadFailed});
    EXPECT_EQ(count(EventDefine::LOAD_CARD_SCENE_COMPLETED), 0);
    EXPECT_TRUE(m->assets.empty()) << "no package was asked for";
    EXPECT_EQ(eng().find("MainCamera"), nullptr);
    // Unloading must still call back after a load that failed before it asked for any package.
    unload(*m);
  }
}

TEST_F(TranslationCardMissionTest, PhrasesSharingAMonsterEachGetOneFromThePackageUnloadedOnce) {
  auto m = build(translationCard(0, 3, {"slime_blue", "slime_red", "slime_blue"}), {GameType::TranslationPhrase});
  loadTranslation(*m);
  ASSERT_EQ(count(EventDefine::LOAD_CARD_SCENE_COMPLETED), 1);
  ASSERT_EQ(m->assets.size(), 8u);
  EXPECT_EQ(m->assets[5].bundlePath, "monster/slime_blue.ab");
  EXPECT_EQ(m->assets[7].bundlePath, "monster/slime_blue.ab");
  // Holding the package here keeps the object reachable after the mission drops its assets, so it
  // can still be asked whether it was unloaded.
  std::shared_ptr<engine::ContentPackage> shared = m->assets[5].bundle;
  ASSERT_TRUE(shared);
  EXPECT_EQ(m->assets[7].bundle, shared) << "the loader handed over the live package";
  std::set<engine::SceneObject*> objects;
  for (const PhraseMonster& phraseMonster : m->phraseMonsters) objects.insert(phraseMonster.monsterObject.get());
  // A phrase without a monster would add a null to the set; it is removed so that it cannot be
  // counted as one of the three.
  objects.erase(nullptr);
  EXPECT_EQ(objects.size(), 3u) << "every phrase its own monster";
  EXPECT_EQ(objectsNamed("Goblin"), 3);

  // Each phrase game meets its own monster.
  m->StartMission(true);
  // The mode is cast anew on each frame, because it may not exist yet or may have no monster when
  // the wait begins.
  ASSERT_TRUE(eng().runUntil([&] { return dynamic_cast<TranslationPhraseMode*>(m->gameMode.get()) &&
                                          dynamic_cast<TranslationPhraseMode*>(m->gameMode.get())->monster.get(); },
                             30 * 30));
  auto* phrase = dynamic_cast<TranslationPhraseMode*>(m->gameMode.get());
  // The phrases are played in random order, so the entry in use has to be looked up before it can
  // be compared with the running game.
  const auto owner = std::find_if(m->phraseMonsters.begin(), m->phraseMonsters.end(),
                                  [&](const PhraseMonster& pm) { return m->IsCurrentGameMonster(pm); });
  ASSERT_NE(owner, m->phraseMonsters.end());
  EXPECT_EQ(phrase->monsterObject.get(), owner->monsterObject.get());
  EXPECT_EQ(phrase->monster->data().lock(), owner->phraseData.lock());

  unload(*m);
  EXPECT_FALSE(shared->isAlive());
  EXPECT_EQ(objectsNamed("Goblin"), 0);
}

// ---- placing ------------------------------------------------------------------------------

TEST_F(TranslationCardMissionTest, AWordGameTakesThePoolAndAPhraseGameRoamsBeyondTheStop) {
  auto m = build(translationCard(3, 1, {"slime_blue"}));
  loadTranslation(*m);
  m->StartMission(true);
  TranslationWordMode* word = nullptr;
  // The assignment inside the condition keeps the cast mode for later and lets the wait go on
  // while it is null or has no pool.
  ASSERT_TRUE(eng().runUntil([&] { return (word = dynamic_cast<TranslationWordMode*>(m->gameMode.get())) && word->HasMonsterPool(); },
                             30 * 30));
  EXPECT_TRUE(static_cast<bool>(m->gameMode->onProgress)) << "word games report their inner progress";

  // Past the word game to the phrase game.
  auto report = m->gameMode->onGameEnd;
  // The end callback was copied beforehand, so it can still be called by hand after the game has
  // ended. That report moves the mission on to the phrase game.
  m->gameMode->EndGame();
  report(0);
  TranslationPhraseMode* phrase = nullptr;
  // The monster's area is waited for, not just the mode, since its centre is checked below.
  ASSERT_TRUE(eng().runUntil(
      [&] { return (phrase = dynamic_cast<TranslationPhraseMode*>(m->gameMode.get())) && phrase->roamArea; }, 30 * 60));
  Vehicle* car = m->vehicle.get();
  ASSERT_TRUE(car && car->targetPoint);
  // The stop is copied by value, so the expected points stay put even if the vehicle is given
  // another target.
  const QzPath::WayPoint stop = *car->targetPoint;
  // The meadow's roads run straight for 70 units beyond each stop.
  const glm::vec3 gamePoint = stop.position + SceneCardMission::monsterLead * stop.tangent;
  // The spawn point lies monsterLead along the road from the stop, and the area's centre another 4
  // units on; the small tolerance allows for float rounding.
  EXPECT_LT(glm::distance(phrase->spawnPosition, gamePoint), 1e-3f);
  EXPECT_LT(glm::distance(phrase->roamArea->center(), gamePoint + 4.0f * stop.tangent), 1e-3f)
      << "the area lies beyond the game point";
  EXPECT_EQ(phrase->monsterObject.get(), m->phraseMonsters[0].monsterObject.get());
  // Loading leaves the monster at the parked coordinate; being elsewhere shows that the game has
  // placed it.
  EXPECT_FALSE(parked(*phrase->monsterObject.get()));
  EXPECT_TRUE(static_cast<bool>(phrase->onProgress));
  unload(*m);
}

}  // namespace
