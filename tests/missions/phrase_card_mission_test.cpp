// The phrase card mission against a loopback content store: the row that
// builds it from a phrase card, its games (the review drawing from the
// unit's unlocked phrase cards), the seven packages on a bar of 205, the
// monster and prop made once and parked, every way their packages fail,
// where a game's monster and prop stand, the monster's hit points at each
// start, the last life, and an unload that leaves nothing of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "content/ContentRecordJson.h"
#include "content/KnowledgeLibrary.h"
#include "content/MapNodeContent.h"
#include "exercises/ShortSentenceCardCmd.h"
#include "exercises/ShortSentenceCardUI.h"
#include "framework/module/ModulesManager.h"
#include "framework/utils/ResourcesDefine.h"
#include "hud/top/TopCmd.h"
#include "missions/CardMonsterFixture.h"
#include "missions/MissionStoreTest.h"
#include "missions/cards/PhraseCardMission.h"
#include "missions/core/MissionTable.h"
#include "missions/modes/PhraseBattleMode.h"
#include "missions/modes/PhraseDirectReadMode.h"
#include "missions/modes/PhraseFollowReadMode.h"
#include "missions/modes/PhraseReviewReadMode.h"
#include "missions/modes/PhraseTranslateReadMode.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/Settings.h"
#include "support/ScenePress.h"
#include "support/UnlockedCards.h"
#include "world/guide/GuideCameraMgr.h"
#include "world/monster/Monster.h"
#include "world/vehicle/Vehicle.h"

namespace {

// Builds phrase card missions through the mission table, serves their packages from a local store
// and steps the engine until events or object positions show how far they have come. A test
// usually goes build, load, start, wait for the first game, unload, and the helpers of the test
// class cover these steps in that order. Packages can be swapped up to the load, which is how the
// failing and the one-place cases are made. The monster and the prop live as long as the mission:
// parked after the load, placed for a game and gone after the unload.
constexpr const char* kMonster = "monster/goblin.ab";
// Compared with the whole list of alerts, so a failed load has to raise exactly one alert with
// this text.
constexpr const char* kLoadFailed = "资源加载失败";
// The order matters: the tests expect the three single-phrase games at indices 0 to 2 and the
// review, which holds a list of phrases, at index 3.
const std::vector<GameType> kPhraseGames = {GameType::PhraseFollowRead, GameType::PhraseDirectRead,
                                            GameType::PhraseTranslateRead, GameType::PhraseReviewRead};

using card_monster::goblinPackage;
using card_monster::monsterFixture;
using card_monster::propPackage;

// Used both ways: true after a load, and its change to false is the sign that a game has placed
// the monster.
bool parked(const engine::SceneObject& object) {
  return card_monster::parkedAt(object, PhraseCardMission::ParkedCoordinate);
}

// Adds the phrase card's packages and mission steps to the store test. Helpers that assert return
// only from themselves, so a test goes on after a failed one with the failure recorded.
class PhraseCardMissionTest : public MissionStoreTest {
 protected:
  void SetUp() override {
    MissionStoreTest::SetUp();
    addPhrasePackages();
    // The guides count as seen: every game starts as soon as its camera is in place.
    for (const char* key : {"PhraseFollowRead", PhraseDirectReadMode::GuideKey, "PhraseTranslateRead"})
      engine::Settings::setString(key, GuideCameraMgr::ShownValue);
  }

  // The mission picks one prop by itself, so a package is laid out for every name it can pick.
  void addPhrasePackages() {
    packages[kMonster] = goblinPackage();
    for (const std::string& name : ResourcesDefine::mushroomNames)
      packages["component/" + name + ".ab"] = propPackage(name);
  }
  // The phrase packages are laid out again after nextCase, so a goblin or prop package that one
  // case replaced is whole for the next.
  void nextPhraseCase() {
    nextCase();
    addPhrasePackages();
  }

