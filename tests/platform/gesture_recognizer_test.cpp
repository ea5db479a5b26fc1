// The gesture stream over the UI root's touches: which touches open a drag,
// where its start point lands on the screen, that its release ends it
// wherever it lands, and listeners that are gone.

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Physics.h"
#include "platform/engine/SceneObject.h"
#include "platform/gui/GestureRecognizer.h"
#include "platform/gui/UIButton.h"
#include "platform/gui/UIElements.h"
#include "platform/gui/UIRoot.h"
#include "support/EngineTest.h"
#include "support/UITree.h"

namespace {

struct Seen {
  gui::GesturePhase phase;
  glm::vec2 start;
};

/// A scene component that listens the way game code does: bound to itself.
class GestureListener : public engine::Component {
 public:
  void onGesture(const gui::Gesture& gesture) { seen.push_back({gesture.phase, gesture.startPosition}); }
  std::vector<Seen> seen;
};

class GestureTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    gui::GestureRecognizer::instance().onGesture.add(
        core::Handler<const gui::Gesture&>([this](const gui::Gesture& g) { seen.push_back({g.phase, g.startPosition}); }));
  }
  gui::UIRoot& root() { return gui::UIRoot::inst(); }
  std::vector<gui::GesturePhase> phases() const {
    std::vector<gui::GesturePhase> out;
    for (const Seen& s : seen) out.push_back(s.phase);
    return out;
  }
  std::vector<Seen> seen;
};

using gui::GesturePhase;

TEST_F(GestureTest, AHeldTouchOnNothingIsADragFromTouchDownToRelease) {
  root().touchBegin({300, 500});
  ASSERT_EQ(phases(), std::vector{GesturePhase::Started}) << "no movement is needed: the child holds still";
  EXPECT_TRUE(gui::GestureRecognizer::instance().dragging());
  frames(60);
  root().touchMove({302, 499});
  root().touchMove({700, 1500});
  EXPECT_EQ(seen.size(), 1u) << "moving adds nothing";

  root().touchEnd({900, 100});
  ASSERT_EQ(phases(), (std::vector{GesturePhase::Started, GesturePhase::Ended}));
  EXPECT_EQ(seen[1].start, seen[0].start) << "the release carries where the touch began";
  EXPECT_FALSE(gui::GestureRecognizer::instance().dragging());

  root().touchEnd({900, 100});
  EXPECT_EQ(seen.size(), 2u) << "a release without a press is nothing";
}

TEST_F(GestureTest, TheStartPointIsInScreenPixelsFromTheBottomLeft) {
  struct Case {
    const char* what;
    glm::ivec2 screen, design;
    glm::vec2 stage, expected;
  };
  const Case cases[] = {
      {"design size on its own screen", {1080, 1920}, {1080, 1920}, {300, 500}, {300, 1420}},
      {"top-left corner", {1080, 1920}, {1080, 1920}, {0, 0}, {0, 1920}},
      {"a screen with half the pixels", {540, 960}, {1080, 1920}, {300, 500}, {150, 710}},
      {"a smaller design stretched over the screen", {1080, 1920}, {720, 1280}, {360, 320}, {540, 1440}},
      {"turned to landscape", {1920, 1080}, {1920, 1080}, {1900, 1000}, {1900, 80}},
  };
  for (const Case& c : cases) {
    eng().screen().setSize(c.screen.x, c.screen.y);
    root().setContentScaleFactor(c.design.x, c.design.y);
    seen.clear();
    root().tap(c.stage);
    ASSERT_EQ(seen.size(), 2u) << c.what;
    EXPECT_FLOAT_EQ(seen[0].start.x, c.expected.x) << c.what;
    EXPECT_FLOAT_EQ(seen[0].start.y, c.expected.y) << c.what;
  }
}

TEST_F(GestureTest, APressOnAScenePointGivesItsScreenPointAndTheRayBackToIt) {
  // The chain scene code relies on: a world point drawn at a stage point
  // (as world-anchored UI places it), pressed there, starts a drag at the
  // camera's screen point of it, and the ray through that meets the object.
  eng().screen().setSize(720, 1280);
  root().setContentScaleFactor(1080, 1920);
  auto& camObject = eng().createObject("cam");
  auto& cam = camObject.addComponent<engine::Camera>();
  camObject.transform().setPosition({1, 2, -6});
  camObject.transform().setEulerAngles({10, 15, 0});

  auto& monster = eng().createObject("monster");
  monster.setLayer(engine::Layers::nameToLayer("Animal"));
  monster.transform().setPosition({2, 1.5f, 3});
  monster.addComponent<engine::BoxCollider>().setLocalBox(engine::Bounds({0, 0, 0}, {1, 1, 1}));

  const glm::vec3 screen = cam.worldToScreenPoint(monster.transform().position());
  const glm::vec2 stage{screen.x * 1080 / 720, (1280 - screen.y) * 1920 / 1280};
  root().touchBegin(stage);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NEAR(seen[0].start.x, screen.x, 1e-3f);
  EXPECT_NEAR(seen[0].start.y, screen.y, 1e-3f);

  const engine::Ray ray = cam.screenPointToRay(seen[0].start);
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::raycast(ray.origin, ray.direction, 100,
                                       engine::Layers::maskOf(engine::Layers::nameToLayer("Animal")), hit));
  EXPECT_EQ(&hit.collider->sceneObject(), &monster);
  root().touchEnd(stage);
}

