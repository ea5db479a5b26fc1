#pragma once
// The speech hub: the one entry through which a child's spoken answer is
// recorded and scored. A screen calls StartSpeechNew when the child starts
// speaking and StopSpeechNew when the child has finished; the Stop's
// pending result completes with an IseResponse (score 0 to 100, or -1 when
// the recording was too short or no answer came in time).
//
// Two roads by platform:
//   Android, iOS  the host records and evaluates; the hub starts, stops and
//                 cancels it through UnityToNative and the Social receiver
//                 brings the host's answer back (device scoring rules).
//   desktop       the hub records the default microphone (16 kHz, at most
//                 59 s) and sends the recording to the REST service (Ise).
//
// Every result is tied to its recording by a generation number, bumped at
// every Start and every cancel (too short, time-out, CancelReq). An answer
// that belongs to an older recording is ignored: it completes nothing,
// stops no newer time-out and hides no newer loading panel. The host's
// replies name no recording: one counts as the current recording's when
// no cancel or Start came after the host was started, and (for an answer
// or a loudness report) the host has reported that it records it.
//
// A Start's result completes when the host reports that it records; a
// start the host call never delivered completes it with false at once,
// since nothing else would end that wait.
//
// A Stop repeated for the same recording replaces the pending result (the
// replaced one completes with the cancel result, score -1) and still
// receives the answer; a Start while a Stop waits ends that Stop the same
// way. Every completion hides the loading panel. A scene component on the
// object "BaiDuVoiceMgr", which survives scene loads. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/singleton/MonoSingletion.h"
#include "framework/timers/Timer.h"
#include "platform/core/Multicast.h"
#include "platform/core/Pending.h"
#include "platform/engine/AudioClip.h"
#include "speech/ISEType.h"
#include "speech/IseResponse.h"
#include "speech/IseScoring.h"
#include "speech/SentenceResponse.h"
#include "speech/Tts.h"
#include "speech/WordResponse.h"

class BaiDuVoiceMgr : public MonoSingletion<BaiDuVoiceMgr> {
 public:
  static constexpr double MinSpeechSeconds = 0.5;   // a shorter recording is cancelled (0.5 itself is long enough)
  static constexpr float AnswerTimeOut = 5;         // game seconds a Stop waits for its answer
  static constexpr int RecordFrequency = 16000;
  static constexpr int RecordLengthSec = 59;
  static constexpr int MinSamples = 1024;            // fewer recorded samples are not sent

  using AudioCallback = std::function<void(std::shared_ptr<engine::AudioClip>)>;

  std::string APIKey;                                // synthesis service keys (settings, see TtsConfig); never logged
  std::string SecretKey;
  AudioCallback SpeakFinish;                         // after every synthesis request, with its clip or none
  std::shared_ptr<engine::AudioClip> m_clipRecord;   // the desktop microphone's recording
  bool IsRecord = false;                             // the desktop road records (until its request is over)
  std::shared_ptr<Orn::BaiduAip::Speech::Tts> m_tts; // the synthesis client, made with the hub
  core::Multicast<float> SoundVolume;                // loudness reports for the screens
  int count = 0;                                     // frames since the last desktop loudness report
  float SentencePassScore = 60;
  float WordPassScore = 60;
  float CorrectTips = 60;
  float volume = 0;                                  // loudest peak since the last desktop report
  double time = 0;                                   // real time at which the current recording started
  std::shared_ptr<core::Pending<IseResponse>> tcs;   // what the current Stop returns
  Timer::Ptr TimeOut;                                // the current Stop's time-out; null when none runs
  ISEType m_iSEType = ISEType::word;
  std::string m_refText;                             // the reference text after punctuation cleaning
  bool m_IsSaveAudio = false;
  std::string CurUrl;                                // "Ise/{stamp}.wav" of the last saved device recording
  std::shared_ptr<core::Pending<bool>> tcsStart;     // what the current Start returns, until the host reports

  /// Writes "Voice is start..."; its use is to create the hub early.
  void Init();

  /// Starts a recording of the kind for the reference text; null in the developer test mode (nothing starts).
  std::shared_ptr<core::Pending<bool>> StartSpeechNew(ISEType iSEType, const std::string& refText, bool IsSaveAudio);
  /// Ends the recording; completes with the scored answer, a failure result, or -1 (too short, time-out).
  std::shared_ptr<core::Pending<IseResponse>> StopSpeechNew();
  /// Cancels the running time-out; nothing when none runs.
  void StopTimeOut();
  /// Ends the current request: toast `value`, no time-out, the host's recording dropped, result -1.
  void CancelReq(const std::string& value);

