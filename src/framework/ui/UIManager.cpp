/*
 * Builds five full-screen containers under the UI root and places objects on them. The first call
 * to Instance creates them, and their order of creation fixes the stacking. Layer codes are
 * resolved by layer, which gives null for root; add handles root itself, while visiableLayer and
 * removeLayer ignore it.
 */
#include "framework/ui/UIManager.h"

#include "platform/core/Statics.h"
#include "platform/gui/UIRoot.h"
#include "platform/gui/UIRuntime.h"

namespace {

gui::UIComponent* makeLayer(const char* name) {
  // The runtime takes over the container through adopt; the manager keeps only plain pointers.
  auto& layer = gui::UIRuntime::instance().adopt(std::make_unique<gui::UIComponent>());
  layer.setName(name);
  layer.makeFullScreen();
  layer.setStretchWithParent(true);   // turns with the root, so windows centre on the turned screen
  gui::UIRoot::inst().addChild(layer);
  return &layer;
}

}  // namespace

UIManager& UIManager::Instance() {
  if (!m_Instence) {
    m_Instence = std::make_unique<UIManager>();
    // After a reset the next call builds a new manager with new layers.
    core::Statics::onReset([] { m_Instence.reset(); });
  }
  return *m_Instence;
}

UIManager::UIManager() {
  // Added bottom first, so later layers stack above.
  space = makeLayer("space");
  world = makeLayer("world");
  background = makeLayer("background");
  ui = makeLayer("ui");
  top = makeLayer("top");
}

gui::UIComponent* UIManager::layer(EUIDepth depth) const {
  switch (depth) {
    case EUIDepth::top: return top;
    case EUIDepth::ui: return ui;
    case EUIDepth::background: return background;
    case EUIDepth::world: return world;
    case EUIDepth::space: return space;
    case EUIDepth::root: return nullptr;
  }
  return nullptr;
}

gui::UIComponent* UIManager::add(gui::UIObject* object, EUIDepth depth) {
  // An object that has a parent is refused, not moved; call remove first to change its layer.
  if (!object || object->parent() || object->isDisposed()) return nullptr;
  gui::UIComponent* target = depth == EUIDepth::root ? &gui::UIRoot::inst() : layer(depth);
  if (!target) return nullptr;
  target->addChild(*object);
  // A null result here does not mean failure: the object has already been added.
  return dynamic_cast<gui::UIComponent*>(object);   // null for an object that is not a container
}

void UIManager::remove(gui::UIObject* object) {
  if (object) object->removeFromParent();
}

void UIManager::visiableLayer(EUIDepth depth, bool visible) {
  if (gui::UIComponent* l = layer(depth)) l->setVisible(visible);
}

void UIManager::removeLayer(EUIDepth depth) {
  gui::UIComponent* l = layer(depth);
  if (!l) return;
  // Loops over a copy, because removeChild changes the layer's own list.
  std::vector<gui::UIObject*> children = l->children();
  for (gui::UIObject* child : children) l->removeChild(*child, true);
}
