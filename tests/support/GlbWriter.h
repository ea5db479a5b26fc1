#pragma once
// Binary glTF files (".glb") for tests, written in memory. Describe a
// scene (nodes with a pose and children, meshes of one or more primitives,
// materials) and write() gives the bytes a content package would hold.
// Values are written as given, in glTF's own right-handed frame: the
// reader (engine/Model.h) mirrors x on the way in.
//
//   glb::Scene scene;
//   scene.materials.push_back({{1, 0, 0, 1}});                      // opaque red
//   scene.meshes.push_back({"crate", {glb::box({1, 1, 1}, {}, 0)}});
//   scene.nodes.push_back({"Crate", {0, 0.5f, 0}, {1, 0, 0, 0}, {1, 1, 1}, 0});
//   std::vector<std::uint8_t> bytes = glb::write(scene);
//
// Tests of damaged files take describe() (the JSON and the buffer), change
// what they need and pack() them again, or cut and poke the bytes.

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

namespace glb {

/// One primitive: triangles over float3 positions, with optional normals and texture coordinates.
struct Primitive {
  std::vector<glm::vec3> positions{};
  std::vector<glm::vec3> normals{};        // none, or one per position
  std::vector<glm::vec2> uvs{};            // TEXCOORD_0: none, or one per position
  std::vector<std::uint32_t> indices{};    // none: every three positions are a triangle
  bool wideIndices = false;              // 32-bit indices instead of 16-bit
  int material = -1;                     // index into Scene::materials; -1: none
};

struct Mesh {
  std::string name{};
  std::vector<Primitive> primitives{};
};

struct Node {
  std::string name{};
  glm::vec3 translation{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};   // glm order: w, x, y, z
  glm::vec3 scale{1.0f};
  int mesh = -1;                                // index into Scene::meshes; -1: none
  std::vector<int> children{};                    // indices into Scene::nodes
};

struct Material {
  glm::vec4 baseColor{1.0f};
  std::string alphaMode = "OPAQUE";             // "OPAQUE", "MASK" or "BLEND"
  std::string name{};
  std::vector<std::uint8_t> picture{};            // PNG or JPEG bytes of an embedded base colour texture; empty: none
};

struct Scene {
  std::vector<Node> nodes{};
  std::vector<Mesh> meshes{};
  std::vector<Material> materials{};
  std::vector<int> roots{};   // the scene's nodes; empty: every node that no other node lists as a child
};

/// A file's two chunks before they are packed.
struct Parts {
  nlohmann::json json;
  std::vector<std::uint8_t> bin;
};

namespace detail {

inline void align(std::vector<std::uint8_t>& bin) {
  while (bin.size() % 4 != 0) bin.push_back(0);
}

template <typename T>
int addView(Parts& parts, const std::vector<T>& values, int componentType, const char* type) {
  align(parts.bin);
  const std::size_t offset = parts.bin.size();
  const std::size_t bytes = values.size() * sizeof(T);
  parts.bin.resize(offset + bytes);
  if (bytes) std::memcpy(parts.bin.data() + offset, values.data(), bytes);
  auto& views = parts.json["bufferViews"];
  views.push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes}});
  auto& accessors = parts.json["accessors"];
  accessors.push_back({{"bufferView", views.size() - 1},
                       {"componentType", componentType},
                       {"count", values.size()},
                       {"type", type}});
  return static_cast<int>(accessors.size() - 1);
}

inline void writeU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace detail

