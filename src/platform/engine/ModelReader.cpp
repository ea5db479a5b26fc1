// Reading a model: the file is checked (GlbCheck), its cleaned copy goes
// through assimp, and assimp's scene is checked again while it becomes a
// Model in the engine's frame. Materials and their pictures are read from
// the checked JSON directly: their few fields need no importer.

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.h"
#include "platform/engine/GlbCheck.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/Model.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Texture.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Embedded pictures decoded for one model, in pixels: many large pictures
// in one file would otherwise take gigabytes.
constexpr long long kMaxTexturePixelsPerModel = 64ll * 1024 * 1024;

// One NaN or infinity would spread through bounds and matrices, so vectors are tested before they
// enter the model.
bool finite(const aiVector3D& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The file's index a name of the cleaned copy holds ("3", or "3-1" for a
// mesh's second primitive); -1 for a name the importer made up.
long long indexInName(const aiString& name) {
  const char* text = name.C_Str();
  long long index = 0;
  int digits = 0;
  // "12-1" gives 12, as reading stops at the dash. Nine digits at most keep the value under
  // 1,000,000,000, within an int.
  for (; *text >= '0' && *text <= '9' && digits < 9; ++text, ++digits) index = index * 10 + (*text - '0');
  return digits == 0 ? -1 : index;
}

// glTF's right-handed frame to the engine's left-handed one: x is mirrored.
glm::vec3 mirrored(const aiVector3D& v) { return {-v.x, v.y, v.z}; }

// Turns one importer scene into a Model and is used for a single run(). Materials come first
// because parts refer to them, then parts because nodes refer to them, then nodes, and last the
// box, which needs the poses and the mesh boxes. A failing step leaves its reason in the caller's
// error string and the half-built model is dropped.
class Converter {
 public:
  Converter(const aiScene& scene, const GlbContents& contents, const ModelLimits& limits, std::string& error)
      : m_scene(scene), m_contents(contents), m_limits(limits), m_error(error) {}

  std::shared_ptr<Model> run() {
    m_model = std::make_shared<Model>();
    if (!convertMaterials() || !convertParts()) return nullptr;
    const aiNode* root = m_scene.mRootNode;
    if (!root) return failModel("the importer made no root node");
    // With one scene node the importer makes it the root; with several it
    // puts them under a root of its own, which the model does not keep.
    if (m_contents.rootCount == 1) {
      // Depth 1 is a root node in both branches; the importer's own extra root does not count
      // towards maxDepth.
      auto index = convertNode(*root, 1);
      if (!index) return nullptr;
      m_model->roots.push_back(*index);
    } else {
      for (unsigned i = 0; i < root->mNumChildren; ++i) {
        auto index = convertNode(*root->mChildren[i], 1);
        if (!index) return nullptr;
        m_model->roots.push_back(*index);
      }
    }
    // Shared by the calls for all roots, so that just the first box found starts the bounds and
    // later ones extend them.
    bool any = false;
    for (int rootIndex : m_model->roots) addBounds(rootIndex, glm::mat4(1.0f), any);
    // Finite inputs can still overflow when combined: a scale of 1e30 under another of 1e30
    // exceeds a float. Hence this second test on the result.
    if (!finite(m_model->bounds.center) || !finite(m_model->bounds.extents))
      return failModel("the model's box is not finite");
    return m_model;
  }

 private:
  // Returns false so that a caller can record the reason and leave in one statement; the two
  // helpers after it do the same for other return types.
  bool fail(std::string reason) {
    m_error = std::move(reason);
    return false;
  }

  std::optional<int> failNode(std::string reason) {
    fail(std::move(reason));
    return std::nullopt;
  }
  std::shared_ptr<Model> failModel(std::string reason) {
    fail(std::move(reason));
    return nullptr;
  }

  bool convertMaterials();
  std::shared_ptr<Texture> baseColorPicture(const Json& material);
  bool convertParts();
  std::optional<int> convertNode(const aiNode& node, int depth);
  void addBounds(int nodeIndex, const glm::mat4& parentMatrix, bool& any);

  // These references are borrowed: the scene, the contents, the limits and the error string must
  // outlive the converter.
  const aiScene& m_scene;
  const GlbContents& m_contents;
  const ModelLimits& m_limits;
  std::string& m_error;
  std::shared_ptr<Model> m_model;
  // Needed because parts are sorted into file order while nodes still refer to meshes by the
  // importer's numbering.
  std::vector<int> m_partOf;   // per importer mesh, the part it became
  // Also holds null for a picture that could not be used, so an image shared by several materials
  // is decoded, and warned about, once.
  std::unordered_map<std::size_t, std::shared_ptr<Texture>> m_pictures;   // by image index
  long long m_picturePixels = 0;
};

// Follows material, texture and image to the embedded bytes. Null means either no picture or one
// that was turned down; both leave the material with its colour alone. The indices are followed
// without a range test here, so the contents must have passed checkGlb().
std::shared_ptr<Texture> Converter::baseColorPicture(const Json& material) {
  const auto pbr = material.find("pbrMetallicRoughness");
  if (pbr == material.end()) return nullptr;
  const auto reference = pbr->find("baseColorTexture");
  if (reference == pbr->end()) return nullptr;
  const Json& texture = m_contents.json["textures"][(*reference)["index"].get<std::size_t>()];
  const auto source = texture.find("source");
  if (source == texture.end()) return nullptr;
  const std::size_t image = source->get<std::size_t>();
  // Materials naming the same image share one Texture, and its pixels count once towards the cap.
  if (auto known = m_pictures.find(image); known != m_pictures.end()) return known->second;
  std::shared_ptr<Texture> picture;
  const std::span<const std::uint8_t> bytes =
      glbViewBytes(m_contents, m_contents.json["images"][image]["bufferView"].get<std::size_t>());
  std::string why;
  auto decoded = std::make_shared<Texture>();
  // A picture that cannot be shown leaves the material plain rather than
  // refusing the whole model: the shapes are still right.
  if (!ImageCodec::decode(bytes, *decoded, &why)) {
    core::Log::warning("[Model] image " + std::to_string(image) + " not decoded: " + why);
  } else if (decoded->width > m_limits.maxTextureSide || decoded->height > m_limits.maxTextureSide) {
    core::Log::warning("[Model] image " + std::to_string(image) + " is larger than " +
                       std::to_string(m_limits.maxTextureSide) + " pixels a side");
  } else if (m_picturePixels + static_cast<long long>(decoded->width) * decoded->height > kMaxTexturePixelsPerModel) {
    core::Log::warning("[Model] image " + std::to_string(image) + " skipped: too many pixels in one model");
  } else {
    // Only pictures that are kept count. Four of 4096 x 4096 make 67,108,864 pixels, exactly the
    // cap, and are accepted; any further one is skipped. The cast makes the product 64-bit.
    m_picturePixels += static_cast<long long>(decoded->width) * decoded->height;
    picture = std::move(decoded);
  }
  m_pictures.emplace(image, picture);
  return picture;
}

bool Converter::convertMaterials() {
  const auto materials = m_contents.json.find("materials");
  // A file without materials is valid; its parts keep material -1.
  if (materials == m_contents.json.end()) return true;
  // One material is added per entry, with none skipped, so positions in the model equal the file's
  // indices. convertParts() relies on that.
  for (const Json& item : *materials) {
    auto material = std::make_shared<Material>();
    const std::string alphaMode = item.value("alphaMode", std::string("OPAQUE"));
    // Every mode other than BLEND, MASK included, gets the opaque shader.
    material->shaderName = alphaMode == "BLEND" ? "Transparent/Diffuse" : "Standard";
    material->shader = Shader::find(material->shaderName);
    if (const auto pbr = item.find("pbrMetallicRoughness"); pbr != item.end()) {
      // Without a factor the colour keeps its default of 1 in all four channels.
      if (const auto factor = pbr->find("baseColorFactor"); factor != pbr->end())
        for (int c = 0; c < 4; ++c) material->color[c] = (*factor)[static_cast<std::size_t>(c)].get<float>();
    }
    material->mainTexture = baseColorPicture(item);
    m_model->materials.push_back(std::move(material));
  }
  return true;
}

// Builds the parts in file order and fills m_partOf on the way. Vertex and index limits apply to
// running totals over all parts, so many small meshes are held to them like one large mesh.
bool Converter::convertParts() {
  if (m_scene.mNumMeshes > m_limits.maxParts) return fail("more than " + std::to_string(m_limits.maxParts) + " parts");
  // readModel() has already refused a file without "meshes", which this lookup on a const object
  // depends on.
  const Json& fileMeshes = m_contents.json["meshes"];
  // Parts in the file's order: by mesh, then primitive (the importer keeps a
  // mesh's primitives together and in order).
  std::vector<unsigned> order(m_scene.mNumMeshes);
  std::vector<long long> fileMesh(m_scene.mNumMeshes, -1);
  for (unsigned i = 0; i < m_scene.mNumMeshes; ++i) {
    order[i] = i;
    if (!m_scene.mMeshes[i]) return fail("the importer made an empty mesh");
    fileMesh[i] = indexInName(m_scene.mMeshes[i]->mName);
    if (fileMesh[i] < 0 || static_cast<std::size_t>(fileMesh[i]) >= fileMeshes.size())
      return fail("the importer made a mesh the file does not hold");
  }
  // Importer meshes named "1", "0", "0-1" sort to the order 1, 2, 0, so m_partOf becomes {2, 0,
  // 1}. The sort must be stable because "0" and "0-1" compare equal and their primitive order has
  // to survive.
  std::stable_sort(order.begin(), order.end(), [&](unsigned a, unsigned b) { return fileMesh[a] < fileMesh[b]; });
  m_partOf.assign(m_scene.mNumMeshes, -1);
  std::size_t vertices = 0, indices = 0;
  for (unsigned i : order) {
    const aiMesh* source = m_scene.mMeshes[i];
    m_partOf[i] = static_cast<int>(m_model->parts.size());
    const std::string where = "part " + std::to_string(m_model->parts.size());
    if (!source || !source->mVertices || source->mNumVertices == 0) return fail(where + " has no vertices");
    // Added up before this part's arrays are allocated, so an oversized part is refused before it
    // is copied.
    vertices += source->mNumVertices;
    if (vertices > m_limits.maxVertices) return fail("more than " + std::to_string(m_limits.maxVertices) + " vertices");
    auto mesh = std::make_shared<Mesh>();
    mesh->name = fileMeshes[static_cast<std::size_t>(fileMesh[i])].value("name", std::string());
    std::vector<glm::vec3> points(source->mNumVertices);
    for (unsigned v = 0; v < source->mNumVertices; ++v) {
      if (!finite(source->mVertices[v])) return fail(where + ": a position is not finite");
      points[v] = mirrored(source->mVertices[v]);
    }
    std::vector<int> triangles;
    for (unsigned f = 0; f < source->mNumFaces; ++f) {
      const aiFace& face = source->mFaces[f];
      if (face.mNumIndices != 3 || !face.mIndices) continue;   // the importer's stray points or lines
      // Tested while the index is still unsigned, ahead of the cast to int.
      for (int k = 0; k < 3; ++k)
        if (face.mIndices[k] >= source->mNumVertices) return fail(where + ": an index past the vertices");
      // Mirroring turns the faces inside out; swapping two corners turns them back.
      triangles.push_back(static_cast<int>(face.mIndices[0]));
      triangles.push_back(static_cast<int>(face.mIndices[2]));
      triangles.push_back(static_cast<int>(face.mIndices[1]));
    }
    // Counts what was kept; skipped points and lines do not use up the limit.
    indices += triangles.size();
    if (indices > m_limits.maxIndices) return fail("more than " + std::to_string(m_limits.maxIndices) + " indices");
    // Vertices go in first: the mesh checks triangles, normals and texture coordinates against
    // their count, and would refuse them while it is empty.
    mesh->setVertices(std::move(points));
    if (!mesh->setTriangles(std::move(triangles))) return fail(where + ": triangles refused");
    if (source->mNormals) {
      std::vector<glm::vec3> normals(source->mNumVertices);
      for (unsigned v = 0; v < source->mNumVertices; ++v) {
        if (!finite(source->mNormals[v])) return fail(where + ": a normal is not finite");
        // Normals are mirrored like positions, otherwise the light would fall from the wrong side
        // in x.
        normals[v] = mirrored(source->mNormals[v]);
      }
      mesh->setNormals(std::move(normals));
    }
    // Just the first set of texture coordinates is read; a part without one keeps none.
    if (source->mTextureCoords[0]) {
      std::vector<glm::vec2> uv(source->mNumVertices);
      for (unsigned v = 0; v < source->mNumVertices; ++v) {
        const aiVector3D& t = source->mTextureCoords[0][v];
        if (!std::isfinite(t.x) || !std::isfinite(t.y)) return fail(where + ": a texture coordinate is not finite");
        // The importer has already turned glTF's downward v into an upward one.
        uv[v] = {t.x, t.y};
      }
      mesh->setUV(std::move(uv));
    }
    ModelPart part;
    part.mesh = std::move(mesh);
    // The importer adds a default material of its own for primitives without one.
    if (source->mMaterialIndex < m_scene.mNumMaterials && m_scene.mMaterials[source->mMaterialIndex]) {
      // A material named "2" is the file's material 2. A name without leading digits gives -1, and
      // the part stays on the default material.
      const long long material = indexInName(m_scene.mMaterials[source->mMaterialIndex]->GetName());
      if (material >= 0 && static_cast<std::size_t>(material) < m_model->materials.size())
        part.material = static_cast<int>(material);
    }
    m_model->parts.push_back(std::move(part));
  }
  return true;
}

// Converts a node and everything below it, depth first, and returns its index in Model::nodes. An
// empty result means failure, with the reason already stored.
std::optional<int> Converter::convertNode(const aiNode& node, int depth) {
  // Tested on entry, which also bounds the recursion: with the default limit of 32, a node at
  // depth 33 is refused.
  if (depth > m_limits.maxDepth) return failNode("nodes nest deeper than " + std::to_string(m_limits.maxDepth));
  if (m_model->nodes.size() >= m_limits.maxNodes)
    return failNode("more than " + std::to_string(m_limits.maxNodes) + " nodes");
  const int index = static_cast<int>(m_model->nodes.size());
  // Reserves the slot before the children take theirs, so a parent's index comes before its
  // children's: root 0, first child 1. The node is built in a local and stored by index at the
  // end, because children growing the vector would leave a reference to the slot dangling.
  m_model->nodes.emplace_back();
  ModelNode converted;
  converted.name = node.mName.C_Str();
  aiVector3D scale, position;
  aiQuaternion rotation;
  node.mTransformation.Decompose(scale, rotation, position);
  if (!finite(scale) || !finite(position) || !std::isfinite(rotation.w) || !std::isfinite(rotation.x) ||
      !std::isfinite(rotation.y) || !std::isfinite(rotation.z))
    return failNode("node " + converted.name + ": its pose is not finite");
  converted.position = mirrored(position);
  // Mirroring x reverses the sense of turns about y and z and keeps those about x. A quarter turn
  // about y takes +X to -Z in the file; with y negated it takes the mirrored -X to -Z as well.
  converted.rotation = glm::quat(rotation.w, rotation.x, -rotation.y, -rotation.z);
  // Scale along the axes is the same on both sides of the mirror, so no sign changes.
  converted.scale = {scale.x, scale.y, scale.z};
  for (unsigned i = 0; i < node.mNumMeshes; ++i) {
    if (!node.mMeshes || node.mMeshes[i] >= m_partOf.size())
      return failNode("node " + converted.name + " draws a part that is not there");
    // Translates the importer's mesh number into the part's place in the sorted list. Several
    // nodes may name the same part.
    converted.parts.push_back(m_partOf[node.mMeshes[i]]);
  }
  for (unsigned i = 0; i < node.mNumChildren; ++i) {
    if (!node.mChildren || !node.mChildren[i]) return failNode("node " + converted.name + " has an empty child");
    auto child = convertNode(*node.mChildren[i], depth + 1);
    // The deeper call has stored its reason; setting another here would hide it.
    if (!child) return std::nullopt;
    converted.children.push_back(*child);
  }
  m_model->nodes[static_cast<std::size_t>(index)] = std::move(converted);
  return index;
}

// Walks the tree with the matrix gathered so far and widens the model's box by each part drawn. A
// part used at two nodes counts at both places.
void Converter::addBounds(int nodeIndex, const glm::mat4& parentMatrix, bool& any) {
  const ModelNode& node = m_model->nodes[static_cast<std::size_t>(nodeIndex)];
  // Read from the right: a point is scaled, then rotated, then moved, then carried through the
  // parent's matrix.
  const glm::mat4 matrix = parentMatrix * glm::translate(glm::mat4(1.0f), node.position) * glm::mat4_cast(node.rotation) *
                           glm::scale(glm::mat4(1.0f), node.scale);
  for (int part : node.parts) {
    const Bounds box = transformBounds(m_model->parts[static_cast<std::size_t>(part)].mesh->bounds(), matrix);
    if (any) {
      m_model->bounds.encapsulate(box);
    } else {
      // The first box replaces the default Bounds instead of joining it, so the default never
      // enters the result.
      m_model->bounds = box;
      any = true;
    }
  }
  for (int child : node.children) addBounds(child, matrix, any);
}

// Logs the refusal and returns the same line in the result, so log and caller agree on the
// wording; the model stays null, which makes ok() false.
ModelReadResult refused(std::string_view name, const std::string& reason) {
  std::string line = "[Model] ";
  line += name;
  line += ": ";
  line += reason;
  core::Log::error(line);
  ModelReadResult result;
  result.error = line;
  return result;
}

}  // namespace

