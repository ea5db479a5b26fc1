// The speech synthesis and recognition clients against an HTTPS loopback
// server: the one token fetch and what waits for it, the synthesis
// address (parameters clamped, the text encoded as one value), every kind
// of reply ending in one clear result, the local synthesis cache behind
// StartSpeak (written through ".tmp", never for texts that cannot name a
// file), the recognition request and reply, and that no key or token is
// ever logged.

#include <gtest/gtest.h>
#include <lame/lame.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AppEnvironment.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/net/HttpClient.h"
#include "speech/Asr.h"
#include "speech/DeviceIdentifier.h"
#include "speech/Tts.h"
#include "speech/TtsCache.h"
#include "speech/TtsConfig.h"
#include "speech/WavUtility.h"
#include "support/EngineTest.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"

namespace {

using namespace std::chrono_literals;
using namespace Orn::BaiduAip::Speech;
namespace fs = std::filesystem;

// The keys and the token are long, distinctive strings because expectNoSecretLogged looks for them
// as substrings of log lines; a short value could match harmless text.
const std::string kApiKey = "ApIkEy0123456789abcdefgh";              // 24 letters and digits
const std::string kSecretKey = "SeCrEt0123456789abcdefghijklmnop";   // 32
// Holds just letters, digits, dots and a hyphen, which URL encoding leaves alone, so tests can
// compare it unchanged against raw queries. It must stay above kTokenReply, which is built from it
// when the statics are initialised in order.
const std::string kToken = "24.6c5e1ff107f0e8bcef8c46d3424a0e78.2592000.1700000000.282335-1234";
// Four fields here are credentials: the refresh token, session key, access token and session
// secret. Their values are repeated in expectNoSecretLogged, and the field order in the expected
// redacted log line of the first token test, so a change here has to be made there too.
const std::string kTokenReply = R"({"refresh_token":"25.refresh-secret","expires_in":2592000,)"
                                R"("session_key":"session-key-secret","access_token":")" +
                                kToken + R"(","scope":"audio_tts_post","session_secret":"session-secret"})";
const std::string kTokenPath = "/oauth/2.0/token";
const std::string kTtsPath = "/text2audio";
const std::string kAsrPath = "/server_api";
const std::string kTokenFailed = "Token was fetched failed. Please check your APIKey and SecretKey";

// An empty component: it gives the tests something to start routines on. A routine lives no longer
// than its host, which FetchCutShortCountsAsFailed uses by destroying one.
struct Host : engine::Component {};

// A 0.5 s sine of 440 Hz, 16 kHz mono, as the service sends it.
std::string sineMp3() {
  // 16000 / 2 gives 8000 samples, or half a second; the synthesis test checks the decoded clip
  // against both this rate and this length.
  const int rate = 16000;
  const int frames = rate / 2;
  std::vector<float> samples(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) samples[static_cast<std::size_t>(i)] = 0.5f * std::sin(2 * M_PI * 440 * i / rate);
  lame_global_flags* lame = lame_init();
  lame_set_num_channels(lame, 1);
  // Input and output rates are set alike so that the encoder does not resample and the decoded
  // clip comes back at 16000 Hz.
  lame_set_in_samplerate(lame, rate);
  lame_set_out_samplerate(lame, rate);
  lame_set_mode(lame, MONO);
  lame_set_brate(lame, 64);
  EXPECT_GE(lame_init_params(lame), 0);
  // LAME's worst-case size for one encode call is 1.25 times the samples plus 7200 bytes, here
  // 8000 * 5 / 4 + 7200 = 17200. The flush below writes into what is left of the same buffer.
  std::vector<unsigned char> out(static_cast<std::size_t>(frames) * 5 / 4 + 7200);
  // With one channel the right-hand buffer carries nothing of its own, so the same samples are
  // passed twice. The result is the number of bytes written, or negative on an error.
  int size = lame_encode_buffer_ieee_float(lame, samples.data(), samples.data(), frames, out.data(),
                                           static_cast<int>(out.size()));
  EXPECT_GE(size, 0);
  // The encoder holds back samples until a frame is full; without the flush the end of the tone
  // would be missing.
  size += lame_encode_flush(lame, out.data() + size, static_cast<int>(out.size()) - size);
  // The first frame was left for the tag that tells decoders the exact length.
  unsigned char tag[2880];
  // Has to come after the flush, when the totals the tag records are final. A size of 0 means
  // there is no tag frame, and then the start of the stream is left as it is.
  const std::size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof tag);
  if (tagSize > 0 && tagSize <= static_cast<std::size_t>(size)) std::memcpy(out.data(), tag, tagSize);
  lame_close(lame);
  // Copies just the bytes produced; the rest of the buffer is unused room and would follow the MP3
  // as zeros.
  return std::string(out.begin(), out.begin() + size);
}

// The call count is kept apart from the response because a null response is itself a valid answer,
// meaning that no usable reply came.
struct Synthesised {
  int calls = 0;
  std::shared_ptr<TtsResponse> response;
};

