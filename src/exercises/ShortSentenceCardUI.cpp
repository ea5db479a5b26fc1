#include "exercises/ShortSentenceCardUI.h"

#include <exception>
#include <memory>
#include <string>

#include "exercises/ShortSentenceCardView.h"
#include "framework/ui/UIManager.h"
#include "platform/core/Log.h"

ShortSentenceCardUI::ShortSentenceCardUI() {
  UI_ShortSentenceCard = ViewCom::UI_ShortSentenceCard::CreateInstance();
  contentPane(UI_ShortSentenceCard);
  try {
    m_Iview = std::make_unique<ShortSentenceCardView>(this);
  } catch (const std::exception& e) {
    core::Log::error(std::string("[ShortSentenceCardUI] the view could not be made: ") + e.what());
  }
}

void ShortSentenceCardUI::open() {
  UIManager::Instance().add(this, EUIDepth::ui);
  BaseWindow::open();
}

void ShortSentenceCardUI::Init() {
  // The old content leaves with its hooks: the view reads the new one
  // through the field, but the ripple follows only the first component.
  ViewCom::UI_ShortSentenceCard* fresh = ViewCom::UI_ShortSentenceCard::CreateInstance();
  if (!fresh) return;
  if (UI_ShortSentenceCard) UI_ShortSentenceCard->dispose();
  UI_ShortSentenceCard = fresh;
  contentPane(fresh);
}
