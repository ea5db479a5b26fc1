/*
 * Records speech and completes a pending IseResponse for it over two roads: on Android and iOS the
 * calls go to the native host, on the desktop the microphone's samples are packed as WAV and sent
 * in an Ise request. StartSpeechNew opens a recording, and StopSpeechNew returns the result that a
 * reply, the time-out or CancelReq completes later. Both roads share m_generation, which goes up
 * when a recording starts or is cancelled, so that late replies can be told from current ones.
 * While the desktop records, onUpdate also reports the loudness.
 */
#include "speech/BaiDuVoiceMgr.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "content/ConstInfo.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/startup/StartupUI.h"
#include "framework/ui/LoadingManager.h"
#include "framework/ui/TovikString.h"
#include "framework/utils/UtilsFile.h"
#include "platform/core/Log.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/DateFormat.h"
#include "platform/engine/Microphone.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Time.h"
#include "platform/engine/WallClock.h"
#include "server/native/UnityToNative.h"
#include "speech/Ise.h"
#include "speech/TtsCache.h"
#include "speech/TtsConfig.h"
#include "speech/WavUtility.h"

namespace {

/// The default microphone ("" is the first device).
const std::string kMicrophone;

// The milliseconds keep two recordings made within the same second from sharing a file name.
std::string stampNow() { return engine::formatDateTime(engine::WallClock::now(), "yyMMdd-HHmmss-fff"); }

bool onDevice() {
  const engine::PlatformKind kind = engine::Platform::kind();
  return kind == engine::PlatformKind::Android || kind == engine::PlatformKind::IOS;
}

}  // namespace

void BaiDuVoiceMgr::onAwake() {
  sceneObject().setName("BaiDuVoiceMgr");
  sceneObject().setSurvivesSceneLoads(true);
  // The token is fetched now, so that the first spoken text does not wait for it.
  APIKey = TtsConfig::ApiKey();
  SecretKey = TtsConfig::SecretKey();
  m_tts = Orn::BaiduAip::Speech::Tts::Create(*this, APIKey, SecretKey);
}

void BaiDuVoiceMgr::StartSpeak(const std::string& content, AudioCallback callback,
                               Orn::BaiduAip::Speech::Tts::Pronouncer pronouncer) {
  TtsCache::StartSpeak(*this, m_tts, content, std::move(callback), pronouncer, SpeakFinish);
}

void BaiDuVoiceMgr::Init() { core::Log::info("Voice is start..."); }

// The common start of an answer. supersede and CancelReq use it with -1 for a request that was
// ended without a reply; OnRestReply uses it with 0 and lets the scoring fill it in, so a null
// reply completes as a failure with score 0.
IseResponse BaiDuVoiceMgr::failedResult(float score) const {
  IseResponse result;
  result.Result = false;
  result.Score = score;
  result.RefTxt = m_refText;
  return result;
}

// A result that is already complete is left alone, so a caller that has its answer is not given
// another.
void BaiDuVoiceMgr::supersede(const std::shared_ptr<core::Pending<IseResponse>>& pending) const {
  if (pending && !pending->isDone()) pending->complete(failedResult(-1));
}

void BaiDuVoiceMgr::finishAnswer() {
  LoadingManager::Instance().hide();
  StopTimeOut();
}

// --- Start and Stop ----------------------------------------------------------

std::shared_ptr<core::Pending<bool>> BaiDuVoiceMgr::StartSpeechNew(ISEType iSEType, const std::string& refText,
                                                                  bool IsSaveAudio) {
  // The caller gets a null pointer here, not a pending completed with false, so it has to check
  // before it waits. Nothing has changed at this point, the generation included.
  if (StartupUI::IsTest) return nullptr;
  // From here on a reply to an earlier desktop recording no longer matches and OnRestReply drops
  // it.
  ++m_generation;
  // A Start while a Stop still waits ends that request, so that its caller
  // goes on and its time-out cannot end this recording.
  if (tcs && !tcs->isDone()) {
    StopTimeOut();
    LoadingManager::Instance().hide();
    supersede(tcs);
  }
  // A Start still waiting for its host report is answered before its pending is replaced;
  // afterwards nothing would complete it.
  if (tcsStart) tcsStart->complete(false);

  tcsStart = core::Pending<bool>::create();
  // The local copy is what the caller gets, because tcsStart is cleared below when the host cannot
  // be reached.
  std::shared_ptr<core::Pending<bool>> started = tcsStart;
  m_IsSaveAudio = IsSaveAudio;
  // This text, not the one passed in, is sent for evaluation and comes back as RefTxt, so the two
  // may differ.
  m_refText = ConstInfo::IgnoreSymbol(refText);
  m_iSEType = iSEType;
  time = engine::Time::realtimeSinceStartup();

  if (onDevice()) {
    // Completed when the host reports that it records (Social.iseStart). A start the host never
    // received has no such report coming, and the Start has no time-out: its caller is told at once.
    if (!Start_IFLY_SDK_Speech(m_refText, iSEType, IsSaveAudio)) {
      started->complete(false);
      tcsStart = nullptr;
    }
  } else {
    StartSpeechRecognize2IFly();
    started->complete(true);
    EventMgr::Instance().TriggerEvent(EventDefine::IFLYTEK_INIT_COMPLETE);
  }
  return started;
}

