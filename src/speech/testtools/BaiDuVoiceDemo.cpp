/*
 * Draws three buttons that call the speech hub singleton with fixed arguments, keeping no state of
 * its own.
 */
#include "speech/testtools/BaiDuVoiceDemo.h"

#include "platform/core/Log.h"
#include "platform/engine/AppEnvironment.h"
#include "speech/BaiDuVoiceMgr.h"

void BaiDuVoiceDemo::onStart() {
  // Fetched only so that the hub exists from the start; the returned reference is not needed.
  BaiDuVoiceMgr::Instance();
  core::Log::info(engine::AppEnvironment::persistentDataPath());
}

void BaiDuVoiceDemo::onGUI(DevGui& gui) {
  BaiDuVoiceMgr& hub = BaiDuVoiceMgr::Instance();
  if (gui.button({0, 0, 200, 200}, "开始录音")) hub.StartSpeech(ISEType::sentence, "", false);
  if (gui.button({0, 200, 200, 200}, "结束录音")) hub.StopSpeech(nullptr, ISEType::sentence, "");
  if (gui.button({0, 400, 200, 200}, "文字转语音"))
    hub.StartSpeak("sds", nullptr, Orn::BaiduAip::Speech::Tts::Pronouncer::Duyaya);
}
