// The prize wheel drawn off screen as the course map opens it, answered by
// a loopback server that serves the development backend's wheel 1030 and
// its award pictures: the warm page with the back button and the pills of
// diamonds and coins, the orange-rimmed wheel inside its ring of lights
// with eight pale sectors (the amount in orange under each picture, and
// the two empty sectors' quiet face), the red pointer, the round orange
// Start and the spins left; on the portrait stage and on the landscape one.
// Then a spin with the lights on, and the prize popup a second after the
// stop. LOOKS_PICTURES=DIR writes the pictures there to be looked at.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "ViewComPictureTest.h"
#include "content/icons/MyGLoaderCommom.h"
#include "framework/module/ModulesManager.h"
#include "framework/ui/UIManager.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/gui/UIObjectFactory.h"
#include "server/api/AppConfig.h"
#include "server/api/UserInfo.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"
#include "ui/ViewCom/UI_Compass.h"
#include "ui/ViewCom/UI_ShanXing.h"
#include "world/compass/CompassCmd.h"
#include "world/compass/CompassUI.h"
#include "world/compass/CompassView.h"

namespace {

constexpr engine::Color32 kScene{94, 140, 74, 255};
constexpr engine::Color32 kPrimary{0xE8, 0x67, 0x1C, 255};
constexpr engine::Color32 kTile{0xFF, 0xF6, 0xEC, 255};
constexpr engine::Color32 kQuiet{0xF3, 0xE6, 0xD8, 255};
constexpr engine::Color32 kWhite{255, 255, 255, 255};

const std::filesystem::path kData =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "tools/devserver/data";

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CompassPicture : public ViewComPictureTest {
 protected:
  void SetUp() override {
    ViewComPictureTest::SetUp();
    engine::AppEnvironment::setPersistentDataPath(data.path());
    engine::AppEnvironment::setTemporaryCachePath(temporary.path());
    gui::UIObjectFactory::setLoaderExtension([] { return std::make_unique<MyGLoaderCommom>(); });
    AppConfig::Configure(server.baseUrl(), server.baseUrl() + "/gifts/", server.baseUrl() + "/store/");
    for (const auto& entry : std::filesystem::directory_iterator(kData / "gifts"))
      server.reply("GET", "/gifts/" + entry.path().filename().string(), 200, readFile(entry.path()),
                   {{"Content-Type", "image/png"}});
    // The backend's wheel 1030, as its turntable route sends it.
    const std::string wheels = readFile(kData / "turntable.json");
    const std::size_t from = wheels.find("\"1030\": ") + 8;
    const std::size_t to = wheels.find("\n  ]}", from) + 5;
    server.reply("GET", "/api/v1/gift_turntable", 200,
                 R"({"code":200,"msg":"ok","data":)" + wheels.substr(from, to - from) + "}");
    UserInfo::myUserData().emplace();
    UserInfo::myUserData()->gold = 128;
    UserInfo::myUserData()->diamond = 36;
    card = std::make_shared<MapNode>();
    card->index = 8;
    card->state = MapNodeState::Unlocked;
    wheel = std::make_shared<MapNodeContentTurntable>();
    wheel->tid = "1030";
  }
  void TearDown() override {
    ModulesManager::instence().closeAll();
    frames(1);
    ViewComPictureTest::TearDown();
  }

  /// The wheel opened with its awards laid and their pictures shown.
  ViewCom::UI_Compass* openWheel() {
    UIManager::Instance();   // its layers take the stage opened first
    CompassCmd::inst().SetEnLevelVoCmd(card, wheel, 1);
    ModulesManager::instence().open<CompassUI>();
    CompassUI* window = ModulesManager::instence().getModule<CompassUI>();
    if (!window || !window->UI_Compass) return nullptr;
    view = dynamic_cast<CompassView*>(window->m_Iview.get());
    ViewCom::UI_Compass* ui = window->UI_Compass;
    EXPECT_TRUE(eng().runUntil([&] { return view->weight > 0 && pending(*ui) == 0; }, 300));
    return ui;
  }
  static int pending(gui::UIObject& o) {
    int n = 0;
    if (auto* loader = dynamic_cast<gui::UILoader*>(&o); loader && !loader->url().empty() && !loader->texture()) ++n;
    if (auto* c = dynamic_cast<gui::UIComponent*>(&o))
      for (gui::UIObject* child : c->children()) n += pending(*child);
    return n;
  }
  ViewCom::UI_ShanXing* sector(ViewCom::UI_Compass* ui, int i) {
    return dynamic_cast<ViewCom::UI_ShanXing*>(ui->Compass->getChild("Gift" + std::to_string(i)));
  }
  void checkWheel(ViewCom::UI_Compass* ui) {
    EXPECT_EQ(ui->CounterTxt->text(), "2");
    EXPECT_GE(inked(*ui->CounterTxt, kPrimary, 40), 150) << "the spins left in orange";
    EXPECT_LT(colorDistance(at(*ui->StartBtn, 0.5f, 0.15f), kPrimary), 30) << "the round orange Start";
    EXPECT_LT(colorDistance(at(*ui->Compass, 0.012f, 0.5f), kPrimary), 40) << "the wheel's orange rim";
    EXPECT_LT(colorDistance(at(*sector(ui, 0), 0.5f, 0.04f), kTile), 30) << "a pale sector with an award";
    EXPECT_LT(colorDistance(at(*sector(ui, 2), 0.5f, 0.08f), kQuiet), 30) << "the quiet face of an empty sector";
    EXPECT_GE(inked(*ui->DiamondNum, engine::Color32{0x3A, 0x2E, 0x26, 255}, 40), 100) << "the diamonds counted";
  }

  TempFolder data;
  TempFolder temporary;
  LoopbackServer server;
  std::shared_ptr<MapNode> card;
  std::shared_ptr<MapNodeContentTurntable> wheel;
  CompassView* view = nullptr;
};

TEST_F(CompassPicture, TheWheelOnThePortraitStage) {
  openStage(kScene);
  ViewCom::UI_Compass* ui = openWheel();
  ASSERT_NE(ui, nullptr);
  shoot("compass-1-portrait");
  checkWheel(ui);
}

TEST_F(CompassPicture, TheWheelOnTheLandscapeStageASpinAndItsPrize) {
  root().setContentScaleFactor(1920, 1080);
  openCanvas(1920, 1080);
  rect(0, 0, 1920, 1080, kScene);
  ViewCom::UI_Compass* ui = openWheel();
  ASSERT_NE(ui, nullptr);
  shoot("compass-2-landscape");
  checkWheel(ui);
  const glm::vec2 bottom = ui->CounterTxt->localToGlobal({0, ui->CounterTxt->height()});
  EXPECT_LE(bottom.y, 1080) << "the spins left fit the wide stage";

  // Every draw on sector 1 (five diamonds): the lights on while it turns, then the prize.
  for (std::size_t k = 0; k < view->weights.size(); ++k) view->weights[k] = k < 1 ? 0 : view->weight;
  view->Start();
  frames(30);
  shoot("compass-3-spinning");
  EXPECT_EQ(ui->TurnLight->c1->selectedIndex(), 1);
  ASSERT_TRUE(eng().runUntil([&] { return ui->DanChuang->selectedIndex() == 1 && pending(*ui) == 0; }, 30 * 12));
  shoot("compass-4-prize");
  EXPECT_EQ(ui->Title3->text(), "恭喜抽中5颗钻石");
  EXPECT_EQ(at(*ui->getChild("card"), 0.5f, 0.05f), kWhite) << "the white prize card";
  EXPECT_LT(colorDistance(at(*ui->Done, 0.5f, 0.1f), kPrimary), 30) << "the orange Done";
}

}  // namespace
