// The receiver of the host's replies: it stays reachable across scene
// loads, logs each message, and routes the speech-evaluation replies to
// the hub (start, answer, error, loudness).

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "speech/SpeechHubFixture.h"

namespace {

using namespace speech_test;

using SocialTest = DeviceSpeechTest;

TEST_F(SocialTest, TheReceiverStillHearsTheHostAfterASceneLoad) {
  eng().scenes().registerScene("Login", [] { engine::createObject("LoginRoot"); });
  eng().scenes().loadScene("Login");
  frames(2);
  ASSERT_EQ(eng().scenes().activeSceneName(), "Login");

  send("iseStop");
  EXPECT_TRUE(log.contains("[Native Callback] iseStop"));
  EXPECT_FALSE(log.containsPart("[Host] no receiver"));
  // Create() hands back the receiver that is already there; a second one made by the scene load
  // would differ in address.
  EXPECT_EQ(eng().find(Social::ObjectName)->getComponent<Social>(), &Social::Create()) << "one receiver";
}

TEST_F(SocialTest, EveryMessageButLoudnessIsLoggedWithItsName) {
  struct Case {
    const char* method;
    std::string text;
    core::LogLevel level;
    std::string line;
  };
  // The expected lines are compared whole. The device token case sends a text, yet its line ends
  // after the name; the error line has two spaces and a prefix before the text.
  const Case cases[] = {
      {"iseStart", "", core::LogLevel::Info, "[Native Callback] iseStart"},
      {"iseStop", "", core::LogLevel::Info, "[Native Callback] iseStop"},
      {"iseCancel", "", core::LogLevel::Info, "[Native Callback] iseCancel"},
      {"umengDeviceToken", "device-token-42", core::LogLevel::Info, "[Native Callback] umengDeviceToken"},
      {"iseOnError", "error 10114", core::LogLevel::Error, "[Native Callback] iseOnError  onError:error 10114"},
      {"iseSuccess", kWordReply, core::LogLevel::Info, "[Native Callback] iseSuccess " + kWordReply},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    log.clear();
    send(c.method, c.text);
    // An empty list yields "", so that a message logged at the wrong level fails as a mismatch
    // instead of indexing an empty vector.
    EXPECT_EQ(log.texts(c.level).size() >= 1 ? log.texts(c.level)[0] : "", c.line);
  }
  EXPECT_FALSE(log.containsPart("device-token-42")) << "the device token is never logged";

  log.clear();
  send("iseVolumeChanged", "30");
  EXPECT_FALSE(log.containsPart("[Native Callback]"));
}

TEST_F(SocialTest, TheHostsStartCompletesTheHubsPendingStartOnce) {
  auto started = hub().StartSpeechNew(ISEType::word, "apple", false);
  ASSERT_NE(started, nullptr);
  frames(3);
  EXPECT_FALSE(started->isDone()) << "only the host's report completes it";
  EXPECT_EQ(initComplete, 0);

  send("iseStart");
  EXPECT_TRUE(started->isDone());
  EXPECT_TRUE(started->value());
  EXPECT_EQ(hub().tcsStart, nullptr) << "forgotten once completed";
  EXPECT_EQ(initComplete, 1);
}

/// One device answer: the text the host sends and the result the Stop receives.
struct AnswerCase {
  const char* name;
  ISEType type;
  std::string topicOverride;   // "" keeps the kind the bridge started
  std::string reply;
  bool result;
  // On this road total_score counts times 20: 4.0 gives 80. A reply that is rejected, unreadable
  // or of another kind gives 0.
  float score;
  std::string refTxt;
  std::string resultTxt;
};

TEST_F(SocialTest, TheAnswerIsScoredByTheKindLastStartedAndCompletesTheStop) {
  // The word entries are matched to the content by index: I, like, it. Index 1 has 2.0 and is the
  // one coloured; 4.5 and 4.0 stay plain. Each word is followed by a space, so the result ends in
  // one.
  const std::string sentence =
      R"({"xml_result":{"read_sentence":{"rec_paper":{"read_chapter":{"is_rejected":"false","total_score":"4.0",)"
      R"("content":"I like it","sentence":{"word":[{"index":"0","total_score":"4.5","dp_message":"0"},)"
      R"({"index":"1","total_score":"2.0","dp_message":"0"},{"index":"2","total_score":"4.0","dp_message":"0"}]}}}}}})";
  // The 4.5 would score 90, but is_rejected wins and the score becomes 0; the reference text is
  // still filled in.
  const std::string rejected =
      R"({"xml_result":{"read_word":{"rec_paper":{"read_word":{"is_rejected":"true","total_score":"4.5","content":"apple"}}}}})";
  const AnswerCase cases[] = {
      {"word", ISEType::word, "", kWordReply, true, 64, "apple", ""},
      {"rejected word", ISEType::word, "", rejected, false, 0, "apple", ""},
      {"sentence", ISEType::sentence, "", sentence, true, 80, "I [color=#FF3300]like[/color] it ",
       "I [color=#FF3300]like[/color] it "},
      {"not JSON", ISEType::word, "", "{not json", false, 0, "", ""},
      {"a word reply for a sentence", ISEType::sentence, "", kWordReply, false, 0, "", ""},
      {"no kind started", ISEType::word, "none", kWordReply, false, 0, "", ""},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.name);
    record("apple", 1.0, c.type, true);
    // Has to come after record(), whose start sets the kind. The override only decides whether the
    // kind is emptied; its own text is not used.
    if (!c.topicOverride.empty()) UnityToNative::TopicType("");
    auto pending = hub().StopSpeechNew();
    EXPECT_EQ(methods().back(), "iseStop");
    // 30 frames are one second, well inside the five-second time-out, so the Stop can still be
    // waiting here.
    frames(30);
    ASSERT_FALSE(pending->isDone());

    send("iseSuccess", c.reply);
    ASSERT_TRUE(pending->isDone());
    const IseResponse r = pending->value();
    EXPECT_EQ(r.Result, c.result);
    EXPECT_FLOAT_EQ(r.Score, c.score);
    EXPECT_EQ(r.RefTxt, c.refTxt);
    EXPECT_EQ(r.ResultTxt, c.resultTxt);
    // Expected for failed replies too: the path belongs to the recording, not to its score.
    EXPECT_EQ(r.Url, "Ise/" + kStamp + ".wav");
    EXPECT_EQ(r.GetUrl(), r.Url);

    frames(200);   // past the time-out the answer stopped
    EXPECT_FALSE(log.contains("语音识别超时"));
    EXPECT_FALSE(panelShown());
    log.clear();
  }
}

