#pragma once
// A module window whose screen is not built yet: an empty full-screen
// content pane that opens on the ui layer. Each such module derives its
// own class from it, so that it has its own type, opens and closes by that
// type like any module, and later gets its real window in its place.

#include <memory>

#include "framework/module/BaseWindow.h"
#include "framework/ui/UIManager.h"
#include "platform/gui/UIRuntime.h"

class StandInWindow : public BaseWindow {
 public:
  StandInWindow() { contentPane(&gui::UIRuntime::instance().adopt(std::make_unique<gui::UIComponent>())); }

  void open() override {
    UIManager::Instance().add(this, EUIDepth::ui);
    BaseWindow::open();
  }
};
