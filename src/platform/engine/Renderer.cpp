/*
 * Works out where renderers lie in the world, whether a camera sees them, and which materials they
 * own. World bounds start from the virtual localBounds(), so a mesh renderer's mesh box reaches
 * the visibility test too. Each clone() builds its own type, has copyRendererTo fill the shared
 * part, then adds its own fields.
 */
#include "platform/engine/Renderer.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/SceneObject.h"

namespace engine {

Bounds transformBounds(const Bounds& local, const glm::mat4& localToWorld) {
  // The box around the eight transformed corners: centre moved by the full
  // matrix, half-extents by the absolute values of its linear part.
  const glm::vec3 c = glm::vec3(localToWorld * glm::vec4(local.center, 1.0f));
  // The linear part alone, as moving a box does not change its size. Absolute values keep the
  // extents positive under rotation or mirroring: a quarter turn about Z takes extents (2, 1, 1)
  // to (1, 2, 1).
  const glm::mat3 m(localToWorld);
  glm::vec3 e{0.0f};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) e[row] += std::abs(m[col][row]) * local.extents[col];
  Bounds out;
  out.center = c;
  out.extents = e;
  return out;
}

Bounds Renderer::bounds() const { return transformBounds(localBounds(), transform().localToWorldMatrix()); }

bool Renderer::isVisible() const {
  if (!isActiveAndEnabled()) return false;
  const Bounds b = bounds();
  const int layer = sceneObject().layer();
  // One camera that passes all three tests is enough; without cameras the answer is false.
  for (Camera* camera : Camera::allCameras())
    if (camera->isActiveAndEnabled() && camera->drawsLayer(layer) && camera->intersectsView(b.min(), b.max()))
      return true;
  return false;
}

std::shared_ptr<Material> Renderer::material() {
  // The null test matters: an expired m_ownMaterial locks to null and would otherwise match an
  // empty slot. A material put in slot 0 from outside fails the comparison and is copied in turn.
  if (!m_materials.empty() && m_materials[0] && m_materials[0] == m_ownMaterial.lock()) return m_materials[0];
  auto own = (m_materials.empty() || !m_materials[0]) ? std::make_shared<Material>()
                                                       : std::make_shared<Material>(*m_materials[0]);
  if (m_materials.empty())
    m_materials.push_back(own);
  else
    m_materials[0] = own;
  m_ownMaterial = own;
  return own;
}

// Leaves m_ownMaterial out on purpose: the clone shares the material objects, so its first
// material() call must make a copy instead of changing the source's. The stored box is copied, not
// the result of localBounds().
void Renderer::copyRendererTo(Renderer& to) const {
  to.m_localBounds = m_localBounds;
  to.m_materials = m_materials;
  to.m_sortingLayerName = m_sortingLayerName;
  to.m_sortingLayerID = m_sortingLayerID;
  to.m_sortingOrder = m_sortingOrder;
}

std::unique_ptr<Component> Renderer::clone() const {
  auto copy = std::make_unique<Renderer>();
  copyRendererTo(*copy);
  return copy;
}

Bounds MeshRenderer::localBounds() const {
  if (const MeshFilter* filter = sceneObject().getComponent<MeshFilter>())
    if (filter->mesh()) return filter->mesh()->bounds();
  return Renderer::localBounds();
}

std::unique_ptr<Component> MeshRenderer::clone() const {
  auto copy = std::make_unique<MeshRenderer>();
  copyRendererTo(*copy);
  copy->m_meshName = m_meshName;
  return copy;
}

void LineRenderer::setPositionCount(int count) {
  // Clamped before the cast, since a negative count would become an enormous size. Shrinking
  // forgets points: going from 3 to 1 and back to 3 leaves the last two at the origin.
  m_positions.resize(static_cast<std::size_t>(std::max(count, 0)), glm::vec3(0.0f));
}

namespace {

// Setting point 5 of a two-point line logs "[LineRenderer] cannot set point 5 of a line of 2".
void logOutside(const char* what, int index, int count) {
  core::Log::error(std::string("[LineRenderer] ") + what + " point " + std::to_string(index) + " of a line of " +
                   std::to_string(count));
}

}  // namespace

void LineRenderer::setPosition(int index, glm::vec3 position) {
  if (index < 0 || index >= positionCount()) {
    logOutside("cannot set", index, positionCount());
    return;
  }
  m_positions[static_cast<std::size_t>(index)] = position;
}

glm::vec3 LineRenderer::getPosition(int index) const {
  if (index < 0 || index >= positionCount()) {
    logOutside("no", index, positionCount());
    return glm::vec3(0.0f);
  }
  return m_positions[static_cast<std::size_t>(index)];
}

std::unique_ptr<Component> LineRenderer::clone() const {
  auto copy = std::make_unique<LineRenderer>();
  copyRendererTo(*copy);
  copy->m_positions = m_positions;
  return copy;
}

}  // namespace engine
