/*
 * Turns JSON node trees from a content package, or handed in directly, into scene objects, in two
 * passes over the same tree. The first pass, wellFormed, validates the nodes recursively and puts
 * the controllers, clips, models and armature data it resolves into a Context. The second pass,
 * build, makes the objects and takes those resources from the Context, so it reads fields without
 * testing them again and must run only after the first has succeeded. Tree, Context and controller
 * lookup must therefore outlive both passes. Game component kinds and built-in models are kept
 * across creations in function-local maps with reset hooks.
 */
#include "content/TemplateInstance.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Armature.h"
#include "platform/engine/AudioDecoder.h"
#include "platform/engine/AudioSource.h"
#include "platform/core/Statics.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/DollyPath.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Material.h"
#include "platform/engine/Model.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Terrain.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIPanel.h"

namespace TemplateInstance {

namespace {

using Json = nlohmann::json;

// The controllers the animators of one creation use, resolved while the tree
// is checked, so that a missing one fails the creation before anything is made.
struct Context {
  // Borrowed from the caller, and read only by the checking pass. It may be null or point to an
  // empty function, and then a node with an animator is refused.
  const ControllerLookup* lookup = nullptr;
  // wellFormedAnimator fills this and build reads it with at(), so a controller named by several
  // nodes is looked up once per creation.
  std::unordered_map<std::string, std::shared_ptr<const engine::AnimatorController>> controllers;
  // Audio clips by asset name, decoded while the tree is checked.
  const engine::ContentPackage* clipPackage = nullptr;
  // Nodes that name the same clip share one decoded copy.
  std::unordered_map<std::string, std::shared_ptr<engine::AudioClip>> clips;
  // Armature data by the node's "armature" value, read while the tree is checked.
  std::unordered_map<const Json*, std::shared_ptr<const engine::ArmatureData>> armatures;
  // Models by mesh asset name, read while the tree is checked (from clipPackage, the creation's package,
  // or without one from the built-in meshes).
  std::unordered_map<std::string, std::shared_ptr<const engine::Model>> models;
};

// Game component kinds by name, for the "components" key.
bool g_kindsRegistered = false;

// The map is made on first use, so a registration may run before this file's own globals are set
// up. The reset hook empties it, after which kinds have to be registered again.
std::unordered_map<std::string, ComponentKind>& kinds() {
  static std::unordered_map<std::string, ComponentKind> registry;
  core::registerResetOnce(g_kindsRegistered, [] { registry.clear(); });
  return registry;
}

// Returns a pointer into the node, valid as long as the tree is unchanged, or null when the key is
// absent. A key that is present with a JSON null gives a non-null pointer, so "position": null
// counts as a wrong type and not as left out.
const Json* field(const Json& node, const char* key) {
  auto it = node.find(key);
  return it == node.end() ? nullptr : &*it;
}

// `count` numbers in an array, each finite as a float.
bool numbers(const Json* value, std::size_t count) {
  // The caller passes a non-null pointer. An array of the wrong length is refused here, which is
  // what lets vec3Of index its elements without a test.
  if (!value->is_array() || value->size() != count) return false;
  // Compared as a double before anything is narrowed: 1e39 is a fine double but lies beyond
  // FLT_MAX and is refused. The negated <= also refuses NaN, which a plain > would let through.
  for (const auto& n : *value)
    if (!n.is_number() || !(std::abs(n.get<double>()) <= FLT_MAX)) return false;
  return true;
}

// An absent key passes, and build then leaves the object's own default in place.
bool optionalNumbers(const Json& node, const char* key, std::size_t count) {
  const Json* v = field(node, key);
  return !v || numbers(v, count);
}

// Needs an array that numbers(…, 3) has accepted, since indexing a const array does no bounds
// check.
glm::vec3 vec3Of(const Json& v) { return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()}; }

// Also refuses an owner that is no object, so callers can pass a field's value straight in. The
// collider check uses it with the key "box", which has the same form.
bool wellFormedBounds(const Json& owner, const char* key = "bounds") {
  if (!owner.is_object()) return false;
  const Json* bounds = field(owner, key);
  if (!bounds) return true;
  if (!bounds->is_object()) return false;
  if (!optionalNumbers(*bounds, "center", 3) || !optionalNumbers(*bounds, "size", 3)) return false;
  // The size is known to be three numbers by now, so get cannot throw. Zero is allowed, for
  // example [2, 0, 2] for a flat box, while [2, -1, 2] is refused.
  if (const Json* size = field(*bounds, "size"))
    for (const auto& n : *size)
      if (n.get<double>() < 0) return false;
  return true;
}

// Refuses a quaternion too short to give a direction. The length need not be 1: [0, 0, 0, 2]
// passes.
bool wellFormedRotation(const Json& node) {
  const Json* r = field(node, "rotation");
  if (!r) return true;
  if (!numbers(r, 4)) return false;
  double len = 0;
  for (const auto& n : *r) len += n.get<double>() * n.get<double>();
  // len is the squared length, so the limit stands for a length of 0.000001. [0, 0, 0, 0.0000001]
  // gives 1e-14 and fails.
  return len > 1e-12;
}

// Checks the animator and resolves its controller into the context in one go, so that build can
// rely on finding it there.
bool wellFormedAnimator(const Json& animator, Context& context) {
  if (!animator.is_object()) return false;
  const Json* controller = field(animator, "controller");
  if (!controller || !controller->is_string()) return false;
  const std::string& name = controller->get_ref<const std::string&>();
  if (!context.controllers.contains(name)) {
    std::shared_ptr<const engine::AnimatorController> found;
    // Two tests, because the pointer may be null and the function behind it may be empty; calling
    // an empty std::function throws.
    if (context.lookup && *context.lookup) found = (*context.lookup)(name);
    if (!found) return false;
    context.controllers.emplace(name, std::move(found));
  }
  // Only finiteness is asked for, so zero and negative speeds pass.
  if (const Json* speed = field(animator, "speed"); speed && (!speed->is_number() || !(std::abs(speed->get<double>()) <= FLT_MAX)))
    return false;
  return true;
}

// ---- dolly paths: {"waypoints", "maxPosition", "duration", "orientation"}

bool wellFormedDollyPath(const Json& path) {
  if (!path.is_object()) return false;
  const Json* waypoints = field(path, "waypoints");
  // At least one point is required, which also keeps the default maxPosition of addDollyPath,
  // count - 1, from going below 0.
  if (!waypoints || !waypoints->is_array() || waypoints->empty()) return false;
  for (const auto& point : *waypoints)
    if (!numbers(&point, 3)) return false;
  const Json* duration = field(path, "duration");
  if (!duration || !duration->is_number() || !(duration->get<double>() > 0) || !(duration->get<double>() <= FLT_MAX))
    return false;
  // Zero is accepted here, unlike for the duration.
  if (const Json* max = field(path, "maxPosition");
      max && (!max->is_number() || !(max->get<double>() >= 0) || !(max->get<double>() <= FLT_MAX)))
    return false;
  return optionalNumbers(path, "orientation", 3);
}

// Expects a path that wellFormedDollyPath has accepted: "waypoints" and "duration" are read
// without a test.
void addDollyPath(engine::SceneObject& object, const Json& path) {
  auto& dolly = object.addComponent<engine::DollyPath>();
  std::vector<glm::vec3> points;
  for (const auto& point : path["waypoints"]) points.push_back(vec3Of(point));
  // Counted before the points are moved away, since the vector's size is not to be relied on
  // afterwards.
  const auto count = static_cast<float>(points.size());
  dolly.setWaypoints(std::move(points));
  const Json* max = field(path, "maxPosition");
  // Positions are counted in waypoints from 0, so three points give a default of 2.0 and a single
  // point gives 0.0.
  dolly.setMaxPosition(max ? max->get<float>() : count - 1.0f);
  dolly.setDuration(path["duration"].get<float>());
  if (const Json* orientation = field(path, "orientation")) dolly.setOrientation(vec3Of(*orientation));
}

// Only a real JSON boolean passes; 1 or "true" is refused, which keeps the later get<bool> from
// throwing.
bool optionalBool(const Json& owner, const char* key) {
  const Json* v = field(owner, key);
  return !v || v->is_boolean();
}

// A source without a clip is fine. A named clip needs a package to come from, so a tree
// instantiated without one fails as soon as it names a clip.
bool wellFormedClip(const Json& audio, Context& context) {
  const Json* clip = field(audio, "clip");
  if (!clip) return true;
  if (!clip->is_string() || !context.clipPackage) return false;
  const std::string& name = clip->get_ref<const std::string&>();
  if (context.clips.contains(name)) return true;
  const engine::ContentAsset* asset = context.clipPackage->find(name);
  // The name may belong to an asset of another kind, so the type is compared before the bytes are
  // fetched.
  if (!asset || asset->type != engine::ContentAssetType::Audio) return false;
  auto bytes = context.clipPackage->bytes(name);
  if (!bytes) return false;
  // Decoded now and not in build, so that a damaged clip refuses the creation while there is still
  // nothing to undo.
  engine::AudioDecodeResult decoded = engine::AudioDecoder::decode(*bytes, engine::AudioType::Unknown, name);
  if (!decoded.ok()) return false;
  context.clips.emplace(name, std::move(decoded.clip));
  return true;
}

// A built-in mesh's name may only be a plain file name, so that a template
// cannot reach a file outside the assets' Meshes folder.
bool plainMeshName(const std::string& name) {
  constexpr std::size_t kMaxNameLength = 64;
  if (name.empty() || name.size() > kMaxNameLength) return false;
  // The unsigned type matters: isalnum is undefined for negative values, which a plain char can
  // give for bytes above 127. "tree_01" passes, while "../tree" and "tree.glb" stop at the dot.
  for (unsigned char c : name)
    if (!std::isalnum(c) && c != '_' && c != '-') return false;
  return true;
}

// The built-in model "Meshes/<name>.glb" of the assets folder, read once per
// engine run (the game's process) and shared by every creation; a file that
// does not read stays failed (logged once). Keyed by the whole path, so a
// changed assets root never sees another root's models.
bool g_builtInModelsRegistered = false;

// The name goes into the path as it is, so the caller must have passed it through plainMeshName
// first.
std::shared_ptr<const engine::Model> builtInModel(const std::string& name) {
  static std::unordered_map<std::string, std::shared_ptr<const engine::Model>> models;   // null: failed
  core::registerResetOnce(g_builtInModelsRegistered, [] { models.clear(); });
  const std::string path = core::Paths::asset("Meshes/" + name + ".glb");
  // A stored null is returned as well, which is how an earlier failure is remembered without a
  // second read or log line.
  if (auto known = models.find(path); known != models.end()) return known->second;
  // Indexing creates the entry as null before the file is touched, so each early return below
  // leaves the failure recorded. The reference stays valid even if the map rehashes.
  std::shared_ptr<const engine::Model>& slot = models[path];
  const engine::ModelLimits limits;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  // The size is compared before reading, so an oversized file is never loaded into memory.
  if (error || size > limits.maxBytes) {
    core::Log::error("[TemplateInstance] the built-in mesh " + name +
                     (error ? " cannot be found" : " is larger than a mesh may be"));
    return nullptr;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes;
  if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Catches a file that did not open, and one whose length no longer matches the size asked for
  // above.
  if (!in || bytes.size() != size) {
    core::Log::error("[TemplateInstance] the built-in mesh " + name + " cannot be read");
    return nullptr;
  }
  // A model that does not parse leaves null in the slot, so it too counts as failed from now on.
  slot = engine::readModel(bytes.data(), bytes.size(), name, limits).model;   // logs why it cannot
  return slot;
}

// A renderer's "mesh": a mesh asset of the creation's package that reads, or
// for a creation without a package a built-in mesh.
bool wellFormedMesh(const Json& renderer, Context& context) {
  const Json* mesh = field(renderer, "mesh");
  if (!mesh) return true;
  if (!mesh->is_string()) return false;
  const std::string& name = mesh->get_ref<const std::string&>();
  // One context serves one creation, so a name in it always means the same source, package or
  // built-in, and needs resolving once.
  if (context.models.contains(name)) return true;
  // The package decides where names are looked up, with no fallback: a mesh missing from the
  // package is not searched for among the built-in ones.
  if (!context.clipPackage) {
    if (!plainMeshName(name)) {
      core::Log::warning("[TemplateInstance] a renderer names the built-in mesh \"" + name +
                         "\", which is no plain name");
      return false;
    }
    std::shared_ptr<const engine::Model> model = builtInModel(name);
    if (!model) return false;
    context.models.emplace(name, std::move(model));
    return true;
  }
  const engine::ContentAsset* asset = context.clipPackage->find(name);
  if (!asset || asset->type != engine::ContentAssetType::Mesh) {
    core::Log::warning("[TemplateInstance] a renderer names the mesh " + name + ", which the package does not hold");
    return false;
  }
  std::shared_ptr<const engine::Model> model = context.clipPackage->model(name);   // logs why it cannot
  if (!model) return false;
  context.models.emplace(name, std::move(model));
  return true;
}

// Particles, audio and game components.
bool wellFormedEffects(const Json& node, Context& context) {
  if (const Json* particles = field(node, "particles");
      particles && (!particles->is_object() || !optionalBool(*particles, "playOnAwake")))
    return false;
  if (const Json* audio = field(node, "audio")) {
    if (!audio->is_object() || !optionalBool(*audio, "loop") || !optionalBool(*audio, "playOnAwake")) return false;
    if (!wellFormedClip(*audio, context)) return false;
  }
  if (const Json* components = field(node, "components")) {
    if (!components->is_array()) return false;
    for (const auto& entry : *components) {
      if (!entry.is_object()) return false;
      const Json* type = field(entry, "type");
      if (!type || !type->is_string()) return false;
      // The kind must be registered before the creation starts, since an unknown name refuses the
      // whole tree.
      auto kind = kinds().find(type->get_ref<const std::string&>());
      if (kind == kinds().end()) return false;
      // The check is optional. A kind registered without one accepts whatever settings the entry
      // holds.
      if (kind->second.check && !kind->second.check(entry)) return false;
    }
  }
  return true;
}

bool wellFormedMaterials(const Json& owner) {
  const Json* materials = field(owner, "materials");
  if (!materials) return true;
  if (!materials->is_array()) return false;
  // Null is a valid entry: ["A", null, "B"] keeps an empty second slot so that "B" stays at index
  // 2.
  for (const auto& m : *materials)
    if (!m.is_string() && !m.is_null()) return false;
  return true;
}

bool wellFormedLine(const Json& line) {
  // The object test comes first, as the owner's fields are looked up right after it.
  if (!line.is_object() || !wellFormedMaterials(line)) return false;
  const Json* positions = field(line, "positions");
  if (!positions) return true;
  // An empty list passes and gives a line with no points, whereas a missing list keeps the
  // renderer's own default points.
  if (!positions->is_array()) return false;
  for (const auto& point : *positions)
    if (!numbers(&point, 3)) return false;
  return true;
}

// The panel's item must exist now, so that a template naming a package or
// item that is not there fails before anything is built, not with an
// empty card face later. The package is added as the panel would add it.
bool wellFormedPanel(const Json& node, const Json& panel) {
  if (!panel.is_object()) return false;
  const Json* package = field(panel, "package");
  const Json* item = field(panel, "item");
  if (!package || !package->is_string() || !item || !item->is_string()) return false;
  const std::string& packageName = package->get_ref<const std::string&>();
  const std::string& itemName = item->get_ref<const std::string&>();
  // Logs and returns false, so each failure below is one return statement. It reads the node's
  // "name" unchecked, which is why wellFormed tests the name before it gets to the panel.
  auto fail = [&](const char* why) {
    core::Log::error("[TemplateInstance] " + node["name"].get<std::string>() + ": the panel " + packageName + '/' +
                     itemName + ' ' + why);
    return false;
  };
  const gui::UIPackage* found = gui::UIPackage::getByName(packageName);
  // An empty name is only looked up and never added, as it would give the bare path "UI/".
  if (!found && !packageName.empty()) found = gui::UIPackage::addPackage("UI/" + packageName);
  if (!found) return fail("has no such package");
  const gui::ItemDescription* description = found->itemByName(itemName);
  if (!description) return fail("has no such item");
  if (description->isPicture) return fail("names a picture, not an item");
  return true;
}

// Checks one node and its subtree, depth first, and stops at the first failure. Resources are
// gathered along the way, so the context is complete only when the call for the root returns true.
bool wellFormed(const Json& node, int depth, Context& context) {
  // Roots start at depth 1, so 32 nested levels pass and a node at level 33 fails. This is also
  // what bounds the recursion of build, which has no depth test of its own.
  if (depth > kMaxDepth || !node.is_object()) return false;
  const Json* name = field(node, "name");
  if (!name || !name->is_string()) return false;
  if (!optionalNumbers(node, "position", 3) || !optionalNumbers(node, "scale", 3) || !wellFormedRotation(node))
    return false;
  // An empty tag is refused, not treated as the default.
  if (const Json* tag = field(node, "tag"); tag && (!tag->is_string() || tag->get_ref<const std::string&>().empty()))
    return false;
  // nameToLayer reports an unknown name as a negative number. Build repeats the call and uses the
  // result directly.
  if (const Json* layer = field(node, "layer");
      layer && (!layer->is_string() || engine::Layers::nameToLayer(layer->get_ref<const std::string&>()) < 0))
    return false;
  if (const Json* active = field(node, "active"); active && !active->is_boolean()) return false;
  if (const Json* renderer = field(node, "renderer")) {
    // The order counts: wellFormedBounds also makes sure that the renderer is an object, which the
    // two checks after it take for granted.
    if (!wellFormedBounds(*renderer) || !wellFormedMaterials(*renderer) || !wellFormedMesh(*renderer, context))
      return false;
  }
  if (const Json* line = field(node, "lineRenderer"); line && !wellFormedLine(*line)) return false;
  if (const Json* panel = field(node, "panel"); panel && !wellFormedPanel(node, *panel)) return false;
  if (const Json* terrain = field(node, "terrain"); terrain && !wellFormedBounds(*terrain)) return false;
  if (const Json* animator = field(node, "animator"); animator && !wellFormedAnimator(*animator, context)) return false;
  if (const Json* collider = field(node, "collider"); collider && !wellFormedBounds(*collider, "box")) return false;
  if (const Json* armature = field(node, "armature")) {
    auto data = engine::ArmatureData::fromJson(*armature);
    if (!data) return false;
    // The key is the address of the value inside the tree. Build finds the data again only because
    // it walks the very same tree; a copy of the tree would have other addresses and at() would
    // throw.
    context.armatures.emplace(armature, std::move(data));
  }
  if (!wellFormedEffects(node, context)) return false;
  if (const Json* path = field(node, "dollyPath"); path && !wellFormedDollyPath(*path)) return false;
  const Json* children = field(node, "children");
  if (!children) return true;
  if (!children->is_array()) return false;
  for (const auto& child : *children)
    if (!wellFormed(child, depth + 1, context)) return false;
  return true;
}

// Keys left out keep the defaults of engine::Bounds. Sizes are full lengths and extents are half
// of them, so a size of [2, 4, 6] gives extents of (1, 2, 3).
engine::Bounds boundsOf(const Json& owner) {
  engine::Bounds b;
  const Json* bounds = field(owner, "bounds");
  if (!bounds) return b;
  if (const Json* c = field(*bounds, "center")) b.center = vec3Of(*c);
  if (const Json* s = field(*bounds, "size")) b.extents = vec3Of(*s) * 0.5f;
  return b;
}

// Each named entry gets a Material of its own, even when two entries carry the same name, so
// changing one leaves the other alone.
void addMaterials(engine::Renderer& r, const Json& owner) {
  const Json* materials = field(owner, "materials");
  if (!materials) return;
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

void addLine(engine::SceneObject& object, const Json& line) {
  auto& r = object.addComponent<engine::LineRenderer>();
  addMaterials(r, line);
  if (const Json* positions = field(line, "positions")) {
    // The count is set first, so that the indices written below exist.
    r.setPositionCount(static_cast<int>(positions->size()));
    for (std::size_t i = 0; i < positions->size(); ++i) r.setPosition(static_cast<int>(i), vec3Of((*positions)[i]));
  }
}

// Makes the node's object, then its components, then its children, and returns the object. It
// expects a node that wellFormed has accepted with this same context: missing fields are not
// tested for, and the at() calls throw if a resource was not gathered. A null parent makes a root
// object.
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
    addMaterials(r, *renderer);
    if (const Json* mesh = field(*renderer, "mesh")) {
      // The parts draw themselves as child objects; this renderer keeps the
      // whole model's box, so that visibility tests see the whole figure.
      const engine::Model& model = *context.models.at(mesh->get<std::string>());
      r.setMeshName(mesh->get<std::string>());
      // Replaces the box set from "bounds" a few lines up, so "bounds" counts only for a renderer
      // that names no mesh.
      r.setLocalBounds(model.bounds);
      engine::instantiateModel(model, object);
    }
  }
  if (const Json* line = field(node, "lineRenderer")) addLine(object, *line);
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
      // Starts from the collider's own box and not from an empty one, so a box with only a
      // "center" keeps the default size.
      engine::Bounds b = c.localBox();
      if (const Json* center = field(*box, "center")) b.center = vec3Of(*center);
      if (const Json* size = field(*box, "size")) b.extents = vec3Of(*size) * 0.5f;
      c.setLocalBox(b);
    }
  }
  if (const Json* path = field(node, "dollyPath")) addDollyPath(object, *path);
  if (const Json* armature = field(node, "armature"))
    object.addComponent<engine::Armature>().setData(context.armatures.at(armature));
  if (const Json* particles = field(node, "particles")) {
    auto& p = object.addComponent<engine::ParticleSystem>();
    // The system was enabled as it was added, before it knew to start.
    if (const Json* onAwake = field(*particles, "playOnAwake")) p.playOnAwake = onAwake->get<bool>();
    // Without the key, the particle system's own default decides whether it starts.
    if (p.playOnAwake) p.play();
  }
  if (const Json* audio = field(node, "audio")) {
    auto& source = object.addComponent<engine::AudioSource>();
    if (const Json* clip = field(*audio, "clip")) source.setClip(context.clips.at(clip->get<std::string>()));
    if (const Json* loop = field(*audio, "loop")) source.setLoop(loop->get<bool>());
    // Played only on an explicit true, and only after the clip and loop flag are set, so that
    // playback starts with both in place.
    if (const Json* onAwake = field(*audio, "playOnAwake"); onAwake && onAwake->get<bool>()) source.play();
  }
  // Before the game components, which look for the panel as they wake.
  if (const Json* panel = field(node, "panel"))
    object.addComponent<gui::UIPanel>().setSource((*panel)["package"].get<std::string>(),
                                                  (*panel)["item"].get<std::string>());
  if (const Json* components = field(node, "components"))
    for (const auto& entry : *components) {
      // A copy: an add may register kinds itself.
      const ComponentKind kind = kinds().at(entry["type"].get<std::string>());
      // RegisterComponent assigns over the entry of a name already known. Calling through the map
      // would let such an add replace its own function while it is running; the local copy is not
      // affected.
      kind.add(object, entry);
    }
  if (const Json* children = field(node, "children"))
    for (const auto& child : *children) build(child, &t, context);
  // Last, so that the subtree is complete when its components are disabled.
  if (const Json* active = field(node, "active")) object.setActive(active->get<bool>());
  // The recursive calls ignore this result, so the caller of the outermost call gets the root.
  return object;
}

}  // namespace

