// A scene card played end to end against the development backend, which
// serves the sample course: the Course scene's manager builds a test
// mission for the picked card (its row is the test's), the mission loads
// the card scene "park", the road, the shared and the child's figures and
// the vehicle from the backend, the HUD starts it, the vehicle drives to
// two stops where a test battle is played each, the HUD's win screen goes
// back to the map, and the exit leaves nothing of the card behind. With a
// card window open that runs its card itself, the HUD never starts the
// scene mission.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "DevServerFixture.h"
#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "content/MapNodeContent.h"
#include "content/WordData.h"
#include "exercises/RolePlayUI.h"
#include "exercises/SceneCardUI.h"
#include "framework/events/EventArgs.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/module/ModulesManager.h"
#include "hud/top/TopCmd.h"
#include "hud/top/TopUI.h"
#include "missions/StartMapLearnUI.h"
#include "missions/TestSceneMission.h"
#include "missions/core/CourseMgr.h"
#include "missions/core/GameItem.h"
#include "missions/core/MissionTable.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/gui/UIPackage.h"
#include "server/api/UserInfo.h"
#include "server/api/catalogue/UpdateUserAvatarRequest.h"
#include "server/services/MD5Util.h"
#include "support/BusRecorder.h"
#include "support/ResultScreens.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/GameScenes.h"

namespace {

using namespace devtest;

namespace fs = std::filesystem;

constexpr const char* kSceneName = "park";
constexpr const char* kRoadName = "park_road";
constexpr const char* kChildFigure = "g3";   // the portrait the signed-in child picked
constexpr double kFrame = 1.0 / 30.0;

/// What the loaded scenes hold: every live object as its path from its root ("root/child"), sorted. The
/// app's run-long services (the task and timer services, the sound manager, the mascot), made on first use
/// and kept across scene loads, belong to no scene and are left out.
std::multiset<std::string> objectNames(engine::Engine& engine) {
  std::multiset<std::string> names;
  std::vector<std::pair<engine::SceneObject*, std::string>> open;
  for (engine::SceneObject* root : engine.rootObjects())
    if (!root->survivesSceneLoads()) open.emplace_back(root, root->name());
  while (!open.empty()) {
    auto [object, path] = open.back();
    open.pop_back();
    if (object->isDestroying()) continue;
    names.insert(path);
    for (engine::Transform* child : object->transform().children())
      open.emplace_back(&child->sceneObject(), path + "/" + child->sceneObject().name());
  }
  return names;
}

class CardMissionOnBackend : public DevServerTest {
 protected:
  using Raised = RaisedEvent;

  void SetUp() override {
    DevServerTest::SetUp();
    ASSERT_TRUE(fs::is_regular_file(fs::path(SAMPLE_COURSE_STORE) / "android2018" / "qzpath" / "park_road.ab"))
        << "build the sample_course target first";
    startServer([](devserver::Options& o) { o.storeFolder = SAMPLE_COURSE_STORE; });
    engine::AppEnvironment::setPersistentDataPath(device.path());
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
    Utils::seedRandom(31);
    RecordBusEvents(raised, {EventDefine::LOAD_CARD_SCENE_COMPLETED, EventDefine::MISSION_START,
                             EventDefine::TRIGGER_GAME, EventDefine::OPEN_MISSION_COMPLETED_UI,
                             EventDefine::OPEN_MISSION_FAILED_UI, EventDefine::MISSION_EXIT});
  }

  void TearDown() override {
    ModulesManager::instence().closeAll();
    DevServerTest::TearDown();
  }

  /// A child signed in on the backend with the portrait kChildFigure, read back into UserInfo.
  void signIn() {
    login();
    ASSERT_EQ(send<Vesk::API::UpdateUserAvatarRequest>(std::optional<std::string>(kChildFigure)).reply.code, 200);
    bool loaded = false;
    TokenMgr::Instance().GetUserInfo([&] { loaded = true; });
    ASSERT_TRUE(eng().runUntil([&] { return loaded; }));
    ASSERT_TRUE(UserInfo::myUserData());
    ASSERT_EQ(UserInfo::myUserData()->head_md5, kChildFigure);
  }

