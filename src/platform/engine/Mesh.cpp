/*
 * Stores mesh data and keeps triangles, texture coordinates and normals consistent with the
 * current vertices. The other setters check against the vertex count, so a mesh is filled vertices
 * first. setVertices() drops what no longer fits, whereas the other setters refuse bad input and
 * leave the mesh as it was. Every accepted change moves the revision on.
 */
#include "platform/engine/Mesh.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"

namespace engine {

namespace {

// True for an empty list. The sign is tested before the cast, which would turn -1 into a huge
// number.
bool trianglesFit(const std::vector<int>& triangles, std::size_t vertexCount) {
  return std::all_of(triangles.begin(), triangles.end(), [vertexCount](int index) {
    return index >= 0 && static_cast<std::size_t>(index) < vertexCount;
  });
}

}  // namespace

void Mesh::setVertices(std::vector<glm::vec3> vertices) {
  m_vertices = std::move(vertices);
  // Indices past the new end would make a renderer read outside the vertices.
  if (!trianglesFit(m_triangles, m_vertices.size())) {
    core::Log::error("[Mesh] " + name + ": triangles dropped, they name vertices past " +
                     std::to_string(m_vertices.size()));
    // The whole list goes, not just the bad triangles: shrinking from 4 vertices to 3 with
    // triangles (0,1,2) and (0,2,3) leaves none.
    m_triangles.clear();
  }
  // The count must match exactly, so growing from 4 vertices to 6 drops 4 coordinates, while
  // triangles survive growth because their indices still fit.
  if (!m_uv.empty() && m_uv.size() != m_vertices.size()) {
    core::Log::error("[Mesh] " + name + ": texture coordinates dropped, " + std::to_string(m_uv.size()) +
                     " for " + std::to_string(m_vertices.size()) + " vertices");
    m_uv.clear();
  }
  if (!m_normals.empty() && m_normals.size() != m_vertices.size()) {
    core::Log::error("[Mesh] " + name + ": normals dropped, " + std::to_string(m_normals.size()) + " for " +
                     std::to_string(m_vertices.size()) + " vertices");
    m_normals.clear();
  }
  ++m_revision;
  recalculateBounds();
}

bool Mesh::setTriangles(std::vector<int> triangles) {
  // 7 indices leave a remainder of 1 and are refused; an empty list passes and removes the
  // triangles.
  if (triangles.size() % 3 != 0) {
    core::Log::error("[Mesh] " + name + ": " + std::to_string(triangles.size()) +
                     " triangle indices are not whole triangles");
    return false;
  }
  if (!trianglesFit(triangles, m_vertices.size())) {
    core::Log::error("[Mesh] " + name + ": a triangle names a vertex outside the " +
                     std::to_string(m_vertices.size()) + " vertices");
    return false;
  }
  m_triangles = std::move(triangles);
  ++m_revision;
  return true;
}

bool Mesh::setUV(std::vector<glm::vec2> uv) {
  if (!uv.empty() && uv.size() != m_vertices.size()) {
    core::Log::error("[Mesh] " + name + ": " + std::to_string(uv.size()) + " texture coordinates for " +
                     std::to_string(m_vertices.size()) + " vertices");
    return false;
  }
  m_uv = std::move(uv);
  ++m_revision;
  return true;
}

bool Mesh::setNormals(std::vector<glm::vec3> normals) {
  if (!normals.empty() && normals.size() != m_vertices.size()) {
    core::Log::error("[Mesh] " + name + ": " + std::to_string(normals.size()) + " normals for " +
                     std::to_string(m_vertices.size()) + " vertices");
    return false;
  }
  m_normals = std::move(normals);
  ++m_revision;
  return true;
}

void Mesh::recalculateBounds() {
  if (m_vertices.empty()) {
    m_bounds = Bounds();
    return;
  }
  // Starting from a real vertex keeps the origin out of the box: x values 5 to 7 give 5..7, not
  // 0..7.
  glm::vec3 lo = m_vertices.front(), hi = m_vertices.front();
  for (const glm::vec3& v : m_vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  m_bounds.setMinMax(lo, hi);
}

void Mesh::clear() {
  m_vertices.clear();
  m_triangles.clear();
  m_uv.clear();
  m_normals.clear();
  m_bounds = Bounds();
  // Counts on instead of returning to 0, so a holder of an older revision number sees a
  // difference. The name is kept.
  ++m_revision;
}

}  // namespace engine
