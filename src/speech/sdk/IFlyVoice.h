#pragma once
// IFlyVoice: the direct binding to the device speech SDK for dictation and
// synthesis, used by the speech test screens only (the speech hub reaches
// the evaluation through the native bridge instead). It holds the SDK's
// recogniser (mIat) and synthesiser (mTts) with the listeners handed to
// them, sets their parameters and starts dictation and synthesis.
//
// The app's start-up creates no SDK object (initIFlyVoice does nothing), so
// without CreateSdkObjects there is neither recogniser nor synthesiser:
// startSpeaking logs "mTts=null", startRecognize does nothing, isListening
// is false. A build that has an SDK (the device binding, or StubSpeechSdk
// on the desktop) hands it to CreateSdkObjects.
//
// The SDK calls its listeners on its own threads; they bring everything
// back to the main thread (see XfListeners.h), so onComplete, UpdateWord
// and playSoundComplete are always invoked on the main thread, in a frame
// after the SDK reported. Main thread only.

#include <memory>
#include <string>

#include "platform/core/Multicast.h"
#include "speech/sdk/SpeechSdk.h"
#include "speech/sdk/XfListeners.h"

class IFlyVoice {
 public:
  // The SDK's parameter keys.
  static constexpr const char* SpeechConstant_PARAMS = "params";
  static constexpr const char* SpeechConstant_ENGINE_TYPE = "engine_type";
  static constexpr const char* SpeechConstant_TYPE_CLOUD = "cloud";
  static constexpr const char* SpeechConstant_TYPE_LOCAL = "local";
  static constexpr const char* SpeechConstant_VOICE_NAME = "voice_name";
  static constexpr const char* SpeechConstant_SPEED = "speed";
  static constexpr const char* SpeechConstant_PITCH = "pitch";
  static constexpr const char* SpeechConstant_VOLUME = "volume";
  static constexpr const char* SpeechConstant_STREAM_TYPE = "stream_type";
  static constexpr const char* SpeechConstant_KEY_REQUEST_FOCUS = "request_audio_focus";
  static constexpr const char* SpeechConstant_AUDIO_FORMAT = "audio_format";
  static constexpr const char* SpeechConstant_TTS_AUDIO_PATH = "tts_audio_path";
  static constexpr const char* SpeechConstant_RESULT_TYPE = "result_type";
  static constexpr const char* SpeechConstant_LANGUAGE = "language";
  static constexpr const char* SpeechConstant_ACCENT = "accent";
  static constexpr const char* SpeechConstant_VAD_BOS = "vad_bos";
  static constexpr const char* SpeechConstant_VAD_EOS = "vad_eos";
  static constexpr const char* SpeechConstant_ASR_PTT = "asr_ptt";
  static constexpr const char* SpeechConstant_ASR_AUDIO_PATH = "asr_audio_path";
  static constexpr const char* SpeechConstant_SAMPLE_RATE = "sample_rate";

  using CompleteEvent = core::Multicast<const std::string&, const std::string&>;   // (url, result text)

  /// The SDK application id: the evaluation service's application id (a setting, IseConfig).
  static std::string AppID();

  static speechsdk::SpeechSdk* sdk();                 // the SDK the objects came from, or null
  static speechsdk::SpeechSynthesizer* mTts();        // null unless created
  static speechsdk::SpeechRecognizer* mIat();
  static const std::shared_ptr<XfInitListener>& mInitListener();
  static const std::shared_ptr<XfSynthesizerListener>& mTtsListener();
  static const std::shared_ptr<XfRecognizerListener>& mRecognizerListener();
  static bool inited();                               // the SDK objects exist
  static const std::string& recordUrl();              // "recording/{fileName}.wav" of the current dictation

  static CompleteEvent& onComplete();                 // a dictation has ended with its text
  static core::Multicast<bool>& playSoundComplete();  // a synthesis has ended; true without error
  static core::Multicast<const std::string&>& UpdateWord();   // the dictation text so far

  /// What the app's start-up calls: nothing (no SDK object is made).
  static void initIFlyVoice() {}
  /// Makes the recogniser and synthesiser of `sdk` with AppID() and mInitListener, and sets inited.
  static void CreateSdkObjects(std::shared_ptr<speechsdk::SpeechSdk> sdk);

  /// Speaks `text` with the voice `voicer`; "mTts=null" when there is no synthesiser.
  static void startSpeaking(const std::string& text, const std::string& voicer);
  /// Starts a dictation: end after `holdTime` ms of silence after speech or `TimeOut` ms before it; the
  /// audio goes to "recording/{fileName}.wav" under the persistent data folder unless fileName is "".
  /// Language "en_us" is English; any other is Chinese with that accent. Nothing without a recogniser.
  static void startRecognize(const std::string& fileName, int holdTime, int TimeOut, const std::string& language);
  static void stopRecognize();                        // nothing unless inited
  static bool isListening();                          // false unless inited

 private:
  static bool setTtsParam(const std::string& voicer);
  static void setIatParam(const std::string& lag, const std::string& fileName, int HoldTime, int TimeOut);
};
