/*
 * Drives dictation and synthesis through SDK objects kept in one lazily built state object, which
 * also owns the listeners and the events. CreateSdkObjects has to run first; after it, each start
 * call writes its parameters to the synthesiser or recogniser and then starts it with the shared
 * listener. A start that fails is only logged here, and a statics reset discards the whole state,
 * subscribers included.
 */
#include "speech/sdk/IFlyVoice.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/engine/AppEnvironment.h"
#include "speech/IseConfig.h"

namespace {

struct IFlyVoiceState {
  // Declared before tts and iat because members are destroyed in reverse order: when the state is
  // discarded, both objects go before this reference to the SDK that made them.
  std::shared_ptr<speechsdk::SpeechSdk> sdk;
  std::unique_ptr<speechsdk::SpeechSynthesizer> tts;
  std::unique_ptr<speechsdk::SpeechRecognizer> iat;
  std::shared_ptr<XfInitListener> initListener = std::make_shared<XfInitListener>();
  std::shared_ptr<XfSynthesizerListener> ttsListener = std::make_shared<XfSynthesizerListener>();
  std::shared_ptr<XfRecognizerListener> recognizerListener = std::make_shared<XfRecognizerListener>();
  bool inited = false;
  std::string recordUrl;
  IFlyVoice::CompleteEvent onComplete;
  core::Multicast<bool> playSoundComplete;
  core::Multicast<const std::string&> updateWord;
};

// Lives outside IFlyVoiceState so that it outlasts the state a reset destroys.
bool s_resetRegistered = false;

// Builds the state on first access and again on the first access after a reset. References
// obtained earlier dangle from then on, so fetch them anew rather than storing them.
IFlyVoiceState& state() {
  static std::unique_ptr<IFlyVoiceState> s;
  if (!s) {
    s = std::make_unique<IFlyVoiceState>();
    core::registerResetOnce(s_resetRegistered, [] { s.reset(); });
  }
  return *s;
}

}  // namespace

std::string IFlyVoice::AppID() { return IseConfig::AppId(); }

// This pointer and the next two are borrowed: a later CreateSdkObjects or a reset can destroy what
// they point to.
speechsdk::SpeechSdk* IFlyVoice::sdk() { return state().sdk.get(); }
speechsdk::SpeechSynthesizer* IFlyVoice::mTts() { return state().tts.get(); }
speechsdk::SpeechRecognizer* IFlyVoice::mIat() { return state().iat.get(); }
const std::shared_ptr<XfInitListener>& IFlyVoice::mInitListener() { return state().initListener; }
const std::shared_ptr<XfSynthesizerListener>& IFlyVoice::mTtsListener() { return state().ttsListener; }
const std::shared_ptr<XfRecognizerListener>& IFlyVoice::mRecognizerListener() { return state().recognizerListener; }
bool IFlyVoice::inited() { return state().inited; }
const std::string& IFlyVoice::recordUrl() { return state().recordUrl; }
IFlyVoice::CompleteEvent& IFlyVoice::onComplete() { return state().onComplete; }
core::Multicast<bool>& IFlyVoice::playSoundComplete() { return state().playSoundComplete; }
core::Multicast<const std::string&>& IFlyVoice::UpdateWord() { return state().updateWord; }

void IFlyVoice::CreateSdkObjects(std::shared_ptr<speechsdk::SpeechSdk> sdk) {
  IFlyVoiceState& s = state();
  s.sdk = std::move(sdk);
  // The old objects are dropped before the null check, so passing a null SDK tears the binding
  // down and leaves inited false.
  s.inited = false;
  s.iat.reset();
  s.tts.reset();
  if (!s.sdk) return;
  const std::string appId = AppID();
  s.iat = s.sdk->createRecognizer(appId, s.initListener);
  s.tts = s.sdk->createSynthesizer(appId, s.initListener);
  // Both objects must exist; a null from either factory call keeps inited false.
  s.inited = s.iat && s.tts;
}