  /// The Course scene as the app loads it, its manager listening.
  CourseMgr* openCourse() {
    GameScenes::Register();
    eng().scenes().loadScene("Course");
    EXPECT_TRUE(eng().runUntil([&] { return eng().findObjectOfType<CourseMgr>() != nullptr; }, 30));
    frames(1);
    return eng().findObjectOfType<CourseMgr>();
  }

  /// A word card of the course, played in the sample's park on its road.
  std::shared_ptr<MapNode> wordCard() {
    auto node = std::make_shared<MapNode>();
    node->type = MapNodeType::Word;
    node->id = 10001;
    node->index = 1;
    auto content = std::make_unique<MapNodeContentWord>();
    content->data.id = "w10101";
    content->data.en = "apple";
    content->scene = kSceneName;
    content->path = kRoadName;
    node->content = std::move(content);
    return node;
  }

  /// The row of word cards for as long as it lives: a test mission of two games on the card's scene and road.
  std::unique_ptr<MissionTable::ScopedRow> playTwoGames() {
    return std::make_unique<MissionTable::ScopedRow>(
        MapNodeType::Word, [this](const ContentRef<MapNode>& card, const GameProfile&) -> std::shared_ptr<CardMission> {
          std::shared_ptr<MapNode> node = card.lock();
          auto* content = node ? dynamic_cast<MapNodeContentWord*>(node->content.get()) : nullptr;
          if (!content) return nullptr;
          // The card's own record, as the word missions hold it: alive with its map.
          ContentRef<WordData> word = std::shared_ptr<WordData>(node, &content->data);
          std::vector<std::shared_ptr<GameItem>> games{
              std::make_shared<WordGameItem>(GameType::WordDirectRead, word),
              std::make_shared<WordGameItem>(GameType::WordFollowRead, word)};
          auto made = std::make_shared<TestSceneMission>(content->scene, content->path, std::move(games),
                                                         std::set<GameType>{GameType::WordDirectRead,
                                                                            GameType::WordFollowRead});
          mission = made;
          return made;
        });
  }

  /// The HUD of the card, open as the course map leaves it when a card is picked.
  void openHud(const std::shared_ptr<MapNode>& card) {
    auto* content = dynamic_cast<MapNodeContentWord*>(card->content.get());
    TopCmd::inst().SetWord(std::shared_ptr<WordData>(card, &content->data), card);
    ModulesManager::instence().open<TopUI>();
    frames(1);
  }

  void select(const std::shared_ptr<MapNode>& card) {
    EventMgr::Instance().TriggerEvent(EventDefine::SELECTED_CARD, {ContentRef<MapNode>(card)});
  }

  std::vector<Raised> of(const std::string& name) const { return RaisedNamed(raised, name); }

  /// Requests the backend's store saw for a package, plain or scrambled as its kind is stored.
  std::size_t fetches(const std::string& path, bool scrambled) {
    const std::string stored = scrambled ? "encrypt/" + MD5Util::MD5Encrypt(path) : path;
    std::size_t n = 0;
    for (const std::string& line : serverLines())
      if (line.find("GET /store/android2018/" + stored) != std::string::npos) ++n;
    return n;
  }

