// Meshes made at run time: bounds that follow their vertices, refused
// triangles and texture coordinates that do not fit, a mesh renderer taking
// its box from its object's mesh filter, and renderers' sorting settings.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/Mesh.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "support/EngineTest.h"

namespace {

class MeshTest : public EngineTest {};

TEST_F(MeshTest, BoundsFollowTheVertices) {
  engine::Mesh mesh;
  EXPECT_EQ(mesh.bounds(), engine::Bounds());
  // Min and max are taken per axis across the vertices, so neither corner need be a vertex: x runs
  // -1 to 1, y 0 to 4 and z 3 to 5.
  mesh.setVertices({{1, 2, 3}, {-1, 0, 5}, {0, 4, 4}});
  EXPECT_EQ(mesh.bounds().min(), glm::vec3(-1, 0, 3));
  EXPECT_EQ(mesh.bounds().max(), glm::vec3(1, 4, 5));
  // The new list replaces the old one, box included. Had the box only grown, its minimum would
  // still reach x = -1; instead one vertex gives a box of size zero at (2, 2, 2).
  mesh.setVertices({{2, 2, 2}});
  EXPECT_EQ(mesh.bounds().center, glm::vec3(2));
  EXPECT_EQ(mesh.bounds().size(), glm::vec3(0));
  mesh.clear();
  EXPECT_EQ(mesh.bounds(), engine::Bounds());
}

TEST_F(MeshTest, TrianglesAndCoordinatesThatDoNotFitAreRefused) {
  engine::Mesh mesh;
  mesh.name = "tent";
  mesh.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
  struct Case {
    std::vector<int> triangles;
    bool taken;
  };
  // The order matters: the first row stores {0, 1, 2}, the next three are refused and must leave
  // it in place, and the empty list is accepted and clears it. With three vertices, 3 is the first
  // index out of range.
  const Case cases[] = {{{0, 1, 2}, true}, {{0, 1}, false}, {{0, 1, 3}, false}, {{0, -1, 2}, false}, {{}, true}};
  for (const Case& c : cases) {
    const std::vector<int> before = mesh.triangles();
    EXPECT_EQ(mesh.setTriangles(c.triangles), c.taken) << c.triangles.size();
    EXPECT_EQ(mesh.triangles(), c.taken ? c.triangles : before);
  }
  EXPECT_TRUE(log.containsPart("[Mesh] tent: 2 triangle indices are not whole triangles"));
  EXPECT_TRUE(log.containsPart("[Mesh] tent: a triangle names a vertex outside the 3 vertices"));

  // Coordinates must match the vertices in number: two for three vertices are refused, three are
  // taken.
  EXPECT_FALSE(mesh.setUV({{0, 0}, {1, 1}}));
  EXPECT_TRUE(mesh.setUV({{0, 0}, {1, 0}, {0, 1}}));

  // Fewer vertices: what now names missing vertices goes, rather than be read past the end.
  ASSERT_TRUE(mesh.setTriangles({0, 1, 2}));
  // Index 2 now points past the two vertices and three coordinates no longer match them, so both
  // lists are emptied, not trimmed.
  mesh.setVertices({{0, 0, 0}, {1, 0, 0}});
  EXPECT_TRUE(mesh.triangles().empty());
  EXPECT_TRUE(mesh.uv().empty());
}

TEST_F(MeshTest, AMeshRendererTakesItsBoxFromTheFiltersMesh) {
  engine::SceneObject& object = eng().createObject("Tent");
  object.transform().setPosition({10, 0, 0});
  auto& renderer = object.addComponent<engine::MeshRenderer>();
  renderer.setLocalBounds(engine::Bounds({0, 0, 0}, {1, 1, 1}));
  EXPECT_EQ(renderer.bounds().center, glm::vec3(10, 0, 0)) << "no filter: the set box";

  auto& filter = object.addComponent<engine::MeshFilter>();
  EXPECT_EQ(renderer.localBounds().size(), glm::vec3(1)) << "a filter without a mesh: the set box";
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->setVertices({{0, 0, 0}, {2, 4, 6}});
  filter.setMesh(mesh);
  // The mesh's box is centred on (1, 2, 3), and the object's position adds 10 to x.
  EXPECT_EQ(renderer.bounds().center, glm::vec3(11, 2, 3));
  // Neither filter nor renderer is told of this change, so the box has to come from the mesh at
  // the time of asking: x from -2 to 0 has its centre at -1, which gives 9.
  mesh->setVertices({{0, 0, 0}, {-2, 0, 0}});
  EXPECT_EQ(renderer.bounds().center, glm::vec3(9, 0, 0)) << "the mesh's later change shows";

  auto copy = filter.clone();
  EXPECT_EQ(static_cast<engine::MeshFilter&>(*copy).mesh(), mesh) << "meshes are shared";
}

TEST_F(MeshTest, SortingSettingsAreKeptAndCopied) {
  auto& line = eng().createObject("Line").addComponent<engine::LineRenderer>();
  EXPECT_EQ(line.sortingLayerName(), "Default");
  EXPECT_EQ(line.sortingLayerID(), 0);
  EXPECT_EQ(line.sortingOrder(), 0);
  line.setSortingLayerName("Ground");
  // Name and number are kept apart: setting 7 leaves "Ground" as it was.
  line.setSortingLayerID(7);
  line.setSortingOrder(-3);
  // Three positions make index 2, set next, the last one.
  line.setPositionCount(3);
  line.setPosition(2, {1, 2, 3});
  auto copy = line.clone();
  const auto& c = static_cast<engine::LineRenderer&>(*copy);
  EXPECT_EQ(c.sortingLayerName(), "Ground");
  EXPECT_EQ(c.sortingLayerID(), 7);
  EXPECT_EQ(c.sortingOrder(), -3);
  EXPECT_EQ(c.getPosition(2), glm::vec3(1, 2, 3));
}

}  // namespace
