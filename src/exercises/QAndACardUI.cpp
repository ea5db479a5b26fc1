/*
 * Builds the card's window in a fixed order: the component is stored in UI_QAndACard before the
 * view is made, because the view's constructor reads that field to hook its events.
 */
#include "exercises/QAndACardUI.h"

#include <exception>
#include <memory>
#include <string>

#include "exercises/QAndACardView.h"
#include "framework/ui/UIManager.h"
#include "platform/core/Log.h"

QAndACardUI::QAndACardUI() {
  UI_QAndACard = ViewCom::UI_QAndACard::CreateInstance();
  contentPane(UI_QAndACard);
  try {
    m_Iview = std::make_unique<QAndACardView>(this);
  } catch (const std::exception& e) {
    core::Log::error(std::string("[QAndACardUI] the view could not be made: ") + e.what());
  }
}

QAndACardUI::~QAndACardUI() = default;

void QAndACardUI::open() {
  UIManager::Instance().add(this, EUIDepth::ui);
  BaseWindow::open();
}
