#pragma once
// Meshes on the graphics card: uploaded once per (mesh, revision), again
// when the revision changes, and freed when the engine mesh is gone (each
// frame's sweep) or with the cache. Also the unit box every renderer
// without a mesh is drawn with.

#include <map>
#include <memory>

#include "platform/render3d/GL.h"

namespace engine {
class Mesh;
}

namespace render3d {

/// A mesh ready to draw: its vertex array, the index count, whether it carries normals.
struct GpuMesh {
  GLuint vao = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  GLsizei indexCount = 0;
  bool hasNormals = false;
};

class GpuMeshCache {
 public:
  static constexpr std::size_t kMaxVertices = 4u << 20;
  static constexpr std::size_t kMaxIndices = 12u << 20;

  /// Builds the unit box (centred at the origin, side 1); call once with the context current.
  void createBox();
  const GpuMesh& box() const { return m_box; }
  /// The mesh's card copy, uploaded when new or changed; null for an empty or oversized mesh.
  const GpuMesh* get(const std::shared_ptr<engine::Mesh>& mesh);
  /// Frees copies of meshes that no longer exist.
  void sweep();
  /// Frees everything (the context must be current).
  void release();
  std::size_t size() const { return m_entries.size(); }

 private:
  struct Entry {
    std::weak_ptr<engine::Mesh> mesh;
    int revision = -1;
    bool drawable = false;
    GpuMesh gpu;
  };
  void upload(const engine::Mesh& mesh, Entry& entry);

  GpuMesh m_box;
  std::map<const engine::Mesh*, Entry> m_entries;
};

/// Deletes a card mesh's objects.
void releaseGpuMesh(GpuMesh& mesh);

}  // namespace render3d
