/*
 * Clones a filter by sharing its mesh pointer, not the mesh data.
 */
#include "platform/engine/MeshFilter.h"

namespace engine {

std::unique_ptr<Component> MeshFilter::clone() const {
  auto copy = std::make_unique<MeshFilter>();
  copy->m_mesh = m_mesh;
  return copy;
}

}  // namespace engine