  /// A phrase card of its own (no map) on the meadow, fighting the goblin.
  std::shared_ptr<MapNode> phraseCard(const std::string& en = "Good morning.") {
    auto node = std::make_shared<MapNode>();
    node->type = MapNodeType::Phrase;
    node->unit = 1;
    auto content = std::make_unique<MapNodeContentPhrase>();
    content->data.en = en;
    content->scene = "meadow";
    content->path = "meadow_road";
    content->monster = "goblin";
    node->content = std::move(content);
    return node;
  }
  // The pointer shares ownership with the card but points at the phrase inside its content.
  // Comparing it with a game's reference therefore shows whether both mean the same record. The
  // card must hold phrase content, as the cast is not checked.
  static ContentRef<PhraseData> phraseOf(const std::shared_ptr<MapNode>& card) {
    auto* content = dynamic_cast<MapNodeContentPhrase*>(card->content.get());
    return std::shared_ptr<PhraseData>(card, &content->data);
  }

  /// The mission the Phrase row builds for `card` with the phrase games of the built-in profile.
  std::shared_ptr<PhraseCardMission> build(const std::shared_ptr<MapNode>& card,
                                           const std::vector<GameType>& games = kPhraseGames) {
    // The table has to be filled before Build can find the row for a phrase node.
    MissionTable::RegisterMissions();
    GameProfile profile;
    profile.phraseGames = games;
    // The cast turns a mission of another kind into null as well, so a non-null result means that
    // a phrase card mission was built.
    return std::dynamic_pointer_cast<PhraseCardMission>(MissionTable::Build(MapNodeType::Phrase, card, profile));
  }

  void loadPhrase(PhraseCardMission& m) {
    serveStore();
    m.Load();
    // Ends on success or on the first alert, so loads that are meant to fail do not run into the
    // time limit. Callers check which of the two came.
    EXPECT_TRUE(eng().runUntil([&] { return count(EventDefine::LOAD_CARD_SCENE_COMPLETED) > 0 || !alerts().empty(); },
                               30 * 60));
  }
  /// Loads and starts; steps until the first game's monster has been placed (the mode's Init has run).
  void loadAndPlace(PhraseCardMission& m) {
    loadPhrase(m);
    ASSERT_EQ(count(EventDefine::LOAD_CARD_SCENE_COMPLETED), 1);
    m.StartMission(true);
    // The monster leaves its parked place only when a game is set up, so this waits for the mode
    // and its placing together.
    ASSERT_TRUE(eng().runUntil([&] { return m.gameMode && m.monsterObject.get() && !parked(*m.monsterObject.get()); }, 30 * 30))
        << "the first game's monster is placed as the vehicle nears its stop";
  }
  // Null while there is no mode, or when the current one is no phrase battle.
  static PhraseBattleMode* battleOf(PhraseCardMission& m) { return dynamic_cast<PhraseBattleMode*>(m.gameMode.get()); }
  // False when the time runs out, so callers assert on the result.
  bool untilPlaying(PhraseCardMission& m) {
    return eng().runUntil([&] { return battleOf(m) && battleOf(m)->state == BattleState::Playing; }, 30 * 30);
  }

  /// Unloads and steps until the mission has called back.
  void unload(PhraseCardMission& m) {
    bool unloaded = false;
    m.Unload([&] { unloaded = true; });
    ASSERT_TRUE(eng().runUntil([&] { return unloaded; }, 30 * 5));
    // Two more frames go by before the caller counts which objects are left in the scene.
    frames(2);
  }
};

// ---- the row and the games ------------------------------------------------------------

TEST_F(PhraseCardMissionTest, ThePhraseRowBuildsTheProfilesGamesOnTheCardsOwnRecord) {
  auto card = phraseCard();
  auto m = build(card);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->sceneName, "meadow");
  EXPECT_EQ(m->pathName, "meadow_road");
  EXPECT_EQ(m->monsterName, "goblin");
  ASSERT_EQ(m->games.size(), 4u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(m->games[i]->game, kPhraseGames[i]);
    auto* item = dynamic_cast<PhraseGameItem*>(m->games[i].get());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->data.lock(), phraseOf(card).lock()) << "the card's own record, not a copy";
  }
  // The review has its own item type with a list of phrases. Here the list falls back to the
  // card's phrase, since this card belongs to no loaded map.
  auto* review = dynamic_cast<PhraseListGameItem*>(m->games[3].get());
  ASSERT_NE(review, nullptr);
  EXPECT_EQ(review->game, GameType::PhraseReviewRead);
  ASSERT_EQ(review->datas.size(), 1u) << "a card outside the loaded map has no review phrases: its own";
  EXPECT_EQ(review->datas[0].lock(), phraseOf(card).lock());

  // Content that is no phrase card's builds nothing.
  struct Case {
    const char* what;
    std::unique_ptr<MapNodeContentBase> content;
  };
  // The contents are owned by the table and moved into the cards below, which is why neither the
  // array nor the loop variable is const.
  Case cases[] = {{"word content", std::make_unique<MapNodeContentWord>()}, {"no content", nullptr}};
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto odd = phraseCard();
    odd->content = std::move(c.content);
    EXPECT_EQ(build(odd), nullptr);
  }
  EXPECT_EQ(build(nullptr), nullptr) << "a card that left its map";
}

