// What the renderer keeps on the card follows the engine's objects:
// changed textures and meshes show their change, model parts move with
// their nodes, and lines and particle clusters appear where they are.

#include "SceneFixture.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/Model.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/ParticleSystem.h"
#include "support/GlbWriter.h"

namespace {

// Each test builds a small scene, renders it and reads single pixels back, then changes an engine
// object it still holds and renders again to see whether the picture followed. The two helpers put
// a flat mesh and a material on a new object, and the tests place that object in front of the
// camera. A change counts as shown only after another render(), because pixel() is asked about the
// last picture drawn.
class SceneResourcesTest : public SceneTest {
 protected:
  /// A flat square mesh of side 2 in the object's XY plane, with uv.
  static std::shared_ptr<engine::Mesh> square(float half = 1.0f) {
    auto mesh = std::make_shared<engine::Mesh>();
    // Corners run round the square from the lower left, so triangles 0 1 2 and 0 2 3 share the
    // diagonal, and the uv list must keep the same order. A half of 0.2 gives a side of 0.4.
    mesh->setVertices({{-half, -half, 0}, {half, -half, 0}, {half, half, 0}, {-half, half, 0}});
    mesh->setUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    mesh->setTriangles({0, 1, 2, 0, 2, 3});
    return mesh;
  }
  // Mesh and material are shared pointers, so a test that keeps its own copy can change the mesh
  // later and have the drawn object follow.
  engine::SceneObject& meshObject(const char* name, std::shared_ptr<engine::Mesh> mesh,
                                  std::shared_ptr<engine::Material> material) {
    auto& object = eng().createObject(name);
    object.addComponent<engine::MeshFilter>().setMesh(std::move(mesh));
    object.addComponent<engine::MeshRenderer>().materials().push_back(std::move(material));
    return object;
  }
};

TEST_F(SceneResourcesTest, ATextureShowsItsNewPixelsOnceItsRevisionChanges) {
  camera();
  auto picture = engine::Texture::create(1, 1);
  picture->setPixel(0, 0, {255, 0, 0, 255});
  picture->apply();
  auto material = std::make_shared<engine::Material>("Unlit/Texture");
  material->mainTexture = picture;
  meshObject("Screen", square(), material).transform().setPosition({0, 0, 2});
  render();
  EXPECT_EQ(pixel(kWidth / 2, kHeight / 2), (engine::Color32{255, 0, 0, 255}));

  // A video frame arrives: new pixels, then apply().
  picture->setPixel(0, 0, {0, 255, 0, 255});
  // Rendering between setPixel() and apply() shows that the copy on the card is renewed by
  // apply(), not by every frame.
  render();
  EXPECT_EQ(pixel(kWidth / 2, kHeight / 2), (engine::Color32{255, 0, 0, 255})) << "not applied yet: the old copy";
  picture->apply();
  render();
  EXPECT_EQ(pixel(kWidth / 2, kHeight / 2), (engine::Color32{0, 255, 0, 255}));
}

TEST_F(SceneResourcesTest, TexturesInOtherFormatsAreShownOrDrawnWhite) {
  struct Case {
    const char* what;
    std::shared_ptr<engine::Texture> texture;
    engine::Color32 expected;
  };
  auto rgb = engine::Texture::create(1, 1, engine::TextureFormat::RGB24);
  rgb->setPixel(0, 0, {10, 200, 30, 255});
  // Only the file's bytes and the format are set here, not width or height, so the size has to
  // come from the PNG itself.
  auto encoded = std::make_shared<engine::Texture>();
  {
    auto source = engine::Texture::create(1, 1);
    source->setPixel(0, 0, {0, 0, 255, 255});
    encoded->pixels = engine::ImageCodec::encodePNG(*source);
    encoded->format = engine::TextureFormat::Encoded;
  }
  auto garbage = std::make_shared<engine::Texture>();
  garbage->format = engine::TextureFormat::Encoded;
  garbage->pixels = {1, 2, 3, 4, 5};
  auto compressed = std::make_shared<engine::Texture>();
  compressed->width = compressed->height = 4;
  compressed->format = engine::TextureFormat::DXT1;
  auto shortPixels = engine::Texture::create(4, 4);
  // Sixteen pixels cannot fit in 3 bytes, so the size and the data disagree and the texture falls
  // back to white.
  shortPixels->pixels.resize(3);
  Case cases[] = {
      {"RGB24", rgb, {10, 200, 30, 255}},
      {"a PNG file", encoded, {0, 0, 255, 255}},
      {"bytes that are no picture", garbage, {255, 255, 255, 255}},
      {"a block-compressed format", compressed, {255, 255, 255, 255}},
      {"fewer bytes than its size needs", shortPixels, {255, 255, 255, 255}},
  };
  engine::Camera& cam = camera();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto material = std::make_shared<engine::Material>("Unlit/Texture");
    material->mainTexture = c.texture;
    auto& object = meshObject("Quad", square(), material);
    object.transform().setPosition({0, 0, 2});
    render();
    EXPECT_EQ(pixel(kWidth / 2, kHeight / 2), c.expected);
    // The quads share one place, so each must be gone before the next is rendered or the pixel
    // could show the wrong one.
    eng().destroyImmediate(object);
  }
  (void)cam;
}

