#pragma once
// GUIUtil: adding a copy of a template object under a parent object.

#include "platform/engine/SceneObject.h"

class GUIUtil {
 public:
  /// A copy of `prefab` (null when there is no template); with a parent the
  /// copy goes under it with the zero local position, identity rotation,
  /// unit scale and the parent's layer. Returns the copy.
  static engine::SceneObject* AddChild(engine::SceneObject* parent, const engine::SceneObject* prefab);
};
