// The speech hub on the desktop road: it records the microphone itself and
// sends the recording to the evaluation service (here on loopback). The
// too-short rule leaves the microphone running, short recordings are not
// sent, answers of earlier recordings are ignored, and the screens hear
// the loudest sample of every nine frames, also once the recording is full.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/AppEnvironment.h"
#include "speech/SpeechHubFixture.h"

namespace {

using namespace speech_test;
using namespace std::chrono_literals;

using HubDesktopTest = DesktopSpeechTest;

// Here the result sits under data instead of xml_result, and total_score is already on the scale
// of 100: "73.5" is expected as 73.5, without the factor 20 of the device replies.
const std::string kRestWord =
    R"({"sid":"ise1","code":"0","data":{"read_word":{"rec_paper":{"read_word":)"
    R"({"is_rejected":"false","total_score":"73.5","content":"apple"}}}}})";
const std::string kRestSentence =
    R"({"data":{"read_sentence":{"rec_paper":{"read_chapter":{"is_rejected":"false","total_score":"82",)"
    R"("content":"I like it","sentence":{"word":[{"index":"0","total_score":"90"},)"
    R"({"index":"1","total_score":"50"},{"index":"2","total_score":"80"}]}}}}}})";

/// Waits (stepping frames, or in real time while the request is out) until the pending result completes.
bool waitFor(engine::Engine& eng, const std::shared_ptr<core::Pending<IseResponse>>& pending) {
  // Bounded by 100000 frames and 20 s, so a reply that never comes makes the caller's ASSERT fail
  // instead of hanging the run.
  return eng.runUntil([&] { return pending->isDone(); }, 100000, 20s);
}

TEST_F(HubDesktopTest, TheRecordingIsSentAndTheReplyScoredByTheRestRules) {
  struct Case {
    ISEType type;
    std::string reply;
    bool result;
    float score;
    std::string resultTxt;
  };
  const Case cases[] = {
      {ISEType::word, kRestWord, true, 73.5f, ""},
      {ISEType::sentence, kRestSentence, true, 82, "I [color=#FF3300]like[/color] it "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    server.reply("POST", kPath, 200, c.reply);
    auto started = hub().StartSpeechNew(c.type, "apple!", true);
    ASSERT_TRUE(started->isDone()) << "the microphone starts at once";
    EXPECT_TRUE(hub().IsRecord);
    speak(0.1);
    auto pending = hub().StopSpeechNew();
    EXPECT_TRUE(panelShown());
    ASSERT_TRUE(waitFor(eng(), pending));

    const IseResponse r = pending->value();
    EXPECT_EQ(r.Result, c.result);
    EXPECT_FLOAT_EQ(r.Score, c.score);
    EXPECT_EQ(r.RefTxt, "apple ");
    EXPECT_EQ(r.ResultTxt, c.resultTxt);
    const std::string path = "recording/" + kStamp + ".wav";
    ASSERT_NE(r.Audio, nullptr);
    EXPECT_EQ(r.Audio->samples(), 1600);
    EXPECT_EQ(r.GetUrl(), path);
    EXPECT_TRUE(std::filesystem::exists(engine::AppEnvironment::persistentDataPath() + "/" + path));
    EXPECT_FALSE(hub().IsRecord) << "cleared once the request is over";

    frames(200);
    EXPECT_FALSE(panelShown());
    EXPECT_FALSE(log.contains("语音识别超时"));
    // Both cases save under the same path, because the stamp is the same; without the removal the
    // second existence check could pass on the first case's file.
    std::filesystem::remove(engine::AppEnvironment::persistentDataPath() + "/" + path);
  }
  EXPECT_EQ(server.requestCount(kPath), 2u);
  EXPECT_EQ(initComplete, 2);
}

TEST_F(HubDesktopTest, ATooShortStopLeavesTheMicrophoneRecording) {
  server.reply("POST", kPath, 200, kRestWord);
  hub().StartSpeechNew(ISEType::word, "apple", false);
  // One frame of 0.05 s is all that lies between Start and Stop, which the too-short rule answers
  // with -1 at once.
  eng().frame(0.05);
  auto pending = hub().StopSpeechNew();
  ASSERT_TRUE(pending->isDone());
  EXPECT_FLOAT_EQ(pending->value().Score, -1);
  frames(1);
  EXPECT_TRUE(toastShown("语音时间太短"));
  EXPECT_TRUE(hub().IsRecord);
  EXPECT_TRUE(engine::Microphone::isRecording(""));

  // The next Start records nothing new; the next Stop sends the recording running since the first Start.
  hub().StartSpeechNew(ISEType::word, "apple", false);
  // The same line as without any device: a Start that finds the microphone still recording logs it
  // as well and leaves the running clip alone.
  EXPECT_TRUE(log.contains("[StartSpeechRecognize2IFly] Microphone Device Length is 0."));
  speak(0.05);
  pending = hub().StopSpeechNew();
  ASSERT_TRUE(waitFor(eng(), pending));
  ASSERT_NE(pending->value().Audio, nullptr);
  // Both stretches of speech and the frames in between.
  EXPECT_EQ(pending->value().Audio->samples(), static_cast<int>((0.05 + 1.0 / 30 + 0.05) * 16000));
  EXPECT_FLOAT_EQ(pending->value().Score, 73.5f);
  frames(60);
  EXPECT_FALSE(panelShown());
}

TEST_F(HubDesktopTest, FewerThan1024SamplesAreNotSentAndScoreZero) {
  server.reply("POST", kPath, 200, kRestWord);
  for (int samples : {1023, 1024}) {
    SCOPED_TRACE(samples);
    const std::size_t before = server.requestCount(kPath);
    hub().StartSpeechNew(ISEType::word, "apple", true);
    // The extra half sample keeps rounding in the division from losing a whole one: 1023.5 / 16000
    // s still gives 1023 samples.
    speak((samples + 0.5) / 16000);
    auto pending = hub().StopSpeechNew();
    if (samples == 1023) {
      ASSERT_TRUE(pending->isDone()) << "nothing to wait for";
      EXPECT_FALSE(pending->value().Result);
      EXPECT_FLOAT_EQ(pending->value().Score, 0);
      EXPECT_EQ(pending->value().RefTxt, "apple");
      EXPECT_EQ(pending->value().Audio, nullptr);
      // The logged size fits the sample count divided by 1024 in whole numbers: 1023 gives 0, 1024
      // gives 1.
      EXPECT_TRUE(log.contains("sound size is 0 kb"));
      EXPECT_FALSE(hub().IsRecord) << "the next Start records again";
      frames(60);
      EXPECT_FALSE(panelShown());
      EXPECT_EQ(server.requestCount(kPath), before);
    } else {
      ASSERT_TRUE(waitFor(eng(), pending));
      EXPECT_EQ(server.requestCount(kPath), before + 1);
      EXPECT_TRUE(log.contains("sound size is 1 kb"));
    }
  }
  EXPECT_FALSE(log.contains("[StartSpeechRecognize2IFly] Microphone Device Length is 0."));
}

TEST_F(HubDesktopTest, WithoutAMicrophoneTheStopScoresZeroAtOnce) {
  engine::Microphone::removeAllDevices();
  auto started = hub().StartSpeechNew(ISEType::word, "apple", false);
  EXPECT_TRUE(started->isDone());
  EXPECT_TRUE(log.contains("[StartSpeechRecognize2IFly] Microphone Device Length is 0."));
  // A full second, so that the 0 below comes from the lack of a device and not from the too-short
  // rule, which would give -1.
  frames(30);
  auto pending = hub().StopSpeechNew();
  ASSERT_TRUE(pending->isDone());
  EXPECT_FLOAT_EQ(pending->value().Score, 0);
  EXPECT_EQ(pending->value().RefTxt, "apple");
  // Compared as a whole: the Stop logs one warning, and the Start's similar line is not at this
  // level.
  EXPECT_EQ(log.texts(core::LogLevel::Warning),
            std::vector<std::string>{"[StopSpeechRecognaize2IFly] Microphone Device Length is 0."});
  frames(60);
  EXPECT_FALSE(panelShown());
  EXPECT_EQ(server.requestCount(kPath), 0u);
}

TEST_F(HubDesktopTest, AReplyAfterTheTimeOutIsIgnoredButFreesTheMicrophone) {
  // The delay runs in real time while the time-out counts game time, so the frames below can reach
  // the time-out before the reply arrives.
  server.reply("POST", kPath, 200, kRestWord, {}, 1500ms);
  hub().StartSpeechNew(ISEType::word, "apple", false);
  speak(0.1);
  auto pending = hub().StopSpeechNew();
  frames(160);   // 5.3 s of game time, far less of real time
  ASSERT_TRUE(pending->isDone());
  EXPECT_FLOAT_EQ(pending->value().Score, -1);
  EXPECT_TRUE(hub().IsRecord) << "the request is still out";
  EXPECT_FALSE(panelShown());

  ASSERT_TRUE(eng().runUntil([&] { return log.contains("[BaiDuVoiceMgr] the answer of an earlier recording is ignored"); },
                             100000, 20s));
  EXPECT_FLOAT_EQ(pending->value().Score, -1);
  // Freed by the late reply, not by the time-out: until the request ends, a new Start would find
  // the microphone taken.
  EXPECT_FALSE(hub().IsRecord);
  hub().StartSpeechNew(ISEType::word, "pear", false);
  EXPECT_TRUE(hub().IsRecord);
  EXPECT_FALSE(log.contains("[StartSpeechRecognize2IFly] Microphone Device Length is 0."));
}

TEST_F(HubDesktopTest, ARepeatedStopWaitsForTheSameRequest) {
  // Keeps the request out long enough for both Stops to fall within it.
  server.reply("POST", kPath, 200, kRestWord, {}, 200ms);
  hub().StartSpeechNew(ISEType::word, "apple", false);
  speak(0.1);
  auto first = hub().StopSpeechNew();
  auto second = hub().StopSpeechNew();
  ASSERT_TRUE(first->isDone());
  EXPECT_FLOAT_EQ(first->value().Score, -1);
  ASSERT_TRUE(waitFor(eng(), second));
  EXPECT_FLOAT_EQ(second->value().Score, 73.5f);
  // The second Stop sent nothing: it took over the answer to the first one's request, and the
  // first ended with -1.
  EXPECT_EQ(server.requestCount(kPath), 1u);
}

TEST_F(HubDesktopTest, TheScreensHearTheLoudestSampleOfEveryNineFrames) {
  // Each frame of speech at one level: frame k (from 1) is k x 0.07, folded back below 1.
  auto level = [](int frame) { return static_cast<float>(std::fmod(frame * 0.07, 0.95)); };
  std::vector<float> samples;
  for (int k = 1; k <= 40; ++k) {
    const int end = k * 16000 / 30;
    // resize() fills only the added samples, so earlier frames keep their level. Frame 1 covers
    // samples 0 to 532, frame 2 covers 533 to 1065.
    samples.resize(static_cast<std::size_t>(end), level(k));
  }
  mic->push(samples);
  std::vector<std::pair<int, float>> heard;
  hub().SoundVolume.add(core::Handler<float>([&](float v) { heard.emplace_back(engine::Time::frameCount(), v); }));

  const int first = engine::Time::frameCount() + 1;
  hub().StartSpeechNew(ISEType::word, "apple", false);
  // The fourth report falls in frame first + 36, which is the 37th.
  frames(37);

  std::vector<std::pair<int, float>> expected;
  for (int report = 1; report <= 4; ++report) {
    float loudest = 0;
    // The loudest sample need not be the last: frames 10 to 18 peak at frame 13 with 0.91 and end
    // at 0.31, so a report that read only the newest samples would fail here.
    for (int k = 9 * (report - 1) + 1; k <= 9 * report; ++k) loudest = std::max(loudest, level(k));
    // A report comes one frame after its nine: frames 1 to 9 are heard in the tenth, first + 9, as
    // 0.63.
    expected.emplace_back(first + 9 * report, loudest);
  }
  EXPECT_EQ(heard, expected);
}

TEST_F(HubDesktopTest, AFullRecordingReadsItsLoudnessFromItsLastSamples) {
  const std::size_t length = static_cast<std::size_t>(BaiDuVoiceMgr::RecordLengthSec) * BaiDuVoiceMgr::RecordFrequency;
  // Three levels tell the windows apart: 0.9 would mean a sample too many, 0.25 that the 0.5 at
  // the window's start was missed.
  std::vector<float> samples(length, 0.25f);
  samples[length - 129] = 0.9f;   // just before the last 128 samples
  samples[length - 128] = 0.5f;   // the first of them
  mic->push(samples);
  std::vector<float> heard;
  hub().SoundVolume.add(core::Handler<float>([&](float v) { heard.push_back(v); }));

  hub().StartSpeechNew(ISEType::word, "apple", false);
  eng().frame(BaiDuVoiceMgr::RecordLengthSec + 1.0);   // the clip fills and the microphone stops at its end
  frames(20);
  ASSERT_EQ(engine::Microphone::getPosition(""), static_cast<int>(length));
  EXPECT_FLOAT_EQ(hub().GetVolume(), 0.5f);
  // The expected list takes its size from heard, so this checks values alone; the count is checked
  // next, since an empty list would pass here.
  EXPECT_EQ(heard, std::vector<float>(heard.size(), 0.5f));
  EXPECT_GE(heard.size(), 2u);
  EXPECT_FALSE(log.containsPart("[GetVolume]")) << "no failing read, frame after frame";
}

}  // namespace
