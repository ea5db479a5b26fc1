/*
 * Attaches components to scene objects and carries changes of the active flag down the transform
 * tree. An object is active in the hierarchy when its own flag and its parent's cached state are
 * both true, so a change is worked out from the object where it happened downwards. Scene and
 * survival are read from the root object, reached by climbing the transforms.
 */
#include "platform/engine/SceneObject.h"

#include "platform/engine/Engine.h"

namespace engine {

SceneObject::SceneObject(Engine& engine, std::string name)
    : m_engine(engine), m_name(std::move(name)), m_transform(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::setActive(bool active) {
  if (m_activeSelf == active) return;
  m_activeSelf = active;
  refreshActiveInHierarchy();
}

bool SceneObject::survivesSceneLoads() const {
  const Transform* t = &m_transform;
  while (t->parent()) t = t->parent();
  return t->sceneObject().m_survivesSceneLoads;
}

SceneId SceneObject::scene() const {
  const Transform* t = &m_transform;
  while (t->parent()) t = t->parent();
  return t->sceneObject().m_scene;
}

void SceneObject::setSurvivesSceneLoads(bool survive) {
  m_transform.root().sceneObject().m_survivesSceneLoads = survive;
}

Component& SceneObject::attachQuiet(std::unique_ptr<Component> component) {
  Component* c = component.get();
  // The owner is set before registration, so the engine is handed a component that already knows
  // its object.
  c->m_object = this;
  m_components.push_back(std::move(component));
  m_engine.registerComponent(*c);
  return *c;
}

void SceneObject::attach(std::unique_ptr<Component> component) {
  Component* c = &attachQuiet(std::move(component));
  c->runHook("awake", &Component::onAwake);
  c->refreshEnabledState();
}

void SceneObject::refreshActiveInHierarchy() {
  Transform* parent = m_transform.parent();
  bool now = m_activeSelf && (!parent || parent->sceneObject().m_activeInHierarchy);
  if (now == m_activeInHierarchy) return;  // then no child changes either
  // Stored before the walk, because each child's refresh reads this flag through its parent.
  m_activeInHierarchy = now;
  // Parents before children; within an object, components in order of addition.
  // Hooks may free components or objects at once (destroyImmediate): walk
  // weak handles taken before, skipping what is gone or no longer here.
  core::WeakRef<SceneObject> self(this);
  std::vector<core::WeakRef<Component>> components;
  components.reserve(m_components.size());
  for (const auto& c : m_components) components.emplace_back(c.get());
  for (auto& ref : components)
    if (Component* c = ref.get(); c && c->m_object == this) c->refreshEnabledState();
  // A component hook may have freed this object; the child list below belongs to it.
  if (!self.get()) return;
  std::vector<core::WeakRef<SceneObject>> children;
  children.reserve(m_transform.children().size());
  for (Transform* child : m_transform.children()) children.emplace_back(&child->sceneObject());
  for (auto& ref : children) {
    // Checked again for each child: hooks in an earlier child's subtree can free this object too.
    if (!self.get()) return;
    if (SceneObject* child = ref.get(); child && child->m_transform.parent() == &m_transform)
      child->refreshActiveInHierarchy();
  }
}

}  // namespace engine
