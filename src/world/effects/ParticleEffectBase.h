#pragma once
// Puts a particle effect into a 2D screen: the effect's scene object is
// hosted by a UI graph placeholder (which then owns it and destroys it with
// itself) and parked far behind the world at (0, 0, -1142), scaled as asked.
// No screen uses it at present.

#include "platform/core/Object.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/SceneObject.h"
#include "platform/gui/UIElements.h"

class ParticleEffectBase {
 public:
  /// Hosts `particle` in `parents`, placed at (0, 0, -1142) with local scale `scale` on all three axes.
  ParticleEffectBase(gui::UIGraph* parents, engine::SceneObject* particle, int scale);
  /// Starts the object's particle system; nothing when it has none or it is gone.
  void Play();

  core::WeakRef<gui::UIGraph> m_parents;
  core::WeakRef<engine::SceneObject> m_particle;
  core::WeakRef<engine::ParticleSystem> m_particleSystem;
};
