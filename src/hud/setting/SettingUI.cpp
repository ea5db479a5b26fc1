#include "hud/setting/SettingUI.h"

#include <memory>

#include "framework/ui/UIManager.h"
#include "hud/setting/SettingView.h"

SettingUI::SettingUI() {
  UI_Setting = ViewCom::UI_Setting::CreateInstance();
  contentPane(UI_Setting);
  m_Iview = std::make_unique<SettingView>(this);
}

void SettingUI::open() {
  UIManager::Instance().add(this, EUIDepth::ui);
  BaseWindow::open();
}
