// The result screens drawn off screen over a stand-in for the card scene:
// the win screen with three stars and "+3", then with one star and "+0",
// then the lose screen with its grey heart. The scene shows dimmed around the card, the stars
// are gold up to the count and pale after it, the gain is written in its
// pill, and each screen's buttons carry their colours and titles.
// LOOKS_PICTURES=DIR writes the pictures there to be looked at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ViewComPictureTest.h"
#include "exercises/WinOrLoseMgr.h"
#include "framework/ui/UIManager.h"
#include "support/ResultScreens.h"
#include "ui/ViewCom/UI_lose.h"
#include "ui/ViewCom/UI_win.h"

namespace {

constexpr engine::Color32 kScene{94, 140, 74, 255};
constexpr engine::Color32 kCard{255, 255, 255, 255};
constexpr engine::Color32 kText{0x3A, 0x2E, 0x26, 255};
constexpr engine::Color32 kPrimary{0xE8, 0x67, 0x1C, 255};
constexpr engine::Color32 kSecond{0x3D, 0x8B, 0xD9, 255};
constexpr engine::Color32 kGold{0xFF, 0xB3, 0x00, 255};
constexpr engine::Color32 kPale{0xF3, 0xE6, 0xD8, 255};
constexpr engine::Color32 kPill{0xFF, 0xE9, 0xA8, 255};

class WinLosePicture : public ViewComPictureTest {
 protected:
  void SetUp() override {
    ViewComPictureTest::SetUp();
    openStage(kScene);
    UIManager::Instance();
  }

  void shoot(const std::string& name) {
    frames(2);
    draw();
    ASSERT_EQ(renderer().fontError(), "");
    writePicture(name);
  }

  /// Pixels inside the object's box within `tolerance` of `color`.
  int inked(const gui::UIObject& o, engine::Color32 color, float tolerance = 40) {
    const glm::vec2 p0 = o.localToGlobal({0, 0}), p1 = o.localToGlobal({o.width(), o.height()});
    int n = 0;
    for (int y = int(p0.y); y < int(p1.y); ++y)
      for (int x = int(p0.x); x < int(p1.x); ++x) n += colorDistance(px(x, y), color) < tolerance;
    return n;
  }

  /// The look child `name` of a screen (stars and slots are not bound).
  static gui::UIObject& part(gui::UIComponent& screen, const char* name) {
    gui::UIObject* o = screen.getChild(name);
    EXPECT_NE(o, nullptr) << name;
    return o ? *o : screen;
  }

  /// A button's pill and title: its ground at the left end's middle, its title's ink in the middle.
  void expectButton(const gui::UIButton& b, engine::Color32 ground, engine::Color32 title) {
    EXPECT_LT(colorDistance(at(b, 0.12f, 0.5f), ground), 20) << b.name();
    EXPECT_GE(inked(b, title), 300) << b.name() << "'s title";
  }

  /// Drawn dimmed, the scene around the card is darker than the scene itself.
  void expectDimmedScene() {
    const engine::Color32 corner = px(30, 30);
    EXPECT_LT(corner.g, kScene.g - 30) << "the dim over the scene";
    EXPECT_GT(corner.g, 20) << "the scene still shows through";
  }
};

TEST_F(WinLosePicture, TheWinScreenWithThreeAndWithOneStarThenTheLoseScreen) {
  // Three stars on a first play; no diamonds at proportion 0, so nothing is sent.
  WinOrLoseMgr::Instance().OpenWin(nullptr, 9, 0, 0.0f);
  ViewCom::UI_win* win = result_screens::shownWin();
  ASSERT_NE(win, nullptr);
  shoot("win-lose-1-three-stars");
  expectDimmedScene();
  EXPECT_EQ(at(part(*win, "card"), 0.05f, 0.5f), kCard);
  EXPECT_GE(inked(part(*win, "title"), kText), 500) << "the title";
  for (const char* star : {"star1", "star2", "star3"}) EXPECT_GE(inked(part(*win, star), kGold), 4000) << star;
  EXPECT_GE(inked(*win->DiamondNum, kPrimary), 200) << "+3";
  EXPECT_LT(colorDistance(at(*win->DiamondNum, 0.06f, 0.5f), kPill), 20) << "in its pill";
  expectButton(*win->NextTopic, kPrimary, kCard);
  expectButton(*win->Agian, kSecond, kCard);
  expectButton(*win->Home, kCard, kPrimary);

  // One star on a replay below the best: the other two stay pale.
  WinOrLoseMgr::Instance().OpenWin(nullptr, 3, 3, 0.0f);
  shoot("win-lose-2-one-star");
  EXPECT_GE(inked(part(*win, "star1"), kGold), 4000);
  for (const char* slot : {"star2", "star3"}) {
    EXPECT_LT(inked(part(*win, slot), kGold), 50) << slot;
    EXPECT_GE(inked(part(*win, slot), kPale, 10), 4000) << slot << "'s pale slot";
  }
  EXPECT_EQ(win->DiamondNum->text(), "+0");

  // A press takes the win screen off; the lose screen comes alone.
  ASSERT_TRUE(result_screens::tap(win->Home));
  WinOrLoseMgr::Instance().OpenLose(nullptr);
  ViewCom::UI_lose* lose = result_screens::shownLose();
  ASSERT_NE(lose, nullptr);
  shoot("win-lose-3-lose");
  expectDimmedScene();
  EXPECT_EQ(result_screens::shownWin(), nullptr);
  EXPECT_GE(inked(part(*lose, "title"), kText), 500) << "the title";
  const engine::Color32 heart = at(*lose->yu, 0.5f, 0.5f);
  EXPECT_LT(std::abs(heart.r - heart.g), 12) << "a grey heart, not a red one";
  EXPECT_LT(heart.r, 200) << "drawn, not the card's white";
  expectButton(*lose->RebornBtn, kPrimary, kCard);
  expectButton(*lose->Agian, kSecond, kCard);
  expectButton(*lose->Home, kCard, kPrimary);
}

}  // namespace