  TempFolder device;                            // the game's persistent data folder
  std::vector<Raised> raised;                   // the mission's and the HUD's events, with their game time
  std::weak_ptr<TestSceneMission> mission;      // the one the row made last
};

TEST_F(CardMissionOnBackend, TwoGamesArePlayedAtTwoStopsAndTheExitLeavesOnlyTheCourse) {
  signIn();
  CourseMgr* manager = openCourse();
  ASSERT_NE(manager, nullptr);
  const std::multiset<std::string> course = objectNames(eng());
  ASSERT_EQ(eng().scenes().sceneCount(), 1);

  auto row = playTwoGames();
  auto card = wordCard();
  openHud(card);
  select(card);
  ASSERT_TRUE(eng().runUntil([&] { return !of(EventDefine::LOAD_CARD_SCENE_COMPLETED).empty(); }, 30 * 60));
  std::shared_ptr<TestSceneMission> played = mission.lock();
  ASSERT_NE(played, nullptr);
  ASSERT_EQ(manager->cardMission, played);

  // What was loaded, each package once from the backend's store.
  EXPECT_EQ(fetches("cardscene/park.ab", true), 1u);
  EXPECT_EQ(fetches("qzpath/park_road.ab", false), 1u);
  EXPECT_EQ(fetches("avatar/toonkid.ab", true), 1u);
  EXPECT_EQ(fetches("avatar/g3.ab", true), 1u);
  EXPECT_EQ(fetches("vehicle/allex_alligator.ab", true), 1u);
  const engine::SceneId park = eng().scenes().sceneByName(kSceneName);
  ASSERT_NE(park, 0);
  EXPECT_EQ(eng().scenes().activeScene(), park);
  EXPECT_NE(eng().findByPath("ground"), nullptr);
  EXPECT_NE(eng().findByPath("props/fountain"), nullptr);
  ASSERT_TRUE(played->avatarObject.get() && played->vehicleObject.get());
  EXPECT_EQ(played->avatarObject->name(), kChildFigure);
  EXPECT_EQ(played->vehicleObject->name(), "allex_alligator");
  ASSERT_TRUE(played->path.has_value());

  // The HUD answered the load with the first start, at once.
  std::vector<Raised> starts = of(EventDefine::MISSION_START);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(EventArg<bool>(starts[0].args, 0), std::optional<bool>(true));
  EXPECT_EQ(starts[0].time, of(EventDefine::LOAD_CARD_SCENE_COMPLETED)[0].time);

  // Each game answered through the HUD's score event: a fail and a pass, then two fails and a pass.
  const std::vector<std::vector<float>> answers{{40.0f, 95.0f}, {30.0f, 20.0f, 70.0f}};
  std::map<int, std::size_t> answered;          // game number -> scores sent
  std::size_t triggersSeen = 0;
  std::vector<double> arrivals, gameStarts;
  std::vector<glm::vec3> stops;
  ASSERT_TRUE(eng().runUntil(
      [&] {
        std::size_t arrived = 0;
        for (const std::string& line : log.texts(core::LogLevel::Info))
          if (line.starts_with("[ArriveGamePoint]")) ++arrived;
        if (arrived > arrivals.size()) {
          arrivals.push_back(engine::Time::time());
          if (engine::SceneObject* car = played->vehicleObject.get()) stops.push_back(car->transform().position());
        }
        TestBattleMode* mode = played->lastMode();
        if (mode && mode->count("StartGame") == 1 && gameStarts.size() < played->modes.size())
          gameStarts.push_back(engine::Time::time());
        const std::vector<Raised> triggers = of(EventDefine::TRIGGER_GAME);
        if (triggers.size() > triggersSeen && mode) {
          triggersSeen = triggers.size();
          const int game = static_cast<int>(played->modes.size());
          std::size_t& sent = answered[game];
          if (game <= static_cast<int>(answers.size()) && sent < answers[game - 1].size())
            EventMgr::Instance().TriggerEvent(EventDefine::SPEAKED, {answers[game - 1][sent++]});
        }
        return !of(EventDefine::OPEN_MISSION_COMPLETED_UI).empty();
      },
      30 * 180));
  EXPECT_EQ(played->modes.size(), 2u);
  EXPECT_EQ(answered[1], 2u);
  EXPECT_EQ(answered[2], 3u);
  ASSERT_EQ(arrivals.size(), 2u);
  ASSERT_EQ(gameStarts.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(testing::Message() << "game " << i + 1);
    EXPECT_NEAR(gameStarts[i] - arrivals[i], 0.5, kFrame + 1e-6) << "each game starts 0.5 s after the arrival";
    const auto& points = played->path->points;
    EXPECT_TRUE(std::any_of(points.begin(), points.end(), [&](const QzPath::WayPoint& p) {
      return p.isKeyPoint && glm::distance(p.position, stops[i]) < 0.01f;
    })) << "a stop is a key point of the road";
  }
  EXPECT_GT(glm::distance(stops[0], stops[1]), 1.0f) << "two different stops";
  const std::vector<Raised> completed = of(EventDefine::OPEN_MISSION_COMPLETED_UI);
  ASSERT_EQ(completed.size(), 1u);
  EXPECT_EQ(EventArg<int>(completed[0].args, 0), std::optional<int>(3)) << "the fails of both games";
  EXPECT_TRUE(of(EventDefine::OPEN_MISSION_FAILED_UI).empty());
  EXPECT_EQ(of(EventDefine::MISSION_START).size(), 1u) << "no restart";

  // The win screen goes back to the map; its exit unloads the card and its scene.
  ASSERT_TRUE(result_screens::pressWin(eng(), WinOrLoseChoice::Home)) << "the child taps the way back to the map";
  ASSERT_TRUE(eng().runUntil(
      [&] { return !of(EventDefine::MISSION_EXIT).empty() && !manager->cardMission && !manager->IsSwitching(); },
      30 * 30));
  EXPECT_TRUE(ModulesManager::instence().isOpen<StartMapLearnUI>());
  played.reset();
  frames(2);
  EXPECT_EQ(of(EventDefine::MISSION_EXIT).size(), 1u);
  EXPECT_EQ(eng().scenes().sceneCount(), 1);
  EXPECT_EQ(eng().scenes().sceneByName(kSceneName), 0);
  EXPECT_EQ(objectNames(eng()), course);
  EXPECT_TRUE(mission.expired()) << "nothing holds the mission after its unload";
  const std::vector<std::string> errors = log.texts(core::LogLevel::Error);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(CardMissionOnBackend, WithAWindowThatRunsItsOwnCardOpenTheHudNeverStartsTheLoadedSceneMission) {
  signIn();
  CourseMgr* manager = openCourse();
  ASSERT_NE(manager, nullptr);
  const std::multiset<std::string> course = objectNames(eng());
  auto row = playTwoGames();
  auto card = wordCard();
  openHud(card);

  // Both windows start the mission themselves, once, when their countdown ends.
  const ModuleType windows[] = {ModuleType::of<SceneCardUI>(), ModuleType::of<RolePlayUI>()};
  for (const ModuleType& window : windows) {
    SCOPED_TRACE(window.name);
    raised.clear();
    ModulesManager::instence().open(window);
    select(card);
    ASSERT_TRUE(eng().runUntil([&] { return !of(EventDefine::LOAD_CARD_SCENE_COMPLETED).empty(); }, 30 * 60));
    std::shared_ptr<TestSceneMission> loaded = mission.lock();
    ASSERT_NE(loaded, nullptr);
    frames(30 * 3);
    EXPECT_TRUE(of(EventDefine::MISSION_START).empty()) << "the HUD leaves this card to the window";
    frames(30 * 2);
    const std::vector<Raised> starts = of(EventDefine::MISSION_START);
    ASSERT_EQ(starts.size(), 1u) << "once, when the window's countdown ends";
    EXPECT_EQ(EventArg<bool>(starts[0].args, 0), true);
    loaded.reset();

    ModulesManager::instence().close(window, true);
    EventMgr::Instance().TriggerEvent(EventDefine::MISSION_EXIT);
    ASSERT_TRUE(eng().runUntil([&] { return !manager->cardMission && !manager->IsSwitching(); }, 30 * 30));
    frames(2);
    EXPECT_EQ(eng().scenes().sceneCount(), 1);
    EXPECT_EQ(objectNames(eng()), course);
    EXPECT_TRUE(mission.expired());
  }
}

}  // namespace