// What the two callbacks of StartSpeak received: finishes and finished come from SpeakFinish,
// calls and clip from the main callback.
struct Spoken {
  int calls = 0;
  int finishes = 0;
  std::shared_ptr<engine::AudioClip> clip;
  std::shared_ptr<engine::AudioClip> finished;
};

struct Recognised {
  int calls = 0;
  int ended = 0;
  std::shared_ptr<AsrResponse> response;
  std::string url;
};

class TtsTest : public EngineTest {
 protected:
  // The CA file lets the client accept the loopback server's own certificate, and the data path
  // sends cache files and recordings to a temporary folder. The services are deliberately not
  // configured here, since one test starts with nothing configured.
  void SetUp() override {
    EngineTest::SetUp();
    net::HttpClient::instance().setCaFile(server->caFile());
    engine::AppEnvironment::setPersistentDataPath(data.path());
    host = &eng().createObject("BaiDuVoiceMgr").addComponent<Host>();
  }

  // The arguments of Configure are the token, synthesis and recognition roots, then the two keys.
  // All three services share one root here, so the server tells them apart by path.
  void configure(const std::string& root = "") {
    const std::string r = root.empty() ? server->baseUrl() : root;
    TtsConfig::Configure(r, r, r, kApiKey, kSecretKey);
  }
  void replyToken() { server->reply("GET", kTokenPath, 200, kTokenReply); }
  void replySpeech() { server->reply("GET", kTtsPath, 200, mp3, {{"Content-Type", "audio/mp3"}}); }

  // Create starts the token fetch at once on the host. Tests that need an object with no fetch
  // begun construct Tts with make_shared instead.
  std::shared_ptr<Tts> createTts() { return Tts::Create(*host, kApiKey, kSecretKey); }

  // Runs one synthesis to its end and returns what the callback got. The callback writes into a
  // local by reference, so the helper waits for the answer before returning. The response may be
  // null, so callers check it before use.
  Synthesised synthesise(const std::shared_ptr<Tts>& tts, const std::string& text,
                         Tts::Pronouncer per = Tts::Pronouncer::Duyaya, int speed = 5, int pit = 5, int vol = 5) {
    Synthesised out;
    host->startRoutine(tts->Synthesis(
        text,
        [&out](std::shared_ptr<TtsResponse> r) {
          ++out.calls;
          out.response = std::move(r);
        },
        per, speed, pit, vol));
    EXPECT_EQ(out.calls, 0) << "answered inside the call";
    EXPECT_TRUE(eng().runUntil([&] { return out.calls > 0; }, 100000, 20s));
    frames(10);   // a second call would show now
    EXPECT_EQ(out.calls, 1);
    return out;
  }

  // Speaks a text through the cache and checks the contract of StartSpeak: SpeakFinish once, then
  // the callback once, and neither inside the call itself. This holds for failures as well, where
  // both receive a null clip.
  Spoken speak(const std::shared_ptr<Tts>& tts, const std::string& text) {
    Spoken out;
    TtsCache::StartSpeak(
        *host, tts, text,
        [&out](std::shared_ptr<engine::AudioClip> clip) {
          ++out.calls;
          out.clip = std::move(clip);
        },
        Tts::Pronouncer::Duyaya,
        [&out](std::shared_ptr<engine::AudioClip> clip) {
          EXPECT_EQ(out.calls, 0) << "SpeakFinish comes before the callback";
          ++out.finishes;
          out.finished = std::move(clip);
        });
    EXPECT_EQ(out.calls, 0) << "answered inside the call";
    EXPECT_TRUE(eng().runUntil([&] { return out.calls > 0; }, 100000, 20s));
    frames(10);
    EXPECT_EQ(out.calls, 1);
    EXPECT_EQ(out.finishes, 1);
    // Compares pointers: both callbacks must be handed the same clip object, or both null.
    EXPECT_EQ(out.finished, out.clip);
    return out;
  }

  // Runs one recognition and checks that recognizeEnded fires once, before the callback. The url
  // names where the recording is to be kept, and the callback is expected to hand it back.
  Recognised recognise(const std::shared_ptr<Asr>& asr, const std::vector<std::uint8_t>& pcm, const std::string& url,
                       std::shared_ptr<engine::AudioClip> clip) {
    Recognised out;
    asr->recognizeEnded = [&out] {
      EXPECT_EQ(out.calls, 0) << "the hub's flag is cleared before the callback";
      ++out.ended;
    };
    host->startRoutine(asr->Recognize(
        pcm,
        [&out](std::shared_ptr<AsrResponse> r, std::string url) {
          ++out.calls;
          out.response = std::move(r);
          out.url = std::move(url);
        },
        url, std::move(clip)));
    EXPECT_TRUE(eng().runUntil([&] { return out.calls > 0; }, 100000, 20s));
    frames(10);
    EXPECT_EQ(out.calls, 1);
    EXPECT_EQ(out.ended, 1);
    // Counts over everything logged since the last clear, so a test that calls this helper
    // repeatedly has to clear the log before each further call.
    EXPECT_EQ(log.count("StopRecognize"), 1u);
    // The handler refers to the local result, and callers reuse one Asr for several requests; left
    // in place it would point at a dead object after the return.
    asr->recognizeEnded = nullptr;
    return out;
  }

