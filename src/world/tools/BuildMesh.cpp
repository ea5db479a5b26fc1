/*
 * Builds a scene object from an outline in one pass: apex, fan triangles, texture coordinates,
 * then material. The mesh must hold its vertices before getUVs runs, because that reads the
 * vertices and the bounds back from it.
 */
#include "world/tools/BuildMesh.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Material.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

engine::SceneObject* BuildMesh::Create(const std::vector<glm::vec3>& verticesList,
                                       std::shared_ptr<engine::Texture> tex, float uv_tile) {
  if (verticesList.size() < 3) return nullptr;
  const int n = static_cast<int>(verticesList.size());
  std::vector<glm::vec3> vertices = verticesList;

  engine::SceneObject& object = engine::createObject("New Game Object");
  auto& filter = object.addComponent<engine::MeshFilter>();

  const glm::vec3 apex = getCenterVertice(verticesList) + glm::vec3(0.0f, kApexHeight, 0.0f);
  object.transform().setPosition(apex);
  // The apex goes in last, so its index is n and the outline points keep indices 0 to n - 1.
  // Subtracting it from every vertex makes it the local origin, which cancels the object's
  // position.
  vertices.push_back(apex);
  for (glm::vec3& v : vertices) v -= apex;

  std::vector<int> triangles;
  triangles.reserve(static_cast<std::size_t>(3 * n));
  // The modulo closes the outline: four points give the triangles (0, 1, 4), (1, 2, 4), (2, 3, 4)
  // and (3, 0, 4). The order of the points therefore decides which way the faces turn.
  for (int i = 0; i < n; ++i) {
    triangles.push_back(i);
    triangles.push_back((i + 1) % n);
    triangles.push_back(n);
  }

  auto mesh = std::make_shared<engine::Mesh>();
  mesh->setVertices(std::move(vertices));
  mesh->setTriangles(std::move(triangles));
  mesh->setUV(getUVs(*mesh, uv_tile));
  filter.setMesh(mesh);

  auto material = std::make_shared<engine::Material>("Standard");
  material->shader = engine::Shader::find("Standard");
  material->mainTexture = std::move(tex);
  object.addComponent<engine::MeshRenderer>().materials().push_back(std::move(material));
  return &object;
}

glm::vec3 BuildMesh::getCenterVertice(const std::vector<glm::vec3>& points) {
  if (points.empty()) return glm::vec3(0.0f);
  glm::vec3 sum(0.0f);
  for (const glm::vec3& p : points) sum += p;
  return sum / static_cast<float>(points.size());
}

std::vector<glm::vec2> BuildMesh::getUVs(const engine::Mesh& mesh, float uv_tile) {
  const float tile = uv_tile == 0.0f ? 1.0f : uv_tile;
  // With a box from x = -1 to 3 and a tile of 2, a vertex at x = 1 gets 2 * 2 / 4 = 1.
  const glm::vec3 lo = mesh.bounds().min();
  const glm::vec3 size = mesh.bounds().size();
  // A flat outline (all points on a line) has no extent on one axis: 0 there rather than a division by 0.
  auto along = [tile](float v, float min, float extent) { return extent > 0.0f ? tile * (v - min) / extent : 0.0f; };
  std::vector<glm::vec2> uvs;
  uvs.reserve(mesh.vertices().size());
  for (const glm::vec3& v : mesh.vertices()) uvs.emplace_back(along(v.x, lo.x, size.x), along(v.z, lo.z, size.z));
  return uvs;
}
