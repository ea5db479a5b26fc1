#pragma once
// The built-in templates of hand-action targets, one per IKActionEnum
// member, read from the app's resources under the member's name
// (assets/SingleHandTake1.json): an object template tree whose root may
// carry "interactionObject": {"weightCurve": [[time, weight], ...]}. The
// copy gets an InteractionObject with that curve (the default reach
// without one) and an EntityGroup.

#include "platform/engine/SceneObject.h"
#include "world/ik/IKActionEnum.h"

class IKTargetTemplates {
 public:
  /// A new root object made from the template of `kind`; null (logged) when the template is missing or malformed.
  static engine::SceneObject* Instantiate(IKActionEnum kind);
};