  /// No log line holds a key, a credential of the token reply, or the token request's address.
  void expectNoSecretLogged() {
    // The names client_secret and oauth are searched for besides the values, so a token request
    // address is caught even if its keys were blanked. Lines dropped by log.clear() are not seen,
    // which is why FailedTokenIsNeverFetchedAgain calls this inside its loop.
    for (const auto& line : log.lines()) {
      for (const std::string& secret : {kApiKey, kSecretKey, kToken, std::string("25.refresh-secret"),
                                        std::string("session-key-secret"), std::string("session-secret"),
                                        std::string("client_secret"), std::string("oauth")})
        EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
    }
  }

  // Lists regular files by their path relative to the folder; directories are not counted, so an
  // empty cache folder still gives an empty list.
  std::vector<std::string> filesUnder(const std::string& folder) const {
    std::vector<std::string> found;
    // With an error code a folder that does not exist yields the end iterator, and so an empty
    // list, instead of an exception.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator(); ++it)
      if (it->is_regular_file()) found.push_back(fs::relative(it->path(), folder).string());
    return found;
  }

  // The index counts requests to the server in order of arrival, whatever their path. After one
  // token fetch at index 0, the first synthesis is at index 1.
  std::string query(std::size_t index) const { return server->requests().at(index).query; }

  // Held by pointer because FailedTokenIsNeverFetchedAgain replaces the server for each case,
  // which starts its request counts at zero again.
  std::unique_ptr<LoopbackServer> server = LoopbackServer::https();
  TempFolder data;
  Host* host = nullptr;
  const std::string mp3 = sineMp3();
};

// ---- token ---------------------------------------------------------------

TEST_F(TtsTest, TokenIsFetchedOnceAtCreationAndEveryRequestWaitsForIt) {
  configure();
  // The 300 ms delay keeps the fetch on its way while the first synthesis starts, so that request
  // really has to wait.
  server->replySequence("GET", kTokenPath, {LoopbackServer::Reply(200, kTokenReply, {}, 300ms)});
  replySpeech();

  auto tts = createTts();
  EXPECT_EQ(tts->tokenFetchStatus, TokenFetchStatus::Fetching);
  auto first = synthesise(tts, "apple");   // starts while the fetch is still on its way
  auto second = synthesise(tts, "pear");

  EXPECT_EQ(tts->tokenFetchStatus, TokenFetchStatus::Success);
  EXPECT_EQ(tts->Token, kToken);
  ASSERT_TRUE(first.response && second.response);
  EXPECT_TRUE(first.response->Success());
  EXPECT_TRUE(second.response->Success());
  EXPECT_EQ(server->requestCount(kTokenPath), 1u);
  ASSERT_EQ(server->requestCount(kTtsPath), 2u);
  const auto requests = server->requests();
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].query, "grant_type=client_credentials&client_id=" + kApiKey + "&client_secret=" + kSecretKey);
  // The ampersands on both sides make sure the value is exactly the token, not a longer string
  // that begins with it.
  EXPECT_NE(requests[1].query.find("&tok=" + kToken + "&"), std::string::npos) << requests[1].query;

  EXPECT_EQ(log.count("[OrnBaiduAip]Start fetching token..."), 1u);
  EXPECT_TRUE(log.contains("[OrnBaiduAip]Token is still being fetched, waiting..."));
  EXPECT_TRUE(log.contains("[OrnBaiduAip]Token has been fetched successfully"));
  // The reply is logged with its credentials left out.
  EXPECT_TRUE(log.contains(R"([OrnBaiduAip]{"refresh_token":"","expires_in":2592000,"session_key":"",)"
                           R"("access_token":"","scope":"audio_tts_post","session_secret":""})"));
  expectNoSecretLogged();
}

TEST_F(TtsTest, RequestBeforeAnyFetchStartsTheOneFetch) {
  configure();
  replyToken();
  replySpeech();
  // The constructor alone fetches nothing, so the first synthesis has to start the fetch itself
  // and then go on with the token.
  auto tts = std::make_shared<Tts>(kApiKey, kSecretKey);
  EXPECT_EQ(tts->tokenFetchStatus, TokenFetchStatus::NotFetched);
  auto spoken = synthesise(tts, "apple");
  ASSERT_TRUE(spoken.response);
  EXPECT_TRUE(spoken.response->Success());
  EXPECT_TRUE(log.contains("[OrnBaiduAip]Token has not been fetched, now fetching..."));
  EXPECT_EQ(server->requestCount(kTokenPath), 1u);
}

