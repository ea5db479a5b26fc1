// Scene-object lookups, component handling, bounds and shaders
// (SceneObjectExtension, MaterialExtension, GUIUtil) and the geometry
// functions of Utils, VectorExtension and QuaternionExtension.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/utils/GUIUtil.h"
#include "framework/utils/MaterialExtension.h"
#include "framework/utils/QuaternionExtension.h"
#include "framework/utils/SceneObjectExtension.h"
#include "framework/utils/Utils.h"
#include "framework/utils/VectorExtension.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Terrain.h"
#include "support/EngineTest.h"

namespace {

using engine::SceneObject;
using engine::Transform;

::testing::AssertionResult near3(const glm::vec3& a, const glm::vec3& b, float tol = 1e-4f) {
  // One tolerance covers the length of the whole difference, not x, y and z apart. A NaN component
  // makes the comparison false, so it is reported as a failure with both vectors printed.
  if (glm::length(a - b) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}

class SceneObjects : public EngineTest {
 protected:
  // Creates the object as a root and then attaches it, so siblings stand in the order of the
  // calls. The pre-order expectations below rest on that order.
  SceneObject& make(const std::string& name, SceneObject* parent = nullptr) {
    auto& o = eng().createObject(name);
    if (parent) o.transform().setParent(&parent->transform(), false);
    return o;
  }
  // root
  //   a
  //     x   ax: the first "x" in pre-order
  //   b
  //     x   bx
  //   x     x: the root's direct child
  void buildTree() {
    // Three objects share the name "x", so the tests tell them apart by address. "a" and its "x"
    // have to be made before the root's own "x": otherwise a pre-order walk from the root would
    // meet another "x" first and the two searches would no longer differ.
    root = &make("root");
    a = &make("a", root);
    ax = &make("x", a);
    b = &make("b", root);
    bx = &make("x", b);
    x = &make("x", root);
  }
  // Plain pointers into the engine's objects, null until buildTree() has run. A test that skips
  // buildTree() must not use them.
  SceneObject *root = nullptr, *a = nullptr, *ax = nullptr, *b = nullptr, *bx = nullptr, *x = nullptr;
};

TEST_F(SceneObjects, FindRecursivelyIsPreOrderAndSearchNodePrefersDirectChildren) {
  buildTree();
  // Two expected results per row, since the two searches differ in order, in whether the start
  // counts and in whether a name may be a path. Null stands for "nothing found".
  struct Case {
    const char* what;
    Transform* from;
    const char* name;
    SceneObject* recursive;   // FindRecursively
    SceneObject* search;      // Utils::SearchNode
  };
  // From the root, "x" gives ax to the recursive search, which walks root, a, a/x, and x to
  // SearchNode, which looks at direct children before going deeper. "root" is found just by the
  // recursive search, because SearchNode does not test the object it starts from. "b/x" is a path
  // to SearchNode but an ordinary name to FindRecursively, and no object bears that name.
  const std::vector<Case> cases{
      {"the root itself", &root->transform(), "root", root, nullptr},
      {"pre-order vs direct child first", &root->transform(), "x", ax, x},
      {"inside a child", &a->transform(), "x", ax, ax},
      {"a path descends", &root->transform(), "b/x", nullptr, bx},
      {"missing", &root->transform(), "nope", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    Transform* r = SceneObjectExtension::FindRecursively(*c.from, c.name);
    // The found transform may be null, so it is turned into an object pointer before the
    // comparison. Comparing addresses matters here, as a comparison of names could not tell ax, bx
    // and x apart.
    EXPECT_EQ(r ? &r->sceneObject() : nullptr, c.recursive) << c.what;
    Transform* s = Utils::SearchNode(c.from, c.name);
    EXPECT_EQ(s ? &s->sceneObject() : nullptr, c.search) << c.what;
  }
  // The root wins over a child of the same name.
  auto& same = make("root", root);
  // Now a root and its child are both called "root". The recursive search stops at its starting
  // object, while SearchNode passes over it and answers the child.
  EXPECT_EQ(SceneObjectExtension::FindRecursively(root->transform(), "root"), &root->transform());
  EXPECT_EQ(Utils::SearchNode(&root->transform(), "root"), &same.transform());
  // A null start is a valid argument and finds nothing.
  EXPECT_EQ(Utils::SearchNode(nullptr, "x"), nullptr);
  // The generic form answers the found object's component.
  auto& cam = bx->addComponent<engine::Camera>();
  // Below b the first "x" is bx, the one object that was given a camera.
  EXPECT_EQ(Utils::SearchNode<engine::Camera>(&b->transform(), "x"), &cam);
  // The name decides first and the component is looked up afterwards. From the root, "x" means the
  // direct child, which has no camera, so the answer is null although bx further down has one.
  EXPECT_EQ(Utils::SearchNode<engine::Camera>(&root->transform(), "x"), nullptr);
  EXPECT_EQ(Utils::SearchNode<engine::Camera>(&root->transform(), "nope"), nullptr);
}

TEST_F(SceneObjects, ContainsSceneObjectCountsActiveDescendants) {
  buildTree();
  // The first argument is the container and the second the object looked for. An object contains
  // itself, the search goes down through all levels (bx is a grandchild of root) but not upwards,
  // and null is contained nowhere.
  EXPECT_TRUE(SceneObjectExtension::ContainsSceneObject(*root, root));
  EXPECT_TRUE(SceneObjectExtension::ContainsSceneObject(*root, bx));
  EXPECT_FALSE(SceneObjectExtension::ContainsSceneObject(*a, bx));
  EXPECT_FALSE(SceneObjectExtension::ContainsSceneObject(*bx, root));
  EXPECT_FALSE(SceneObjectExtension::ContainsSceneObject(*root, nullptr));
  // Switching off b is enough to hide bx from root, though bx's own flag is untouched: an inactive
  // ancestor takes its whole branch out of the search.
  b->setActive(false);
  EXPECT_FALSE(SceneObjectExtension::ContainsSceneObject(*root, bx));
  // The object asked about is compared with the container before activity counts, so an inactive
  // object still contains itself.
  EXPECT_TRUE(SceneObjectExtension::ContainsSceneObject(*b, b)) << "itself, even inactive";
}

TEST_F(SceneObjects, ComponentsGetAddAndDestroy) {
  auto& o = make("o");
  auto& cam = SceneObjectExtension::GetOrAddComponent<engine::Camera>(o);
  // The second call has to return the existing camera. The count of 1 shows that no second one was
  // added behind it.
  EXPECT_EQ(&SceneObjectExtension::GetOrAddComponent<engine::Camera>(o), &cam);
  EXPECT_EQ(o.componentCount(), 1u);

  // Deferred destruction has two stages: the lookup skips the component at once, while
  // componentCount() still includes it until the frame ends. Code that counts components in the
  // same frame sees the old number.
  SceneObjectExtension::DestroyComponent<engine::Camera>(o);
  EXPECT_EQ(o.getComponent<engine::Camera>(), nullptr) << "marked";
  EXPECT_EQ(o.componentCount(), 1u) << "freed at the end of the frame";
  frames(1);
  EXPECT_EQ(o.componentCount(), 0u);

  // With the old camera freed, the call adds a new one. The immediate form then removes it without
  // a frame in between, so the count drops to 0 straight away.
  SceneObjectExtension::GetOrAddComponent<engine::Camera>(o);
  SceneObjectExtension::DestroyImmediateComponent<engine::Camera>(o);
  EXPECT_EQ(o.componentCount(), 0u);
  SceneObjectExtension::DestroyImmediateComponent<engine::Camera>(o);   // none: nothing happens
  // Both forms of destruction accept an object without such a component.
  SceneObjectExtension::DestroyComponent<engine::Camera>(o);
}

TEST_F(SceneObjects, EncapsulateBoundsTerrainsFirstThenActiveRenderers) {
  // Neither the object nor its child has a renderer or a terrain, so the result is the default
  // box.
  auto& empty = make("empty");
  make("child", &empty);
  EXPECT_EQ(SceneObjectExtension::GetEncapsulateBounds(empty), engine::Bounds());

  auto& prop = make("prop");
  auto& body = make("body", &prop);
  body.transform().setLocalPosition({10, 0, 0});
  // The second argument of Bounds is the full size, not the half size. With the object at x = 10
  // this box runs from (9, -1, -1) to (11, 1, 1).
  body.addComponent<engine::MeshRenderer>().setLocalBounds(engine::Bounds({0, 0, 0}, {2, 2, 2}));
  auto& hidden = make("hidden", &prop);
  hidden.addComponent<engine::MeshRenderer>().setLocalBounds(engine::Bounds({50, 0, 0}, {2, 2, 2}));
  // An inactive object's renderer is left out. If it counted, the box would reach x = 51 instead
  // of 11.
  hidden.setActive(false);
  auto& ground = make("ground", &prop);
  // Centre (0, 0, 5) and size (4, 0, 2) give (-2, 0, 4) to (2, 0, 6). A terrain may be flat: the
  // zero height does not keep it out of the result.
  ground.addComponent<engine::Terrain>().setLocalBounds(engine::Bounds({0, 0, 5}, {4, 0, 2}));
  engine::Bounds box = SceneObjectExtension::GetEncapsulateBounds(prop);
  // The union of body and ground takes the smaller minimum and the larger maximum on each axis: x
  // from -2 (ground) to 11 (body), y from -1 to 1 (body), z from -1 (body) to 6 (ground).
  EXPECT_TRUE(near3(box.min(), {-2, -1, -1}));
  EXPECT_TRUE(near3(box.max(), {11, 1, 6}));

  // The running box starts over while its centre is at the origin: a first
  // box centred there is replaced by the next one.
  auto& odd = make("odd");
  odd.addComponent<engine::MeshRenderer>().setLocalBounds(engine::Bounds({0, 0, 0}, {100, 100, 100}));
  auto& far = make("far", &odd);
  far.addComponent<engine::MeshRenderer>().setLocalBounds(engine::Bounds({5, 0, 0}, {2, 2, 2}));
  box = SceneObjectExtension::GetEncapsulateBounds(odd);
  EXPECT_TRUE(near3(box.center, {5, 0, 0}));
  EXPECT_TRUE(near3(box.size(), {2, 2, 2}));
}

TEST_F(SceneObjects, RefreshShaderRebindsByName) {
  // The registered object is kept for comparison, since the checks below ask for this very shader
  // and not just for one with the same name.
  auto standard = engine::Shader::registerShader("Standard");
  auto& o = make("o");
  auto& inactive = make("inactive", &o);
  // Switched off to show that refreshing reaches the renderers of inactive children too.
  inactive.setActive(false);
  auto& r1 = o.addComponent<engine::MeshRenderer>();
  auto& r2 = inactive.addComponent<engine::MeshRenderer>();
  auto known = std::make_shared<engine::Material>("Standard");
  auto unknown = std::make_shared<engine::Material>("Missing/Shader");
  auto stale = std::make_shared<engine::Material>("Standard");
  // The name is right but the object is not the registered one. Refreshing has to look the name up
  // again even when a shader is already set.
  stale->shader = std::make_shared<engine::Shader>("Standard");   // a copy out of a package
  // A material slot may be empty. The null between two materials must be skipped without ending
  // the walk, or unknown would not be handled.
  r1.materials() = {known, nullptr, unknown};
  r2.materials() = {stale};

  SceneObjectExtension::RefreshShader(o);
  EXPECT_EQ(known->shader, standard);
  // An unregistered name leaves the material without a shader; no other shader is put in its
  // place.
  EXPECT_EQ(unknown->shader, nullptr);
  EXPECT_EQ(stale->shader, standard);

  // A null material is accepted and nothing happens.
  MaterialExtension::RefreshShader(nullptr);
  auto later = std::make_shared<engine::Material>("Late");
  // The name is resolved at the time of the call. Refreshing before "Late" is registered yields
  // null, and registering it later takes effect on this material with the next refresh, so the
  // order is register first, then refresh.
  MaterialExtension::RefreshShader(later.get());
  EXPECT_EQ(later->shader, nullptr);
  auto late = engine::Shader::registerShader("Late");
  MaterialExtension::RefreshShader(later.get());
  EXPECT_EQ(later->shader, late);
}

TEST_F(SceneObjects, AddChildPutsACopyUnderTheParent) {
  auto& prefab = make("Bubble");
  // Layer, position and scale all differ from what the copy should end up with, so a value carried
  // over from the prefab would show.
  prefab.setLayer(3);
  prefab.transform().setLocalPosition({4, 5, 6});
  prefab.transform().setLocalScale({2, 2, 2});
  make("Tail", &prefab).setLayer(7);
  auto& parent = make("parent");
  parent.setLayer(5);
  // The parent stands away from the origin, which makes a local position of 0 different from a
  // world position of 0.
  parent.transform().setPosition({1, 1, 1});

  // Under a parent the copy is placed afresh: local position 0, scale 1 and the parent's layer 5
  // instead of the prefab's 3. Its child "Tail" keeps layer 7, so a prefab with children can end
  // up on several layers.
  SceneObject* copy = GUIUtil::AddChild(&parent, &prefab);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, &prefab);
  EXPECT_EQ(copy->transform().parent(), &parent.transform());
  EXPECT_EQ(copy->transform().localPosition(), glm::vec3(0));
  EXPECT_EQ(copy->transform().localScale(), glm::vec3(1));
  EXPECT_EQ(copy->layer(), 5);
  EXPECT_EQ(copy->transform().find("Tail")->sceneObject().layer(), 7) << "only the copy takes the layer";

  // Without a parent there is nothing to align with, so the copy becomes a root and the prefab's
  // own position stays.
  SceneObject* loose = GUIUtil::AddChild(nullptr, &prefab);
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->transform().parent(), nullptr);
  EXPECT_EQ(loose->transform().localPosition(), glm::vec3(4, 5, 6)) << "kept without a parent";
  // Without a prefab there is nothing to copy and the result is null, which callers have to
  // expect.
  EXPECT_EQ(GUIUtil::AddChild(&parent, nullptr), nullptr);
}

TEST_F(SceneObjects, ErgodicLayerAndComponentSetters) {
  buildTree();
  // The layer goes to all descendants at any depth but not to the starting object, which is why
  // root stays on 0.
  Utils::ErgodicLayer(*root, 9);
  EXPECT_EQ(root->layer(), 0);
  for (SceneObject* o : {a, ax, b, bx, x}) EXPECT_EQ(o->layer(), 9);
  // The form taking a transform follows the same rule: ax is a leaf, so its own layer stays 9 and
  // the 4 is not used.
  Utils::ErgodicLayer(ax->transform(), 4);   // no children: nothing changes
  EXPECT_EQ(ax->layer(), 9);

  Transform& t = a->transform();
  // Moving the parent to x = 100 makes world and local x differ, so a setter that mixed up the two
  // would fail.
  root->transform().setPosition({100, 0, 0});
  t.setLocalPosition({1, 2, 3});
  t.setLocalScale({1, 2, 3});
  // The lambdas below capture nothing, which lets them convert to a plain function pointer. Both
  // position and scale are expected in each row, so a setter that touches the wrong one is caught.
  struct Case {
    const char* what;
    void (*apply)(Transform&);
    glm::vec3 local, scale;
  };
  // The start is (1, 2, 3) for position and scale alike; 7 and 8 mark what was written, and the
  // other axes must keep their numbers. World x is given as 107, because 107 - 100 is again 7
  // locally. World y and z equal the local ones, as the parent is moved along x alone.
  const std::vector<Case> cases{
      {"LocalXY", [](Transform& t) { Utils::LocalXY(t, 7, 8); }, {7, 8, 3}, {1, 2, 3}},
      {"LocalXZ", [](Transform& t) { Utils::LocalXZ(t, 7, 8); }, {7, 2, 8}, {1, 2, 3}},
      {"LocalYZ", [](Transform& t) { Utils::LocalYZ(t, 7, 8); }, {1, 7, 8}, {1, 2, 3}},
      {"LocalX", [](Transform& t) { Utils::LocalX(t, 7); }, {7, 2, 3}, {1, 2, 3}},
      {"LocalY", [](Transform& t) { Utils::LocalY(t, 7); }, {1, 7, 3}, {1, 2, 3}},
      {"LocalZ", [](Transform& t) { Utils::LocalZ(t, 7); }, {1, 2, 7}, {1, 2, 3}},
      // World setters: the parent stands at x = 100.
      {"XY", [](Transform& t) { Utils::XY(t, 107, 8); }, {7, 8, 3}, {1, 2, 3}},
      {"XZ", [](Transform& t) { Utils::XZ(t, 107, 8); }, {7, 2, 8}, {1, 2, 3}},
      {"YZ", [](Transform& t) { Utils::YZ(t, 7, 8); }, {1, 7, 8}, {1, 2, 3}},
      {"X", [](Transform& t) { Utils::X(t, 107); }, {7, 2, 3}, {1, 2, 3}},
      {"Y", [](Transform& t) { Utils::Y(t, 7); }, {1, 7, 3}, {1, 2, 3}},
      {"Z", [](Transform& t) { Utils::Z(t, 7); }, {1, 2, 7}, {1, 2, 3}},
      {"ScaleXY", [](Transform& t) { Utils::ScaleXY(t, 7, 8); }, {1, 2, 3}, {7, 8, 3}},
      {"ScaleXZ", [](Transform& t) { Utils::ScaleXZ(t, 7, 8); }, {1, 2, 3}, {7, 2, 8}},
      {"ScaleYZ", [](Transform& t) { Utils::ScaleYZ(t, 7, 8); }, {1, 2, 3}, {1, 7, 8}},
      {"ScaleX", [](Transform& t) { Utils::ScaleX(t, 7); }, {1, 2, 3}, {7, 2, 3}},
      {"ScaleY", [](Transform& t) { Utils::ScaleY(t, 7); }, {1, 2, 3}, {1, 7, 3}},
      {"ScaleZ", [](Transform& t) { Utils::ScaleZ(t, 7); }, {1, 2, 3}, {1, 2, 7}},
  };
  for (const auto& c : cases) {
    // Reset before each row, because the setters change single axes and would otherwise leave
    // their values to the next row.
    t.setLocalPosition({1, 2, 3});
    t.setLocalScale({1, 2, 3});
    c.apply(t);
    EXPECT_TRUE(near3(t.localPosition(), c.local)) << c.what;
    EXPECT_TRUE(near3(t.localScale(), c.scale)) << c.what;
  }
}

TEST(Geometry, PointToDegree) {
  struct Case {
    glm::vec3 from, to;
    float degrees;
  };
  // The angle is that of the direction from the second point to the first in the XZ plane, counted
  // from +X toward +Z. The expected values agree with atan2(dz, dx): (0, -1) gives -90, (-1, 0)
  // gives 180 and (-1, -1) gives -135. Height has no part in it, as the row with y = 5 still gives
  // 0.
  const std::vector<Case> cases{
      {{0, 0, -1}, {0, 0, 0}, -90}, {{-1, 0, 0}, {0, 0, 0}, 180}, {{1, 5, 0}, {0, 0, 0}, 0},
      {{1, 0, 1}, {0, 0, 0}, 45},   {{0, 0, 1}, {0, 0, 0}, 90},   {{-1, 0, -1}, {0, 0, 0}, -135},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(Utils::PointToDegree(c.from, c.to), c.degrees, 1e-4);
    // The 2D form reads y where the 3D one reads z.
    EXPECT_NEAR(Utils::PointToDegree(glm::vec2(c.from.x, c.from.z), glm::vec2(c.to.x, c.to.z)), c.degrees, 1e-4);
  }
  // Two points that differ in height alone have no direction in the plane, and the result is NaN
  // instead of 0. A caller whose points may coincide has to test for that, since comparisons with
  // NaN are false.
  EXPECT_TRUE(std::isnan(Utils::PointToDegree(glm::vec3(2, 0, 2), glm::vec3(2, 9, 2))));
}

TEST(Geometry, TurnsAndCircles) {
  // The angle is in radians here, while V3RotateAround takes degrees. Centre (1, 1), a quarter
  // turn and radius 2 give (1 + 2 cos, 1 + 2 sin) = (1, 3).
  EXPECT_TRUE(near3(glm::vec3(Utils::AxisYAround({1, 1}, static_cast<float>(M_PI / 2), 2), 0), {1, 3, 0}));
  // A point turned 90 degrees about Y through a pivot: left-handed, +X goes to -Z.
  EXPECT_TRUE(near3(Utils::V3RotateAround({2, 0, 0}, {1, 0, 0}, {0, 1, 0}, 90), {1, 0, -1}));
  // A point on the pivot has no offset to turn, so it stays where it is.
  EXPECT_TRUE(near3(Utils::V3RotateAround({2, 0, 0}, {2, 0, 0}, {0, 1, 0}, 90), {2, 0, 0}));
}

TEST_F(SceneObjects, RotateAxisYIsAlwaysTheZeroVector) {
  auto& o = make("o");
  o.transform().setEulerAngles({10, 20, 30});
  EXPECT_EQ(Utils::RotateAxisY(o.transform(), 45), glm::vec3(0));
}

TEST(Geometry, SpeedsAndAverages) {
  // Distance over time, with the last argument as a lower limit: 10 / 2 = 5 stays, 1 / 2 = 0.5 is
  // raised to 1, and a distance of 0 gives the limit itself.
  EXPECT_FLOAT_EQ(Utils::distanceToSpeed({0, 0, 0}, {10, 0, 0}, 2, 1), 5);
  EXPECT_FLOAT_EQ(Utils::distanceToSpeed({0, 0, 0}, {1, 0, 0}, 2, 1), 1);
  EXPECT_FLOAT_EQ(Utils::distanceToSpeed({3, 3, 3}, {3, 3, 3}, 2, 0.5f), 0.5f);
  // A gap of 0 would make the speed endless or undefined: the minimum stands.
  EXPECT_FLOAT_EQ(Utils::distanceToSpeed({0, 0, 0}, {10, 0, 0}, 0, 1), 1);
  EXPECT_FLOAT_EQ(Utils::distanceToSpeed({0, 0, 0}, {0, 0, 0}, 0, 1), 1);

  struct Case {
    float count;
    std::vector<glm::vec3> points;
  };
  // The points are start + i * (end - start) / count for i below count, so the end point is left
  // out: a count of 3 over a length of 3 gives 0, 1 and 2. A count of zero, below zero, infinite
  // or NaN still answers one point, the start, so the result is not empty for these inputs.
  const std::vector<Case> cases{
      {3, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}},
      {0.5f, {{0, 0, 0}}},
      {0, {{0, 0, 0}}},
      {-4, {{0, 0, 0}}},
      {1.5f, {{0, 0, 0}, {2, 0, 0}}},   // i = 0 and 1 while i < 1.5, step 3 / 1.5
      {INFINITY, {{0, 0, 0}}},
      {NAN, {{0, 0, 0}}},
  };
  for (const auto& c : cases) {
    auto got = Utils::LinerAverage({0, 0, 0}, {3, 0, 0}, c.count);
    // The sizes must agree before the loop, which uses the index of one list on the other.
    ASSERT_EQ(got.size(), c.points.size()) << c.count;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(near3(got[i], c.points[i])) << c.count << " #" << i;
  }
}

