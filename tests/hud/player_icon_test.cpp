// The name tag over a courseware object element: placed one frame after it
// takes its target from the element (the target is set after the
// placement), sitting over the target although it lives inside its parked
// icon, shown exactly while the element's object is active (and, through
// the placement, only in front of the camera), "isSeletced" on page 1 for a
// green highlight only, offsetHeight taken from the box around the object
// and its children but never raising the tag, its name, its click line and
// its removal.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "IconsFixture.h"
#include "courseware/elements/ObjectElement.h"
#include "framework/ui/UIManager.h"
#include "hud/icons/IconVo.h"
#include "hud/icons/PLayerIcon.h"
#include "platform/gui/Controller.h"
#include "platform/gui/UIRuntime.h"
#include "ui/ViewCom/UI_PlayerIcon.h"

namespace {

using namespace icons_test;

class TagElement : public ObjectElement {
 public:
  explicit TagElement(std::string id) : ObjectElement(std::move(id)) {}
  int GetElementType() const override { return static_cast<int>(ElementType::Props); }
  std::string LayerName() const override { return "Props"; }
  void Load(int, CompleteCallback done, ProgressCallback) override {
    if (done) done(*this);
  }
};

class PlayerIconTest : public IconsFixture {
 protected:
  /// A tag for `element`, named `name`; the record's own target is left unset.
  PLayerIcon& tag(ObjectElement& element, const std::string& name = "Tom") {
    PLayerIcon& made = gui::UIRuntime::instance().adopt(std::make_unique<PLayerIcon>());
    vo = std::make_shared<IconVo>();
    vo->Id = "p1";
    vo->name = name;
    vo->ElementVo = &element;
    made.setData(vo);
    return made;
  }
  static ViewCom::UI_PlayerIcon& view(PLayerIcon& icon) { return *icon.UI_PlayerIcon.get(); }

