/*
 * Searches and measures a tree of scene objects and refreshes its materials. The bounds and the
 * shader refresh share one walker, which skips objects being destroyed and, on request, inactive
 * ones. The name search recurses on its own and does look into inactive children. No state is kept
 * between calls.
 */
#include "framework/utils/SceneObjectExtension.h"

#include <vector>

#include "framework/utils/MaterialExtension.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Terrain.h"

namespace {

// Depth first, pre-order: the object, then each live child's subtree in order.
template <class Visit>
void forEachInTree(engine::SceneObject& root, bool activeOnly, Visit&& visit) {
  std::vector<engine::SceneObject*> stack{&root};
  while (!stack.empty()) {
    engine::SceneObject* o = stack.back();
    stack.pop_back();
    // Skipping here happens before the children are pushed, so a destroyed or inactive object
    // takes its whole subtree with it.
    if (o->isDestroying() || (activeOnly && !o->activeInHierarchy())) continue;
    visit(*o);
    const auto& children = o->transform().children();
    // Pushed last to first because the stack pops from its end: children A, B, C are visited as A,
    // B, C.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->sceneObject());
  }
}

void addToBox(engine::Bounds& box, const engine::Bounds& item) {
  // A box still centred at the origin is taken as not yet started.
  if (engine::approximately(box.center, glm::vec3(0.0f)))
    box = item;
  else
    box.encapsulate(item);
}

}  // namespace

engine::Transform* SceneObjectExtension::FindRecursively(engine::Transform& root, std::string_view name) {
  if (root.sceneObject().name() == name) return &root;
  for (engine::Transform* child : root.children()) {
    if (child->sceneObject().isDestroying()) continue;
    if (engine::Transform* hit = FindRecursively(*child, name)) return hit;
  }
  return nullptr;
}

// The source counts as its own content even while inactive; for other targets the active test
// comes first, and a null target is not contained.
bool SceneObjectExtension::ContainsSceneObject(const engine::SceneObject& source, const engine::SceneObject* target) {
  if (!target) return false;
  if (target == &source) return true;
  if (target->isDestroying() || !target->activeInHierarchy()) return false;
  return target->transform().isChildOf(source.transform());
}

// Two separate walks, so that all terrains enter the box before the first renderer does.
engine::Bounds SceneObjectExtension::GetEncapsulateBounds(engine::SceneObject& source) {
  engine::Bounds box;
  forEachInTree(source, true, [&box](engine::SceneObject& o) {
    for (engine::Terrain* t : o.getComponents<engine::Terrain>()) addToBox(box, t->bounds());
  });
  forEachInTree(source, true, [&box](engine::SceneObject& o) {
    for (engine::Renderer* r : o.getComponents<engine::Renderer>()) addToBox(box, r->bounds());
  });
  return box;
}

void SceneObjectExtension::RefreshShader(engine::SceneObject& source) {
  // Inactive objects too: they keep their materials for when they are shown.
  forEachInTree(source, false, [](engine::SceneObject& o) {
    for (engine::Renderer* r : o.getComponents<engine::Renderer>())
      for (const auto& material : r->materials()) MaterialExtension::RefreshShader(material.get());
  });
}