TEST_F(PhraseCardMissionTest, EachPhraseGameGetsItsModeAndAnyOtherTypeNone) {
  // The fifth type is a word game. It still gets an entry in the games list, so the missing mode
  // below comes from its type and not from a short list.
  auto m = build(phraseCard(), {GameType::PhraseFollowRead, GameType::PhraseDirectRead, GameType::PhraseTranslateRead,
                                GameType::PhraseReviewRead, GameType::WordDirectRead});
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->games.size(), 5u);
  // gameIndex counts from 1: index 1 gives the mode of games[0], and 6 is the first index past the
  // five games.
  auto modeAt = [&](int index) {
    m->gameIndex = index;
    return m->CreateGameMode();
  };
  EXPECT_NE(std::dynamic_pointer_cast<PhraseFollowReadMode>(modeAt(1)), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<PhraseDirectReadMode>(modeAt(2)), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<PhraseTranslateReadMode>(modeAt(3)), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<PhraseReviewReadMode>(modeAt(4)), nullptr);
  EXPECT_EQ(modeAt(5), nullptr);
  EXPECT_EQ(modeAt(6), nullptr) << "past the last game";
}

TEST_F(PhraseCardMissionTest, TheReviewDrawsThreeOfTheUnitsUnlockedPhrasesInRandomOrderOrTheCardsOwn) {
  // Unit 1: five phrase cards and a word card; unit 2: one more phrase card.
  MapProfile profile;
  profile.id = 10;
  // Indices 0 to 4 become phrase cards of unit 1, index 5 the word card of unit 1, and index 6 the
  // phrase card of unit 2. All start locked, so only the marks of a case unlock them.
  for (int i = 0; i < 7; ++i) {
    MapNode& node = profile.nodes.emplace_back();
    node.unit = i < 6 ? 1 : 2;
    node.type = i == 5 ? MapNodeType::Word : MapNodeType::Phrase;
    node.state = MapNodeState::Locked;
    if (node.type == MapNodeType::Word) {
      node.content = std::make_unique<MapNodeContentWord>();
      continue;
    }
    auto content = std::make_unique<MapNodeContentPhrase>();
    // The text carries the map index, so a drawn phrase can be traced back to its card.
    content->data.en = "phrase " + std::to_string(i);
    node.content = std::move(content);
  }
  // The id 10 has to agree in three places: the profile, the package's name and the InitCard call.
  serve("android2018/map104001/map10.ab",
        PackageBuilder().add("map10", "data", "map.json", ContentRecordJson::MapProfileToText(profile), "MapProfile").build());
  bool loaded = false;
  KnowledgeLibrary::InitCard(10, [&](bool ok) { loaded = ok; });
  ASSERT_TRUE(eng().runUntil([&] { return loaded; }));
  std::vector<MapNode*> nodes = KnowledgeLibrary::MapNodeArr();
  ASSERT_EQ(nodes.size(), 7u);
  auto cardOf = [](MapNode* node) { return std::shared_ptr<MapNode>(KnowledgeLibrary::CardRef(*node)); };
  auto reviewOf = [&](const std::shared_ptr<PhraseCardMission>& m) {
    std::vector<std::string> texts;
    for (const ContentRef<PhraseData>& ref : dynamic_cast<PhraseListGameItem&>(*m->games.back()).datas) {
      auto phrase = ref.lock();
      // A reference whose card is gone yields a text that matches no phrase, so it shows up as a
      // failed comparison.
      texts.push_back(phrase ? phrase->en : "(gone)");
    }
    return texts;
  };
  const std::shared_ptr<MapNode> first = cardOf(nodes[0]);

  struct Case {
    const char* what;
    std::vector<int> unlocked;      // map indices marked Unlocked
    std::size_t drawn;
    bool own;                       // the card's own phrase alone
  };
  // The case with five cards unlocks the whole choice, from which three are drawn. In the last
  // case the two unlocked cards are the word card and the other unit's phrase, so nothing is left
  // to draw and the card's own phrase steps in.
  const Case cases[] = {
      {"nothing unlocked: the card's own phrase", {}, 1, true},
      {"two unlocked: both", {1, 2}, 2, false},
      {"five unlocked: three of them", {0, 1, 2, 3, 4}, 3, false},
      {"the other unit and the word card do not count", {5, 6}, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<MapNode*> marked;
    for (int i : c.unlocked) marked.push_back(nodes[static_cast<std::size_t>(i)]);
    // The marks belong to one case: the last case could not expect the card's own phrase if the
    // five of the case before were still unlocked.
    UnlockedCards unlocked(marked);
    const std::vector<std::string> review = reviewOf(build(first, {GameType::PhraseReviewRead}));
    ASSERT_EQ(review.size(), c.drawn);
    if (c.own) {
      EXPECT_EQ(review, std::vector<std::string>{"phrase 0"});
      continue;
    }
    EXPECT_EQ(std::set<std::string>(review.begin(), review.end()).size(), review.size()) << "no phrase twice";
    for (const std::string& text : review) {
      const bool marked =
          std::any_of(c.unlocked.begin(), c.unlocked.end(), [&](int i) { return text == "phrase " + std::to_string(i); });
      EXPECT_TRUE(marked) << text;
    }
  }

  // The draw is random: over a few cards the three are not always the first three in map order.
  UnlockedCards unit(*nodes[0]);
  EXPECT_EQ(unit.count(), 6u);
  std::set<std::vector<std::string>> seen;
  for (int seed = 1; seed <= 8; ++seed) {
    // Fixed seeds make the eight draws repeatable. The results are compared as ordered lists, so
    // the same three phrases in another order count as a different draw.
    Utils::seedRandom(static_cast<std::uint64_t>(seed));
    seen.insert(reviewOf(build(first, {GameType::PhraseReviewRead})));
  }
  EXPECT_GT(seen.size(), 1u);
  for (const auto& review : seen) EXPECT_EQ(review.size(), 3u);
}

// ---- loading --------------------------------------------------------------------------

TEST_F(PhraseCardMissionTest, SevenPackagesFillABarOf205AndTheMonsterAndPropWaitOutOfSight) {
  auto m = build(phraseCard());
  loadPhrase(*m);
  ASSERT_EQ(count(EventDefine::LOAD_CARD_SCENE_COMPLETED), 1);
  EXPECT_TRUE(alerts().empty());
  ASSERT_EQ(m->assets.size(), 7u);
  // The weights add up to 205, so the first package has a share of 100 / 205, about 0.49, and the
  // shares together make 1.
  const float weights[] = {100, 5, 10, 15, 20, 30, 25};
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_FLOAT_EQ(m->assets[i].share, weights[i] / 205.0f) << m->assets[i].bundlePath;
    EXPECT_TRUE(m->assets[i].bundle) << m->assets[i].bundlePath;
    EXPECT_EQ(m->assets[i].scrambled, i != 1) << m->assets[i].bundlePath << ": only the road is plain";
  }
  EXPECT_EQ(m->assets[5].bundlePath, kMonster);
  EXPECT_EQ(m->assets[5].kind, MissionAssetKind::Monster);
  EXPECT_EQ(m->assets[6].kind, MissionAssetKind::Component);
  const std::string prop = m->assets[6].bundlePath;
  // Which prop was picked is open, so any name of the list will do.
  EXPECT_TRUE(std::any_of(ResourcesDefine::mushroomNames.begin(), ResourcesDefine::mushroomNames.end(),
                          [&](const std::string& name) { return prop == "component/" + name + ".ab"; }))
      << prop;
  // The bar ends at 100 rather than at 205 or 1: the shares are counted as percent.
  EXPECT_NEAR(m->loadedWeight, 100.0f, 1e-3f);

  // The monster: its Monster, the taunt cloud over its head, hidden; parked.
  ASSERT_TRUE(m->monsterObject);
  engine::SceneObject& monster = *m->monsterObject.get();
  Monster* behaviour = m->monster();
  ASSERT_NE(behaviour, nullptr);
  EXPECT_TRUE(parked(monster));
  ASSERT_TRUE(behaviour->fart);
  EXPECT_EQ(behaviour->fart->name(), "MonsterFart");
  EXPECT_EQ(behaviour->fart->transform().parent(), &monster.transform());
  EXPECT_FALSE(behaviour->isFart());

  // The prop: its explosion the last child, switched off; parked.
  ASSERT_TRUE(m->mushroomObject);
  engine::Transform& propTransform = m->mushroomObject->transform();
  EXPECT_TRUE(parked(*m->mushroomObject.get()));
  // Asserted before the last child is taken, because childCount() - 1 needs at least one child.
  // The second one means that the prop has more to show than its explosion.
  ASSERT_GE(propTransform.childCount(), 2u);
  engine::SceneObject& explosion = propTransform.child(propTransform.childCount() - 1).sceneObject();
  EXPECT_EQ(explosion.name(), "MushroomExplosionGreen");
  EXPECT_FALSE(explosion.activeSelf());
  // Counted while the mission is loaded, so that the zero after the unload says something.
  EXPECT_EQ(objectsNamed("Goblin"), 1) << "made once";

  unload(*m);
  EXPECT_EQ(objectsNamed("Goblin"), 0);
  EXPECT_EQ(objectsNamed("MonsterFart"), 0);
  EXPECT_EQ(objectsNamed("MushroomExplosionGreen"), 0);
  EXPECT_FALSE(m->monsterObject.get() || m->mushroomObject.get());
  // Load, parking and unload together must leave no error in the log.
  EXPECT_TRUE(log.texts(core::LogLevel::Error).empty());
}