// The fetch's host goes away before the reply: requests waiting on another host end all the same.
TEST_F(TtsTest, FetchCutShortCountsAsFailed) {
  configure();
  // The delay leaves time to destroy the fetching object before the token can arrive.
  server->replySequence("GET", kTokenPath, {LoopbackServer::Reply(200, kTokenReply, {}, 200ms)});
  replySpeech();
  auto& fetcher = eng().createObject("TtsDemo").addComponent<Host>();
  auto tts = Tts::Create(fetcher, kApiKey, kSecretKey);
  Synthesised out;
  host->startRoutine(tts->Synthesis(
      "apple", [&out](std::shared_ptr<TtsResponse> r) { ++out.calls; out.response = std::move(r); },
      Tts::Pronouncer::Duyaya, 5, 5, 5));
  // This ends the fetch routine while the synthesis waits on another host. If the status stayed at
  // Fetching, that request would never be answered and the wait below would time out.
  eng().destroy(fetcher.sceneObject());
  EXPECT_TRUE(eng().runUntil([&] { return out.calls > 0; }, 100000, 20s));
  EXPECT_EQ(tts->tokenFetchStatus, TokenFetchStatus::Failed);
  ASSERT_TRUE(out.response);
  EXPECT_EQ(out.response->err_msg, kTokenFailed);
  EXPECT_EQ(server->requestCount(kTtsPath), 0u);
}

// A failed fetch stays failed: later requests neither fetch again nor reach the service.
TEST_F(TtsTest, FailedTokenIsNeverFetchedAgain) {
  struct Case {
    const char* name;
    LoopbackServer::Reply reply;
  };
  // Status 200 is not enough for success: a reply with no access token and one that is not JSON
  // must fail just like refused keys or a lost connection.
  const std::vector<Case> cases{
      {"refused keys", LoopbackServer::Reply(401, R"({"error":"invalid_client","error_description":"unknown client id"})")},
      {"no token in the reply", LoopbackServer::Reply(200, R"({"expires_in":2592000})")},
      {"not JSON", LoopbackServer::Reply(200, "<html>busy</html>", {{"Content-Type", "text/html"}})},
      {"connection lost", LoopbackServer::Reply::dropped()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    // A new server brings a new CA file and new addresses, so the client and the configuration are
    // both set again before the first request. The fresh counts let each case expect exactly one
    // token request.
    server = LoopbackServer::https();
    net::HttpClient::instance().setCaFile(server->caFile());
    TtsConfig::Configure(server->baseUrl(), server->baseUrl(), server->baseUrl(), kApiKey, kSecretKey);
    server->replySequence("GET", kTokenPath, {c.reply});
    replySpeech();

    // A new object for each case, because the failed status belongs to the object and would carry
    // over.
    auto tts = createTts();
    // The first request waits for the failing fetch; the second comes after the failure is known
    // and shows that it triggers no new one.
    for (int i = 0; i < 2; ++i) {
      auto spoken = synthesise(tts, "apple");
      ASSERT_TRUE(spoken.response);
      EXPECT_FALSE(spoken.response->Success());
      EXPECT_EQ(spoken.response->err_no, -1);
      EXPECT_EQ(spoken.response->err_msg, kTokenFailed);
      EXPECT_FALSE(spoken.response->clip);
    }
    EXPECT_EQ(tts->tokenFetchStatus, TokenFetchStatus::Failed);
    EXPECT_TRUE(tts->Token.empty());
    EXPECT_EQ(server->requestCount(kTokenPath), 1u);
    EXPECT_EQ(server->requestCount(kTtsPath), 0u);
    // The prefixed line comes from the fetch and the bare one from each request. The counts of 1
    // and 2 differ only if whole lines are matched, since the prefixed line contains the bare
    // text.
    EXPECT_EQ(log.count("[OrnBaiduAip]Token was fetched failed. Please check your APIKey and SecretKey"), 1u);
    EXPECT_EQ(log.count(kTokenFailed), 2u);   // once per request
    EXPECT_FALSE(log.contains("[OrnBaiduAip]Token has been fetched successfully"));
    expectNoSecretLogged();
  }
}

// The keys and the token travel in addresses: nothing goes out unconfigured or over plain HTTP.
TEST_F(TtsTest, UnconfiguredOrPlainHttpServicesAreNeverAsked) {
  // This server would give good replies if it were asked, so a client that ignored the scheme
  // would succeed and be noticed, both in the results and in the request list.
  LoopbackServer plain;
  plain.reply("GET", kTokenPath, 200, kTokenReply);
  plain.reply("GET", kTtsPath, 200, mp3, {{"Content-Type", "audio/mp3"}});
  {
    // Must stay the first block: the ones after it call Configure, and nothing would be
    // unconfigured any more.
    SCOPED_TRACE("nothing configured");
    auto spoken = synthesise(createTts(), "apple");
    ASSERT_TRUE(spoken.response);
    EXPECT_EQ(spoken.response->err_msg, kTokenFailed);
    EXPECT_TRUE(log.contains("[OrnBaiduAip]the token service is not configured"));
  }
  {
    SCOPED_TRACE("token service over http");
    log.clear();
    TtsConfig::Configure(plain.baseUrl(), server->baseUrl(), server->baseUrl(), kApiKey, kSecretKey);
    auto spoken = synthesise(createTts(), "apple");
    ASSERT_TRUE(spoken.response);
    EXPECT_EQ(spoken.response->err_msg, kTokenFailed);
    EXPECT_TRUE(log.contains("[OrnBaiduAip]the token service is not an https address"));
  }
  {
    SCOPED_TRACE("synthesis service over http");
    log.clear();
    replyToken();
    // Here the token service is reachable over https, so it is the synthesis step that refuses,
    // and the callback gets null rather than a response with a message. The empty keys do no harm,
    // as createTts passes its own to the constructor.
    TtsConfig::Configure(server->baseUrl(), plain.baseUrl(), "", "", "");
    auto spoken = synthesise(createTts(), "apple");
    EXPECT_FALSE(spoken.response);
    EXPECT_TRUE(log.contains("[OrnBaiduAip]the synthesis service is not an https address"));
  }
  EXPECT_TRUE(plain.requests().empty());
  EXPECT_EQ(server->requestCount(kTtsPath), 0u);
  expectNoSecretLogged();
}

// ---- synthesis -----------------------------------------------------------

TEST_F(TtsTest, SynthesisAddressCarriesClampedParametersInOrder) {
  configure();
  replyToken();
  replySpeech();
  struct Case {
    Tts::Pronouncer per;
    int speed, pit, vol;
    const char* sent;
  };
  // The limits are 0 to 9 for spd and pit and 0 to 15 for vol, so 12, -1, 20 goes out as 9, 0, 15.
  // The rows with 0, 9 and 15 show that the limits themselves pass unchanged, and the int extremes
  // that clamping holds over the whole range.
  const std::vector<Case> cases{
      {Tts::Pronouncer::Duyaya, 5, 5, 5, "spd=5&pit=5&vol=5&per=4"},
      {Tts::Pronouncer::Du106, 12, -1, 20, "spd=9&pit=0&vol=15&per=111"},
      {Tts::Pronouncer::Female, -3, 10, -1, "spd=0&pit=9&vol=0&per=0"},
      {Tts::Pronouncer::Male, 0, 9, 15, "spd=0&pit=9&vol=15&per=1"},
      {Tts::Pronouncer::Duxiaoyao, std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 7,
       "spd=9&pit=0&vol=7&per=3"},
  };
  auto tts = createTts();
  const std::string cuid = DeviceIdentifier::Get();
  ASSERT_EQ(cuid.size(), 32u);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].sent);
    synthesise(tts, "apple", cases[i].per, cases[i].speed, cases[i].pit, cases[i].vol);
    // Request 0 is the token fetch and one Tts serves every case, so case i is request i + 1. The
    // whole query is compared, which fixes the order of the parameters too.
    EXPECT_EQ(query(i + 1), "tex=apple&tok=" + kToken + "&cuid=" + cuid + "&ctp=1&lan=zh&" + cases[i].sent);
  }
}

