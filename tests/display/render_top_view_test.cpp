// The HUD as a card shows it: the real window with its view, opened for a
// card and driven through the bus and TopCmd (progress half way, coins and
// diamonds, the grade), drawn over a stand-in for the card scene; then
// paused behind its exit popup. The scene shows where the HUD leaves it
// free, the progress bar is filled to its value, the totals are written,
// and the popup dims everything under it. LOOKS_PICTURES=DIR writes the
// two pictures there to be looked at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "RenderFixture.h"
#include "content/MapNode.h"
#include "content/WordData.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/module/ModulesManager.h"
#include "framework/ui/UIManager.h"
#include "hud/top/TopCmd.h"
#include "hud/top/TopUI.h"
#include "platform/gui/UIPackage.h"
#include "server/api/UserInfo.h"
#include "ui/ViewCom/UI_ExitPopup.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/map/MapCmd.h"

namespace {

constexpr engine::Color32 kScene{94, 140, 74, 255};
constexpr engine::Color32 kPrimary{0xE8, 0x67, 0x1C, 255};
constexpr engine::Color32 kTrack{0xF3, 0xE6, 0xD8, 255};
constexpr engine::Color32 kDimmedScene{38, 56, 30, 255};

int distance(engine::Color32 a, engine::Color32 b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class TopViewPicture : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    ASSERT_NE(gui::UIPackage::addPackage("UI/Fonts"), nullptr);
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
    root().setContentScaleFactor(1080, 1920);
    openCanvas(1080, 1920);
    rect(0, 0, 1080, 1920, kScene);   // the card scene, under every layer
    UIManager::Instance();
    if (const char* folder = std::getenv("LOOKS_PICTURES")) {
      m_pictures = folder;
      std::filesystem::create_directories(m_pictures);
    }
  }

  void shoot(const std::string& name) {
    frames(1);
    draw();
    ASSERT_EQ(renderer().fontError(), "");
    if (m_pictures.empty()) return;
    std::string error;
    EXPECT_TRUE(canvas().writePNG(m_pictures + "/" + name + ".png", error)) << error;
  }
  /// The colour at a point of a member, as fractions of its size.
  engine::Color32 at(const gui::UIObject* o, float fx, float fy) {
    const glm::vec2 p = o->localToGlobal({fx * o->width(), fy * o->height()});
    return px(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  /// Pixels of the member's box that are not `background`.
  int inkedOver(const gui::UIObject* o, engine::Color32 background) {
    const glm::vec2 a = o->localToGlobal({0, 0}), b = o->localToGlobal({o->width(), o->height()});
    int n = 0;
    for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
      for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) n += distance(px(x, y), background) > 60;
    return n;
  }

  std::string m_pictures;
};

TEST_F(TopViewPicture, TheHudOverTheSceneThenPausedBehindItsExitPopup) {
  UserInfo::myUserData().emplace();
  UserInfo::myUserData()->gold = 1234;
  UserInfo::myUserData()->diamond = 56;
  MapCmd::inst().SetSelectGradeID(31);
  auto card = std::make_shared<MapNode>();
  card->id = 7;
  auto word = std::make_shared<WordData>();
  word->en = "apple";
  TopCmd::inst().SetWord(word, card);
  TopCmd::inst().SetDecreaseLife(3, 10);
  ModulesManager::instence().open<TopUI>();
  ViewCom::UI_Topui* hud = ModulesManager::instence().getModule<TopUI>()->UI_Top;
  ASSERT_NE(hud, nullptr);
  EventMgr::Instance().TriggerEvent(EventDefine::MISSION_PROGRESS, {0.5f});
  frames(31);
  shoot("top-view-playing");

  EXPECT_EQ(px(540, 1500), kScene) << "the scene shows below the strip";
  EXPECT_EQ(at(hud->Progress, 0.25f, 0.5f), kPrimary);
  EXPECT_EQ(at(hud->Progress, 0.75f, 0.5f), kTrack);
  EXPECT_EQ(hud->CoinNum->text(), "1234");
  EXPECT_GT(inkedOver(hud->CoinNum, engine::Color32{0xFF, 0xE9, 0xA8, 255}), 50) << "the total is written";
  EXPECT_GT(inkedOver(hud->DiamondNum, engine::Color32{0xDC, 0xEB, 0xFA, 255}), 30);

  hud->Back->dispatchClick();
  shoot("top-view-paused");
  EXPECT_LT(distance(px(540, 1500), kDimmedScene), 8) << "the popup dims the scene";
  auto* popup = dynamic_cast<ViewCom::UI_ExitPopup*>(UIManager::Instance().top->getChildAt(
      UIManager::Instance().top->numChildren() - 1));
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(at(popup->ContinueBtn, 0.2f, 0.5f), kPrimary);
  EXPECT_EQ(at(popup->ExitBtn, 0.2f, 0.5f), kWhite) << "leaving is the quiet choice";
  ModulesManager::instence().closeAll();
  frames(1);
}

}  // namespace
