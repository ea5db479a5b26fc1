/*
 * Puts a loaded prop's parts on layers by tag; the base class runs the load and calls back into
 * RestoreLayer before the object is posed.
 */
#include "courseware/elements/PropsElement.h"

#include <utility>

#include "framework/utils/SceneObjectExtension.h"
#include "framework/utils/TagDefine.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/Layers.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "server/services/EncryptDefine.h"
#include "world/Video.h"

namespace {

// Layers are not inherited: under an untagged parent on layer 0, a tagged child still goes to its
// own tag's layer.
void layerByTag(engine::SceneObject& object) {
  const std::string& tag = object.tag();
  if (tag == TagDefine::TAG_UNTAGGED) {
    object.setLayer(0);
  } else if (int layer = engine::Layers::nameToLayer(tag); layer >= 0) {
    object.setLayer(layer);
  } else {
    // A tag without a layer of its name keeps the part where it is drawn.
    core::Log::error(core::format("{0}: no layer is named like its tag {1}", object.name(), tag));
  }
  // Runs even when the layer lookup failed; get-or-add keeps repeated RestoreLayer calls from
  // stacking Video components.
  if (tag == TagDefine::TAG_SCREEN) SceneObjectExtension::GetOrAddComponent<Video>(object);
  // A child being destroyed is skipped with its whole subtree.
  for (engine::Transform* child : object.transform().children())
    if (!child->sceneObject().isDestroying()) layerByTag(child->sceneObject());
}

}  // namespace

PropsElement::PropsElement(std::string id) : ObjectElement(std::move(id)) {}

PropsElement::PropsElement(const nlohmann::json& item) : ObjectElement(item) {}

void PropsElement::Load(int, CompleteCallback onComplete, ProgressCallback onUpdate) {
  LoadFromPackage(EncryptDefine::props, true, std::move(onComplete), std::move(onUpdate));
}

void PropsElement::RestoreLayer() {
  // Without an object, GetTransform logs it and nothing is changed.
  if (engine::Transform* transform = GetTransform()) layerByTag(transform->sceneObject());
}
