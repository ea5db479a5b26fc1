// The ability card mission against a loopback content store: the row that
// builds it from an ability card and which words and phrases each test
// drills; the eight packages on a bar of 235, the two monsters and the
// prop made once and parked, the two pools of three; a card without two
// distinct monster names failing before anything loads; which monster,
// prop and pool each game gets and where they stand; the result table
// handed over at the end (one entry per game type, a type listed twice
// keeping its later share) and emptied by a retry; an unload that leaves
// nothing behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "content/MapNodeContent.h"
#include "exercises/magiccard/CardMoveMonoBase.h"
#include "framework/events/EventArgs.h"
#include "framework/utils/ResourcesDefine.h"
#include "missions/GameTypeScores.h"
#include "missions/CardMonsterFixture.h"
#include "missions/MissionStoreTest.h"
#include "missions/cards/AbilityCardMission.h"
#include "missions/core/MissionTable.h"
#include "missions/modes/AbilityPhraseDirectReadMode.h"
#include "missions/modes/AbilityPhraseTranslateReadMode.h"
#include "missions/modes/AbilityWordDirectReadMode.h"
#include "missions/modes/AbilityWordTranslateReadMode.h"
#include "missions/modes/PhraseDirectReadMode.h"
#include "missions/modes/WordDirectReadMode.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/Settings.h"
#include "support/ScenePress.h"
#include "world/guide/GuideCameraMgr.h"
#include "world/monster/Monster.h"
#include "world/vehicle/Vehicle.h"

namespace {

// The card names a monster bare ("slime_blue"), while the store and the mission's asset list use
// this package path. Changing one of the default names in abilityCard means changing the path here
// too.
constexpr const char* kFirst = "monster/slime_blue.ab";
constexpr const char* kSecond = "monster/slime_red.ab";
constexpr const char* kLoadFailed = "资源加载失败";
// A score of 95 counts as a passed reading and 10 as a failed one: one of each in a two-target
// game gives a share of 0.5.
constexpr float kPass = 95.0f;
constexpr float kFail = 10.0f;
// The order matters: it becomes the order of the games, and the four-test run below plays its
// scores against exactly this sequence.
const std::vector<GameType> kAllTests = {GameType::AbilityWordDirectRead, GameType::AbilityPhraseDirectRead,
                                         GameType::AbilityWordTranslateRead, GameType::AbilityPhraseTranslateRead};

using card_monster::goblinPackage;
using card_monster::propPackage;

// Compares with the mission's own constant, so the tests follow if the parking place is moved.
bool parked(const engine::SceneObject& object) {
  return card_monster::parkedAt(object, AbilityCardMission::ParkedCoordinate);
}

// An expired reference reads as "(gone)", so a lost record shows up as a readable mismatch instead
// of a null access.
std::vector<std::string> textsOf(const std::vector<ContentRef<WordData>>& refs) {
  std::vector<std::string> texts;
  for (const auto& ref : refs) texts.push_back(ref.lock() ? ref.lock()->en : "(gone)");
  return texts;
}
std::vector<std::string> textsOf(const std::vector<ContentRef<PhraseData>>& refs) {
  std::vector<std::string> texts;
  for (const auto& ref : refs) texts.push_back(ref.lock() ? ref.lock()->en : "(gone)");
  return texts;
}

// Fixture for the whole path of an ability card: build makes the mission through the mission
// table, loadAbility and loadAndPlace bring it to a given stage, read and play drive its games,
// and unload takes it down. Package changes belong before the load helpers, since those serve the
// store.
class AbilityCardMissionTest : public MissionStoreTest {
 protected:
  void SetUp() override {
    // The base comes first: addAbilityPackages then writes into the `packages` map that the base
    // provides.
    MissionStoreTest::SetUp();
    addAbilityPackages();
    // The guides count as seen: every game starts as soon as its camera is in place.
    for (const char* key : {WordDirectReadMode::GuideKey, PhraseDirectReadMode::GuideKey,
                            AbilityWordTranslateReadMode::GuideKey, AbilityPhraseTranslateReadMode::GuideKey})
      engine::Settings::setString(key, GuideCameraMgr::ShownValue);
  }

