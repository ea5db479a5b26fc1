/*
 * Attaches the effect to a transform and starts what its object tree holds. Enable gathers the
 * components first and plays them afterwards, so play() runs outside the walk over the tree.
 */
#include "world/weather/WeatherBase.h"

#include <vector>

#include "platform/engine/AudioSource.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace {

// Depth first, the object itself first; destroyed objects are left out.
template <class T>
void collect(engine::SceneObject& object, std::vector<T*>& out) {
  // Returning here also skips the whole subtree below a destroyed object.
  if (object.isDestroying()) return;
  for (T* c : object.getComponents<T>()) out.push_back(c);
  for (engine::Transform* child : object.transform().children()) collect(child->sceneObject(), out);
}

}  // namespace

void WeatherBase::AttachTo(engine::Transform& parentTransform) {
  sceneObject().setActive(true);
  transform().setParent(&parentTransform, false);
  // Position and angles are reset, but the local scale is left alone.
  transform().setLocalPosition({0, 0, 0});
  transform().setLocalEulerAngles({0, 0, 0});
}

void WeatherBase::Enable(engine::Transform& parentTransform) {
  AttachTo(parentTransform);
  std::vector<engine::ParticleSystem*> particles;
  collect(sceneObject(), particles);
  for (engine::ParticleSystem* p : particles) p->play();
  std::vector<engine::AudioSource*> sources;
  collect(sceneObject(), sources);
  // The walk visits parents first, so a source on the root wins over one on a child.
  if (!sources.empty()) sources.front()->play();
}

void WeatherBase::Disable() { transform().setParent(nullptr, true); }
