#pragma once
// The desktop's stand-in for the device speech SDK. It behaves as the SDK
// does towards its listeners: each dictation and each synthesis runs on a
// worker thread of its own, which calls the listener's methods there, so
// the code above meets the same threads as on a phone. What a dictation
// "hears" is scripted: a test (or a developer) queues the events of the
// next sessions; a session without a script hears nothing and ends with an
// empty last result. While a session's thread runs it counts as work in
// flight for the main-thread dispatcher (Engine::runUntil waits for it).
//
// The stub also keeps every parameter set on its objects, every text it
// was asked to speak and every native toast, for tests to read.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "speech/sdk/SpeechSdk.h"

namespace speechsdk {

/// One thing a scripted dictation reports, in order.
struct DictationEvent {
  enum class Kind { Begin, Volume, Result, NoResult, End, Error, WaitForStop };
  Kind kind = Kind::Begin;
  int number = 0;            // Volume: the volume; Error: the code
  std::string text;          // Result: the JSON text
  bool isLast = false;       // Result, NoResult

  static DictationEvent of(Kind kind, int number = 0, std::string text = {}, bool isLast = false) {
    DictationEvent e;
    e.kind = kind;
    e.number = number;
    e.text = std::move(text);
    e.isLast = isLast;
    return e;
  }
  static DictationEvent begin() { return of(Kind::Begin); }
  static DictationEvent volume(int v) { return of(Kind::Volume, v); }
  static DictationEvent result(std::string json, bool last) { return of(Kind::Result, 0, std::move(json), last); }
  static DictationEvent noResult(bool last) { return of(Kind::NoResult, 0, {}, last); }
  static DictationEvent end() { return of(Kind::End); }
  static DictationEvent error(int code) { return of(Kind::Error, code); }
  /// The session goes on listening until stopListening (or shutdown).
  static DictationEvent waitForStop() { return of(Kind::WaitForStop); }
};

class StubSpeechSdk;

class StubSpeechRecognizer : public SpeechRecognizer {
 public:
  explicit StubSpeechRecognizer(StubSpeechSdk& sdk) : m_sdk(sdk) {}
  ~StubSpeechRecognizer() override;

  bool setParameter(const std::string& key, const std::string& value) override;
  int startListening(std::shared_ptr<RecognizerListener> listener) override;
  void stopListening() override;
  bool isListening() const override { return m_listening->load(); }

 private:
  struct Session;
  StubSpeechSdk& m_sdk;
  std::shared_ptr<std::atomic<bool>> m_listening = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<Session> m_session;   // the running session, if any
};

class StubSpeechSynthesizer : public SpeechSynthesizer {
 public:
  explicit StubSpeechSynthesizer(StubSpeechSdk& sdk) : m_sdk(sdk) {}
  bool setParameter(const std::string& key, const std::string& value) override;
  int startSpeaking(const std::string& text, std::shared_ptr<SynthesizerListener> listener) override;

 private:
  StubSpeechSdk& m_sdk;
};

class StubSpeechSdk : public SpeechSdk {
 public:
  std::unique_ptr<SpeechRecognizer> createRecognizer(const std::string& appId,
                                                     std::shared_ptr<InitListener> listener) override;
  std::unique_ptr<SpeechSynthesizer> createSynthesizer(const std::string& appId,
                                                       std::shared_ptr<InitListener> listener) override;
  std::string externalStorageDirectory() const override;
  void showNativeToast(const std::string& text) override;

  // Scripting (main thread, before the calls they are for).
  int initCode = 0;                               // what onInit reports for new objects
  int startListeningResult = 0;                   // what startListening answers (not 0: nothing starts)
  int startSpeakingResult = 0;
  int speakErrorCode = 0;                         // not 0: every synthesis completes with this error
  void queueDictation(std::vector<DictationEvent> events) { m_dictations.push_back(std::move(events)); }

  // What the stub was asked (main thread).
  const std::map<std::string, std::string>& recognizerParameters() const { return m_recognizerParameters; }
  const std::map<std::string, std::string>& synthesizerParameters() const { return m_synthesizerParameters; }
  /// The keys in the order they were set since the last "params" clear.
  const std::vector<std::string>& recognizerParameterOrder() const { return m_recognizerOrder; }
  const std::vector<std::string>& synthesizerParameterOrder() const { return m_synthesizerOrder; }
  const std::vector<std::string>& spokenTexts() const { return m_spoken; }
  const std::vector<std::string>& spokenVoices() const { return m_spokenVoices; }   // "voice_name" of each
  int dictationsStarted() const { return m_dictationsStarted; }
  int stopListeningCalls() const { return m_stopCalls; }
  std::vector<std::string> nativeToasts() const;  // any thread

 private:
  friend class StubSpeechRecognizer;
  friend class StubSpeechSynthesizer;
  static void setOn(std::map<std::string, std::string>& params, std::vector<std::string>& order,
                    const std::string& key, const std::string& value);

  std::deque<std::vector<DictationEvent>> m_dictations;
  std::map<std::string, std::string> m_recognizerParameters, m_synthesizerParameters;
  std::vector<std::string> m_recognizerOrder, m_synthesizerOrder;
  std::vector<std::string> m_spoken, m_spokenVoices;
  int m_dictationsStarted = 0;
  int m_stopCalls = 0;
  mutable std::mutex m_toastMutex;
  std::vector<std::string> m_nativeToasts;
};

}  // namespace speechsdk
