// The fixed stack of UI layers: their order and names on the root, adding
// on top of a layer or of the root, the refusal of objects that already
// have a parent, showing and hiding a layer, emptying a layer and
// detaching an object without disposing it.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/ui/UIManager.h"
#include "platform/gui/UIButton.h"
#include "platform/gui/UIElements.h"
#include "platform/gui/UIRoot.h"
#include "platform/gui/UIRuntime.h"
#include "support/EngineTest.h"

namespace {

class UILayersTest : public EngineTest {
 protected:
  UIManager& layers() { return UIManager::Instance(); }
  gui::UIRoot& root() { return gui::UIRoot::inst(); }
  template <class T = gui::UIComponent>
  T& make() {
    return gui::UIRuntime::instance().adopt(std::make_unique<T>());
  }
  /// Where `add` puts objects of that depth.
  gui::UIComponent* container(EUIDepth depth) {
    return depth == EUIDepth::root ? &root() : layers().layer(depth);
  }

  static constexpr EUIDepth kAllDepths[] = {EUIDepth::space, EUIDepth::world, EUIDepth::background,
                                            EUIDepth::ui,    EUIDepth::top,   EUIDepth::root};
};

TEST_F(UILayersTest, LayersLieOnTheRootFromSpaceToTopNamedLikeTheLayer) {
  UIManager& m = layers();
  struct Case {
    EUIDepth depth;
    const char* name;
    gui::UIComponent* layer;
  };
  const Case stack[] = {
      {EUIDepth::space, "space", m.space}, {EUIDepth::world, "world", m.world},
      {EUIDepth::background, "background", m.background}, {EUIDepth::ui, "ui", m.ui},
      {EUIDepth::top, "top", m.top},
  };
  int below = -1;
  for (const Case& c : stack) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.layer, nullptr);
    EXPECT_EQ(m.layer(c.depth), c.layer);
    EXPECT_EQ(c.layer->name(), c.name);
    EXPECT_EQ(c.layer->parent(), &root());
    int index = root().getChildIndex(*c.layer);
    EXPECT_GT(index, below);
    below = index;
    EXPECT_EQ(c.layer->width(), root().width());
    EXPECT_EQ(c.layer->height(), root().height());
  }
  EXPECT_EQ(m.layer(EUIDepth::root), nullptr) << "the root is not a layer of its own";
  EXPECT_EQ(&UIManager::Instance(), &m);
}

TEST_F(UILayersTest, LayersTurnWithTheRootSoWindowsCentreOnTheTurnedScreen) {
  UIManager& m = layers();
  eng().screen().setSwitchDelayFrames(0);
  eng().screen().requestOrientation(engine::ScreenOrientation::LandscapeLeft);
  frames(2);
  ASSERT_EQ(root().width(), 1920);
  for (gui::UIComponent* layer : {m.space, m.world, m.background, m.ui, m.top}) {
    EXPECT_EQ(layer->width(), 1920) << layer->name();
    EXPECT_EQ(layer->height(), 1080) << layer->name();
  }
  auto& window = make();
  window.setSize(400, 200);
  layers().add(&window, EUIDepth::ui);
  window.center();
  EXPECT_EQ(window.x(), 760);
  EXPECT_EQ(window.y(), 440);
}

TEST_F(UILayersTest, TouchesOnEmptyPartsOfTheLayersFallThroughToTheLayersBelow) {
  auto& button = make<gui::UIButton>();
  button.setXY(300, 500);
  button.setSize(200, 100);
  layers().add(&button, EUIDepth::space);
  int clicks = 0;
  button.onClick().add(gui::EventHandler([&clicks](gui::EventContext&) { ++clicks; }));

  EXPECT_EQ(root().tapObject(button), &button);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UILayersTest, AddPutsTheObjectOnTopOfItsLayerOrOfTheRoot) {
  layers();
  for (EUIDepth depth : kAllDepths) {
    SCOPED_TRACE(static_cast<int>(depth));
    gui::UIComponent* target = container(depth);
    auto& first = make();
    auto& second = make();
    EXPECT_EQ(layers().add(&first, depth), &first);
    EXPECT_EQ(layers().add(&second, depth), &second);
    EXPECT_EQ(first.parent(), target);
    EXPECT_EQ(target->getChildIndex(second), target->numChildren() - 1);
    EXPECT_EQ(target->getChildIndex(first), target->numChildren() - 2);
    if (depth == EUIDepth::root) {
      EXPECT_GT(root().getChildIndex(first), root().getChildIndex(*layers().top)) << "above every layer";
    }
  }
}