// A text cannot add or replace a parameter; the logged address leaves the token out.
TEST_F(TtsTest, TextIsSentAsOneEncodedValue) {
  configure();
  replyToken();
  replySpeech();
  // Holds the characters that would split or end a query if sent raw, among them a complete
  // "&tok=x" that would otherwise arrive as a second token parameter.
  const std::string text = "Tom & Jerry/50%?#&tok=x 你好";
  synthesise(createTts(), text);
  const std::string tail = "&cuid=" + DeviceIdentifier::Get() + "&ctp=1&lan=zh&spd=5&pit=5&vol=5&per=4";
  // A space becomes %20, not a plus sign, and other characters are encoded byte by byte from
  // UTF-8, so 你 turns into the three bytes %E4%BD%A0.
  const std::string tex = "tex=Tom%20%26%20Jerry%2F50%25%3F%23%26tok%3Dx%20%E4%BD%A0%E5%A5%BD";
  EXPECT_EQ(query(1), tex + "&tok=" + kToken + tail);
  // In the logged form "&tok=" is followed directly by the next parameter: the name stays and the
  // value is empty.
  EXPECT_TRUE(log.contains("[OrnBaiduAip]" + server->baseUrl() + kTtsPath + "?" + tex + "&tok=" + tail));
  EXPECT_TRUE(log.contains("[OrnBaiduAip]response type: audio/mp3  text:" + text));
  expectNoSecretLogged();
}

