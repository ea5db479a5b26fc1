// A mesh file from a content package (binary glTF) read the way the
// package's model() reads it: engine::readModel with the default limits.
//
// Promises checked: a failed read gives a reason and no model; a read
// model stays within ModelLimits, its node tree points only at nodes and
// parts that exist, and every part's triangles index its own vertices,
// all of them finite.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "platform/engine/Model.h"

namespace {

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLog();
  const engine::ModelLimits limits;
  engine::ModelReadResult result = engine::readModel(data, size, "fuzz", limits);
  if (!result.ok()) {
    fuzz::require(!result.error.empty(), "a refused mesh gives a reason");
    return 0;
  }
  fuzz::require(result.error.empty(), "a read mesh gives no reason");
  const engine::Model& model = *result.model;
  fuzz::require(model.nodes.size() <= limits.maxNodes && model.parts.size() <= limits.maxParts, "counts within limits");
  for (int root : model.roots)
    fuzz::require(root >= 0 && static_cast<std::size_t>(root) < model.nodes.size(), "roots are nodes");
  for (const engine::ModelNode& node : model.nodes) {
    for (int child : node.children)
      fuzz::require(child >= 0 && static_cast<std::size_t>(child) < model.nodes.size(), "children are nodes");
    for (int part : node.parts)
      fuzz::require(part >= 0 && static_cast<std::size_t>(part) < model.parts.size(), "a node draws parts that exist");
  }
  std::size_t vertices = 0, indices = 0;
  for (const engine::ModelPart& part : model.parts) {
    fuzz::require(part.mesh != nullptr, "every part has a mesh");
    fuzz::require(part.material >= -1 && part.material < static_cast<int>(model.materials.size()),
                  "a part's material exists");
    const auto& points = part.mesh->vertices();
    for (const glm::vec3& p : points) fuzz::require(finite(p), "vertices are finite");
    for (int index : part.mesh->triangles())
      fuzz::require(index >= 0 && static_cast<std::size_t>(index) < points.size(), "indices inside the vertices");
    vertices += points.size();
    indices += part.mesh->triangles().size();
  }
  fuzz::require(vertices <= limits.maxVertices && indices <= limits.maxIndices, "geometry within limits");
  return 0;
}
