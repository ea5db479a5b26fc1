// The task bubbles kept by IconMgr: one TaskIcon per task record of its
// store (a held Id makes none, removal destroys it, destroying the manager
// removes them all and leaves the store), each following the target of its
// own record over the main camera: placed on its target's screen point,
// hidden behind the camera, shrinking to nothing 50 units away, still
// without a main camera, following a new target once the store refreshes.
// Records of another class are refused with a line naming their class.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "IconsFixture.h"
#include "framework/ui/UIManager.h"
#include "hud/icons/IconMgr.h"
#include "hud/icons/IconVo.h"
#include "hud/icons/TaskIcon.h"
#include "hud/icons/TaskIconVo.h"
#include "ui/ViewCom/UI_TaskPop.h"

namespace {

using namespace icons_test;

class OtherRecord : public IData {};

class TaskIcons : public IconsFixture {
 protected:
  static std::shared_ptr<TaskIconVo> record(const std::string& id, engine::SceneObject* at) {
    auto vo = std::make_shared<TaskIconVo>();
    vo->Id = id;
    vo->target = at;
    return vo;
  }
  static TaskIcon* icon(const std::string& id) {
    return dynamic_cast<TaskIcon*>(IconMgr::Instance().TaskCoving->view(id));
  }
  static ViewCom::UI_TaskPop* pop(const std::string& id) {
    TaskIcon* i = icon(id);
    return i ? i->UI_TaskPop.get() : nullptr;
  }
  /// The live bubbles on the world layer.
  static int bubbles() {
    int n = 0;
    for (gui::UIObject* child : UIManager::Instance().world->children())
      if (dynamic_cast<ViewCom::UI_TaskPop*>(child) && !child->isDisposed()) ++n;
    return n;
  }
};

TEST_F(TaskIcons, ABubbleSitsOnItsTargetHiddenBehindTheCameraAndGoneAt50) {
  struct Case {
    const char* what;
    glm::vec2 at;      // the root point of the target
    float range;       // its distance from the camera; negative: behind it
    float scale;
    bool visible;
  };
  const std::vector<Case> cases{
      {"half way", {300, 700}, 25, 0.5f, true},
      {"near", {540, 960}, 10, 0.8f, true},
      {"at the distance", {800, 400}, 50, 0.0f, true},
      {"beyond it", {540, 960}, 80, 0.0f, true},
      {"behind the camera", {540, 960}, -10, 0.8f, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string id = "task" + std::to_string(n++);
    const glm::vec3 ray = glm::normalize(worldAt(c.at.x, c.at.y, 1));
    IconMgr::Instance().AddIcon(record(id, &target(id, ray * c.range)));
    frames(2);
    ViewCom::UI_TaskPop* view = pop(id);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parent(), UIManager::Instance().world);
    EXPECT_EQ(icon(id)->name(), "TaskIcon");
    EXPECT_NEAR(view->scaleX(), c.scale, 1e-3);
    EXPECT_NEAR(view->scaleY(), c.scale, 1e-3);
    EXPECT_EQ(view->visible(), c.visible);
    if (c.visible) {
      EXPECT_TRUE(near2(onRoot(*view), c.at));
    }
  }
}

TEST_F(TaskIcons, ABubbleFollowsItsRecordsTargetAndStandsStillWithoutAMainCamera) {
  engine::SceneObject& first = target("first", worldAt(200, 300, 20));
  engine::SceneObject& second = target("second", worldAt(900, 1500, 20));
  IconMgr::Instance().AddIcon(record("t", &first));
  frames(2);
  EXPECT_TRUE(near2(onRoot(*pop("t")), {200, 300}));

  first.transform().setPosition(worldAt(400, 500, 20));
  frames(1);
  EXPECT_TRUE(near2(onRoot(*pop("t")), {400, 500})) << "it follows every frame";

  camera->setEnabled(false);
  first.transform().setPosition(worldAt(700, 800, 40));
  frames(3);
  EXPECT_TRUE(near2(onRoot(*pop("t")), {400, 500})) << "no main camera: it stays";
  camera->setEnabled(true);
  frames(1);
  EXPECT_TRUE(near2(onRoot(*pop("t")), {700, 800}));

  // The store's record now names another target; the bubble takes it at the refresh.
  IconMgr::Instance().TaskDicProvide->update(record("t", &second));
  frames(1);
  EXPECT_TRUE(near2(onRoot(*pop("t")), {700, 800})) << "an update alone tells no view";
  IconMgr::Instance().TaskDicProvide->refresh();
  frames(1);
  EXPECT_TRUE(near2(onRoot(*pop("t")), {900, 1500}));

  eng().destroy(second);
  frames(2);
  EXPECT_TRUE(near2(onRoot(*pop("t")), {900, 1500})) << "a destroyed target leaves the bubble where it was";
}

TEST_F(TaskIcons, OneBubblePerRecordRemovedWithItsRecordAndAllWithTheManager) {
  IconMgr& mgr = IconMgr::Instance();
  EXPECT_EQ(mgr.sceneObject().name(), "IconMgr");
  engine::SceneObject& at = target("at", worldAt(540, 960, 10));

  mgr.AddIcon(record("a", &at));
  mgr.AddIcon(record("a", nullptr));   // a held Id: the store ignores it
  mgr.AddIcon(record("b", &at));
  EXPECT_EQ(bubbles(), 2);
  EXPECT_EQ(mgr.TaskCoving->viewCount(), 2u);
  frames(2);
  EXPECT_TRUE(near2(onRoot(*pop("a")), {540, 960})) << "the first record of an Id stays";

  ViewCom::UI_TaskPop* removed = pop("a");
  core::WeakRef<TaskIcon> removedIcon(icon("a"));
  mgr.RemoveIcon(record("a", nullptr));   // by Id: another record of the same Id will do
  EXPECT_TRUE(removed->isDisposed());
  EXPECT_EQ(bubbles(), 1);
  EXPECT_EQ(icon("a"), nullptr);
  frames(1);
  EXPECT_FALSE(removedIcon) << "the icon is freed with its bubble";
  mgr.RemoveIcon(record("a", nullptr));   // no longer held: nothing
  EXPECT_EQ(bubbles(), 1);

  std::shared_ptr<DicProvide> store = mgr.TaskDicProvide;
  eng().destroy(mgr.sceneObject());
  frames(1);
  EXPECT_EQ(bubbles(), 0);
  EXPECT_EQ(store->getKeys(), std::vector<std::string>{"b"}) << "the store is left as it is";
}

TEST_F(TaskIcons, RecordsOfAnotherClassAreRefusedByTheirClassName) {
  IconMgr& mgr = IconMgr::Instance();
  auto other = std::make_shared<IconVo>();
  other->Id = "x";
  auto local = std::make_shared<OtherRecord>();
  local->Id = "y";

  mgr.AddIcon(other);
  mgr.RemoveIcon(other);
  mgr.AddIcon(local);
  EXPECT_EQ(log.count("IconVothis type is not DicProvide"), 2u);
  EXPECT_TRUE(log.contains("OtherRecordthis type is not DicProvide")) << "no namespace of the compiler's making";
  EXPECT_TRUE(mgr.TaskDicProvide->getKeys().empty());
  EXPECT_EQ(bubbles(), 0);
}

}  // namespace