TEST_F(PhraseCardMissionTest, AMonsterOrPropPackageThatIsNotWhatTheGameNeedsFailsTheLoad) {
  // The goblin's template is in this package too, only in second place, so the load fails because
  // of what comes first and not because the monster is missing.
  const std::string dataFirst = PackageBuilder()
                                    .add("notes", "data", "notes.json", R"({"a": 1})")
                                    .add("goblin", "template", "goblin.template.json", monsterFixture("goblin.template.json"))
                                    .build();
  // An object that loads but has no Monster on it. Its own name, Boulder, lets the test look for
  // it in the scene afterwards.
  const std::string plainObject =
      PackageBuilder().add("rock", "template", "rock.template.json", R"({"name": "Boulder"})").build();
  struct Case {
    const char* what;
    bool monster;          // the monster's package changed, else every prop's
    std::string bytes;     // "" takes it off the store
  };
  const Case cases[] = {
      {"the monster package is missing", true, ""},
      {"the monster package starts with data", true, dataFirst},
      {"the monster object carries no Monster", true, plainObject},
      {"the prop package is missing", false, ""},
      {"the prop package starts with data", false, dataFirst},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextPhraseCase();
    if (c.monster) {
      packages[kMonster] = c.bytes;
    } else {
      // Every prop package is changed, as the test cannot know which one the mission will pick.
      for (const std::string& name : ResourcesDefine::mushroomNames) packages["component/" + name + ".ab"] = c.bytes;
    }
    auto m = build(phraseCard());
    loadPhrase(*m);
    // A few frames more, in which a second alert or a late completion would still show.
    frames(5);
    EXPECT_EQ(alerts(), std::vector<std::string>{kLoadFailed});
    EXPECT_EQ(count(EventDefine::LOAD_CARD_SCENE_COMPLETED), 0);
    EXPECT_EQ(objectsNamed("Boulder"), 0) << "an object that is no monster is not left behind";
    // An unload after a failed load has to call back too, and it clears away whatever had been
    // made before the failure.
    unload(*m);
    EXPECT_EQ(objectsNamed("Goblin"), 0);
    EXPECT_EQ(objectsNamed("MonsterFart"), 0);
  }
}