// Inserts the kind or overwrites the one of that name. Objects already built keep what the earlier
// kind added.
void RegisterComponent(const std::string& name, ComponentKind kind) { kinds()[name] = std::move(kind); }

// Lets a caller find out beforehand whether a node that names this component would be refused for
// an unknown type.
bool IsComponentRegistered(const std::string& name) { return kinds().contains(name); }

// Has no package to offer, so meshes are taken from the built-in ones and a named audio clip
// refuses the tree.
engine::SceneObject* Instantiate(const nlohmann::json& tree, const ControllerLookup& controllers) {
  // Checked whole before anything is made, so a bad node leaves no half-built
  // figure.
  Context context;
  // Points at the caller's function, which lasts for this call, and the context does not outlive
  // it.
  context.lookup = &controllers;
  if (!wellFormed(tree, 1, context)) return nullptr;
  return &build(tree, nullptr, context);
}

namespace {

// The lookup holds the package by reference and must not outlive it. Its callers keep it in a
// local variable while the package is theirs to use.
ControllerLookup controllersOf(const engine::ContentPackage& package) {
  return [&package](std::string_view controller) { return package.controller(controller); };
}

}  // namespace

bool InstantiateScene(const engine::ContentPackage& package, std::string_view name) {
  const engine::ContentAsset* asset = package.find(name);
  if (!asset || asset->type != engine::ContentAssetType::Scene) return false;
  std::shared_ptr<const nlohmann::json> scene = package.json(name);
  if (!scene) return false;
  // A description that is no object has no "roots" either, so both cases end here. An empty list
  // is accepted and builds nothing.
  const Json* roots = field(*scene, "roots");
  if (!roots || !roots->is_array()) return false;
  const ControllerLookup lookup = controllersOf(package);
  // One context for all the roots, so a clip, model or controller used under several of them is
  // resolved once.
  Context context;
  context.lookup = &lookup;
  context.clipPackage = &package;
  // A loop of its own, separate from the building one: joined together, a bad third root would be
  // noticed only after the first two had been built.
  for (const auto& root : *roots)
    if (!wellFormed(root, 1, context)) return false;
  for (const auto& root : *roots) build(root, nullptr, context);
  return true;
}

// The empty lookup makes wellFormedAnimator refuse a tree with an animator, as there is nowhere to
// find its controller.
engine::SceneObject* Instantiate(const nlohmann::json& tree) { return Instantiate(tree, ControllerLookup{}); }

engine::SceneObject* Instantiate(const engine::ContentPackage& package, std::string_view name) {
  const engine::ContentAsset* asset = package.find(name);
  if (!asset || asset->type != engine::ContentAssetType::Template) return nullptr;
  // Held until the function returns, which keeps the tree alive at the same addresses for both
  // passes, as the armature keys need.
  std::shared_ptr<const nlohmann::json> tree = package.json(name);
  if (!tree) return nullptr;
  // A named variable and not a temporary, because the context keeps only its address.
  const ControllerLookup lookup = controllersOf(package);
  Context context;
  context.lookup = &lookup;
  context.clipPackage = &package;
  if (!wellFormed(*tree, 1, context)) return nullptr;
  return &build(*tree, nullptr, context);
}

}  // namespace TemplateInstance
