// Binary glTF files read into models: the node tree, poses and geometry in
// the engine's frame, materials, and hostile files refused with a reason.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/ImageCodec.h"
#include "platform/engine/Material.h"
#include "platform/engine/Texture.h"
#include "platform/engine/Model.h"
#include "support/EngineTest.h"
#include "support/GlbWriter.h"

namespace {

using nlohmann::json;

// A body with an arm: the body turned a quarter about y and scaled twice,
// the arm lifted one unit above it.
glb::Scene bodyAndArm() {
  glb::Scene scene;
  scene.materials.push_back({{1, 0, 0, 1}, "OPAQUE", "red"});
  scene.materials.push_back({{0, 0, 1, 0.5f}, "BLEND", "glass"});
  scene.meshes.push_back({"body", {glb::box({1, 1, 1}, {0, 0, 0}, 0)}});
  scene.meshes.push_back({"arm", {glb::box({1, 2, 1}, {0.5f, 0, 0}, 1)}});
  const glm::quat quarter = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  // The last two values are the mesh index and the child indices. Child 1 is the arm, which is
  // added only on the next line, so the order of these two calls matters.
  scene.nodes.push_back({"Body", {1, 2, 3}, quarter, {2, 2, 2}, 0, {1}});
  // GLM's quaternion constructor takes w first, so {1, 0, 0, 0} is no rotation.
  scene.nodes.push_back({"Arm", {0, 1, 0}, {1, 0, 0, 0}, {1, 1, 1}, 1, {}});
  return scene;
}

// The name "robot" goes into each error's prefix, which the refusal test checks. An empty vector
// is passed on with size 0, and its data pointer may then be null.
engine::ModelReadResult read(const std::vector<std::uint8_t>& bytes, const engine::ModelLimits& limits = {}) {
  return engine::readModel(bytes.data(), bytes.size(), "robot", limits);
}

void expectNear(glm::vec3 actual, glm::vec3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

class ModelReader : public EngineTest {};

TEST_F(ModelReader, ATwoNodeFileReadsToTheTreeInTheEngineFrame) {
  // Both shaders are registered before the file is read, so that the materials can find them by
  // name; the pointers are compared further down.
  auto standard = engine::Shader::registerShader("Standard");
  auto transparent = engine::Shader::registerShader("Transparent/Diffuse");
  engine::ModelReadResult result = read(glb::write(bodyAndArm()));
  ASSERT_TRUE(result.ok()) << result.error;
  const engine::Model& model = *result.model;

  ASSERT_EQ(model.nodes.size(), 2u);
  ASSERT_EQ(model.roots, std::vector<int>{0});
  const engine::ModelNode& body = model.nodes[0];
  EXPECT_EQ(body.name, "Body");
  expectNear(body.position, {-1, 2, 3}, "x mirrored");
  // A quarter turn about y is a quarter turn the other way in the mirrored frame.
  const glm::quat expected = glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0));
  // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1; only
  // its size counts.
  EXPECT_NEAR(std::abs(glm::dot(body.rotation, expected)), 1.0f, 1e-5f);
  expectNear(body.scale, {2, 2, 2}, "scale");
  ASSERT_EQ(body.children, std::vector<int>{1});
  ASSERT_EQ(body.parts, std::vector<int>{0});
  const engine::ModelNode& arm = model.nodes[1];
  EXPECT_EQ(arm.name, "Arm");
  expectNear(arm.position, {0, 1, 0}, "arm");
  ASSERT_EQ(arm.parts, std::vector<int>{1});

