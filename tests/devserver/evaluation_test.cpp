// The development backend's speech evaluation against the game's own REST
// client and scoring rules: wrong authentication is refused as the real
// service refuses it, and a signed request is scored by the configured rule.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DevServerFixture.h"
#include "Evaluation.h"
#include "speech/Ise.h"
#include "speech/IseConfig.h"
#include "speech/IseScoring.h"
#include "speech/SentenceResponse.h"
#include "speech/WordResponse.h"

namespace {

using namespace devtest;

const std::string kAppId = "5a1b2c3d";
const std::string kApiKey = "0123456789abcdef0123456789abcdef";

/// A 16-bit mono WAV file of `count` samples of a square wave of this amplitude.
std::vector<std::uint8_t> wav(int count, std::int16_t amplitude) {
  auto le = [](std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  std::vector<std::uint8_t> out{'R', 'I', 'F', 'F'};
  le(out, 36 + count * 2, 4);
  for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<std::uint8_t>(c));
  le(out, 16, 4);
  le(out, 1, 2);
  le(out, 1, 2);
  le(out, 16000, 4);
  le(out, 32000, 4);
  le(out, 2, 2);
  le(out, 16, 2);
  for (char c : std::string("data")) out.push_back(static_cast<std::uint8_t>(c));
  le(out, count * 2, 4);
  for (int i = 0; i < count; ++i) le(out, static_cast<std::uint16_t>(i % 2 ? amplitude : -amplitude), 2);
  return out;
}

class DevServerEvaluationTest : public DevServerTest {
 protected:
  void SetUp() override {
    DevServerTest::SetUp();
    secrets.push_back(kApiKey);
  }

  void startWith(devserver::ScoreRule rule, double fixedScore = 80) {
    startServer([&](devserver::Options& o) {
      o.iseAppId = kAppId;
      o.iseApiKey = kApiKey;
      o.iseRule = rule;
      o.iseFixedScore = fixedScore;
    });
  }

  /// One evaluation through the game's client; the reply, or none when it gave none.
  template <class T>
  std::optional<T> evaluate(const std::vector<std::uint8_t>& recording, ISEType type, const std::string& topic,
                            const std::string& appId = kAppId, const std::string& apiKey = kApiKey) {
    IseConfig::Configure(server->baseUrl(), appId, apiKey);
    std::optional<T> reply;
    bool ended = false;
    auto ise = std::make_shared<Ise<T>>(recording, type, topic);
    ise->ConnectEnded.add(core::Handler<>([&] { ended = true; }));
    ise->ConnectSuccess.add(core::Handler<const T*>([&](const T* r) {
      if (r) reply = *r;
    }));
    ise->Start();
    ise.reset();
    EXPECT_TRUE(eng().runUntil([&] { return ended; }));
    frames(2);
    return reply;
  }
};

TEST_F(DevServerEvaluationTest, WrongAuthenticationIsRefused) {
  startWith(devserver::ScoreRule::Fixed);
  struct Case {
    const char* what;
    std::string appId, apiKey;
    std::int64_t clockOff;
    std::string desc;
  } cases[] = {
      {"a wrong key", kAppId, "ffffffffffffffffffffffffffffffff", 0, "illegal access|illegal X-CheckSum"},
      {"a wrong app id", "deadbeef", kApiKey, 0, "illegal access|invalid X-Appid"},
      {"a clock six minutes behind", kAppId, kApiKey, -360, "illegal access|X-CurTime is expired"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::WallClock::pinNow(engine::UtcTime(std::chrono::seconds(now() + c.clockOff)));
    auto reply = evaluate<WordResponse>(wav(1600, 8000), ISEType::word, "apple", c.appId, c.apiKey);
    ASSERT_TRUE(reply) << "the service answers HTTP 200 with its result code";
    EXPECT_EQ(reply->code, "10105");
    EXPECT_EQ(reply->desc, c.desc);
    IseResponse result;
    EXPECT_FALSE(IseScoring::ApplyWord(&*reply, result)) << "no score to take from a refusal";
  }
}

TEST_F(DevServerEvaluationTest, ASignedWordAndSentenceAreScoredByTheFixedRule) {
  startWith(devserver::ScoreRule::Fixed, 72);
  // Within the allowed skew the request is taken.
  engine::WallClock::pinNow(engine::UtcTime(std::chrono::seconds(now() + 200)));
  auto word = evaluate<WordResponse>(wav(1600, 8000), ISEType::word, "apple");
  ASSERT_TRUE(word);
  EXPECT_EQ(word->code, "0");
  IseResponse wordResult;
  ASSERT_TRUE(IseScoring::ApplyWord(&*word, wordResult));
  EXPECT_FLOAT_EQ(wordResult.Score, 72);
  EXPECT_TRUE(wordResult.Result);
  EXPECT_EQ(word->data.read_word.rec_paper.read_word.content, "apple");

  auto sentence = evaluate<SentenceResponse>(wav(1600, 8000), ISEType::sentence, "I can't see six cats.");
  ASSERT_TRUE(sentence);
  IseResponse sentenceResult;
  ASSERT_TRUE(IseScoring::ApplySentence(&*sentence, sentenceResult));
  EXPECT_FLOAT_EQ(sentenceResult.Score, 72);
  EXPECT_EQ(sentenceResult.ResultTxt, "I can't see six cats ") << "every word found and above the mark-up threshold";
}

TEST_F(DevServerEvaluationTest, TheLoudnessRuleScoresTheRecording) {
  startWith(devserver::ScoreRule::Loudness);
  struct Case {
    const char* what;
    std::int16_t amplitude;
    float score;
  } cases[] = {
      {"silence", 0, 0},
      {"-60 dBFS", 33, 0},        // 20 log10(33/32768) is -59.9
      {"-20 dBFS", 3277, 80},
      {"full scale", 32767, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto reply = evaluate<WordResponse>(wav(1600, c.amplitude), ISEType::word, "apple");
    ASSERT_TRUE(reply);
    IseResponse result;
    ASSERT_TRUE(IseScoring::ApplyWord(&*reply, result));
    EXPECT_NEAR(result.Score, c.score, 0.5);
  }
  // A recording of seconds, as the game sends one, is a form body far beyond a small form's size.
  auto seconds = evaluate<WordResponse>(wav(48000, 3277), ISEType::word, "apple");
  ASSERT_TRUE(seconds);
  IseResponse longer;
  ASSERT_TRUE(IseScoring::ApplyWord(&*seconds, longer));
  EXPECT_NEAR(longer.Score, 80, 0.5) << "3 s of speech";

  // Bare samples without a WAV header are scored too; a broken WAV file is refused.
  EXPECT_NEAR(*devserver::evaluation::loudnessScore(std::string(4, '\x7f')), 100, 0.5);
  std::vector<std::uint8_t> broken = wav(1600, 3277);
  broken[20] = 3;   // not PCM
  auto refused = evaluate<WordResponse>(broken, ISEType::word, "apple");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->code, "10106");
}

}  // namespace
