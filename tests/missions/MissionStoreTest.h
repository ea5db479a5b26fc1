#pragma once
// A content store on loopback holding what a scene mission loads: the card
// scene "cardscene/meadow.ab" (scene "meadow": two roots), the road
// "qzpath/meadow_road.ab" (tests/fixtures/missions: a closed square of 280
// units, so the mission drives at 10, with two stops 140 apart), the shared
// figure "avatar/toonkid.ab", the signed-in child's figure "avatar/kid01.ab"
// and the vehicle "vehicle/allex_alligator.ab" (tests/fixtures/vehicle).
// Scrambled kinds are served as the store keeps them. Any package can be
// replaced by other bytes, or left out (empty bytes: the store answers 404),
// before the mission loads; nextCase() puts the store, the local cache and
// the screen back for the next case of a table within the same engine.
//
// The bus events a mission raises are recorded with the game time they
// came at.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "content/ContentRef.h"
#include "content/ContentStoreTest.h"
#include "content/WordData.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/ui/LoadingManager.h"
#include "framework/ui/UIManager.h"
#include "framework/utils/UtilsText.h"
#include "missions/TestSceneMission.h"
#include "platform/engine/ContentPackage.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/gui/UIElements.h"
#include "platform/gui/UIPackage.h"
#include "server/api/UserInfo.h"
#include "server/services/EncryptDefine.h"
#include "server/services/MD5Util.h"
#include "support/BusRecorder.h"
#include "support/PackageBuilder.h"
#include "ui/ViewCom/UI_Alert.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/vehicle/VehicleComponents.h"

namespace mission_store {

inline std::string fixture(const std::string& folder, const std::string& name) {
  std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "../fixtures" / folder / name);
  EXPECT_TRUE(in) << folder << "/" << name;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::string scenePackage() {
  return PackageBuilder().add("meadow", "scene", "meadow.scene.json", fixture("missions", "meadow.scene.json")).build();
}
inline std::string roadPackage(const std::string& roadJson) {
  return PackageBuilder().add("meadow_road", "data", "meadow_road.json", roadJson, "QzPathVo").build();
}
inline std::string roadPackage() { return roadPackage(fixture("missions", "meadow_road.json")); }
inline std::string avatarPackage() {
  return PackageBuilder().add("kid", "template", "kid.template.json", fixture("missions", "kid.template.json")).build();
}
inline std::string vehiclePackage() {
  return PackageBuilder()
      .add("Vehicle", "template", "Vehicle.template.json", fixture("vehicle", "Vehicle.template.json"))
      .add("VehicleDrive", "controller", "VehicleDrive.controller.json", fixture("vehicle", "VehicleDrive.controller.json"))
      .build();
}

}  // namespace mission_store

class MissionStoreTest : public ContentStoreTest {
 protected:
  static constexpr const char* kScene = "cardscene/meadow.ab";
  static constexpr const char* kRoad = "qzpath/meadow_road.ab";
  static constexpr const char* kSharedFigure = "avatar/toonkid.ab";
  static constexpr const char* kChildFigure = "avatar/kid01.ab";
  static constexpr const char* kVehicle = "vehicle/allex_alligator.ab";

  using Raised = RaisedEvent;

  void SetUp() override {
    ContentStoreTest::SetUp();
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
    VehicleComponents::Register();
    Utils::seedRandom(31);
    Vesk::API::UserDataVo child;
    child.head_md5 = "kid01";
    UserInfo::myUserData() = child;
    resetPackages();
    RecordBusEvents(raised, {EventDefine::LOAD_CARD_SCENE_COMPLETED, EventDefine::MISSION_PROGRESS,
                             EventDefine::OPEN_MISSION_FAILED_UI, EventDefine::OPEN_MISSION_COMPLETED_UI,
                             EventDefine::MISSION_EXIT, EventDefine::TRIGGER_GAME});
  }

  void resetPackages() {
    packages = {{kScene, mission_store::scenePackage()},
                {kRoad, mission_store::roadPackage()},
                {kSharedFigure, mission_store::avatarPackage()},
                {kChildFigure, mission_store::avatarPackage()},
                {kVehicle, mission_store::vehiclePackage()}};
  }

  /// The default store, an empty cache, no alert or panel and no recorded events.
  void nextCase() {
    resetPackages();
    for (const auto& entry : std::filesystem::directory_iterator(data.path())) std::filesystem::remove_all(entry.path());
    for (gui::UIObject* child : UIManager::Instance().top->children()) child->dispose();
    frames(1);
    raised.clear();
    log.clear();
  }