TEST_F(SceneResourcesTest, AChangedMeshIsDrawnInItsNewShape) {
  engine::Camera& cam = camera();
  auto mesh = square(0.2f);
  auto material = std::make_shared<engine::Material>("Unlit/Color");
  meshObject("Shape", mesh, material).transform().setPosition({0, 0, 2});
  // x 0.6 lies outside the first square, which ends at 0.2, and inside the later one, which ends
  // at 0.8. The camera stays put, so the point is worked out once.
  const glm::vec2 aside = glm::vec2(cam.worldToScreenPoint({0.6f, 0, 2}));
  render();
  EXPECT_EQ(pixel(aside), (engine::Color32{0, 0, 0, 255}));
  // There are still four corners in the same order, so the old triangles stay valid, and no
  // further call is needed for the change to show.
  mesh->setVertices({{-0.8f, -0.8f, 0}, {0.8f, -0.8f, 0}, {0.8f, 0.8f, 0}, {-0.8f, 0.8f, 0}});
  render();
  EXPECT_EQ(pixel(aside), (engine::Color32{255, 255, 255, 255}));
}

TEST_F(SceneResourcesTest, MovingAModelsChildNodeMovesItsPartOnly) {
  // A body node with an arm node under it, each drawing a box of its own
  // material, read from a binary glTF and made into objects.
  glb::Scene file;
  file.materials.push_back({{1, 0, 0, 1}, "OPAQUE", "red"});
  file.materials.push_back({{0, 0, 1, 1}, "OPAQUE", "blue"});
  file.meshes.push_back({"body", {glb::box({0.8f, 0.8f, 0.8f}, {}, 0)}});
  file.meshes.push_back({"arm", {glb::box({0.8f, 0.8f, 0.8f}, {}, 1)}});
  // The last two values are the mesh index and the child list: Body draws mesh 0 and has node 1,
  // the arm, as its child.
  file.nodes.push_back({"Body", {}, {1, 0, 0, 0}, {1, 1, 1}, 0, {1}});
  file.nodes.push_back({"Arm", {-2, 0, 0}, {1, 0, 0, 0}, {1, 1, 1}, 1, {}});   // glTF's -x: the engine's +x
  const std::vector<std::uint8_t> bytes = glb::write(file);
  const engine::ModelReadResult read = engine::readModel(bytes.data(), bytes.size(), "body and arm");
  ASSERT_TRUE(read.ok()) << read.error;

  engine::Camera& cam = camera();
  auto& holder = eng().createObject("Model");
  holder.transform().setPosition({-1, 0, 5});
  const std::vector<engine::SceneObject*> roots = engine::instantiateModel(*read.model, holder);
  // Only Body is a root, since Arm hangs below it. With the holder at x -1 the body stands at -1
  // and the arm at -1 + 2 = 1.
  ASSERT_EQ(roots.size(), 1u);
  engine::Transform* arm = roots[0]->transform().find("Arm");
  ASSERT_NE(arm, nullptr);

  // The model's materials are lit: judge the hue, not the exact shade.
  auto hue = [&](glm::vec3 world) {
    const engine::Color32 p = pixel(glm::vec2(cam.worldToScreenPoint(world)));
    // The gaps between the limits are deliberate: a red of 40 with no green or blue is neither 'r'
    // nor '0' but '?', which fails any of the checks.
    if (p.r > 60 && p.g < 30 && p.b < 30) return 'r';
    if (p.b > 60 && p.r < 30 && p.g < 30) return 'b';
    if (p.r < 10 && p.g < 10 && p.b < 10) return '0';
    return '?';
  };
  render();
  writePicture("model before");
  EXPECT_EQ(renderer().lastStats().drawn, 2) << "both parts draw";
  EXPECT_EQ(hue({-1, 0, 5}), 'r') << "the body";
  EXPECT_EQ(hue({1, 0, 5}), 'b') << "the arm, two units to its right";

  // The rise of 1.2 is more than the box's 0.8, so the arm's old centre is left clear.
  arm->setLocalPosition(arm->localPosition() + glm::vec3(0, 1.2f, 0));
  render();
  writePicture("model after");
  EXPECT_EQ(hue({-1, 0, 5}), 'r') << "the body stays";
  EXPECT_EQ(hue({1, 0, 5}), '0') << "the arm left";
  EXPECT_EQ(hue({1, 1.2f, 5}), 'b') << "the arm, raised";
}