std::shared_ptr<core::Pending<IseResponse>> BaiDuVoiceMgr::StopSpeechNew() {
  std::shared_ptr<core::Pending<IseResponse>> replaced = tcs;
  // The new pending is in place before the old one is completed, so code that runs on that
  // completion already finds the new request in tcs. `result` keeps hold of it in case such code
  // replaces tcs again.
  tcs = core::Pending<IseResponse>::create();
  std::shared_ptr<core::Pending<IseResponse>> result = tcs;
  supersede(replaced);   // its caller would otherwise wait for ever
  LoadingManager::Instance().show(Eloading::NeverEndLoading, -1, -1, 0, 0);

  // CancelReq completes the pending just made, so the caller receives a result that is already
  // done, with score -1, and no time-out is started.
  if (engine::Time::realtimeSinceStartup() - time < MinSpeechSeconds) {
    core::Log::error("语音时间太短");
    CancelReq("语音时间太短");
    return result;
  }

  // The timer of an earlier Stop goes first; left running, it would cancel this request before its
  // own time was up.
  StopTimeOut();
  core::WeakRef<BaiDuVoiceMgr> self(this);
  TimeOut = Timer::Register(AnswerTimeOut, [self] {
    if (BaiDuVoiceMgr* hub = self.get()) {
      core::Log::error("语音识别超时");
      hub->CancelReq("语音识别超时");
    }
  });

  switch (engine::Platform::kind()) {
    case engine::PlatformKind::Android:
      Stop_IFLY_SDK_SpeechNew();
      break;
    case engine::PlatformKind::IOS:
      core::Log::info("IOS语音识别结束");
      Stop_IFLY_SDK_SpeechNew();
      break;
    case engine::PlatformKind::Desktop:
      StopIFlyNew();
      break;
  }
  return result;
}

void BaiDuVoiceMgr::StopTimeOut() {
  if (!TimeOut) return;
  TimeOut->Cancel();
  TimeOut = nullptr;
}

// Ends the current request for a Stop that came too early and for the time-out. Example: a
// recording of generation 4 is cancelled, m_generation becomes 5, and a desktop reply that still
// carries 4 is ignored. The count must go up before the host is told, because
// Cancel_IFLY_SDK_Speech stores the raised number.
void BaiDuVoiceMgr::CancelReq(const std::string& value) {
  ++m_generation;   // whatever the cancelled recording still sends is stale from now on
  TovikString::showAsToast(value);
  StopTimeOut();
  if (onDevice()) Cancel_IFLY_SDK_Speech();
  LoadingManager::Instance().hide();
  if (tcs) tcs->complete(failedResult(-1));
  // The host's report that it began recording is stale now; the Start's caller must not wait for it.
  if (tcsStart) {
    tcsStart->complete(false);
    tcsStart = nullptr;
  }
}

std::string BaiDuVoiceMgr::AnalysResult(const SentenceResponse& sentence, int& MinScore) const {
  return IseScoring::AnalysResult(sentence, MinScore, CorrectTips);
}

// --- Device road -------------------------------------------------------------

bool BaiDuVoiceMgr::Start_IFLY_SDK_Speech(const std::string& topicContent, ISEType type, bool IsSaveAudio) {
  std::string path;
  if (IsSaveAudio) {
    // CurUrl is relative to the persistent data folder, while the host is given the full path.
    CurUrl = "Ise/" + stampNow() + ".wav";
    path = engine::AppEnvironment::persistentDataPath() + "/" + CurUrl;
  }
  core::Log::info("Start_IFLY_SDK_Speech:" + path);
  bool reached = true;
  if (type == ISEType::word)
    reached = UnityToNative::StartSpeechWord(topicContent, path);
  else if (type == ISEType::sentence)
    reached = UnityToNative::StartSpeechSentence(topicContent, path);
  // Only a host that received the start records this recording: the replies still to come
  // from an earlier one must not be taken for this one's.
  if (reached) m_deviceGeneration = m_generation;
  return reached;
}

void BaiDuVoiceMgr::Stop_IFLY_SDK_SpeechNew() { UnityToNative::StopSpeech(); }

