// The anchored bilingual bubble: its placement over a world point through
// the main camera, the tail flipped at the side edges (and left alone while
// nothing moves), hidden behind the camera, frozen on the "no point"
// anchor, nothing without a main camera; what Show writes for each kind of
// card; ReplaceEn; SetVisible(false) keeping it off the stage while the
// placement runs.
//
// Text widths follow the fixed rule (no renderer here): half the font size
// per character. The package's ContentEn has font size 38 and is 576 wide.
//
// The camera sits at the origin looking along +Z with a 90 degree view on a
// 540 x 960 screen, so a point at depth 100 spans x in [-56.25, 56.25]
// across the 1080 x 1920 root; the bubble (640 x 260) shows at scale
// 1 - distance / 1000.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "content/MapNode.h"
#include "framework/ui/UIManager.h"
#include "framework/utils/VectorExtension.h"
#include "platform/engine/Camera.h"
#include "platform/gui/UIPackage.h"
#include "support/EngineTest.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/dialogue/DialogueInsMgr.h"

namespace {

constexpr float kHalfFont = 19;   // ContentEn: font size 38
constexpr float kTailX = 0.12f * 640;   // the tail's pivot in the bubble, from the nearer side

// The bubble's scale for an anchor seen from the origin.
float scaleAt(glm::vec3 anchor) { return 1 - std::sqrt(anchor.x * anchor.x + anchor.y * anchor.y + anchor.z * anchor.z) / 1000; }

class AnchoredBubbleTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
    eng().screen().setSize(540, 960);
    camera = &eng().createObject("Main Camera");
    camera->setTag("MainCamera");
    camera->addComponent<engine::Camera>().setFieldOfView(90);
    ASSERT_NE(mgr().UI_DialoguePop(), nullptr);
  }

  DialogueInsMgr& mgr() { return DialogueInsMgr::Instance(); }
  ViewCom::UI_DialoguePop1& pop() { return *mgr().UI_DialoguePop(); }
  std::string page() { return pop().c1->selectedPage(); }

  engine::SceneObject* camera = nullptr;
};

TEST_F(AnchoredBubbleTest, StartsHiddenOnTheTopLayer) {
  EXPECT_EQ(pop().parent(), UIManager::Instance().top);
  EXPECT_FALSE(pop().visible());
  EXPECT_FALSE(mgr().IsShow);
}

