/*
 * Chains dictations by subscribing to IFlyVoice's completion event: each completion reports its
 * text and starts another dictation until the stop flag is set.
 */
#include "speech/sdk/VoiceMgr.h"

#include "platform/core/Handler.h"
#include "platform/engine/DateFormat.h"
#include "platform/engine/WallClock.h"
#include "speech/sdk/IFlyVoice.h"

void VoiceMgr::startOne() {
  IFlyVoice::startRecognize(engine::formatDateTime(engine::WallClock::now(), "yyMMdd-HHmmss-fff"), m_Time, m_TimeOut,
                            "en_us");
}

void VoiceMgr::CircleStartTalk() {
  IFlyVoice::onComplete().add(IFlyVoice::CompleteEvent::HandlerType::bind(this, &VoiceMgr::onComplete));
  startOne();
}

void VoiceMgr::onComplete(const std::string&, const std::string& result) {
  // Runs before the flag is read, so a StepComplete that calls CircleStopTalk prevents the next
  // dictation.
  if (StepComplete) StepComplete(result);
  if (!m_IsStop) startOne();
}

void VoiceMgr::CircleStopTalk() {
  m_IsStop = true;
  IFlyVoice::onComplete().removeAll(IFlyVoice::CompleteEvent::HandlerType::bind(this, &VoiceMgr::onComplete));
  if (Complete) Complete();
}
