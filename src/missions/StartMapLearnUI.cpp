#include "missions/StartMapLearnUI.h"

#include <exception>
#include <memory>
#include <string>

#include "framework/ui/UIManager.h"
#include "missions/StartMapLearnView.h"
#include "platform/core/Log.h"

StartMapLearnUI::StartMapLearnUI() {
  UI_StartMapLearn = ViewCom::UI_StartMapLearn::CreateInstance();
  contentPane(UI_StartMapLearn);
  try {
    m_Iview = std::make_unique<StartMapLearnView>(this);
  } catch (const std::exception& e) {
    core::Log::error(std::string("[StartMapLearnUI] the view could not be made: ") + e.what());
  }
}

void StartMapLearnUI::open() {
  UIManager::Instance().add(this, EUIDepth::ui);
  BaseWindow::open();
}

void StartMapLearnUI::Init() {
  // The view keeps its hooks on the first component; like the other card
  // windows, a replaced content is only shown, never wired again.
  ViewCom::UI_StartMapLearn* fresh = ViewCom::UI_StartMapLearn::CreateInstance();
  if (!fresh) return;
  if (UI_StartMapLearn) UI_StartMapLearn->dispose();
  UI_StartMapLearn = fresh;
  contentPane(fresh);
}
