/*
 * Runs one synthesis round at a time from the button: a click hides it and starts the request, the
 * reply either starts the clip or shows an error, and the update loop brings the button back once
 * the clip has ended. The client and audio source are made in onStart, and a click without a
 * client changes nothing.
 */
#include "speech/testtools/TtsDemo.h"

#include "platform/engine/SceneObject.h"
#include "speech/BaiduAipResponses.h"
#include "speech/TtsConfig.h"

using Orn::BaiduAip::Speech::Tts;
using Orn::BaiduAip::Speech::TtsResponse;

TtsDemo::TtsDemo() : APIKey(TtsConfig::ApiKey()), SecretKey(TtsConfig::SecretKey()) {}

void TtsDemo::onStart() {
  // The keys are read here, so values the scene sets after construction but before the start are
  // the ones used.
  m_tts = Tts::Create(*this, APIKey, SecretKey);
  m_source = &sceneObject().addComponent<engine::AudioSource>();
}

void TtsDemo::OnSynthesisClick() {
  if (!m_tts) return;
  SynthesisButtonVisible = false;
  StatusText = "合成中...";
  core::WeakRef<TtsDemo> self(this);
  startRoutine(m_tts->Synthesis(
      InputText,
      [self](std::shared_ptr<TtsResponse> reply) {
        if (TtsDemo* me = self.get()) me->OnSynthesised(reply);
      },
      Tts::Pronouncer::Duyaya, 5, 5, 5));
}

void TtsDemo::OnSynthesised(const std::shared_ptr<TtsResponse>& reply) {
  engine::AudioSource* source = m_source.get();
  if (reply && reply->Success() && reply->clip && source) {
    StatusText = "合成成功，正在播放";
    source->setClip(reply->clip);
    source->play();
    // Set only after play(), so onUpdate cannot take a source that has not started yet for a
    // finished clip.
    m_playing = true;
    return;
  }
  // No reply at all has no message of the service to show.
  StatusText = reply ? reply->err_msg : std::string();
  // A failed round never sets m_playing, so onUpdate would not restore the button; it has to
  // happen here.
  SynthesisButtonVisible = true;
}

void TtsDemo::onUpdate() {
  engine::AudioSource* source = m_source.get();
  if (!m_playing || !source || source->isPlaying()) return;
  m_playing = false;
  StatusText = "播放完毕，可以修改文本继续测试";
  SynthesisButtonVisible = true;
}

void TtsDemo::onGUI(DevGui& gui) {
  gui.label({0, 0, 800, 100}, StatusText);
  InputText = gui.textField({0, 100, 800, 100}, InputText);
  if (SynthesisButtonVisible && gui.button({0, 200, 200, 100}, "合成")) OnSynthesisClick();
}
