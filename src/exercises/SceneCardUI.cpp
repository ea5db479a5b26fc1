#include "exercises/SceneCardUI.h"

#include <exception>
#include <memory>
#include <string>

#include "exercises/SceneCardView.h"
#include "framework/ui/UIManager.h"
#include "platform/core/Log.h"

SceneCardUI::SceneCardUI() {
  UI_SceneCard = ViewCom::UI_SceneCard::CreateInstance();
  contentPane(UI_SceneCard);
  try {
    m_Iview = std::make_unique<SceneCardView>(this);
  } catch (const std::exception& e) {
    core::Log::error(std::string("[SceneCardUI] the view could not be made: ") + e.what());
  }
}

void SceneCardUI::open() {
  UIManager::Instance().add(this, EUIDepth::ui);
  BaseWindow::open();
}

void SceneCardUI::Init() {
  // The old content leaves with its hooks: the view reads the new one
  // through the field, but the microphone and the ripple follow only the first.
  ViewCom::UI_SceneCard* fresh = ViewCom::UI_SceneCard::CreateInstance();
  if (!fresh) return;
  if (UI_SceneCard) UI_SceneCard->dispose();
  UI_SceneCard = fresh;
  contentPane(fresh);
}