// ---- placing and playing ----------------------------------------------------------------

TEST_F(PhraseCardMissionTest, AGameStandsOnTheStopsSpawnPlacesOrOnTheRoadWithoutAPropWhenThereIsOnlyOne) {
  // The meadow's stops, first as they are (two places each), then with one place each.
  nlohmann::json oneSpawn = nlohmann::json::parse(mission_store::fixture("missions", "meadow_road.json"));
  // Only the key points, where the vehicle stops, are cut down. Positions and angles are shortened
  // together, since an angle belongs to the position of the same index.
  for (auto& point : oneSpawn["points"])
    if (point["isKeyPoint"].get<bool>()) {
      point["spawnPositions"] = nlohmann::json::array({point["spawnPositions"][0]});
      point["spawnEulerAngles"] = nlohmann::json::array({point["spawnEulerAngles"][0]});
    }
  for (bool twoPlaces : {true, false}) {
    SCOPED_TRACE(twoPlaces ? "two spawn places" : "one spawn place");
    nextPhraseCase();
    // Has to come after nextPhraseCase and before the load, which is when the store is served.
    if (!twoPlaces) packages[kRoad] = mission_store::roadPackage(oneSpawn.dump());
    auto m = build(phraseCard());
    loadAndPlace(*m);
    Vehicle* car = m->vehicle.get();
    ASSERT_TRUE(car && car->targetPoint);
    // Copied, so the comparisons hold on to this stop whatever the vehicle aims at later.
    const QzPath::WayPoint stop = *car->targetPoint;
    engine::Transform& monster = m->monsterObject->transform();
    PhraseBattleMode* battle = battleOf(*m);
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->monsterObject.get(), m->monsterObject.get()) << "the mode was given the monster";
    EXPECT_TRUE(m->monsterObject->activeSelf());
    if (twoPlaces) {
      // The first spawn place is the monster's and the second the prop's. With only one place,
      // neither is used as such: the monster goes onto the road and the prop stays parked.
      EXPECT_LT(glm::distance(monster.position(), stop.spawnPositions[0]), 1e-3f);
      EXPECT_TRUE(engine::approximately(monster.rotation(), engine::quatFromEuler(stop.spawnEulerAngles[0])));
      EXPECT_EQ(battle->mushroom.get(), m->mushroomObject.get());
      EXPECT_LT(glm::distance(m->mushroomObject->transform().position(), stop.spawnPositions[1]), 1e-3f);
      EXPECT_TRUE(m->mushroomObject->activeSelf());
    } else {
      // The meadow's roads run straight for 70 units beyond each stop.
      const glm::vec3 expected = stop.position + SceneCardMission::monsterLead * stop.tangent;
      EXPECT_LT(glm::distance(monster.position(), expected), 1e-3f);
      EXPECT_TRUE(engine::approximately(monster.rotation(), engine::lookRotation(-stop.tangent)))
          << "facing back to the stop";
      EXPECT_FALSE(battle->mushroom.get()) << "no prop for this game";
      EXPECT_TRUE(parked(*m->mushroomObject.get()));
    }
    EXPECT_TRUE(TopCmd::inst().model()->IsEnemyBloodVisible) << "the monster's blood bar shows";
    EXPECT_FLOAT_EQ(TopCmd::inst().model()->EnemyLife, 1.0f);

    ASSERT_TRUE(untilPlaying(*m)) << "the game starts and waits for a press";
    EXPECT_FALSE(static_cast<bool>(m->gameMode->onProgress)) << "phrase games report no inner progress";
    unload(*m);
  }
}