// Runs the stages in order: checkGlb(), the importer on the cleaned copy, then the Converter. Each
// failure leaves through refused(), so it is logged once and carries the name.
ModelReadResult readModel(const std::uint8_t* data, std::size_t size, std::string_view name, const ModelLimits& limits) {
  std::string error;
  // JSON access of the wrong type and failed allocations throw; the handler turns such exceptions
  // into an ordinary failed result.
  try {
    GlbContents contents;
    if (!checkGlb(data, size, limits, contents, error)) return refused(name, error);
    if (!contents.json.contains("meshes")) return refused(name, "holds no meshes");
    // The importer owns the scene it returns, so it has to live until the converter is done. The
    // model copies what it needs and does not point into the scene.
    Assimp::Importer importer;
    // Triangulate turns strips and fans into triangles; the structure check
    // is the importer's own second look at what it made. No step flattens
    // the node tree: its parts are to move on their own.
    const aiScene* scene = importer.ReadFileFromMemory(contents.cleaned.data(), contents.cleaned.size(),
                                                       aiProcess_Triangulate | aiProcess_ValidateDataStructure, "glb");
    if (!scene) return refused(name, std::string("the importer refused it: ") + importer.GetErrorString());
    // The importer can return a scene and still flag it as incomplete, so a non-null pointer alone
    // is not enough.
    if (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) return refused(name, "the importer read it only in part");
    Converter converter(*scene, contents, limits, error);
    std::shared_ptr<Model> model = converter.run();
    if (!model) return refused(name, error);
    ModelReadResult result;
    // From here on the model is held through a pointer to const, which keeps the shared object
    // from being changed by its holders.
    result.model = std::move(model);
    return result;
  } catch (const std::exception& e) {
    return refused(name, std::string("read failed: ") + e.what());
  }
}

}  // namespace engine
