/*
 * Instantiates a prefab and, under a live parent, resets the copy's local transform; with no
 * parent, or one being destroyed, the copy is returned as instantiated.
 */
#include "framework/utils/GUIUtil.h"

#include "platform/engine/Engine.h"

engine::SceneObject* GUIUtil::AddChild(engine::SceneObject* parent, const engine::SceneObject* prefab) {
  if (!prefab) return nullptr;
  engine::SceneObject& copy = prefab->engine().instantiate(*prefab);
  if (parent && !parent->isDestroying()) {
    engine::Transform& t = copy.transform();
    t.setParent(&parent->transform(), false);
    t.setLocalPosition(glm::vec3(0.0f));
    t.setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.setLocalScale(glm::vec3(1.0f));
    copy.setLayer(parent->layer());
  }
  return &copy;
}
