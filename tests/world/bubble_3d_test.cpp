// The camera-facing 3D bubble: its overlay camera, a panel that shows the
// wrong item, the figure's stations, its drift around the station (and
// staying put with isStop), the per-frame facing 3 units ahead of the main
// camera, the figure's turn, Visible, destruction, and its lines.
//
// The scene is built here: an object with a world-space panel showing the
// package's DialoguePop2 and a figure below it, then the manager.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "framework/tasks/TaskService.h"
#include "framework/ui/UIManager.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/Camera.h"
#include "platform/engine/PoseMath.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIPanel.h"
#include "platform/gui/UIRoot.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/dialogue/Dialogue3DMgr.h"
#include "world/dialogue/Dialogue3DTask.h"

namespace {

const glm::vec3 kStation0{-2.5f, -1.25f, 3};
const glm::vec3 kStation1{-2.5f, -2.8f, 3};

// Each test calls build() for the scene and then frames() to let the manager run. Several checks
// read the manager's own members, such as m_driftTimer and m_camera, so renaming those breaks the
// tests.
class Bubble3DTest : public EngineTest {
 protected:
  // The package and the class bindings have to be in place before build() sets the panel's source,
  // since the manager looks for a panel UI of the bound type UI_DialoguePop2.
  void SetUp() override {
    EngineTest::SetUp();
    engine::AppEnvironment::setPersistentDataPath(data.path());
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
    mainCamera = &eng().createObject("Main Camera");
    mainCamera->setTag("MainCamera");
    mainCamera->addComponent<engine::Camera>();
  }

  /// The bubble's object with its panel (showing `item`) and figure; the manager when `withMgr`.
  void build(const std::string& item = "DialoguePop2", bool withMgr = true) {
    holder = &eng().createObject("Bubble3D");
    panel = &holder->addComponent<gui::UIPanel>();
    ASSERT_TRUE(panel->setSource("ViewCom", item));
    sprite = &eng().createObject("Sprite");
    sprite->transform().setParent(&holder->transform());
    if (withMgr) attach();
  }
  // The figure is handed over only after the component has been added, so no frame may run between
  // these two lines. It is kept apart from build() so that a test can move the figure before the
  // manager exists.
  void attach() {
    mgr = &holder->addComponent<Dialogue3DMgr>();
    mgr->Sprite = sprite;
  }
  glm::vec3 figureAt() const { return sprite->transform().localPosition(); }
  // Gives null once the camera is gone, so callers assert on the result before they use it.
  engine::SceneObject* overlayObject() {
    engine::Camera* camera = mgr->m_camera.get();
    return camera ? &camera->sceneObject() : nullptr;
  }

  TempFolder data;
  engine::SceneObject* mainCamera = nullptr;
  engine::SceneObject* holder = nullptr;
  engine::SceneObject* sprite = nullptr;
  gui::UIPanel* panel = nullptr;
  Dialogue3DMgr* mgr = nullptr;
};

TEST_F(Bubble3DTest, FirstFrameMakesTheOverlayCameraForTheBubbleAndHidesIt) {
  build();
  EXPECT_EQ(&Dialogue3DMgr::Instance(), mgr) << "the scene's object is the singleton";
  EXPECT_EQ(Dialogue3DMgr::MonoSingletionName, "Bubble3D");
  frames(1);
  engine::SceneObject* object = overlayObject();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->name(), "Camera");
  engine::Camera* camera = object->getComponent<engine::Camera>();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->clearFlags(), engine::CameraClearFlags::DepthOnly);
  // One bit only: the overlay camera draws layer 22 and nothing else, while DepthOnly keeps the
  // picture already drawn beneath it.
  EXPECT_EQ(camera->cullingMask(), 1u << 22);
  EXPECT_FLOAT_EQ(camera->depth(), 20);
  EXPECT_EQ(panel->renderCamera(), camera);
  EXPECT_FALSE(object->activeSelf()) << "hidden until shown";
  ASSERT_NE(mgr->UI_DialoguePop2.get(), nullptr);
  EXPECT_EQ(mgr->UI_DialoguePop2.get(), panel->ui());
  EXPECT_NE(mgr->m_driftTimer, nullptr);

  mgr->Visible(true);
  EXPECT_TRUE(object->activeSelf());
  mgr->Visible(false);
  EXPECT_FALSE(object->activeSelf());

  ViewCom::UI_DialoguePop2& pop = *mgr->UI_DialoguePop2.get();
  // The first page comes round again at the end, so the switch is checked in both directions:
  // opaque has to go on with the shown page and off again with the hidden one.
  for (const char* page : {"隐藏", "显示", "隐藏"}) {
    pop.c1->setSelectedPage(page);
    EXPECT_EQ(pop.opaque(), std::string(page) == "显示") << page;
  }
}

