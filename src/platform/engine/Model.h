#pragma once
// A model read from a binary glTF file (".glb"): a tree of nodes with local
// poses, the meshes drawn at each node and their materials. Skins, bones,
// animations, cameras and morph targets are not read: a model is static
// geometry whose parts become child objects (instantiateModel), so that
// animators and the interaction system move the parts like any objects.
//
// Frame: glTF is right-handed, the engine left-handed (+X right, +Y up, +Z
// forward). The reader mirrors x, so glTF's +Z stays the engine's +Z:
// positions and normals become (-x, y, z), rotations (x, -y, -z, w) and
// every triangle's winding is reversed, so front faces stay front faces.
// Texture coordinates have v running up (v = 0 is the image's bottom row),
// as elsewhere in the engine: the file's v is turned into 1 - v.
//
// Normals come from the file; a part without them keeps none, and the
// renderer lights it with the normals of its faces.
//
// Files are untrusted content: the container, every buffer, view and
// accessor, the node graph and every count are checked against
// ModelLimits before the glTF importer (assimp) sees the bytes, and its
// result is checked again (indices inside the vertices, finite numbers).
// Any fault is a failed read with a reason, never a crash. A package mesh
// must be self-contained: buffers or images that refer to other files (or
// to data URIs) are refused, and so are sparse accessors and required
// extensions, which this reader does not follow.
//
// A model is immutable once read and shared: every object made from it
// shows the same Mesh objects.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Bounds.h"
#include "platform/engine/Material.h"
#include "platform/engine/Mesh.h"

namespace engine {

class SceneObject;

/// One node of the file: its local pose and what is drawn there.
struct ModelNode {
  std::string name;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
  std::vector<int> parts;      // indices into Model::parts drawn at this node
  std::vector<int> children;   // indices into Model::nodes
};

/// One drawn mesh (a glTF primitive) and the material it is drawn with.
struct ModelPart {
  std::shared_ptr<Mesh> mesh;
  int material = -1;           // index into Model::materials; -1: the default material
};

struct Model {
  std::vector<ModelNode> nodes;
  std::vector<int> roots;      // the nodes without a parent, in the file's order
  std::vector<ModelPart> parts;
  std::vector<std::shared_ptr<Material>> materials;
  Bounds bounds;               // every part's box carried through its node's matrix, in the model's root space
};

/// Caps on what one file may hold; a file over any of them is refused.
struct ModelLimits {
  std::size_t maxBytes = 32u << 20;
  std::size_t maxVertices = 1u << 20;   // over all parts
  std::size_t maxIndices = 3u << 20;    // over all parts
  std::size_t maxNodes = 4096;
  int maxDepth = 32;                    // a root node is at depth 1
  std::size_t maxParts = 4096;
  int maxTextureSide = 4096;            // embedded base colour pictures, pixels a side
};

/// A model, or the reason it could not be read.
struct ModelReadResult {
  std::shared_ptr<const Model> model;
  std::string error;           // empty on success
  bool ok() const { return model != nullptr; }
};

/// Reads a binary glTF from memory; `name` only labels errors ("[Model] <name>: <reason>", also logged).
ModelReadResult readModel(const std::uint8_t* data, std::size_t size, std::string_view name,
                          const ModelLimits& limits = {});

/// Creates the model's nodes as child objects of `parent` (names, local poses, a MeshFilter + MeshRenderer with the
/// part's material for each part; a node with several parts gets one extra child object per further part, named
/// "<node>#<n>"), each on the layer `parent` is on. Returns the created root objects.
std::vector<SceneObject*> instantiateModel(const Model& model, SceneObject& parent);

}  // namespace engine
