// The replay map drawn off screen in landscape as its window builds it
// against a loopback server: the six-unit fixture map's tiles, the first
// cards with the stars of their records, the card last opened here alone
// highlighted, the unplayed ones grey with a padlock, a wheel and a store
// with stars of their own, the grade's name and Close. LOOKS_PICTURES=DIR
// writes the picture there to be looked at.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ViewComPictureTest.h"
#include "content/ContentRecordJson.h"
#include "content/KnowledgeLibrary.h"
#include "content/icons/LoadTexture2LoaderTask.h"
#include "framework/module/ModulesManager.h"
#include "missions/MapVoiceReplayUI.h"
#include "missions/MapVoiceReplayView.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/Settings.h"
#include "platform/gui/Controller.h"
#include "server/api/AppConfig.h"
#include "support/LoopbackServer.h"
#include "support/PackageBuilder.h"
#include "support/TempFolder.h"

namespace {

constexpr engine::Color32 kText{0x3A, 0x2E, 0x26, 255};
constexpr engine::Color32 kPrimary{0xE8, 0x67, 0x1C, 255};
constexpr engine::Color32 kGold{0xFF, 0xB3, 0x00, 255};
constexpr engine::Color32 kLocked{0xB9, 0xAF, 0xA6, 255};
constexpr engine::Color32 kQuiet{0x8A, 0x7B, 0x70, 255};
constexpr const char* kProgressPath = "/api/v1/course_progress";

const std::filesystem::path kFixtures = std::filesystem::path(__FILE__).parent_path() / "../fixtures/coursemap";

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  EXPECT_TRUE(in) << file;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The first cards of the fixture map as the replay map shows them.
struct Shown {
  int face;   // the face's state page: 0 locked, 1 + stars
  int gm;     // highlight
  bool stars; // the face has star slots
};
const Shown kCards[] = {
    {4, 0, true},    // word, 8 stars' worth: three
    {2, 0, true},    // word, one star
    {3, 1, true},    // phrase, two stars, last opened here
    {0, 0, true},    // scene, not played
    {0, 0, true},    // role play, not played
    {2, 0, false},   // wheel with one spin: shown as one star's worth
};

class MapVoiceReplayPicture : public ViewComPictureTest {
 protected:
  void SetUp() override {
    ViewComPictureTest::SetUp();
    root().setContentScaleFactor(1920, 1080);
    openCanvas(1920, 1080);
    engine::AppEnvironment::setPersistentDataPath(data.path());
    engine::AppEnvironment::setTemporaryCachePath(temporary.path());
    AppConfig::Configure(server.baseUrl(), "", server.baseUrl() + "/store/");
    for (const auto& tile : std::filesystem::directory_iterator(kFixtures / "mapbg"))
      server.reply("GET", "/store/mapbg/" + tile.path().filename().string(), 200, readFile(tile.path()),
                   {{"Content-Type", "image/png"}});
    const std::string map = readFile(kFixtures / "six_units.json");
    server.reply("GET", "/store/android2018/map104001/map10.ab", 200,
                 PackageBuilder().add("map10", "data", "map.json", map, "MapProfile").build(),
                 {{"Content-Type", "application/octet-stream"}});
    bool answered = false;
    KnowledgeLibrary::InitCard(10, [&](bool) { answered = true; });
    ASSERT_TRUE(eng().runUntil([&] { return answered; }));
    ASSERT_NE(KnowledgeLibrary::MapData(), nullptr);
  }
  void TearDown() override {
    ModulesManager::instence().closeAll();
    ViewComPictureTest::TearDown();
  }

  static gui::UIComponent* shownFace(ViewCom::UI_gkbtn& button) {
    gui::UIComponent* faces[] = {button.Word,     button.Sentence, button.QAndA,   button.Scene, button.Challeng,
                                 button.RolePlay, button.Store,    button.Diamond, button.Test};
    for (gui::UIComponent* f : faces)
      if (f && f->visible()) return f;
    return nullptr;
  }
  engine::Color32 on(const gui::UIObject& face, float x, float y) {
    const glm::vec2 p = face.localToGlobal({x, y});
    return px(static_cast<int>(p.x), static_cast<int>(p.y));
  }

  TempFolder data;
  TempFolder temporary;
  LoopbackServer server;
};

TEST_F(MapVoiceReplayPicture, PlayedCardsShowTheirStarsAndOnlyTheLastOpenedOneGlows) {
  server.reply("GET", kProgressPath, 200,
               R"({"code":200,"msg":"m","data":[)"
               R"({"id":1,"app_user_id":7,"grade":10,"card":1,"total_star":8},)"
               R"({"id":2,"app_user_id":7,"grade":10,"card":2,"total_star":3},)"
               R"({"id":3,"app_user_id":7,"grade":10,"card":3,"total_star":6},)"
               R"({"id":6,"app_user_id":7,"grade":10,"card":6,"total_star":1}]})");
  engine::Settings::setInt("10_last_select_card_index", 2);
  ModulesManager::instence().open<MapVoiceReplayUI>();
  auto* window = ModulesManager::instence().getModule<MapVoiceReplayUI>();
  ASSERT_TRUE(window && window->UI_StartMapLearn);
  auto* view = dynamic_cast<MapVoiceReplayView*>(window->m_Iview.get());
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(eng().runUntil([&] { return view->uI_Gkbtns.size() > 6 && LoadTexture2LoaderTask::textures.size() >= 2; },
                             30 * 30));
  frames(3);
  draw();
  ASSERT_EQ(renderer().fontError(), "");
  writePicture("replay-map");

  const std::vector<MapNode*> nodes = KnowledgeLibrary::MapNodeArr();
  for (std::size_t i = 0; i < std::size(kCards); ++i) {
    SCOPED_TRACE("card " + std::to_string(i + 1));
    const Shown& s = kCards[i];
    auto built = view->uI_Gkbtns.find(nodes[i]->id);
    ASSERT_NE(built, view->uI_Gkbtns.end());
    gui::UIComponent* face = shownFace(*built->second);
    ASSERT_NE(face, nullptr);
    const bool open = s.face > 0;
    if (s.stars) {
      EXPECT_EQ(colorDistance(on(*face, 58, 120), kLocked) < 30, !open) << "grey while locked";
    }
    EXPECT_EQ(colorDistance(on(*face, 178, 190), kQuiet) < 30, !open) << "the padlock";
    const int stars = open ? s.face - 1 : 0;
    const float centres[][2] = {{86, 28}, {140, 8}, {194, 28}};
    if (s.stars) {
      for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(colorDistance(on(*face, centres[k][0], centres[k][1]), kGold) < 40, k < stars) << "star " << k;
      }
    }
    const auto glowing = [](engine::Color32 c) { return c.r > 215 && c.g > 195 && c.b < 170; };
    EXPECT_EQ(glowing(on(*face, 22, 120)) && glowing(on(*face, 258, 120)), s.gm == 1) << "the highlight";
  }
  EXPECT_GE(inked(*window->UI_StartMapLearn->GradeContext, kText), 200) << "the grade's name";
  EXPECT_GE(inked(*window->UI_StartMapLearn->Close, kPrimary), 200) << "Close's icon";
}

}  // namespace
