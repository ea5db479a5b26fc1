#pragma once
// BaiDuVoiceDemo: the developer screen of the speech hub's earlier entries.
// "开始录音" and "结束录音" call StartSpeech and StopSpeech (which do
// nothing); "文字转语音" speaks "sds" through the hub's synthesis.

#include "framework/profiler/DevGui.h"
#include "platform/engine/Component.h"

class BaiDuVoiceDemo : public engine::Component, public DevGuiScreen {
 public:
  void onGUI(DevGui& gui) override;

 protected:
  void onStart() override;   // makes the hub and logs the persistent data folder
};
