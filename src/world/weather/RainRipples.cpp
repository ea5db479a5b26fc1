/*
 * Turns one downward ray per update into a place for the surface, or hides it on a miss. onAwake
 * looks up the id that onLateUpdate writes to, and onStart sets the renderer and mask that
 * Position relies on. The time vector is written whether or not a floor was hit.
 */
#include "world/weather/RainRipples.h"

#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Physics.h"
#include "platform/engine/RenderSettings.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

void RainRipples::onAwake() { m_timeId = engine::ShaderGlobals::propertyToId(TimeName); }

void RainRipples::onStart() {
  AnimatedTextureRenderer = sceneObject().getComponent<engine::MeshRenderer>();
  const int floor = engine::Layers::nameToLayer("Floor");
  // Layer n becomes bit n, so layer 3 gives mask 8; a missing layer gives an empty mask instead of
  // a shift by a negative count.
  AnimatedTextureCollisionMaskBelow = floor >= 0 ? (1u << floor) : 0u;
  using engine::ShaderGlobals;
  ShaderGlobals::setFloat(FogModeName, 0);
  ShaderGlobals::setFloat(ToneMappingName, 1);
  ShaderGlobals::setFloat(FogShadowName, 1);
  ShaderGlobals::setFloat(VolumetricCloudShadowName, 1);
  ShaderGlobals::setFloat(CloudShadowName, 1);
  ShaderGlobals::disableKeyword(LightweightPipelineKeyword);
  ShaderGlobals::setFloat(DirectionalLightCountName, 1);
  ShaderGlobals::setVector(DirectionalLightColorName, {1, 1, 1, 1});
}

void RainRipples::onUpdate() {
  engine::Camera* camera = engine::Camera::main();
  if (camera) Position(camera->transform());
}

void RainRipples::Position(engine::Transform& anchor) {
  engine::Renderer* renderer = AnimatedTextureRenderer;
  // Also covers a call made before onStart has set the pointer.
  if (!renderer || renderer->isDestroying()) return;
  engine::RaycastHit hit;
  // Only enabled colliders on active objects count, and this engine has no
  // trigger volumes, so every hit is solid ground.
  if (engine::Physics::raycast(anchor.position(), {0, -1, 0}, MaxFloorDistance, AnimatedTextureCollisionMaskBelow, hit)) {
    if (!renderer->enabled()) renderer->setEnabled(true);
    // The vector is not flattened, so the lead shrinks as the view tilts: offset.z 2 with forward
    // (0.6, -0.8, 0) moves the surface 1.2 along x.
    const glm::vec3 forward = anchor.forward();
    const glm::vec3& offset = AnimatedTextureRendererPositionOffset;
    renderer->transform().setPosition(
        {hit.point.x + forward.x * offset.z, hit.point.y + offset.y, hit.point.z + forward.z * offset.z});
  } else if (renderer->enabled()) {
    renderer->setEnabled(false);
  }
}

void RainRipples::onLateUpdate() {
  // Counted from the scene's load. At t = 50 the vector is (2.5, 50, 2, 50).
  const double t = engine::Time::time() - engine::Engine::current().scenes().sceneLoadedTime();
  const double slow = t * 0.05;
  engine::ShaderGlobals::setVector(m_timeId, {static_cast<float>(slow), static_cast<float>(t),
                                              static_cast<float>(std::floor(slow)), static_cast<float>(std::floor(t))});
}

// The renderer pointer is left out because it belongs to the source object; the copy looks up its
// own in onStart.
std::unique_ptr<engine::Component> RainRipples::clone() const {
  auto copy = std::make_unique<RainRipples>();
  copy->AnimatedTextureCollisionMaskBelow = AnimatedTextureCollisionMaskBelow;
  copy->AnimatedTextureRendererPositionOffset = AnimatedTextureRendererPositionOffset;
  return copy;
}