  void addAbilityPackages() {
    // Both monsters share one package body, so their objects carry the same name, "Goblin". Tests
    // tell them apart by the mission's firstMonster and secondMonster, not by name.
    packages[kFirst] = goblinPackage();
    packages[kSecond] = goblinPackage();
    // Every possible prop gets a package because the tests do not fix which one the mission takes;
    // a missing one would make the load fail depending on that pick.
    for (const std::string& name : ResourcesDefine::mushroomNames)
      packages["component/" + name + ".ab"] = propPackage(name);
  }
  // For tables of cases: assigning by key puts back the monster and prop packages that an earlier
  // row replaced or emptied. Call it before making the row's own changes, or they are overwritten.
  void nextAbilityCase() {
    nextCase();
    addAbilityPackages();
  }

  /// An ability card of its own on the meadow: words "w0" ..., translation words "t0" ..., phrases "p0" ...,
  /// translation phrases "q0" ..., `count` of each.
  static std::shared_ptr<MapNode> abilityCard(int count = 2,
                                              std::vector<std::string> monsters = {"slime_blue", "slime_red"}) {
    auto node = std::make_shared<MapNode>();
    node->type = MapNodeType::Ability;
    node->unit = 1;
    auto content = std::make_unique<MapNodeContentAbility>();
    for (int i = 0; i < count; ++i) {
      const std::string n = std::to_string(i);
      // Each of the four lists has its own letter, so a test that drills the wrong list fails on
      // the text: "t0" where "w0" is expected.
      content->wordDatas.emplace_back().en = "w" + n;
      content->tsWordDatas.emplace_back().en = "t" + n;
      content->phraseDatas.push_back(PhraseData{"p" + n, "p" + n, "", ""});
      content->tsPhraseDatas.push_back(PhraseData{"q" + n, "q" + n, "", ""});
    }
    content->scene = "meadow";
    content->path = "meadow_road";
    content->monsters = std::move(monsters);
    node->content = std::move(content);
    return node;
  }
  // Goes through the table's row rather than the constructor. The result is null when the row
  // builds nothing or builds another class, which the tests of unsuitable content rely on.
  static std::shared_ptr<AbilityCardMission> build(const std::shared_ptr<MapNode>& card,
                                                   const std::vector<GameType>& games = kAllTests) {
    MissionTable::RegisterMissions();
    GameProfile profile;
    // The profile decides which games there are and in what order; the card supplies the records
    // they drill.
    profile.abilityGames = games;
    return std::dynamic_pointer_cast<AbilityCardMission>(MissionTable::Build(MapNodeType::Ability, card, profile));
  }

  void loadAbility(AbilityCardMission& m) {
    serveStore();
    m.Load();
    // Either outcome ends the wait, so a failing load returns as soon as its alert is up instead
    // of using all 1800 steps. Callers must check which of the two happened.
    EXPECT_TRUE(eng().runUntil([&] { return count(EventDefine::LOAD_CARD_SCENE_COMPLETED) > 0 || !alerts().empty(); },
                               30 * 60));
  }
  // Null while there is no mode, and also when the running game is a phrase test; read uses this
  // to choose how to press.
  static AbilityWordBattleMode* wordBattle(AbilityCardMission& m) {
    return dynamic_cast<AbilityWordBattleMode*>(m.gameMode.get());
  }
  static AbilityPhraseBattleMode* phraseBattle(AbilityCardMission& m) {
    return dynamic_cast<AbilityPhraseBattleMode*>(m.gameMode.get());
  }
  static BattleGameMode* battleOf(AbilityCardMission& m) { return dynamic_cast<BattleGameMode*>(m.gameMode.get()); }
  bool untilPlaying(AbilityCardMission& m) {
    // The mode is checked for null on every step because the mission may have none yet. The bool
    // result lets a caller's ASSERT_TRUE end the caller itself.
    return eng().runUntil([&] { return battleOf(m) && battleOf(m)->state == BattleState::Playing; }, 30 * 60);
  }

