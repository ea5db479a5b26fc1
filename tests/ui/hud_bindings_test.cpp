// The HUD's binding classes where their names and places matter beyond
// "the member is there": the gift box's controller is looked up with its
// leading blank, the count-down binds and plays alike wherever it is
// nested, the hearts are found by their formatted names, and every item a
// flight or a badge is placed by has its point at its centre, so what
// flies lands on what it aims at.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "platform/core/Paths.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIRoot.h"
#include "support/EngineTest.h"
#include "ui/ViewCom/UI_CoinGroup.h"
#include "ui/ViewCom/UI_DaoJiShi.h"
#include "ui/ViewCom/UI_DiamondGroup.h"
#include "ui/ViewCom/UI_FenShuRongQi.h"
#include "ui/ViewCom/UI_Topui.h"
#include "ui/ViewCom/UI_ZuanShimc.h"
#include "ui/ViewCom/UI_lifemc.h"
#include "ui/ViewCom/UI_xin.h"
#include "ui/ViewCom/ViewComBinder.h"

namespace {

using namespace ViewCom;
using nlohmann::json;

json viewComDescription() {
  std::ifstream in(core::Paths::asset("ui/ViewCom.json"));
  return json::parse(in);
}

class HudBindings : public EngineTest {
 protected:
  void addViewCom() { ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr); }
};

struct GiftControllerCase {
  const char* what;
  const char* named;   // the controller's name in the package
  bool bound;
};

class GiftController : public HudBindings, public ::testing::WithParamInterface<GiftControllerCase> {};

