// Finding components on an object and its descendants: depth first, the
// object itself first, children in order, inactive ones included and
// destroyed ones left out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "support/EngineTest.h"

namespace {

// Builds small object trees, hangs labelled components on them and compares the labels a search
// returns with the expected order. node() links an object under its parent, and labels() turns the
// found pointers into texts, so a failure shows names instead of addresses. The order of the
// node() calls sets the order of children, which the search must follow.
struct Tagged : engine::Component {
  explicit Tagged(std::string l) : label(std::move(l)) {}
  std::string label;
};
// A derived type with nothing added: a search for Tagged must find it too, while a search for
// Special must pass over plain Tagged ones.
struct Special : Tagged {
  using Tagged::Tagged;
};

class ComponentsInChildrenTest : public EngineTest {
 protected:
  // A null parent leaves the object at the top of the scene.
  engine::SceneObject& node(const char* name, engine::SceneObject* parent) {
    engine::SceneObject& o = eng().createObject(name);
    if (parent) o.transform().setParent(&parent->transform());
    return o;
  }
  static std::vector<std::string> labels(const std::vector<Tagged*>& found) {
    std::vector<std::string> out;
    for (Tagged* t : found) out.push_back(t->label);
    return out;
  }
};

TEST_F(ComponentsInChildrenTest, TheSearchGoesDepthFirstFromTheObjectItself) {
  // root ─ a ─ a1
  //      │   └ a2 (inactive)
  //      └ b
  engine::SceneObject& root = node("root", nullptr);
  engine::SceneObject& a = node("a", &root);
  engine::SceneObject& a1 = node("a1", &a);
  engine::SceneObject& a2 = node("a2", &a);
  engine::SceneObject& b = node("b", &root);
  // Components are added in another order than the tree's, so a search that followed creation
  // order would fail.
  b.addComponent<Tagged>("b");
  a2.addComponent<Special>("a2");
  a1.addComponent<Tagged>("a1");
  a.addComponent<Tagged>("a");
  // A second component on the same object must come right after the first, before any child's.
  a.addComponent<Tagged>("a'");
  a2.setActive(false);
  root.addComponent<Tagged>("root");

  EXPECT_EQ(labels(root.getComponentsInChildren<Tagged>()), (std::vector<std::string>{"root", "a", "a'", "a1", "a2", "b"}));
  EXPECT_EQ(root.getComponentInChildren<Tagged>()->label, "root");
  EXPECT_EQ(a.getComponentInChildren<Tagged>()->label, "a");
  ASSERT_NE(root.getComponentInChildren<Special>(), nullptr);
  EXPECT_EQ(root.getComponentInChildren<Special>()->label, "a2") << "an inactive descendant counts";
  EXPECT_EQ(b.getComponentInChildren<Special>(), nullptr) << "a sibling's subtree is not searched";

  // No frame runs after destroy, so what is marked must drop out of searches at once.
  eng().destroy(a1);
  eng().destroy(*root.getComponent<Tagged>());
  EXPECT_EQ(labels(root.getComponentsInChildren<Tagged>()), (std::vector<std::string>{"a", "a'", "a2", "b"}));
  // Destroying `a` takes its descendant a2 with it, and root lost its own component above, so `b`
  // is the first left.
  eng().destroy(a);
  EXPECT_EQ(root.getComponentInChildren<Tagged>()->label, "b");
}

}  // namespace