void BaiDuVoiceMgr::Cancel_IFLY_SDK_Speech() {
  // Stored before the host is called, so a report that came back during the call would already
  // find it.
  m_cancelGeneration = m_generation;
  UnityToNative::CancelSpeech();
}

// --- Desktop road ------------------------------------------------------------

void BaiDuVoiceMgr::StartSpeechRecognize2IFly() {
  // The same line is logged for two causes: no microphone, or IsRecord still set, which lasts
  // while the request for the previous recording runs.
  if (engine::Microphone::devices().empty() || IsRecord) {
    core::Log::error("[StartSpeechRecognize2IFly] Microphone Device Length is 0.");
    return;
  }
  m_clipRecord = engine::Microphone::start(kMicrophone, false, RecordLengthSec, RecordFrequency);
  if (!m_clipRecord) return;   // the microphone logged why
  IsRecord = true;
  // Notes which start owns the microphone; the end handler of a request compares this before it
  // clears the recording flag.
  m_recordGeneration = m_generation;
}

void BaiDuVoiceMgr::StopIFlyNew() {
  // No second request is needed: StopSpeechNew has already put a new pending into tcs, and
  // OnRestReply completes whichever one is there when the running request answers.
  if (m_requestGeneration && *m_requestGeneration == m_generation) {
    // A Stop repeated while this recording is evaluated waits for the same answer.
    core::Log::info("[StopIFlyNew] the recording is being evaluated");
    return;
  }
  const int generation = m_generation;
  core::WeakRef<BaiDuVoiceMgr> self(this);
  // The clip is known only once the request is on its way; a reply never comes before that.
  auto clip = std::make_shared<std::shared_ptr<engine::AudioClip>>();
  // With no recording or too little sound the callback runs inside this call, before *clip is
  // assigned, so that failed answer carries no audio.
  if (m_iSEType == ISEType::word) {
    *clip = StopSpeechRecognaize2IFly<WordResponse>(
        [self, generation, clip](const WordResponse* reply) {
          if (BaiDuVoiceMgr* hub = self.get()) hub->OnRestReply(reply, generation, *clip);
        },
        m_iSEType, m_refText);
  } else if (m_iSEType == ISEType::sentence) {
    *clip = StopSpeechRecognaize2IFly<SentenceResponse>(
        [self, generation, clip](const SentenceResponse* reply) {
          if (BaiDuVoiceMgr* hub = self.get()) hub->OnRestReply(reply, generation, *clip);
        },
        m_iSEType, m_refText);
  }
}

// Ends the microphone recording and sends what it holds. The clip is returned once the request has
// been started, null otherwise. Without a recording, or with too few samples, the callback is run
// at once with null; without a callback the recording is simply dropped.
template <class T>
std::shared_ptr<engine::AudioClip> BaiDuVoiceMgr::StopSpeechRecognaize2IFly(std::function<void(const T*)> callback,
                                                                           ISEType type, const std::string& topicContent) {
  if (engine::Microphone::devices().empty() || !IsRecord) {
    core::Log::warning("[StopSpeechRecognaize2IFly] Microphone Device Length is 0.");
    if (callback) callback(nullptr);
    return nullptr;
  }
  if (!callback) {
    IsRecord = false;
    engine::Microphone::end(kMicrophone);
    return nullptr;
  }

  // The write position tells how much of the clip holds sound, so it is read before the recording
  // is ended. It counts samples per channel: two seconds at 16000 Hz give 32000, which makes 32000
  // floats in mono and 64000 in stereo.
  const int position = engine::Microphone::getPosition(kMicrophone);
  const int channels = m_clipRecord ? m_clipRecord->channels() : 1;
  const int frequency = m_clipRecord ? m_clipRecord->frequency() : RecordFrequency;
  std::vector<float> samples(static_cast<std::size_t>(position) * static_cast<std::size_t>(channels));
  // A clip that is missing or cannot be read leaves no samples and then takes the way of a
  // recording that is too short.
  if (!samples.empty() && !(m_clipRecord && m_clipRecord->getData(samples, 0))) samples.clear();
  core::Log::error("sound size is " + std::to_string(samples.size() / 1024) + " kb");
  engine::Microphone::end(kMicrophone);

  if (samples.size() < static_cast<std::size_t>(MinSamples)) {
    // Cleared before the callback, so that a recording started from inside it is not refused.
    IsRecord = false;
    callback(nullptr);
    return nullptr;
  }

  const std::string stamp = stampNow();
  const std::string path = "recording/" + stamp + ".wav";
  std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::create(stamp, position, channels, frequency);
  clip->setData(samples, 0);
  std::vector<std::uint8_t> wav = WavUtility::FromAudioClip(*clip);
  if (m_IsSaveAudio) Utils::PersistenceToLocal(wav, engine::AppEnvironment::persistentDataPath() + "/" + path);

  auto ise = std::make_shared<Ise<T>>(std::move(wav), type, topicContent);
  ise->ConnectSuccess.add(core::Handler<const T*>(std::move(callback)));
  // Both numbers are copied because the members may have moved on when the request ends. They can
  // also differ from each other: a recording opened at 4 and cancelled as too short raises the
  // count to 5, and a further Stop then sends a request numbered 5 for a microphone still marked
  // 4.
  const int requestGeneration = m_generation;
  const int recordGeneration = m_recordGeneration;
  core::WeakRef<BaiDuVoiceMgr> self(this);
  ise->ConnectEnded.add(core::Handler<>([self, requestGeneration, recordGeneration] {
    BaiDuVoiceMgr* hub = self.get();
    if (!hub) return;
    // The mark may belong to a later request by now; an empty one equals no number, so it is left
    // as it is.
    if (hub->m_requestGeneration == requestGeneration) hub->m_requestGeneration.reset();
    // A newer recording on the microphone keeps its flag.
    if (hub->m_recordGeneration == recordGeneration) hub->StopRecognize();
  }));
  // The mark and both handlers are in place before Start(), so even an immediate end would find
  // them and clear up.
  m_requestGeneration = requestGeneration;
  ise->Start();
  clip->setName(path);
  return clip;
}

