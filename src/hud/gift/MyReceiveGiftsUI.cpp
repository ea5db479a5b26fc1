/*
 * Builds the content before the view, whose constructor already reads UI_MyReceiveGifts; open()
 * puts the window on its layer before showing it.
 */
#include "hud/gift/MyReceiveGiftsUI.h"

#include <memory>

#include "framework/ui/UIManager.h"
#include "hud/gift/MyReceiveGiftsView.h"

MyReceiveGiftsUI::MyReceiveGiftsUI() {
  UI_MyReceiveGifts = ViewCom::UI_MyReceiveGifts::CreateInstance();
  contentPane(UI_MyReceiveGifts);
  m_Iview = std::make_unique<MyReceiveGiftsView>(this);
}

void MyReceiveGiftsUI::open() {
  UIManager::Instance().add(this, EUIDepth::ui);
  BaseWindow::open();
}
