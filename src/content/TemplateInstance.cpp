#include "content/TemplateInstance.h"

#include <cfloat>
#include <cmath>
#include <string>
#include <unordered_map>

#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Material.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Terrain.h"

namespace TemplateInstance {

namespace {

using Json = nlohmann::json;

// The controllers the animators of one creation use, resolved while the tree
// is checked, so that a missing one fails the creation before anything is made.
struct Context {
  const ControllerLookup* lookup = nullptr;
  std::unordered_map<std::string, std::shared_ptr<const engine::AnimatorController>> controllers;
};

const Json* field(const Json& node, const char* key) {
  auto it = node.find(key);
  return it == node.end() ? nullptr : &*it;
}

// `count` numbers in an array, each finite as a float.
bool numbers(const Json* value, std::size_t count) {
  if (!value->is_array() || value->size() != count) return false;
  for (const auto& n : *value)
    if (!n.is_number() || !(std::abs(n.get<double>()) <= FLT_MAX)) return false;
  return true;
}

bool optionalNumbers(const Json& node, const char* key, std::size_t count) {
  const Json* v = field(node, key);
  return !v || numbers(v, count);
}

glm::vec3 vec3Of(const Json& v) { return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()}; }

bool wellFormedBounds(const Json& owner, const char* key = "bounds") {
  if (!owner.is_object()) return false;
  const Json* bounds = field(owner, key);
  if (!bounds) return true;
  if (!bounds->is_object()) return false;
  if (!optionalNumbers(*bounds, "center", 3) || !optionalNumbers(*bounds, "size", 3)) return false;
  if (const Json* size = field(*bounds, "size"))
    for (const auto& n : *size)
      if (n.get<double>() < 0) return false;
  return true;
}

bool wellFormedRotation(const Json& node) {
  const Json* r = field(node, "rotation");
  if (!r) return true;
  if (!numbers(r, 4)) return false;
  double len = 0;
  for (const auto& n : *r) len += n.get<double>() * n.get<double>();
  return len > 1e-12;
}

bool wellFormedAnimator(const Json& animator, Context& context) {
  if (!animator.is_object()) return false;
  const Json* controller = field(animator, "controller");
  if (!controller || !controller->is_string()) return false;
  const std::string& name = controller->get_ref<const std::string&>();
  if (!context.controllers.contains(name)) {
    std::shared_ptr<const engine::AnimatorController> found;
    if (context.lookup && *context.lookup) found = (*context.lookup)(name);
    if (!found) return false;
    context.controllers.emplace(name, std::move(found));
  }
  if (const Json* speed = field(animator, "speed"); speed && (!speed->is_number() || !(std::abs(speed->get<double>()) <= FLT_MAX)))
    return false;
  return true;
}

bool wellFormed(const Json& node, int depth, Context& context) {
  if (depth > kMaxDepth || !node.is_object()) return false;
  const Json* name = field(node, "name");
  if (!name || !name->is_string()) return false;
  if (!optionalNumbers(node, "position", 3) || !optionalNumbers(node, "scale", 3) || !wellFormedRotation(node))
    return false;
  if (const Json* tag = field(node, "tag"); tag && (!tag->is_string() || tag->get_ref<const std::string&>().empty()))
    return false;
  if (const Json* layer = field(node, "layer");
      layer && (!layer->is_string() || engine::Layers::nameToLayer(layer->get_ref<const std::string&>()) < 0))
    return false;
  if (const Json* active = field(node, "active"); active && !active->is_boolean()) return false;
  if (const Json* renderer = field(node, "renderer")) {
    if (!wellFormedBounds(*renderer)) return false;
    if (const Json* materials = field(*renderer, "materials")) {
      if (!materials->is_array()) return false;
      for (const auto& m : *materials)
        if (!m.is_string() && !m.is_null()) return false;
    }
  }
  if (const Json* terrain = field(node, "terrain"); terrain && !wellFormedBounds(*terrain)) return false;
  if (const Json* animator = field(node, "animator"); animator && !wellFormedAnimator(*animator, context)) return false;
  if (const Json* collider = field(node, "collider"); collider && !wellFormedBounds(*collider, "box")) return false;
  const Json* children = field(node, "children");
  if (!children) return true;
  if (!children->is_array()) return false;
  for (const auto& child : *children)
    if (!wellFormed(child, depth + 1, context)) return false;
  return true;
}

engine::Bounds boundsOf(const Json& owner) {
  engine::Bounds b;
  const Json* bounds = field(owner, "bounds");
  if (!bounds) return b;
  if (const Json* c = field(*bounds, "center")) b.center = vec3Of(*c);
  if (const Json* s = field(*bounds, "size")) b.extents = vec3Of(*s) * 0.5f;
  return b;
}

engine::SceneObject& build(const Json& node, engine::Transform* parent, const Context& context) {
  engine::SceneObject& object = engine::Engine::current().createObject(node["name"].get<std::string>());
  engine::Transform& t = object.transform();
  if (parent) t.setParent(parent, false);
  if (const Json* p = field(node, "position")) t.setLocalPosition(vec3Of(*p));
  if (const Json* r = field(node, "rotation"))
    t.setLocalRotation(glm::quat((*r)[3].get<float>(), (*r)[0].get<float>(), (*r)[1].get<float>(), (*r)[2].get<float>()));
  if (const Json* s = field(node, "scale")) t.setLocalScale(vec3Of(*s));
  if (const Json* tag = field(node, "tag")) object.setTag(tag->get<std::string>());
  if (const Json* layer = field(node, "layer")) object.setLayer(engine::Layers::nameToLayer(layer->get<std::string>()));
  if (const Json* renderer = field(node, "renderer")) {
    auto& r = object.addComponent<engine::MeshRenderer>();
    r.setLocalBounds(boundsOf(*renderer));
    if (const Json* materials = field(*renderer, "materials"))
      for (const auto& m : *materials) {
        if (m.is_null()) {
          r.materials().push_back(nullptr);
          continue;
        }
        auto material = std::make_shared<engine::Material>(m.get<std::string>());
        material->shader = engine::Shader::find(material->shaderName);
        r.materials().push_back(std::move(material));
      }
  }
  if (const Json* terrain = field(node, "terrain"))
    object.addComponent<engine::Terrain>().setLocalBounds(boundsOf(*terrain));
  if (const Json* animator = field(node, "animator")) {
    auto& a = object.addComponent<engine::Animator>();
    a.setController(context.controllers.at((*animator)["controller"].get<std::string>()));
    if (const Json* speed = field(*animator, "speed")) a.setSpeed(speed->get<float>());
  }
  if (const Json* collider = field(node, "collider")) {
    auto& c = object.addComponent<engine::BoxCollider>();
    if (const Json* box = field(*collider, "box")) {
      engine::Bounds b = c.localBox();
      if (const Json* center = field(*box, "center")) b.center = vec3Of(*center);
      if (const Json* size = field(*box, "size")) b.extents = vec3Of(*size) * 0.5f;
      c.setLocalBox(b);
    }
  }
  if (const Json* children = field(node, "children"))
    for (const auto& child : *children) build(child, &t, context);
  // Last, so that the subtree is complete when its components are disabled.
  if (const Json* active = field(node, "active")) object.setActive(active->get<bool>());
  return object;
}

}  // namespace

engine::SceneObject* Instantiate(const nlohmann::json& tree, const ControllerLookup& controllers) {
  // Checked whole before anything is made, so a bad node leaves no half-built
  // figure.
  Context context;
  context.lookup = &controllers;
  if (!wellFormed(tree, 1, context)) return nullptr;
  return &build(tree, nullptr, context);
}

engine::SceneObject* Instantiate(const nlohmann::json& tree) { return Instantiate(tree, ControllerLookup{}); }

engine::SceneObject* Instantiate(const engine::ContentPackage& package, std::string_view name) {
  const engine::ContentAsset* asset = package.find(name);
  if (!asset || asset->type != engine::ContentAssetType::Template) return nullptr;
  std::shared_ptr<const nlohmann::json> tree = package.json(name);
  if (!tree) return nullptr;
  return Instantiate(*tree, [&package](std::string_view controller) { return package.controller(controller); });
}

}  // namespace TemplateInstance
