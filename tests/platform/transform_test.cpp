// Hierarchy rules of transforms: refused parents, world placement kept
// across reparenting, paths and sibling order.

#include <glm/gtc/quaternion.hpp>

#include "support/EngineTest.h"

namespace {

// Builds small hierarchies and checks what setParent accepts, which placement it keeps, and how
// paths and sibling indices follow. Objects are made at the root and joined by setParent, whose
// result tells whether the parent was taken.
class TransformTest : public EngineTest {
 protected:
  engine::Transform& make(const char* name) { return eng().createObject(name).transform(); }
};

void expectNear(const glm::vec3& actual, const glm::vec3& expected) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "component " << i;
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacementUnlessAskedNotTo) {
  auto& parent = make("parent");
  parent.setLocalPosition({10, 0, 0});
  parent.setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
  parent.setLocalScale(glm::vec3(2.0f));

  auto& kept = make("kept");
  kept.setPosition({1, 2, 3});
  ASSERT_TRUE(kept.setParent(&parent));
  expectNear(kept.position(), {1, 2, 3});
  // World (1, 2, 3) less the parent's (10, 0, 0) is (-9, 2, 3); turned back by 90 degrees about z
  // it is (2, 9, 3), and halved for the scale (1, 4.5, 1.5).
  expectNear(kept.localPosition(), {1, 4.5f, 1.5f});

  auto& moved = make("moved");
  moved.setLocalPosition({1, 0, 0});
  ASSERT_TRUE(moved.setParent(&parent, false));
  expectNear(moved.localPosition(), {1, 0, 0});
  // The local (1, 0, 0) is doubled, turned onto y and shifted by 10 in x.
  expectNear(moved.position(), {10, 2, 0});
}

TEST_F(TransformTest, CyclesAndDestroyedObjectsAreRefused) {
  auto& root = make("root");
  auto& child = make("child");
  auto& grandchild = make("grandchild");
  ASSERT_TRUE(child.setParent(&root));
  ASSERT_TRUE(grandchild.setParent(&child));

  EXPECT_FALSE(root.setParent(&grandchild));
  EXPECT_FALSE(root.setParent(&root));
  EXPECT_EQ(root.parent(), nullptr);
  EXPECT_TRUE(log.containsPart("cannot become a child of its own descendant"));

  auto& dying = make("dying");
  auto& other = make("other");
  // The destroy is deferred, so the transform can still be used here, but it is refused both as
  // parent and as child.
  engine::destroy(dying.sceneObject());
  EXPECT_FALSE(other.setParent(&dying));
  EXPECT_FALSE(dying.setParent(&root));
  EXPECT_EQ(root.childCount(), 1u);
  frames(1);
  EXPECT_EQ(other.parent(), nullptr);
}

TEST_F(TransformTest, PathsAndSiblingOrder) {
  auto& root = make("root");
  auto& a = make("a");
  auto& b = make("b");
  auto& leaf = make("leaf");
  a.setParent(&root);
  b.setParent(&root);
  leaf.setParent(&b);

  EXPECT_EQ(root.find("b/leaf"), &leaf);
  EXPECT_EQ(root.find("a/leaf"), nullptr);
  EXPECT_EQ(eng().findByPath("root/b/leaf"), &leaf.sceneObject());
  EXPECT_EQ(eng().findByPath("b"), nullptr) << "a path starts at a root";
  EXPECT_EQ(a.siblingIndex(), 0u);
  EXPECT_EQ(b.siblingIndex(), 1u);
  EXPECT_EQ(&leaf.root(), &root);
  EXPECT_TRUE(leaf.isChildOf(root));
  EXPECT_FALSE(root.isChildOf(leaf));

  // A null parent makes it a root again, and the sibling behind it closes the gap, from index 1 to
  // 0.
  a.setParent(nullptr);
  EXPECT_EQ(b.siblingIndex(), 0u);
  EXPECT_EQ(root.childCount(), 1u);
}

}  // namespace
