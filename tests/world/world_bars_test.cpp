/*
 * Checks the life bars that hang in the world and the component that turns a panel towards or
 * along its camera. The fixture makes a tagged camera for each test; a test then adds a component
 * to a new scene object, runs a frame where the result depends on an update, and reads back the
 * panel, the bar or the transform. Both kinds of bar go through the same list of steps, so one
 * rule for the maximum holds for both and only their starting maximum differs.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/EngineTest.h"
#include "platform/engine/Camera.h"
#include "platform/engine/PoseMath.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIPanel.h"
#include "platform/gui/UIProgressBar.h"
#include "ui/ViewCom/UI_LifeEnemy1.h"
#include "ui/ViewCom/UI_LifeSelf.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/monster/BloodMono.h"
#include "world/monster/SelfBloodMono.h"
#include "world/monster/UIForwardCameraMono.h"

namespace {

class WorldBars : public EngineTest {
 protected:
  // The camera has to exist before a test adds a bar: the tests expect it as the render camera of
  // the bar's panel, yet never hand it over themselves.
  void SetUp() override {
    EngineTest::SetUp();
    ViewCom::ViewComBinder::BindAll();
    engine::SceneObject& eye = engine::createObject("Main Camera");
    eye.setTag("MainCamera");
    camera = &eye.addComponent<engine::Camera>();
  }

  /// An object whose panel already shows `item` of ViewCom.
  static engine::SceneObject& panelShowing(const char* item) {
    engine::SceneObject& o = engine::createObject("Bar");
    // EXPECT and not ASSERT, because the ASSERT macros cannot be used in a function that returns a
    // value. A failed load is reported and the object is still returned.
    EXPECT_TRUE(o.addComponent<gui::UIPanel>().setSource("ViewCom", item));
    return o;
  }

  struct Step {
    float per;
    float max;
    double value;
    double shownMax;
  };
  // A fresh bar of initial maximum `initMax`: a max of 1 keeps the last maximum.
  static std::vector<Step> sequence(double initMax) {
    // The order matters, as the steps run on one bar. With initMax 100 the shown maximum goes 100,
    // 0.5, 0.5: the 1 in the third step must neither bring back the 100 nor be shown itself.
    return {{0.3f, 1.0f, 0.3, initMax}, {0.3f, 0.5f, 0.3, 0.5}, {0.2f, 1.0f, 0.2, 0.5}};
  }
  // A null bar ends this helper but not the test that called it. The tolerance absorbs the float
  // arguments: 0.3f as a double is about 0.30000001.
  static void expectBar(const gui::UIProgressBar* bar, const Step& s) {
    ASSERT_NE(bar, nullptr);
    EXPECT_NEAR(bar->value(), s.value, 1e-6);
    EXPECT_NEAR(bar->max(), s.shownMax, 1e-6);
  }

  engine::Camera* camera = nullptr;
};

TEST_F(WorldBars, AnEnemyBarShowsLifeEnemy1AndKeepsItsLastMaximum) {
  engine::SceneObject& o = engine::createObject("EnemyBar");
  auto& bar = o.addComponent<BloodMono>();
  ASSERT_NE(bar.uIPanel.get(), nullptr);
  EXPECT_EQ(bar.uIPanel->componentName(), "LifeEnemy1");
  EXPECT_EQ(bar.uIPanel->renderCamera(), camera);
  ViewCom::UI_LifeEnemy1* item = bar.UI_LifeEnemy.get();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->pivot(), glm::vec2(0.5f, 0.5f));
  EXPECT_TRUE(item->pivotAsAnchor());
  EXPECT_EQ(bar.InitMax, 100.0f);
  for (const Step& s : sequence(100.0)) {
    SCOPED_TRACE(s.max);
    bar.SetBloodPercent(s.per, s.max);
    expectBar(item->Blood, s);
  }
}

TEST_F(WorldBars, AnEnemyBarIsShownExactlyWhileItHasATarget) {
  engine::SceneObject& o = engine::createObject("EnemyBar");
  auto& bar = o.addComponent<BloodMono>();
  engine::SceneObject& enemy = engine::createObject("Enemy");
  enemy.transform().setEulerAngles({0.0f, 135.0f, 0.0f});
  bar.SetTarget(&enemy);
  EXPECT_TRUE(o.activeSelf());
  EXPECT_NEAR(bar.InitEulerY, 135.0f, 1e-3f);
  // Losing the target hides the object but must leave the yaw of the last target in place.
  bar.SetTarget(nullptr);
  EXPECT_FALSE(o.activeSelf());
  EXPECT_NEAR(bar.InitEulerY, 135.0f, 1e-3f);
}

TEST_F(WorldBars, TheSelfBarFollowsItsTargetAndFacesTheCamera) {
  engine::SceneObject& o = engine::createObject("SelfBar");
  auto& bar = o.addComponent<SelfBloodMono>();
  engine::SceneObject& car = engine::createObject("Car");
  car.transform().setPosition({4.0f, 0.0f, 10.0f});
  bar.Target = &car;
  // The target is set first because the position is checked after a single frame.
  frames(1);
  ASSERT_NE(bar.uIPanel.get(), nullptr);
  EXPECT_EQ(bar.uIPanel->componentName(), "LifeSelf");
  EXPECT_EQ(bar.uIPanel->renderCamera(), camera);
  EXPECT_NE(o.getComponent<UIForwardCameraMono>(), nullptr);
  // The bar sits at a fixed offset of (-0.5, 0.6, 0) from the target: 4 - 0.5 = 3.5 here, and 0 -
  // 0.5 = -0.5 after the move.
  EXPECT_TRUE(engine::approximately(o.transform().position(), {3.5f, 0.6f, 10.0f}));
  car.transform().setPosition({0.0f, 0.0f, 20.0f});
  frames(1);
  EXPECT_TRUE(engine::approximately(o.transform().position(), {-0.5f, 0.6f, 20.0f}));
  // Seen from the camera the bar is 0.5 to the left and 20 ahead, so the yaw is about -1.43
  // degrees, read back as 358.57. The height of 0.6 plays no part.
  EXPECT_NEAR(o.transform().eulerAngles().y, 360.0f - glm::degrees(std::atan2(0.5f, 20.0f)), 0.01f);
  // This bar starts with a maximum of 0, so the first step also demands that a value of 0.3 is
  // kept although it lies above the maximum.
  for (const Step& s : sequence(0.0)) {
    SCOPED_TRACE(s.max);
    bar.SetBloodPercent(s.per, s.max);
    expectBar(bar.Blood.get(), s);
  }
}

TEST_F(WorldBars, ABarWhosePanelShowsAnotherItemHasNoBarAndSetsNothing) {
  engine::SceneObject& enemyHost = panelShowing("LifeSelf");   // a bar, but not the enemy's item
  auto& enemy = enemyHost.addComponent<BloodMono>();
  EXPECT_EQ(enemy.UI_LifeEnemy.get(), nullptr);
  enemy.SetBloodPercent(0.3f, 0.5f);
  EXPECT_TRUE(log.contains("[BloodMono] the panel shows no LifeEnemy1 bar: SetBloodPercent does nothing"));
  // The maximum of 0.5 is dropped along with the value, so a refused call leaves no half of itself
  // behind.
  EXPECT_EQ(enemy.InitMax, 100.0f);
  auto* shown = dynamic_cast<gui::UIProgressBar*>(enemy.uIPanel->ui()->getChild("Blood"));
  ASSERT_NE(shown, nullptr);
  const double untouched = shown->value();

  engine::SceneObject& selfHost = panelShowing("PluginImage");   // no "Blood" at all
  auto& self = selfHost.addComponent<SelfBloodMono>();
  frames(1);
  EXPECT_EQ(self.Blood.get(), nullptr);
  self.SetBloodPercent(0.3f, 0.5f);
  EXPECT_TRUE(log.contains("[SelfBloodMono] the panel has no Blood bar: SetBloodPercent does nothing"));
  EXPECT_EQ(self.InitMax, 0.0f);
  EXPECT_EQ(shown->value(), untouched);
}

TEST_F(WorldBars, APanelTurnsLevelAwayFromItsCamera) {
  engine::SceneObject& o = engine::createObject("Panel");
  auto& panel = o.addComponent<gui::UIPanel>();
  auto& facing = o.addComponent<UIForwardCameraMono>();
  camera->transform().setPosition({1.0f, 5.0f, 1.0f});
  struct Case {
    glm::vec3 offset;   // of the panel from the camera
    float yaw;          // its forward points from the camera to it
  };
  // The yaw follows from x and z of the offset alone: (3, 0, 0) gives 90 and (2, 0, 2) gives 45,
  // while the heights of -5, 2 and -1 must not tilt the panel.
  const Case cases[] = {{{0.0f, -5.0f, 4.0f}, 0.0f},   {{3.0f, 0.0f, 0.0f}, 90.0f}, {{0.0f, 2.0f, -2.0f}, 180.0f},
                        {{-7.0f, -1.0f, 0.0f}, 270.0f}, {{2.0f, 0.0f, 2.0f}, 45.0f}};
  frames(1);
  EXPECT_TRUE(engine::approximately(o.transform().rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)))
      << "no render camera: left as it is";
  panel.setRenderCamera(camera);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaw);
    o.transform().setPosition(camera->transform().position() + c.offset);
    frames(1);
    const glm::vec3 e = o.transform().eulerAngles();
    EXPECT_NEAR(std::fmod(e.y + 360.0f, 360.0f), c.yaw, 0.01f);
    // Brings the angle into a range around 0, so that a tiny negative tilt passes: 359.995 becomes
    // -0.005 instead of missing 0 by almost a full turn.
    EXPECT_NEAR(std::fmod(e.x + 180.0f, 360.0f) - 180.0f, 0.0f, 0.01f);
    EXPECT_NEAR(std::fmod(e.z + 180.0f, 360.0f) - 180.0f, 0.0f, 0.01f);
  }
  const glm::quat before = o.transform().rotation();
  // With x and z equal to the camera's there is no horizontal direction, so the rotation of the
  // last case, 45 degrees, has to stay.
  o.transform().setPosition(camera->transform().position() + glm::vec3(0.0f, 3.0f, 0.0f));
  frames(1);
  EXPECT_TRUE(engine::approximately(o.transform().rotation(), before)) << "straight above: no level way to face";

  // In this mode the panel copies the camera's direction, pitch included. It is still straight
  // above, where the other mode would not turn it at all.
  facing.IsFrontToCamera = true;
  camera->transform().setEulerAngles({20.0f, 30.0f, 0.0f});
  frames(1);
  EXPECT_TRUE(engine::approximately(o.transform().forward(), camera->transform().forward()));
}

}  // namespace