  /// One scored reading of the running game: the first living word monster, or the phrase monster pressed
  /// through the screen; returns once it is scored.
  void read(AbilityCardMission& m, float score) {
    // Waiting here lets readings follow one another directly: after a score the game needs some
    // time before it takes the next press.
    ASSERT_TRUE(untilPlaying(m));
    if (AbilityWordBattleMode* word = wordBattle(m)) {
      ASSERT_FALSE(word->monsters.empty());
      CardMoveMonoBase* monster = word->monsters[0].get();
      ASSERT_NE(monster, nullptr);
      // Word monsters are selected by a direct call, without a touch through the camera. Selecting
      // must start the recording at once and releasing must end it, with no frame in between.
      word->SelectMonster(&monster->sceneObject());
      ASSERT_EQ(word->state, BattleState::Recording);
      word->ReleaseMonster();
    } else {
      AbilityPhraseBattleMode* phrase = phraseBattle(m);
      ASSERT_NE(phrase, nullptr);
      ASSERT_TRUE(phrase->monsterObject.get());
      // The phrase monster is pressed where the vehicle's camera sees it, so this branch also
      // depends on the monster being placed in view. The press is held for three frames before it
      // is let go.
      ScenePress press;
      EXPECT_EQ(press.begin(*phrase->monsterObject.get(), *m.vehicle->cam()), nullptr);
      frames(3);
      press.end();
    }
    ASSERT_EQ(battleOf(m)->state, BattleState::Evaluating) << "the press reached the monster";
    // The score goes to the mission, not to the mode, so its way from the mission to the running
    // game is covered as well.
    m.ReceiveScore(score);
  }
  /// Plays the current game through with one reading per score, and steps until the mission has moved on.
  void play(AbilityCardMission& m, const std::vector<float>& scores) {
    // Remembered before the first reading, since the index moves on by itself once the game ends.
    const int index = m.gameIndex;
    for (std::size_t i = 0; i < scores.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "game " << index << ", reading " << i);
      // Catches a game that ends too early: with two targets, a third score would otherwise be
      // read into the following game.
      ASSERT_EQ(m.gameIndex, index);
      read(m, scores[i]);
    }
    // The number of scores must match the game's targets; with too few the index stays put and
    // this wait runs out. The last game is played this way too, so the index has to move past it
    // as well.
    ASSERT_TRUE(eng().runUntil([&] { return m.gameIndex != index; }, 30 * 10)) << "game " << index << " ends";
  }
  /// Loads, starts and steps until the first game's actors are placed (the mode's Init has run).
  void loadAndPlace(AbilityCardMission& m) {
    loadAbility(m);
    // loadAbility also returns on an alert, so a failed load is stopped here before the mission is
    // started.
    ASSERT_EQ(count(EventDefine::LOAD_CARD_SCENE_COMPLETED), 1);
    m.StartMission(true);
    // The mode object alone is not enough: its vehicle is set by Init, which is also handed the
    // place of the monster.
    ASSERT_TRUE(eng().runUntil([&] { return battleOf(m) && battleOf(m)->vehicle; }, 30 * 30))
        << "the first game is placed as the vehicle nears its stop";
  }

  /// The scores of every "openMissionCompletedUI" raised so far.
  std::vector<GameTypeScores> completions() const {
    std::vector<GameTypeScores> found;
    for (const Raised& r : raised) {
      if (r.name != EventDefine::OPEN_MISSION_COMPLETED_UI) continue;
      // EXPECT rather than ASSERT, because an ASSERT cannot be used in a function that returns a
      // value.
      EXPECT_EQ(r.args.size(), 1u) << "the table alone: no fail count";
      // An event whose argument is not a score table is left out, so the size check in the calling
      // test fails instead of reading a wrong type.
      if (auto scores = EventArg<GameTypeScores>(r.args, 0)) found.push_back(*scores);
    }
    return found;
  }

  void unload(AbilityCardMission& m) {
    bool unloaded = false;
    m.Unload([&] { unloaded = true; });
    // The callback marks the end of the unload; two more frames then pass before the caller counts
    // the objects that are left.
    ASSERT_TRUE(eng().runUntil([&] { return unloaded; }, 30 * 5));
    frames(2);
  }
};

// ---- the row and the games ------------------------------------------------------------

