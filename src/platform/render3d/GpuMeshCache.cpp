/*
 * Turns engine meshes into interleaved vertex and index buffers that can be drawn with one vertex
 * array bind. A lookup goes through get(), which compares the stored revision with the mesh's and
 * calls upload() on a difference; upload() checks and converts the data, and fill() sends it to
 * the card. Entries are keyed by address and hold only a weak pointer, so the cache keeps no mesh
 * alive. All of it makes GL calls, so the context has to be current.
 */
#include "platform/render3d/GpuMeshCache.h"

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/Mesh.h"
#include "platform/render3d/SceneShader.h"

namespace render3d {
namespace {

// Creates the GL objects only where they are still 0, so a changed mesh refills its old ones and
// keeps its names. `hasNormals` is left to the caller.
void fill(GpuMesh& gpu, const std::vector<SceneVertex>& vertices, const std::vector<GLuint>& indices) {
  if (!gpu.vao) glGenVertexArrays(1, &gpu.vao);
  if (!gpu.vertexBuffer) glGenBuffers(1, &gpu.vertexBuffer);
  if (!gpu.indexBuffer) glGenBuffers(1, &gpu.indexBuffer);
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(SceneVertex)), vertices.data(),
               GL_STATIC_DRAW);
  // The index buffer binding is recorded in the vertex array, so it has to be made while `vao` is
  // bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
               GL_STATIC_DRAW);
  SceneShader::describeVertexLayout();
  // Unbound so that a later index buffer bind cannot change this mesh's vertex array.
  glBindVertexArray(0);
  gpu.indexCount = static_cast<GLsizei>(indices.size());
}

}  // namespace

void releaseGpuMesh(GpuMesh& mesh) {
  if (mesh.vao) glDeleteVertexArrays(1, &mesh.vao);
  if (mesh.vertexBuffer) glDeleteBuffers(1, &mesh.vertexBuffer);
  if (mesh.indexBuffer) glDeleteBuffers(1, &mesh.indexBuffer);
  // Back to zeros, so a second release does nothing and fill() would create new objects.
  mesh = GpuMesh{};
}

void GpuMeshCache::createBox() {
  // Four vertices per face, so each face has its own normal and full uv square.
  std::vector<SceneVertex> vertices;
  std::vector<GLuint> indices;
  const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const glm::vec3& n : normals) {
    // `u` is an axis at right angles to the normal: x for the top and bottom faces, y for the
    // others. With `v` = n x u the corners run counter-clockwise seen from outside.
    const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::vec3 v = glm::cross(n, u);
    const auto base = static_cast<GLuint>(vertices.size());
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) {
      // For normal (1, 0, 0), u is (0, 1, 0) and v is (0, 0, 1), so corner (-1, -1) lands at (0.5,
      // -0.5, -0.5) with uv (0, 0).
      const glm::vec3 p = 0.5f * (n + c[0] * u + c[1] * v);
      vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, 0.5f + 0.5f * c[0], 0.5f + 0.5f * c[1]});
    }
    // Two triangles share the diagonal from corner 0 to 2. The second face has base 4 and adds 4,
    // 5, 6, 4, 6, 7; six faces make 24 vertices and 36 indices.
    for (GLuint i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
  }
  fill(m_box, vertices, indices);
  m_box.hasNormals = true;
}

const GpuMesh* GpuMeshCache::get(const std::shared_ptr<engine::Mesh>& mesh) {
  if (!mesh) return nullptr;
  Entry& entry = m_entries[mesh.get()];
  // An address reused by a new mesh: the old copy is stale whatever its revision.
  if (entry.mesh.lock() != mesh) {
    entry.mesh = mesh;
    entry.revision = -1;
  }
  if (entry.revision != mesh->revision()) {
    upload(*mesh, entry);
    // Stored even when upload() refused the mesh, so a bad one is neither converted nor logged
    // again until its revision changes.
    entry.revision = mesh->revision();
  }
  // Map nodes do not move, so the pointer stays good while other meshes are added, until sweep()
  // or release() removes the entry.
  return entry.drawable ? &entry.gpu : nullptr;
}

void GpuMeshCache::upload(const engine::Mesh& mesh, Entry& entry) {
  const auto& positions = mesh.vertices();
  const auto& triangles = mesh.triangles();
  const auto& uv = mesh.uv();
  const auto& normals = mesh.normals();
  // Cleared first, so each early return below leaves the mesh undrawn, even if an earlier revision
  // is still on the card.
  entry.drawable = false;
  if (positions.empty() || triangles.empty()) return;
  if (positions.size() > kMaxVertices || triangles.size() > kMaxIndices) {
    core::Log::error("[SceneRenderer] mesh '" + mesh.name + "' is too big to draw (" +
                     std::to_string(positions.size()) + " vertices, " + std::to_string(triangles.size()) +
                     " indices)");
    return;
  }
  // Optional data counts only with exactly one value per vertex; otherwise the zeros written below
  // stay.
  const bool hasUv = uv.size() == positions.size();
  const bool hasNormals = normals.size() == positions.size();
  std::vector<SceneVertex> vertices(positions.size());
  for (std::size_t i = 0; i < positions.size(); ++i) {
    SceneVertex& v = vertices[i];
    v = {positions[i].x, positions[i].y, positions[i].z, 0, 0, 0, 0, 0};
    if (hasNormals) {
      v.nx = normals[i].x;
      v.ny = normals[i].y;
      v.nz = normals[i].z;
    }
    if (hasUv) {
      v.u = uv[i].x;
      v.v = uv[i].y;
    }
  }
  std::vector<GLuint> indices;
  indices.reserve(triangles.size());
  for (int index : triangles) {
    // The mesh checks its indices; a bad one is still never handed to the card.
    if (index < 0 || static_cast<std::size_t>(index) >= positions.size()) return;
    indices.push_back(static_cast<GLuint>(index));
  }
  // Reached only after all indices passed, so a rejected mesh leaves the card's buffers untouched.
  fill(entry.gpu, vertices, indices);
  entry.gpu.hasNormals = hasNormals;
  entry.drawable = true;
}

void GpuMeshCache::sweep() {
  for (auto it = m_entries.begin(); it != m_entries.end();) {
    if (it->second.mesh.expired()) {
      releaseGpuMesh(it->second.gpu);
      it = m_entries.erase(it);
    } else {
      ++it;
    }
  }
}

void GpuMeshCache::release() {
  for (auto& [mesh, entry] : m_entries) releaseGpuMesh(entry.gpu);
  m_entries.clear();
  releaseGpuMesh(m_box);
}

}  // namespace render3d