/// The JSON and the buffer of a scene, not yet packed.
inline Parts describe(const Scene& scene) {
  Parts parts;
  auto& json = parts.json;
  json["asset"] = {{"version", "2.0"}, {"generator", "tests"}};
  json["bufferViews"] = nlohmann::json::array();
  json["accessors"] = nlohmann::json::array();
  for (const Material& m : scene.materials) {
    nlohmann::json material = {
        {"pbrMetallicRoughness", {{"baseColorFactor", {m.baseColor.r, m.baseColor.g, m.baseColor.b, m.baseColor.a}}}},
        {"alphaMode", m.alphaMode}};
    if (!m.name.empty()) material["name"] = m.name;
    if (!m.picture.empty()) {
      detail::align(parts.bin);
      const std::size_t offset = parts.bin.size();
      parts.bin.insert(parts.bin.end(), m.picture.begin(), m.picture.end());
      json["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", m.picture.size()}});
      const bool png = m.picture.size() > 1 && m.picture[0] == 0x89 && m.picture[1] == 'P';
      json["images"].push_back({{"bufferView", json["bufferViews"].size() - 1}, {"mimeType", png ? "image/png" : "image/jpeg"}});
      json["textures"].push_back({{"source", json["images"].size() - 1}});
      material["pbrMetallicRoughness"]["baseColorTexture"] = {{"index", json["textures"].size() - 1}};
    }
    json["materials"].push_back(material);
  }
  for (const Mesh& mesh : scene.meshes) {
    nlohmann::json primitives = nlohmann::json::array();
    for (const Primitive& p : mesh.primitives) {
      nlohmann::json primitive;
      const int position = detail::addView(parts, p.positions, 5126, "VEC3");
      glm::vec3 lo(0.0f), hi(0.0f);
      for (std::size_t i = 0; i < p.positions.size(); ++i) {
        lo = i ? glm::min(lo, p.positions[i]) : p.positions[i];
        hi = i ? glm::max(hi, p.positions[i]) : p.positions[i];
      }
      json["accessors"][static_cast<std::size_t>(position)]["min"] = {lo.x, lo.y, lo.z};
      json["accessors"][static_cast<std::size_t>(position)]["max"] = {hi.x, hi.y, hi.z};
      primitive["attributes"]["POSITION"] = position;
      if (!p.normals.empty()) primitive["attributes"]["NORMAL"] = detail::addView(parts, p.normals, 5126, "VEC3");
      if (!p.uvs.empty()) primitive["attributes"]["TEXCOORD_0"] = detail::addView(parts, p.uvs, 5126, "VEC2");
      if (!p.indices.empty()) {
        if (p.wideIndices) {
          primitive["indices"] = detail::addView(parts, p.indices, 5125, "SCALAR");
        } else {
          std::vector<std::uint16_t> narrow(p.indices.begin(), p.indices.end());
          primitive["indices"] = detail::addView(parts, narrow, 5123, "SCALAR");
        }
      }
      if (p.material >= 0) primitive["material"] = p.material;
      primitives.push_back(primitive);
    }
    nlohmann::json item = {{"primitives", primitives}};
    if (!mesh.name.empty()) item["name"] = mesh.name;
    json["meshes"].push_back(item);
  }
  std::vector<bool> isChild(scene.nodes.size(), false);
  for (const Node& n : scene.nodes) {
    nlohmann::json node;
    if (!n.name.empty()) node["name"] = n.name;
    node["translation"] = {n.translation.x, n.translation.y, n.translation.z};
    node["rotation"] = {n.rotation.x, n.rotation.y, n.rotation.z, n.rotation.w};
    node["scale"] = {n.scale.x, n.scale.y, n.scale.z};
    if (n.mesh >= 0) node["mesh"] = n.mesh;
    if (!n.children.empty()) node["children"] = n.children;
    for (int c : n.children)
      if (c >= 0 && static_cast<std::size_t>(c) < isChild.size()) isChild[static_cast<std::size_t>(c)] = true;
    json["nodes"].push_back(node);
  }
  std::vector<int> roots = scene.roots;
  if (roots.empty())
    for (std::size_t i = 0; i < scene.nodes.size(); ++i)
      if (!isChild[i]) roots.push_back(static_cast<int>(i));
  json["scene"] = 0;
  json["scenes"] = nlohmann::json::array({{{"nodes", roots}}});
  detail::align(parts.bin);
  if (!parts.bin.empty()) json["buffers"] = nlohmann::json::array({{{"byteLength", parts.bin.size()}}});
  return parts;
}

/// The bytes of a binary glTF with this JSON and (when not empty) this buffer; lengths are made to fit.
inline std::vector<std::uint8_t> pack(const nlohmann::json& json, const std::vector<std::uint8_t>& bin) {
  std::string text = json.dump();
  while (text.size() % 4 != 0) text.push_back(' ');
  std::vector<std::uint8_t> padded = bin;
  detail::align(padded);
  const std::size_t total = 12 + 8 + text.size() + (padded.empty() ? 0 : 8 + padded.size());
  std::vector<std::uint8_t> out;
  detail::writeU32(out, 0x46546C67u);   // "glTF"
  detail::writeU32(out, 2);
  detail::writeU32(out, static_cast<std::uint32_t>(total));
  detail::writeU32(out, static_cast<std::uint32_t>(text.size()));
  detail::writeU32(out, 0x4E4F534Au);   // "JSON"
  out.insert(out.end(), text.begin(), text.end());
  if (!padded.empty()) {
    detail::writeU32(out, static_cast<std::uint32_t>(padded.size()));
    detail::writeU32(out, 0x004E4942u);   // "BIN\0"
    out.insert(out.end(), padded.begin(), padded.end());
  }
  return out;
}

/// The bytes of a binary glTF holding the scene.
inline std::vector<std::uint8_t> write(const Scene& scene) {
  Parts parts = describe(scene);
  return pack(parts.json, parts.bin);
}

/// A box of `size` around `center`: 24 vertices (4 per face, so each face has its own normal and
/// texture corners 0..1) and 12 triangles, counter-clockwise seen from outside as glTF wants.
inline Primitive box(glm::vec3 size, glm::vec3 center = glm::vec3(0.0f), int material = -1) {
  struct Face {
    glm::vec3 normal, u, v;   // u x v = normal
  };
  const std::array<Face, 6> faces{{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                                   {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                   {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
                                   {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                                   {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
                                   {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}}};
  Primitive p;
  p.material = material;
  const glm::vec3 half = size * 0.5f;
  for (const Face& f : faces) {
    const auto base = static_cast<std::uint32_t>(p.positions.size());
    const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const glm::vec2& c : corners) {
      p.positions.push_back(center + half * (f.normal + c.x * f.u + c.y * f.v));
      p.normals.push_back(f.normal);
      p.uvs.push_back({(c.x + 1) * 0.5f, (c.y + 1) * 0.5f});
    }
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) p.indices.push_back(base + i);
  }
  return p;
}

/// A small robot as a file: a torso 2 high (node "Torso") with a unit head (node "Head") on top.
inline std::string robotFile() {
  Scene scene;
  scene.materials.push_back({{0.5f, 0.5f, 0.5f, 1}});
  scene.meshes.push_back({"torso", {box({1, 2, 1}, {0, 0, 0}, 0)}});
  scene.meshes.push_back({"head", {box({1, 1, 1}, {0, 0, 0}, 0)}});
  scene.nodes.push_back({"Torso", {0, 1, 0}, {1, 0, 0, 0}, {1, 1, 1}, 0, {1}});
  scene.nodes.push_back({"Head", {0, 1.5f, 0}, {1, 0, 0, 0}, {1, 1, 1}, 1, {}});
  const auto bytes = write(scene);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace glb
