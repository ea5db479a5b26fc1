#include "content/TemplateInstance.h"

#include <string>

#include "platform/engine/Engine.h"

namespace TemplateInstance {

namespace {

bool wellFormed(const nlohmann::json& node, int depth) {
  if (depth > kMaxDepth || !node.is_object()) return false;
  auto name = node.find("name");
  if (name == node.end() || !name->is_string()) return false;
  auto children = node.find("children");
  if (children == node.end()) return true;
  if (!children->is_array()) return false;
  for (const auto& child : *children)
    if (!wellFormed(child, depth + 1)) return false;
  return true;
}

engine::SceneObject& build(const nlohmann::json& node, engine::Transform* parent) {
  engine::SceneObject& object = engine::Engine::current().createObject(node["name"].get<std::string>());
  if (parent) object.transform().setParent(parent, false);
  if (auto children = node.find("children"); children != node.end())
    for (const auto& child : *children) build(child, &object.transform());
  return object;
}

}  // namespace

engine::SceneObject* Instantiate(const engine::ContentPackage& package, std::string_view name) {
  const engine::ContentAsset* asset = package.find(name);
  if (!asset || asset->type != engine::ContentAssetType::Template) return nullptr;
  std::shared_ptr<const nlohmann::json> tree = package.json(name);
  // Checked whole before anything is made, so a bad node leaves no half-built
  // figure.
  if (!tree || !wellFormed(*tree, 1)) return nullptr;
  return &build(*tree, nullptr);
}

}  // namespace TemplateInstance
