// Pictures of simple scenes: what is drawn where, in which colour.

#include <glm/gtc/quaternion.hpp>

#include "SceneFixture.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/Physics.h"
#include "platform/engine/RenderSettings.h"
#include "platform/render3d/Lighting.h"

namespace {

/// The screen rectangle (min, max) a box's corners project to.
std::pair<glm::vec2, glm::vec2> screenRect(const engine::Camera& cam, glm::vec3 lo, glm::vec3 hi) {
  // The bounds start inverted, so the first corner replaces both of them.
  glm::vec2 a(1e9f), b(-1e9f);
  for (int i = 0; i < 8; ++i) {
    // Each bit of i chooses lo or hi for one axis: i = 5 has bits 1 and 4 set and gives (hi.x,
    // lo.y, hi.z). The result bounds the box only while all eight corners are in front of the
    // camera.
    const glm::vec3 p{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    const glm::vec2 s = glm::vec2(cam.worldToScreenPoint(p));
    a = glm::min(a, s);
    b = glm::max(b, s);
  }
  return {a, b};
}

struct BoxCase {
  const char* what;
  glm::vec3 position;
  // glm's constructor takes w first, so (1, 0, 0, 0) means no turn.
  glm::quat rotation;
};

class SceneDrawTest : public SceneTest {};

TEST_F(SceneDrawTest, ABoxCoversItsProjectedRectangleInItsLitColour) {
  const BoxCase cases[] = {
      {"straight ahead", {0, 0, 5}, glm::quat(1, 0, 0, 0)},
      {"up and to the left", {-1.2f, 0.6f, 6}, glm::quat(1, 0, 0, 0)},
      {"turned about the view", {0.5f, -0.3f, 4}, glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1))},
  };
  const glm::vec4 base{0.8f, 0.5f, 0.3f, 1.0f};
  const engine::Color32 background{0, 0, 0, 255};
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Camera& cam = camera();
    engine::MeshRenderer& r = box(c.position, base);
    r.transform().setRotation(c.rotation);
    render();
    writePicture(std::string("box ") + c.what);
    // The face towards the camera: its normal is the box's -Z.
    const glm::vec3 faceNormal = c.rotation * glm::vec3(0, 0, -1);
    const glm::vec3 ambient = glm::vec3(engine::RenderSettings::ambientLight());
    // The expected colour comes from shadeLit on the CPU, with the ambient light the settings hold
    // at this moment. The comparison through near() allows 3 steps per channel for rounding
    // differences on the card.
    const engine::Color32 lit = bytesOf(glm::vec4(render3d::shadeLit(glm::vec3(base), faceNormal, ambient), 1.0f));
    // The middle of the front face, half a unit from the box's centre towards the camera: a box at
    // z 5 is probed at z 4.5.
    const glm::vec3 centre = cam.worldToScreenPoint(c.position - c.rotation * glm::vec3(0, 0, 0.5f));
    EXPECT_TRUE(near(pixel(glm::vec2(centre)), lit)) << pixel(glm::vec2(centre)) << " expected " << lit;
    // Just outside the box's whole projection: the background all round.
    const auto [lo, hi] = screenRect(cam, c.position - glm::vec3(0.87f), c.position + glm::vec3(0.87f));
    // The 0.87 used for lo and hi is just over half the diagonal of a unit cube (0.866), so the
    // rectangle encloses the box however it is turned. Two pixels further out must be background.
    for (glm::vec2 outside : {glm::vec2(lo.x - 2, centre.y), glm::vec2(hi.x + 2, centre.y),
                              glm::vec2(centre.x, lo.y - 2), glm::vec2(centre.x, hi.y + 2)})
      EXPECT_EQ(pixel(outside), background) << "at " << outside.x << ", " << outside.y;
    // Inside the front face's own projection, shrunk a little: the face's colour.
    const auto [flo, fhi] = screenRect(cam, c.position + glm::vec3(-0.3f, -0.3f, -0.5f),
                                       c.position + glm::vec3(0.3f, 0.3f, -0.5f));
    // The rectangle from flo to fhi covers ±0.3 of a face that reaches ±0.5 and is aligned with
    // the axes, so it is probed only for boxes that are not turned.
    if (c.rotation == glm::quat(1, 0, 0, 0)) {
      for (glm::vec2 inside : {flo + 1.0f, fhi - 1.0f, glm::vec2(flo.x + 1, fhi.y - 1)})
        EXPECT_TRUE(near(pixel(inside), lit)) << "at " << inside.x << ", " << inside.y << ": " << pixel(inside);
    }
    EXPECT_EQ(renderer().lastStats().cameras, 1);
    EXPECT_EQ(renderer().lastStats().drawn, 1);
    // The next case expects one camera and one drawn object again, so nothing may be left over
    // from this one.
    eng().destroyImmediate(cam.sceneObject());
    eng().destroyImmediate(r.sceneObject());
  }
}