  static bool scrambledKind(const std::string& url) {
    if (url.starts_with("cardscene/")) return EncryptDefine::cardScene;
    if (url.starts_with("qzpath/")) return EncryptDefine::qzpath;
    if (url.starts_with("avatar/")) return EncryptDefine::avatar;
    return EncryptDefine::vehicle;
  }

  /// Puts `packages` on the store, each where the loader looks for its kind.
  void serveStore() {
    for (const auto& [url, bytes] : packages) {
      const int status = bytes.empty() ? 404 : 200;
      if (!scrambledKind(url)) {
        serve("android2018/" + url, bytes, status);
        continue;
      }
      auto junk = engine::ContentPackage::bundleJunk(url);
      std::string body(junk.begin(), junk.end());
      body += bytes;
      serve("android2018/encrypt/" + MD5Util::MD5Encrypt(url), bytes.empty() ? "" : body, status);
    }
  }

  /// Word games of the given types, each with a word of its own.
  std::vector<std::shared_ptr<GameItem>> wordGames(const std::vector<GameType>& types) {
    std::vector<std::shared_ptr<GameItem>> list;
    for (GameType type : types) {
      auto word = std::make_shared<WordData>();
      word->en = "word" + std::to_string(words.size());
      words.push_back(word);
      list.push_back(std::make_shared<WordGameItem>(type, ContentRef<WordData>(word)));
    }
    return list;
  }

  /// A mission on the meadow playing WordDirectRead games (`count` of them).
  std::shared_ptr<TestSceneMission> mission(int count = 2, std::string sceneName = "meadow") {
    std::vector<GameType> types(static_cast<std::size_t>(count), GameType::WordDirectRead);
    return std::make_shared<TestSceneMission>(std::move(sceneName), "meadow_road", wordGames(types),
                                              std::set<GameType>{GameType::WordDirectRead});
  }

  /// Serves the store, loads the mission and steps until it reports loaded or shows an alert.
  void load(TestSceneMission& m) {
    serveStore();
    m.Load();
    EXPECT_TRUE(eng().runUntil([&] { return count(EventDefine::LOAD_CARD_SCENE_COMPLETED) > 0 || !alerts().empty(); },
                               30 * 60));
  }
  /// Loads and starts the mission for the first time; steps until its first drive has begun.
  void loadAndStart(TestSceneMission& m) {
    load(m);
    ASSERT_EQ(count(EventDefine::LOAD_CARD_SCENE_COMPLETED), 1);
    m.StartMission(true);
    ASSERT_TRUE(eng().runUntil([&] { return !m.modes.empty(); }, 30 * 10)) << "the first drive begins after the opening";
  }

  int count(const std::string& event) const {
    int n = 0;
    for (const Raised& r : raised)
      if (r.name == event) ++n;
    return n;
  }
  const Raised* first(const std::string& event) const {
    for (const Raised& r : raised)
      if (r.name == event) return &r;
    return nullptr;
  }

  std::vector<std::string> alerts() const {
    std::vector<std::string> texts;
    for (gui::UIObject* child : UIManager::Instance().top->children())
      if (auto* alert = dynamic_cast<ViewCom::UI_Alert*>(child); alert && !alert->isDisposed())
        texts.push_back(alert->Content ? alert->Content->text() : "");
    return texts;
  }
  /// The loading panel's percentage, or "" with no panel shown.
  static std::string panelText() {
    gui::UIComponent* panel = LoadingManager::Instance().loadingCom();
    if (!panel || panel->isDisposed()) return "";
    auto* text = dynamic_cast<gui::UIText*>(panel->getChild("ProgressTxt"));
    return text ? text->text() : "";
  }
  /// Live scene objects of that name, in every loaded scene.
  int objectsNamed(const std::string& name) {
    int n = 0;
    for (const auto& scene : eng().scenes().loadedScenes())
      for (engine::SceneObject* root : eng().rootObjects(scene.id)) n += countBelow(*root, name);
    return n;
  }

  std::map<std::string, std::string> packages;   // url -> package bytes; change before serveStore
  std::vector<Raised> raised;
  std::vector<std::shared_ptr<WordData>> words;

 private:
  static int countBelow(engine::SceneObject& object, const std::string& name) {
    if (object.isDestroying()) return 0;
    int n = object.name() == name ? 1 : 0;
    for (engine::Transform* child : object.transform().children()) n += countBelow(child->sceneObject(), name);
    return n;
  }
};