TEST(Geometry, LineSegmentsIntersection) {
  struct Case {
    const char* what;
    glm::vec2 p1, p2, p3, p4;
    bool hit;
    glm::vec2 at;
  };
  // Touching ends count as a hit, but parallel and collinear segments do not, even where they
  // overlap as from x = 1 to 2. In the row beyond the segments the lines meet at (1.5, 1.5), past
  // the first one's end at (1, 1). A segment of zero length gives no hit, although it lies on the
  // other one.
  const std::vector<Case> cases{
      {"crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true, {1, 1}},
      {"touching at an end point", {0, 0}, {1, 0}, {1, 0}, {1, 5}, true, {1, 0}},
      {"parallel", {0, 0}, {1, 0}, {0, 1}, {1, 1}, false, {0, 0}},
      {"collinear", {0, 0}, {2, 0}, {1, 0}, {3, 0}, false, {0, 0}},
      {"lines cross beyond the segments", {0, 0}, {1, 1}, {3, 0}, {2, 1}, false, {0, 0}},
      {"a point-like segment", {0, 0}, {0, 0}, {0, 0}, {1, 1}, false, {0, 0}},
  };
  for (const auto& c : cases) {
    // Starts at a value no row expects, which proves that the function writes its output on a miss
    // as well, namely (0, 0). Callers must therefore go by the returned flag and not by the point.
    glm::vec2 at{9, 9};
    EXPECT_EQ(Utils::LineSegmentsIntersection(c.p1, c.p2, c.p3, c.p4, at), c.hit) << c.what;
    EXPECT_NEAR(at.x, c.at.x, 1e-5) << c.what;
    EXPECT_NEAR(at.y, c.at.y, 1e-5) << c.what;
  }
}

TEST(Geometry, HorizontalDistanceAndNegation) {
  // The height difference of 150 is ignored; 3 and 4 on x and z give 5.
  EXPECT_FLOAT_EQ(VectorExtension::DistanceProjectOnPlane({0, 100, 0}, {3, -50, 4}), 5);
  // glm takes w first in this constructor, so x, y and z are 0.5, -0.5 and 0.5.
  const glm::quat q = glm::quat(0.5f, 0.5f, -0.5f, 0.5f);
  const glm::quat n = QuaternionExtension::Negation(q);
  EXPECT_EQ(n.x, -0.5f);
  EXPECT_EQ(n.y, 0.5f);
  EXPECT_EQ(n.z, -0.5f);
  EXPECT_EQ(n.w, -0.5f);
  // Negating all four components, w included, gives the same rotation, unlike a conjugate, which
  // leaves w alone and turns the other way. The comparison therefore has to accept both signs.
  EXPECT_TRUE(engine::approximately(n, q)) << "the same rotation";
}

}  // namespace
