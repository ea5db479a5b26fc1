// The scene mission against a loopback content store: the weighted load of
// its five packages, the road's speed and checks, every way a load fails,
// the drive from stop to stop with the game started half a second after
// arrival, the last life, retries that keep the vehicle where it stands,
// pause, the speech-ready tip, and an unload that leaves nothing behind
// (no camera, no scene, no timer that still acts).

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/events/EventArgs.h"
#include "hud/top/TopCmd.h"
#include "missions/MissionStoreTest.h"
#include "missions/core/IMonsterTip.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Transform.h"
#include "platform/net/HttpClient.h"
#include "world/vehicle/Vehicle.h"

namespace {

// The tests compare the whole list of alerts with this single text, so a second alert fails them
// as surely as a wrong one.
constexpr const char* kLoadFailed = "资源加载失败";

class SceneCardMissionTest : public MissionStoreTest {
 protected:
  /// Steps until the current mode has started its game (the guide is marked seen, so it plays at once).
  bool untilPlaying(TestSceneMission& m, int maxFrames = 30 * 40) {
    // The last condition matters after a retry or a change of game: the newest mode must also be
    // the one the mission currently holds. The default limit of 1200 frames is 40 s at 30 frames
    // per second.
    return eng().runUntil(
        [&] { return m.lastMode() && m.lastMode()->count("GuideDone") > 0 && m.gameMode.get() == m.lastMode(); },
        maxFrames);
  }
  // Borrowed from the mission, and null while it holds no vehicle.
  Vehicle* vehicleOf(TestSceneMission& m) { return m.vehicle.get(); }
};

// ---- loading ------------------------------------------------------------------

TEST_F(SceneCardMissionTest, LoadsTheFivePackagesInOrderOnAWeightedBarAndReportsOnce) {
  auto m = mission();
  load(*m);
  ASSERT_EQ(count(EventDefine::LOAD_CARD_SCENE_COMPLETED), 1);
  EXPECT_TRUE(alerts().empty());

  ASSERT_EQ(m->assets.size(), 5u);
  const std::vector<std::string> paths = {kScene, kRoad, kSharedFigure, kChildFigure, kVehicle};
  // In the same order as `paths`. The weights add up to 150, so the scene alone takes 100 / 150,
  // two thirds of the bar.
  const float weights[] = {100, 5, 10, 15, 20};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(m->assets[i].bundlePath, paths[i]);
    // `share` is a fraction of 1, while `loadedWeight` below runs up to 100. The tolerance there
    // takes up the rounding of five added shares.
    EXPECT_FLOAT_EQ(m->assets[i].share, weights[i] / 150.0f) << paths[i];
    EXPECT_TRUE(m->assets[i].bundle) << paths[i];
  }
  EXPECT_NEAR(m->loadedWeight, 100.0f, 1e-3f);

  // The card scene is in and active; avatar and vehicle stand in it, the camera is tagged.
  EXPECT_EQ(eng().scenes().activeSceneName(), "meadow");
  EXPECT_EQ(objectsNamed("Meadow"), 1);
  EXPECT_EQ(objectsNamed("Pond"), 1);
  ASSERT_TRUE(m->avatarObject && m->vehicleObject && m->cameraObject);
  EXPECT_NE(m->vehicleObject->getComponent<Vehicle>(), nullptr);
  EXPECT_EQ(m->cameraObject->name(), "MainCamera");
  EXPECT_EQ(m->cameraObject->tag(), "MainCamera");
  ASSERT_NE(m->cameraObject->getComponent<engine::Camera>(), nullptr);
  EXPECT_EQ(m->cameraObject->getComponent<engine::Camera>()->farClipPlane(), 300.0f);

  // Loading is over: the floor stopped, the panel going.
  EXPECT_EQ(m->fakeProgressTimer, nullptr);
  EXPECT_EQ(m->fakeProgress, 0.0f);
  frames(30);
  EXPECT_EQ(LoadingManager::Instance().loadingCom(), nullptr);
}

