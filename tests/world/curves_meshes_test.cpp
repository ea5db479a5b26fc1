// The scene authors' geometry tools: the tent BuildMesh makes over an
// outline, a Curve stepping its ball along samples taken at start, and a
// Bezier line redrawn on the ground plane from its control points.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/TemplateInstance.h"
#include "platform/engine/Material.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Texture.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "support/EngineTest.h"
#include "world/tools/Bezier.h"
#include "world/tools/BuildMesh.h"
#include "world/tools/Curve.h"
#include "world/tools/ToolComponents.h"

namespace {

using nlohmann::json;

// Compares each axis on its own, so a failure shows which one is off; the label tells apart the
// many calls within one test.
void expectNear(glm::vec3 actual, glm::vec3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class BuildMeshTest : public EngineTest {};

TEST_F(BuildMeshTest, FewerThanThreePointsMakeNothing) {
  // The object count is compared too, since a null result alone would not reveal an object made
  // and then left in the scene.
  const std::size_t before = eng().objectCount();
  for (const std::vector<glm::vec3>& outline : {std::vector<glm::vec3>{}, {{0, 0, 0}, {1, 0, 0}}})
    EXPECT_EQ(BuildMesh::Create(outline, engine::Texture::create(2, 2), 1.0f), nullptr) << outline.size();
  EXPECT_EQ(eng().objectCount(), before);
}

TEST_F(BuildMeshTest, ThreePointsMakeAFanOfThreeTrianglesToTheApex) {
  const std::vector<glm::vec3> outline{{0, 0, 0}, {3, 0, 0}, {0, 3, 6}};
  const std::vector<glm::vec3> kept = outline;
  auto tex = engine::Texture::create(2, 2);
  engine::SceneObject* tent = BuildMesh::Create(outline, tex, 0.0f);
  ASSERT_NE(tent, nullptr);
  EXPECT_EQ(outline, kept) << "the caller's outline is left alone";

  // The outline averages to (1, 1, 2), and the apex is that centre raised by 0.8 along y only.
  const glm::vec3 apex{1.0f, 1.0f + 0.8f, 2.0f};
  expectNear(tent->transform().position(), apex, "placed at the apex, 0.8 above the centre");
  auto* filter = tent->getComponent<engine::MeshFilter>();
  ASSERT_NE(filter, nullptr);
  ASSERT_NE(filter->mesh(), nullptr);
  const engine::Mesh& mesh = *filter->mesh();
  ASSERT_EQ(mesh.vertices().size(), 4u);
  // Vertices are stored relative to the apex, where the object is placed, so position plus vertex
  // gives back the outline point.
  for (std::size_t k = 0; k < 3; ++k) expectNear(mesh.vertices()[k], outline[k] - apex, "relative to the apex");
  expectNear(mesh.vertices()[3], glm::vec3(0), "the apex is vertex n");
  // Each outline edge makes one triangle with the apex, vertex 3. The last edge runs from 2 back
  // to 0 and closes the tent.
  EXPECT_EQ(mesh.triangles(), (std::vector<int>{0, 1, 3, 1, 2, 3, 2, 0, 3}));

  // uv_tile 0 reads as 1: the box's corners map to 0 and 1.
  ASSERT_EQ(mesh.uv().size(), 4u);
  EXPECT_EQ(mesh.uv(), BuildMesh::getUVs(mesh, 1.0f));
  EXPECT_NEAR(mesh.uv()[0].x, 0.0f, 1e-6f);
  EXPECT_NEAR(mesh.uv()[1].x, 1.0f, 1e-6f);
  EXPECT_NEAR(mesh.uv()[2].y, 1.0f, 1e-6f);
  // The apex has z = 2 in an outline whose z runs from 0 to 6, hence 2 / 6; its height plays no
  // part.
  EXPECT_NEAR(mesh.uv()[3].y, 2.0f / 6.0f, 1e-6f);

  auto* renderer = tent->getComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  ASSERT_EQ(renderer->materials().size(), 1u);
  EXPECT_EQ(renderer->materials()[0]->shaderName, "Standard");
  EXPECT_EQ(renderer->materials()[0]->mainTexture, tex);
  // The mesh's box is in local space and the renderer's in world space. The tent is only moved,
  // not turned or scaled, so adding the apex converts one into the other.
  expectNear(renderer->bounds().center, mesh.bounds().center + apex, "the renderer shows the mesh's box");
}

TEST(BuildMeshMath, CentreIsTheAverageAndUvsProjectFromAbove) {
  // The four points add up to (4, 8, 16), and a quarter of that is (1, 2, 4). These values are
  // exact in floats, so no tolerance is needed.
  EXPECT_EQ(BuildMesh::getCenterVertice({{1, 2, 3}, {3, 4, 5}, {-1, 0, 7}, {1, 2, 1}}), glm::vec3(1, 2, 4));
  EXPECT_EQ(BuildMesh::getCenterVertice({{5, 6, 7}}), glm::vec3(5, 6, 7));
  EXPECT_EQ(BuildMesh::getCenterVertice({}), glm::vec3(0)) << "no points: the origin, not a division by 0";

  struct Case {
    std::vector<glm::vec3> vertices;
    float tile;
    std::vector<glm::vec2> uv;
  };
  // In the first case x spans 0 to 2 and z spans 0 to 4, so (1, 0, 1) lies at a half and a
  // quarter, and tile 2 makes that (1, 0.5). An axis without extent must give 0 for every vertex,
  // not a division by zero.
  const Case cases[] = {
      {{{0, 9, 0}, {2, -9, 4}, {1, 0, 1}}, 2.0f, {{0, 0}, {2, 2}, {1, 0.5f}}},     // y is ignored
      {{{0, 0, 5}, {4, 1, 5}, {2, 2, 5}}, 1.0f, {{0, 0}, {1, 0}, {0.5f, 0}}},      // no extent along z
      {{{3, 0, 0}, {3, 0, 2}}, 3.0f, {{0, 0}, {0, 3}}},                              // no extent along x
      {{{1, 1, 1}}, 0.0f, {{0, 0}}},                                                 // a single point
  };
  for (const Case& c : cases) {
    engine::Mesh mesh;
    mesh.setVertices(c.vertices);
    const auto uv = BuildMesh::getUVs(mesh, c.tile);
    ASSERT_EQ(uv.size(), c.uv.size());
    for (std::size_t k = 0; k < uv.size(); ++k) {
      EXPECT_NEAR(uv[k].x, c.uv[k].x, 1e-6f) << k;
      EXPECT_NEAR(uv[k].y, c.uv[k].y, 1e-6f) << k;
    }
  }
}

// A curve or line from an object template: control points are children named by path.
class ToolTemplateTest : public EngineTest {
 protected:
  // Registration comes before any test builds a tree, because the trees name Curve and Bezier as
  // component types.
  void SetUp() override {
    EngineTest::SetUp();
    ToolComponents::Register();
  }
  static json point(const char* name, glm::vec3 at) { return {{"name", name}, {"position", {at.x, at.y, at.z}}}; }
  // Wraps one component and its children in an object named "Tool", the name the logged messages
  // are checked for. The result is null when the component's settings are refused, so callers
  // assert before using it.
  engine::SceneObject* build(const json& component, const json& children) {
    json tree = {{"name", "Tool"}, {"children", children}, {"components", json::array({component})}};
    return TemplateInstance::Instantiate(tree);
  }
};

const glm::vec3 P0{0, 0, 0}, P1{0, 0, 10}, P2{10, 0, 10}, P3{10, 5, 0};

TEST_F(ToolTemplateTest, CurveSamplesAtStartAndEndsAtTheLastControlPoint) {
  // The control points lie one level down, under "c", which exercises path lookup. A Time1 of 100
  // is far longer than the few frames run here, so the ball must still be where it was authored.
  engine::SceneObject* tool =
      build({{"type", "Curve"}, {"Game_Trans", {"c/p0", "c/p1", "c/p2", "c/p3"}}, {"Ball", "ball"}, {"Time1", 100}},
            {{{"name", "c"},
              {"children", {point("p0", P0), point("p1", P1), point("p2", P2), point("p3", P3)}}},
             point("ball", {7, 7, 7})});
  ASSERT_NE(tool, nullptr);
  auto* curve = tool->getComponent<Curve>();
  ASSERT_NE(curve, nullptr);
  EXPECT_TRUE(curve->Points.empty()) << "nothing sampled before start";
  frames(1);
  // Sample k is taken at t = k / 100, capped at 1, so the second half of the 200 samples all rest
  // on the last control point.
  ASSERT_EQ(curve->Points.size(), 200u);
  expectNear(curve->Points[0], P0, "t = 0");
  // At t = 0.5 the cubic weights are 1, 3, 3 and 1 over 8, which gives (5, 0.625, 7.5) for these
  // points.
  expectNear(curve->Points[50], (P0 + 3.0f * P1 + 3.0f * P2 + P3) / 8.0f, "t = 0.5");
  for (int k : {100, 150, 199}) expectNear(curve->Points[static_cast<std::size_t>(k)], P3, "capped at t = 1");

  // Moving a control point after start leaves the path alone.
  tool->transform().find("c/p3")->setPosition({50, 50, 50});
  frames(1);
  expectNear(curve->Points[199], P3, "sampled once");
  expectNear(tool->transform().find("ball")->position(), {7, 7, 7}, "no step yet");
}

TEST_F(ToolTemplateTest, CurveStepsOnlyWhenTheTimerExceedsTime1AndLapsIn199Steps) {
  engine::SceneObject* tool =
      build({{"type", "Curve"}, {"Game_Trans", {"p0", "p1", "p2", "p3"}}, {"Ball", "ball"}, {"Time1", 1.0}},
            {point("p0", P0), point("p1", P1), point("p2", P2), point("p3", P3), point("ball", {7, 7, 7})});
  ASSERT_NE(tool, nullptr);
  auto* curve = tool->getComponent<Curve>();
  engine::Transform* ball = tool->transform().find("ball");
  ASSERT_NE(ball, nullptr);

  // Quarter-second frames add up exactly: 1.0 equals Time1 and is no step, the fifth quarter is.
  for (int f = 1; f <= 4; ++f) eng().frame(0.25);
  ASSERT_DOUBLE_EQ(engine::Time::deltaTime(), 0.25);
  // The comparison is strict: a timer equal to Time1 does not step yet.
  EXPECT_EQ(curve->i, 0);
  EXPECT_FLOAT_EQ(curve->Timer, 1.0f);
  eng().frame(0.25);
  EXPECT_EQ(curve->i, 1);
  // The step sets the timer to 0 and drops the 0.25 by which it had passed Time1, so the excess
  // does not shorten the next wait.
  EXPECT_FLOAT_EQ(curve->Timer, 0.0f);
  // The index is raised first and the ball then takes sample i + 1, so the first step shows sample
  // 2 and skips samples 0 and 1.
  expectNear(ball->position(), curve->Points[2], "the first step lands on sample 2");

  // Time1 0: every frame steps. The ball visits samples 2 ... 199, then 1, then starts over.
  curve->Time1 = 0.0f;
  std::vector<int> visited;
  // Counting starts at 2 because step 1 was taken above, so visited[k] belongs to step k + 2. At
  // step 198 i is 198 and the ball is on sample 199; the next step puts i back to 0 and the ball
  // on sample 1. Sample 0 is never visited.
  for (int step = 2; step <= 400; ++step) {
    eng().frame(0.25);
    visited.push_back(curve->i + 1);
  }
  EXPECT_EQ(visited[196], 199) << "step 198";
  EXPECT_EQ(visited[197], 1) << "step 199 wraps round";
  EXPECT_EQ(visited[198], 2) << "step 200";
  // The bound is written as a sum because the sizes are unsigned: subtracting 199 from a shorter
  // list would wrap to a huge number.
  for (std::size_t k = 0; k + 199 < visited.size(); ++k) ASSERT_EQ(visited[k], visited[k + 199]) << "a lap is 199 steps";
}

TEST_F(ToolTemplateTest, ToolsWithTooFewControlPointsLogAndDoNothing) {
  struct Case {
    json component;
    const char* logged;
  };
  // A name that finds no child counts as a missing point, so four names with one unresolved fail
  // just like three names. Time1 is 0 so that a working curve would step every frame; a ball that
  // stays put then proves the curve is idle.
  const Case cases[] = {
      {{{"type", "Curve"}, {"Game_Trans", {"p0", "p1", "p2"}}, {"Ball", "ball"}, {"Time1", 0}},
       "[Curve] Tool: needs four control points"},
      {{{"type", "Curve"}, {"Game_Trans", {"p0", "p1", "p2", "missing"}}, {"Ball", "ball"}, {"Time1", 0}},
       "[Curve] Tool: needs four control points"},
      {{{"type", "Bezier"}, {"controlPoints", {"p0", "p1"}}}, "[Bezier] Tool: needs three control points"},
  };
  for (const Case& c : cases) {
    // Both Curve cases log the same text, so without clearing, the first case's message could
    // satisfy the second.
    log.clear();
    engine::SceneObject* tool =
        build(c.component, {point("p0", P0), point("p1", P1), point("p2", P2), point("ball", {7, 7, 7})});
    ASSERT_NE(tool, nullptr);
    auto& line = tool->addComponent<engine::LineRenderer>();
    frames(3);
    EXPECT_TRUE(log.containsPart(c.logged)) << c.logged;
    expectNear(tool->transform().find("ball")->position(), {7, 7, 7}, c.logged);
    // Two is the count the line has when nothing draws into it; a Bezier at work would set its own
    // segment count.
    EXPECT_EQ(line.positionCount(), 2) << "the line is not drawn";
    eng().destroy(*tool);
    frames(1);
  }
}

TEST_F(ToolTemplateTest, TemplatesRefuseBadToolSettings) {
  // In turn: a single name where a list is due, a number given as text, a segment count below the
  // range and one above it, and numbers in place of names. One bad setting refuses the whole tree,
  // not just the component.
  for (const json& component : {json{{"type", "Curve"}, {"Game_Trans", "p0"}}, json{{"type", "Curve"}, {"Time1", "2"}},
                                json{{"type", "Bezier"}, {"_segmentNum", 0}},
                                json{{"type", "Bezier"}, {"_segmentNum", ToolComponents::kMaxSegments + 1}},
                                json{{"type", "Bezier"}, {"controlPoints", {1, 2, 3}}}})
    EXPECT_EQ(build(component, json::array()), nullptr) << component.dump();
}

TEST_F(ToolTemplateTest, BezierDrawsOnTheGroundToTheThirdControlPoint) {
  const glm::vec3 a{0, 3, 0}, b{4, -2, 8}, c{8, 9, 0};
  // A single segment is the edge case: its only point is at t = 1, so the first and last point are
  // the same. The 5000 segments show that a long line still ends exactly on the control point.
  for (int segments : {1, 5000}) {
    engine::SceneObject* tool =
        build({{"type", "Bezier"}, {"controlPoints", {"a", "b", "c"}}, {"layerOrder", 4}, {"_segmentNum", segments}},
              {point("a", a), point("b", b), point("c", c)});
    ASSERT_NE(tool, nullptr);
    // The template does not include the line; it is added before the first frame, in time for the
    // Bezier to find it.
    auto& line = tool->addComponent<engine::LineRenderer>();
    frames(1);
    EXPECT_EQ(line.sortingLayerID(), 4);
    // There are as many points as segments, not one more: point k is at t = (k + 1) / segments, so
    // t = 0 is left out.
    ASSERT_EQ(line.positionCount(), segments);
    for (int k = 0; k < segments; ++k) ASSERT_EQ(line.getPosition(k).y, 0.0f) << k;
    expectNear(line.getPosition(segments - 1), {c.x, 0, c.z}, "ends on the third control point");
    // With 5000 segments t is 0.0002, which puts the first point near x = 0.0016 and z = 0.0032.
    // That is little, but well above the tolerance of 0.0001, so a line starting on the first
    // control point would fail.
    const float t = 1.0f / static_cast<float>(segments);
    const glm::vec2 first = (1 - t) * (1 - t) * glm::vec2(a.x, a.z) + 2 * t * (1 - t) * glm::vec2(b.x, b.z) +
                            t * t * glm::vec2(c.x, c.z);
    expectNear(line.getPosition(0), {first.x, 0, first.y}, "starts one segment in, not on the first point");

    // Redrawn every frame: moving the last control point moves the line's end.
    tool->transform().find("c")->setPosition({-5, 1, -5});
    // One frame is enough for the move to show, unlike the Curve, which samples its points once at
    // start.
    frames(1);
    expectNear(line.getPosition(segments - 1), {-5, 0, -5}, "follows its control points");
    eng().destroy(*tool);
    frames(1);
  }
}

TEST_F(ToolTemplateTest, BezierStopsDrawingIntoADestroyedLine) {
  engine::SceneObject* tool = build({{"type", "Bezier"}, {"controlPoints", {"a", "b", "c"}}, {"_segmentNum", 10}},
                                    {point("a", P0), point("b", P1), point("c", P2)});
  ASSERT_NE(tool, nullptr);
  auto& line = tool->addComponent<engine::LineRenderer>();
  frames(1);
  // Only the line component is destroyed. The tool and its Bezier live on and keep running each
  // frame, so the Bezier has to notice that its target is gone.
  eng().destroy(line);
  frames(2);   // nothing to draw into: no crash, no log of points outside a line
  EXPECT_FALSE(log.containsPart("[LineRenderer]"));
}

}  // namespace
