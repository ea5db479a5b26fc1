#include "exercises/WordFollowReadUI.h"

#include <exception>
#include <memory>
#include <string>

#include "exercises/WordFollowReadView.h"
#include "framework/ui/UIManager.h"
#include "platform/core/Log.h"

WordFollowReadUI::WordFollowReadUI() {
  UI_WordFollowRead = ViewCom::UI_WordFollowRead::CreateInstance();
  contentPane(UI_WordFollowRead);
  try {
    m_Iview = std::make_unique<WordFollowReadView>(this);
  } catch (const std::exception& e) {
    core::Log::error(std::string("[WordFollowReadUI] the view could not be made: ") + e.what());
  }
}

void WordFollowReadUI::open() {
  UIManager::Instance().add(this, EUIDepth::ui);
  BaseWindow::open();
}

void WordFollowReadUI::Init() {
  // The old content leaves with its hooks: the view reads the new one
  // through the field, but "Agian" and the ripple follow only the first.
  ViewCom::UI_WordFollowRead* fresh = ViewCom::UI_WordFollowRead::CreateInstance();
  if (!fresh) return;
  if (UI_WordFollowRead) UI_WordFollowRead->dispose();
  UI_WordFollowRead = fresh;
  contentPane(fresh);
}
