#pragma once
// IFlyVoiceDemo: the developer screen for the desktop evaluation road of
// the speech hub. "开始" starts the hub's microphone, "结束" sends the
// recording as a sentence for "how are you?" and logs the verdict, "测试"
// sends a WAV file of the developer's (TestWavFile) as a sentence request
// for "where are you going" and logs the reply with the seconds it took.

#include <string>

#include "framework/profiler/DevGui.h"
#include "platform/engine/Component.h"

struct SentenceResponse;
struct WordResponse;

class IFlyVoiceDemo : public engine::Component, public DevGuiScreen {
 public:
  std::string TestWavFile;   // a WAV file on the developer's machine; nothing is sent while it cannot be read

  void onGUI(DevGui& gui) override;
  void OnSentenceReply(const SentenceResponse* reply);   // logs is_rejected + "--" + total_score
  void OnWordReply(const WordResponse* reply);
  void SendTestFile();

 private:
  double m_clickTime = 0;
};
