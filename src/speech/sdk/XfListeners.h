#pragma once
// The three listeners IFlyVoice hands to the device speech SDK. The SDK
// calls them on its own threads; each method copies what it was given and
// hands the work to the main thread through the main-thread dispatcher,
// where the logs, toasts, the dictation text and IFlyVoice's callbacks are
// dealt with, so nothing of the game is touched off the main thread. The
// posted work holds the listener weakly: a listener that is gone by then
// (the SDK objects were dropped) does nothing.

#include <memory>
#include <string>

#include "speech/sdk/SpeechSdk.h"

/// Shows a native toast when an SDK object failed to initialise.
class XfInitListener : public speechsdk::InitListener, public std::enable_shared_from_this<XfInitListener> {
 public:
  void onInit(int code) override;
};

/// Collects a dictation's text and reports it through IFlyVoice.
class XfRecognizerListener : public speechsdk::RecognizerListener,
                             public std::enable_shared_from_this<XfRecognizerListener> {
 public:
  std::string resultString;                         // the dictation text so far (main thread)

  void onVolumeChanged(int volume, const std::vector<std::uint8_t>& data) override;
  void onResult(const speechsdk::RecognizerResult* result, bool isLast) override;
  void onBeginOfSpeech() override;
  void onEndOfSpeech() override;
  void onError(const speechsdk::SpeechError& error) override;
  void onEvent(int, int, int, const speechsdk::Bundle*) override {}

 private:
  void handleResult(const std::string* text, bool isLast);
};

/// Logs a synthesis's progress and reports its end through IFlyVoice.
class XfSynthesizerListener : public speechsdk::SynthesizerListener,
                              public std::enable_shared_from_this<XfSynthesizerListener> {
 public:
  int mPercentForBuffering = 0;                     // last reported percentages (main thread)
  int mPercentForPlaying = 0;

  void onSpeakBegin() override;
  void onSpeakPaused() override;
  void onSpeakResumed() override;
  void onBufferProgress(int percent, int beginPos, int endPos, const std::string& info) override;
  void onSpeakProgress(int percent, int beginPos, int endPos) override;
  void onCompleted(const speechsdk::SpeechError* error) override;
  void onEvent(int, int, int, const speechsdk::Bundle*) override {}

 private:
  void logProgress() const;
};
