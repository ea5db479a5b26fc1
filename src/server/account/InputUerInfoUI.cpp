/*
 * Creates the content before the view, because InputUerInfoView binds its controls at once and
 * binds none when UI_InputUerInfo is null.
 */
#include "server/account/InputUerInfoUI.h"

#include <memory>

#include "framework/ui/UIManager.h"
#include "server/account/InputUerInfoView.h"

InputUerInfoUI::InputUerInfoUI() {
  UI_InputUerInfo = ViewCom::UI_InputUerInfo::CreateInstance();
  contentPane(UI_InputUerInfo);
  m_Iview = std::make_unique<InputUerInfoView>(this);
}

void InputUerInfoUI::open() {
  UIManager::Instance().add(this, EUIDepth::ui);
  BaseWindow::open();
}
