#pragma once
// AsrDemo: the developer screen for the recognition client. Start records
// the default microphone (at most 30 s, 16 kHz); stop ends it and converts
// the recording to 16-bit PCM, which is where the demo stops: no request is
// sent. The keys come from the settings (TtsConfig) unless the scene sets
// others.

#include <memory>
#include <string>
#include <vector>

#include "framework/profiler/DevGui.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Component.h"
#include "speech/Asr.h"

class AsrDemo : public engine::Component, public DevGuiScreen {
 public:
  AsrDemo();

  std::string APIKey;
  std::string SecretKey;
  std::string DescriptionText;
  bool StartButtonVisible = true;
  bool StopButtonVisible = false;

  void OnStartClick();
  void OnStopClick();
  void OnThirdClick() {}                 // the scene's third button does nothing
  void onGUI(DevGui& gui) override;

  const std::vector<std::uint8_t>& LastPcm() const { return m_pcm; }   // the last stopped recording

 protected:
  void onStart() override;               // the client, its token fetch; only the start button shows

 private:
  std::shared_ptr<Orn::BaiduAip::Speech::Asr> m_asr;
  std::shared_ptr<engine::AudioClip> m_clip;
  std::vector<std::uint8_t> m_pcm;
};
