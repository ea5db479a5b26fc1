/*
 * Loads a fire light through the package procedure of ObjectElement and, when editing ends, frees
 * the object from its parent and destroys that parent.
 */
#include "courseware/elements/FireLightElement.h"

#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "server/services/EncryptDefine.h"

FireLightElement::FireLightElement(std::string id) : ObjectElement(std::move(id)) {}

FireLightElement::FireLightElement(const nlohmann::json& item) : ObjectElement(item) {}

void FireLightElement::Load(int, CompleteCallback onComplete, ProgressCallback onUpdate) {
  LoadFromPackage(EncryptDefine::sfx, false, std::move(onComplete), std::move(onUpdate));
}

void FireLightElement::DisableEdit() {
  CanEdit = false;
  engine::SceneObject* object = GetSceneObject();
  if (!object) return;
  engine::Transform* parent = object->transform().parent();
  if (!parent) return;
  // Detaching comes first: destroying a parent takes its children along. An object without a
  // parent is left as it is.
  object->transform().setParent(nullptr, true);
  object->engine().destroy(parent->sceneObject());
}
