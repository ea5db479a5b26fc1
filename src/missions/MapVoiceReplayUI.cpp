/*
 * Builds the window's content and its view, and puts the window on its layer before showing it.
 */
#include "missions/MapVoiceReplayUI.h"

#include <exception>
#include <memory>
#include <string>

#include "framework/ui/UIManager.h"
#include "missions/MapVoiceReplayView.h"
#include "platform/core/Log.h"

MapVoiceReplayUI::MapVoiceReplayUI() {
  UI_StartMapLearn = ViewCom::UI_StartMapLearn::CreateInstance();
  contentPane(UI_StartMapLearn);
  try {
    // Made after the component, because the view's constructor reads UI_StartMapLearn through this
    // window.
    m_Iview = std::make_unique<MapVoiceReplayView>(this);
  } catch (const std::exception& e) {
    core::Log::error(std::string("[MapVoiceReplayUI] the view could not be made: ") + e.what());
  }
}

void MapVoiceReplayUI::open() {
  UIManager::Instance().add(this, EUIDepth::ui);
  BaseWindow::open();
}
