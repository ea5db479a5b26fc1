#pragma once
// TtsDemo: the developer screen for the synthesis client. Its button
// speaks the input text with the voice Duyaya (speed, pitch and volume 5)
// and plays the result; the status text tells how it went. The keys are
// the component's, taken from the settings (TtsConfig) unless the scene
// sets others; they are never shown or logged.

#include <memory>
#include <string>

#include "framework/profiler/DevGui.h"
#include "platform/core/Object.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Component.h"
#include "speech/Tts.h"

class TtsDemo : public engine::Component, public DevGuiScreen {
 public:
  TtsDemo();

  std::string APIKey;
  std::string SecretKey;
  std::string InputText;                 // the input field's text
  std::string StatusText;                // the text field above the button
  bool SynthesisButtonVisible = true;

  void OnSynthesisClick();
  void onGUI(DevGui& gui) override;
  engine::AudioSource* audioSource() const { return m_source.get(); }

 protected:
  void onStart() override;               // the client (its token fetch starts) and the audio source
  void onUpdate() override;              // notices the end of the clip

 private:
  void OnSynthesised(const std::shared_ptr<Orn::BaiduAip::Speech::TtsResponse>& reply);

  std::shared_ptr<Orn::BaiduAip::Speech::Tts> m_tts;
  core::WeakRef<engine::AudioSource> m_source;
  bool m_playing = false;
};
