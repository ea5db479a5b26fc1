// The evaluation service's REST client against a loopback server: the
// exact request (signed headers, form-encoded body), what each kind of
// answer leads to, a lost connection, and an unconfigured service.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/WallClock.h"
#include "speech/Ise.h"
#include "speech/IseConfig.h"
#include "speech/SentenceResponse.h"
#include "speech/WordResponse.h"
#include "support/EngineTest.h"
#include "support/LoopbackServer.h"

namespace {

using namespace std::chrono_literals;

// Runs evaluation requests against a loopback HTTP server and checks both ends: the bytes and
// headers that went out, and which events came back. A test configures the service, scripts an
// answer for the path, and then calls run, which starts the request and pumps frames until it has
// ended. Configuration and answer must therefore be in place before run is called. The clock is
// pinned, so the signed headers can be compared with fixed texts.
const std::string kPath = "/v1/service/v1/ise";
const std::string kAppId = "5a1b2c3d";
// The expected X-Checksum values depend on this key and on the pinned clock; changing either means
// working out both checksums again.
const std::string kApiKey = "0123456789abcdef0123456789abcdef";
// Base64 of these bytes is "++++////QQ==": every character that needs escaping in the body.
const std::vector<std::uint8_t> kWav{0xFB, 0xEF, 0xBE, 0xFF, 0xFF, 0xFF, 0x41};

// total_score is a JSON string. A bare number in its place makes the whole reply unreadable, as
// the case with 73 further down shows.
const std::string kWordReply =
    R"({"sid":"ise1","code":"0","desc":"success","data":{"read_word":{"lan":"en","rec_paper":)"
    R"({"read_word":{"is_rejected":"false","total_score":"73.512","content":"cafe"}}}}})";

// Counts instead of flags, so that an event raised twice shows up as 2.
template <class T>
struct Outcome {
  int ended = 0;
  int calls = 0;
  // ConnectSuccess can also be raised with a null pointer, when an answer came but could not be
  // read. That is calls == 1 with withReply false; reply then keeps its default values.
  bool withReply = false;
  T reply;
};

class IseClientTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // 2023-11-14 22:13:20 UTC, seen from a zone 8 hours ahead: X-CurTime is UTC seconds all the same.
    engine::WallClock::pinNow(engine::UtcTime(std::chrono::seconds(1700000000)));
    // A client that signed with local time would send 1700028800 (8 * 3600 more), so the offset
    // gives the X-CurTime check something to catch.
    engine::WallClock::pinUtcOffset(8h);
  }

  // Not part of SetUp, because the last test needs the service unconfigured.
  void configure() { IseConfig::Configure(server.baseUrl(), kAppId, kApiKey); }

  /// Starts a request, forgets it and runs until it has ended, then a while longer to catch late calls.
  template <class T>
  Outcome<T> run(ISEType type, const std::string& topic) {
    Outcome<T> out;
    auto ise = std::make_shared<Ise<T>>(kWav, type, topic);
    // Both handlers write to the local out, so the request has to be finished before run returns.
    ise->ConnectEnded.add(core::Handler<>([&out] { ++out.ended; }));
    ise->ConnectSuccess.add(core::Handler<const T*>([&out](const T* reply) {
      ++out.calls;
      out.withReply = reply != nullptr;
      if (reply) out.reply = *reply;
    }));
    ise->Start();
    ise.reset();   // the request keeps itself alive
    // Waits for ConnectEnded because a lost connection, for one, never raises ConnectSuccess.
    // EXPECT is used since ASSERT does not compile in a function that returns a value.
    EXPECT_TRUE(eng().runUntil([&] { return out.ended > 0; }, 100000, 20s));
    frames(30);
    EXPECT_EQ(out.ended, 1);
    return out;
  }

  // Sees only what has been logged so far, so call it at the end of a test.
  void expectKeyNeverLogged() {
    for (const auto& line : log.lines()) EXPECT_EQ(line.text.find(kApiKey), std::string::npos) << line.text;
  }

  LoopbackServer server;
};

