/*
 * Shows a name tag over the scene object of a courseware element. setData takes the text and
 * height from the record; onTimer places the tag and then refreshes the record's target, the
 * visibility and the highlight page from the element's present state.
 */
#include "hud/icons/PLayerIcon.h"

#include "courseware/elements/ObjectElement.h"
#include "framework/ui/UIManager.h"
#include "framework/utils/SceneObjectExtension.h"
#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/gui/Controller.h"
#include "ui/ViewCom/UI_PlayerIcon.h"

namespace {

ObjectElement* objectElement(const std::shared_ptr<IconVo>& vo) {
  return vo ? dynamic_cast<ObjectElement*>(vo->ElementVo.get()) : nullptr;
}

// An object that is being destroyed counts as none, so the tag lets go of it at once.
engine::SceneObject* liveObject(const ObjectElement* element) {
  engine::SceneObject* object = element ? element->GetSceneObject() : nullptr;
  return object && !object->isDestroying() ? object : nullptr;
}

}  // namespace

PLayerIcon::PLayerIcon() {
  setXY(-2000, -2000);
  ViewCom::UI_PlayerIcon* tag = ViewCom::UI_PlayerIcon::CreateInstance();
  UI_PlayerIcon = tag;
  if (tag) addChild(*tag);
  UIManager::Instance().add(this, EUIDepth::world);
  distance = 50;
  offsetHeight = 2.4f;
  isEdge = false;
  setName("PLayerIcon");
  if (tag) tag->onClick().add(gui::EventHandler([](gui::EventContext&) { core::Log::debug("onCLick"); }));
  // Comes after addChild, so that the tag is centred within the icon.
  setView(tag);
}

void PLayerIcon::setData(const std::shared_ptr<IData>& data) {
  if (!data) return;
  BaseIcon::setData(data);
  vo = std::dynamic_pointer_cast<IconVo>(data);
  if (!vo) return;
  // Without a live object offsetHeight keeps its last value, 2.4 at first.
  if (engine::SceneObject* object = liveObject(objectElement(vo)))
    offsetHeight = SceneObjectExtension::GetEncapsulateBounds(*object).size().y;
  if (ViewCom::UI_PlayerIcon* tag = UI_PlayerIcon.get(); tag && tag->name) tag->name->setText(vo->name);
}

void PLayerIcon::onTimer() {
  // The base places the view with the target stored on the previous frame; the lines below set the
  // one for the next.
  BaseIcon::onTimer();
  if (!vo) return;
  ObjectElement* element = objectElement(vo);
  engine::SceneObject* object = liveObject(element);
  // Also clears the target when there is no live object, which stops the placement.
  vo->target = object;
  setVisible(object && object->activeInHierarchy());
  ViewCom::UI_PlayerIcon* tag = UI_PlayerIcon.get();
  if (tag && tag->isSeletced)
    tag->isSeletced->setSelectedIndex(element && element->GetHighlight() == HighlightMode::Green ? 1 : 0);
}
