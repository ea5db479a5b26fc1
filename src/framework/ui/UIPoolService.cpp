/*
 * Pools idle components under their dynamic type, so a derived component is queued under the key
 * that Fetch looks up.
 */
#include "framework/ui/UIPoolService.h"

void UIPoolService::Recycle(gui::UIComponent* component) {
  if (!component) return;
  component->removeFromParent();
  dictionary[std::type_index(typeid(*component))].emplace_back(component);
}

void UIPoolService::Clear() {
  for (auto& [type, queue] : dictionary)
    for (auto& ref : queue)
      if (gui::UIComponent* c = ref.get()) c->dispose();
  dictionary.clear();
}