TEST_F(IseClientTest, WordRequestIsSignedAndFormEncoded) {
  configure();
  server.reply("POST", kPath, 200, kWordReply);
  auto out = run<WordResponse>(ISEType::word, "café");

  ASSERT_EQ(server.requests().size(), 1u);
  const auto request = server.requests()[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, kPath);
  EXPECT_EQ(request.query, "");
  // The topic text is "[word] café " with its trailing space: brackets become %5B and %5D, spaces
  // become +, and é is escaped as its two UTF-8 bytes C3 A9.
  const std::string body = "audio=%2B%2B%2B%2B%2F%2F%2F%2FQQ%3D%3D&text=%5Bword%5D+caf%C3%A9+";
  EXPECT_EQ(request.body, body);
  EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(request.header("X-Appid"), kAppId);
  EXPECT_EQ(request.header("X-CurTime"), "1700000000");
  // Base64 of {"aue":"raw","result_level":"entirety","language":"en_us","category":"read_word"}.
  EXPECT_EQ(request.header("X-Param"),
            "eyJhdWUiOiJyYXciLCJyZXN1bHRfbGV2ZWwiOiJlbnRpcmV0eSIsImxhbmd1YWdlIjoiZW5fdXMiLCJjYXRlZ29yeSI6InJlYWRfd29yZCJ9");
  // MD5 of the API key + "1700000000" + X-Param.
  EXPECT_EQ(request.header("X-Checksum"), "eb99361bcbae0ab31b8961b9a41a4c5f");
  EXPECT_EQ(request.header("Content-Length"), std::to_string(body.size()));
  // Counted by walking the headers, because a lookup by name yields one value and would hide a
  // duplicate.
  int lengths = 0;
  for (const auto& [name, value] : request.headers) {
    EXPECT_EQ(value.find(kApiKey), std::string::npos) << name;
    if (name == "Content-Length") ++lengths;
  }
  EXPECT_EQ(lengths, 1);

  EXPECT_EQ(out.calls, 1);
  ASSERT_TRUE(out.withReply);
  EXPECT_EQ(out.reply.data.read_word.rec_paper.read_word.total_score, "73.512");
  EXPECT_TRUE(log.contains("[word] café "));
  EXPECT_TRUE(log.contains(kWordReply));
  expectKeyNeverLogged();
}

// A digit in the topic adds a second section: 3 becomes the entry "3/three|". The empty
// read_sentence object in the answer still counts as a reply, since missing levels are accepted.
TEST_F(IseClientTest, SentenceRequestCarriesTheNumberTable) {
  configure();
  server.reply("POST", kPath, 200, R"({"data":{"read_sentence":{}}})");
  auto out = run<SentenceResponse>(ISEType::sentence, "I have 3 apples");

  ASSERT_EQ(server.requests().size(), 1u);
  const auto request = server.requests()[0];
  EXPECT_EQ(request.body,
            "audio=%2B%2B%2B%2B%2F%2F%2F%2FQQ%3D%3D&text=%5Bcontent%5D+I+have+3+apples+%5Bnumber_replace%5D+3%2Fthree%7C");
  EXPECT_EQ(request.header("X-Param"),
            "eyJhdWUiOiJyYXciLCJyZXN1bHRfbGV2ZWwiOiJlbnRpcmV0eSIsImxhbmd1YWdlIjoiZW5fdXMiLCJjYXRlZ29yeSI6InJlYWRfc2VudGVuY2UifQ==");
  EXPECT_EQ(request.header("X-Checksum"), "e66c498a51af4d19ef33e3018cacaf09");
  EXPECT_TRUE(log.contains("[content] I have 3 apples [number_replace] 3/three|"));
  EXPECT_EQ(out.calls, 1);
  EXPECT_TRUE(out.withReply);
  expectKeyNeverLogged();
}

