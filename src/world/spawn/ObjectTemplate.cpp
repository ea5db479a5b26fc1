/*
 * Keeps one immutable JSON tree behind a shared pointer, so copies of a template share the tree,
 * and builds scene objects from it on demand.
 */
#include "world/spawn/ObjectTemplate.h"

#include "content/TemplateInstance.h"
#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"

ObjectTemplate ObjectTemplate::of(const nlohmann::json& tree) {
  ObjectTemplate t;
  // Anything but an object, null included, leaves the template empty; name and instantiate both
  // test for that first.
  if (tree.is_object()) t.m_tree = std::make_shared<const nlohmann::json>(tree);
  return t;
}

bool ObjectTemplate::acceptable(const nlohmann::json& value) {
  if (value.is_null()) return true;
  if (!value.is_object()) return false;
  auto name = value.find("name");
  return name != value.end() && name->is_string();
}

std::string ObjectTemplate::name() const {
  if (!m_tree) return {};
  return m_tree->value("name", std::string());
}

engine::SceneObject* ObjectTemplate::instantiate(glm::vec3 position, glm::quat rotation) const {
  if (!m_tree) return nullptr;
  engine::SceneObject* copy = TemplateInstance::Instantiate(*m_tree);
  if (!copy) {
    core::Log::error("[ObjectTemplate] " + name() + " is malformed: nothing made");
    return nullptr;
  }
  // The pose is set after building, so it replaces whatever pose the tree gave the root.
  copy->transform().setPosition(position);
  copy->transform().setRotation(rotation);
  return copy;
}