TEST_F(UILayersTest, AnObjectThatIsNotAContainerIsAddedButNotReturned) {
  auto& text = make<gui::UIText>();
  EXPECT_EQ(layers().add(&text, EUIDepth::top), nullptr);
  EXPECT_EQ(text.parent(), layers().top);
}

TEST_F(UILayersTest, AddRefusesAnObjectThatAlreadyHasAParentAndLeavesItInPlace) {
  auto& window = make();
  auto& above = make();
  layers().add(&window, EUIDepth::ui);
  layers().add(&above, EUIDepth::ui);
  for (EUIDepth depth : kAllDepths) {
    SCOPED_TRACE(static_cast<int>(depth));
    EXPECT_EQ(layers().add(&window, depth), nullptr);
    EXPECT_EQ(window.parent(), layers().ui);
    EXPECT_EQ(layers().ui->getChildIndex(window), 0) << "not brought forward";
  }

  auto& holder = make();
  auto& child = make();
  holder.addChild(child);
  EXPECT_EQ(layers().add(&child, EUIDepth::top), nullptr);
  EXPECT_EQ(child.parent(), &holder);
  EXPECT_EQ(layers().top->numChildren(), 0);

  auto& loose = make();
  EXPECT_EQ(layers().add(&loose, static_cast<EUIDepth>(42)), nullptr);
  EXPECT_EQ(loose.parent(), nullptr);
}

TEST_F(UILayersTest, VisiableLayerShowsAndHidesOneLayerAndIgnoresTheRoot) {
  UIManager& m = layers();
  for (EUIDepth depth : kAllDepths) {
    SCOPED_TRACE(static_cast<int>(depth));
    m.visiableLayer(depth, false);
    for (EUIDepth other : kAllDepths) {
      const bool hidden = other == depth && depth != EUIDepth::root;
      EXPECT_EQ(container(other)->visible(), !hidden) << static_cast<int>(other);
    }
    m.visiableLayer(depth, true);
    EXPECT_TRUE(container(depth)->visible());
  }
}

TEST_F(UILayersTest, RemoveLayerDisposesItsChildrenOnly) {
  UIManager& m = layers();
  auto& a = make();
  auto& b = make();
  auto& onTop = make();
  auto& onRoot = make();
  m.add(&a, EUIDepth::ui);
  m.add(&b, EUIDepth::ui);
  m.add(&onTop, EUIDepth::top);
  m.add(&onRoot, EUIDepth::root);
  core::WeakRef<gui::UIComponent> weakA = &a, weakB = &b;

  m.removeLayer(EUIDepth::ui);
  EXPECT_TRUE(a.isDisposed());
  EXPECT_TRUE(b.isDisposed());
  EXPECT_EQ(m.ui->numChildren(), 0);
  EXPECT_FALSE(m.ui->isDisposed());
  EXPECT_EQ(m.ui->parent(), &root());
  EXPECT_FALSE(onTop.isDisposed());

  m.removeLayer(EUIDepth::root);
  EXPECT_FALSE(onRoot.isDisposed());
  EXPECT_EQ(onRoot.parent(), &root());
  EXPECT_EQ(m.top->parent(), &root());

  frames(1);
  EXPECT_FALSE(weakA);
  EXPECT_FALSE(weakB);
  auto& again = make();
  EXPECT_EQ(m.add(&again, EUIDepth::ui), &again);
}

TEST_F(UILayersTest, RemoveDetachesWithoutDisposing) {
  UIManager& m = layers();
  auto& window = make();
  m.add(&window, EUIDepth::ui);

  m.remove(&window);
  EXPECT_EQ(window.parent(), nullptr);
  EXPECT_FALSE(window.isDisposed());
  EXPECT_EQ(m.ui->numChildren(), 0);
  m.remove(&window);
  m.remove(nullptr);

  frames(1);
  EXPECT_EQ(m.add(&window, EUIDepth::top), &window);
}

}  // namespace