// Escaping works on bytes and leaves only letters, digits, hyphen, underscore and dot alone. Since
// ~ is escaped too, an encoder that keeps it would fail here.
TEST_F(IseClientTest, FormEscapingAndTopicTexts) {
  struct Case {
    const char* text;
    const char* escaped;
  } cases[] = {
      {"AZaz09-_.", "AZaz09-_."},
      {"a b", "a+b"},
      {"+/=", "%2B%2F%3D"},
      {"can't!?", "can%27t%21%3F"},
      {"&text=x", "%26text%3Dx"},
      {"~*()", "%7E%2A%28%29"},
      {"你", "%E4%BD%A0"},
      {"\n\t%", "%0A%09%25"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(IseRequest::FormEscape(c.text), c.escaped) << c.text;
  EXPECT_EQ(IseRequest::TopicText(ISEType::word, "apple"), "[word] apple ");
  EXPECT_EQ(IseRequest::TopicText(ISEType::sentence, "I like it"), "[content] I like it ");
  // A value outside the enum gives an empty text rather than the parameters of another kind.
  EXPECT_EQ(IseRequest::ParamText(static_cast<ISEType>(7)), "");
}

TEST_F(IseClientTest, EachStatusAndBodyHasItsOutcome) {
  configure();
  enum class Expect { Reply, NoReply, NoCall };
  struct Case {
    int status;
    std::string body;
    Expect expect;
    // The body is parsed before the status is looked at. So a 500 with plain text ends as NoReply,
    // while a 500 with JSON gets as far as the status and ends as NoCall.
    bool statusLogged;
  } cases[] = {
      {200, kWordReply, Expect::Reply, false},
      {200, "<html>busy</html>", Expect::NoReply, false},
      {200, "[1,2]", Expect::NoReply, false},
      {200, R"({"data":{"read_word":{"rec_paper":{"read_word":{"total_score":73}}}}})", Expect::NoReply, false},
      {404, R"({"code":"404"})", Expect::NoReply, true},
      {404, "", Expect::NoReply, false},           // the body is read first: an empty page is no JSON
      {500, R"({"code":"500"})", Expect::NoCall, false},
      {500, "Internal error", Expect::NoReply, false},
      {401, R"({"code":"401"})", Expect::NoCall, false},
  };
  for (const auto& c : cases) {
    // Without this the error line of the first 404 would still be there for the cases after it,
    // which expect none.
    log.clear();
    server.reply("POST", kPath, c.status, c.body);
    auto out = run<WordResponse>(ISEType::word, "apple");
    const std::string what = std::to_string(c.status) + " " + c.body;
    switch (c.expect) {
      case Expect::Reply:
        EXPECT_EQ(out.calls, 1) << what;
        EXPECT_TRUE(out.withReply) << what;
        break;
      case Expect::NoReply:
        EXPECT_EQ(out.calls, 1) << what;
        EXPECT_FALSE(out.withReply) << what;
        break;
      case Expect::NoCall:
        EXPECT_EQ(out.calls, 0) << what;
        break;
    }
    EXPECT_EQ(log.contains("科大讯飞语音评测错误: Not Found"), c.statusLogged) << what;
    if (!c.body.empty()) {
      EXPECT_TRUE(log.contains(c.body)) << what;
    }
  }
}

// One wrong shape deep inside discards the whole reply; the readable total_score of 80 is not
// handed on.
TEST_F(IseClientTest, SentenceReplyWithAListForSentenceIsNoReply) {
  configure();
  server.reply("POST", kPath, 200,
               R"({"data":{"read_sentence":{"rec_paper":{"read_chapter":{"total_score":"80","sentence":[{"word":[]}]}}}}})");
  auto out = run<SentenceResponse>(ISEType::sentence, "I like it");
  EXPECT_EQ(out.calls, 1);
  EXPECT_FALSE(out.withReply);
}

// Unlike an unreadable answer, a lost connection raises no ConnectSuccess at all, and the request
// is not repeated.
TEST_F(IseClientTest, ALostConnectionEndsTheRequestWithoutACall) {
  configure();
  server.dropConnection("POST", kPath);
  auto out = run<WordResponse>(ISEType::word, "apple");
  EXPECT_EQ(out.calls, 0);
  EXPECT_TRUE(log.containsPart("[Ise] no reply: "));
  EXPECT_EQ(server.requestCount(kPath), 1u);
}

TEST_F(IseClientTest, NothingIsSentWithoutAddressAndKeys) {
  EXPECT_EQ(IseConfig::ServiceRoot(), "");
  EXPECT_EQ(IseConfig::AppId(), "");
  EXPECT_EQ(IseConfig::ApiKey(), "");
  EXPECT_FALSE(IseConfig::IsConfigured());
  // The trailing slash is dropped when the address is stored, so the service path can be appended
  // without doubling it.
  IseConfig::Configure(server.baseUrl() + "/", kAppId, "");   // the key is still missing
  EXPECT_EQ(IseConfig::ServiceRoot(), server.baseUrl());
  // run also checks that ConnectEnded came once, so a caller waiting for the end is released even
  // though nothing was sent.
  auto out = run<WordResponse>(ISEType::word, "apple");
  EXPECT_EQ(out.calls, 0);
  EXPECT_EQ(server.requests().size(), 0u);
  EXPECT_TRUE(log.contains("[Ise] no reply: the speech evaluation service is not configured"));
}

}  // namespace
