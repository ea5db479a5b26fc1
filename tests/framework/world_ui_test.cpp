// UI components placed over the 3D world: projection to the UI root, the
// per-frame placement with scaling and screen edges, stage ratios, overlap
// of UI boxes and visibility tests.

#include <gtest/gtest.h>

#include <vector>

#include "framework/utils/Utils.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Renderer.h"
#include "platform/gui/Stage.h"
#include "platform/gui/UIComponent.h"
#include "platform/gui/UIRoot.h"
#include "platform/gui/UIRuntime.h"
#include "support/EngineTest.h"

namespace {

// The screen is 540 x 960 pixels, the root 1080 x 1920 design units; the
// main camera stands at the origin looking along +Z with a 90 degree view,
// so at depth d the view spans [-d a, d a] x [-d, d] (a = 540 / 960).
class WorldUI : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng().screen().setSize(540, 960);
    auto& o = eng().createObject("Main Camera");
    o.setTag("MainCamera");
    cam = &o.addComponent<engine::Camera>();
    cam->setFieldOfView(90);
    view = &gui::UIRuntime::instance().adopt(std::make_unique<gui::UIComponent>());
    view->setSize(100, 50);
    gui::UIRoot::inst().addChild(*view);
  }
  static constexpr float kAspect = 540.0f / 960.0f;
  // The world point at depth d that lands on the root point (x, y).
  static glm::vec3 worldAt(float x, float y, float d) {
    return {(x / 1080 * 2 - 1) * d * kAspect, (1 - y / 1920 * 2) * d, d};
  }
  engine::Camera* cam = nullptr;
  gui::UIComponent* view = nullptr;
};