  std::shared_ptr<IconVo> vo;
};

TEST_F(PlayerIconTest, TheTagMovesAFrameAfterItTakesItsTargetAndSitsOverIt) {
  TagElement element("e1");
  engine::SceneObject& first = target("first", worldAt(300, 700, 20));
  element.SetSceneObject(&first);
  PLayerIcon& icon = tag(element);
  EXPECT_EQ(icon.parent(), UIManager::Instance().world);
  EXPECT_EQ(view(icon).parent(), &icon);
  EXPECT_EQ(icon.name(), "PLayerIcon");
  EXPECT_FALSE(vo->target);
  const glm::vec2 made = onRoot(view(icon));

  frames(1);
  EXPECT_EQ(vo->target.get(), &first) << "the target comes from the element";
  EXPECT_TRUE(near2(onRoot(view(icon)), made)) << "but after this frame's placement";
  frames(1);
  EXPECT_TRUE(near2(onRoot(view(icon)), {300, 700})) << "over its target, though inside the parked icon";

  engine::SceneObject& second = target("second", worldAt(800, 1200, 20));
  element.SetSceneObject(&second);
  frames(1);
  EXPECT_TRUE(near2(onRoot(view(icon)), {300, 700})) << "one frame more over the old object";
  frames(1);
  EXPECT_TRUE(near2(onRoot(view(icon)), {800, 1200}));
}

TEST_F(PlayerIconTest, OffsetHeightIsTheEnclosingBoxHeightAndDoesNotRaiseTheTag) {
  struct Case {
    float bodyHeight;
    float childTop;      // the child's box reaches this high above the object
    float offsetHeight;
  };
  const std::vector<Case> cases{
      {0.1f, 0.0f, 0.1f},
      {114.0f, 0.0f, 114.0f},
      {2.0f, 5.0f, 6.0f},   // the box from -1 to the child's top at 5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bodyHeight);
    TagElement element("e");
    engine::SceneObject& body = target("body", worldAt(540, 960, 30), c.bodyHeight);
    if (c.childTop > 0) {
      engine::SceneObject& hat = eng().createObject("hat");
      hat.transform().setParent(&body.transform());
      hat.addComponent<engine::MeshRenderer>().setLocalBounds(engine::Bounds({0, c.childTop - 0.5f, 0}, {1, 1, 1}));
    }
    PLayerIcon& icon = tag(element);
    EXPECT_FLOAT_EQ(icon.offsetHeight, 2.4f) << "the element has no object yet";
    element.SetSceneObject(&body);
    icon.setData(vo);
    EXPECT_NEAR(icon.offsetHeight, c.offsetHeight, 1e-4);
    frames(2);
    EXPECT_TRUE(near2(onRoot(view(icon)), {540, 960})) << "on the object's own point, not raised";
    icon.destroy();
    eng().destroy(body);
    frames(1);
  }
}

TEST_F(PlayerIconTest, TheTagShowsWhileTheObjectIsActiveAndTheViewWhileInFront) {
  TagElement element("e1");
  engine::SceneObject& holder = eng().createObject("holder");
  engine::SceneObject& body = target("body", worldAt(540, 960, 20));
  body.transform().setParent(&holder.transform());
  element.SetSceneObject(&body);
  PLayerIcon& icon = tag(element);
  struct Step {
    const char* what;
    bool holderActive;
    bool bodyActive;
    glm::vec3 at;
    bool iconVisible;
    bool viewVisible;
  };
  const std::vector<Step> steps{
      {"active, in front", true, true, worldAt(540, 960, 20), true, true},
      {"object inactive", true, false, worldAt(540, 960, 20), false, true},
      {"active again", true, true, worldAt(540, 960, 20), true, true},
      {"its parent inactive", false, true, worldAt(540, 960, 20), false, true},
      {"active, behind the camera", true, true, {0, 0, -20}, true, false},
      {"inactive, behind the camera", true, false, {0, 0, -20}, false, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    holder.setActive(s.holderActive);
    body.setActive(s.bodyActive);
    body.transform().setPosition(s.at);
    frames(2);
    EXPECT_EQ(icon.visible(), s.iconVisible);
    EXPECT_EQ(view(icon).visible(), s.viewVisible);
  }

  eng().destroy(body);
  frames(2);
  EXPECT_FALSE(icon.visible()) << "an element without its object shows no tag";
}

TEST_F(PlayerIconTest, OnlyAGreenHighlightSelectsTheTag) {
  TagElement element("e1");
  element.SetSceneObject(&target("body", worldAt(540, 960, 20)));
  PLayerIcon& icon = tag(element);
  struct Case {
    HighlightMode mode;
    int page;
  };
  const std::vector<Case> cases{
      {HighlightMode::Green, 1}, {HighlightMode::Red, 0}, {HighlightMode::Green, 1}, {HighlightMode::None, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    element.SetHighlight(c.mode);
    frames(1);
    EXPECT_EQ(view(icon).isSeletced->selectedIndex(), c.page);
  }
}

TEST_F(PlayerIconTest, ItShowsTheNameLogsAClickAndGoesAwayWhole) {
  TagElement element("e1");
  engine::SceneObject& body = target("body", worldAt(540, 960, 20));
  element.SetSceneObject(&body);
  PLayerIcon& icon = tag(element, "Lily");
  EXPECT_EQ(view(icon).name->text(), "Lily");
  view(icon).dispatchClick();
  EXPECT_TRUE(log.contains("onCLick"));

  core::WeakRef<PLayerIcon> held(&icon);
  core::WeakRef<ViewCom::UI_PlayerIcon> heldView(&view(icon));
  Timer::Ptr timer = icon.timer;
  icon.destroy();
  EXPECT_TRUE(timer->isDone());
  EXPECT_EQ(UIManager::Instance().world->numChildren(), 0);
  frames(1);
  EXPECT_FALSE(held);
  EXPECT_FALSE(heldView);
}

}  // namespace
