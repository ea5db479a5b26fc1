#pragma once
// An object template held by a component (a projectile, an effect): the
// template tree that TemplateInstance builds, read from the component's
// settings, and copies made from it. A copy carries the template's root
// name, as every copy does, so paths of names into a copy ("Effect/Trail")
// are the template's own.

#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

namespace engine {
class SceneObject;
class Transform;
}

class ObjectTemplate {
 public:
  ObjectTemplate() = default;
  /// A template of `tree` (a template node); null gives an empty template.
  static ObjectTemplate of(const nlohmann::json& tree);
  /// Whether a settings value can be a template: an object with a text "name", or null.
  static bool acceptable(const nlohmann::json& value);

  bool empty() const { return !m_tree; }
  std::string name() const;                            // the root node's name; "" when empty
  /// A copy at a world pose; null (logged) when empty or the tree is malformed.
  engine::SceneObject* instantiate(glm::vec3 position, glm::quat rotation) const;

 private:
  std::shared_ptr<const nlohmann::json> m_tree;
};