TEST_F(SocialTest, AnErrorCompletesTheStopWithAFailedRecordAndStopsTheTimeOut) {
  record("apple");
  auto pending = hub().StopSpeechNew();
  frames(30);
  send("iseOnError", "error 11401");
  ASSERT_TRUE(pending->isDone());
  EXPECT_FALSE(pending->value().Result);
  // 0 marks a failed evaluation; a Stop that was cancelled or timed out gives -1 instead.
  EXPECT_FLOAT_EQ(pending->value().Score, 0);
  EXPECT_EQ(pending->value().RefTxt, "");

  // 200 frames are about 6.7 s, longer than the five-second time-out, so one still running would
  // show itself in the log and the toasts.
  frames(200);
  EXPECT_FALSE(log.contains("语音识别超时"));
  EXPECT_FALSE(toastShown("语音识别超时"));
  EXPECT_FALSE(panelShown());
}

TEST_F(SocialTest, EverySixthLoudnessReportSinceTheLastAnswerReachesTheScreens) {
  std::vector<float> heard;
  hub().SoundVolume.add(core::Handler<float>([&](float v) { heard.push_back(v); }));
  record("apple");
  for (int i = 1; i <= 14; ++i) send("iseVolumeChanged", std::to_string(i * 10));
  // The 1st, 7th and 13th: 10, 70 and 130 times 4 / 100.
  EXPECT_EQ(heard, (std::vector<float>{0.4f, 2.8f, 5.2f}));

  heard.clear();
  hub().StopSpeechNew();
  send("iseSuccess", kWordReply);   // counting starts again
  record("pear");
  send("iseVolumeChanged", "not a number");   // counted, not reported
  // Traced from the reset: the unreadable text takes place 1, which would have been reported; five
  // of these take places 2 to 6 and the sixth place 7, which is reported as 25 x 4 / 100 = 1.
  for (int i = 0; i < 6; ++i) send("iseVolumeChanged", "25");
  EXPECT_EQ(heard, (std::vector<float>{1.0f}));
}

}  // namespace
