// The word card mission against a loopback content store: the row that
// builds it from a word card, its games (the review drawing from the
// unit's unlocked word cards, and left out without them), the mode of
// each game type, the five packages on a bar of 150, the six monsters made
// asleep once everything is in, where a game stands, the pool handed to
// each word battle and found whole again by the next game, after a win, a
// retry or an exit inside a list game's answer delay, a spelling game
// that brings its own monster and leaves the pool alone, and an unload
// that leaves none of them behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/ContentRecordJson.h"
#include "content/KnowledgeLibrary.h"
#include "content/MapNodeContent.h"
#include "exercises/magiccard/CardMoveMonoBase.h"
#include "missions/MissionStoreTest.h"
#include "missions/cards/WordCardMission.h"
#include "missions/core/MissionTable.h"
#include "missions/modes/FillBlankBattleMode.h"
#include "missions/modes/WordCardBattleMode.h"
#include "missions/modes/WordDirectReadMode.h"
#include "missions/modes/WordFillBlankMode.h"
#include "missions/modes/WordFillBlankWithTeleprompterMode.h"
#include "missions/modes/WordFollowReadMode.h"
#include "missions/modes/WordReviewReadMode.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/Settings.h"
#include "support/UnlockedCards.h"
#include "world/guide/GuideCameraMgr.h"
#include "world/vehicle/Vehicle.h"

namespace {

// awake() and the scans for leftovers know a pool monster by this name. They compare whole names,
// so a spelling game's monster, named "WordMonsterFillBlank", is never taken for one of the six.
constexpr const char* kMonsterName = "WordMonster";
// The default for build(). For a card outside the loaded map the review game drops out, so a
// mission built from these five holds four games.
const std::vector<GameType> kWordGames = {GameType::WordFollowRead, GameType::WordDirectRead, GameType::WordReviewRead,
                                          GameType::WordFillBlank, GameType::WordFillBlankWithTeleprompter};

// The usual path through a test: wordCard() or loadMap() gives the card, build() the mission,
// loadWord() brings its packages in, StartMission() sends the vehicle off, and untilPlaying()
// steps until a battle takes presses. read() then plays one turn and unload() ends the mission.
// The card has to be held by the test throughout, because the mission's games refer to its word
// through refs that must be locked.
class WordCardMissionTest : public MissionStoreTest {
 protected:
  void SetUp() override {
    MissionStoreTest::SetUp();
    // The guides count as seen: every game starts as soon as its camera is in place.
    for (const char* key : {"WordFollowRead", WordDirectReadMode::GuideKey})
      engine::Settings::setString(key, GuideCameraMgr::ShownValue);
  }

  /// A word card of its own (no map) on the meadow.
  static std::shared_ptr<MapNode> wordCard(const std::string& en = "apple") {
    auto node = std::make_shared<MapNode>();
    // The node's type picks the table row, while the content supplies the rest: scene and path
    // turn up as the mission's sceneName and pathName.
    node->type = MapNodeType::Word;
    node->unit = 1;
    auto content = std::make_unique<MapNodeContentWord>();
    content->data.en = en;
    content->scene = "meadow";
    content->path = "meadow_road";
    node->content = std::move(content);
    return node;
  }
  static ContentRef<WordData> wordOf(const std::shared_ptr<MapNode>& card) {
    auto* content = dynamic_cast<MapNodeContentWord*>(card->content.get());
    // The aliasing constructor points at the word inside the content but shares ownership with the
    // node. The ref therefore locks for as long as the card lives, with no separate lifetime for
    // the word.
    return std::shared_ptr<WordData>(card, &content->data);
  }

  /// The mission the Word row builds for `card` with the given word games.
  static std::shared_ptr<WordCardMission> build(const std::shared_ptr<MapNode>& card,
                                                const std::vector<GameType>& games = kWordGames) {
    // Done on every build, so no test leans on another having run first. Some tests build many
    // missions, so registering again must change nothing.
    MissionTable::RegisterMissions();
    GameProfile profile;
    profile.wordGames = games;
    // Null stands both for a row that built nothing and for a mission of another class; the tests
    // for odd content rely on that.
    return std::dynamic_pointer_cast<WordCardMission>(MissionTable::Build(MapNodeType::Word, card, profile));
  }

