#pragma once
// VoiceMgr: dictation in a loop on top of IFlyVoice, for the speech test
// screens. CircleStartTalk starts an English dictation named after the UTC
// time; each one that ends hands its text to StepComplete and, unless the
// loop was stopped, starts the next. CircleStopTalk ends the loop for good:
// m_IsStop is never reset, so a later CircleStartTalk dictates once only.
// A scene singleton; everything runs on the main thread.

#include <functional>
#include <string>

#include "framework/singleton/MonoSingletion.h"

class VoiceMgr : public MonoSingletion<VoiceMgr> {
 public:
  bool m_IsStop = false;                           // the loop was stopped
  int m_Time = 1000;                               // ms of silence after speech that end a dictation
  int m_TimeOut = 5000;                            // ms of silence before speech that end a dictation
  std::function<void(const std::string&)> StepComplete;   // one dictation's text
  std::function<void()> Complete;                  // the loop has stopped

  void CircleStartTalk();
  void CircleStopTalk();
  void onComplete(const std::string& url, const std::string& result);   // IFlyVoice's onComplete

 private:
  void startOne();
};