  // Geometry: mirrored positions and normals, reversed winding, upward v.
  ASSERT_EQ(model.parts.size(), 2u);
  const engine::Mesh& armMesh = *model.parts[1].mesh;
  // A box has six faces with four corners each, not shared between faces because their normals
  // differ: 24 vertices. Two triangles a face make 12 triangles, or 36 indices.
  ASSERT_EQ(armMesh.vertices().size(), 24u);
  ASSERT_EQ(armMesh.triangles().size(), 36u);
  ASSERT_EQ(armMesh.normals().size(), 24u);
  ASSERT_EQ(armMesh.uv().size(), 24u);
  // The file's first face faces +x; its first corner is (1, -1, -0.5) in glTF.
  expectNear(armMesh.vertices()[0], {-1, -1, -0.5f}, "first corner");
  expectNear(armMesh.normals()[0], {-1, 0, 0}, "first normal");
  // The file's 0, 1, 2 arrives as 0, 2, 1. Mirroring x alone would turn each triangle's front to
  // the back; swapping its last two corners turns it round again.
  EXPECT_EQ((std::vector<int>(armMesh.triangles().begin(), armMesh.triangles().begin() + 3)), (std::vector<int>{0, 2, 1}));
  EXPECT_NEAR(armMesh.uv()[0].x, 0.0f, 1e-6f);
  // glTF counts v downwards from the picture's top edge and the engine upwards, so a corner on the
  // top edge reads 1.
  EXPECT_NEAR(armMesh.uv()[0].y, 1.0f, 1e-6f);
  expectNear(armMesh.bounds().center, {-0.5f, 0, 0}, "arm mesh centre");
  // Mirroring keeps faces front faces: the first triangle's normal by winding
  // (clockwise in a left-handed frame) agrees with the stored normal.
  const auto& v = armMesh.vertices();
  const auto& t = armMesh.triangles();
  // The order of the two edges decides the sign. If the winding had not been reversed along with
  // the mirroring, this normal would point the other way and the dot product below would be near
  // -1.
  const glm::vec3 faceNormal = glm::normalize(glm::cross(v[t[1]] - v[t[0]], v[t[2]] - v[t[0]]));
  EXPECT_GT(glm::dot(faceNormal, armMesh.normals()[0]), 0.99f);

  ASSERT_EQ(model.materials.size(), 2u);
  EXPECT_EQ(model.parts[0].material, 0);
  EXPECT_EQ(model.parts[1].material, 1);
  EXPECT_EQ(model.materials[0]->color, glm::vec4(1, 0, 0, 1));
  // The alpha mode picks the shader: the "OPAQUE" material gets "Standard" and the "BLEND" one
  // "Transparent/Diffuse". The 0.5 alpha is kept in the colour.
  EXPECT_EQ(model.materials[0]->shaderName, "Standard");
  EXPECT_EQ(model.materials[0]->shader, standard);
  EXPECT_EQ(model.materials[1]->color, glm::vec4(0, 0, 1, 0.5f));
  EXPECT_EQ(model.materials[1]->shaderName, "Transparent/Diffuse");
  EXPECT_EQ(model.materials[1]->shader, transparent);

  // Body: a unit box scaled twice at (-1, 2, 3). Arm: 2 units up (its lift
  // scaled by the body), a 1x2x1 box offset half a unit along x, which the
  // body's quarter turn carries to -z, all scaled twice.
  const engine::Bounds& b = model.bounds;
  engine::Bounds expectedBox;
  // The body covers x -2 to 0, y 1 to 3, z 2 to 4. The arm's centre is at y = 2 + 2 = 4 and z = 3
  // - 1 = 2, so it covers y 2 to 6 and z 1 to 3 over the same x. Together they give these corners.
  expectedBox.setMinMax({-2, 1, 1}, {0, 6, 4});
  expectNear(b.min(), expectedBox.min(), "model box min");
  expectNear(b.max(), expectedBox.max(), "model box max");
}

