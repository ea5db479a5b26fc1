/*
 * Replays queued event lists to speech listeners from worker threads, while the calls that start
 * them return at once. startListening takes the next script off the SDK object and launches a
 * closure that shares only a Session and an atomic flag with the recogniser, so both outlast a
 * recogniser that is destroyed in mid-session. Parameters, spoken texts and counters are written
 * without a lock by the calling thread; the toast list has a mutex. A start result other than 0
 * makes the start call return before it records or launches anything.
 */
#include "speech/sdk/StubSpeechSdk.h"

#include <chrono>
#include <utility>

#include "platform/core/Dispatcher.h"
#include "platform/core/Log.h"
#include "platform/core/WorkerThreads.h"
#include "platform/engine/AppEnvironment.h"

namespace speechsdk {

namespace {

/// Runs `job` on a worker thread that counts as work in flight until it ends.
void runOnSdkThread(std::function<void()> job) {
  // The token is taken on the calling thread before the worker starts, so there is no moment in
  // which the job is pending but not counted. The shared_ptr keeps the closure copyable whatever
  // the token itself allows.
  auto token = std::make_shared<core::Dispatcher::WorkToken>(core::Dispatcher::main().beginWork());
  core::WorkerThreads::instance().start([job = std::move(job), token] {
    job();
    token->release();
  });
}

}  // namespace

/// What a session's thread shares with the recogniser: the stop request.
struct StubSpeechRecognizer::Session {
  // Guards stopRequested, which the recogniser sets and the session's thread reads.
  std::mutex mutex;
  std::condition_variable stopped;
  bool stopRequested = false;

