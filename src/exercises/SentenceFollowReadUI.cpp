#include "exercises/SentenceFollowReadUI.h"

#include <exception>
#include <memory>
#include <string>

#include "exercises/SentenceFollowReadView.h"
#include "framework/ui/UIManager.h"
#include "platform/core/Log.h"

SentenceFollowReadUI::SentenceFollowReadUI() {
  UI_SentenceFollowRead = ViewCom::UI_SentenceFollowRead::CreateInstance();
  contentPane(UI_SentenceFollowRead);
  try {
    m_Iview = std::make_unique<SentenceFollowReadView>(this);
  } catch (const std::exception& e) {
    core::Log::error(std::string("[SentenceFollowReadUI] the view could not be made: ") + e.what());
  }
}

void SentenceFollowReadUI::open() {
  UIManager::Instance().add(this, EUIDepth::ui);
  BaseWindow::open();
}

void SentenceFollowReadUI::Init() {
  // The old content leaves with its hooks: the view reads the new one
  // through the field, but "Agian" and the ripple follow only the first.
  ViewCom::UI_SentenceFollowRead* fresh = ViewCom::UI_SentenceFollowRead::CreateInstance();
  if (!fresh) return;
  if (UI_SentenceFollowRead) UI_SentenceFollowRead->dispose();
  UI_SentenceFollowRead = fresh;
  contentPane(fresh);
}