// Each case starts from a known tail, shows the bubble at the anchor and places it once.
TEST_F(AnchoredBubbleTest, TheTailFlipsOnlyWhenPushedBackFromASideEdge) {
  struct Case {
    const char* name;
    glm::vec3 anchor;
    bool startFlip;
    glm::vec2 startPivot;
    bool startAsAnchor;
    bool flip;
    glm::vec2 pivot;
    bool pivotAsAnchor;
  };
  const std::vector<Case> cases{
      {"past the left edge", {-80, 0, 100}, false, {0.5f, 0.5f}, false, true, {0.12f, 1}, true},
      {"past the right edge", {80, 0, 100}, true, {0.5f, 0.5f}, false, false, {0.88f, 1}, true},
      {"in the middle: as it was (flipped)", {0, 20, 100}, true, {0.12f, 1}, true, true, {0.12f, 1}, true},
      {"in the middle: as it was (plain)", {5, 20, 100}, false, {0.3f, 0.4f}, false, false, {0.3f, 0.4f}, false},
      {"past the top and the left: the top wins", {-80, 200, 100}, false, {0.5f, 0.5f}, false, false, {0.5f, 0.5f}, false},
      {"past the bottom and the right: the bottom wins", {80, -200, 100}, true, {0.5f, 0.5f}, false, true, {0.5f, 0.5f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pop().BG->setFlipX(c.startFlip);
    pop().setPivot(c.startPivot.x, c.startPivot.y, c.startAsAnchor);
    mgr().Show(c.anchor, "猫", "cat");
    mgr().UpdatePlacement();
    EXPECT_EQ(pop().BG->flipX(), c.flip);
    EXPECT_FLOAT_EQ(pop().pivot().x, c.pivot.x);
    EXPECT_FLOAT_EQ(pop().pivot().y, c.pivot.y);
    EXPECT_EQ(pop().pivotAsAnchor(), c.pivotAsAnchor);
  }
}

TEST_F(AnchoredBubbleTest, TheBubbleIsHeldInsideTheScreenAtTheEdgeItCrossed) {
  mgr().Show({-80, 0, 100}, "猫", "cat");
  frames(2);   // the second frame places it with the tail's pivot
  EXPECT_NEAR(pop().x(), kTailX * scaleAt({-80, 0, 100}), 0.01);
  mgr().Show({80, 0, 100}, "猫", "cat");
  frames(2);
  EXPECT_NEAR(pop().x(), 1080 - kTailX * scaleAt({80, 0, 100}), 0.01);
}

TEST_F(AnchoredBubbleTest, AStillCameraAndAnchorLeaveTheTailAloneEvenWhenHeldAtAnEdge) {
  mgr().Show({-80, 0, 100}, "猫", "cat");
  frames(1);
  ASSERT_TRUE(pop().BG->flipX());
  pop().BG->setFlipX(false);   // stands for anything else that set the picture
  frames(5);
  EXPECT_FALSE(pop().BG->flipX()) << "nothing moved: the tail is not placed again";
  EXPECT_NEAR(pop().x(), kTailX * scaleAt({-80, 0, 100}), 0.01) << "the bubble is still placed";

  camera->transform().setPosition({0, 0.5f, 0});
  frames(1);
  EXPECT_TRUE(pop().BG->flipX()) << "the camera moved";
  pop().BG->setFlipX(false);
  mgr().Show({-81, 0, 100}, "猫", "cat");
  frames(1);
  EXPECT_TRUE(pop().BG->flipX()) << "the anchor moved";
}

TEST_F(AnchoredBubbleTest, BehindTheCameraHiddenNoPointFrozenNoCameraUntouched) {
  mgr().Show({0, 0, -100}, "猫", "cat");
  frames(1);
  EXPECT_FALSE(pop().visible()) << "behind the camera";

  mgr().Show({10, 10, 100}, "猫", "cat");
  frames(1);
  ASSERT_TRUE(pop().visible());
  const float x = pop().x(), y = pop().y();
  mgr().Show(VectorExtension::kNoPoint, "猫", "cat");
  frames(3);
  EXPECT_FLOAT_EQ(pop().x(), x) << "the no-point anchor freezes it";
  EXPECT_FLOAT_EQ(pop().y(), y);
  EXPECT_TRUE(pop().visible());

  camera->setTag("Untagged");
  mgr().Show({-80, 0, 100}, "猫", "cat");
  frames(2);
  EXPECT_FLOAT_EQ(pop().x(), x) << "no main camera: not placed";
  EXPECT_FALSE(pop().BG->flipX()) << "nor flipped";
}

TEST_F(AnchoredBubbleTest, ShowFillsTheBubbleByTheCardBeingPlayed) {
  struct Case {
    const char* name;
    bool card;
    MapNodeType type;
    const char* page;
    std::string en;
    std::string cn;
    bool enVisible;
    float enWidth;
  };
  const std::string blank(33, ' ');
  const std::vector<Case> cases{
      {"no card", false, MapNodeType::Word, "默认", "cat", "猫", true, 3 * kHalfFont},
      {"role play", true, MapNodeType::RolePlay, "角色扮演", "cat", "猫", false, 3 * kHalfFont},
      {"scene card", true, MapNodeType::Scene, "情景", "cat", "猫", true, 3 * kHalfFont},
      {"challenge", true, MapNodeType::Challenge, "挑战", blank, "", true, 33 * kHalfFont},
      {"word card: as it was", true, MapNodeType::Word, "情景", "old line", "旧", true, 8 * kHalfFont},
      {"quiz card: as it was", true, MapNodeType::QA, "情景", "old line", "旧", true, 8 * kHalfFont},
  };
  MapNode scene;
  scene.type = MapNodeType::Scene;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mgr().SetType(&scene);
    mgr().Show({0, 0, 100}, "旧", "old line");
    mgr().EnableSpeech();
    mgr().Hide();

    MapNode node;
    node.type = c.type;
    mgr().SetType(c.card ? &node : nullptr);
    mgr().Show({1, 2, 100}, "猫", "cat");
    EXPECT_EQ(page(), c.page);
    EXPECT_EQ(pop().ContentEn->text(), c.en);
    EXPECT_EQ(pop().ContentCn->text(), c.cn);
    EXPECT_EQ(pop().ContentEn->visible(), c.enVisible);
    EXPECT_FLOAT_EQ(pop().ContentEn->width(), c.enWidth);
    EXPECT_EQ(pop().IsSpeech->selectedIndex(), 0);
    EXPECT_TRUE(pop().visible());
    EXPECT_TRUE(mgr().IsShow);
    EXPECT_EQ(mgr().m_target, glm::vec3(1, 2, 100));
    mgr().SetType(nullptr);
  }
}

TEST_F(AnchoredBubbleTest, ReplaceEnShowsTheResultAndKeepsPageAndPosition) {
  MapNode rolePlay;
  rolePlay.type = MapNodeType::RolePlay;
  mgr().SetType(&rolePlay);
  mgr().Show({-80, 0, 100}, "我喜欢猫", "I like cats");
  frames(2);
  ASSERT_FALSE(pop().ContentEn->visible());
  const float x = pop().x(), y = pop().y();

  mgr().ReplaceEn("[color=#00FF00]I[/color] like cats", "我喜欢");
  EXPECT_TRUE(pop().ContentEn->visible());
  EXPECT_EQ(pop().ContentEn->text(), "[color=#00FF00]I[/color] like cats");
  EXPECT_FLOAT_EQ(pop().ContentEn->width(), 11 * kHalfFont) << "the mark-up takes no room";
  EXPECT_EQ(pop().ContentCn->text(), "我喜欢");
  EXPECT_EQ(page(), "角色扮演");
  EXPECT_FLOAT_EQ(pop().x(), x);
  EXPECT_FLOAT_EQ(pop().y(), y);
  EXPECT_TRUE(pop().visible());
}

TEST_F(AnchoredBubbleTest, SetVisibleFalseKeepsItOffTheStageWhileItFollows) {
  mgr().Show({10, 0, 100}, "猫", "cat");
  frames(1);
  mgr().SetVisible(false);
  EXPECT_EQ(pop().parent(), nullptr);
  EXPECT_FALSE(pop().visible());
  mgr().m_target = {12, 0, 100};
  frames(3);
  EXPECT_TRUE(pop().visible()) << "the placement shows it again";
  EXPECT_FALSE(pop().onStage()) << "yet it is not on the screen";

  mgr().SetVisible(true);
  EXPECT_EQ(pop().parent(), UIManager::Instance().top);
  EXPECT_TRUE(pop().visible());
  mgr().SetVisible(true);
  EXPECT_EQ(pop().parent(), UIManager::Instance().top) << "a second add leaves it where it is";
}

TEST_F(AnchoredBubbleTest, HideStopsTheFollowing) {
  mgr().Show({10, 0, 100}, "猫", "cat");
  frames(1);
  const float x = pop().x();
  mgr().Hide();
  mgr().m_target = {30, 0, 100};
  frames(2);
  EXPECT_FALSE(pop().visible());
  EXPECT_FLOAT_EQ(pop().x(), x);
}

}  // namespace