  /// A course map of grade 10 served and loaded: unit 1 holds `unitWords` word cards ("word 0" ...) and a phrase
  /// card, unit 2 one more word card. The loaded map's cards, in map order.
  std::vector<MapNode*> loadMap(int unitWords) {
    MapProfile profile;
    profile.id = 10;
    // With unitWords = 12 this makes 14 nodes: indices 0 to 11 are words of unit 1, index 12 is
    // the phrase card of unit 1, and index 13 is the word card of unit 2. The text "word N"
    // carries the map index, which the review test uses to trace a drawn word back to its node.
    for (int i = 0; i < unitWords + 2; ++i) {
      // The reference holds only until the next emplace_back may move the vector, so it is taken
      // anew on each turn.
      MapNode& node = profile.nodes.emplace_back();
      node.unit = i <= unitWords ? 1 : 2;
      // All start locked, so only what a test marks through UnlockedCards can be drawn for a
      // review.
      node.state = MapNodeState::Locked;
      if (i == unitWords) {
        node.type = MapNodeType::Phrase;
        node.content = std::make_unique<MapNodeContentPhrase>();
        continue;
      }
      node.type = MapNodeType::Word;
      auto content = std::make_unique<MapNodeContentWord>();
      content->data.en = "word " + std::to_string(i);
      content->scene = "meadow";
      content->path = "meadow_road";
      node.content = std::move(content);
    }
    // Served before InitCard asks for it; the map is turned into text by ContentRecordJson, so the
    // test needs no map file on disk.
    serve("android2018/map104001/map10.ab",
          PackageBuilder().add("map10", "data", "map.json", ContentRecordJson::MapProfileToText(profile), "MapProfile").build());
    bool loaded = false;
    KnowledgeLibrary::InitCard(10, [&](bool ok) { loaded = ok; });
    // EXPECT rather than ASSERT, since a fatal check can only stand in a function that returns
    // void.
    EXPECT_TRUE(eng().runUntil([&] { return loaded; }));
    return KnowledgeLibrary::MapNodeArr();
  }
  // Locks the library's own ref, so the card shares identity with the loaded map. A card made by
  // wordCard() has no map behind it and gets no review words.
  static std::shared_ptr<MapNode> cardOf(MapNode* node) { return KnowledgeLibrary::CardRef(*node).lock(); }

  void loadWord(WordCardMission& m) {
    serveStore();
    m.Load();
    // An alert ends the wait too, so a failed load shows at once instead of running to the limit.
    // It also means that returning from here does not prove success: tests that depend on it check
    // the completion count themselves.
    EXPECT_TRUE(eng().runUntil([&] { return count(EventDefine::LOAD_CARD_SCENE_COMPLETED) > 0 || !alerts().empty(); },
                               30 * 60));
  }
  // Null while no mode exists yet and also when the current game is no word battle, such as a
  // spelling game. The mission replaces its mode from game to game, so look the battle up again
  // after each change.
  static WordCardBattleMode* battleOf(WordCardMission& m) { return dynamic_cast<WordCardBattleMode*>(m.gameMode.get()); }
  bool untilPlaying(WordCardMission& m) {
    // The battle is looked up on each step because the mode only appears once the vehicle is under
    // way.
    return eng().runUntil([&] { return battleOf(m) && battleOf(m)->state == BattleState::Playing; }, 30 * 30);
  }
  /// Loads, starts and steps until the first game waits for a press.
  void loadAndPlay(WordCardMission& m) {
    loadWord(m);
    ASSERT_EQ(count(EventDefine::LOAD_CARD_SCENE_COMPLETED), 1);
    m.StartMission(true);
    ASSERT_TRUE(untilPlaying(m)) << "the first game starts";
  }