::testing::AssertionResult near2(glm::vec2 a, glm::vec2 b, float tol = 1e-2f) {
  if (glm::length(a - b) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y << ")";
}

TEST_F(WorldUI, Vector3ToUIPosIsInRootUnitsFromTheTopLeft) {
  EXPECT_TRUE(near2(Utils::Vector3ToUIPos({0, 0, 10}, 0), {540, 960})) << "screen centre";
  EXPECT_TRUE(near2(Utils::Vector3ToUIPos(worldAt(100, 200, 10), 0), {100, 200}));
  // The height offset raises the point: up on screen is smaller y.
  EXPECT_TRUE(near2(Utils::Vector3ToUIPos({0, -5, 10}, 5), {540, 960}));
  cam->setEnabled(false);
  EXPECT_TRUE(near2(Utils::Vector3ToUIPos({0, 0, 10}, 0), {0, 0})) << "no main camera";
}

TEST_F(WorldUI, PlacementScalesByDistanceAndHidesBehind) {
  struct Case {
    const char* what;
    glm::vec3 point;
    float distance;
    float scale;
    bool visible;
  };
  const std::vector<Case> cases{
      {"half way", {0, 0, 500}, 1000, 0.5f, true},
      {"at the distance", {0, 0, 1000}, 1000, 0.0f, true},
      {"beyond it", {0, 0, 3000}, 1000, 0.0f, true},
      {"behind: hidden but still scaled", {0, 0, -250}, 1000, 0.75f, false},
      {"at the camera", {0, 0, 0}, 1000, 1.0f, false},
      {"a distance of 0", {0, 0, 5}, 0, 0.0f, true},
  };
  for (const auto& c : cases) {
    view->setScale(9, 9);
    view->setVisible(!c.visible);
    Utils::World3DToScreen2D(c.point, view, c.distance, 0.5f, false);
    EXPECT_NEAR(view->scaleX(), c.scale, 1e-5) << c.what;
    EXPECT_NEAR(view->scaleY(), c.scale, 1e-5) << c.what;
    EXPECT_EQ(view->visible(), c.visible) << c.what;
  }
  // The view sits over the point itself: offsetHeight is not applied.
  Utils::World3DToScreen2D(glm::vec3(0, 0, 10), view, 10000, 3.0f, false);
  EXPECT_TRUE(near2({view->x(), view->y()}, {540, 960}));
}

TEST_F(WorldUI, EdgesReportedAndClamped) {
  // Scale is kept at 1 by a very large distance; pivot (0.5, 0.5): the
  // view of 100 x 50 fits when 50 <= x <= 1030 and 25 <= y <= 1895.
  view->setPivot(0.5f, 0.5f);
  struct Case {
    const char* what;
    glm::vec2 at;          // where the projection lands
    EDirection edge;
    glm::vec2 clamped;     // where isEdge leaves the view
  };
  const std::vector<Case> cases{
      {"inside", {500, 900}, EDirection::None, {500, 900}},
      {"right", {1060, 900}, EDirection::Right, {1030, 900}},
      {"left", {10, 900}, EDirection::Left, {50, 900}},
      {"down", {500, 1910}, EDirection::Down, {500, 1895}},
      {"up", {500, 5}, EDirection::Up, {500, 25}},
      {"right and down: the later test wins", {1070, 1910}, EDirection::Down, {1030, 1895}},
      {"left and up", {10, 5}, EDirection::Up, {50, 25}},
  };
  for (const auto& c : cases) {
    for (bool isEdge : {false, true}) {
      const glm::vec3 p = worldAt(c.at.x, c.at.y, 10);
      EXPECT_EQ(Utils::World3DToScreen2D(p, view, 1e9f, 0, isEdge), c.edge) << c.what << " isEdge " << isEdge;
      const glm::vec2 want = isEdge ? c.clamped : c.at;
      EXPECT_TRUE(near2({view->x(), view->y()}, want, 0.05f)) << c.what << " isEdge " << isEdge;
    }
  }
  // A smaller scale lets the view come nearer the edge.
  const glm::vec3 p = worldAt(1060, 900, 10);
  Utils::World3DToScreen2D(p, view, 20, 0, true);   // d ~ 10.x of 20: scale ~ 0.47
  const float s = view->scaleX();
  EXPECT_NEAR(view->x(), 1080 - s * 100 * 0.5f, 0.05f);
}

TEST_F(WorldUI, PlacementWithoutCameraOrTarget) {
  view->setXY(7, 8);
  view->setScale(0.3f, 0.3f);
  cam->sceneObject().setActive(false);
  EXPECT_EQ(Utils::World3DToScreen2D(glm::vec3(0, 0, 10), view, 1000, 0, true), EDirection::None);
  EXPECT_EQ(view->x(), 7);
  EXPECT_EQ(view->scaleX(), 0.3f);
  cam->sceneObject().setActive(true);
  EXPECT_EQ(Utils::World3DToScreen2D(glm::vec3(0, 0, 10), nullptr, 1000, 0, true), EDirection::None);

  // The transform form follows the target's world position.
  auto& target = eng().createObject("npc");
  target.transform().setPosition(worldAt(300, 400, 10));
  Utils::World3DToScreen2D(&target.transform(), view, 1e9f, 0, false);
  EXPECT_TRUE(near2({view->x(), view->y()}, {300, 400}, 0.05f));
  Utils::World3DToScreen2D(static_cast<const engine::Transform*>(nullptr), view, 1e9f, 0, false);
  EXPECT_TRUE(near2({view->x(), view->y()}, {300, 400}, 0.05f));
}

TEST_F(WorldUI, StageRatios) {
  EXPECT_TRUE(near2(Utils::StageRatioToPos({0.5f, 0.25f}), {540, 480}));
  EXPECT_TRUE(near2(Utils::PosToStageRatio({540, 480}), {0.5f, 0.25f}));
}

TEST_F(WorldUI, ObjectAgainstOverlapOfBoxes) {
  auto& other = gui::UIRuntime::instance().adopt(std::make_unique<gui::UIComponent>());
  gui::UIRoot::inst().addChild(other);
  other.setSize(100, 50);
  struct Case {
    const char* what;
    glm::vec2 a, b;
    bool overlap;
  };
  const std::vector<Case> cases{
      {"same place", {0, 0}, {0, 0}, true},
      {"overlapping corner", {0, 0}, {99, 49}, true},
      {"touching edges do not overlap", {0, 0}, {100, 0}, false},
      {"apart vertically", {0, 0}, {0, 60}, false},
  };
  for (const auto& c : cases) {
    view->setXY(c.a.x, c.a.y);
    other.setXY(c.b.x, c.b.y);
    EXPECT_EQ(Utils::ObjectAgainst(view, &other), c.overlap) << c.what;
    EXPECT_EQ(Utils::ObjectAgainst(&other, view), c.overlap) << c.what;
  }
  EXPECT_FALSE(Utils::ObjectAgainst(view, nullptr));
}

TEST_F(WorldUI, IsVisibleByTheMainCameraViewport) {
  auto& o = eng().createObject("thing");
  struct Case {
    const char* what;
    glm::vec3 at;
    int answer;
  };
  const std::vector<Case> cases{
      {"in front, inside", {0, 0, 10}, 1},
      {"outside to the side", {20, 0, 10}, 0},
      {"behind (mirrors inside)", {0, 0, -10}, 0},
      {"on the edge is outside", {0, 10, 10}, 0},
  };
  for (const auto& c : cases) {
    o.transform().setPosition(c.at);
    EXPECT_EQ(Utils::IsVisible(&o), c.answer) << c.what;
  }
  cam->setOrthographic(true);
  cam->setOrthographicSize(5);
  o.transform().setPosition({0, 0, -10});
  EXPECT_EQ(Utils::IsVisible(&o), 1) << "orthographic: behind counts";
  EXPECT_EQ(Utils::IsVisible(nullptr), -1);
  cam->setEnabled(false);
  EXPECT_EQ(Utils::IsVisible(&o), -1);
}

TEST_F(WorldUI, ReaderIsVisibleLooksAtMeshRenderersBelow) {
  auto& root = eng().createObject("prop");
  auto& part = eng().createObject("part");
  part.transform().setParent(&root.transform(), false);
  root.transform().setPosition({0, 0, 10});
  EXPECT_FALSE(Utils::ReaderIsVisible(&root)) << "no renderer";
  root.addComponent<engine::Renderer>().setLocalBounds(engine::Bounds({0, 0, 0}, {1, 1, 1}));
  EXPECT_FALSE(Utils::ReaderIsVisible(&root)) << "not a mesh renderer";
  auto& mesh = part.addComponent<engine::MeshRenderer>();
  mesh.setLocalBounds(engine::Bounds({0, 0, 0}, {1, 1, 1}));
  EXPECT_TRUE(Utils::ReaderIsVisible(&root));
  part.setActive(false);
  EXPECT_FALSE(Utils::ReaderIsVisible(&root));
  part.setActive(true);
  cam->setEnabled(false);
  EXPECT_FALSE(Utils::ReaderIsVisible(&root)) << "any camera will do, but there is none";
  gui::StageCamera::main();
  EXPECT_FALSE(Utils::ReaderIsVisible(&root)) << "the UI's camera does not see scene objects";
  EXPECT_FALSE(Utils::ReaderIsVisible(nullptr));
}

}  // namespace
