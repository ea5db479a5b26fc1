// The device speech SDK binding against the desktop's stub SDK: the
// parameters IFlyVoice sets, the listeners' logs, toasts and callbacks
// (called by the SDK on its threads, always handled on the main thread),
// the dictation text put together from its results, what happens without
// SDK objects, and the dictation loop of VoiceMgr.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/ui/TovikString.h"
#include "platform/core/Dispatcher.h"
#include "platform/engine/AppEnvironment.h"
#include "speech/IseConfig.h"
#include "speech/sdk/DataWord.h"
#include "speech/sdk/IFlyVoice.h"
#include "speech/sdk/StubSpeechSdk.h"
#include "speech/sdk/VoiceMgr.h"
#include "SpeechHubFixture.h"

namespace {

using speechsdk::DictationEvent;

// Builds one dictation result as JSON, with a separate entry holding a single candidate for each
// text. For example, words({"hello", "world"}, false) gives two entries and "ls":false. The texts
// are pasted in unescaped, so a quote or backslash in one would make the JSON unreadable.
std::string words(const std::vector<std::string>& texts, bool last) {
  std::string json = R"({"sn":1,"ls":)";
  json += last ? "true" : "false";
  json += R"(,"bg":0,"ed":0,"ws":[)";
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i) json += ",";
    json += R"({"bg":0,"cw":[{"sc":0.0,"w":")" + texts[i] + R"("}]})";
  }
  json += "]}";
  return json;
}

// Holds the stub SDK that the tests script and inspect. The SDK objects are not created in SetUp,
// so a test can run without them or change the stub first.
class SpeechSdkTest : public speech_test::SpeechHubTest {
 protected:
  void SetUp() override {
    SpeechHubTest::SetUp();
    // Configured after the base fixture is ready. The .invalid top-level domain is reserved and
    // never resolves, so this address reaches no real host.
    IseConfig::Configure("https://ise.invalid", "5a1b2c3d", "0123456789abcdef0123456789abcdef");
  }

  // Hands the stub to IFlyVoice and waits, so that whatever initialisation posts has run before
  // the test scripts a dictation or counts callbacks.
  void install() {
    IFlyVoice::CreateSdkObjects(sdk);
    settle();
  }
  /// Frames until every SDK thread has ended and what it posted has run.
  void settle() {
    // Both conditions are needed: a thread may have ended while its last callback still waits in
    // the queue. A failed ASSERT leaves just this helper, so the calling test would still go on.
    ASSERT_TRUE(eng().runUntil([] {
      return core::Dispatcher::main().outstandingWork() == 0 && !core::Dispatcher::main().hasQueued();
    }));
    // One more frame with an empty queue, for work the last callbacks left to the next update.
    frames(1);
  }
  /// The toasts shown over the next `seconds`, in order (each shows for one second).
  std::vector<std::string> toastsOver(double seconds) {
    std::vector<std::string> seen;
    // Counts 30 frames to the second, so 4 seconds is 120 passes.
    for (int i = 0; i < static_cast<int>(seconds * 30); ++i) {
      for (const std::string& t : toasts())
        if (seen.empty() || seen.back() != t) seen.push_back(t);
      frames(1);
    }
    return seen;
  }

