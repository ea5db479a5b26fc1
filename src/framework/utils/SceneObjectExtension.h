#pragma once
// SceneObjectExtension: lookups and component handling on scene objects,
// and the box that encloses an object's renderers and terrains.

#include <string_view>

#include "platform/engine/Bounds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

class SceneObjectExtension {
 public:
  /// The object's component of type T, or a newly added one when it has none.
  template <class T>
  static T& GetOrAddComponent(engine::SceneObject& source) {
    if (T* existing = source.getComponent<T>()) return *existing;
    return source.addComponent<T>();
  }

  /// Destroys the object's component of type T, when it has one, at the end of the frame.
  template <class T>
  static void DestroyComponent(engine::SceneObject& source) {
    if (T* c = source.getComponent<T>()) source.engine().destroy(*c);
  }

  /// Destroys the object's component of type T, when it has one, at once.
  template <class T>
  static void DestroyImmediateComponent(engine::SceneObject& source) {
    if (T* c = source.getComponent<T>()) source.engine().destroyImmediate(*c);
  }

  /// Depth first, pre-order: `root` itself when it has the name, else the
  /// first match inside each child in order; null when none.
  static engine::Transform* FindRecursively(engine::Transform& root, std::string_view name);

  /// True when `target` is `source` or one of its active descendants.
  static bool ContainsSceneObject(const engine::SceneObject& source, const engine::SceneObject* target);

  /// The box enclosing every active terrain, then every active renderer,
  /// under `source` (itself included); the empty box when there is none.
  static engine::Bounds GetEncapsulateBounds(engine::SceneObject& source);

  /// Looks the shader of every material of every renderer under `source`
  /// up again by name and sets it where one is found.
  static void RefreshShader(engine::SceneObject& source);
};
