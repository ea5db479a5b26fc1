/*
 * Finds a transform by name with one recursive walk, search, which takes the name test as a
 * parameter. Both public functions differ only in the test they pass.
 */
#include "platform/interaction/Anchors.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace interaction {
namespace {

template <class Match>
engine::Transform* search(engine::Transform& at, const Match& match) {
  const engine::SceneObject& object = at.sceneObject();
  // Returning before the children are visited is what leaves out the whole subtree of an inactive
  // or dying object.
  if (object.isDestroying() || !object.activeInHierarchy()) return nullptr;
  if (match(object.name())) return &at;
  // The first hit ends the walk, so a match deep under an earlier child beats a later sibling.
  for (engine::Transform* child : at.children())
    if (engine::Transform* found = search(*child, match)) return found;
  return nullptr;
}

}  // namespace

engine::Transform* findActiveNameContaining(engine::Transform& root, std::string_view text) {
  return search(root, [text](const std::string& name) { return name.find(text) != std::string::npos; });
}

engine::Transform* findActiveNamed(engine::Transform& root, std::string_view name) {
  return search(root, [name](const std::string& n) { return n == name; });
}

}  // namespace interaction