  /// One reading of the first living monster, held and let go, scored `score`; returns once it is scored.
  static void read(WordCardMission& m, float score) {
    // Fits games that record as soon as a monster is pressed, such as the direct and review reads.
    // A follow read passes through Prompting first and would fail the Recording check below.
    WordCardBattleMode* battle = battleOf(m);
    ASSERT_NE(battle, nullptr);
    ASSERT_FALSE(battle->monsters.empty());
    CardMoveMonoBase* monster = battle->monsters[0].get();
    ASSERT_NE(monster, nullptr);
    battle->SelectMonster(&monster->sceneObject());
    ASSERT_EQ(battle->state, BattleState::Recording);
    battle->ReleaseMonster();
    ASSERT_EQ(battle->state, BattleState::Evaluating);
    // The score enters through the mission, as in play, and not through the mode directly; this
    // also covers the mission handing it on.
    m.ReceiveScore(score);
  }

  /// Pool objects asleep (inactive) and awake.
  static int asleep(const WordCardMission& m) {
    // Counts within the pool list only: a monster that a battle has taken out is not seen here,
    // asleep or not.
    return static_cast<int>(std::count_if(m.monsterPool.begin(), m.monsterPool.end(),
                                          [](engine::SceneObject* o) { return o && !o->activeSelf(); }));
  }
  int awake() {
    // Searches the roots of all loaded scenes instead of the pool, so it finds monsters a battle
    // holds and ones that dropped out of every list. Objects already being destroyed do not count.
    int n = 0;
    for (const auto& scene : eng().scenes().loadedScenes())
      for (engine::SceneObject* root : eng().rootObjects(scene.id))
        if (root->name() == kMonsterName && !root->isDestroying() && root->activeSelf()) ++n;
    return n;
  }

  void unload(WordCardMission& m) {
    bool unloaded = false;
    m.Unload([&] { unloaded = true; });
    ASSERT_TRUE(eng().runUntil([&] { return unloaded; }, 30 * 5));
    // The callback reports the unload, and two more frames let destruction under way finish before
    // a test scans the scenes for leftovers.
    frames(2);
  }
};

// ---- the row and the games ------------------------------------------------------------

TEST_F(WordCardMissionTest, TheWordRowBuildsTheProfilesGamesOnTheCardsOwnRecord) {
  auto card = wordCard();
  auto m = build(card);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->sceneName, "meadow");
  EXPECT_EQ(m->pathName, "meadow_road");
  std::vector<GameType> types;
  for (const auto& game : m->games) {
    types.push_back(game->game);
    auto* item = dynamic_cast<WordGameItem*>(game.get());
    ASSERT_NE(item, nullptr);
    // Both sides are pointers, so this compares identity: an equal copy of the word would fail.
    EXPECT_EQ(item->data.lock(), wordOf(card).lock()) << "the card's own record, not a copy";
  }
  EXPECT_EQ(types, (std::vector<GameType>{GameType::WordFollowRead, GameType::WordDirectRead, GameType::WordFillBlank,
                                          GameType::WordFillBlankWithTeleprompter}))
      << "a card outside the loaded map has no review words: its review game is left out";

  // Content that is no word card's builds nothing.
  struct Case {
    const char* what;
    std::unique_ptr<MapNodeContentBase> content;
  };
  // Not const, because each content is moved into its card on the way through the loop.
  Case cases[] = {{"phrase content", std::make_unique<MapNodeContentPhrase>()}, {"no content", nullptr}};
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto odd = wordCard();
    odd->content = std::move(c.content);
    EXPECT_EQ(build(odd), nullptr);
  }
  EXPECT_EQ(build(nullptr), nullptr) << "a card that left its map";
}