  void requestStop() {
    {
      std::lock_guard lock(mutex);
      stopRequested = true;
    }
    stopped.notify_all();
  }
  bool isStopped() {
    std::lock_guard lock(mutex);
    return stopRequested;
  }
  /// Blocks until stopListening, or until the app shuts its threads down.
  void waitForStop() {
    // The flag is read again under the lock after each wait, so a spurious wake-up does no harm. A
    // shutdown does not signal this condition variable; the 20 ms limit is what lets the loop
    // notice one.
    std::unique_lock lock(mutex);
    while (!stopRequested && !core::WorkerThreads::instance().stopRequested())
      stopped.wait_for(lock, std::chrono::milliseconds(20));
  }
};

// Setting a=1, b=2, a=3 leaves a=3 and b=2 in the map but a, b, a in the order list. The clearing
// "params" key is stored as well, so after a clear both containers hold just that key.
void StubSpeechSdk::setOn(std::map<std::string, std::string>& params, std::vector<std::string>& order,
                          const std::string& key, const std::string& value) {
  // As on the device, setting "params" to nothing clears every earlier parameter.
  if (key == "params" && value.empty()) {
    params.clear();
    order.clear();
  }
  params[key] = value;
  order.push_back(key);
}

std::unique_ptr<SpeechRecognizer> StubSpeechSdk::createRecognizer(const std::string&,
                                                                  std::shared_ptr<InitListener> listener) {
  // The code is copied now, so a later change of initCode does not reach this object. The callback
  // may run before or after the caller has received the recogniser.
  if (listener) runOnSdkThread([listener, code = initCode] { listener->onInit(code); });
  return std::make_unique<StubSpeechRecognizer>(*this);
}

std::unique_ptr<SpeechSynthesizer> StubSpeechSdk::createSynthesizer(const std::string&,
                                                                    std::shared_ptr<InitListener> listener) {
  if (listener) runOnSdkThread([listener, code = initCode] { listener->onInit(code); });
  return std::make_unique<StubSpeechSynthesizer>(*this);
}

std::string StubSpeechSdk::externalStorageDirectory() const { return engine::AppEnvironment::persistentDataPath(); }

void StubSpeechSdk::showNativeToast(const std::string& text) {
  std::lock_guard lock(m_toastMutex);
  m_nativeToasts.push_back(text);
}

std::vector<std::string> StubSpeechSdk::nativeToasts() const {
  std::lock_guard lock(m_toastMutex);
  // A copy made under the lock, so the caller can read it while other threads add toasts.
  return m_nativeToasts;
}

StubSpeechRecognizer::~StubSpeechRecognizer() {
  // Only a request: the thread is not joined and may still deliver End and Result events to the
  // listener it holds.
  if (m_session) m_session->requestStop();
}

bool StubSpeechRecognizer::setParameter(const std::string& key, const std::string& value) {
  StubSpeechSdk::setOn(m_sdk.m_recognizerParameters, m_sdk.m_recognizerOrder, key, value);
  return true;
}

int StubSpeechRecognizer::startListening(std::shared_ptr<RecognizerListener> listener) {
  // Checked before the running session is stopped, so a refused start leaves that session alone
  // and keeps the queued script.
  if (m_sdk.startListeningResult != 0) return m_sdk.startListeningResult;
  if (m_session) m_session->requestStop();   // a new dictation ends the one before
  std::vector<DictationEvent> events;
  if (!m_sdk.m_dictations.empty()) {
    events = std::move(m_sdk.m_dictations.front());
    m_sdk.m_dictations.pop_front();
  } else {
    events = {DictationEvent::begin(), DictationEvent::end(),
              DictationEvent::result(R"({"sn":1,"ls":true,"bg":0,"ed":0,"ws":[]})", true)};
  }
  ++m_sdk.m_dictationsStarted;
  // Each session has a stop flag of its own, while m_listening is shared by all sessions of this
  // recogniser. A session that was replaced therefore cannot be revived by the next start.
  auto session = std::make_shared<Session>();
  m_session = session;
  m_listening->store(true);
  runOnSdkThread([listener, session, events = std::move(events), listening = m_listening] {
    for (const DictationEvent& e : events) {
      // A stop drops the remaining events except End and Result. For Begin, WaitForStop, Result,
      // End, a call of stopListening ends the wait and the listener still receives its text and
      // the end of speech.
      if (session->isStopped() && e.kind != DictationEvent::Kind::End && e.kind != DictationEvent::Kind::Result) continue;
      switch (e.kind) {
        case DictationEvent::Kind::Begin: listener->onBeginOfSpeech(); break;
        case DictationEvent::Kind::Volume: listener->onVolumeChanged(e.number, {}); break;
        case DictationEvent::Kind::Result: {
          // Lives only for this call, so the listener must copy what it wants to keep.
          RecognizerResult result{e.text};
          listener->onResult(&result, e.isLast);
          break;
        }
        case DictationEvent::Kind::NoResult: listener->onResult(nullptr, e.isLast); break;
        case DictationEvent::Kind::End: listener->onEndOfSpeech(); break;
        case DictationEvent::Kind::Error: listener->onError(SpeechError{e.number, "scripted error"}); break;
        case DictationEvent::Kind::WaitForStop: session->waitForStop(); break;
      }
    }
    // Only the newest session speaks for the recogniser's state.
    if (!session->isStopped()) listening->store(false);
  });
  return 0;
}

void StubSpeechRecognizer::stopListening() {
  ++m_sdk.m_stopCalls;
  // Cleared here because the worker leaves the flag alone once its session has been stopped.
  m_listening->store(false);
  if (m_session) m_session->requestStop();
}

bool StubSpeechSynthesizer::setParameter(const std::string& key, const std::string& value) {
  StubSpeechSdk::setOn(m_sdk.m_synthesizerParameters, m_sdk.m_synthesizerOrder, key, value);
  return true;
}

int StubSpeechSynthesizer::startSpeaking(const std::string& text, std::shared_ptr<SynthesizerListener> listener) {
  if (m_sdk.startSpeakingResult != 0) return m_sdk.startSpeakingResult;
  m_sdk.m_spoken.push_back(text);
  // operator[] adds an empty "voice_name" when none was set, which keeps the voices in step with
  // the texts, index by index.
  m_sdk.m_spokenVoices.push_back(m_sdk.m_synthesizerParameters["voice_name"]);
  const int length = static_cast<int>(text.size());
  runOnSdkThread([listener, length, errorCode = m_sdk.speakErrorCode] {
    listener->onSpeakBegin();
    listener->onBufferProgress(100, 0, length, "");
    listener->onSpeakProgress(100, 0, length);
    if (errorCode != 0) {
      SpeechError error{errorCode, "scripted error"};
      listener->onCompleted(&error);
    } else {
      listener->onCompleted(nullptr);
    }
  });
  return 0;
}

}  // namespace speechsdk
