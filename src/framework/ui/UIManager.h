#pragma once
// The fixed stack of UI layers on which windows, the HUD, popups and toasts
// are placed. Each layer is a plain container named like the layer, as big
// as the root and not opaque to touches; the layers live for the whole run.

#include "framework/ui/EUIDepth.h"
#include "platform/core/Object.h"
#include "platform/gui/UIComponent.h"

class UIManager {
 public:
  static UIManager& Instance();

  /// Adds `object` on top of the layer (the root for EUIDepth::root) and
  /// returns it as a container (null when it is not one). Null, and nothing
  /// added, when it already has a parent or the code names no layer.
  gui::UIComponent* add(gui::UIObject* object, EUIDepth depth);
  void remove(gui::UIObject* object);                 // detaches it; not disposed
  void visiableLayer(EUIDepth depth, bool visible);   // root: nothing
  void removeLayer(EUIDepth depth);                   // disposes every child of the layer
  void init() {}

  gui::UIComponent* layer(EUIDepth depth) const;      // the container, or nullptr for root

  gui::UIComponent* top = nullptr;
  gui::UIComponent* ui = nullptr;
  gui::UIComponent* background = nullptr;
  gui::UIComponent* world = nullptr;
  gui::UIComponent* space = nullptr;

  UIManager();

 private:
  static inline std::unique_ptr<UIManager> m_Instence;
};