TEST_F(AbilityCardMissionTest, TheAbilityRowBuildsOneTestPerProfileEntryOnTheCardsOwnRecords) {
  // The third name is surplus: the mission takes the first two as its monsters.
  auto card = abilityCard(3, {"slime_blue", "slime_red", "slime_green"});
  // Five types go in, in an order unlike kAllTests, to show that the profile's order is kept.
  // WordDirectRead is dropped and closes up, so AbilityWordDirectRead, third here, becomes
  // games[1].
  auto m = build(card, {GameType::AbilityPhraseTranslateRead, GameType::WordDirectRead, GameType::AbilityWordDirectRead,
                        GameType::AbilityWordTranslateRead, GameType::AbilityPhraseDirectRead});
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->sceneName, "meadow");
  EXPECT_EQ(m->pathName, "meadow_road");
  EXPECT_EQ(m->firstMonsterName, "slime_blue");
  EXPECT_EQ(m->secondMonsterName, "slime_red");
  ASSERT_EQ(m->games.size(), 4u) << "a type that is no ability test gets no game";

  // Each test drills its own list, in the card's order.
  auto listed = [&](std::size_t i) -> std::vector<std::string> {
    if (auto* words = dynamic_cast<WordListGameItem*>(m->games[i].get())) return textsOf(words->datas);
    if (auto* phrases = dynamic_cast<PhraseListGameItem*>(m->games[i].get())) return textsOf(phrases->datas);
    return {"(not a list)"};
  };
  const std::pair<GameType, std::vector<std::string>> expected[] = {
      {GameType::AbilityPhraseTranslateRead, {"q0", "q1", "q2"}},
      {GameType::AbilityWordDirectRead, {"w0", "w1", "w2"}},
      {GameType::AbilityWordTranslateRead, {"t0", "t1", "t2"}},
      {GameType::AbilityPhraseDirectRead, {"p0", "p1", "p2"}},
  };
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(m->games[i]->game, expected[i].first);
    EXPECT_EQ(listed(i), expected[i].second);
  }
  auto& content = dynamic_cast<MapNodeContentAbility&>(*card->content);
  auto* words = dynamic_cast<WordListGameItem*>(m->games[1].get());
  ASSERT_NE(words, nullptr);
  // Comparing addresses, not texts: a copied record would hold the same word and pass a text
  // check.
  EXPECT_EQ(words->datas[0].lock().get(), &content.wordDatas[0]) << "the card's own record, not a copy";

  // Each test gets its mode; a game past the last none.
  auto modeAt = [&](int index) {
    // gameIndex counts from one, so index 1 gives the mode of games[0], and with four games index
    // 5 is the first one past the end.
    m->gameIndex = index;
    return m->CreateGameMode();
  };
  EXPECT_NE(std::dynamic_pointer_cast<AbilityPhraseTranslateReadMode>(modeAt(1)), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<AbilityWordDirectReadMode>(modeAt(2)), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<AbilityWordTranslateReadMode>(modeAt(3)), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<AbilityPhraseDirectReadMode>(modeAt(4)), nullptr);
  EXPECT_EQ(modeAt(5), nullptr);

  // Content that is no ability card's builds nothing.
  auto odd = abilityCard();
  // The node still says Ability while its content is of another class, so the row has to check the
  // content itself and not trust the node's type.
  odd->content = std::make_unique<MapNodeContentTranslation>();
  EXPECT_EQ(build(odd), nullptr);
  EXPECT_EQ(build(nullptr), nullptr) << "a card that left its map";
}

// ---- loading --------------------------------------------------------------------------

