/*
 * Runs a record-and-convert screen on two visibility flags: a click on Start leaves only Stop, and
 * a click on Stop hides both, so the buttons allow one recording.
 */
#include "speech/testtools/AsrDemo.h"

#include "platform/core/Log.h"
#include "platform/engine/Microphone.h"
#include "speech/TtsConfig.h"

using Orn::BaiduAip::Speech::Asr;

AsrDemo::AsrDemo() : APIKey(TtsConfig::ApiKey()), SecretKey(TtsConfig::SecretKey()) {}

void AsrDemo::onStart() {
  m_asr = std::make_shared<Asr>(APIKey, SecretKey);
  startRoutine(m_asr->GetAccessToken());
  StartButtonVisible = true;
  StopButtonVisible = false;
}

void AsrDemo::OnStartClick() {
  StartButtonVisible = false;
  StopButtonVisible = true;
  DescriptionText = "Listening...";
  m_clip = engine::Microphone::start("", false, 30, 16000);
}

void AsrDemo::OnStopClick() {
  StartButtonVisible = false;
  StopButtonVisible = false;
  DescriptionText = "Recognizing...";
  engine::Microphone::end("");
  core::Log::info("[OrnBaiduAip demo]end record");
  // The recording has been ended before its samples are read; without a clip the PCM data is
  // empty.
  m_pcm = m_clip ? Asr::ConvertAudioClipToPCM16(*m_clip) : std::vector<std::uint8_t>{};
}

void AsrDemo::onGUI(DevGui& gui) {
  gui.label({0, 0, 800, 100}, DescriptionText);
  if (StartButtonVisible && gui.button({0, 100, 200, 100}, "Start")) OnStartClick();
  // Tested after Start, so a click there already draws Stop in the same pass.
  if (StopButtonVisible && gui.button({200, 100, 200, 100}, "Stop")) OnStopClick();
}