TEST_F(PhraseCardMissionTest, EveryStartFillsTheMonstersHitPointsAgain) {
  auto m = build(phraseCard());
  loadPhrase(*m);
  Monster* monster = m->monster();
  ASSERT_NE(monster, nullptr);
  // Read between load and start: the load alone gives the monster no hit points.
  EXPECT_EQ(monster->hp, 0.0f) << "empty until the first start";
  m->StartMission(true);
  EXPECT_FLOAT_EQ(monster->hp, 1.0f);
  ASSERT_TRUE(untilPlaying(*m));

  // Hit points carry over between the card's games, but a retry starts full.
  monster->hp = 0.28f;
  m->StartMission(false);
  EXPECT_FLOAT_EQ(monster->hp, 1.0f);
  ASSERT_TRUE(untilPlaying(*m)) << "the retry drives on to a game";
  // Checked again once the game runs, so that setting up the game does not change the refilled
  // value either.
  EXPECT_FLOAT_EQ(monster->hp, 1.0f);
  unload(*m);
}

TEST_F(PhraseCardMissionTest, TheLastLifeHidesTheSentencePopupAndTheBloodBarAtOnce) {
  auto m = build(phraseCard());
  loadAndPlace(*m);
  ASSERT_TRUE(untilPlaying(*m));
  ModulesManager::instence().open<ShortSentenceCardUI>();
  frames(1);
  ShortSentenceCardCmd& card = ShortSentenceCardCmd::inst();
  Monster* monster = m->monster();
  ASSERT_NE(monster, nullptr);
  card.ShowOrHidePopup(true, monster->headPosition());
  // The popup needs some answer first, or its clearing on the last life could not be seen.
  card.SetRefAnswer("<color=#00ff00>Good</color> morning.");

  // A life lost with lives left changes neither.
  EXPECT_TRUE(m->LoseLife(CardMission::MaxLife - 1, 1.0f));
  EXPECT_EQ(card.model()->refAnswer, "<color=#00ff00>Good</color> morning.");
  EXPECT_TRUE(TopCmd::inst().model()->IsEnemyBloodVisible);

  // Noted before the last life goes, because the 1.5 s to the failed screen count from that call.
  // The tolerance is one frame at 30 frames a second.
  const double lost = engine::Time::time();
  EXPECT_FALSE(m->LoseLife(1, 1.0f));
  EXPECT_EQ(card.model()->refAnswer, "") << "the popup closed in the same call";
  EXPECT_FALSE(TopCmd::inst().model()->IsEnemyBloodVisible);
  ASSERT_TRUE(eng().runUntil([&] { return count(EventDefine::OPEN_MISSION_FAILED_UI) > 0; }, 30 * 5));
  EXPECT_NEAR(first(EventDefine::OPEN_MISSION_FAILED_UI)->time - lost, 1.5, 1.0 / 30 + 1e-6)
      << "the failed screen still waits for the life display";
  ModulesManager::instence().closeAll();
  unload(*m);
}

