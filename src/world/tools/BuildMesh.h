#pragma once
// Turns a closed outline of points into a textured tent: a fan of triangles
// from each edge of the outline to an apex 0.8 above the outline's centre.
// For code that needs such a mesh object at run time; the object goes into
// the scene being built, like any other, and belongs to the caller.
//
//   engine::SceneObject* tent = BuildMesh::Create(outline, texture, 2.0f);

#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Mesh;
class SceneObject;
struct Texture;
}

class BuildMesh {
 public:
  /// How far the apex stands above the outline's centre.
  static constexpr float kApexHeight = 0.8f;

  /// The tent over `verticesList` (left unchanged), placed at its apex with
  /// vertices relative to it, textured with `tex` repeated `uv_tile` times (0
  /// reads as 1) under a "Standard" material; null for fewer than 3 points.
  static engine::SceneObject* Create(const std::vector<glm::vec3>& verticesList, std::shared_ptr<engine::Texture> tex,
                                     float uv_tile);
  /// The average of the points; the origin for none.
  static glm::vec3 getCenterVertice(const std::vector<glm::vec3>& points);
  /// One coordinate per vertex, projected from above onto the mesh's box in
  /// the x-z plane and repeated `uv_tile` times (0 reads as 1); an axis along
  /// which the box has no extent gives 0.
  static std::vector<glm::vec2> getUVs(const engine::Mesh& mesh, float uv_tile);
};