TEST_F(ModelReader, PrimitiveFormsAndSceneShapes) {
  // `change` edits a fresh copy of the body-and-arm scene before it is written; `check` looks at
  // the model read back from it.
  struct Case {
    const char* what;
    std::function<void(glb::Scene&)> change;
    std::function<void(const engine::Model&)> check;
  };
  const std::vector<Case> cases{
      {"32-bit indices", [](glb::Scene& s) { s.meshes[1].primitives[0].wideIndices = true; },
       [](const engine::Model& m) { EXPECT_EQ(m.parts[1].mesh->triangles().size(), 36u); }},
      {"no indices: every three vertices a triangle",
       [](glb::Scene& s) {
         // Only positions are filled in, so the missing indices, normals, coordinates and material
         // each have to be handled by the reader.
         glb::Primitive p;
         p.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
         s.meshes[1].primitives = {p};
       },
       [](const engine::Model& m) {
         // Vertices are taken in threes, 0 1 2 and 3 4 5, and the winding swap applies to these
         // too.
         EXPECT_EQ(m.parts[1].mesh->triangles(), (std::vector<int>{0, 2, 1, 3, 5, 4}));
         EXPECT_TRUE(m.parts[1].mesh->normals().empty());   // lit by its faces
         EXPECT_TRUE(m.parts[1].mesh->uv().empty());
         // -1 stands for no material, so check it before using this as an index into the
         // materials.
         EXPECT_EQ(m.parts[1].material, -1);
       }},
      {"two primitives in one mesh: two parts at one node",
       [](glb::Scene& s) { s.meshes[0].primitives.push_back(glb::box({3, 3, 3}, {0, 0, 0}, 1)); },
       [](const engine::Model& m) {
         // Two for the body's primitives and one for the arm's.
         ASSERT_EQ(m.parts.size(), 3u);
         EXPECT_EQ(m.nodes[m.roots[0]].parts.size(), 2u);
       }},
      {"two scene roots: the importer's own root is not kept",
       [](glb::Scene& s) { s.nodes.push_back({"Hat", {0, 5, 0}, {1, 0, 0, 0}, {1, 1, 1}, 0, {}}); },
       [](const engine::Model& m) {
         ASSERT_EQ(m.roots.size(), 2u);
         EXPECT_EQ(m.nodes[m.roots[0]].name, "Body");
         EXPECT_EQ(m.nodes[m.roots[1]].name, "Hat");
         // Body, Arm and Hat only: an extra node added above the two roots would make it four. Hat
         // shows mesh 0, as the body does.
         EXPECT_EQ(m.nodes.size(), 3u);
       }},
      {"one mesh shown at two nodes is one part",
       [](glb::Scene& s) { s.nodes[1].mesh = 0; },
       [](const engine::Model& m) { EXPECT_EQ(m.nodes[0].parts, m.nodes[1].parts); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for each case, so one case's change cannot reach the next.
    glb::Scene scene = bodyAndArm();
    c.change(scene);
    engine::ModelReadResult result = read(glb::write(scene));
    ASSERT_TRUE(result.ok()) << result.error;
    c.check(*result.model);
  }
}

TEST_F(ModelReader, EmbeddedBaseColourPictures) {
  auto picture = engine::Texture::create(4, 2);
  const std::vector<std::uint8_t> png = engine::ImageCodec::encodePNG(*picture);
  auto big = engine::Texture::create(64, 1);
  const std::vector<std::uint8_t> bigPng = engine::ImageCodec::encodePNG(*big);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    int width;   // 0: no picture, the material stays plain
  };
  const std::vector<Case> cases{
      {"a PNG", png, 4},
      {"bytes that are no picture", {1, 2, 3, 4, 5}, 0},
      {"wider than the side cap", bigPng, 0},
  };
  engine::ModelLimits limits;
  // The cap lies between the two pictures' widths: 4 passes and 64 does not.
  limits.maxTextureSide = 32;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    glb::Scene scene = bodyAndArm();
    scene.materials[0].picture = c.bytes;
    engine::ModelReadResult result = read(glb::write(scene), limits);
    // A picture that cannot be used does not fail the file; the model still reads, and the
    // material merely has no texture.
    ASSERT_TRUE(result.ok()) << result.error;
    const auto& texture = result.model->materials[0]->mainTexture;
    if (c.width == 0) {
      EXPECT_EQ(texture, nullptr);
    } else {
      ASSERT_NE(texture, nullptr);
      EXPECT_EQ(texture->width, c.width);
      // Only the 4 by 2 picture gets this far, so the height is a constant.
      EXPECT_EQ(texture->height, 2);
    }
    // The second material never has a picture, so a texture here would have come from the wrong
    // material.
    EXPECT_EQ(result.model->materials[1]->mainTexture, nullptr);
  }
}

// ---- hostile files ---------------------------------------------------------

using Bytes = std::vector<std::uint8_t>;

// Writes the lowest byte first, as the file format wants, whatever the machine's order: 1 becomes
// 01 00 00 00. There is no range check, so `at + 4` must not exceed the size.
void putU32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A file whose JSON chunk is this text, as is.
Bytes rawJson(std::string text) {
  while (text.size() % 4 != 0) text.push_back(' ');
  // The text starts at byte 20, after a 12-byte file header and an 8-byte chunk header. The spaces
  // added above keep the chunk length a multiple of 4, so a case fails for its text and not for
  // alignment.
  Bytes out(20);
  putU32(out, 0, 0x46546C67u);
  putU32(out, 4, 2);
  // Offset 8 holds the length of the whole file, offset 12 that of the JSON chunk alone. Both
  // count the padding, so they are taken after it is added.
  putU32(out, 8, static_cast<std::uint32_t>(20 + text.size()));
  putU32(out, 12, static_cast<std::uint32_t>(text.size()));
  putU32(out, 16, 0x4E4F534Au);
  out.insert(out.end(), text.begin(), text.end());
  return out;
}

