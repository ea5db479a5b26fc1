/*
 * Turns speech SDK callbacks into toasts, log lines and IFlyVoice events. A dictation's text
 * builds up in resultString: the begin of speech clears it, each readable result appends to it,
 * and the last result publishes the whole. Synthesis callbacks keep the latest percentages for the
 * log and end in one completion event that tells success from failure.
 */
#include "speech/sdk/XfListeners.h"

#include <exception>
#include <optional>
#include <utility>

#include "framework/ui/TovikString.h"
#include "platform/core/Dispatcher.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "speech/sdk/DataWord.h"
#include "speech/sdk/IFlyVoice.h"

namespace {

/// Runs `work` on the main thread with the listener, unless the listener is gone by then.
template <class Listener, class Work>
void onMainThread(const std::shared_ptr<Listener>& listener, Work work) {
  // shared_from_this in the callers requires that a shared_ptr owns the listener.
  core::Dispatcher::main().post([weak = std::weak_ptr<Listener>(listener), work = std::move(work)]() mutable {
    // The locked pointer keeps the listener alive until work returns, even if its last other owner
    // lets go meanwhile.
    if (std::shared_ptr<Listener> self = weak.lock()) work(*self);
  });
}

}  // namespace

void XfInitListener::onInit(int code) {
  if (code == 0) return;
  std::string text = "初始化失败,错误码：";
  text += std::to_string(code);
  onMainThread(shared_from_this(), [text](XfInitListener&) {
    // On the phone the SDK binding shows it from the Android UI thread.
    if (speechsdk::SpeechSdk* sdk = IFlyVoice::sdk()) sdk->showNativeToast(text);
  });
}

void XfRecognizerListener::onVolumeChanged(int volume, const std::vector<std::uint8_t>&) {
  onMainThread(shared_from_this(), [volume](XfRecognizerListener&) {
    std::string line = "onVolumeChanged---->";
    line += std::to_string(volume);
    core::Log::info(line);
  });
}

void XfRecognizerListener::onBeginOfSpeech() {
  onMainThread(shared_from_this(), [](XfRecognizerListener& self) {
    TovikString::showAsToast("开始说话");
    // Cleared at the begin of speech rather than after the last result, so the finished text stays
    // readable until then.
    self.resultString.clear();
  });
}

void XfRecognizerListener::onEndOfSpeech() {
  onMainThread(shared_from_this(), [](XfRecognizerListener&) { TovikString::showAsToast("结束说话"); });
}

void XfRecognizerListener::onResult(const speechsdk::RecognizerResult* result, bool isLast) {
  // The text is copied while the SDK's object is still valid. A null result becomes an empty
  // optional and reaches handleResult as null, so it adds no text but can still be the last one.
  std::optional<std::string> text;
  if (result) text = result->getResultString();
  onMainThread(shared_from_this(), [text = std::move(text), isLast](XfRecognizerListener& self) {
    self.handleResult(text ? &*text : nullptr, isLast);
  });
}

// For the parts "how " and "are you", the second being the last, UpdateWord receives "how " and
// then "how are you", and onComplete receives "how are you".
void XfRecognizerListener::handleResult(const std::string* text, bool isLast) {
  if (text) {
    core::Log::info(*text);
    // A part that does not parse is logged and skipped: the text gathered before it is kept, and a
    // last part still completes the dictation.
    try {
      resultString += DataWord::Parse(*text).Text();
      IFlyVoice::UpdateWord().invoke(resultString);
    } catch (const std::exception& e) {
      core::Log::error(core::format("[IFlyVoice] dictation result not read: {0}", e.what()));
    }
  }
  if (!isLast) return;
  TovikString::showAsToast(resultString);
  core::Log::info(core::format("IFlyVoice.onComplete {0} ", IFlyVoice::onComplete().size()));
  // The handlers may start the next dictation, which begins a new text: hand them this one.
  const std::string url = IFlyVoice::recordUrl();
  const std::string finished = resultString;
  IFlyVoice::onComplete().invoke(url, finished);
}

void XfRecognizerListener::onError(const speechsdk::SpeechError& error) {
  // Only the number is carried over, since the error object need not outlive the call.
  const int code = error.getErrorCode();
  onMainThread(shared_from_this(), [code](XfRecognizerListener&) {
    // This code gets a message of its own, that no speech was detected; other codes are shown as
    // numbers.
    if (code == 10118) {
      TovikString::showAsToast("未检测到语音内容");
      return;
    }
    std::string text = "onError Code：";
    text += std::to_string(code);
    TovikString::showAsToast(text);
  });
}

void XfSynthesizerListener::onSpeakBegin() {
  onMainThread(shared_from_this(), [](XfSynthesizerListener&) { core::Log::info("开始播放"); });
}

void XfSynthesizerListener::onSpeakPaused() {
  onMainThread(shared_from_this(), [](XfSynthesizerListener&) { core::Log::info("暂停播放"); });
}

void XfSynthesizerListener::onSpeakResumed() {
  onMainThread(shared_from_this(), [](XfSynthesizerListener&) { core::Log::info("继续播放"); });
}

void XfSynthesizerListener::onBufferProgress(int percent, int, int, const std::string&) {
  onMainThread(shared_from_this(), [percent](XfSynthesizerListener& self) {
    // Buffering and playing are reported by separate callbacks, so each value is stored for the
    // shared log line. On a new listener, a first buffer report of 100 logs 100% buffered and 0%
    // played.
    self.mPercentForBuffering = percent;
    self.logProgress();
  });
}

void XfSynthesizerListener::onSpeakProgress(int percent, int, int) {
  onMainThread(shared_from_this(), [percent](XfSynthesizerListener& self) {
    self.mPercentForPlaying = percent;
    self.logProgress();
  });
}

void XfSynthesizerListener::logProgress() const {
  std::string line = "缓冲进度为";
  line += std::to_string(mPercentForBuffering);
  line += "%，播放进度为";
  line += std::to_string(mPercentForPlaying);
  line += "%";
  core::Log::info(line);
}

void XfSynthesizerListener::onCompleted(const speechsdk::SpeechError* error) {
  // Reduced to a flag at once, because the error may live on the SDK thread's stack and be gone
  // when the posted work runs.
  const bool failed = error != nullptr;
  onMainThread(shared_from_this(), [failed](XfSynthesizerListener&) {
    if (failed)
      core::Log::error("播放失败");
    else
      core::Log::info("播放完成");
    // Raised after a failure too, with false, so code that waits for the end of playback is not
    // left waiting.
    IFlyVoice::playSoundComplete().invoke(!failed);
  });
}