// Pins the order of the manager's setup. The camera object is made first, then the item check
// fails, so the steps after it (timer, station, hiding the camera) must leave no trace.
TEST_F(Bubble3DTest, APanelShowingAnotherItemFailsBeforeTimerStationAndCameraState) {
  build("DialoguePop");
  frames(1);
  EXPECT_TRUE(log.containsPart("UI_DialoguePop2"));
  EXPECT_EQ(mgr->UI_DialoguePop2.get(), nullptr);
  EXPECT_EQ(mgr->m_driftTimer, nullptr);
  // Zero is the untouched starting value. Station 0 has no zero coordinate, so a station set by
  // mistake would show here.
  EXPECT_EQ(mgr->CurrentLocalPos, glm::vec3(0.0f));
  EXPECT_EQ(figureAt(), glm::vec3(0.0f));
  ASSERT_NE(overlayObject(), nullptr);
  EXPECT_TRUE(overlayObject()->activeSelf()) << "the camera's state was not set";
}

TEST_F(Bubble3DTest, StationsByIndex) {
  build();
  frames(1);
  EXPECT_EQ(mgr->CurrentLocalPos, kStation0) << "station 0 at first";
  struct Case {
    int index;
    glm::vec3 station;
  };
  // Indexes 1 and 2 give station 1, while 0 and -1 give station 0, so an index outside the pair
  // still picks a station. Beginning with 1 makes the first call a real change from the station
  // set at startup.
  for (const Case& c : {Case{1, kStation1}, Case{2, kStation1}, Case{0, kStation0}, Case{-1, kStation0}}) {
    mgr->SetSpriteLocalPos(c.index);
    EXPECT_EQ(mgr->CurrentLocalPos, c.station) << c.index;
  }
}

// Runs 900 frames, 30 seconds at 30 frames a second, and changes the station halfway. Frames 450
// to 660 go unchecked, which leaves the figure 7 seconds to come over to the new station.
TEST_F(Bubble3DTest, TheFigureDriftsAroundItsStationEveryThreeSeconds) {
  build();
  frames(1);
  std::vector<glm::vec3> seen;
  for (int frame = 0; frame < 30 * 30; ++frame) {
    if (frame == 15 * 30) mgr->SetSpriteLocalPos(1);
    const glm::vec3 station = frame < 15 * 30 ? kStation0 : kStation1;
    const glm::vec3 at = figureAt();
    // After the station changes, the figure takes its next drift to come over.
    if (frame < 15 * 30 || frame > 22 * 30) {
      // A drift point lies at most 0.5 from the station in x and in y, with z unchanged. The extra
      // 1e-4 only absorbs float rounding.
      ASSERT_LE(std::abs(at.x - station.x), 0.5f + 1e-4f) << frame;
      ASSERT_LE(std::abs(at.y - station.y), 0.5f + 1e-4f) << frame;
      ASSERT_FLOAT_EQ(at.z, station.z) << frame;
    }
    // Counts positions that differ from the last one kept by more than 0.001, so the steps of a
    // single glide count too. The total proves movement, not a number of separate drift points.
    if (seen.empty() || glm::distance(seen.back(), at) > 1e-3f) seen.push_back(at);
    frames(1);
  }
  EXPECT_GT(seen.size(), 10u) << "it moves";
}

TEST_F(Bubble3DTest, WithIsStopTheFigureGlidesToItsStationAndStays) {
  build("DialoguePop2", false);
  // Putting the figure at the station's depth before the manager exists leaves only x and y to
  // cover: sqrt(2.5² + 1.25²) is about 2.8 units, hence 5.6 seconds. From the origin, z would add
  // 3 and the glide would outlast the 6 seconds run below.
  sprite->transform().setLocalPosition({0, 0, 3});
  attach();
  mgr->isStop = true;
  frames(1);
  // Set at a drift point at once, then gliding to the station for twice the distance it was set from (5.6 s).
  frames(6 * 30);
  EXPECT_LT(glm::distance(figureAt(), kStation0), 1e-4f);
  frames(10 * 30);
  EXPECT_LT(glm::distance(figureAt(), kStation0), 1e-4f) << "no drift";

  mgr->SetSpriteLocalPos(1);   // 1.55 units away: 3.1 seconds
  // Checked from both sides of 3.1 seconds: after 90 frames (3.0 s) the figure must still be short
  // of the station, and 10 frames later (3.33 s) it must have arrived.
  frames(3 * 30);
  EXPECT_GT(glm::distance(figureAt(), kStation1), 0.01f);
  frames(10);
  EXPECT_LT(glm::distance(figureAt(), kStation1), 1e-4f);
}