// The body-and-arm file with its parts changed before packing.
Bytes withParts(const std::function<void(glb::Parts&)>& change) {
  // The change is made before packing, to the JSON and the buffer as separate pieces, so the fault
  // lies in what the file says and not in its chunk layout.
  glb::Parts parts = glb::describe(bodyAndArm());
  change(parts);
  return glb::pack(parts.json, parts.bin);
}

// The body-and-arm file with its bytes changed after packing.
Bytes withBytes(const std::function<void(Bytes&)>& change) {
  // Here the finished file is altered, so nothing puts lengths or chunk headers right afterwards;
  // this suits faults in the container itself.
  Bytes bytes = glb::write(bodyAndArm());
  change(bytes);
  return bytes;
}

// A chain of `count` nodes, each the child of the one before.
Bytes chain(int count) {
  glb::Scene scene = bodyAndArm();
  // Only the body is kept. Its child list is cleared as well, since index 1 would otherwise name
  // the arm just dropped.
  scene.nodes.resize(1);
  scene.nodes[0].children.clear();
  for (int i = 1; i < count; ++i) {
    // Node i is named as a child just before it is added at index i. The last node has no
    // children, so `count` nodes make a chain `count` deep.
    scene.nodes[i - 1].children = {i};
    scene.nodes.push_back({"Link" + std::to_string(i), {0, 1, 0}, {1, 0, 0, 0}, {1, 1, 1}, -1, {}});
  }
  return glb::write(scene);
}

// The offset of the arm's POSITION data in the buffer (accessor of the arm's first primitive).
std::size_t armPositionOffset(const glb::Parts& parts) {
  // Goes from primitive to accessor to buffer view by index. Only the view's offset is used, so
  // the result is right as long as the accessor starts at the beginning of its view. `parts` is
  // const, so a missing key is not created: each one named here must exist.
  const int accessor = parts.json["meshes"][1]["primitives"][0]["attributes"]["POSITION"].get<int>();
  const int view = parts.json["accessors"][accessor]["bufferView"].get<int>();
  return parts.json["bufferViews"][view]["byteOffset"].get<std::size_t>();
}

