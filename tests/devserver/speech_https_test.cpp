// The development backend's speech token, synthesis and recognition over
// HTTPS (the game's speech clients send their keys nowhere else), with a
// certificate made for the test by the openssl command-line tool and the
// game's own HTTP client trusting it; the synthesised speech decodes with
// the game's audio decoder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <span>
#include <string>

#include "DevServerFixture.h"
#include "platform/engine/AudioDecoder.h"
#include "platform/net/HttpClient.h"

namespace {

using namespace devtest;

// Both keys are handed to the backend as its speech options and sent back by the requests, so a
// granted token shows that the two sides agree.
const std::string kApiKey = "dev-api-key-123456789012";
const std::string kSecretKey = "dev-secret-key-1234567890123456";

class DevServerSpeechTest : public DevServerTest {
 protected:
  // The HTTP client is one shared instance that outlives the test, so its CA file is cleared here;
  // otherwise later tests in the process would go on using this test's certificate.
  void TearDown() override {
    net::HttpClient::instance().setCaFile("");
    DevServerTest::TearDown();
  }

  /// A self-signed certificate for 127.0.0.1 and localhost; false when openssl cannot make one.
  bool makeCertificate() {
    const std::string command = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1"
                                " -subj /CN=localhost -addext subjectAltName=IP:127.0.0.1,DNS:localhost"
                                " -keyout '" + (data / "key.pem") + "' -out '" + (data / "cert.pem") +
                                "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
  }

  // Makes the asynchronous send blocking: the engine runs until the callback has copied the reply
  // into out. With no reply the expectation fails and an empty response goes back to the caller.
  net::HttpResponse call(const std::string& method, const std::string& pathAndQuery, std::optional<std::string> body = {},
                         net::Headers headers = {}) {
    net::HttpRequest request;
    request.method = method;
    request.url = server->baseUrl() + pathAndQuery;
    request.body = std::move(body);
    request.headers = std::move(headers);
    net::HttpResponse out;
    bool done = false;
    net::HttpClient::instance().send(request, [&](const net::HttpResponse& r) {
      out = r;
      done = true;
    });
    EXPECT_TRUE(eng().runUntil([&] { return done; }));
    return out;
  }

  // The last argument turns parse exceptions off, so a body that is not JSON gives a discarded
  // value.
  nlohmann::json json(const net::HttpResponse& r) { return nlohmann::json::parse(r.body, nullptr, false); }
};

TEST_F(DevServerSpeechTest, TokenSynthesisAndRecognitionOverHttps) {
  if (!makeCertificate()) GTEST_SKIP() << "the openssl command-line tool cannot make a certificate";
  secrets.insert(secrets.end(), {kApiKey, kSecretKey});
  startServer([&](devserver::Options& o) {
    o.certFile = data / "cert.pem";
    o.keyFile = data / "key.pem";
    o.ttsApiKey = kApiKey;
    o.ttsSecretKey = kSecretKey;
    o.asrText = "hello";
  });
  ASSERT_EQ(server->baseUrl().rfind("https://127.0.0.1:", 0), 0u);
  // A self-signed certificate is its own issuer, so the same file serves as the client's CA.
  net::HttpClient::instance().setCaFile(data / "cert.pem");

  // Ends at the empty client_secret so that each call appends its own, first a wrong one and then
  // the right one.
  const std::string tokenPath = "/oauth/2.0/token?grant_type=client_credentials&client_id=" + kApiKey + "&client_secret=";
  auto refused = call("GET", tokenPath + "wrong");
  EXPECT_EQ(refused.status, 401);
  EXPECT_EQ(json(refused).value("error", ""), "invalid_client");
  auto granted = call("GET", tokenPath + kSecretKey);
  ASSERT_EQ(granted.status, 200);
  const std::string token = json(granted).value("access_token", "");
  ASSERT_FALSE(token.empty());
  secrets.push_back(token);

  const std::string speak = "/text2audio?tex=%E4%BD%A0%E5%A5%BD&cuid=dev&ctp=1&lan=zh&spd=5&pit=5&vol=5&per=4&tok=";
  auto noToken = call("GET", speak + "not-a-token");
  EXPECT_EQ(noToken.header("Content-Type").find("audio"), std::string::npos);
  // The default 0 differs from the expected code, so a reply without err_no fails too.
  EXPECT_EQ(json(noToken).value("err_no", 0), 502);
  auto spoken = call("GET", speak + token);
  ASSERT_EQ(spoken.status, 200);
  EXPECT_NE(spoken.header("Content-Type").find("audio"), std::string::npos);
  auto bytes = std::as_bytes(std::span(spoken.body));
  auto decoded = engine::AudioDecoder::decode(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), engine::AudioType::Mpeg, "tts");
  ASSERT_TRUE(decoded.ok()) << decoded.error;
  EXPECT_EQ(decoded.clip->frequency(), 16000);
  EXPECT_NEAR(decoded.clip->length(), 0.5, 0.1);

  // The samples are all zero, so the "hello" expected below comes from the asrText option and not
  // from the sound.
  const std::string pcm(3200, '\0');
  const net::Headers type{{"Content-Type", "audio/pcm;rate=16000"}};
  auto heard = call("POST", "/server_api?lan=zh&cuid=dev&token=" + token, pcm, type);
  EXPECT_EQ(json(heard).value("err_no", -1), 0);
  EXPECT_EQ(json(heard)["result"], nlohmann::json::array({"hello"}));
  EXPECT_EQ(json(call("POST", "/server_api?lan=zh&cuid=dev&token=x", pcm, type)).value("err_no", 0), 3302);

  // Tokens live for 30 days.
  advance(30 * 24 * 3600);
  // The token that gave audio above now gets the same 502 as one never issued.
  EXPECT_EQ(json(call("GET", speak + token)).value("err_no", 0), 502);
}

}  // namespace
