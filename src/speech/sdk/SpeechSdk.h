#pragma once
// The device speech SDK as the game binds it directly (dictation and
// synthesis on the speech test screens): the SDK's recogniser and
// synthesiser objects and the three listener interfaces it calls back.
// On a phone the binding forwards to the vendor's Android classes; on the
// desktop StubSpeechSdk stands in for them.
//
// Threads: the SDK calls listener methods on threads of its own, never on
// the main thread. The objects themselves are driven from the main thread.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace speechsdk {

/// The extra values of an SDK event.
using Bundle = std::map<std::string, std::string>;

/// One piece of a dictation's result: JSON text (see DataWord).
struct RecognizerResult {
  std::string resultString;
  const std::string& getResultString() const { return resultString; }
};

struct SpeechError {
  int errorCode = 0;
  std::string description;
  int getErrorCode() const { return errorCode; }
};

class InitListener {
 public:
  virtual ~InitListener() = default;
  virtual void onInit(int code) = 0;                           // 0: the object is ready
};

class RecognizerListener {
 public:
  virtual ~RecognizerListener() = default;
  virtual void onVolumeChanged(int volume, const std::vector<std::uint8_t>& data) = 0;
  virtual void onResult(const RecognizerResult* result, bool isLast) = 0;   // result may be null
  virtual void onBeginOfSpeech() = 0;
  virtual void onEndOfSpeech() = 0;
  virtual void onError(const SpeechError& error) = 0;
  virtual void onEvent(int eventType, int arg1, int arg2, const Bundle* obj) = 0;
};

class SynthesizerListener {
 public:
  virtual ~SynthesizerListener() = default;
  virtual void onSpeakBegin() = 0;
  virtual void onSpeakPaused() = 0;
  virtual void onSpeakResumed() = 0;
  virtual void onBufferProgress(int percent, int beginPos, int endPos, const std::string& info) = 0;
  virtual void onSpeakProgress(int percent, int beginPos, int endPos) = 0;
  virtual void onCompleted(const SpeechError* error) = 0;     // null: spoken without error
  virtual void onEvent(int eventType, int arg1, int arg2, const Bundle* obj) = 0;
};

/// The dictation object (the SDK's SpeechRecognizer).
class SpeechRecognizer {
 public:
  virtual ~SpeechRecognizer() = default;
  virtual bool setParameter(const std::string& key, const std::string& value) = 0;   // "" value clears the key
  virtual int startListening(std::shared_ptr<RecognizerListener> listener) = 0;      // 0 when started
  virtual void stopListening() = 0;
  virtual bool isListening() const = 0;
};

/// The synthesis object (the SDK's SpeechSynthesizer).
class SpeechSynthesizer {
 public:
  virtual ~SpeechSynthesizer() = default;
  virtual bool setParameter(const std::string& key, const std::string& value) = 0;
  virtual int startSpeaking(const std::string& text, std::shared_ptr<SynthesizerListener> listener) = 0;   // 0 when started
};

/// Makes the SDK's objects and reaches the device around them.
class SpeechSdk {
 public:
  virtual ~SpeechSdk() = default;
  /// The recogniser for the application id; `listener` hears its initialisation.
  virtual std::unique_ptr<SpeechRecognizer> createRecognizer(const std::string& appId,
                                                             std::shared_ptr<InitListener> listener) = 0;
  virtual std::unique_ptr<SpeechSynthesizer> createSynthesizer(const std::string& appId,
                                                               std::shared_ptr<InitListener> listener) = 0;
  /// The device's external storage folder (no trailing "/").
  virtual std::string externalStorageDirectory() const = 0;
  /// A short native toast, shown by the device's UI thread (not the game's UI). Any thread.
  virtual void showNativeToast(const std::string& text) = 0;
};

}  // namespace speechsdk