TEST_F(SceneResourcesTest, LinesAndPlayingParticleSystemsAppearWhereTheyAre) {
  engine::Camera& cam = camera();
  auto& beam = eng().createObject("Beam");
  auto& line = beam.addComponent<engine::LineRenderer>();
  auto green = std::make_shared<engine::Material>("Unlit/Color");
  green->color = {0, 1, 0, 1};
  line.materials().push_back(green);
  line.setPosition(0, {-1, -0.5f, 3});
  line.setPosition(1, {1, -0.5f, 3});
  auto& sparks = eng().createObject("Sparks");
  sparks.transform().setPosition({0, 0.3f, 3});
  auto& system = sparks.addComponent<engine::ParticleSystem>();
  auto countLit = [&](glm::vec2 lo, glm::vec2 hi, bool wantGreen) {
    int n = 0;
    // Both ends are included, and lo must be the lower left corner: with the corners swapped the
    // loops would not run and the count would be 0.
    for (int y = static_cast<int>(lo.y); y <= static_cast<int>(hi.y); ++y)
      for (int x = static_cast<int>(lo.x); x <= static_cast<int>(hi.x); ++x) {
        const engine::Color32 p = pixel(x, y);
        // The second test wants all three channels lit, so the pure green line can never count as
        // a particle.
        n += wantGreen ? (p.g > 200 && p.r < 50) : (p.r > 60 && p.g > 60 && p.b > 60);
      }
    return n;
  };
  const glm::vec2 lineLo = glm::vec2(cam.worldToScreenPoint({-1, -0.6f, 3}));
  const glm::vec2 lineHi = glm::vec2(cam.worldToScreenPoint({1, -0.4f, 3}));
  // The region reaches from 0.2 below the system's y of 0.3 to 0.8 above it, and stays clear of
  // the line at -0.5.
  const glm::vec2 sparksLo = glm::vec2(cam.worldToScreenPoint({-0.6f, 0.1f, 3}));
  const glm::vec2 sparksHi = glm::vec2(cam.worldToScreenPoint({0.6f, 1.1f, 3}));
  render();
  EXPECT_GT(countLit(lineLo, lineHi, true), 20) << "the line";
  EXPECT_EQ(countLit(sparksLo, sparksHi, false), 0) << "a stopped system shows nothing";
  system.play();
  frames(3);
  render();
  writePicture("line and particles");
  EXPECT_GT(countLit(sparksLo, sparksHi, false), 10) << "the playing cluster";
}

}  // namespace