TEST_F(GestureTest, OnlyTouchesNoUIObjectTakesOpenADrag) {
  auto& layer = addUIObject(0, 0, 1080, 1920, nullptr, "layer");   // a plain container: not opaque
  auto& button = addUIObject<gui::UIButton>(100, 100, 200, 200, &layer, "button");
  auto& panel = addUIObject(600, 600, 300, 300, nullptr, "panel");
  panel.setOpaque(true);
  auto& listening = addUIObject(600, 1200, 300, 300, nullptr, "listening");
  listening.onTouchBegin().add(gui::EventHandler([](gui::EventContext&) {}));
  addUIObject<gui::UIImage>(0, 0, 300, 300, &listening, "icon");
  int clicks = 0;
  button.onClick().add(gui::EventHandler([&clicks](gui::EventContext&) { ++clicks; }));

  struct Case {
    const char* what;
    glm::vec2 at;
    bool drag;
  };
  const Case cases[] = {
      {"a button", {150, 150}, false},
      {"an opaque panel", {700, 700}, false},
      {"an image in a container that listens", {700, 1300}, false},
      {"the empty part of a layer", {500, 1000}, true},
  };
  for (const Case& c : cases) {
    seen.clear();
    root().tap(c.at);
    EXPECT_EQ(seen.size(), c.drag ? 2u : 0u) << c.what;
  }
  EXPECT_EQ(clicks, 1) << "the button still gets its own tap";

  // A drag that began on empty space ends over the button: the drag ends,
  // and the button, which never took the touch, is not clicked.
  seen.clear();
  root().touchBegin({500, 1000});
  root().touchEnd({150, 150});
  EXPECT_EQ(phases(), (std::vector{GesturePhase::Started, GesturePhase::Ended}));
  EXPECT_EQ(clicks, 1);

  // And the other way round: held on the button and released on empty space.
  seen.clear();
  root().touchBegin({150, 150});
  root().touchEnd({500, 1000});
  EXPECT_TRUE(seen.empty());
}

TEST_F(GestureTest, ADragThatScrollsStillEnds) {
  // The gap between a scrolling panel's rows is no object: the touch is a
  // drag for the scene and a scroll for the panel at once.
  auto& panel = addUIObject(0, 0, 400, 350, nullptr, "panel");
  panel.setOverflow(gui::Overflow::Scroll);
  addUIObject<gui::UIButton>(0, 0, 400, 100, &panel, "row");
  addUIObject<gui::UIButton>(0, 1000, 400, 100, &panel, "last row");
  root().touchBegin({200, 300});
  root().touchMove({200, 200});
  ASSERT_TRUE(root().dragging());
  EXPECT_GT(panel.scrollPosition().y, 0);
  root().touchEnd({200, 200});
  ASSERT_EQ(phases(), (std::vector{GesturePhase::Started, GesturePhase::Ended}));
  EXPECT_EQ(seen[1].start, seen[0].start);
}

TEST_F(GestureTest, OneDragAtATime) {
  root().touchBegin({500, 1000});
  root().touchBegin({800, 1800});   // a second begin with no release between
  root().touchEnd({800, 1800});
  ASSERT_EQ(phases(), (std::vector{GesturePhase::Started, GesturePhase::Ended}));
  EXPECT_EQ(seen[1].start, seen[0].start) << "the open drag keeps its start";

  // A listener that starts the next touch from inside the release is a new drag.
  seen.clear();
  bool again = true;
  gui::GestureRecognizer::instance().onGesture.add(core::Handler<const gui::Gesture&>([&](const gui::Gesture& g) {
    if (g.phase == GesturePhase::Ended && again) {
      again = false;
      root().touchBegin({10, 10});
    }
  }));
  root().touchBegin({500, 1000});
  root().touchEnd({500, 1000});
  EXPECT_EQ(phases(), (std::vector{GesturePhase::Started, GesturePhase::Ended, GesturePhase::Started}));
  EXPECT_TRUE(gui::GestureRecognizer::instance().dragging());
  root().touchEnd({10, 10});
}

TEST_F(GestureTest, ListenersBoundToAnObjectThatIsGoneAreSkipped) {
  auto& object = eng().createObject("listener");
  auto& listener = object.addComponent<GestureListener>();
  gui::GestureRecognizer::instance().onGesture.add(
      core::Handler<const gui::Gesture&>::bind(&listener, &GestureListener::onGesture));
  root().touchBegin({500, 1000});
  ASSERT_EQ(listener.seen.size(), 1u);

  // Gone while the drag is held: its release reaches only the living.
  eng().destroy(object);
  frames(1);
  root().touchEnd({500, 1000});
  EXPECT_EQ(phases(), (std::vector{GesturePhase::Started, GesturePhase::Ended}));
  root().tap({500, 1000});
  EXPECT_EQ(seen.size(), 4u);
}

}  // namespace