TEST_F(SceneCardMissionTest, ThePackagesShareTheBarByWeightAndTheFloorShowsWhenHigher) {
  auto m = mission();
  load(*m);
  ASSERT_EQ(m->assets.size(), 5u);
  struct Case {
    const char* what;
    float loadedWeight;
    std::size_t asset;
    float progress;
    float floor;
    const char* shown;
  };
  // The panel shows the larger of the floor and loadedWeight + share x progress x 100, with the
  // fraction cut off. The road half in gives 66.67 + 3.33 x 0.5 = 68.33, shown as 68%. The
  // finished scene's 66.67 shows as 66%, so nothing is rounded up.
  const Case cases[] = {
      {"the scene begins", 0.0f, 0, 0.0f, 0.0f, "0%"},
      {"the scene half in", 0.0f, 0, 0.5f, 0.0f, "33%"},
      {"the scene done: two thirds", 0.0f, 0, 1.0f, 0.0f, "66%"},
      {"the road half in after the scene", 100.0f * 100.0f / 150.0f, 1, 0.5f, 0.0f, "68%"},
      {"the vehicle half in, last", 100.0f * 130.0f / 150.0f, 4, 0.5f, 0.0f, "93%"},
      {"a higher floor wins", 0.0f, 0, 0.5f, 40.0f, "40%"},
      {"a lower floor loses", 0.0f, 0, 0.75f, 40.0f, "50%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both parts of the sum are set by hand on a mission that has finished loading, so no row
    // depends on the one before it. The vehicle row uses 130 because the four packages before it
    // weigh 100 + 5 + 10 + 15.
    m->loadedWeight = c.loadedWeight;
    m->fakeProgress = c.floor;
    m->OnAssetProgress(m->assets[c.asset], c.progress, -1.0f);
    EXPECT_EQ(panelText(), c.shown);
  }
}

TEST_F(SceneCardMissionTest, TheRoadSetsTheSpeedAndItsStopsAreChecked) {
  // Builds a road of three points with the stop in the middle. That stop has index 1, which is the
  // id expected in the error lines. `keyPoint` is taken by value, so adding the position leaves
  // the shared samples as they were.
  auto road = [](float length, nlohmann::json keyPoint) {
    nlohmann::json points = nlohmann::json::array();
    points.push_back({{"position", {0, 0, 0}}, {"isKeyPoint", false}});
    keyPoint["position"] = {0, 0, 10};
    keyPoint["isKeyPoint"] = true;
    points.push_back(keyPoint);
    points.push_back({{"position", {0, 0, length}}, {"isKeyPoint", false}});
    return nlohmann::json{{"isClosedLoop", false}, {"length", length}, {"points", points}}.dump();
  };
  // The two places lie 5 apart, which is accepted; `farApart` puts them 12 apart, which is
  // reported.
  const nlohmann::json good = {{"spawnPositions", {{3, 0, 12}, {3, 0, 17}}},
                               {"spawnEulerAngles", {{0, 90, 0}, {0, 90, 0}}}};
  const nlohmann::json oneSpawn = {{"spawnPositions", {{3, 0, 12}}}, {"spawnEulerAngles", {{0, 90, 0}, {0, 90, 0}}}};
  const nlohmann::json farApart = {{"spawnPositions", {{0, 0, 0}, {12, 0, 0}}},
                                   {"spawnEulerAngles", {{0, 0, 0}, {0, 0, 0}}}};
  struct Case {
    const char* what;
    float length;
    nlohmann::json keyPoint;
    float speed;
    const char* pathLine;
    const char* errorLine;   // nullptr: no error
  };
  // The default speed is 0.035 x length and the speed used is that value held between 10 and 15:
  // 200 gives 7, raised to 10; 350 gives 12.25, kept; 600 gives 21, cut to 15. The log line prints
  // the held value first and the default after it.
  const Case cases[] = {
      {"a short road is raised to 10", 200, good, 10.0f, "[Path] Length: 200, ClampSpeed/DefaultSpeed: 10/7, KeyPointCount: 1",
       nullptr},
      {"a middle road keeps its speed", 350, good, 12.25f,
       "[Path] Length: 350, ClampSpeed/DefaultSpeed: 12.25/12.25, KeyPointCount: 1", nullptr},
      {"a long road is held at 15", 600, good, 15.0f, "[Path] Length: 600, ClampSpeed/DefaultSpeed: 15/21, KeyPointCount: 1",
       nullptr},
      {"a stop with one spawn place", 350, oneSpawn, 12.25f,
       "[Path] Length: 350, ClampSpeed/DefaultSpeed: 12.25/12.25, KeyPointCount: 1",
       "[keypoint id:1] spawndata is invalid. positions count:1, eulerAngles count:2"},
      {"a stop whose places are 12 apart", 350, farApart, 12.25f,
       "[Path] Length: 350, ClampSpeed/DefaultSpeed: 12.25/12.25, KeyPointCount: 1",
       "[keypoint id:1] monster and mushroom distance is far. distance:12, p1:(0.00, 0.00, 0.00), p2:(12.00, 0.00, 0.00)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    auto m = mission();
    // The store and the rest of the load are left out. The package is opened from memory and
    // handed straight to OnPathBundleLoaded, with an entry for the road already in `assets`, as
    // there is during a real load.
    const std::string bytes = mission_store::roadPackage(road(c.length, c.keyPoint));
    auto opened = engine::ContentPackage::openMemory(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    ASSERT_TRUE(opened.ok()) << opened.error;
    m->assets.emplace_back(MissionAssetKind::Path, kRoad, false, nullptr);
    m->OnPathBundleLoaded(opened.package);
    EXPECT_FLOAT_EQ(m->pathSpeed, c.speed);
    ASSERT_TRUE(m->path);
    EXPECT_FLOAT_EQ(m->path->length, c.length);
    EXPECT_TRUE(log.contains(c.pathLine));
    // Checks both directions: a row without an error line must log nothing about its stop, and a
    // row with one must log something. The exact text is compared next.
    EXPECT_EQ(log.containsPart("[keypoint id:"), c.errorLine != nullptr);
    if (c.errorLine) {
      EXPECT_TRUE(log.contains(c.errorLine));
    }
    EXPECT_TRUE(alerts().empty()) << "bad stops are only logged";
  }
}

TEST_F(SceneCardMissionTest, TheEncounterLineCoversItsLengthOfRoadBeforeTheStop) {
  auto m = mission();
  loadAndStart(*m);
  // 280 x 0.035 is 9.8, which the lower limit raises to 10.
  EXPECT_FLOAT_EQ(m->pathSpeed, 10.0f) << "the 280 units of the meadow's road";
  EXPECT_EQ(m->GetEncounterLine(), SceneCardMission::FirstEncounterLine);
  // The length is counted in UTF-16 units and not in UTF-8 bytes, where each Chinese character
  // takes three. Counting bytes would make the line seem longer and start it too far from the
  // stop.
  EXPECT_FLOAT_EQ(m->GetTriggerDistance(), 78.0f) << "26 UTF-16 units x 10 x 0.3";
  Vehicle* car = vehicleOf(*m);
  ASSERT_NE(car, nullptr);
  // The vehicle was given its distance when the drive was set up, so it has to agree with what the
  // mission works out now.
  EXPECT_FLOAT_EQ(car->triggerDistance, 78.0f);

  // From the second game on, the mode's own line: "Dialogs/前方发现破坏兽!" is 16 units.
  m->gameIndex = 2;
  EXPECT_FLOAT_EQ(m->GetTriggerDistance(), 48.0f);
}

TEST_F(SceneCardMissionTest, EachWayALoadFailsEndsInTheAlertAndNothingLoadsAfterIt) {
  // A sound package whose only scene has another name, so the load gets as far as looking for
  // "meadow" and fails there.
  const std::string sceneless = PackageBuilder().add("field", "scene", "field.scene.json", R"({"roots": []})").build();
  const std::string brokenScene =
      PackageBuilder().add("meadow", "scene", "meadow.scene.json", R"({"roots": [{"name": 5}]})").build();
  const std::string roadless = PackageBuilder().add("notes", "data", "notes.json", R"({"a": 1})").build();
  // Holds a usable template, but in second place. The figure and vehicle loads go by the first
  // entry, so the template further down does not rescue them.
  const std::string dataFirst = PackageBuilder()
                                    .add("notes", "data", "notes.json", R"({"a": 1})")
                                    .add("kid", "template", "kid.template.json", R"({"name": "Kid"})")
                                    .build();
  // The template itself builds, so what fails here is the check that the built object has a
  // Vehicle component.
  const std::string plainCar = PackageBuilder().add("Car", "template", "car.template.json", R"({"name": "Car"})").build();
  struct Case {
    const char* what;
    std::string url;       // the package changed
    std::string bytes;     // "" takes it off the store
    std::string sceneName = "meadow";
  };
  // The rows follow the load from the scene package to the vehicle. The row with "../meadow" keeps
  // a good package and changes only the scene name, so the name alone has to end the load.
  const Case cases[] = {
      {"the scene package is missing", kScene, ""},
      {"the scene package lacks the card's scene", kScene, sceneless},
      {"the card's scene cannot be built", kScene, brokenScene},
      {"a scene name that climbs out of the cache", kScene, mission_store::scenePackage(), "../meadow"},
      {"the road package holds no road", kRoad, roadless},
      {"the child's figure starts with data", kChildFigure, dataFirst},
      {"the shared figure starts with data", kSharedFigure, dataFirst},
      {"the vehicle package starts with data", kVehicle, dataFirst},
      {"the vehicle carries no Vehicle", kVehicle, plainCar},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    // Changed before the mission starts loading, so the load meets the altered package.
    packages[c.url] = c.bytes;
    auto m = mission(2, c.sceneName);
    load(*m);
    // Leaves time for a second alert or a package that loads on after the failure.
    frames(5);
    EXPECT_EQ(alerts(), std::vector<std::string>{kLoadFailed});
    EXPECT_EQ(count(EventDefine::LOAD_CARD_SCENE_COMPLETED), 0);
    EXPECT_EQ(m->fakeProgressTimer, nullptr);
    // The avatar may already stand when the vehicle package is the one that fails, so the check is
    // only that the two are not there together.
    EXPECT_FALSE(m->vehicleObject && m->avatarObject) << "the load stopped at the failure";

    bool unloaded = false;
    // A failed load still has to be unloaded, and the callback must come whichever package stopped
    // it. The one scene left afterwards is the one that was there before the card's.
    m->Unload([&] { unloaded = true; });
    ASSERT_TRUE(eng().runUntil([&] { return unloaded; }, 30 * 5));
    frames(2);
    EXPECT_EQ(objectsNamed("MainCamera"), 0);
    EXPECT_EQ(objectsNamed("Vehicle"), 0);
    EXPECT_EQ(eng().scenes().sceneCount(), 1) << "no card scene stays";
  }
}

TEST_F(SceneCardMissionTest, ACardWhoseGamesHaveNoModeFailsItsLoadAndTheOthersAreLeftOut) {
  // The last argument lists the game types this mission has a mode for. Neither of the two games
  // is in it, so both are dropped and the load has nothing left to play.
  auto none = std::make_shared<TestSceneMission>("meadow", "meadow_road",
                                                 wordGames({GameType::WordFillBlank, GameType::PhraseDirectRead}),
                                                 std::set<GameType>{GameType::WordDirectRead});
  load(*none);
  EXPECT_EQ(alerts(), std::vector<std::string>{kLoadFailed});
  EXPECT_TRUE(none->games.empty());
  EXPECT_TRUE(log.containsPart("game 2 (PhraseDirectRead) has no mode"));
  none->ReportProgress(0.5f);
  EXPECT_EQ(count(EventDefine::MISSION_PROGRESS), 0) << "no games, no bar (and no division by 0)";
  // Starting with no games must do nothing. 90 frames are 3 s, longer than the 2 s opening wait.
  none->StartMission(true);
  frames(90);
  EXPECT_TRUE(none->modes.empty());
  bool unloaded = false;
  none->Unload([&] { unloaded = true; });
  // There is no card scene to take away first, so the callback runs inside Unload itself.
  EXPECT_TRUE(unloaded);

  nextCase();
  auto some = std::make_shared<TestSceneMission>(
      "meadow", "meadow_road", wordGames({GameType::WordFillBlank, GameType::WordDirectRead, GameType::WordFillBlank}),
      std::set<GameType>{GameType::WordDirectRead});
  load(*some);
  EXPECT_TRUE(alerts().empty());
  // The two games without a mode are dropped, and the one that remains becomes game 1 although it
  // stood second in the card's list.
  ASSERT_EQ(some->games.size(), 1u);
  EXPECT_EQ(some->games[0]->game, GameType::WordDirectRead);
  EXPECT_EQ(some->gameIndex, 1);
}

// ---- playing ------------------------------------------------------------------

TEST_F(SceneCardMissionTest, DrivesToEachStopStartsTheGameHalfASecondAfterArrivalAndCompletes) {
  auto m = mission(2);
  load(*m);
  const double start = engine::Time::time();
  m->StartMission(true);
  ASSERT_NE(vehicleOf(*m), nullptr);
  EXPECT_EQ(m->cameraObject->transform().parent(), &m->vehicleObject->transform()) << "the vehicle took the camera";
  EXPECT_EQ(m->avatarObject->transform().parent(), &m->vehicleObject->transform());
  // Remembered because the vehicle may begin at either stop; it decides below which stop belongs
  // to which game.
  const float startPlace = vehicleOf(*m)->distanceTravelled;

  // Nothing drives during the opening wait.
  frames(30 * 3 / 2);
  EXPECT_TRUE(m->modes.empty());
  EXPECT_EQ(vehicleOf(*m)->distanceTravelled, startPlace);
  // The first mode is made when the drive begins, so its appearance marks the end of the wait and
  // the glide.
  ASSERT_TRUE(eng().runUntil([&] { return !m->modes.empty(); }, 30 * 5));
  EXPECT_GE(engine::Time::time() - start, 2.0 + 1.9) << "2 s, then the opening glide";
  EXPECT_EQ(TopCmd::inst().GetLife(), 10);

  for (int game = 1; game <= 2; ++game) {
    SCOPED_TRACE(game);
    TestBattleMode* mode = m->lastMode();
    ASSERT_NE(mode, nullptr);
    ASSERT_EQ(m->modes.size(), static_cast<std::size_t>(game));
    // Any arrival line ends this wait. It works in the second round only because the log is
    // cleared at the end of the first; otherwise the old line would be found at once.
    ASSERT_TRUE(eng().runUntil([&] { return log.containsPart("[ArriveGamePoint]"); }, 30 * 30));
    const std::string arrival = "[ArriveGamePoint] WordDirectRead " + std::to_string(game) + "/2";
    EXPECT_TRUE(log.contains(arrival));
    // The drive fills 0.3 of its game's half of the bar.
    const Raised* lastProgress = nullptr;
    for (const Raised& r : raised)
      if (r.name == EventDefine::MISSION_PROGRESS) lastProgress = &r;
    ASSERT_NE(lastProgress, nullptr);
    // With two games this is 0.3 / 2 = 0.15 at the first stop and 1.3 / 2 = 0.65 at the second.
    EXPECT_NEAR(*EventArg<float>(lastProgress->args, 0), (game - 1 + 0.3f) / 2.0f, 0.01f);
    EXPECT_EQ(mode->count("Init"), 1) << "set up before the stop, while the line is spoken";
    EXPECT_EQ(mode->count("StartGame"), 0);
    EXPECT_EQ(mode->isLastGame, game == 2);
    // The stops lie 140 apart: the first game is at the one the vehicle did not start on.
    const bool atFar = (startPlace < 100.0f) == (game == 1);
    EXPECT_EQ(mode->monsterPosition, atFar ? glm::vec3(-3, 0, 68) : glm::vec3(73, 0, 2)) << "the stop's first place";
    const double arrived = engine::Time::time();
    ASSERT_TRUE(eng().runUntil([&] { return mode->count("StartGame") > 0; }, 30 * 2));
    // The tolerance is one and a half frames, 0.05 s, because the delay can only be seen to end on
    // a frame.
    EXPECT_NEAR(engine::Time::time() - arrived, 0.5, 1.5 / 30);
    EXPECT_TRUE(mode->awake);

    ASSERT_TRUE(untilPlaying(*m));
    m->ReceiveScore(game == 1 ? 40.0f : 95.0f);   // game 1: a fail first
    if (game == 1) {
      // The fail has to be dealt with and a new turn begun before the next score is given. The 80
      // then passes and ends game 1 with one fail.
      ASSERT_TRUE(eng().runUntil([&] { return mode->turns > 0; }, 30 * 3));
      m->ReceiveScore(80.0f);
    }
    log.clear();
    if (game == 1) {
      // The next round takes lastMode(), so the second game's mode must exist before the loop goes
      // on. After game 2 no further mode comes, hence the condition.
      ASSERT_TRUE(eng().runUntil([&] { return m->modes.size() == 2; }, 30 * 10));
    }
  }
  ASSERT_TRUE(eng().runUntil([&] { return count(EventDefine::OPEN_MISSION_COMPLETED_UI) > 0; }, 30 * 5));
  EXPECT_EQ(EventArg<int>(first(EventDefine::OPEN_MISSION_COMPLETED_UI)->args, 0), 1) << "the one failed answer";
  // The index ends one past the last game: 3 for a card of two.
  EXPECT_EQ(m->gameIndex, 3);
  EXPECT_EQ(m->gameMode, nullptr);

}

TEST_F(SceneCardMissionTest, OnlyTheCurrentModeMayEndItsGameAndAnEndedModeGoesAFrameLater) {
  auto m = mission(2);
  loadAndStart(*m);
  // Watches the mode without keeping it alive, so the test can tell when the mission lets go of
  // it.
  std::weak_ptr<TestBattleMode> firstMode = m->modes.front();
  // This mode is really connected and its callbacks copied before the first mode is put back. The
  // copies then act like late calls from a mode the mission has moved on from.
  auto stale = std::make_shared<TestBattleMode>();
  m->gameMode = stale;
  m->ConnectGameMode(true);
  auto staleEnd = stale->onGameEnd;
  auto staleHit = stale->onLifeHit;
  m->gameMode = m->modes.front();
  m->ConnectGameMode(true);

  // If it were obeyed, this would add 4 fails and move on to game 2.
  staleEnd(4);
  EXPECT_EQ(m->gameIndex, 1);
  EXPECT_EQ(m->totalFails, 0);
  EXPECT_FALSE(staleHit(1, 0.0f)) << "a forgotten mode is told to stop";
  EXPECT_EQ(m->life, 10);

  // The test's own list also holds the mode and has to drop it, or the weak pointer would not
  // expire whatever the mission did.
  m->modes.clear();   // only the mission holds the first mode now
  m->gameMode->onGameEnd(2);
  EXPECT_EQ(m->gameIndex, 2);
  EXPECT_EQ(m->totalFails, 2);
  EXPECT_EQ(m->gameMode, nullptr);
  EXPECT_FALSE(firstMode.expired()) << "still inside its own call";
  // The mission ends a game from inside a callback that belongs to the mode. Releasing the mode
  // there would destroy the function while it is running, so it is held until a later frame.
  frames(1);
  EXPECT_TRUE(firstMode.expired());
}

TEST_F(SceneCardMissionTest, TheLastLifeBreaksTheVehicleAfterTheDelayAndFailsTheMissionOnce) {
  auto m = mission();
  loadAndStart(*m);
  Vehicle* car = vehicleOf(*m);
  ASSERT_TRUE(car->brokenVehicle && car->normalVehicle);

  // The result tells the caller whether play goes on: true while lives remain (10 - 8 = 2), false
  // once they are gone.
  EXPECT_TRUE(m->LoseLife(8, 0.0f));
  EXPECT_EQ(m->life, 2);
  EXPECT_FALSE(m->LoseLife(5, 1.0f)) << "more damage than lives";
  EXPECT_EQ(m->life, 0) << "never below 0";
  const double lost = engine::Time::time();
  // A blow at 0 lives must not set up a second failure. The count of failure events checked 3 s
  // later would show one.
  EXPECT_FALSE(m->LoseLife(1, 1.0f)) << "a second blow after the last life";
  EXPECT_EQ(m->life, 0);

  // The break waits for the delay passed with the fatal blow, 1.0 s, and the failure screen
  // follows half a second after it, 1.5 s after the blow.
  ASSERT_TRUE(eng().runUntil([&] { return car->brokenVehicle->activeSelf(); }, 30 * 3));
  EXPECT_NEAR(engine::Time::time() - lost, 1.0, 1.5 / 30);
  EXPECT_EQ(TopCmd::inst().GetLife(), 0) << "the HUD shows the loss with the break";
  EXPECT_EQ(count(EventDefine::OPEN_MISSION_FAILED_UI), 0);
  ASSERT_TRUE(eng().runUntil([&] { return count(EventDefine::OPEN_MISSION_FAILED_UI) > 0; }, 30 * 3));
  EXPECT_NEAR(first(EventDefine::OPEN_MISSION_FAILED_UI)->time - lost, 1.5, 1.5 / 30);
  frames(30 * 3);
  EXPECT_EQ(count(EventDefine::OPEN_MISSION_FAILED_UI), 1);

  // A retry restores the vehicle and the lives, and a new last life fails again.
  m->StartMission(false);
  EXPECT_FALSE(car->brokenVehicle->activeSelf());
  EXPECT_EQ(m->life, 10);
  // With no delay the break is immediate and the failure screen due about half a second later, so
  // 30 frames are enough. The expected 2 includes the failure before the retry.
  EXPECT_FALSE(m->LoseLife(10, 0.0f));
  frames(30);
  EXPECT_EQ(count(EventDefine::OPEN_MISSION_FAILED_UI), 2);
}

// Retries at two moments that differ in how far the mode has come: made but not yet set up, or set
// up, connected and playing. In both, the old mode must be ended and replaced while the vehicle
// keeps its place on the road.
TEST_F(SceneCardMissionTest, ARetryDrivesOnFromWhereTheVehicleStandsWithNoOpening) {
  struct Case {
    const char* what;
    bool playing;   // retry once the game runs, else during the drive (the mode made, not set up)
  };
  const Case cases[] = {{"during the drive, before Init", false}, {"during the game", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    auto m = mission(2);
    loadAndStart(*m);
    if (c.playing) {
      ASSERT_TRUE(untilPlaying(*m));
    } else {
      // 10 frames into the drive the mode exists but Init has not been called; the check below
      // confirms it.
      frames(10);
    }
    TestBattleMode* old = m->lastMode();
    ASSERT_EQ(old->count("Init"), c.playing ? 1 : 0);
    // Takes the lives to 7, so that 10 after the retry proves they were refilled and not just
    // untouched.
    m->LoseLife(3, 0.0f);
    Vehicle* car = vehicleOf(*m);
    const float place = car->distanceTravelled;
    const int inits = m->inits;

    m->StartMission(false);
    EXPECT_TRUE(old->IsStopped());
    EXPECT_EQ(old->count("EndGame"), 1);
    // The list keeps the old mode as well as the new one, which is why `old` can still be used
    // after the mission has dropped it.
    EXPECT_EQ(m->modes.size(), 2u) << "a new mode for game 1 at once";
    EXPECT_NE(m->gameMode.get(), old);
    EXPECT_EQ(m->gameIndex, 1);
    EXPECT_EQ(m->life, 10);
    EXPECT_EQ(m->inits, inits);
    EXPECT_FLOAT_EQ(car->distanceTravelled, place) << "no new key point";
    // Two frames are far fewer than the opening wait of a first start, so any movement here means
    // the opening was skipped.
    frames(2);
    EXPECT_GT(car->distanceTravelled, place) << "driving at once: no 2 s wait, no opening glide";
    EXPECT_EQ(car->state, QzPath::QzFollower::State::Move);
    EXPECT_EQ(TopCmd::inst().GetLife(), 10);

    // The old mode's calls change nothing any more (one made for the drive was never connected).
    ASSERT_EQ(static_cast<bool>(old->onGameEnd), c.playing);
    if (old->onGameEnd) old->onGameEnd(5);
    EXPECT_EQ(m->gameIndex, 1);
    EXPECT_EQ(m->totalFails, 0);
    ASSERT_TRUE(untilPlaying(*m));
    EXPECT_EQ(m->lastMode()->count("Init"), 1);

    bool unloaded = false;
    m->Unload([&] { unloaded = true; });
    ASSERT_TRUE(eng().runUntil([&] { return unloaded; }, 30 * 5));
  }
}

TEST_F(SceneCardMissionTest, ARetryDuringTheOpeningGlideDrivesOnceAndTheGlidesEndChangesNothing) {
  auto m = mission(2);
  load(*m);
  m->StartMission(true);
  // 75 frames are 2.5 s: half a second past the opening wait, with the glide still running and no
  // mode made yet.
  frames(30 * 5 / 2);   // the 2 s wait is over, the glide has begun
  ASSERT_TRUE(m->modes.empty());
  m->StartMission(false);
  ASSERT_EQ(m->modes.size(), 1u);
  // If the end of the glide still belonged to the first start, it would begin another drive and
  // add a second mode.
  frames(30 * 3);   // past the glide's end
  EXPECT_EQ(m->modes.size(), 1u) << "the first start's drive never comes";
  EXPECT_EQ(m->gameMode, m->modes.front());
}

TEST_F(SceneCardMissionTest, PauseHoldsTheVehicleTheModeAndTheMissionsTimers) {
  auto m = mission(2);
  loadAndStart(*m);
  ASSERT_TRUE(eng().runUntil([&] { return log.containsPart("[ArriveGamePoint]"); }, 30 * 30));
  TestBattleMode* mode = m->lastMode();
  // Paused straight after arrival, within the half second before the game starts. The 2 s that
  // follow are four times that delay, so a timer still running would have started the game.
  m->Pause();
  EXPECT_TRUE(mode->isPaused);
  frames(30 * 2);
  EXPECT_EQ(mode->count("StartGame"), 0) << "the start delay stands still";
  m->Resume();
  EXPECT_FALSE(mode->isPaused);
  ASSERT_TRUE(eng().runUntil([&] { return mode->count("StartGame") > 0; }, 30));

  // During a drive the vehicle halts.
  TestBattleMode* first = m->modes.front().get();
  // Ends the game by hand in the order a mode does it: it stops first, then reports. The report of
  // 0 fails sends the mission on to game 2.
  first->EndGame();
  first->onGameEnd(0);
  // Waits until the vehicle is really moving; a pause before the drive began would prove nothing
  // about halting it.
  ASSERT_TRUE(eng().runUntil([&] { return m->modes.size() == 2 && vehicleOf(*m)->state == QzPath::QzFollower::State::Move; },
                             30 * 5));
  m->Pause();
  const float place = vehicleOf(*m)->distanceTravelled;
  frames(30);
  EXPECT_EQ(vehicleOf(*m)->distanceTravelled, place);
  m->Resume();
  frames(5);
  EXPECT_GT(vehicleOf(*m)->distanceTravelled, place);
}

// A word battle that shows its tip when the speech engine is ready.
class TipMode : public TestBattleMode, public IMonsterTip {
 public:
  void ShowMonsterTip() override { ++tips; }
  int tips = 0;
};

TEST_F(SceneCardMissionTest, SpeechReadyShowsTheTipOfAWordBattleUntilTheMissionIsUnloaded) {
  auto m = mission();
  load(*m);
  auto plain = std::make_shared<TestBattleMode>();
  // The mode is put in place directly, without ConnectGameMode, so the mission has to look at its
  // current mode when the event arrives.
  m->gameMode = plain;
  EventMgr::Instance().TriggerEvent(EventDefine::IFLYTEK_INIT_COMPLETE);   // a mode without a tip: nothing
  auto tip = std::make_shared<TipMode>();
  m->gameMode = tip;
  EventMgr::Instance().TriggerEvent(EventDefine::IFLYTEK_INIT_COMPLETE);
  EXPECT_EQ(tip->tips, 1);

  // A second listener for the same event. It must go on counting after the unload, which would
  // fail if the mission removed more than its own listener.
  int others = 0;
  EventMgr::Instance().AddEventListener(EventDefine::IFLYTEK_INIT_COMPLETE,
                                        EventMgr::Listener([&](const ObjectArray&) { ++others; }), EventSource::MagicCard);
  m->Unload(nullptr);
  // Put back after the unload so that a listener left behind would have a tip to show. With no
  // mode in place the count would stay at 1 either way.
  m->gameMode = tip;
  EventMgr::Instance().TriggerEvent(EventDefine::IFLYTEK_INIT_COMPLETE);
  EXPECT_EQ(tip->tips, 1);
  EXPECT_EQ(others, 1) << "only the mission's own listener goes";
  m->gameMode.reset();
}

// ---- unloading ----------------------------------------------------------------

TEST_F(SceneCardMissionTest, UnloadTakesTheSceneAwayBeforeItsCallbackAndLeavesNothing) {
  auto m = mission();
  loadAndStart(*m);
  ASSERT_TRUE(untilPlaying(*m));
  TestBattleMode* mode = m->lastMode();
  // These pointers keep the package objects in memory after the mission clears its list, so
  // isAlive() can be asked whether each one was really unloaded.
  std::vector<std::shared_ptr<engine::ContentPackage>> held;
  for (const MissionAsset& asset : m->assets) held.push_back(asset.bundle);

  int calls = 0;
  // -1 cannot be a real count, so it shows that the callback has not run. Both values are taken
  // inside the callback because the order matters: the scene must be gone by then, not just soon
  // after.
  int scenesAtCallback = -1;
  std::string activeAtCallback;
  m->Unload([&] {
    ++calls;
    scenesAtCallback = eng().scenes().sceneCount();
    activeAtCallback = eng().scenes().activeSceneName();
  });
  EXPECT_EQ(calls, 0) << "the card scene goes first";
  EXPECT_EQ(mode->count("EndGame"), 1);
  // The first scene becomes active again during the call itself, while the card scene is still on
  // its way out.
  EXPECT_EQ(eng().scenes().activeScene(), eng().scenes().sceneAt(0));
  ASSERT_TRUE(eng().runUntil([&] { return calls > 0; }, 30 * 5));
  EXPECT_EQ(scenesAtCallback, 1);
  EXPECT_NE(activeAtCallback, "meadow");
  for (const auto& package : held) EXPECT_FALSE(package->isAlive());
  EXPECT_TRUE(m->assets.empty());
  EXPECT_TRUE(m->games.empty());
  frames(2);
  for (const char* name : {"MainCamera", "Vehicle", "Kid", "Meadow"}) EXPECT_EQ(objectsNamed(name), 0) << name;
  // Asked again after more frames, to catch a callback that comes twice.
  EXPECT_EQ(calls, 1);
}

// Unloads at a moment when several delays are running at once, then waits longer than the longest
// of them. What a late timer would touch is checked afterwards: the failure event, the lives on
// the HUD and the start of the game.
TEST_F(SceneCardMissionTest, NoTimerActsAfterUnload) {
  auto m = mission();
  loadAndStart(*m);
  ASSERT_TRUE(eng().runUntil([&] { return log.containsPart("[ArriveGamePoint]"); }, 30 * 30));
  TestBattleMode* mode = m->lastMode();
  EXPECT_FALSE(m->LoseLife(10, 1.0f));   // break, HUD and failure timers pending, the start delay too
  // 7 is neither the full 10 nor the 0 that the lost life would show, so a late write to the HUD
  // cannot pass unnoticed.
  TopCmd::inst().SetDecreaseLife(7, 10);
  m->Unload(nullptr);
  EXPECT_TRUE(m->timers.empty());
  // 3 s cover the start delay of 0.5 s, the break at 1.0 s and the failure at 1.5 s.
  frames(30 * 3);
  EXPECT_EQ(count(EventDefine::OPEN_MISSION_FAILED_UI), 0);
  EXPECT_EQ(TopCmd::inst().GetLife(), 7) << "the HUD keeps what it had";
  EXPECT_EQ(mode->count("StartGame"), 0);
}

// Leaves the card at four points of its load and then loads another. The camera is there from the
// call to Load, before any package, so every exit has to remove it, or the next card would find
// two.
TEST_F(SceneCardMissionTest, AnExitBeforeTheStartLeavesNoCameraAndTheNextCardHasOne) {
  struct Case {
    const char* what;
    std::function<bool(TestSceneMission&)> exitWhen;   // none: at once
    bool callsBackAtOnce;                               // no card scene to wait for
  };
  const Case cases[] = {
      {"before any package arrives", nullptr, true},
      {"while the card scene is on its way",
       [this](TestSceneMission& m) {
         // The scene's package has arrived but sceneByName still finds no such scene, so the
         // unload has to deal with one that has yet to come in.
         return !m.assets.empty() && m.assets[0].bundle && eng().scenes().sceneByName("meadow") == 0;
       },
       false},
      {"with the scene in, while the rest load",
       [](TestSceneMission& m) { return m.assets.size() > 1 && m.assets[1].bundle != nullptr; }, false},
      {"after the load", [this](TestSceneMission&) { return count(EventDefine::LOAD_CARD_SCENE_COMPLETED) > 0; },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase();
    // The store is served and Load called separately because the load() helper runs to the end,
    // leaving no chance to exit halfway.
    serveStore();
    auto m = mission();
    m->Load();
    if (c.exitWhen) {
      ASSERT_TRUE(eng().runUntil([&] { return c.exitWhen(*m); }, 30 * 60));
    }
    EXPECT_EQ(objectsNamed("MainCamera"), 1);
    // Noted before the unload, so that a completion reported afterwards by a package still
    // arriving shows as one too many.
    const bool loaded = count(EventDefine::LOAD_CARD_SCENE_COMPLETED) > 0;
    bool unloaded = false;
    m->Unload([&] { unloaded = true; });
    EXPECT_EQ(unloaded, c.callsBackAtOnce);
    ASSERT_TRUE(eng().runUntil([&] { return unloaded; }, 30 * 60));
    EXPECT_EQ(eng().scenes().sceneCount(), 1) << "the card scene went before the callback";
    frames(30 * 12);   // past two floor ticks and any package still on its way
    EXPECT_EQ(m->fakeProgress, 0.0f) << "the floor stopped with the unload";
    EXPECT_EQ(objectsNamed("MainCamera"), 0);
    EXPECT_EQ(eng().scenes().sceneCount(), 1);
    EXPECT_EQ(count(EventDefine::LOAD_CARD_SCENE_COMPLETED), loaded ? 1 : 0);

    // The next card must get exactly one camera of its own, and starting it must move that camera
    // onto the vehicle without making another.
    auto next = mission();
    load(*next);
    EXPECT_EQ(objectsNamed("MainCamera"), 1);
    next->StartMission(true);
    frames(2);
    EXPECT_EQ(objectsNamed("MainCamera"), 1);
    bool nextUnloaded = false;
    next->Unload([&] { nextUnloaded = true; });
    ASSERT_TRUE(eng().runUntil([&] { return nextUnloaded; }, 30 * 5));
  }
}

}  // namespace
