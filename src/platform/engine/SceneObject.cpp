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

void SceneObject::setSurvivesSceneLoads(bool survive) {
  m_transform.root().sceneObject().m_survivesSceneLoads = survive;
}

void SceneObject::attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->m_object = this;
  m_components.push_back(std::move(component));
  m_engine.registerComponent(*c);
  c->runHook("awake", &Component::onAwake);
  c->refreshEnabledState();
}

void SceneObject::refreshActiveInHierarchy() {
  Transform* parent = m_transform.parent();
  bool now = m_activeSelf && (!parent || parent->sceneObject().m_activeInHierarchy);
  if (now == m_activeInHierarchy) return;  // then no child changes either
  m_activeInHierarchy = now;
  // Parents before children; within an object, components in order of addition.
  for (std::size_t i = 0; i < m_components.size(); ++i) m_components[i]->refreshEnabledState();
  for (Transform* child : std::vector<Transform*>(m_transform.children()))
    child->sceneObject().refreshActiveInHierarchy();
}

}  // namespace engine
