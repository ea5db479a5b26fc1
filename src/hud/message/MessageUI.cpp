/*
 * Fills UI_Message before constructing the view, because the view's constructor reads that pointer
 * to bind the window's controls.
 */
#include "hud/message/MessageUI.h"

#include <memory>

#include "framework/ui/UIManager.h"
#include "hud/message/MessageView.h"

MessageUI::MessageUI() {
  UI_Message = ViewCom::UI_Message::CreateInstance();
  contentPane(UI_Message);
  m_Iview = std::make_unique<MessageView>(this);
}

void MessageUI::open() {
  UIManager::Instance().add(this, EUIDepth::ui);
  BaseWindow::open();
}