TEST_F(PhraseCardMissionTest, AnUnloadWhileThePropExplodesLeavesNothingOfItBehind) {
  auto m = build(phraseCard());
  loadAndPlace(*m);
  // Three passes win the first game; 2 s after the last the prop explodes, its explosion taken off it.
  ScenePress press;
  for (int pass = 0; pass < PhraseBattleMode::RequiredReadings; ++pass) {
    SCOPED_TRACE(pass);
    // A pass brings the mode back to Playing only after its reaction, and a press before that
    // would do nothing.
    ASSERT_TRUE(untilPlaying(*m));
    EXPECT_EQ(press.begin(*m->monsterObject.get(), *m->vehicle->cam()), nullptr);
    frames(3);
    press.end();
    // Asserted before the score is sent: without a reading under evaluation, the 95 would not
    // count as one of the three passes.
    ASSERT_EQ(battleOf(*m)->state, BattleState::Evaluating) << "the press reached the monster";
    m->ReceiveScore(95.0f);
  }
  engine::SceneObject* explosion = nullptr;
  ASSERT_TRUE(eng().runUntil(
      [&] {
        explosion = eng().find("MushroomExplosionGreen");
        // The parent is the sign to wait for. The explosion exists from the load on as a child of
        // the prop, and is taken off it only when it plays.
        return explosion && explosion->transform().parent() != &m->mushroomObject->transform();
      },
      30 * 5));
  EXPECT_TRUE(explosion->activeSelf());

  unload(*m);
  // At this moment the explosion is no child of the prop, so destroying the prop alone would leave
  // it in the scene; the unload has to fetch it as well.
  EXPECT_EQ(objectsNamed("MushroomExplosionGreen"), 0);
  EXPECT_EQ(objectsNamed("Goblin"), 0);
}

}  // namespace
