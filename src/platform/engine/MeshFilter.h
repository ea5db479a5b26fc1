#pragma once
// Holds the mesh an object shows: the MeshRenderer on the same object takes
// its box (and so its visibility) from this mesh. Meshes are shared: a copy
// of the object holds the same mesh.

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Mesh.h"

namespace engine {

class MeshFilter : public Component {
 public:
  /// The mesh shown; null when none was given.
  const std::shared_ptr<Mesh>& mesh() const { return m_mesh; }
  void setMesh(std::shared_ptr<Mesh> mesh) { m_mesh = std::move(mesh); }

  /// A copy holding the same mesh.
  std::unique_ptr<Component> clone() const override;

 private:
  std::shared_ptr<Mesh> m_mesh;
};

}  // namespace engine