// The template's body is in this source file, so other sources can link only to the two reply
// types instantiated here.
template std::shared_ptr<engine::AudioClip> BaiDuVoiceMgr::StopSpeechRecognaize2IFly<WordResponse>(
    std::function<void(const WordResponse*)>, ISEType, const std::string&);
template std::shared_ptr<engine::AudioClip> BaiDuVoiceMgr::StopSpeechRecognaize2IFly<SentenceResponse>(
    std::function<void(const SentenceResponse*)>, ISEType, const std::string&);

template <class T>
void BaiDuVoiceMgr::OnRestReply(const T* reply, int generation, const std::shared_ptr<engine::AudioClip>& clip) {
  // A stale reply leaves before finishAnswer; otherwise it would hide the loading screen and stop
  // the time-out of the request that is now waiting.
  if (generation != m_generation) {
    core::Log::info("[BaiDuVoiceMgr] the answer of an earlier recording is ignored");
    return;
  }
  finishAnswer();
  IseResponse result = failedResult(0);
  result.Audio = clip;
  result.Url = CurUrl;
  if (reply) {
    // The two reply types have different members, so a plain if would not compile for either; if
    // constexpr drops the branch that does not fit.
    if constexpr (std::is_same_v<T, WordResponse>) {
      const ReadWord2& w = reply->data.read_word.rec_paper.read_word;
      core::Log::info("[StopSpeechRecognaize2IFly word] is_rejected:" + w.is_rejected + ", total_score" + w.total_score);
      IseScoring::ApplyWord(reply, result, ScoreRules());
    } else {
      const ReadChapter& c = reply->data.read_sentence.rec_paper.read_chapter;
      core::Log::info("[StopSpeechRecognaize2IFly sentence] is_rejected:" + c.is_rejected + ", total_score" +
                      c.total_score);
      IseScoring::ApplySentence(reply, result, ScoreRules());
    }
  }
  if (tcs) tcs->complete(result);
}

// --- Loudness ----------------------------------------------------------------

float BaiDuVoiceMgr::GetVolume() {
  if (!m_clipRecord) return 0;
  // The window ends at the write position; a full clip's position is its length, one past its last sample.
  const int last = std::min(engine::Microphone::getPosition(kMicrophone), m_clipRecord->samples() - 1);
  // The window is 128 samples long with both ends counted. At position 1000 it covers 873 to 1000;
  // in a full clip of 160000 samples, last is 159999 and start 159872. Below position 127 there is
  // not enough sound yet and the loudness is 0.
  const int start = last - 127;
  if (start < 0) return 0;
  std::vector<float> window(128);
  if (!m_clipRecord->getData(window, start)) {
    core::Log::error("[GetVolume] cannot read 128 samples at " + std::to_string(start));
    return 0;
  }
  // Starting at 0 keeps the result from going negative: silence, or a window of negative samples
  // alone, gives 0.
  float peak = 0;
  for (float v : window) peak = std::max(peak, v);
  return peak;
}

void BaiDuVoiceMgr::onUpdate() {
  if (!IsRecord) return;
  // The listeners get the peak of nine frames at a time. After a reset the same frame is measured
  // as the first of the next group, count reaches 9 on the ninth, and the frame after that reports
  // and starts over.
  if (count > 8) {
    if (!SoundVolume.empty()) SoundVolume.invoke(volume);
    volume = 0;
    count = 0;
  }
  volume = std::max(volume, GetVolume());
  ++count;
}