// Every reply ends in exactly one call; Success() always comes with the speech.
TEST_F(TtsTest, EveryReplyEndsInOneClearResult) {
  configure();
  replyToken();
  auto tts = createTts();
  // Speech is a response with a clip, Refusal a response with an error number and no clip, and
  // Nothing a null response.
  enum class Expect { Speech, Refusal, Nothing };
  struct Case {
    const char* name;
    LoopbackServer::Reply reply;
    Expect expect;
    int errNo;
    const char* logged;   // part of an error line
  };
  const std::string serviceError = R"({"err_no":502,"err_msg":"tex param err","sn":"abc","idx":1})";
  // A reply that is not speech must not pass as success. JSON with err_no 0 therefore ends as -1,
  // as do text that is not JSON and audio that does not decode, while a real service error keeps
  // its own number, 502.
  const std::vector<Case> cases{
      {"speech", LoopbackServer::Reply(200, mp3, {{"Content-Type", "audio/mp3"}}), Expect::Speech, 0, nullptr},
      {"service error", LoopbackServer::Reply(200, serviceError, {{"Content-Type", "application/json"}}),
       Expect::Refusal, 502, R"("err_msg":"tex param err")"},
      {"JSON claiming success", LoopbackServer::Reply(200, R"({"err_no":0})", {{"Content-Type", "application/json"}}),
       Expect::Refusal, -1, R"({"err_no":0})"},
      {"not JSON", LoopbackServer::Reply(200, "<html>oops</html>", {{"Content-Type", "text/html"}}), Expect::Refusal,
       -1, "<html>oops</html>"},
      {"undecodable MP3", LoopbackServer::Reply(200, std::string(600, 'x'), {{"Content-Type", "audio/mp3"}}),
       Expect::Refusal, -1, "the synthesised speech cannot be decoded"},
      {"HTTP error status", LoopbackServer::Reply(500, "down", {{"Content-Type", "text/plain"}}), Expect::Nothing, 0,
       "HTTP/1.1 500"},
      {"connection lost", LoopbackServer::Reply::dropped(), Expect::Nothing, 0, "[OrnBaiduAip]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    // The Tts already has its token or is still fetching it, so just the synthesis reply changes
    // from case to case.
    server->replySequence("GET", kTtsPath, {c.reply});
    auto spoken = synthesise(tts, "apple");
    if (c.expect == Expect::Nothing) {
      EXPECT_FALSE(spoken.response);
    } else {
      ASSERT_TRUE(spoken.response);
      EXPECT_EQ(spoken.response->err_no, c.errNo);
      EXPECT_EQ(spoken.response->Success(), c.expect == Expect::Speech);
      EXPECT_EQ(spoken.response->clip != nullptr, c.expect == Expect::Speech);
    }
    if (c.expect == Expect::Speech) {
      const auto& clip = *spoken.response->clip;
      EXPECT_EQ(clip.frequency(), 16000);
      EXPECT_EQ(clip.channels(), 1);
      // MP3 is made of whole frames, 576 samples or 36 ms each at this rate, and the encoder adds
      // padding. The tolerance of 0.08 s allows for about two frames.
      EXPECT_NEAR(clip.length(), 0.5, 0.08);
    }
    // The conversion to std::string makes this compare the text; two char pointers would be
    // compared by address.
    if (c.name == std::string("service error")) {
      EXPECT_EQ(spoken.response->err_msg, "tex param err");
      EXPECT_EQ(spoken.response->sn, "abc");
      EXPECT_EQ(spoken.response->idx, 1);
      EXPECT_TRUE(log.contains("[OrnBaiduAip]" + serviceError));
    }
    if (c.logged) {
      bool found = false;
      // Searches error lines alone, so a message logged at a lower level does not satisfy the
      // case.
      for (const auto& text : log.texts(core::LogLevel::Error)) found = found || text.find(c.logged) != std::string::npos;
      EXPECT_TRUE(found) << c.logged;
    }
  }
  expectNoSecretLogged();
}

// ---- the synthesis cache -------------------------------------------------

TEST_F(TtsTest, SecondSpeakOfATextPlaysFromTheLocalCacheWithoutARequest) {
  configure();
  replyToken();
  replySpeech();
  auto tts = createTts();
  // Spaces, a percent sign, a hash, a question mark and Chinese text are all allowed in a file
  // name here, and each must be found again under exactly that name when the cache is read.
  for (const std::string text : {"apple", "Hello, how are you?", "50% off #1 (really)", "你好，世界"}) {
    SCOPED_TRACE(text);
    // The server's count runs on through the loop, so each text is measured against the count
    // before it.
    const std::size_t before = server->requestCount(kTtsPath);
    auto first = speak(tts, text);
    ASSERT_TRUE(first.clip);
    EXPECT_EQ(server->requestCount(kTtsPath), before + 1);
    const std::string file = data / ("recording/" + text + ".wav");
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_FALSE(fs::exists(file + ".tmp"));

    auto second = speak(tts, text);
    ASSERT_TRUE(second.clip) << "the cached file did not load";
    EXPECT_EQ(server->requestCount(kTtsPath), before + 1) << "the cached text was requested again";
    EXPECT_EQ(second.clip->frequency(), first.clip->frequency());
    EXPECT_EQ(second.clip->samples(), first.clip->samples());
  }
  EXPECT_EQ(server->requestCount(kTokenPath), 1u);
}

TEST_F(TtsTest, CachedTextNeedsNoToken) {
  configure();
  // A refused token would make any synthesis fail, so a clip can come from nowhere but the file
  // written below.
  server->reply("GET", kTokenPath, 401, "{}");
  auto clip = engine::AudioClip::create("x", 800, 1, 16000);
  auto wav = WavUtility::FromAudioClip(*clip);
  data.write("recording/apple.wav", std::string(wav.begin(), wav.end()));
  // Built with make_shared because Create would fetch a token at once, and the request list has to
  // stay empty.
  auto spoken = speak(std::make_shared<Tts>(kApiKey, kSecretKey), "apple");
  ASSERT_TRUE(spoken.clip);
  EXPECT_EQ(spoken.clip->samples(), 800);
  EXPECT_TRUE(server->requests().empty());
}

// The cache file appears only by a move from ".tmp": when the ".tmp" cannot
// be written, nothing is cached, the text is still spoken, and asked again next time.
TEST_F(TtsTest, CacheIsWrittenThroughATemporaryFile) {
  configure();
  replyToken();
  replySpeech();
  auto tts = createTts();
  // A directory of that name cannot be opened as a file for writing, so the write fails while the
  // rest of the cache folder stays usable.
  fs::create_directories(data / "recording/apple.wav.tmp");   // a folder where the ".tmp" file would go

  auto first = speak(tts, "apple");
  EXPECT_TRUE(first.clip);
  EXPECT_FALSE(fs::exists(data / "recording/apple.wav"));
  bool logged = false;
  for (const auto& text : log.texts(core::LogLevel::Error))
    logged = logged || text.find("recording/apple.wav") != std::string::npos;
  EXPECT_TRUE(logged) << "the failed write is not logged";

  auto second = speak(tts, "apple");
  EXPECT_TRUE(second.clip);
  EXPECT_EQ(server->requestCount(kTtsPath), 2u);
}

// Texts that cannot name a file in the cache folder are spoken every time and never cached.
TEST_F(TtsTest, UncacheableTextsAreSpokenButNeverCached) {
  configure();
  replyToken();
  replySpeech();
  auto tts = createTts();
  // The string with a NUL is given its length, 3 + 1 + 4 = 8, since a plain literal would end at
  // the NUL and become an ordinary, cacheable text. The last entry is one byte over the limit.
  const std::vector<std::string> texts{
      "a/b", "../../escape", "/etc/passwd", "x..y", std::string("nul\0byte", 8), "line\nbreak", "back\\slash",
      "", std::string(TtsCache::MaxTextBytes + 1, 'a'),
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(TtsCache::RelativePath(text), "");
    const std::size_t before = server->requestCount(kTtsPath);
    // Spoken twice so that the count must rise by two; a cached text would add one request.
    EXPECT_TRUE(speak(tts, text).clip);
    EXPECT_TRUE(speak(tts, text).clip);
    EXPECT_EQ(server->requestCount(kTtsPath), before + 2);
    EXPECT_TRUE(filesUnder(data.path()).empty());
  }

  // Exactly at the limit a text is still cached, so the bound is inclusive. It counts bytes, not
  // characters.
  const std::string longest(TtsCache::MaxTextBytes, 'a');
  EXPECT_EQ(TtsCache::RelativePath(longest), "recording/" + longest + ".wav");
  speak(tts, longest);
  EXPECT_TRUE(fs::is_regular_file(data / ("recording/" + longest + ".wav")));
}

TEST_F(TtsTest, FailedSynthesisDeliversNoClipAndCachesNothing) {
  configure();
  replyToken();
  auto tts = createTts();
  struct Case {
    const char* name;
    LoopbackServer::Reply reply;
    const char* logged;
  };
  // The two messages tell the failures apart: the first is for no response at all, the second for
  // a response that carries no clip.
  const std::vector<Case> cases{
      {"no reply", LoopbackServer::Reply(503, "busy"), "TTs http请求失败!"},
      {"service error", LoopbackServer::Reply(200, R"({"err_no":502,"err_msg":"x"})"), "TTs 音频转换失败!"},
      {"undecodable", LoopbackServer::Reply(200, "garbage", {{"Content-Type", "audio/mp3"}}), "TTs 音频转换失败!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    server->replySequence("GET", kTtsPath, {c.reply});
    auto spoken = speak(tts, "apple");
    EXPECT_FALSE(spoken.clip);
    EXPECT_TRUE(log.contains(c.logged));
    EXPECT_TRUE(filesUnder(data.path()).empty());
  }
  // A failed synthesis is not remembered, unlike a failed token fetch: the same object and text
  // succeed as soon as the service answers.
  replySpeech();   // the service is back: the text is asked for again and cached now
  EXPECT_TRUE(speak(tts, "apple").clip);
  EXPECT_TRUE(fs::is_regular_file(data / "recording/apple.wav"));
}

// ---- recognition ---------------------------------------------------------

TEST_F(TtsTest, RecognitionPostsPcmAndKeepsTheRecording) {
  configure();
  replyToken();
  // The second result is an empty string and has to be kept as an entry, not dropped.
  const std::string reply = R"({"corpus_no":"1","err_msg":"success.","err_no":0,"result":["你好",""],"sn":"sn1"})";
  server->reply("POST", kAsrPath, 200, reply);
  auto clip = engine::AudioClip::create("mic", 1600, 1, 16000);
  std::vector<float> samples(1600);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.25f * std::sin(0.05f * static_cast<float>(i));
  clip->setData(samples, 0);
  const auto pcm = Asr::ConvertAudioClipToPCM16(*clip);

  auto heard = recognise(std::make_shared<Asr>(kApiKey, kSecretKey), pcm, "recording/take1.wav", clip);

  ASSERT_TRUE(heard.response);
  EXPECT_EQ(heard.response->err_no, 0);
  EXPECT_EQ(heard.response->err_msg, "success.");
  EXPECT_EQ(heard.response->sn, "sn1");
  EXPECT_EQ(heard.response->result, (std::vector<std::string>{"你好", ""}));
  EXPECT_EQ(heard.url, "recording/take1.wav");
  const auto requests = server->requests();
  // The Asr had no token, so its request fetched one first: index 0 is that fetch and index 1 the
  // recognition itself.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].method, "POST");
  EXPECT_EQ(requests[1].path, kAsrPath);
  EXPECT_EQ(requests[1].query, "lan=zh&cuid=" + DeviceIdentifier::Get() + "&token=" + kToken);
  EXPECT_EQ(requests[1].header("Content-Type"), "audio/pcm;rate=16000");
  EXPECT_EQ(requests[1].body, std::string(pcm.begin(), pcm.end()));
  EXPECT_TRUE(log.contains("[OrnBaiduAip]" + reply));

  // Reads the file back through the WAV loader, which shows that the clip was kept as a playable
  // recording and not as the bare PCM that was posted.
  auto kept = WavUtility::ToAudioClip(data / "recording/take1.wav");
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->samples(), 1600);
  EXPECT_EQ(kept->frequency(), 16000);
  expectNoSecretLogged();
}

// Every failure still ends the request: the hub's flag is cleared and the callback hears "no reply".
TEST_F(TtsTest, RecognitionFailuresEndWithNoReply) {
  auto clip = engine::AudioClip::create("mic", 160, 1, 16000);
  const auto pcm = Asr::ConvertAudioClipToPCM16(*clip);
  {
    SCOPED_TRACE("token fetch failed");
    configure();
    server->reply("GET", kTokenPath, 401, "{}");
    auto heard = recognise(std::make_shared<Asr>(kApiKey, kSecretKey), pcm, "recording/a.wav", clip);
    EXPECT_FALSE(heard.response);
    EXPECT_EQ(heard.url, "recording/a.wav");
    EXPECT_TRUE(log.contains("Token fetched failed, please check your APIKey and SecretKey"));
    EXPECT_EQ(server->requestCount(kAsrPath), 0u);
  }
  // Replaces the refusing token reply. The Asr below must be a new one as well, since the one
  // above has already failed its fetch.
  replyToken();
  auto asr = std::make_shared<Asr>(kApiKey, kSecretKey);
  struct Case {
    const char* name;
    LoopbackServer::Reply reply;
    bool kept;   // a reply arrived: the recording is kept
  };
  // A reply that cannot be parsed still counts as having arrived, so its recording is kept
  // although the callback gets null.
  const std::vector<Case> cases{
      {"connection lost", LoopbackServer::Reply::dropped(), false},
      {"HTTP error status", LoopbackServer::Reply(500, "down"), false},
      {"not JSON", LoopbackServer::Reply(200, "<html/>", {{"Content-Type", "text/html"}}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    server->replySequence("POST", kAsrPath, {c.reply});
    // A path of its own for each case, so a file kept by one cannot decide the check of another.
    const std::string url = std::string("recording/") + c.name + ".wav";
    auto heard = recognise(asr, pcm, url, clip);
    EXPECT_FALSE(heard.response);
    EXPECT_EQ(heard.url, url);
    EXPECT_EQ(fs::exists(data / url), c.kept);
  }
  {
    SCOPED_TRACE("a path leading out of the data folder");
    log.clear();
    server->reply("POST", kAsrPath, 200, R"({"err_no":0,"result":["x"]})");
    auto heard = recognise(asr, pcm, "../outside.wav", clip);
    // The bad path affects the recording alone; the recognition result is still delivered.
    ASSERT_TRUE(heard.response);
    EXPECT_FALSE(fs::exists(fs::path(data.path()).parent_path() / "outside.wav"));
    EXPECT_TRUE(log.containsPart("The recording is not kept at '../outside.wav'"));
  }
  expectNoSecretLogged();
}

TEST(AsrPcm, SamplesBecomeLittleEndian16BitCutTowardZero) {
  // Four frames of two channels make the eight values set below.
  auto clip = engine::AudioClip::create("c", 4, 2, 16000);   // interleaved stereo
  clip->setData({0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.5f, -2.0f, std::nanf("")}, 0);
  // Values are scaled by 32767, cut toward zero and then limited: 0.5 gives 16383.5 and so 16383,
  // and 1.5 gives 49150, held at 32767. The low limit is -32768, which -2.0 reaches while -1.0
  // stops at -32767. NaN becomes 0.
  const std::vector<std::int16_t> expected{0, 16383, -16383, 32767, -32767, 32767, -32768, 0};
  const auto bytes = Asr::ConvertAudioClipToPCM16(*clip);
  ASSERT_EQ(bytes.size(), expected.size() * 2);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Rebuilds each sample with the low byte first: 16383 is 0x3FFF, stored as FF and then 3F. The
    // cast back to 16 bits restores the sign.
    const auto value = static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    EXPECT_EQ(value, expected[i]) << "sample " << i;
  }
}

}  // namespace