TEST_F(SceneDrawTest, WhatTheCameraLeavesOutIsNotDrawn) {
  struct Case {
    const char* what;
    glm::vec3 position;
    int layer;
    bool enabled;
  } cases[] = {
      {"a layer the camera culls", {0, 0, 5}, 5, true},
      {"behind the camera", {0, 0, -5}, 0, true},
      {"beyond the far plane", {0, 0, 2000}, 0, true},
      {"a disabled renderer", {0, 0, 5}, 0, false},
  };
  engine::Camera& cam = camera();
  // All layers except 5. Each case breaks one condition for being drawn and meets the others.
  cam.setCullingMask(~engine::Layers::maskOf(5));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::MeshRenderer& r = box(c.position, {1, 1, 1, 1}, "Unlit/Color");
    r.sceneObject().setLayer(c.layer);
    r.setEnabled(c.enabled);
    render();
    // Every seventh pixel each way makes 23 x 18 = 414 probes. ASSERT stops at the first stray one
    // and does not report hundreds.
    for (int y = 0; y < kHeight; y += 7)
      for (int x = 0; x < kWidth; x += 7) ASSERT_EQ(pixel(x, y), (engine::Color32{0, 0, 0, 255})) << x << ", " << y;
    // A black picture alone could also mean that the box was submitted and then clipped; the count
    // shows that it was left out earlier.
    EXPECT_EQ(renderer().lastStats().drawn, 0);
    eng().destroyImmediate(r.sceneObject());
  }
}

TEST_F(SceneDrawTest, ANearerObjectHidesAFartherOneWhateverTheOrderOfCreation) {
  for (bool nearFirst : {true, false}) {
    SCOPED_TRACE(nearFirst ? "near one made first" : "far one made first");
    engine::Camera& cam = camera();
    engine::MeshRenderer* a = nullptr;
    engine::MeshRenderer* b = nullptr;
    // The two branches differ only in the order of creation, so a result that depended on it would
    // fail in one of them.
    if (nearFirst) {
      a = &box({0, 0, 4}, {1, 0, 0, 1}, "Unlit/Color");
      b = &box({0, 0, 8}, {0, 0, 1, 1}, "Unlit/Color", glm::vec3(4.0f));
    } else {
      b = &box({0, 0, 8}, {0, 0, 1, 1}, "Unlit/Color", glm::vec3(4.0f));
      a = &box({0, 0, 4}, {1, 0, 0, 1}, "Unlit/Color");
    }
    render();
    EXPECT_EQ(pixel(kWidth / 2, kHeight / 2), (engine::Color32{255, 0, 0, 255}));
    // The point lies on the far box's front face (z 8 - 2 = 6, x up to 2). It also clears the near
    // box: 1.2 / 6 = 0.2 is further aside than the near box's 0.5 / 3.5, about 0.14.
    const glm::vec3 besideNear = cam.worldToScreenPoint({1.2f, 0, 6});
    EXPECT_EQ(pixel(glm::vec2(besideNear)), (engine::Color32{0, 0, 255, 255})) << "the far box around the near one";
    for (auto* r : {a, b}) eng().destroyImmediate(r->sceneObject());
    eng().destroyImmediate(cam.sceneObject());
  }
}

