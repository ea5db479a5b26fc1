/*
 * Runs one shot from start to finish. Fire stores the caller's callback, looks up the line and
 * hands over to ShootBeamInDir, which casts the ray and places line and flares in a single call. A
 * timer then leads to FireComplete, which destroys the scene object and runs the callback. The
 * line is looked up only in Fire, so it must be set before ShootBeamInDir can draw anything but
 * the flares.
 */
#include "exercises/magiccard/CardProjectileScript.h"

#include <limits>

#include "framework/timers/Timer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Material.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace {

constexpr float kMissLength = 100.0f;

/// Every layer a ray meets unless told otherwise: all but "Ignore Raycast".
std::uint32_t defaultRayLayers() {
  return engine::Layers::kEverything & ~engine::Layers::maskOf(engine::Layers::nameToLayer("Ignore Raycast"));
}

}  // namespace

engine::SceneObject* CardProjectileScript::part(core::WeakRef<engine::SceneObject>& ref, const std::string& path) {
  // The path is searched only while the reference is unset, so a part assigned beforehand wins
  // over its path. The result may be null, which callers check.
  if (!ref.isSet() && !path.empty())
    if (engine::Transform* found = transform().find(path)) ref = &found->sceneObject();
  return ref.get();
}

void CardProjectileScript::Fire(glm::vec3 attackPoint, float callbackTime, std::function<void()> onDone) {
  callback = std::move(onDone);
  engine::SceneObject* beamObject = part(beam, beamPath);
  line = beamObject ? beamObject->getComponent<engine::LineRenderer>() : nullptr;
  const glm::vec3 start = transform().position();
  ShootBeamInDir(start, attackPoint - start);
  // The timer holds a weak reference because the projectile can be destroyed before the time is
  // up; then neither FireComplete nor the callback runs.
  core::WeakRef<CardProjectileScript> self(this);
  Timer::Register(
      callbackTime,
      [self] {
        if (CardProjectileScript* p = self.get()) p->FireComplete();
      },
      false, nullptr, false, this);
}

void CardProjectileScript::ShootBeamInDir(glm::vec3 start, glm::vec3 direction) {
  engine::LineRenderer* l = line.get();
  if (l) {
    l->setPositionCount(2);
    l->setPosition(0, start);
  }
  engine::SceneObject* startFlare = part(beamStart, beamStartPath);
  engine::SceneObject* endFlare = part(beamEnd, beamEndPath);
  if (startFlare) startFlare->transform().setPosition(start);

  // The direction is not normalised, so a miss scales with the aim distance: a target 5 units away
  // puts the end 500 units out.
  glm::vec3 end = transform().position() + direction * kMissLength;
  engine::RaycastHit hit;
  // The length test comes first because a zero direction cannot be normalised. A hit 10 units away
  // with an offset of 1 ends the beam at 9.
  if (glm::length(direction) > 0.0f &&
      engine::Physics::raycast(start, direction, std::numeric_limits<float>::infinity(), defaultRayLayers(), hit))
    end = hit.point - glm::normalize(direction) * beamEndOffset;

  if (endFlare) endFlare->transform().setPosition(end);
  if (l) l->setPosition(1, end);
  // Both flares must already stand at their final positions, since each is turned towards the
  // other.
  if (startFlare && endFlare) {
    startFlare->transform().lookAt(endFlare->transform().position());
    endFlare->transform().lookAt(startFlare->transform().position());
  }
  if (l) {
    if (const std::shared_ptr<engine::Material> m = l->material()) {
      // A beam 12 units long with a length scale of 3 shows the picture 4 times.
      m->mainTextureScale = {glm::distance(start, end) / textureLengthScale, 1.0f};
      m->mainTextureOffset -= glm::vec2(static_cast<float>(engine::Time::deltaTime()) * textureScrollSpeed, 0.0f);
    }
  }
}

void CardProjectileScript::FireComplete() {
  // The shooter hears of the end only once the projectile is gone, so it
  // never finds its own beam still standing.
  std::function<void()> done = std::move(callback);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly.
  callback = nullptr;
  engine::Engine::current().destroyImmediate(sceneObject());
  if (done) done();
}
