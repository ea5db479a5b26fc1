#pragma once
// A mesh made at run time: vertices in the object's own space, triangles
// as triples of vertex indices, and a texture coordinate per vertex. Code
// that builds geometry (a tent over an outline, say) fills one and hands it
// to a MeshFilter, whose MeshRenderer then shows it. The box around the
// vertices is worked out again whenever they are set, so a renderer's
// bounds follow the mesh without anyone asking. Shared data: every filter
// holding the same mesh shows the same changes.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Bounds.h"

namespace engine {

class Mesh {
 public:
  std::string name;

  const std::vector<glm::vec3>& vertices() const { return m_vertices; }
  /// Replaces the vertices and works out the bounds again; triangles or texture
  /// coordinates that no longer fit the new count are dropped (logged).
  void setVertices(std::vector<glm::vec3> vertices);

  const std::vector<int>& triangles() const { return m_triangles; }
  /// Replaces the triangles; false (nothing changes, logged) for a count not a
  /// multiple of 3 or an index outside the vertices.
  bool setTriangles(std::vector<int> triangles);

  const std::vector<glm::vec2>& uv() const { return m_uv; }
  /// Replaces the texture coordinates; false (nothing changes, logged) unless
  /// there is one per vertex (or none).
  bool setUV(std::vector<glm::vec2> uv);

  const std::vector<glm::vec3>& normals() const { return m_normals; }
  /// Replaces the normals (one unit vector per vertex, or none); false (nothing changes, logged) otherwise.
  /// A mesh without normals is lit with the normals of its faces.
  bool setNormals(std::vector<glm::vec3> normals);

  /// Counts every change of vertices, triangles, texture coordinates or
  /// normals, so that a drawer holding a copy on the graphics card knows
  /// when to upload again.
  int revision() const { return m_revision; }

  /// The box around the vertices; the empty box for a mesh without any.
  const Bounds& bounds() const { return m_bounds; }
  /// Works the box out again from the vertices.
  void recalculateBounds();

  /// Drops vertices, triangles and texture coordinates.
  void clear();

 private:
  std::vector<glm::vec3> m_vertices;
  std::vector<int> m_triangles;
  std::vector<glm::vec2> m_uv;
  std::vector<glm::vec3> m_normals;
  Bounds m_bounds;
  int m_revision = 0;
};

}  // namespace engine