TEST_F(ModelReader, HostileFilesAreRefusedWithAReason) {
  struct Case {
    const char* what;
    Bytes bytes;
    // The test looks for this text within the error, which shows that the file failed on the
    // intended check and not on some other one.
    const char* reason;   // a part of the error
    engine::ModelLimits limits = {};
  };
  engine::ModelLimits small;
  // The file has two nodes and two parts, so a cap of 1 on either is passed by one.
  small.maxNodes = 1;
  engine::ModelLimits fewBytes;
  fewBytes.maxBytes = 64;
  engine::ModelLimits fewVertices;
  // Each box has 24 vertices, so neither mesh alone goes over 30. The refusal shows that the cap
  // counts the whole file's vertices, 48 here.
  fewVertices.maxVertices = 30;
  engine::ModelLimits fewParts;
  fewParts.maxParts = 1;

  const std::vector<Case> cases{
      {"empty", {}, "too short"},
      {"wrong magic", withBytes([](Bytes& b) { b[0] = 'x'; }), "magic"},
      {"version 1", withBytes([](Bytes& b) { putU32(b, 4, 1); }), "version 1"},
      {"declared length too long", withBytes([](Bytes& b) { putU32(b, 8, static_cast<std::uint32_t>(b.size() + 4)); }),
       "declares"},
      {"declared length too short", withBytes([](Bytes& b) { putU32(b, 8, static_cast<std::uint32_t>(b.size() - 4)); }),
       "declares"},
      {"JSON chunk length past the end", withBytes([](Bytes& b) { putU32(b, 12, 0x7FFFFFF0u); }), "past the end"},
      {"BIN chunk length past the end",
       withBytes([](Bytes& b) {
         // The second chunk starts right after the JSON, so its length field is at 20 plus the
         // JSON chunk's length, which is read here lowest byte first.
         const std::uint32_t jsonLength = b[12] | b[13] << 8 | b[14] << 16 | b[15] << 24;
         // The value is a multiple of 4, so the alignment check does not catch it first. It is
         // also so large that adding it to an offset in 32 bits would wrap round to a small
         // number.
         putU32(b, 20 + jsonLength, 0xFFFFFFFCu);
       }),
       "past the end"},
      {"chunk length not aligned", withBytes([](Bytes& b) { putU32(b, 12, 5); }), "aligned"},
      {"first chunk not JSON", withBytes([](Bytes& b) { b[16] = 'X'; }), "first chunk is not JSON"},
      {"JSON text broken", rawJson("{\"asset\": {\"version\": \"2.0\"}"), "not JSON"},
      {"JSON nested deep", rawJson("{\"extras\": " + std::string(100, '[') + std::string(100, ']') + "}"),
       "nested too deep"},
      {"not glTF 2", rawJson(R"({"asset": {"version": "1.0"}})"), "not glTF 2"},
      {"over the byte cap", glb::write(bodyAndArm()), "at most 64", fewBytes},
      {"huge accessor count", withParts([](glb::Parts& p) { p.json["accessors"][0]["count"] = 1000000000; }),
       "too many"},
      {"accessor one past its view",
       withParts([](glb::Parts& p) { p.json["accessors"][0]["count"] = p.json["accessors"][0]["count"].get<int>() + 1; }),
       "past its buffer view"},
      {"accessor offset misaligned", withParts([](glb::Parts& p) { p.json["bufferViews"][0]["byteLength"] = 290;
                                                                 // 24 elements of three floats take 288 bytes;
                                                                 // starting at byte 2 they end exactly at 290. The
                                                                 // longer view lets the range check pass, so only the
                                                                 // alignment is wrong.
                                                                 p.json["accessors"][0]["byteOffset"] = 2; }),
       "aligned"},
      {"unknown component type", withParts([](glb::Parts& p) { p.json["accessors"][0]["componentType"] = 5130; }),
       "componentType"},
      {"sparse accessor", withParts([](glb::Parts& p) { p.json["accessors"][0]["sparse"] = json::object(); }),
       "sparse"},
      {"index past the vertices",
       withParts([](glb::Parts& p) {
         const int accessor = p.json["meshes"][0]["primitives"][0]["indices"].get<int>();
         const int view = p.json["accessors"][accessor]["bufferView"].get<int>();
         // Indices here are two bytes wide, so 2 * 5 reaches the sixth one, the end of the second
         // triangle.
         const std::size_t at = p.json["bufferViews"][view]["byteOffset"].get<std::size_t>() + 2 * 5;
         p.bin[at] = 24;   // 24 vertices: 0..23
         // The high byte is cleared too, so that the two bytes together read as 24 whatever was
         // there before.
         p.bin[at + 1] = 0;
       }),
       "index 24 past"},
      {"buffer view past its buffer",
       withParts([](glb::Parts& p) { p.json["bufferViews"][0]["byteOffset"] = p.bin.size(); }), "past its buffer"},
      {"buffer longer than the BIN chunk",
       withParts([](glb::Parts& p) { p.json["buffers"][0]["byteLength"] = p.bin.size() + 4; }), "longer than"},
      {"buffer in another file", withParts([](glb::Parts& p) { p.json["buffers"][0]["uri"] = "robot.bin"; }), "uri"},
      {"buffer as a data URI",
       withParts([](glb::Parts& p) { p.json["buffers"][0]["uri"] = "data:application/octet-stream;base64,AAAA"; }),
       "uri"},
      {"image in another file", withParts([](glb::Parts& p) { p.json["images"] = {{{"uri", "skin.png"}}}; }), "uri"},
      {"a second buffer", withParts([](glb::Parts& p) { p.json["buffers"].push_back({{"byteLength", 4}}); }),
       "outside"},
      {"required extension",
       withParts([](glb::Parts& p) { p.json["extensionsRequired"] = {"KHR_draco_mesh_compression"}; }),
       "KHR_draco_mesh_compression"},
      {"no POSITION",
       withParts([](glb::Parts& p) { p.json["meshes"][0]["primitives"][0]["attributes"].erase("POSITION"); }),
       "POSITION"},
      {"normals fewer than positions",
       withParts([](glb::Parts& p) {
         const int normal = p.json["meshes"][0]["primitives"][0]["attributes"]["NORMAL"].get<int>();
         // A smaller count still fits within its view, so nothing but the mismatch with the 24
         // positions can be at fault.
         p.json["accessors"][normal]["count"] = 3;
       }),
       "NORMAL count"},
      {"lines", withParts([](glb::Parts& p) { p.json["meshes"][0]["primitives"][0]["mode"] = 1; }), "lines"},
      {"a fan of two indices",
       withParts([](glb::Parts& p) {
         p.json["meshes"][0]["primitives"][0]["mode"] = 6;
         const int accessor = p.json["meshes"][0]["primitives"][0]["indices"].get<int>();
         // A fan needs three indices for its first triangle, so two give none. The count is
         // lowered, which keeps the accessor within its view.
         p.json["accessors"][accessor]["count"] = 2;
       }),
       "fewer than 3"},
      {"material that is not there", withParts([](glb::Parts& p) { p.json["meshes"][0]["primitives"][0]["material"] = 7; }),
       "refers to nothing"},
      {"node cycle outside the scene",
       withParts([](glb::Parts& p) {
         // These become nodes 2 and 3, each the other's only child. Each has just one parent and
         // the scene reaches neither, so a walk from the roots or a count of parents would miss
         // the loop.
         p.json["nodes"].push_back({{"name", "A"}, {"children", {3}}});
         p.json["nodes"].push_back({{"name", "B"}, {"children", {2}}});
       }),
       "cycle"},
      {"scene root that is also a child",
       withParts([](glb::Parts& p) { p.json["nodes"].push_back({{"name", "Above"}, {"children", {0}}}); }),
       "has a parent"},
      {"node with two parents",
       withParts([](glb::Parts& p) {
         p.json["nodes"].push_back({{"name", "Other"}, {"children", {1}}});
         // Node 2 becomes a scene root, so both parents of node 1 belong to the scene.
         p.json["scenes"][0]["nodes"].push_back(2);
       }),
       "two parents"},
      {"node that is its own child", withParts([](glb::Parts& p) { p.json["nodes"][1]["children"] = {1}; }),
       "two parents"},
      {"depth 100", chain(100), "deeper than 32"},
      {"child that is not there", withParts([](glb::Parts& p) { p.json["nodes"][1]["children"] = {9}; }),
       "refers to nothing"},
      {"pose not finite", withParts([](glb::Parts& p) { p.json["nodes"][0]["scale"] = {1, "x", 1}; }),
       "finite numbers"},
      {"NaN position",
       withParts([](glb::Parts& p) {
         const float nan = std::numeric_limits<float>::quiet_NaN();
         // Adding 4 bytes passes over x, so the bad value is the first vertex's y; the infinite
         // case below uses x. The buffer holds plain bytes, so the float is copied in with memcpy.
         std::memcpy(p.bin.data() + armPositionOffset(p) + 4, &nan, 4);
       }),
       "not finite"},
      {"infinite position",
       withParts([](glb::Parts& p) {
         const float inf = std::numeric_limits<float>::infinity();
         std::memcpy(p.bin.data() + armPositionOffset(p), &inf, 4);
       }),
       "not finite"},
      {"no scene", withParts([](glb::Parts& p) { p.json.erase("scenes"); }), "no scene"},
      {"no meshes", rawJson(R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": []}]})"), "no meshes"},
      {"over the node cap", glb::write(bodyAndArm()), "more than 1 nodes", small},
      {"over the vertex cap", glb::write(bodyAndArm()), "more than 30 vertices", fewVertices},
      {"over the part cap", glb::write(bodyAndArm()), "more than 1 parts", fewParts},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::ModelReadResult result = read(c.bytes, c.limits);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
    // rfind with position 0 can match only at the start, so this asks whether the error begins
    // with the prefix.
    EXPECT_EQ(result.error.rfind("[Model] robot: ", 0), 0u) << result.error;
  }
  EXPECT_TRUE(log.containsPart("[Model] robot: "));
}

TEST_F(ModelReader, EveryCutOfAFileIsRefused) {
  const Bytes whole = glb::write(bodyAndArm());
  // The uncut file must read first; otherwise the refusals below would prove nothing about
  // cutting.
  ASSERT_TRUE(read(whole).ok());
  // As 7 and 4 have no common factor, the cuts fall at each offset within a four-byte word. The
  // first has length 0, and the full length is left out.
  for (std::size_t length = 0; length < whole.size(); length += 7) {
    SCOPED_TRACE(length);
    // A copy of just the prefix, so that a reader looking past it reads outside what it owns.
    Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
    engine::ModelReadResult result = engine::readModel(cut.data(), cut.size(), "cut");
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(result.error.empty());
    // The same cut claiming to be whole, so that the chunks are looked at too.
    if (length < 12) continue;
    // The total length sits in bytes 8 to 11, so a cut needs at least 12 bytes to hold it. Lengths
    // 0 and 7 are skipped above, and 14 is the first to be patched.
    putU32(cut, 8, static_cast<std::uint32_t>(length));
    result = engine::readModel(cut.data(), cut.size(), "cut");
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(result.error.empty());
  }
}

}  // namespace