TEST_F(WordCardMissionTest, EachWordGameGetsItsModeAndAnotherTypeNone) {
  // Built without games, which still yields a mission; the loop below then puts in one game at a
  // time.
  auto m = build(wordCard(), {});
  ASSERT_NE(m, nullptr);
  struct Case {
    GameType type;
    bool follow, direct, review, fill, tips;   // the mode expected; none when all are false
  };
  const Case cases[] = {
      {GameType::WordFollowRead, true, false, false, false, false},
      {GameType::WordDirectRead, false, true, false, false, false},
      {GameType::WordReviewRead, false, false, true, false, false},
      {GameType::WordFillBlank, false, false, false, true, false},
      {GameType::WordFillBlankWithTeleprompter, false, false, false, false, true},
      {GameType::PhraseDirectRead, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // The card is a temporary and goes at the end of this statement. That does no harm here, as
    // the checks read only the mode's class and game type, never the word.
    m->games = {std::make_shared<WordGameItem>(c.type, wordOf(wordCard()))};
    // gameIndex counts from 1: with a single game in the list, 1 is that game and 2 is already
    // past the end.
    m->gameIndex = 1;
    std::shared_ptr<GameMode> mode = m->CreateGameMode();
    EXPECT_EQ(std::dynamic_pointer_cast<WordFollowReadMode>(mode) != nullptr, c.follow);
    EXPECT_EQ(std::dynamic_pointer_cast<WordDirectReadMode>(mode) != nullptr, c.direct);
    EXPECT_EQ(std::dynamic_pointer_cast<WordReviewReadMode>(mode) != nullptr, c.review);
    // The tipped game is its own class, not a plain game with a flag.
    EXPECT_EQ(std::dynamic_pointer_cast<WordFillBlankMode>(mode) != nullptr, c.fill);
    EXPECT_EQ(std::dynamic_pointer_cast<WordFillBlankWithTeleprompterMode>(mode) != nullptr, c.tips);
    // Only the phrase row gets here. CreateGameMode answers a type it has no mode for with null,
    // so the mode is read in the other branch alone.
    if (!c.follow && !c.direct && !c.review && !c.fill && !c.tips) {
      EXPECT_EQ(mode, nullptr);
    } else {
      EXPECT_EQ(mode->GetGameType(), c.type);
    }
  }
  m->gameIndex = 2;
  EXPECT_EQ(m->CreateGameMode(), nullptr) << "past the last game";
}

TEST_F(WordCardMissionTest, TheReviewDrawsEightOfTheUnitsUnlockedWordsInRandomOrderOrIsLeftOut) {
  std::vector<MapNode*> nodes = loadMap(12);
  ASSERT_EQ(nodes.size(), 14u);
  const std::shared_ptr<MapNode> first = cardOf(nodes[0]);
  // Collects the words of list games in drawn order. Single-word games add nothing, so an empty
  // result means there is no review. A ref that no longer locks gives "(gone)", which matches no
  // map index and fails the check on marked words.
  auto reviewOf = [&](const std::shared_ptr<WordCardMission>& m) {
    std::vector<std::string> texts;
    for (const auto& game : m->games)
      if (auto* list = dynamic_cast<WordListGameItem*>(game.get()))
        for (const ContentRef<WordData>& ref : list->datas) {
          auto word = ref.lock();
          texts.push_back(word ? word->en : "(gone)");
        }
    return texts;
  };
  const std::vector<GameType> games = {GameType::WordDirectRead, GameType::WordReviewRead};

  struct Case {
    const char* what;
    std::vector<int> unlocked;   // map indices marked Unlocked
    std::size_t drawn;           // 0: no review game
  };
  // The third row also marks index 12, the phrase card, so it has thirteen marks but twelve words
  // to draw from. The last row marks only the phrase card and unit 2's word, index 13, and must
  // draw none.
  const Case cases[] = {
      {"nothing unlocked: no review game", {}, 0},
      {"three unlocked: all three", {1, 4, 7}, 3},
      {"the whole unit: eight of its twelve words", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 8},
      {"the phrase card and the other unit do not count", {12, 13}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<MapNode*> marked;
    for (int i : c.unlocked) marked.push_back(nodes[static_cast<std::size_t>(i)]);
    // Has to live through the build, when the words are drawn, and its marks have to end with this
    // turn of the loop: the last row expects no words right after a row that unlocked the whole
    // unit.
    UnlockedCards unlocked(marked);
    auto m = build(first, games);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->games.size(), c.drawn ? 2u : 1u) << "without review words the mission has one game fewer";
    EXPECT_EQ(m->games[0]->game, GameType::WordDirectRead);
    const std::vector<std::string> review = reviewOf(m);
    ASSERT_EQ(review.size(), c.drawn);
    if (c.drawn) {
      EXPECT_EQ(m->games[1]->game, GameType::WordReviewRead);
    }
    EXPECT_EQ(std::set<std::string>(review.begin(), review.end()).size(), review.size()) << "no word twice";
    for (const std::string& text : review) {
      // A stray draw shows by its number: unit 2's word would read "word 13", which is not in the
      // third row's list.
      const bool marked =
          std::any_of(c.unlocked.begin(), c.unlocked.end(), [&](int i) { return text == "word " + std::to_string(i); });
      EXPECT_TRUE(marked) << text;
    }
  }

  // The draw is random: over a few cards the eight are not always the same, nor in map order.
  UnlockedCards unit(*nodes[0]);
  // Whole lists are kept, order included, so the same eight words in another order count as a
  // different draw.
  std::set<std::vector<std::string>> seen;
  for (int seed = 1; seed <= 8; ++seed) {
    // Fixed seeds keep the outcome the same from run to run; without them a draw in map order
    // could turn up by chance, once in 8! = 40320.
    Utils::seedRandom(static_cast<std::uint64_t>(seed));
    seen.insert(reviewOf(build(first, games)));
  }
  EXPECT_GT(seen.size(), 1u);
  for (const auto& review : seen) {
    EXPECT_EQ(review.size(), 8u);
    // substr(5) skips "word " so that the numbers are compared. As plain text "word 10" would sort
    // before "word 2", and map order would not be recognised.
    EXPECT_FALSE(std::is_sorted(review.begin(), review.end(), [](const std::string& a, const std::string& b) {
      return std::stoi(a.substr(5)) < std::stoi(b.substr(5));
    })) << "drawn in random order";
  }
}

// ---- loading --------------------------------------------------------------------------

TEST_F(WordCardMissionTest, FivePackagesFillABarOf150AndSixMonstersWaitAsleepUntilTheUnload) {
  auto m = build(wordCard());
  loadWord(*m);
  ASSERT_EQ(count(EventDefine::LOAD_CARD_SCENE_COMPLETED), 1);
  EXPECT_TRUE(alerts().empty());
  ASSERT_EQ(m->assets.size(), 5u);
  // The weights add up to 150, so the shares add up to 1: the first package alone moves the bar by
  // 100 / 150, about 0.67, and the second by 5 / 150, about 0.03. The order is that of the assets
  // list.
  const float weights[] = {100, 5, 10, 15, 20};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(m->assets[i].share, weights[i] / 150.0f) << m->assets[i].bundlePath;

  std::vector<GameType> kept;
  for (const auto& game : m->games) kept.push_back(game->game);
  EXPECT_EQ(kept, (std::vector<GameType>{GameType::WordFollowRead, GameType::WordDirectRead, GameType::WordFillBlank,
                                         GameType::WordFillBlankWithTeleprompter}))
      << "every game of the profile has a mode and is kept at load";
  EXPECT_FALSE(log.containsPart("has no mode and is left out"));

  ASSERT_EQ(m->monsterPool.size(), 6u);
  // The set drops repeats, so six entries here mean six separate objects and not one listed twice.
  EXPECT_EQ(std::set<engine::SceneObject*>(m->monsterPool.begin(), m->monsterPool.end()).size(), 6u);
  for (engine::SceneObject* monster : m->monsterPool) {
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(monster->name(), kMonsterName);
    EXPECT_FALSE(monster->activeSelf()) << "asleep until a game sends it out";
    EXPECT_NE(monster->getComponent<CardMoveMonoBase>(), nullptr);
  }
  EXPECT_EQ(awake(), 0) << "nothing of them in sight";

  unload(*m);
  EXPECT_TRUE(m->monsterPool.empty());
  // Unlike awake(), this scan also catches monsters left behind asleep, which is the state all six
  // were in.
  for (const auto& scene : eng().scenes().loadedScenes())
    for (engine::SceneObject* root : eng().rootObjects(scene.id)) EXPECT_NE(root->name(), kMonsterName);
  EXPECT_TRUE(log.texts(core::LogLevel::Error).empty()) << testing::PrintToString(log.texts(core::LogLevel::Error));
}

// ---- placing and playing ----------------------------------------------------------------

TEST_F(WordCardMissionTest, AGameStandsOnTheRoadBeyondTheStopWithThePoolAndAShortPoolIsLogged) {
  for (bool shortPool : {false, true}) {
    SCOPED_TRACE(shortPool ? "five in the pool" : "six in the pool");
    // Needed ahead of each load: a completion event kept from the turn before would end loadWord's
    // wait at once.
    nextCase();
    auto m = build(wordCard(), {GameType::WordDirectRead});
    loadWord(*m);
    ASSERT_EQ(m->monsterPool.size(), 6u);
    if (shortPool) {
      // The object is destroyed and its pointer dropped together, so the pool holds five live
      // monsters and no pointer to a dead one.
      eng().destroy(*m->monsterPool.back());
      m->monsterPool.pop_back();
    }
    m->StartMission(true);
    // Waits for the monsters and not for Playing, because they are handed over when the game is
    // placed, which comes earlier.
    ASSERT_TRUE(eng().runUntil([&] { return battleOf(*m) && !battleOf(*m)->monsters.empty(); }, 30 * 30))
        << "the game is placed as the vehicle nears its stop";
    WordCardBattleMode* battle = battleOf(*m);
    Vehicle* car = m->vehicle.get();
    ASSERT_TRUE(car && car->targetPoint);
    // Copied, so the expected place stays put even if the vehicle is given another target.
    const QzPath::WayPoint stop = *car->targetPoint;
    // The meadow's roads run straight for 70 units beyond each stop.
    EXPECT_LT(glm::distance(battle->spawnPosition, stop.position + SceneCardMission::monsterLead * stop.tangent), 1e-3f);
    EXPECT_TRUE(engine::approximately(battle->spawnRotation, engine::lookRotation(-stop.tangent)))
        << "facing back to the stop";
    // The battle takes monsters out of this list and puts them back into it. With a copy the next
    // game would not find them again.
    EXPECT_EQ(battle->monsterPool, &m->monsterPool) << "the mission's list itself, not a copy";
    EXPECT_TRUE(static_cast<bool>(m->gameMode->onProgress)) << "word games report their inner progress";
    EXPECT_EQ(battle->monsters.size(), 3u);
    // Three go out either way: 6 - 3 leaves 3, and 5 - 3 leaves 2.
    EXPECT_EQ(m->monsterPool.size(), shortPool ? 2u : 3u) << "the game's three were taken from the pool";
    // Checked in both directions: the line must appear for five monsters and must be absent for
    // six.
    EXPECT_EQ(log.contains("MonsterPool Count:5, maxPoolCapacity: 6"), shortPool);
    ASSERT_TRUE(untilPlaying(*m)) << "a short pool plays with what it has";
    unload(*m);
    EXPECT_EQ(awake(), 0);
  }
}

TEST_F(WordCardMissionTest, ASpellingGameStandsItsOwnMonsterOnTheRoadAndLeavesThePoolAsleep) {
  // The spelling games look at a guide key of their own, which SetUp does not set; unseen, the
  // guide would hold the game up before its first recording.
  engine::Settings::setString(FillBlankBattleMode::GuideKey, GuideCameraMgr::ShownValue);
  for (GameType type : {GameType::WordFillBlank, GameType::WordFillBlankWithTeleprompter}) {
    SCOPED_TRACE(static_cast<int>(type));
    nextCase();
    auto m = build(wordCard(), {type});
    loadWord(*m);
    m->StartMission(true);
    auto spelling = [&] { return dynamic_cast<FillBlankBattleMode*>(m->gameMode.get()); };
    ASSERT_TRUE(eng().runUntil([&] { return spelling() && spelling()->monsterObject.get(); }, 30 * 30))
        << "the game is placed as the vehicle nears its stop";
    // A bare pointer into a mode the mission owns. It is used up to the end of the third answer
    // and not after; from then on only the weak ref to the monster is read.
    FillBlankBattleMode* battle = spelling();
    EXPECT_EQ(battle->GetGameType(), type);
    Vehicle* car = m->vehicle.get();
    ASSERT_TRUE(car && car->targetPoint);
    const QzPath::WayPoint stop = *car->targetPoint;
    // A weak ref does not keep the object alive, so its turning null later is the proof that the
    // monster was destroyed.
    const core::WeakRef<engine::SceneObject> monster = battle->monsterObject;
    EXPECT_EQ(monster.get()->name(), "WordMonsterFillBlank");
    EXPECT_LT(glm::distance(monster.get()->transform().position(),
                            stop.position + SceneCardMission::monsterLead * stop.tangent), 1e-3f);
    EXPECT_TRUE(static_cast<bool>(battle->onProgress)) << "spelling games report their inner progress";
    EXPECT_EQ(asleep(*m), 6) << "the word monsters stay in the pool";
    EXPECT_EQ(awake(), 0);

    ASSERT_TRUE(eng().runUntil([&] { return battle->state == BattleState::Recording; }, 30 * 30));
    for (int i = 0; i < 3; ++i) {
      ASSERT_EQ(battle->state, BattleState::Recording) << i;
      m->ReceiveScore(100);
      // The first two answers lead back to Recording, which the top of the loop checks; the third
      // leaves AfterScore for the end of the game.
      ASSERT_TRUE(eng().runUntil([&] { return battle->state != BattleState::AfterScore; }, 30 * 2));
    }
    ASSERT_TRUE(eng().runUntil([&] { return !monster.get(); }, 30 * 3)) << "the won game takes its monster away";
    EXPECT_EQ(asleep(*m), 6);
    unload(*m);
    for (const auto& scene : eng().scenes().loadedScenes())
      for (engine::SceneObject* root : eng().rootObjects(scene.id)) EXPECT_NE(root->name(), "WordMonsterFillBlank");
  }
}

TEST_F(WordCardMissionTest, TheNextWordGameFindsAllSixBackInThePool) {
  auto m = build(wordCard(), {GameType::WordDirectRead, GameType::WordDirectRead});
  loadWord(*m);
  // Remembers the six by address, to compare with what the second game works with.
  const std::set<engine::SceneObject*> made(m->monsterPool.begin(), m->monsterPool.end());
  ASSERT_EQ(made.size(), 6u);
  m->StartMission(true);
  // Three passes win a direct read, one for each of its three monsters. gameIndex is checked
  // before each pass, so the first game cannot have ended early.
  for (int pass = 0; pass < 3; ++pass) {
    SCOPED_TRACE(pass);
    ASSERT_TRUE(untilPlaying(*m));
    ASSERT_EQ(m->gameIndex, 1);
    read(*m, 95.0f);
  }
  ASSERT_TRUE(eng().runUntil([&] { return m->gameIndex == 2 && battleOf(*m) && !battleOf(*m)->monsters.empty(); },
                             30 * 60))
      << "the second game is placed";
  EXPECT_EQ(m->monsterPool.size(), 3u) << "six back, three out again";
  EXPECT_EQ(battleOf(*m)->monsterPool, &m->monsterPool);
  // Joins the three left in the pool with the three sent out. A monster lost, doubled or newly
  // made would make the set differ from the first six.
  std::set<engine::SceneObject*> now(m->monsterPool.begin(), m->monsterPool.end());
  for (const auto& monster : battleOf(*m)->monsters) now.insert(&monster.get()->sceneObject());
  EXPECT_EQ(now, made) << "the same six objects: none made or destroyed between the games";
  unload(*m);
}

TEST_F(WordCardMissionTest, ARetryOrExitInsideTheReviewsAnswerDelaySpawnsNothingAndKeepsThePool) {
  std::vector<MapNode*> nodes = loadMap(5);
  // Must outlive both builds in the loop, since the review words are drawn at build time; without
  // them the mission would hold one game instead of two.
  UnlockedCards unit(*nodes[0]);
  const std::shared_ptr<MapNode> card = cardOf(nodes[0]);
  for (bool retry : {true, false}) {
    SCOPED_TRACE(retry ? "retry" : "exit");
    nextCase();
    auto m = build(card, {GameType::WordReviewRead, GameType::WordDirectRead});
    ASSERT_EQ(m->games.size(), 2u);
    loadAndPlay(*m);
    ASSERT_EQ(battleOf(*m)->GetGameType(), GameType::WordReviewRead);
    ASSERT_EQ(battleOf(*m)->monsters.size(), 3u);
    read(*m, 95.0f);
    ASSERT_TRUE(eng().runUntil([&] { return battleOf(*m)->answerDelay != nullptr; }, 30 * 5))
        << "the kill waits the answer delay before the next word comes in";
    const Timer::Ptr delay = battleOf(*m)->answerDelay;
    // Weak, so the test itself does not keep the ended mode alive and expired() can tell when the
    // mission has let it go.
    std::weak_ptr<GameMode> ended = m->gameMode;

    if (retry) {
      // false marks the retry, where a first start passes true. The mission stays loaded, so the
      // same six monsters have to serve again.
      m->StartMission(false);
      ASSERT_TRUE(eng().runUntil([&] { return ended.expired(); }, 30 * 2)) << "the mode was let go";
      EXPECT_EQ(asleep(*m), 6) << "all six back in the pool, asleep";
      frames(45);   // past the end of the delay
      // The new mode may or may not exist by now. Either way no monster may be out, because the
      // vehicle has not reached the stop again.
      EXPECT_TRUE(!m->gameMode || battleOf(*m)->monsters.empty()) << "nothing was sent out by the old turn";
      EXPECT_EQ(m->monsterPool.size(), 6u);
      // The retried review is placed again with three of the six.
      ASSERT_TRUE(untilPlaying(*m));
      EXPECT_EQ(m->gameIndex, 1);
      EXPECT_EQ(battleOf(*m)->monsters.size(), 3u);
      EXPECT_EQ(m->monsterPool.size(), 3u);
      // Counted over the scenes: three awake and three in the pool make six, so the old turn left
      // no extra monster standing.
      EXPECT_EQ(awake(), 3);
      unload(*m);
    } else {
      unload(*m);
      // The steps run on after the unload, so a delay that outlived its game would fire now and
      // show up as a monster or an error.
      frames(45);   // past the end of the delay
      EXPECT_TRUE(m->monsterPool.empty());
    }
    EXPECT_EQ(awake(), 0);
    for (const auto& scene : eng().scenes().loadedScenes())
      for (engine::SceneObject* root : eng().rootObjects(scene.id)) EXPECT_NE(root->name(), kMonsterName);
    // The coins of the kill go to a backend this store does not have; nothing else may complain.
    std::vector<std::string> errors;
    // Only lines that begin with this tag are excused; any other error of either turn is collected
    // and fails the test with its text.
    for (const std::string& line : log.texts(core::LogLevel::Error))
      if (!line.starts_with("[ConnectFailed]")) errors.push_back(line);
    EXPECT_TRUE(errors.empty()) << testing::PrintToString(errors);
  }
}

}  // namespace
