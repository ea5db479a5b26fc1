/*
 * Carries a terrain's local box into world space through its transform, and clones a terrain by
 * copying that box.
 */
#include "platform/engine/Terrain.h"

#include "platform/engine/Renderer.h"
#include "platform/engine/Transform.h"

namespace engine {

Bounds Terrain::bounds() const { return transformBounds(m_localBounds, transform().localToWorldMatrix()); }

std::unique_ptr<Component> Terrain::clone() const {
  auto copy = std::make_unique<Terrain>();
  copy->m_localBounds = m_localBounds;
  return copy;
}

}  // namespace engine
