// A scene card's first stop end to end: the development backend serves the
// sample course (as `make run` does) and the road, the child's avatar and
// the vehicle come through the resource manager the way a scene card asks
// for them. The vehicle drives from the start of the lap to the first key
// point at the card's speed, with the encounter's trigger and the arrival;
// a word monster appears at the stop's monster place and shoots it (the hit
// flashes the HUD's blood screen), and the vehicle's shot hits the monster,
// whose hit moves the HUD's enemy bar.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "DevServerFixture.h"
#include "content/MapNode.h"
#include "content/TemplateInstance.h"
#include "content/WordData.h"
#include "content/loader/ResourcesLoadManager.h"
#include "framework/module/ModulesManager.h"
#include "framework/utils/UtilsText.h"
#include "hud/top/TopCmd.h"
#include "hud/top/TopUI.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ContentPackage.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/gui/UIPackage.h"
#include "server/services/EncryptDefine.h"
#include "ui/ViewCom/UI_BloodScreen.h"
#include "ui/ViewCom/UI_Topui.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/monster/Monster.h"
#include "world/monster/MonsterComponents.h"
#include "world/path/QzPathVo.h"
#include "world/spawn/SimpleArea.h"
#include "world/vehicle/Vehicle.h"
#include "world/vehicle/VehicleComponents.h"

namespace {

using namespace devtest;

namespace fs = std::filesystem;

constexpr const char* kRoad = "qzpath/park_road.ab";
constexpr const char* kAvatar = "avatar/b1.ab";
constexpr const char* kVehicle = "vehicle/allex_alligator.ab";
// The first game's encounter line: the road it covers while spoken sets the trigger distance.
constexpr std::u32string_view kEncounterLine = U"Dialogs/前方发现破坏兽！快用咕咕秘术消灭它！";

class CourseWorld : public DevServerTest {
 protected:
  void SetUp() override {
    DevServerTest::SetUp();
    ASSERT_TRUE(fs::is_regular_file(fs::path(SAMPLE_COURSE_STORE) / "android2018" / kRoad))
        << "build the sample_course target first";
    startServer([](devserver::Options& o) { o.storeFolder = SAMPLE_COURSE_STORE; });
    engine::AppEnvironment::setPersistentDataPath(device.path());
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
    VehicleComponents::Register();
    MonsterComponents::Register();
    Utils::seedRandom(29);
  }

  /// One package through the resource manager, as a scene card loads each of its assets.
  std::shared_ptr<engine::ContentPackage> load(const std::string& path, bool scrambled) {
    std::optional<std::shared_ptr<engine::ContentPackage>> result;
    Vesk::Loader::ResourcesLoadManager::Instance().LoadAssetBundle(
        path, true, scrambled, [&result](std::shared_ptr<engine::ContentPackage> p) { result = std::move(p); });
    EXPECT_TRUE(eng().runUntil([&] { return result.has_value(); }, 30 * 30)) << path;
    EXPECT_TRUE(result && *result) << path;
    return result ? *result : nullptr;
  }

  /// Objects of a package's first template, as a scene card makes its avatar and its vehicle.
  static engine::SceneObject* instantiateFirst(const engine::ContentPackage& package) {
    if (package.assets().empty()) return nullptr;
    return TemplateInstance::Instantiate(package, package.assets().front().name);
  }

  std::size_t fetches(const std::string& path) {
    std::size_t n = 0;
    for (const std::string& line : serverLines())
      if (line.find("GET /store/android2018/" + path) != std::string::npos) ++n;
    return n;
  }

  /// The HUD of a word card, open as during a scene card.
  ViewCom::UI_Topui* openHud() {
    auto card = std::make_shared<MapNode>();
    card->type = MapNodeType::Word;
    card->id = 1;
    auto word = std::make_shared<WordData>();
    word->en = "apple";
    TopCmd::inst().SetWord(word, card);
    ModulesManager::instence().open<TopUI>();
    frames(1);
    TopUI* window = ModulesManager::instence().getModule<TopUI>();
    return window ? window->UI_Top : nullptr;
  }

