/*
 * Builds the window in a fixed order: the component first, then the view, whose constructor reads
 * UI_ScanCode from the window.
 */
#include "server/scan/ScanCodeUI.h"

#include <memory>

#include "framework/ui/UIManager.h"
#include "server/scan/ScanCodeView.h"

ScanCodeUI::ScanCodeUI() {
  UI_ScanCode = ViewCom::UI_ScanCode::CreateInstance();
  contentPane(UI_ScanCode);
  m_Iview = std::make_unique<ScanCodeView>(this);
}

void ScanCodeUI::Init() {
  ViewCom::UI_ScanCode* fresh = ViewCom::UI_ScanCode::CreateInstance();
  // Without a new component the old one stays as the content.
  if (!fresh) return;
  if (UI_ScanCode) UI_ScanCode->dispose();
  UI_ScanCode = fresh;
  contentPane(fresh);
}

void ScanCodeUI::open() {
  UIManager::Instance().add(this, EUIDepth::top);
  BaseWindow::open();
}
