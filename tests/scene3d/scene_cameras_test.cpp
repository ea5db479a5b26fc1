// Cameras: their order, rects, poses from virtual cameras, target
// textures, and the highlight outline a camera may draw.

#include "SceneFixture.h"
#include "platform/engine/CameraBrain.h"
#include "platform/engine/HighlightEffect.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/VirtualCamera.h"
#include "platform/gui/Stage.h"

namespace {

class SceneCamerasTest : public SceneTest {};

// The camera of lower depth draws first and the higher one paints over it. With depths 0 and 1 the
// right half ends blue; with 1 and 0 the full camera comes last and covers it in red.
TEST_F(SceneCamerasTest, CamerasDrawInDepthOrderIntoTheirRects) {
  const engine::Color32 red{255, 0, 0, 255}, blue{0, 0, 255, 255};
  struct Case {
    const char* what;
    float fullDepth, rightDepth;
    engine::Color32 left, right;
  } cases[] = {
      {"the right half over the whole", 0, 1, red, blue},
      {"the whole over the right half", 1, 0, red, red},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Camera& full = camera({0, 0, 0}, {1, 0, 0, 1}, "Full");
    full.setDepth(c.fullDepth);
    engine::Camera& right = camera({0, 0, 0}, {0, 0, 1, 1}, "Right");
    right.setDepth(c.rightDepth);
    // The rect is in fractions of the screen: x 0.5 and width 0.5 are columns 80 to 159 of 160.
    // Column 10 therefore belongs to the full camera alone, and column 150 to both.
    right.setRect({0.5f, 0, 0.5f, 1});
    render();
    EXPECT_EQ(pixel(10, 60), c.left);
    EXPECT_EQ(pixel(150, 60), c.right);
    EXPECT_EQ(renderer().lastStats().cameras, 2);
    // Both cameras go before the next case, or its count would be 4 instead of 2 and the old pair
    // would draw too.
    eng().destroyImmediate(full.sceneObject());
    eng().destroyImmediate(right.sceneObject());
  }
}

TEST_F(SceneCamerasTest, ClearFlagsDecideWhatACameraOverLeavesOfTheOneUnder) {
  struct Case {
    const char* what;
    engine::CameraClearFlags flags;
    bool boxUnderShows;
  } cases[] = {
      {"solid colour", engine::CameraClearFlags::SolidColor, false},
      {"depth only", engine::CameraClearFlags::DepthOnly, true},
      {"nothing", engine::CameraClearFlags::Nothing, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Camera& under = camera({0, 0, 0}, {0, 0, 0, 1}, "Under");
    // The lower camera sees only layer 3, where the box is, and the upper one only layer 4. White
    // in the centre can thus only be left over from the lower camera's drawing.
    under.setCullingMask(engine::Layers::maskOf(3));
    engine::Camera& over = camera({0, 0, 0}, {0, 1, 0, 1}, "Over");
    over.setDepth(1);
    over.setCullingMask(engine::Layers::maskOf(4));
    over.setClearFlags(c.flags);
    engine::MeshRenderer& r = box({0, 0, 4}, {1, 1, 1, 1}, "Unlit/Color");
    r.sceneObject().setLayer(3);
    render();
    // Green is the upper camera's background, so it appears only when that camera clears colour.
    // With the other two flags the box's white must survive.
    EXPECT_EQ(pixel(kWidth / 2, kHeight / 2), c.boxUnderShows ? (engine::Color32{255, 255, 255, 255})
                                                              : (engine::Color32{0, 255, 0, 255}));
    for (auto* o : {&under.sceneObject(), &over.sceneObject(), &r.sceneObject()}) eng().destroyImmediate(*o);
  }
}

TEST_F(SceneCamerasTest, TheStageCameraOfTheUiLeavesTheScenesCamerasPicture) {
  // The UI's camera exists as soon as any screen is shown; made after the
  // scene's camera at the same depth, it draws over it and must not clear
  // away what that camera drew.
  engine::Camera& scene = camera({0, 0, 0}, {0, 0, 1, 1});
  engine::MeshRenderer& r = box({0, 0, 4}, {1, 1, 1, 1}, "Unlit/Color");
  engine::Camera& stage = gui::StageCamera::main();
  // The test is about a tie in depth. If the depths differed, the pixels below would say nothing
  // about it, so the test stops here.
  ASSERT_EQ(stage.depth(), scene.depth());
  render();
  EXPECT_EQ(renderer().lastStats().cameras, 2);
  EXPECT_EQ(pixel(kWidth / 2, kHeight / 2), (engine::Color32{255, 255, 255, 255})) << "the box";
  // The corner lies outside the box, so it shows that the background survives too, not just the
  // drawn object.
  EXPECT_EQ(pixel(5, 5), (engine::Color32{0, 0, 255, 255})) << "the scene camera's background";
  eng().destroyImmediate(r.sceneObject());
}

TEST_F(SceneCamerasTest, WhatNoCameraClearsStartsEachFrameTransparent) {
  // The picture is cleared before the cameras only when the first one does
  // not clear all of it; last frame's box must never show through.
  const engine::Color32 none{0, 0, 0, 0}, green{0, 255, 0, 255}, white{255, 255, 255, 255};
  struct Case {
    const char* what;
    engine::CameraClearFlags flags;
    engine::ViewportRect rect;
    engine::Color32 whereTheBoxWas;
  } cases[] = {
      {"a whole view clearing only depth", engine::CameraClearFlags::DepthOnly, {0, 0, 1, 1}, none},
      {"a whole view clearing nothing", engine::CameraClearFlags::Nothing, {0, 0, 1, 1}, none},
      {"a half view clearing its colour", engine::CameraClearFlags::SolidColor, {0.5f, 0, 0.5f, 1}, none},
      {"a whole view clearing its colour", engine::CameraClearFlags::SolidColor, {0, 0, 1, 1}, green},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Camera& cam = camera({0, 0, 0}, {0, 1, 0, 1});
    cam.setClearFlags(c.flags);
    cam.setRect(c.rect);
    // With size 3 at z 2 the front face is at z 0.5 and reaches 1.5 to each side, which is enough
    // to cover column 10.
    engine::MeshRenderer& r = box({0, 0, 2}, {1, 1, 1, 1}, "Unlit/Color", glm::vec3(3.0f));
    render();
    // For the half view, column 10 lies left of its rect, which starts at column 80, so it is
    // transparent from the first frame on. Alpha 0 in `none` tells an empty picture from a black
    // background.
    EXPECT_EQ(pixel(10, 60), c.rect.x > 0 ? none : white) << "the box covers the left of the view";
    r.transform().setPosition({0, 0, -5});   // behind the camera
    // The second frame uses the same renderer and camera, so white at column 10 could only be the
    // first frame's box. Where the camera leaves that column uncleared, the renderer has to clear
    // it.
    render();
    EXPECT_EQ(pixel(10, 60), c.whereTheBoxWas);
    for (auto* o : {&cam.sceneObject(), &r.sceneObject()}) eng().destroyImmediate(*o);
  }
}

TEST_F(SceneCamerasTest, TheSkyMaterialsColourClearsASkyboxCamera) {
  engine::Camera& cam = camera({0, 0, 0}, {0, 0, 1, 1});
  cam.setClearFlags(engine::CameraClearFlags::Skybox);
  render();
  // A Skybox camera without a sky material acts like a solid colour one.
  EXPECT_EQ(pixel(5, 5), (engine::Color32{0, 0, 255, 255})) << "no sky: the background colour";
  auto sky = std::make_shared<engine::Material>("Skybox/Procedural");
  sky->color = {1, 1, 0, 1};
  // The sky is global state in RenderSettings, not a property of the camera; the camera is
  // unchanged between the two renders.
  engine::RenderSettings::setSkybox(sky);
  render();
  EXPECT_EQ(pixel(5, 5), (engine::Color32{255, 255, 0, 255}));
}

TEST_F(SceneCamerasTest, ALiveVirtualCameraMovesTheView) {
  engine::Camera& cam = camera();
  // The brain makes this camera follow the live virtual camera; the test does not move the camera
  // itself.
  cam.sceneObject().addComponent<engine::CameraBrain>();
  box({0, 0, 5}, {1, 1, 1, 1}, "Unlit/Color");
  auto& left = eng().createObject("Left");
  left.transform().setPosition({-3, 0, 0});
  auto& leftCam = left.addComponent<engine::VirtualCamera>();
  auto& right = eng().createObject("Right");
  right.transform().setPosition({3, 0, 0});
  auto& rightCam = right.addComponent<engine::VirtualCamera>();
  const engine::Color32 white{255, 255, 255, 255};
  struct Case {
    const char* what;
    engine::VirtualCamera* live;
    bool boxOnTheRight;
  } cases[] = {{"from the left", &leftCam, true}, {"from the right", &rightCam, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::VirtualCamera::setSolo(c.live);
    // A frame has to run between choosing the live camera and rendering, so that the brain can
    // pass the new pose on to the real camera.
    frames(1);
    render();
    writePicture(std::string("virtual camera ") + c.what);
    // Seen from 3 units aside, the box is near the far edge of the view.
    EXPECT_EQ(pixel(c.boxOnTheRight ? 148 : 11, 60), white);
    // Columns 11 and 148 mirror each other about the middle of the 160. A view from the wrong side
    // fails here, and one still at the origin, with the box in the middle, fails at column 80.
    EXPECT_NE(pixel(c.boxOnTheRight ? 11 : 148, 60), white);
    EXPECT_NE(pixel(80, 60), white);
  }
  // Solo is set through a static call, so it is cleared before the virtual cameras it may point to
  // are gone.
  engine::VirtualCamera::setSolo(nullptr);
}

TEST_F(SceneCamerasTest, RenderingACameraIntoItsTargetDrawsTheSceneThroughTheInstalledRenderer) {
  engine::Camera& cam = camera({0, 0, 0}, {0, 0, 1, 1});
  auto target = std::make_shared<engine::RenderTexture>(40, 30, 24);
  cam.setTargetTexture(target);
  box({0, 0, 4}, {1, 0, 0, 1}, "Unlit/Color");
  // From here on cam.render() goes through this renderer; otherwise it would only fill the target
  // with the clear colour.
  renderer().installAsCameraRenderer();
  cam.render();
  auto picture = target->readPixels();
  // (20, 15) is the middle of the 40 x 30 target, where the box stands.
  EXPECT_EQ(pixelOf(*picture, 20, 15), (engine::Color32{255, 0, 0, 255})) << "the box";
  EXPECT_EQ(pixelOf(*picture, 1, 1), (engine::Color32{0, 0, 255, 255})) << "the background";
  render();
  EXPECT_EQ(renderer().lastStats().cameras, 0) << "a camera with a target is not a screen camera";

  // Without a renderer, a render is the plain clear-colour fill again.
  cam.setBackgroundColor({0, 1, 0, 1});
  // Destroying the renderer must also uninstall it, since the next cam.render() may not call into
  // it any more.
  destroyRenderer();
  cam.render();
  // The box is still in the scene, so green in the middle means that no objects were drawn. Red or
  // blue would be left from the earlier picture.
  EXPECT_EQ(pixelOf(*target->readPixels(), 20, 15), (engine::Color32{0, 255, 0, 255}));
}

TEST_F(SceneCamerasTest, AHighlightedObjectGetsAnOutlineOnlyFromACameraThatDrawsHighlights) {
  const engine::Color32 background{0, 0, 0, 255}, yellow{255, 255, 0, 255};
  for (bool cameraDrawsHighlights : {true, false}) {
    SCOPED_TRACE(cameraDrawsHighlights ? "a highlighting camera" : "a plain camera");
    engine::Camera& cam = camera();
    // The outline takes two parts: an effect on the object and this component on the camera. The
    // loop leaves out the second.
    if (cameraDrawsHighlights) cam.sceneObject().addComponent<engine::HighlightEffectRenderer>();
    auto& parent = eng().createObject("Parent");
    parent.addComponent<engine::HighlightEffect>().setConstantHighlight({1, 1, 0, 1});
    engine::MeshRenderer& part = box({0, 0, 5}, {0.5f, 0.5f, 0.5f, 1}, "Unlit/Color");
    // The box is attached after the highlight was set on its parent, which has no renderer of its
    // own. The outline must therefore come from the hierarchy as it stands at drawing time.
    part.transform().setParent(&parent.transform());
    engine::MeshRenderer& other = box({2.5f, 0, 5}, {0.5f, 0.5f, 0.5f, 1}, "Unlit/Color", glm::vec3(1), "Other");
    render();
    writePicture(cameraDrawsHighlights ? "highlight on" : "highlight off");
    // A pixel or two right of the child's edge, and right of the other box's.
    const glm::vec3 edge = cam.worldToScreenPoint({0.5f, 0, 4.5f});
    // The front face is nearer, so its edge projects farthest out: x is 2.5 + 0.5 = 3.0 and z is 5
    // - 0.5 = 4.5.
    const glm::vec3 otherEdge = cam.worldToScreenPoint({3.0f, 0, 4.5f});
    EXPECT_EQ(pixel(static_cast<int>(edge.x) + 2, static_cast<int>(edge.y)),
              cameraDrawsHighlights ? yellow : background);
    EXPECT_EQ(pixel(static_cast<int>(otherEdge.x) + 2, static_cast<int>(otherEdge.y)), background)
        << "the other box is not highlighted";
    // Three pixels inside the edge the outline must not cover the box. Its 0.5 grey is 127.5 of
    // 255, stored as 128.
    EXPECT_EQ(pixel(static_cast<int>(edge.x) - 3, static_cast<int>(edge.y)), (engine::Color32{128, 128, 128, 255}))
        << "the object itself keeps its colour";
    // The highlighted box is not listed because it is destroyed along with its parent.
    for (auto* o : {&cam.sceneObject(), &parent, &other.sceneObject()}) eng().destroyImmediate(*o);
  }
}

}  // namespace