  TempFolder device;   // the game's persistent data folder, where loaded packages are kept
};

TEST_F(CourseWorld, TheVehicleDrivesToTheFirstStopWhereItAndAMonsterHitEachOther) {
  ViewCom::UI_Topui* hud = openHud();
  ASSERT_NE(hud, nullptr);
  ASSERT_TRUE(hud->Blood && hud->Blood->t0 && hud->EnemyLife && hud->EnemyLifeCtrl);

  auto roadPackage = load(kRoad, EncryptDefine::qzpath);
  auto avatarPackage = load(kAvatar, EncryptDefine::avatar);
  auto vehiclePackage = load(kVehicle, EncryptDefine::vehicle);
  ASSERT_TRUE(roadPackage && avatarPackage && vehiclePackage);
  EXPECT_EQ(fetches(kRoad), 1u) << "the plain road from the backend's store";
  std::shared_ptr<const QzPath::QzPathVo> road = QzPath::QzPathVo::FromPackage(*roadPackage);
  ASSERT_NE(road, nullptr);

  // The scene: camera, avatar and vehicle on the road at the card's speed, at the start of the lap.
  engine::SceneObject& cameraObject = eng().createObject("MainCamera");
  cameraObject.addComponent<engine::Camera>();
  engine::SceneObject* avatar = instantiateFirst(*avatarPackage);
  engine::SceneObject* vehicleObject = instantiateFirst(*vehiclePackage);
  ASSERT_NE(avatar, nullptr);
  ASSERT_NE(vehicleObject, nullptr);
  core::WeakRef<Vehicle> vehicle(vehicleObject->getComponent<Vehicle>());
  ASSERT_NE(vehicle.get(), nullptr);
  const float speed = std::clamp(road->length * 0.035f, 10.0f, 15.0f);
  vehicle->SetCamera(cameraObject);
  vehicle->SetAvatar(*avatar);
  vehicle->SetPath(road, speed);
  vehicle->SetPositionOnPath(0.0f);
  EXPECT_FLOAT_EQ(vehicle->speed, 15.0f) << "a lap of " << road->length << " drives at the clamped speed";

  // The first stop: the first key point, further than the approach from the start.
  const float triggerDistance = static_cast<float>(kEncounterLine.size()) * speed * 0.3f;
  auto firstKey = std::find_if(road->points.begin(), road->points.end(), [](const auto& p) { return p.isKeyPoint; });
  ASSERT_NE(firstKey, road->points.end());
  ASSERT_GT(firstKey->cumulativeLengthAtEachVertex, triggerDistance + 20.0f);

  std::vector<std::string> calls;
  std::vector<float> progress;
  float remainingAtTrigger = -1.0f;
  vehicle->RoamMove(
      triggerDistance + 20.0f, [&calls] { calls.push_back("arrived"); },
      [&progress](float f) { progress.push_back(f); }, triggerDistance,
      [&calls, &remainingAtTrigger, vehicle] {
        calls.push_back("trigger");
        if (Vehicle* v = vehicle.get()) remainingAtTrigger = v->remainingDistance;
      });
  EXPECT_FLOAT_EQ(vehicle->totalDistance, firstKey->cumulativeLengthAtEachVertex);
  // At 30 frames a second the drive takes the frames of its length at that speed, give or take one.
  const float driveFrames = vehicle->totalDistance / speed * 30.0f;
  const int start = engine::Time::frameCount();
  ASSERT_TRUE(eng().runUntil([&] { return !calls.empty() && calls.back() == "arrived"; }, 30 * 30));
  EXPECT_NEAR(engine::Time::frameCount() - start, driveFrames, 1.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"trigger", "arrived"}));
  EXPECT_LT(remainingAtTrigger, triggerDistance);
  EXPECT_GE(remainingAtTrigger, triggerDistance - speed / 30.0f - 1e-3f) << "in the first frame within reach";
  ASSERT_FALSE(progress.empty());
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
  EXPECT_LT(glm::distance(vehicleObject->transform().position(), firstKey->position), 0.01f);
  ASSERT_TRUE(vehicle->targetPoint.has_value());
  EXPECT_EQ(vehicle->targetPoint->position, firstKey->position);
  frames(30);
  EXPECT_EQ(calls.size(), 2u) << "standing at the stop";

  // A word monster at the stop's monster place, roaming a small area there and facing the vehicle.
  const std::vector<glm::vec3> places = vehicle->spawnPositions();
  const std::vector<glm::vec3> angles = vehicle->spawnEulerAngles();
  ASSERT_EQ(places.size(), 2u);
  ASSERT_EQ(angles.size(), 2u);
  const std::optional<std::string> monsterText = engine::Resources::loadText("Prefabs/WordMonster");
  ASSERT_TRUE(monsterText);
  engine::SceneObject* monsterObject = TemplateInstance::Instantiate(nlohmann::json::parse(*monsterText));
  ASSERT_NE(monsterObject, nullptr);
  core::WeakRef<Monster> monster(monsterObject->getComponent<Monster>());
  ASSERT_NE(monster.get(), nullptr);
  const glm::quat facing = engine::quatFromEuler(angles[0]);
  auto area = std::make_shared<SimpleArea>(places[0], glm::vec3(1.0f, 0.0f, 1.0f), facing,
                                           SimpleArea::highestPriority, 1);
  monster->ResetHP();
  monster->SetLookAtTarget(vehicleObject);
  monster->Spawn(area, facing);
  // The card monster on the same template hides, on its first frame, an object it was not spawned as.
  frames(1);
  monsterObject->setActive(true);
  frames(14);
  EXPECT_LE(glm::distance(monsterObject->transform().position(), places[0]), 1.5f) << "inside its area";
  EXPECT_EQ(monster->state, Monster::State::Move);

  // The monster's shot: the hit callback shakes the vehicle and flashes the blood screen.
  int monsterHits = 0;
  EXPECT_FALSE(hud->Blood->t0->playing());
  monster->Attack(vehicleObject, vehicle->center(), [&monsterHits, vehicle] {
    ++monsterHits;
    if (Vehicle* v = vehicle.get()) v->PlayTakeDamageAnimation(true, true, 0.5f);
  });
  ASSERT_TRUE(eng().runUntil([&] { return monsterHits > 0; }, 30 * 3));
  EXPECT_TRUE(hud->Blood->t0->playing());
  monster->StopAttack();
  monster->Lock();

  // The vehicle's shot at the held monster; its hit takes half the monster's life, as a game mode deals it.
  int vehicleHits = 0;
  EXPECT_EQ(hud->EnemyLifeCtrl->selectedIndex(), 0) << "no enemy bar before the first hit";
  vehicle->Attack(monsterObject, monster->centerPosition(), [&vehicleHits, monster] {
    ++vehicleHits;
    if (Monster* m = monster.get()) m->GetHit(0.5f);
  });
  ASSERT_TRUE(eng().runUntil([&] { return vehicleHits > 0; }, 30 * 3));
  vehicle->StopAttack();
  frames(2);
  EXPECT_EQ(monsterHits, 1);
  EXPECT_EQ(vehicleHits, 1);
  EXPECT_FALSE(monster->isDeath());
  EXPECT_DOUBLE_EQ(hud->EnemyLife->value(), 0.5);
  EXPECT_EQ(hud->EnemyLifeCtrl->selectedIndex(), 1);
  EXPECT_TRUE(log.texts(core::LogLevel::Error).empty()) << log.texts(core::LogLevel::Error).front();
}

}  // namespace
