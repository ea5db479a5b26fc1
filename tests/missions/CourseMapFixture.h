#pragma once
// The course map on a loopback server in landscape: the UI package and its
// bindings, a server that is both the content store (the grade's map
// package, the map tiles) and the account server (the child's course
// progress), the screen turned to landscape (root 1920 x 1080), a map of
// grade 10 loaded from one of the fixture profiles or built in the test,
// and readers of what the map window built.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "content/ContentRecordJson.h"
#include "content/KnowledgeLibrary.h"
#include "content/MapNodeContent.h"
#include "content/MapProfile.h"
#include "framework/device/ScreenService.h"
#include "framework/module/ModulesManager.h"
#include "framework/ui/LoadingManager.h"
#include "framework/ui/UIManager.h"
#include "missions/StartMapLearnCmd.h"
#include "missions/StartMapLearnUI.h"
#include "missions/StartMapLearnView.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/Screen.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIRoot.h"
#include "server/api/AppConfig.h"
#include "support/EngineTest.h"
#include "support/LoopbackServer.h"
#include "support/PackageBuilder.h"
#include "support/TempFolder.h"
#include "ui/ViewCom/UI_Alert.h"
#include "ui/ViewCom/ViewComBinder.h"

namespace course_map_test {

inline constexpr const char* kProgressPath = "/api/v1/course_progress";
inline constexpr int kGrade = 10;   // the grade a fresh run selects

inline const std::filesystem::path kCourseMapFixtures =
    std::filesystem::path(__FILE__).parent_path() / "../fixtures/coursemap";

/// One progress record: the card's number in map order and the stars (or spins) held on it.
struct Progress {
  int card;
  int total_star;
};

/// The server's reply to the progress request.
inline std::string progressReply(const std::vector<Progress>& records, int code = 200) {
  std::string list;
  for (const Progress& p : records)
    list += (list.empty() ? "" : ",") + std::string(R"({"id":)") + std::to_string(p.card) +
            R"(,"app_user_id":7,"grade":10,"card":)" + std::to_string(p.card) +
            R"(,"total_star":)" + std::to_string(p.total_star) + "}";
  return R"({"code":)" + std::to_string(code) + R"(,"msg":"m","data":[)" + list + "]}";
}

/// The server's reply to an unlock: the card's new record.
inline std::string unlockReply(int card, int code = 200) {
  return R"({"code":)" + std::to_string(code) + R"(,"msg":"m","data":{"id":1,"app_user_id":7,"grade":10,"card":)" +
         std::to_string(card) + R"(,"total_star":0}})";
}

inline std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  EXPECT_TRUE(in) << file;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// A fixture profile of tests/fixtures/coursemap ("six_units.json", "no_nodes.json", "store_after_card.json").
inline MapProfile fixtureMap(const std::string& name) {
  return ContentRecordJson::MapProfileFromText(readFile(kCourseMapFixtures / name));
}

/// A card of a map built in the test; words and phrases get their content.
inline MapNode& addCard(MapProfile& map, MapNodeType type, float x, float y = 700) {
  MapNode& node = map.nodes.emplace_back();
  node.type = type;
  node.unit = 1;
  node.id = 20001 + static_cast<int>(map.nodes.size()) - 1;
  node.index = static_cast<int>(map.nodes.size());
  node.pos = {x, y};
  if (type == MapNodeType::Word) {
    auto word = std::make_unique<MapNodeContentWord>();
    word->data.en = "word" + std::to_string(node.index);
    node.content = std::move(word);
  } else if (type == MapNodeType::Phrase) {
    auto phrase = std::make_unique<MapNodeContentPhrase>();
    phrase->data.en = "Phrase number " + std::to_string(node.index);
    node.content = std::move(phrase);
  }
  return node;
}

class CourseMapFixture : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
    engine::AppEnvironment::setPersistentDataPath(data.path());
    engine::AppEnvironment::setTemporaryCachePath(temporary.path());
    AppConfig::Configure(server.baseUrl(), "", server.baseUrl() + "/store/");
    for (const auto& tile : std::filesystem::directory_iterator(kCourseMapFixtures / "mapbg"))
      server.reply("GET", "/store/mapbg/" + tile.path().filename().string(), 200, readFile(tile.path()),
                   {{"Content-Type", "image/png"}});
    server.reply("GET", kProgressPath, 200, progressReply({}));
    turn(engine::ScreenOrientation::LandscapeLeft);
  }
  void TearDown() override {
    ModulesManager::instence().closeAll();
    EngineTest::TearDown();
  }

  /// Turns the screen and steps until it has turned.
  void turn(engine::ScreenOrientation orientation) {
    bool turned = false;
    ScreenService::Instance().SetScreenOrientation(orientation, [&turned] { turned = true; });
    ASSERT_TRUE(eng().runUntil([&] { return turned; }, 60));
    frames(1);
  }

  /// Serves `map` as grade 10's map package and loads it (in place of a grade 10 map loaded before).
  void loadMap(const MapProfile& map) {
    // The library keeps a grade it has loaded: another grade in between makes it read the new package.
    if (KnowledgeLibrary::MapData()) loadGrade(kGrade + 1, map);
    loadGrade(kGrade, map);
  }
  void loadMap(const std::string& fixture) { loadMap(fixtureMap(fixture)); }
  void loadGrade(int grade, const MapProfile& map) {
    const std::string name = "map" + std::to_string(grade);
    server.reply("GET", "/store/android2018/map104001/" + name + ".ab", 200,
                 PackageBuilder().add(name, "data", "map.json", ContentRecordJson::MapProfileToText(map), "MapProfile").build(),
                 {{"Content-Type", "application/octet-stream"}});
    bool answered = false, loaded = false;
    KnowledgeLibrary::InitCard(grade, [&](bool ok) {
      answered = true;
      loaded = ok;
    });
    ASSERT_TRUE(eng().runUntil([&] { return answered; }));
    ASSERT_TRUE(loaded);
  }

  /// Every progress request from now on gets these records.
  void progress(const std::vector<Progress>& records) {
    server.reply("GET", kProgressPath, 200, progressReply(records));
  }

  std::size_t progressRequests() const {
    std::size_t n = 0;
    for (const auto& r : server.requests())
      if (r.method == "GET" && r.path == kProgressPath) ++n;
    return n;
  }
  std::size_t unlockRequests() const {
    std::size_t n = 0;
    for (const auto& r : server.requests())
      if (r.method == "POST" && r.path == kProgressPath) ++n;
    return n;
  }

  /// Opens the map and steps until `replies` progress requests have been sent and the loading panel is gone.
  void openMap(std::size_t replies = 1) {
    const std::size_t before = progressRequests();
    ModulesManager::instence().open<StartMapLearnUI>();
    ASSERT_NE(view(), nullptr);
    ASSERT_TRUE(eng().runUntil([&] { return progressRequests() >= before + replies && !loadingShown(); }, 30 * 30));
    frames(1);
  }

  StartMapLearnUI* window() { return ModulesManager::instence().getModule<StartMapLearnUI>(); }
  StartMapLearnView* view() {
    StartMapLearnUI* w = window();
    return w && !w->isDisposed() ? dynamic_cast<StartMapLearnView*>(w->m_Iview.get()) : nullptr;
  }
  ViewCom::UI_GameMap* gameMap() { return window()->UI_StartMapLearn->GameMap; }
  StartMapLearnModel* model() { return StartMapLearnCmd::inst().model(); }
  /// The level button built for the card `id`, or null.
  ViewCom::UI_gkbtn* button(int id) {
    auto found = view()->uI_Gkbtns.find(id);
    return found == view()->uI_Gkbtns.end() ? nullptr : found->second;
  }
  /// Scrolls the map so that map x `x` (UI units on GameMap) is at the screen's left edge.
  void scrollTo(float x) { gameMap()->setScrollPosition({x, 0}); }
  float scroll() { return gameMap()->scrollPosition().x; }

  bool loadingShown() { return LoadingManager::Instance().loadingCom() != nullptr; }
  std::vector<ViewCom::UI_Alert*> alertViews() {
    std::vector<ViewCom::UI_Alert*> found;
    for (gui::UIObject* child : UIManager::Instance().top->children())
      if (auto* alert = dynamic_cast<ViewCom::UI_Alert*>(child); alert && !alert->isDisposed()) found.push_back(alert);
    return found;
  }
  std::vector<std::string> alerts() {
    std::vector<std::string> texts;
    for (auto* alert : alertViews()) texts.push_back(alert->Content ? alert->Content->text() : "");
    return texts;
  }

  TempFolder data;
  TempFolder temporary;
  LoopbackServer server;
};

}  // namespace course_map_test