  /// Speaks `content` through the synthesis service, with the local cache of spoken texts.
  void StartSpeak(const std::string& content, AudioCallback callback,
                  Orn::BaiduAip::Speech::Tts::Pronouncer pronouncer);

  /// The peak (largest value, not magnitude) of the last 128 microphone samples, the window ending at the write
  /// position or at the clip's last sample when it is full; 0 while fewer than 127 are written.
  float GetVolume();
  /// The scoring thresholds as the scoring rules take them.
  IseScoreRules ScoreRules() const { return IseScoreRules{WordPassScore, SentencePassScore, CorrectTips}; }
  /// The word mark-up of a REST sentence reply (and its MinScore).
  std::string AnalysResult(const SentenceResponse& sentence, int& MinScore) const;

  // Desktop road
  void StartSpeechRecognize2IFly();                  // starts the microphone unless there is none or it records
  void StopIFlyNew();                                // ends the recording and sends it for the current kind
  /// Ends the microphone and sends at least 1024 samples as WAV to the REST service; the returned clip is
  /// named with the recording's relative path. `callback` hears the reply, or null at once when nothing is sent.
  template <class T>
  std::shared_ptr<engine::AudioClip> StopSpeechRecognaize2IFly(std::function<void(const T*)> callback, ISEType type,
                                                               const std::string& topicContent);
  void StopRecognize() { IsRecord = false; }         // the request is over: the microphone may record again

  // Device road
  /// Asks the host to record; false when the host call failed (a kind the host does not record is not a failure).
  bool Start_IFLY_SDK_Speech(const std::string& topicContent, ISEType type, bool IsSaveAudio);
  void Stop_IFLY_SDK_SpeechNew();
  void Stop_IFLY_SDK_Speech() { Stop_IFLY_SDK_SpeechNew(); }
  void Cancel_IFLY_SDK_Speech();

  /// Whether a host report about a recording (its start, an error) can be for the recording in hand: the host
  /// was started for it and nothing was cancelled or started since.
  bool IsDeviceReplyCurrent() const { return m_deviceGeneration == m_generation; }
  /// The host reported that it records the recording in hand (its iseStart).
  void DeviceStarted() { m_deviceStartedGeneration = m_generation; }
  /// Whether a host answer or loudness report is for the recording in hand. The host reports the start of a
  /// recording before anything else about it, so what comes before that start is about an earlier one.
  bool IsDeviceAnswerCurrent() const { return IsDeviceReplyCurrent() && m_deviceStartedGeneration == m_generation; }
  /// Whether the host's report of a dropped recording follows the hub's latest cancel (nothing started since).
  bool IsDeviceCancelCurrent() const { return m_cancelGeneration == m_generation; }

  // Earlier entries still called by the follow-read screens; both do nothing.
  using ResultCallback = std::function<void(bool, float, std::string)>;
  void StartSpeech(ISEType, const std::string&, bool) {}
  std::shared_ptr<engine::AudioClip> StopSpeech(ResultCallback, ISEType, const std::string&) { return nullptr; }

 protected:
  void onAwake() override;
  void onUpdate() override;                          // desktop loudness reports

 private:
  /// A result with Result false, the given score and the reference text.
  IseResponse failedResult(float score) const;
  /// Completes a Stop's pending result that is still open with the cancel result (score -1).
  void supersede(const std::shared_ptr<core::Pending<IseResponse>>& pending) const;
  /// The REST reply (or none) of the recording of `generation`: scored and handed to tcs unless stale.
  template <class T>
  void OnRestReply(const T* reply, int generation, const std::shared_ptr<engine::AudioClip>& clip);
  /// Ends the loading panel's and time-out's part in a completed answer.
  void finishAnswer();

  int m_generation = 0;
  int m_deviceGeneration = -1;                       // generation of the last host start
  int m_deviceStartedGeneration = -1;                // generation of the host's last report that it records
  int m_cancelGeneration = -1;                       // generation of the last host cancel
  int m_recordGeneration = -1;                       // generation whose microphone recording IsRecord stands for
  std::optional<int> m_requestGeneration;            // generation of the REST request in flight
};

extern template std::shared_ptr<engine::AudioClip> BaiDuVoiceMgr::StopSpeechRecognaize2IFly<WordResponse>(
    std::function<void(const WordResponse*)>, ISEType, const std::string&);
extern template std::shared_ptr<engine::AudioClip> BaiDuVoiceMgr::StopSpeechRecognaize2IFly<SentenceResponse>(
    std::function<void(const SentenceResponse*)>, ISEType, const std::string&);
