#pragma once
// The scene card's window: the component "SceneCard" of package "ViewCom"
// as its content and a new SceneCardView with every window; on the ui layer
// when opened. The course map opens it when a scene card starts; it stays
// open for the whole card (again included) and is closed and destroyed
// when the child leaves for the map or the next card. While it is open the
// HUD leaves the card's start, lines and end to it. Without the package the
// window is empty and its view passes every event by.

#include "framework/module/BaseWindow.h"
#include "ui/ViewCom/UI_SceneCard.h"

class SceneCardUI : public BaseWindow {
 public:
  SceneCardUI();                       // the component, then the view (a failure is logged)

  ViewCom::UI_SceneCard* UI_SceneCard = nullptr;   // null without the package

  void open() override;                // on the ui layer, then shown
  void Init();                         // a fresh component replaces the content (nothing calls it)
};