TEST_F(Bubble3DTest, EveryFrameTheBubbleStandsThreeUnitsAheadFacingAsTheCameraFaces) {
  build();
  frames(1);
  struct Case {
    glm::vec3 position;
    glm::vec3 euler;
  };
  // In the second case the camera at (1, 2, 3) is turned 90 degrees about y and looks along +X, so
  // the bubble belongs at (4, 2, 3). The third case mixes pitch and yaw, which an offset along one
  // fixed axis would not satisfy.
  for (const Case& c : {Case{{0, 0, 0}, {0, 0, 0}}, Case{{1, 2, 3}, {0, 90, 0}}, Case{{-4, 1, 0}, {30, 200, 0}}}) {
    mainCamera->transform().setPosition(c.position);
    mainCamera->transform().setRotation(glm::quat(glm::radians(c.euler)));
    frames(1);
    const engine::Transform& cam = mainCamera->transform();
    EXPECT_LT(glm::distance(holder->transform().position(), cam.position() + 3.0f * cam.forward()), 1e-4f);
    EXPECT_LT(engine::angleBetween(holder->transform().rotation(), cam.rotation()), 0.01f);
  }
}

TEST_F(Bubble3DTest, TheFigureTurnsTowardsTheCameraOrAwayWithReversal) {
  for (bool reversal : {false, true}) {
    SCOPED_TRACE(reversal ? "reversal" : "towards");
    build();
    mgr->reversal = reversal;
    mgr->isStop = true;
    mainCamera->transform().setPosition({0, 0, -10});
    // Here the figure starts at the origin, so z counts as well: sqrt(2.5² + 1.25² + 3²) is 4.1
    // units, and twice that is 8.2 seconds.
    frames(12 * 30);   // the glide to the station ends after 8.2 s
    const glm::vec3 toCamera = glm::normalize(mainCamera->transform().position() - sprite->transform().position());
    const float facing = glm::dot(sprite->transform().forward(), toCamera);
    // The dot product is the cosine between the figure's forward and the way to the camera. The
    // figure stands to one side, about 2.5 across, 1.25 down and 6 ahead of the camera, so facing
    // straight back along z would give only about 0.91 and fail.
    EXPECT_NEAR(facing, reversal ? -1.0f : 1.0f, 1e-3f);
    // The old bubble has to be gone before the next round builds another, because the manager is a
    // singleton and the object's name is reused.
    engine::destroy(*holder);
    frames(1);
  }
}

TEST_F(Bubble3DTest, DestroyingTheManagerTakesItsCameraAndObjectDown) {
  build();
  frames(1);
  // Taken before the destruction, since the overlay can no longer be reached through mgr
  // afterwards. Only the component is destroyed below, yet both the overlay and the bubble's own
  // object must go with it.
  core::WeakRef<engine::SceneObject> overlay(overlayObject());
  ASSERT_TRUE(overlay);
  engine::destroy(*mgr);
  frames(2);
  EXPECT_FALSE(overlay);
  EXPECT_EQ(eng().find("Bubble3D"), nullptr);
}

TEST_F(Bubble3DTest, ALineShowsTheBubbleItselfAndEndsAtATouch) {
  build();
  frames(1);
  ViewCom::UI_DialoguePop2& pop = *mgr->UI_DialoguePop2.get();
  pop.setVisible(false);
  auto hold = std::make_shared<TaskBase>();
  // While this plain task is the running one, the line from mgr->Start has to wait its turn. That
  // separates what Start does at once from what the line does when it begins.
  hold->start();
  int called = 0;
  mgr->Start("apple", [&] { ++called; });
  EXPECT_FALSE(pop.visible()) << "Start leaves visibility alone";
  hold->exit();
  EXPECT_TRUE(pop.visible()) << "the line shows it";
  EXPECT_EQ(pop.c1->selectedPage(), "显示");
  EXPECT_EQ(pop.Content->text(), "apple");
  gui::UIRoot::inst().touchBegin({5, 5});
  EXPECT_EQ(pop.c1->selectedPage(), "隐藏");
  EXPECT_EQ(called, 1);
  frames(5);
}

TEST_F(Bubble3DTest, ABubbleLeavingTheStageLogsAndEndsTheLine) {
  ViewCom::UI_DialoguePop2* pop = ViewCom::UI_DialoguePop2::CreateInstance();
  ASSERT_NE(pop, nullptr);
  UIManager::Instance().add(pop, EUIDepth::top);
  auto task = Dialogue3DTask::Create("banana", pop);
  task->start();
  // Leaving the stage alone must end the line and free the service's running slot, with no touch
  // and no manager involved. The bubble still exists after this, so the test disposes of it
  // itself.
  UIManager::Instance().remove(pop);
  EXPECT_TRUE(log.contains("onRemovedFromStage--->banana"));
  EXPECT_TRUE(task->IsExit);
  EXPECT_EQ(TaskService::Instance().task, nullptr);
  pop->dispose();
  frames(5);
}

}  // namespace
