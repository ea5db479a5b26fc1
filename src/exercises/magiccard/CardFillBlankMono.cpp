/*
 * Switches a smoke cloud on and off through a weak reference that is filled by path when first
 * needed; without a cloud both calls do nothing.
 */
#include "exercises/magiccard/CardFillBlankMono.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

engine::SceneObject* CardFillBlankMono::smokeObject() {
  // A smoke assigned beforehand wins over the path.
  if (!smoke.isSet() && !smokePath.empty())
    if (engine::Transform* found = transform().find(smokePath)) smoke = &found->sceneObject();
  return smoke.get();
}

void CardFillBlankMono::EnableSmoke() {
  if (engine::SceneObject* s = smokeObject()) s->setActive(true);
}

void CardFillBlankMono::DisableSmoke() {
  if (engine::SceneObject* s = smokeObject()) s->setActive(false);
}
