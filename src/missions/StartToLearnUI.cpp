/*
 * Builds the unit list's window.
 */
#include "missions/StartToLearnUI.h"

#include <exception>
#include <memory>
#include <string>

#include "framework/ui/UIManager.h"
#include "missions/StartToLearnView.h"
#include "platform/core/Log.h"

StartToLearnUI::StartToLearnUI() {
  // Set before the view is made: the view's constructor reads this field to hook its handlers, and
  // hooks nothing when it is null.
  UI_StartToLearn = ViewCom::UI_LearnAndStartNew::CreateInstance();
  contentPane(UI_StartToLearn);
  try {
    // On an exception the window keeps its content but has no view.
    m_Iview = std::make_unique<StartToLearnView>(this);
  } catch (const std::exception& e) {
    core::Log::error(std::string("[StartToLearnUI] the view could not be made: ") + e.what());
  }
}

void StartToLearnUI::open() {
  UIManager::Instance().add(this, EUIDepth::ui);
  BaseWindow::open();
}

void StartToLearnUI::Init() {
  UI_StartToLearn = ViewCom::UI_LearnAndStartNew::CreateInstance();
  contentPane(UI_StartToLearn);
}
