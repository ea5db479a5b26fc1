// The speech hub on the phone road, against a scripted host: the too-short
// rule, the 5-second time-out, answers of earlier recordings, a repeated
// Stop, the loading panel on every ending, a start the host never
// received, and the developer test mode.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/startup/StartupUI.h"
#include "platform/engine/AppEnvironment.h"
#include "speech/SpeechHubFixture.h"

namespace {

using namespace speech_test;

using HubDeviceTest = DeviceSpeechTest;

void expectCancelled(const std::shared_ptr<core::Pending<IseResponse>>& pending, const std::string& refTxt) {
  ASSERT_TRUE(pending->isDone());
  const IseResponse r = pending->value();
  EXPECT_FALSE(r.Result);
  EXPECT_FLOAT_EQ(r.Score, -1);
  EXPECT_EQ(r.RefTxt, refTxt);
  EXPECT_EQ(r.ResultTxt, "");
  EXPECT_EQ(r.Url, "");
}

TEST_F(HubDeviceTest, StartHandsTheHostTheCleanedTextAndWhereToSave) {
  auto started = hub().StartSpeechNew(ISEType::sentence, "Hello, world!", true);
  ASSERT_EQ(host().calls().size(), 1u);
  const auto& args = host().calls()[0].args;
  ASSERT_EQ(args.size(), 11u);
  EXPECT_EQ(std::get<std::string>(args[2]), "[content]\nHello, world \n") << "the comma stays, the mark becomes a space";
  const std::string url = "Ise/" + kStamp + ".wav";
  EXPECT_EQ(std::get<std::string>(args[10]), engine::AppEnvironment::persistentDataPath() + "/" + url);
  EXPECT_EQ(hub().CurUrl, url);
  EXPECT_TRUE(log.contains("Start_IFLY_SDK_Speech:" + engine::AppEnvironment::persistentDataPath() + "/" + url));

  // Not saved: no path, and CurUrl keeps the last saved recording's.
  hub().StartSpeechNew(ISEType::word, "apple", false);
  EXPECT_EQ(std::get<std::string>(host().calls().back().args[10]), "");
  EXPECT_EQ(hub().CurUrl, url);
  EXPECT_TRUE(started->isDone()) << "a newer Start ends the earlier one's wait";
  EXPECT_FALSE(started->value());
}

TEST_F(HubDeviceTest, AStopUnderHalfASecondCancelsWithMinusOneAndTheToast) {
  for (int speechFrames : {9, 14}) {   // 0.3 s and 0.47 s of real time
    SCOPED_TRACE(speechFrames);
    log.clear();
    hub().StartSpeechNew(ISEType::word, "Hello, world!", false);
    send("iseStart");
    frames(speechFrames - 1);
    host().clearCalls();

    auto pending = hub().StopSpeechNew();
    expectCancelled(pending, "Hello, world ");
    EXPECT_EQ(methods(), (std::vector<std::string>{"iseCancel"})) << "the host's recording is dropped, not evaluated";
    EXPECT_TRUE(log.contains("语音时间太短"));
    frames(1);
    EXPECT_TRUE(toastShown("语音时间太短"));

    frames(200);   // no time-out runs afterwards
    EXPECT_FALSE(log.contains("语音识别超时"));
    EXPECT_FALSE(panelShown());
  }
}

TEST_F(HubDeviceTest, NoAnswerWithinFiveSecondsOfGameTimeEndsTheStop) {
  record("apple");
  auto pending = hub().StopSpeechNew();
  EXPECT_TRUE(panelShown());
  frames(140);   // 4.7 s
  EXPECT_FALSE(pending->isDone());
  frames(12);    // 5.07 s
  expectCancelled(pending, "apple");
  EXPECT_TRUE(log.contains("语音识别超时"));
  EXPECT_EQ(methods().back(), "iseCancel");
  frames(1);
  EXPECT_TRUE(toastShown("语音识别超时"));
  frames(60);
  EXPECT_FALSE(panelShown());
}

TEST_F(HubDeviceTest, TheTimeOutCountsGameTimeNotRealTime) {
  record("apple");
  auto pending = hub().StopSpeechNew();
  engine::Time::setTimeScale(0.5);
  frames(290);   // 9.7 s of real time, 4.8 s of game time
  EXPECT_FALSE(pending->isDone());
  frames(20);
  EXPECT_TRUE(pending->isDone());
}

TEST_F(HubDeviceTest, AnAnswerOfAnEarlierRecordingChangesNothing) {
  record("apple");
  auto first = hub().StopSpeechNew();
  frames(160);
  expectCancelled(first, "apple");

  // The host's late answer and its report of the cancel: nothing left to complete.
  send("iseSuccess", kWordReply);
  send("iseCancel");
  EXPECT_FLOAT_EQ(first->value().Score, -1);
  EXPECT_TRUE(log.contains("[Native Callback] iseSuccess is about an earlier recording and is ignored"));

  // A newer recording, stopped before the host has reported that it records it: the
  // earlier recording's answer, error and cancel report all leave it alone.
  hub().StartSpeechNew(ISEType::word, "pear", false);
  frames(30);
  auto second = hub().StopSpeechNew();
  frames(60);
  for (const char* method : {"iseSuccess", "iseVolumeChanged", "iseCancel"}) send(method, kWordReply);
  EXPECT_FALSE(second->isDone()) << "completes nothing";
  EXPECT_TRUE(panelShown()) << "hides no newer loading panel";
  frames(90);    // 5.1 s after the second Stop
  expectCancelled(second, "pear");   // the newer time-out still ran
  EXPECT_EQ(log.count("语音识别超时"), 2u);
}

TEST_F(HubDeviceTest, ARepeatedStopReplacesThePendingResultAndStillGetsTheAnswer) {
  record("apple");
  auto first = hub().StopSpeechNew();
  frames(90);
  auto second = hub().StopSpeechNew();
  expectCancelled(first, "apple");
  EXPECT_FALSE(second->isDone());
  EXPECT_EQ(methods(), (std::vector<std::string>{"iseStart", "iseStop", "iseStop"}));

  frames(120);   // 7 s after the first Stop: the time-out was armed again by the second
  EXPECT_FALSE(second->isDone());
  send("iseSuccess", kWordReply);
  ASSERT_TRUE(second->isDone());
  EXPECT_TRUE(second->value().Result);
  EXPECT_FLOAT_EQ(second->value().Score, 64);
  frames(200);
  EXPECT_FALSE(log.contains("语音识别超时"));
  EXPECT_TRUE(toasts().empty());
}

TEST_F(HubDeviceTest, AStartWhileAStopWaitsEndsThatStopAndItsTimeOut) {
  record("apple");
  auto first = hub().StopSpeechNew();
  frames(60);
  record("pear", 3.0);   // the first Stop's time-out would have fired meanwhile
  expectCancelled(first, "apple");
  EXPECT_FALSE(log.contains("语音识别超时"));
  auto second = hub().StopSpeechNew();
  send("iseSuccess", kWordReply);
  ASSERT_TRUE(second->isDone());
  EXPECT_FLOAT_EQ(second->value().Score, 64);
}

TEST_F(HubDeviceTest, EveryEndingHidesTheLoadingPanel) {
  struct Ending {
    const char* name;
    double speech;                        // seconds between Start and Stop
    std::function<void()> end;
    float score;
  };
  const Ending endings[] = {
      {"too short", 0.3, [] {}, -1},
      {"time-out", 1, [this] { frames(155); }, -1},
      {"answer", 1, [this] { send("iseSuccess", kWordReply); }, 64},
      {"unreadable answer", 1, [this] { send("iseSuccess", "<xml/>"); }, 0},
      {"error", 1, [this] { send("iseOnError", "error 10118"); }, 0},
  };
  for (const Ending& e : endings) {
    SCOPED_TRACE(e.name);
    record("apple", e.speech);
    auto pending = hub().StopSpeechNew();
    e.end();
    ASSERT_TRUE(pending->isDone());
    EXPECT_FLOAT_EQ(pending->value().Score, e.score);
    frames(60);
    EXPECT_FALSE(panelShown());
    frames(150);
  }
}

TEST_F(HubDeviceTest, AStopWithoutAStartEndsByTheTimeOut) {
  frames(30);
  auto pending = hub().StopSpeechNew();   // one second after start-up
  EXPECT_EQ(methods(), (std::vector<std::string>{"iseStop"}));
  frames(155);
  expectCancelled(pending, "");
}

TEST_F(HubDeviceTest, AStartTheHostNeverReceivedEndsItsWaitAtOnce) {
  for (ISEType type : {ISEType::word, ISEType::sentence}) {
    SCOPED_TRACE(static_cast<int>(type));
    record("pear");   // the host records an earlier recording; its replies may still come
    const int reported = initComplete;
    host().fail("iseStart", "java.lang.RuntimeException: ise busy");
    auto started = hub().StartSpeechNew(type, "apple", false);
    ASSERT_NE(started, nullptr);
    ASSERT_TRUE(started->isDone()) << "no iseStart can come for a start the host never received";
    EXPECT_FALSE(started->value());
    EXPECT_EQ(hub().tcsStart, nullptr);
    EXPECT_TRUE(log.contains("[UnityToNative] iseStart: java.lang.RuntimeException: ise busy"));

    // The earlier recording's replies are not this one's: its late start report and its answer change nothing.
    send("iseStart");
    EXPECT_EQ(initComplete, reported);
    frames(30);
    auto pending = hub().StopSpeechNew();
    send("iseSuccess", kWordReply);
    EXPECT_FALSE(pending->isDone());
    frames(155);
    expectCancelled(pending, "apple");

    host().unscript("iseStart");
    frames(60);
  }
  // The host takes the next start again.
  auto started = record("apple");
  ASSERT_TRUE(started->isDone());
  EXPECT_TRUE(started->value());
}

TEST_F(HubDeviceTest, TheDeveloperTestModeStartsNothing) {
  StartupUI::IsTest = true;
  auto started = hub().StartSpeechNew(ISEType::word, "apple", true);
  StartupUI::IsTest = false;
  EXPECT_EQ(started, nullptr);
  EXPECT_TRUE(host().calls().empty());
  EXPECT_EQ(hub().m_refText, "");
  EXPECT_EQ(hub().CurUrl, "");
}

}  // namespace
