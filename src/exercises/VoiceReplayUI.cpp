/*
 * Builds the voice replay window, content first, because the view's constructor reads
 * UI_VoiceReplay to hook its buttons and lists.
 */
#include "exercises/VoiceReplayUI.h"

#include <exception>
#include <memory>
#include <string>

#include "exercises/VoiceReplayView.h"
#include "framework/ui/UIManager.h"
#include "platform/core/Log.h"

VoiceReplayUI::VoiceReplayUI() {
  UI_VoiceReplay = ViewCom::UI_VoiceReplay::CreateInstance();
  contentPane(UI_VoiceReplay);
  // The exception stops here, so the window is still constructed, with no view in m_Iview.
  try {
    m_Iview = std::make_unique<VoiceReplayView>(this);
  } catch (const std::exception& e) {
    core::Log::error(std::string("[VoiceReplayUI] the view could not be made: ") + e.what());
  }
}

void VoiceReplayUI::open() {
  UIManager::Instance().add(this, EUIDepth::ui);
  BaseWindow::open();
}