TEST_F(AbilityCardMissionTest, EightPackagesFillABarOf235TheActorsWaitOutOfSightAndTwoPoolsOfThreeAsleep) {
  auto m = build(abilityCard());
  loadAbility(*m);
  ASSERT_EQ(count(EventDefine::LOAD_CARD_SCENE_COMPLETED), 1);
  EXPECT_TRUE(alerts().empty());
  ASSERT_EQ(m->assets.size(), 8u);
  // The weights add up to 235: 100 + 5 + 10 + 15 + 20 for the five base packages, 30 for each
  // monster and 25 for the prop. The first package alone fills 100 / 235, about 43 percent of the
  // bar. A new package changes the divisor and thereby every share.
  const float weights[] = {100, 5, 10, 15, 20, 30, 30, 25};
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_FLOAT_EQ(m->assets[i].share, weights[i] / 235.0f) << m->assets[i].bundlePath;
    EXPECT_TRUE(m->assets[i].bundle) << m->assets[i].bundlePath;
    EXPECT_EQ(m->assets[i].scrambled, i != 1) << m->assets[i].bundlePath << ": only the road is plain";
  }
  EXPECT_EQ(m->assets[5].bundlePath, kFirst);
  EXPECT_EQ(m->assets[6].bundlePath, kSecond);
  EXPECT_EQ(m->assets[7].kind, MissionAssetKind::Component);
  const std::string prop = m->assets[7].bundlePath;
  // Membership is all that can be checked here: any of the listed props is a valid pick.
  EXPECT_TRUE(std::any_of(ResourcesDefine::mushroomNames.begin(), ResourcesDefine::mushroomNames.end(),
                          [&](const std::string& name) { return prop == "component/" + name + ".ab"; }))
      << prop;

  // Two monsters, each with its own taunt cloud, parked.
  ASSERT_TRUE(m->firstMonster.get() && m->secondMonster.get());
  EXPECT_NE(m->firstMonster.get(), m->secondMonster.get());
  for (engine::SceneObject* monster : {m->firstMonster.get(), m->secondMonster.get()}) {
    EXPECT_TRUE(parked(*monster));
    auto* behaviour = monster->getComponent<Monster>();
    ASSERT_NE(behaviour, nullptr);
    ASSERT_TRUE(behaviour->fart);
    EXPECT_EQ(behaviour->fart->name(), "MonsterFart");
    // As a child of its monster the cloud moves along when the monster is taken from its parking
    // place to the stop.
    EXPECT_EQ(behaviour->fart->transform().parent(), &monster->transform());
  }
  EXPECT_EQ(objectsNamed("MonsterFart"), 2);
  // The prop: its explosion the last child, switched off; parked.
  ASSERT_TRUE(m->mushroomObject.get());
  EXPECT_TRUE(parked(*m->mushroomObject.get()));
  engine::Transform& propTransform = m->mushroomObject->transform();
  // Must hold before the next line: the child count is unsigned, and childCount() - 1 would wrap
  // around at zero.
  ASSERT_GE(propTransform.childCount(), 2u);
  engine::SceneObject& explosion = propTransform.child(propTransform.childCount() - 1).sceneObject();
  EXPECT_EQ(explosion.name(), "MushroomExplosionGreen");
  EXPECT_FALSE(explosion.activeSelf());

  // The two pools: three distinct sleeping objects of each template.
  const std::pair<std::vector<engine::SceneObject*>*, const char*> pools[] = {
      {&m->wordMonsterPool, "WordMonster"}, {&m->translationMonsterPool, "WordMonsterTranslation"}};
  for (const auto& [pool, name] : pools) {
    SCOPED_TRACE(name);
    ASSERT_EQ(pool->size(), 3u);
    // A set drops duplicates, so a pool that held one object three times would come out as 1.
    EXPECT_EQ(std::set<engine::SceneObject*>(pool->begin(), pool->end()).size(), 3u);
    for (engine::SceneObject* monster : *pool) {
      ASSERT_NE(monster, nullptr);
      EXPECT_EQ(monster->name(), name);
      EXPECT_FALSE(monster->activeSelf()) << "asleep until a game sends it out";
      EXPECT_NE(monster->getComponent<CardMoveMonoBase>(), nullptr);
    }
    // Counts the whole scene, so an extra copy made outside the pool is found too.
    EXPECT_EQ(objectsNamed(name), 3);
  }

  unload(*m);
  for (const char* name : {"Goblin", "MonsterFart", "MushroomExplosionGreen", "WordMonster", "WordMonsterTranslation"})
    EXPECT_EQ(objectsNamed(name), 0) << name;
  // The pools hold plain pointers, which would dangle once their objects are destroyed; the unload
  // therefore has to empty the lists as well.
  EXPECT_TRUE(m->wordMonsterPool.empty() && m->translationMonsterPool.empty());
  EXPECT_FALSE(m->firstMonster.get() || m->secondMonster.get() || m->mushroomObject.get());
  EXPECT_TRUE(log.texts(core::LogLevel::Error).empty()) << testing::PrintToString(log.texts(core::LogLevel::Error));
}

