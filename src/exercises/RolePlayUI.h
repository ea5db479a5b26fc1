#pragma once
// The role-play card's window (role-play and challenge cards): the
// component "RolePlay" of package "ViewCom" as its content and a new
// RolePlayView with every window; on the ui layer when opened. The course
// map opens it when such a card starts; it stays open for the whole card
// (again included) and is closed and destroyed when the child leaves for
// the map or the next card. While it is open the HUD leaves the card's
// start, lines and end to it. Without the package the window is empty and
// its view passes every event by.

#include "framework/module/BaseWindow.h"
#include "ui/ViewCom/UI_RolePlay.h"

class RolePlayUI : public BaseWindow {
 public:
  RolePlayUI();                        // the component, then the view (a failure is logged)

  ViewCom::UI_RolePlay* UI_RolePlay = nullptr;   // null without the package

  void open() override;                // on the ui layer, then shown
  void Init();                         // a fresh component replaces the content (nothing calls it)
};