  // Shared with IFlyVoice after install(), so the test keeps its own handle for queueing events
  // and reading what was set.
  std::shared_ptr<speechsdk::StubSpeechSdk> sdk = std::make_shared<speechsdk::StubSpeechSdk>();
  // Taken when the fixture is built, on the thread that also runs the test body and the frames.
  const std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(SpeechSdkTest, WithoutSdkObjectsNothingStartsAndSynthesisLogsTheMissingSynthesiser) {
  EXPECT_FALSE(IFlyVoice::inited());
  EXPECT_FALSE(IFlyVoice::isListening());
  // Stopping and starting with no recogniser must simply return. The empty address below shows
  // that the refused start left no recording behind.
  IFlyVoice::stopRecognize();
  IFlyVoice::startRecognize("aaa", 1500, 5000, "mandarin");
  EXPECT_EQ(IFlyVoice::recordUrl(), "");
  IFlyVoice::initIFlyVoice();   // start-up's call makes nothing
  EXPECT_EQ(IFlyVoice::mIat(), nullptr);
  TovikString::speak("你好", "xiaoyan");
  EXPECT_TRUE(log.contains("mTts=null"));
}

TEST_F(SpeechSdkTest, DictationJoinsEveryCandidateAndReportsOnTheMainThread) {
  install();
  std::vector<std::string> updates;
  std::vector<std::thread::id> threads;
  std::vector<std::pair<std::string, std::string>> completions;
  // The handlers note their thread as well as the text, because the stub raises its events on
  // another thread and the callbacks have to be moved to the main one.
  IFlyVoice::UpdateWord().add([&](const std::string& text) {
    updates.push_back(text);
    threads.push_back(std::this_thread::get_id());
  });
  IFlyVoice::onComplete().add([&](const std::string& url, const std::string& text) {
    completions.emplace_back(url, text);
    threads.push_back(std::this_thread::get_id());
  });
  // The script is queued before the start that plays it. The last result has two candidates in one
  // entry and lacks most keys, so it checks joining and missing keys together; its end comes from
  // the event's flag, not from the JSON.
  sdk->queueDictation({DictationEvent::begin(), DictationEvent::volume(7),
                       DictationEvent::result(words({"hello", "world"}, false), false), DictationEvent::end(),
                       DictationEvent::result(R"({"ws":[{"cw":[{"w":"!"},{"w":"?"}]}]})", true)});

  IFlyVoice::startRecognize("aaa", 1500, 5000, "en_us");
  settle();

  // Each update carries the whole text so far, not just the new piece: "helloworld" first, then
  // "!" and "?" added behind it.
  EXPECT_EQ(updates, (std::vector<std::string>{"helloworld", "helloworld!?"}));
  ASSERT_EQ(completions.size(), 1u);
  // The reported address is relative, while the path given to the recogniser is absolute under the
  // persistent data folder.
  EXPECT_EQ(completions[0].first, "recording/aaa.wav");
  EXPECT_EQ(completions[0].second, "helloworld!?");
  EXPECT_EQ(IFlyVoice::mRecognizerListener()->resultString, "helloworld!?");
  // Three ids are expected here, two from the updates and one from the completion.
  for (std::thread::id id : threads) EXPECT_EQ(id, mainThread);
  EXPECT_TRUE(log.contains("onVolumeChanged---->7"));
  EXPECT_TRUE(log.contains(words({"hello", "world"}, false)));
  EXPECT_TRUE(log.contains("IFlyVoice.onComplete 1 "));
  // Beginning, end and final text show a toast; the volume event and the partial text do not.
  // Three toasts of one second fit in the four seconds watched.
  EXPECT_EQ(toastsOver(4), (std::vector<std::string>{"开始说话", "结束说话", "helloworld!?"}));
}

// The second dictation yields no readable text, so its completion must carry an empty string.
// Getting "one" again would mean that the text of the first was not cleared.
TEST_F(SpeechSdkTest, ANewSpeechStartsANewTextAndAnUnreadableResultStillEndsTheDictation) {
  install();
  std::vector<std::string> completions;
  IFlyVoice::onComplete().add([&](const std::string&, const std::string& text) { completions.push_back(text); });
  sdk->queueDictation({DictationEvent::begin(), DictationEvent::result(words({"one"}, true), true)});
  // The unreadable result is not the last one, so the dictation has to survive it and end on the
  // empty last event that follows.
  sdk->queueDictation({DictationEvent::begin(), DictationEvent::result("not json", false),
                       DictationEvent::noResult(true)});
  IFlyVoice::startRecognize("", 1000, 5000, "en_us");
  settle();
  IFlyVoice::startRecognize("", 1000, 5000, "en_us");
  settle();
  EXPECT_EQ(completions, (std::vector<std::string>{"one", ""}));
  EXPECT_TRUE(log.containsPart("[IFlyVoice] dictation result not read"));
  EXPECT_EQ(IFlyVoice::recordUrl(), "");   // no file name: no audio file, no address
}

TEST_F(SpeechSdkTest, DictationParametersByLanguage) {
  install();
  const std::string data = engine::AppEnvironment::persistentDataPath();
  struct Case {
    std::string language;
    // Pairs in a vector rather than a map, because the order in which the parameters are set is
    // checked too.
    std::vector<std::pair<std::string, std::string>> expected;
  };
  // With 1500 and 5000 passed in, the first becomes vad_eos and the second vad_bos. English also
  // sets domain and nunum; "mandarin" is sent as zh_cn without those two.
  const std::vector<Case> cases = {
      {"en_us",
       {{"params", "ent=sms-en16k"}, {"engine_type", "cloud"}, {"result_type", "json"}, {"language", "en_us"},
        {"accent", "mandarin"}, {"domain", "iat"}, {"nunum", "0"}, {"vad_bos", "5000"}, {"vad_eos", "1500"},
        {"asr_ptt", "0"}, {"sample_rate", "16000"}, {"audio_format", "wav"},
        {"asr_audio_path", data + "/recording/aaa.wav"}}},
      {"mandarin",
       {{"params", "ent=sms-en16k"}, {"engine_type", "cloud"}, {"result_type", "json"}, {"language", "zh_cn"},
        {"accent", "mandarin"}, {"vad_bos", "5000"}, {"vad_eos", "1500"}, {"asr_ptt", "0"},
        {"sample_rate", "16000"}, {"audio_format", "wav"}, {"asr_audio_path", data + "/recording/aaa.wav"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    // A new stub for each language, so that no parameter of the previous case is left in the map
    // or the order list.
    auto fresh = std::make_shared<speechsdk::StubSpeechSdk>();
    IFlyVoice::CreateSdkObjects(fresh);
    IFlyVoice::startRecognize("aaa", 1500, 5000, c.language);
    std::vector<std::string> keys;
    for (const auto& [key, value] : c.expected) {
      keys.push_back(key);
      EXPECT_EQ(fresh->recognizerParameters().at(key), value) << key;
    }
    // Comparing the complete key list also catches a parameter that was set but not expected,
    // which the value checks above would miss.
    EXPECT_EQ(fresh->recognizerParameterOrder(), keys);
    EXPECT_EQ(IFlyVoice::recordUrl(), "recording/aaa.wav");
    settle();
  }
}

// Code 10118 has a message of its own, while 20001 falls back to the general text with the number
// in it.
TEST_F(SpeechSdkTest, DictationErrorsAndRefusedStartsAreShownAndLogged) {
  install();
  sdk->queueDictation({DictationEvent::error(10118)});
  sdk->queueDictation({DictationEvent::error(20001)});
  IFlyVoice::startRecognize("a", 1000, 5000, "en_us");
  settle();
  IFlyVoice::startRecognize("b", 1000, 5000, "en_us");
  settle();
  EXPECT_EQ(toastsOver(3), (std::vector<std::string>{"未检测到语音内容", "onError Code：20001"}));

  // A start refused by the SDK is logged inside startRecognize itself, so no settle() is needed
  // before the check.
  sdk->startListeningResult = 21002;
  IFlyVoice::startRecognize("c", 1000, 5000, "en_us");
  EXPECT_TRUE(log.contains("听写失败,错误码：21002"));
}

TEST_F(SpeechSdkTest, ListeningLastsUntilStopped) {
  install();
  // The script halts at waitForStop until the recogniser is told to stop; the end and the result
  // come after that.
  sdk->queueDictation({DictationEvent::begin(), DictationEvent::waitForStop(), DictationEvent::end(),
                       DictationEvent::result(words({"hi"}, true), true)});
  std::string finished;
  IFlyVoice::onComplete().add([&](const std::string&, const std::string& text) { finished = text; });
  IFlyVoice::startRecognize("x", 1000, 5000, "en_us");
  // A few frames instead of settle(), which would wait for a thread that cannot end before the
  // stop.
  frames(3);
  EXPECT_TRUE(IFlyVoice::isListening());
  IFlyVoice::stopRecognize();
  // Listening is over as soon as the stop is asked for, yet the result still arrives afterwards
  // and completes the dictation.
  EXPECT_FALSE(IFlyVoice::isListening());
  settle();
  EXPECT_EQ(finished, "hi");
  EXPECT_EQ(sdk->stopListeningCalls(), 1);
}

TEST_F(SpeechSdkTest, SynthesisSetsItsParametersAndReportsItsEndOnTheMainThread) {
  install();
  std::vector<bool> ends;
  std::thread::id endThread;
  IFlyVoice::playSoundComplete().add([&](bool ok) {
    ends.push_back(ok);
    endThread = std::this_thread::get_id();
  });

  TovikString::speak("祝您工作顺利", "xiaoqiang");   // forwards to IFlyVoice.startSpeaking
  settle();
  EXPECT_EQ(sdk->spokenTexts(), (std::vector<std::string>{"祝您工作顺利"}));
  EXPECT_EQ(sdk->synthesizerParameterOrder(),
            (std::vector<std::string>{"params", "engine_type", "voice_name", "speed", "pitch", "volume",
                                      "stream_type", "request_audio_focus", "audio_format", "tts_audio_path"}));
  EXPECT_EQ(sdk->synthesizerParameters().at("voice_name"), "xiaoqiang");
  EXPECT_EQ(sdk->synthesizerParameters().at("tts_audio_path"), sdk->externalStorageDirectory() + "/msc/tts.wav");
  EXPECT_EQ(ends, (std::vector<bool>{true}));
  EXPECT_EQ(endThread, mainThread);
  EXPECT_TRUE(log.contains("开始播放"));
  EXPECT_TRUE(log.contains("缓冲进度为100%，播放进度为0%"));
  EXPECT_TRUE(log.contains("缓冲进度为100%，播放进度为100%"));
  EXPECT_TRUE(log.contains("播放完成"));
  EXPECT_TRUE(toasts().empty());   // the synthesiser's tips are log lines only

  // An error during speech arrives through the end callback as false, whereas the refused start
  // further down shows up as a log line straight away.
  sdk->speakErrorCode = 20001;
  IFlyVoice::startSpeaking("x", "xiaoyan");
  settle();
  EXPECT_EQ(ends, (std::vector<bool>{true, false}));
  EXPECT_TRUE(log.contains("播放失败"));

  sdk->startSpeakingResult = 21001;
  IFlyVoice::startSpeaking("y", "xiaoyan");
  EXPECT_TRUE(log.contains("SpeakFailed,ErrorCode21001"));
}

TEST_F(SpeechSdkTest, AFailedInitialisationShowsANativeToast) {
  // Must be set before install(), since that is where the SDK objects are initialised. The vector
  // below is two copies of the text: the message is expected twice.
  sdk->initCode = 21001;
  install();
  EXPECT_EQ(sdk->nativeToasts(), (std::vector<std::string>(2, "初始化失败,错误码：21001")));
  EXPECT_TRUE(toasts().empty());
}

TEST_F(SpeechSdkTest, VoiceMgrDictatesInALoopUntilStoppedForGood) {
  // The recording is named after the current time, so the clock is fixed to make the file name
  // predictable.
  engine::WallClock::pinNow(speech_test::kNow);
  install();
  // Three dictations are queued although the loop should use two; the third is left for the
  // restart at the end.
  for (const char* word : {"one", "two", "three"})
    sdk->queueDictation({DictationEvent::begin(), DictationEvent::result(words({word}, true), true)});
  VoiceMgr& mgr = VoiceMgr::Instance();
  std::vector<std::string> steps;
  int completes = 0;
  // Stops the loop from inside the second step's callback, the point at which the next dictation
  // would otherwise be started.
  mgr.StepComplete = [&](const std::string& text) {
    steps.push_back(text);
    if (steps.size() == 2) VoiceMgr::Instance().CircleStopTalk();
  };
  mgr.Complete = [&] { ++completes; };

  mgr.CircleStartTalk();
  EXPECT_EQ(sdk->recognizerParameters().at("language"), "en_us");
  EXPECT_EQ(sdk->recognizerParameters().at("vad_eos"), "1000");
  EXPECT_EQ(sdk->recognizerParameters().at("vad_bos"), "5000");
  EXPECT_EQ(IFlyVoice::recordUrl(), "recording/" + speech_test::kStamp + ".wav");
  // Settling twice gives a dictation begun in the last frame of the first wait time to finish, so
  // one too many would show in the counts.
  settle();
  settle();
  EXPECT_EQ(steps, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(sdk->dictationsStarted(), 2);

  // Stopped for good: a new start dictates once and does not go on.
  mgr.StepComplete = [&](const std::string& text) { steps.push_back(text); };
  mgr.CircleStartTalk();
  settle();
  settle();
  EXPECT_EQ(steps, (std::vector<std::string>{"one", "two", "three"}));
  // Two from the loop and one from the restart; a fourth would mean that the loop had resumed.
  EXPECT_EQ(sdk->dictationsStarted(), 3);
}

// Missing keys are accepted, even a completely empty entry, which still counts towards the size
// but adds no text. A key of the wrong type or cut-off JSON throws instead.
TEST(DataWordTest, ReadsTheWordsAndKeepsDefaultsForMissingKeys) {
  DataWord word = DataWord::Parse(R"({"sn":2,"ls":true,"ws":[{"bg":3,"cw":[{"sc":0.5,"w":"a"},{"w":"b"}]},{}]})");
  EXPECT_EQ(word.sn, 2);
  EXPECT_TRUE(word.ls);
  ASSERT_EQ(word.ws.size(), 2u);
  EXPECT_EQ(word.ws[0].cw.size(), 2u);
  EXPECT_EQ(word.Text(), "ab");
  EXPECT_THROW(DataWord::Parse(R"({"ws":"x"})"), std::exception);
  EXPECT_THROW(DataWord::Parse("{"), std::exception);
}

}  // namespace