TEST_F(AbilityCardMissionTest, ACardWithoutTwoDistinctMonsterNamesFailsBeforeAnythingLoads) {
  struct Case {
    const char* what;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"the same name twice", {"slime_blue", "slime_blue"}},
      {"one name", {"slime_blue"}},
      {"no name", {}},
      {"an empty second name", {"slime_blue", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextAbilityCase();
    auto m = build(abilityCard(2, c.names));
    // The bad names do not stop the build. The mission is made as usual and the failure comes from
    // Load.
    ASSERT_NE(m, nullptr);
    loadAbility(*m);
    // Leaves time for a late second alert or a belated completion; the next check compares the
    // whole list and so demands exactly one alert.
    frames(5);
    EXPECT_EQ(alerts(), std::vector<std::string>{kLoadFailed});
    EXPECT_EQ(count(EventDefine::LOAD_CARD_SCENE_COMPLETED), 0);
    EXPECT_TRUE(m->assets.empty()) << "no package was asked for";
    EXPECT_EQ(eng().find("MainCamera"), nullptr);
    EXPECT_EQ(objectsNamed("Goblin"), 0);
    // Unloading must still call back after a load that failed before it had any assets.
    unload(*m);
  }
}

TEST_F(AbilityCardMissionTest, AMonsterOrPropPackageThatIsNotWhatTheGameNeedsFailsTheLoad) {
  // A package that loads without trouble but whose object has no components, so the failure must
  // come from looking for the Monster on it.
  const std::string plainObject =
      PackageBuilder().add("rock", "template", "rock.template.json", R"({"name": "Boulder"})").build();
  struct Case {
    const char* what;
    std::string url;       // "" changes every prop
    std::string bytes;     // "" takes it off the store
  };
  const Case cases[] = {
      {"the first monster is missing", kFirst, ""},
      {"the second monster carries no Monster", kSecond, plainObject},
      {"the prop is missing", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextAbilityCase();
    if (!c.url.empty()) {
      packages[c.url] = c.bytes;
    } else {
      // Emptying a single prop would leave the outcome to the mission's pick, so all of them are
      // changed.
      for (const std::string& name : ResourcesDefine::mushroomNames) packages["component/" + name + ".ab"] = c.bytes;
    }
    auto m = build(abilityCard());
    loadAbility(*m);
    frames(5);
    EXPECT_EQ(alerts(), std::vector<std::string>{kLoadFailed});
    EXPECT_EQ(count(EventDefine::LOAD_CARD_SCENE_COMPLETED), 0);
    EXPECT_EQ(objectsNamed("Boulder"), 0) << "an object that is no monster is not left behind";
    unload(*m);
    // In the second row the first monster's package is good, so whatever was made from it must be
    // gone again although the load as a whole failed.
    EXPECT_EQ(objectsNamed("Goblin"), 0);
    EXPECT_EQ(objectsNamed("MonsterFart"), 0);
  }
}

// ---- placing ----------------------------------------------------------------------------

TEST_F(AbilityCardMissionTest, APhraseTestMeetsItsMonsterOnTheSpawnPlacesOrOnTheRoadWithoutAProp) {
  // The meadow's stops as they are (two places each), and with one place each.
  nlohmann::json oneSpawn = nlohmann::json::parse(mission_store::fixture("missions", "meadow_road.json"));
  // Each key point keeps the first of its two places and angles. The outer array stays, now with
  // one entry, because the road format expects a list of places.
  for (auto& point : oneSpawn["points"])
    if (point["isKeyPoint"].get<bool>()) {
      point["spawnPositions"] = nlohmann::json::array({point["spawnPositions"][0]});
      point["spawnEulerAngles"] = nlohmann::json::array({point["spawnEulerAngles"][0]});
    }
  for (GameType type : {GameType::AbilityPhraseDirectRead, GameType::AbilityPhraseTranslateRead})
    for (bool twoPlaces : {true, false}) {
      SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(type) << (twoPlaces ? ", two" : ", one")
                                      << " spawn places");
      nextAbilityCase();
      // Has to come after nextAbilityCase, so that the case reset cannot undo it, and before
      // loadAndPlace, which serves the store.
      if (!twoPlaces) packages[kRoad] = mission_store::roadPackage(oneSpawn.dump());
      auto m = build(abilityCard(), {type});
      loadAndPlace(*m);
      AbilityPhraseBattleMode* battle = phraseBattle(*m);
      ASSERT_NE(battle, nullptr);
      // Reading directly meets the first monster, translating the second; the other one must not
      // have moved.
      engine::SceneObject* met = type == GameType::AbilityPhraseDirectRead ? m->firstMonster.get() : m->secondMonster.get();
      engine::SceneObject* other = type == GameType::AbilityPhraseDirectRead ? m->secondMonster.get() : m->firstMonster.get();
      EXPECT_EQ(battle->monsterObject.get(), met);
      EXPECT_TRUE(parked(*other)) << "the other monster stays out of sight";

      Vehicle* car = m->vehicle.get();
      ASSERT_TRUE(car && car->targetPoint);
      // A copy, so the comparisons below keep this stop even if the vehicle's target changes
      // later.
      const QzPath::WayPoint stop = *car->targetPoint;
      engine::Transform& monster = met->transform();
      // With two places the monster takes the first and the prop the second, each with the angle
      // of the same index. With one place neither is used: the monster stands monsterLead units
      // beyond the stop, and the prop stays parked.
      if (twoPlaces) {
        EXPECT_LT(glm::distance(monster.position(), stop.spawnPositions[0]), 1e-3f);
        EXPECT_TRUE(engine::approximately(monster.rotation(), engine::quatFromEuler(stop.spawnEulerAngles[0])));
        EXPECT_EQ(battle->mushroom.get(), m->mushroomObject.get());
        EXPECT_LT(glm::distance(m->mushroomObject->transform().position(), stop.spawnPositions[1]), 1e-3f);
        EXPECT_TRUE(engine::approximately(m->mushroomObject->transform().rotation(),
                                          engine::quatFromEuler(stop.spawnEulerAngles[1])));
      } else {
        // The meadow's roads run straight for 70 units beyond each stop.
        const glm::vec3 expected = stop.position + SceneCardMission::monsterLead * stop.tangent;
        EXPECT_LT(glm::distance(monster.position(), expected), 1e-3f);
        EXPECT_TRUE(engine::approximately(monster.rotation(), engine::lookRotation(-stop.tangent)))
            << "facing back to the stop";
        EXPECT_FALSE(battle->mushroom.get()) << "no prop for this game";
        EXPECT_TRUE(parked(*m->mushroomObject.get()));
      }
      EXPECT_TRUE(static_cast<bool>(battle->onProgress));
      EXPECT_TRUE(static_cast<bool>(battle->onAbilityResult));
      ASSERT_TRUE(untilPlaying(*m)) << "the game starts and waits for a press";
      unload(*m);
    }
}

TEST_F(AbilityCardMissionTest, AWordTestTakesItsOwnPoolOnTheRoadBeyondTheStopAndAShortPoolIsLogged) {
  struct Case {
    GameType type;
    bool shortPool;
  };
  const Case cases[] = {{GameType::AbilityWordDirectRead, false},
                        {GameType::AbilityWordTranslateRead, false},
                        {GameType::AbilityWordTranslateRead, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << (c.shortPool ? ", short pool" : ""));
    nextAbilityCase();
    auto m = build(abilityCard(), {c.type});
    loadAbility(*m);
    // References to the mission's own lists: the short-pool row shrinks one through them, and the
    // later address comparison would fail on copies.
    std::vector<engine::SceneObject*>& own =
        c.type == GameType::AbilityWordDirectRead ? m->wordMonsterPool : m->translationMonsterPool;
    std::vector<engine::SceneObject*>& other =
        c.type == GameType::AbilityWordDirectRead ? m->translationMonsterPool : m->wordMonsterPool;
    ASSERT_EQ(own.size(), 3u);
    if (c.shortPool) {
      // Destroyed first and then taken off the list, so no pointer to a dead object stays in the
      // pool. Two of three remain, which gives the "Count:2" in the expected log line.
      eng().destroy(*own.back());
      own.pop_back();
    }
    m->StartMission(true);
    ASSERT_TRUE(eng().runUntil([&] { return wordBattle(*m) && !wordBattle(*m)->monsters.empty(); }, 30 * 30))
        << "the game is placed as the vehicle nears its stop";
    AbilityWordBattleMode* battle = wordBattle(*m);
    EXPECT_EQ(battle->monsterPool, &own) << "the mission's list itself, not a copy";
    EXPECT_EQ(other.size(), 3u) << "the other pool stays untouched";
    Vehicle* car = m->vehicle.get();
    ASSERT_TRUE(car && car->targetPoint);
    const QzPath::WayPoint stop = *car->targetPoint;
    EXPECT_LT(glm::distance(battle->spawnPosition, stop.position + SceneCardMission::monsterLead * stop.tangent), 1e-3f);
    EXPECT_TRUE(engine::approximately(battle->spawnRotation, engine::lookRotation(-stop.tangent)))
        << "facing back to the stop";
    // Checks both directions: the line must appear for the short pool and must be absent for full
    // ones. The short row stands last, so its message cannot reach the other rows.
    EXPECT_EQ(log.contains("MonsterPool Count:2, maxPoolCapacity: 3"), c.shortPool);
    EXPECT_TRUE(static_cast<bool>(battle->onProgress));
    // A short pool is reported but does not stop the game: it still gets to Playing with two
    // monsters.
    ASSERT_TRUE(untilPlaying(*m));
    unload(*m);
    EXPECT_EQ(objectsNamed("WordMonster") + objectsNamed("WordMonsterTranslation"), 0);
  }
}

// ---- the result table -------------------------------------------------------------------

TEST_F(AbilityCardMissionTest, FourTestsCompleteWithTheShareOfEachAndNoFailCount) {
  // Two targets per test, so each share is the number of passes divided by 2. A failed reading
  // uses up its target as well; otherwise the game with two failures would not end after two
  // scores.
  auto m = build(abilityCard());
  loadAndPlace(*m);
  play(*m, {kPass, kPass});   // words read: 1
  EXPECT_EQ(m->abilityResults, (GameTypeScores{{GameType::AbilityWordDirectRead, 1.0f}})) << "entered as the game ends";
  play(*m, {kPass, kFail});   // phrases read: 0.5
  play(*m, {kFail, kFail});   // words translated: 0
  play(*m, {kFail, kPass});   // phrases translated: 0.5
  frames(2);
  const std::vector<GameTypeScores> done = completions();
  ASSERT_EQ(done.size(), 1u);
  // The test without a single pass still has its entry, with 0. The shares 0, 0.5 and 1 are exact
  // in a float, so the tables can be compared with plain equality.
  EXPECT_EQ(done[0], (GameTypeScores{{GameType::AbilityWordDirectRead, 1.0f},
                                     {GameType::AbilityPhraseDirectRead, 0.5f},
                                     {GameType::AbilityWordTranslateRead, 0.0f},
                                     {GameType::AbilityPhraseTranslateRead, 0.5f}}));
  unload(*m);
}

TEST_F(AbilityCardMissionTest, ATypeListedTwiceKeepsTheLaterShare) {
  // One record per list, so one reading ends a game. The two games give 1 and then 0, and the
  // table must show 0: neither the better share nor the mean of 0.5.
  auto m = build(abilityCard(1), {GameType::AbilityPhraseDirectRead, GameType::AbilityPhraseDirectRead});
  loadAndPlace(*m);
  play(*m, {kPass});
  play(*m, {kFail});
  frames(2);
  const std::vector<GameTypeScores> done = completions();
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0], (GameTypeScores{{GameType::AbilityPhraseDirectRead, 0.0f}}));
  unload(*m);
}

TEST_F(AbilityCardMissionTest, ARetryStartsWithAnEmptyTable) {
  auto m = build(abilityCard(1), {GameType::AbilityWordDirectRead, GameType::AbilityPhraseDirectRead});
  loadAndPlace(*m);
  play(*m, {kPass});
  ASSERT_EQ(m->abilityResults.size(), 1u);

  // The retry comes while the second game is still open, with one share already entered. The table
  // has to be empty as soon as the call returns, before another frame runs.
  m->StartMission(false);
  EXPECT_TRUE(m->abilityResults.empty());
  ASSERT_TRUE(untilPlaying(*m)) << "the retry drives on to the first game";
  EXPECT_EQ(m->gameIndex, 1);
  // The first game passed before and fails now, so a share left over from the first run would show
  // as 1 instead of 0.
  play(*m, {kFail});
  play(*m, {kPass});
  frames(2);
  const std::vector<GameTypeScores> done = completions();
  // One completion in all: the run that was broken off must not have raised its own.
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0], (GameTypeScores{{GameType::AbilityWordDirectRead, 0.0f}, {GameType::AbilityPhraseDirectRead, 1.0f}}))
      << "only the retry's shares";
  unload(*m);
}

}  // namespace