// Returns false without a synthesiser, which is what lets startSpeaking use mTts() unchecked
// afterwards.
bool IFlyVoice::setTtsParam(const std::string& voicer) {
  speechsdk::SpeechSynthesizer* tts = mTts();
  if (!tts) {
    core::Log::error("mTts=null");
    return false;
  }
  tts->setParameter(SpeechConstant_PARAMS, "");
  tts->setParameter(SpeechConstant_ENGINE_TYPE, SpeechConstant_TYPE_CLOUD);
  tts->setParameter(SpeechConstant_VOICE_NAME, voicer);
  tts->setParameter(SpeechConstant_SPEED, "50");
  tts->setParameter(SpeechConstant_PITCH, "50");
  tts->setParameter(SpeechConstant_VOLUME, "100");
  tts->setParameter(SpeechConstant_STREAM_TYPE, "3");
  tts->setParameter(SpeechConstant_KEY_REQUEST_FOCUS, "true");
  tts->setParameter(SpeechConstant_AUDIO_FORMAT, "wav");
  // sdk() cannot be null here, since a synthesiser exists only while the SDK that created it is
  // held.
  std::string path = sdk()->externalStorageDirectory();
  path += "/msc/tts.wav";
  tts->setParameter(SpeechConstant_TTS_AUDIO_PATH, path);
  return true;
}

void IFlyVoice::startSpeaking(const std::string& text, const std::string& voicer) {
  if (!setTtsParam(voicer)) return;
  const int code = mTts()->startSpeaking(text, mTtsListener());
  // The code is appended without a separator, so 5 logs "SpeakFailed,ErrorCode5".
  if (code != 0) {
    std::string line = "SpeakFailed,ErrorCode";
    line += std::to_string(code);
    core::Log::error(line);
  }
}

// Dereferences mIat() unchecked, so the caller must have made sure a recogniser exists, as
// startRecognize does. For example, lag "mandarin", HoldTime 1000 and TimeOut 5000 give language
// "zh_cn", accent "mandarin", vad_bos "5000" and vad_eos "1000".
void IFlyVoice::setIatParam(const std::string& lag, const std::string& fileName, int HoldTime, int TimeOut) {
  speechsdk::SpeechRecognizer& iat = *mIat();
  iat.setParameter(SpeechConstant_PARAMS, "ent=sms-en16k");
  iat.setParameter(SpeechConstant_ENGINE_TYPE, SpeechConstant_TYPE_CLOUD);
  iat.setParameter(SpeechConstant_RESULT_TYPE, "json");
  if (lag == "en_us") {
    iat.setParameter(SpeechConstant_LANGUAGE, "en_us");
    iat.setParameter(SpeechConstant_ACCENT, "mandarin");
    iat.setParameter("domain", "iat");
    iat.setParameter("nunum", "0");
  } else {
    iat.setParameter(SpeechConstant_LANGUAGE, "zh_cn");
    iat.setParameter(SpeechConstant_ACCENT, lag);
  }
  iat.setParameter(SpeechConstant_VAD_BOS, std::to_string(TimeOut));
  iat.setParameter(SpeechConstant_VAD_EOS, std::to_string(HoldTime));
  iat.setParameter(SpeechConstant_ASR_PTT, "0");
  iat.setParameter(SpeechConstant_SAMPLE_RATE, "16000");
  iat.setParameter(SpeechConstant_AUDIO_FORMAT, "wav");
  if (!fileName.empty()) {
    std::string path = engine::AppEnvironment::persistentDataPath();
    path += "/recording/";
    path += fileName;
    path += ".wav";
    iat.setParameter(SpeechConstant_ASR_AUDIO_PATH, path);
    std::string url = "recording/";
    url += fileName;
    url += ".wav";
    // The SDK gets the absolute path, while recordUrl keeps only the part relative to the data
    // folder: "a1" gives "recording/a1.wav". It is set before listening starts and stays set if
    // the start fails.
    state().recordUrl = std::move(url);
  }
}

void IFlyVoice::startRecognize(const std::string& fileName, int holdTime, int TimeOut, const std::string& language) {
  if (!mIat()) return;
  // Parameters go in before startListening so that they apply to this dictation. Note the order:
  // language comes first here but last in startRecognize.
  setIatParam(language, fileName, holdTime, TimeOut);
  const int code = mIat()->startListening(mRecognizerListener());
  if (code != 0) {
    std::string line = "听写失败,错误码：";
    line += std::to_string(code);
    core::Log::error(line);
  }
}

void IFlyVoice::stopRecognize() {
  if (inited() && mIat()) mIat()->stopListening();
}

// The checks short-circuit, so the recogniser is queried only once it is known to exist.
bool IFlyVoice::isListening() { return inited() && mIat() && mIat()->isListening(); }