TEST_F(SceneDrawTest, ATexturedQuadShowsItsPictureWithTheMaterialsTiling) {
  auto picture = engine::Texture::create(2, 2);
  // Rows run from the bottom up: red and green below, blue and white above.
  picture->setPixels32({{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}});
  // Point filtering keeps neighbouring texels from mixing, which the exact colour comparisons
  // below depend on.
  picture->filterMode = engine::FilterMode::Point;
  picture->apply();
  struct Case {
    const char* what;
    glm::vec2 scale, offset;
    engine::Color32 bottomLeft, topRight;
  } cases[] = {
      {"as it is", {1, 1}, {0, 0}, {255, 0, 0, 255}, {255, 255, 255, 255}},
      {"shifted by half", {1, 1}, {0.5f, 0.5f}, {255, 255, 255, 255}, {255, 0, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Camera& cam = camera();
    auto& object = eng().createObject("Quad");
    object.transform().setPosition({0, 0, 3});
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->setVertices({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
    mesh->setUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // Two triangles share the diagonal from vertex 0 to vertex 2. The bottom left and top right
    // probes lie on it, so a gap between them would show.
    mesh->setTriangles({0, 1, 2, 0, 2, 3});
    object.addComponent<engine::MeshFilter>().setMesh(mesh);
    auto& r = object.addComponent<engine::MeshRenderer>();
    auto material = std::make_shared<engine::Material>("Unlit/Texture");
    material->mainTexture = picture;
    material->mainTextureScale = c.scale;
    material->mainTextureOffset = c.offset;
    r.materials().push_back(material);
    render();
    writePicture(std::string("textured quad ") + c.what);
    // The probe at (-0.5, -0.5) has uv 0.25, 0.25, which is red. With the offset it becomes 0.75,
    // 0.75, which is white.
    EXPECT_EQ(pixel(glm::vec2(cam.worldToScreenPoint({-0.5f, -0.5f, 3}))), c.bottomLeft);
    // Here uv 0.75 + 0.5 = 1.25 passes the edge and must wrap to 0.25, giving red.
    EXPECT_EQ(pixel(glm::vec2(cam.worldToScreenPoint({0.5f, 0.5f, 3}))), c.topRight);
    // This corner tells the axes apart: uv (0.75, 0.25) is green, and shifted it wraps to (0.25,
    // 0.75), which is blue.
    EXPECT_EQ(pixel(glm::vec2(cam.worldToScreenPoint({0.5f, -0.5f, 3}))),
              c.offset.x == 0 ? (engine::Color32{0, 255, 0, 255}) : (engine::Color32{0, 0, 255, 255}));
    eng().destroyImmediate(object);
    eng().destroyImmediate(cam.sceneObject());
  }
}

TEST_F(SceneDrawTest, TransparentMaterialsBlendWithWhatIsBehindThem) {
  struct Case {
    const char* what;
    std::string shader;
    glm::vec4 color;
    engine::Color32 expected;
  } cases[] = {
      {"half alpha", "Unlit/Color", {1, 0, 0, 0.5f}, {128, 0, 128, 255}},
      {"a transparent shader", "Unlit/Transparent", {1, 0, 0, 0.25f}, {64, 0, 191, 255}},
      {"opaque", "Unlit/Color", {1, 0, 0, 1}, {255, 0, 0, 255}},
  };
  // The result is colour x alpha + behind x (1 - alpha). At alpha 0.25 over blue, red is 63.75,
  // stored as 64, and blue 191.25, stored as 191. The picture's own alpha has to stay 255, so it
  // cannot be blended down with the colour.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Camera& cam = camera();
    // Made first and nearer: drawn after the opaque one all the same.
    engine::MeshRenderer& front = box({0, 0, 3}, c.color, c.shader);
    // Its front face is at z 4.5, behind the other box's at z 2.5. If the transparent box were
    // drawn first, it would blend with the black background and the blue would be missing from the
    // mix.
    engine::MeshRenderer& back = box({0, 0, 6}, {0, 0, 1, 1}, "Unlit/Color", glm::vec3(3.0f));
    render();
    EXPECT_TRUE(near(pixel(kWidth / 2, kHeight / 2), c.expected, 2)) << pixel(kWidth / 2, kHeight / 2);
    for (auto* r : {&front, &back}) eng().destroyImmediate(r->sceneObject());
    eng().destroyImmediate(cam.sceneObject());
  }
}

TEST_F(SceneDrawTest, APointTappedOnABoxCastsARayThatHitsItsCollider) {
  engine::Camera& cam = camera({0.3f, 0.8f, -1});
  // The camera is both moved and tilted 10 degrees downwards, so a ray that ignored part of its
  // pose would miss.
  cam.transform().setRotation(glm::angleAxis(glm::radians(10.0f), glm::vec3(1, 0, 0)));
  engine::MeshRenderer& target = box({1.1f, 0.2f, 6}, {0, 1, 0, 1}, "Unlit/Color", glm::vec3(0.6f, 0.4f, 0.5f));
  // The collider has the same size as the renderer's bounds; the test compares what is drawn with
  // what is hit, so the two must be changed together.
  target.sceneObject().addComponent<engine::BoxCollider>().setLocalBox(engine::Bounds(glm::vec3(0.0f),
                                                                                     glm::vec3(0.6f, 0.4f, 0.5f)));
  render();
  int tested = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool green = pixel(x, y) == engine::Color32{0, 255, 0, 255};
      if (!green) continue;
      ++tested;
      // The half steps aim at the pixel's centre, where the card decides whether the box covers
      // it. A ray through the pixel's corner could pass beside the box at its outline.
      const engine::Ray ray = cam.screenPointToRay({x + 0.5f, y + 0.5f});
      engine::RaycastHit hit;
      // A miss has to end the test, because the next check dereferences hit.collider.
      ASSERT_TRUE(engine::Physics::raycast(ray.origin, ray.direction, 100, engine::Layers::kEverything, hit))
          << "pixel " << x << ", " << y;
      EXPECT_EQ(&hit.collider->sceneObject(), &target.sceneObject());
    }
  // With no green pixel the loop would check nothing and the test would pass, so a minimum is
  // required.
  EXPECT_GT(tested, 50) << "the box shows";
}

}  // namespace