TEST_P(GiftController, IsFoundOnlyUnderItsNameWithTheLeadingBlank) {
  json description = viewComDescription();
  for (json& item : description["items"])
    if (item["name"] == "Topui")
      for (json& c : item["controllers"])
        if (c["name"] == " 礼品盒") c["name"] = GetParam().named;
  ASSERT_NE(gui::UIPackage::addPackageFromJson(description, "ViewCom (test copy)"), nullptr);
  ViewComBinder::BindAll();

  UI_Topui* top = UI_Topui::CreateInstance();
  ASSERT_NE(top, nullptr);
  if (GetParam().bound) {
    ASSERT_NE(top->LiPinHe, nullptr);
    EXPECT_EQ(top->LiPinHe->name(), " 礼品盒");
  } else {
    EXPECT_EQ(top->LiPinHe, nullptr);
  }
  // The neighbours bind either way, and a missing member is no error.
  EXPECT_NE(top->Page, nullptr);
  EXPECT_NE(top->IsGame, nullptr);
  EXPECT_TRUE(log.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Names, GiftController,
                         ::testing::Values(GiftControllerCase{"AsInThePackage", " 礼品盒", true},
                                           GiftControllerCase{"WithoutTheBlank", "礼品盒", false},
                                           GiftControllerCase{"WithTwoBlanks", "  礼品盒", false},
                                           GiftControllerCase{"WithATrailingBlank", "礼品盒 ", false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(HudBindings, TheCountDownBindsAndPlaysAlikeWhereverItIsNested) {
  addViewCom();
  // Card screens of another package nest it by package and name or by address.
  const json cards = {
      {"package", "CardScreens"},
      {"id", "crdtst"},
      {"items",
       {{{"id", "c0"}, {"name", "QAndACard"}, {"size", {1080, 1920}},
         {"children", {{{"name", "CountDown"}, {"src", "ViewCom/倒计时"}, {"xy", {420, 300}}}}}},
        {{"id", "c1"}, {"name", "RolePlay"}, {"size", {1080, 1920}},
         {"children",
          {{{"name", "CountDown"}, {"src", gui::UIPackage::getItemURL("ViewCom", "倒计时")}, {"visible", false}}}}}}}};
  ASSERT_NE(gui::UIPackage::addPackageFromJson(cards, "card screens (test)"), nullptr);
  ViewComBinder::BindAll();

  auto inCard = [](const char* card) {
    auto* screen = dynamic_cast<gui::UIComponent*>(gui::UIPackage::createObject("CardScreens", card));
    return screen ? dynamic_cast<UI_DaoJiShi*>(screen->getChild("CountDown")) : nullptr;
  };
  struct Place {
    const char* what;
    std::function<UI_DaoJiShi*()> make;
  };
  const Place places[] = {
      {"on its own", [] { return UI_DaoJiShi::CreateInstance(); }},
      {"in the HUD, hidden", [] { return UI_Topui::CreateInstance()->CountDown; }},
      {"in a card screen by name", [&] { return inCard("QAndACard"); }},
      {"in a card screen by address, hidden", [&] { return inCard("RolePlay"); }},
  };
  const float duration = UI_DaoJiShi::CreateInstance()->DaoJiShiDongHua->duration();
  ASSERT_GT(duration, 0.0f);
  for (const Place& place : places) {
    SCOPED_TRACE(place.what);
    UI_DaoJiShi* countDown = place.make();
    ASSERT_NE(countDown, nullptr) << "not built as its binding class";
    EXPECT_EQ(countDown->resourceURL(), UI_DaoJiShi::URL);
    ASSERT_NE(countDown->DaoJiShiDongHua, nullptr);
    EXPECT_EQ(countDown->DaoJiShiDongHua->name(), "倒计时动画");
    EXPECT_EQ(countDown->DaoJiShiDongHua->duration(), duration);
    // The HUD waits for its end to leave the count-down page, hidden or not.
    bool ended = false;
    countDown->DaoJiShiDongHua->play([&ended] { ended = true; });
    frames(static_cast<int>(duration * 30) - 2);
    EXPECT_FALSE(ended);
    frames(4);
    EXPECT_TRUE(ended);
  }
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(HudBindings, TheHeartsAreFoundByTheirFormattedNamesAndNoEleventh) {
  addViewCom();
  ViewComBinder::BindAll();
  UI_xin* hearts = UI_Topui::CreateInstance()->LifeNum;
  ASSERT_NE(hearts, nullptr);
  gui::UIImage* const fields[] = {hearts->x1, hearts->x2, hearts->x3, hearts->x4, hearts->x5,
                                  hearts->x6, hearts->x7, hearts->x8, hearts->x9, hearts->x10};
  float lastX = -1;
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE(n);
    gui::UIObject* slot = hearts->getChild("x" + std::to_string(n));
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot, fields[n - 1]);
    // Left to right: the heart that flies in for the fourth life lands right of the third.
    EXPECT_GT(slot->x(), lastX);
    lastX = slot->x();
  }
  EXPECT_EQ(hearts->getChild("x11"), nullptr) << "ten lives: a gained life finds no slot";
  EXPECT_EQ(hearts->getChild("x0"), nullptr);
}

/// The stage point drawn at the centre of an object's box.
glm::vec2 centreOf(const gui::UIObject& o) { return o.localToGlobal({o.width() / 2, o.height() / 2}); }

void expectNear(glm::vec2 seen, glm::vec2 wanted, const std::string& what) {
  EXPECT_NEAR(seen.x, wanted.x, 0.5f) << what;
  EXPECT_NEAR(seen.y, wanted.y, 0.5f) << what;
}

TEST_F(HudBindings, WhatFliesIsPlacedByItsCentreAndLandsOnTheCentreOfItsTarget) {
  addViewCom();
  ViewComBinder::BindAll();
  UI_Topui* top = UI_Topui::CreateInstance();
  ASSERT_NE(top, nullptr);
  gui::UIRoot::inst().addChild(*top);

  // The points the HUD reads are the centres of what is drawn there.
  struct Target {
    const char* what;
    gui::UIObject* object;
    glm::vec2 point;   // what the HUD's code takes as the object's place
  };
  const Target targets[] = {
      {"CoinIcon", top->CoinIcon, {top->CoinIcon->x(), top->CoinIcon->y()}},
      {"DiamondIcon", top->DiamondIcon, {top->DiamondIcon->x(), top->DiamondIcon->y()}},
      {"LifePos", top->LifePos, {top->LifePos->x(), top->LifePos->y()}},
      {"RebornDiamondInitPos", top->RebornDiamondInitPos,
       {top->RebornDiamondInitPos->x(), top->RebornDiamondInitPos->y()}},
      // A heart slot's position plus that of the row.
      {"x4", top->LifeNum->x4, {top->LifeNum->x4->x() + top->LifeNum->x(), top->LifeNum->x4->y() + top->LifeNum->y()}},
      {"x10", top->LifeNum->x10,
       {top->LifeNum->x10->x() + top->LifeNum->x(), top->LifeNum->x10->y() + top->LifeNum->y()}},
  };
  for (const Target& t : targets) expectNear(centreOf(*t.object), t.point, t.what);

  // What flies or floats is created on its own and moved by its position: its centre goes there.
  struct Flyer {
    const char* what;
    std::function<gui::UIComponent*()> make;
  };
  const Flyer flyers[] = {
      {"CoinGroup", [] { return UI_CoinGroup::CreateInstance(); }},
      {"DiamondGroup", [] { return UI_DiamondGroup::CreateInstance(); }},
      {"钻石mc", [] { return UI_ZuanShimc::CreateInstance(); }},
      {"lifemc", [] { return UI_lifemc::CreateInstance(); }},
      {"分数容器", [] { return UI_FenShuRongQi::CreateInstance(); }},
  };
  const glm::vec2 at{1173, 254};
  for (const Flyer& f : flyers) {
    gui::UIComponent* o = f.make();
    ASSERT_NE(o, nullptr) << f.what;
    gui::UIRoot::inst().addChild(*o);
    o->setXY(at.x, at.y);
    expectNear(centreOf(*o), at, f.what);
    o->dispose();
  }
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
