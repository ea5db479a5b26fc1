#pragma once
// Fixture for tests of the development backend in-process: a fresh engine,
// the server on 127.0.0.1 with a port the system picks, a copy of the
// shipped sample data folder, and one clock for both sides (the server's
// clock and the game's pinned wall clock move together). The game's roots
// point at the server. Every line the server logs is kept; none may hold
// a secret of the test (codes, keys, tokens, phone numbers).

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "DevServer.h"
#include "platform/core/Handler.h"
#include "platform/engine/WallClock.h"
#include "server/api/AppConfig.h"
#include "server/api/ServerApiRequest.h"
#include "server/api/TokenMgr.h"
#include "server/api/catalogue/GetCourseProgressRequest.h"
#include "server/api/catalogue/GetSmsCodeRequest.h"
#include "server/api/catalogue/LoginWithPhoneRequest.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"

namespace devtest {

constexpr std::int64_t kStart = 1767225600;   // 2026-01-01 00:00:00 UTC
constexpr const char* kPhone = "13800138000";
constexpr const char* kCode = "246810";        // the accepted SMS code of these tests

// The reply record a request is read into: the T of its ServerApiRequest<T>.
template <class T>
T replyOf(const Vesk::API::ServerApiRequest<T>*);
template <class Request>
using ReplyOf = decltype(replyOf(static_cast<Request*>(nullptr)));

template <class Request>
struct Sent {
  bool succeeded = false;   // the success event (any reply code)
  int failure = -1;         // the failure event's code, -1 when none
  ReplyOf<Request> reply;
};

class DevServerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    std::filesystem::copy(DEVSERVER_DATA, data.path(), std::filesystem::copy_options::recursive);
    setNow(kStart);
  }

  void TearDown() override {
    server.reset();
    for (const std::string& line : serverLines())
      for (const std::string& secret : secrets) {
        if (secret.empty()) continue;
        EXPECT_EQ(line.find(secret), std::string::npos) << line;
      }
    EngineTest::TearDown();
  }

  /// Starts the server with the test's options (adjusted by `adjust`) and points the game at it.
  void startServer(const std::function<void(devserver::Options&)>& adjust = {}) {
    options.port = 0;
    options.dataFolder = data.path();
    options.smsCodes = {kCode};
    if (adjust) adjust(options);
    server = std::make_unique<devserver::DevServer>(
        options, [this] { return m_now.load(); },
        [this](const std::string& line) {
          std::lock_guard lock(m_logMutex);
          m_lines.push_back(line);
        });
    std::string error;
    ASSERT_TRUE(server->start(error)) << error;
    const std::string base = server->baseUrl();
    AppConfig::Configure(base, base + "/gifts/", base + "/store/");
  }

  void setNow(std::int64_t seconds) {
    m_now = seconds;
    engine::WallClock::pinNow(engine::UtcTime(std::chrono::seconds(seconds)));
  }
  void advance(std::int64_t seconds) { setNow(m_now + seconds); }
  std::int64_t now() const { return m_now; }

  std::vector<std::string> serverLines() {
    std::lock_guard lock(m_logMutex);
    return m_lines;
  }

  /// Sends one request of the game's own classes and runs frames until it raised its event.
  template <class Request, class... Args>
  Sent<Request> send(Args... args) {
    using Reply = ReplyOf<Request>;
    Sent<Request> out;
    bool done = false;
    auto request = std::make_shared<Request>(args...);
    request->OnConnectSuccessed.add(core::Handler<const Reply&>([&](const Reply& reply) {
      out.succeeded = true;
      out.reply = reply;
      done = true;
    }));
    request->OnConnectFailed.add(core::Handler<int, const std::string&>([&](int code, const std::string&) {
      out.failure = code;
      done = true;
    }));
    request->Connect();
    request.reset();   // the request keeps itself alive
    EXPECT_TRUE(eng().runUntil([&] { return done; })) << "no event";
    return out;
  }

  /// An SMS code and a login by phone; the tokens go to the token manager as the SMS screen puts them.
  Vesk::API::LoginWithPhoneResponse login(const std::string& phone = kPhone) {
    auto sms = send<Vesk::API::GetSmsCodeRequest>(3, std::optional<std::string>(phone));
    EXPECT_TRUE(sms.succeeded);
    EXPECT_EQ(sms.reply.code, 200);
    auto done = send<Vesk::API::LoginWithPhoneRequest>(std::optional<std::string>(phone), std::optional<std::string>(kCode));
    EXPECT_EQ(done.reply.code, 200);
    const auto& t = done.reply.data;
    TokenMgr::Instance().SetToken(t.access_token, t.expire_at, t.refresh_token, t.refresh_expire_at);
    TokenMgr::Instance().PersisitenceToken();
    secrets.push_back(t.access_token);
    secrets.push_back(t.refresh_token);
    return done.reply;
  }

  /// (card, total_star) of each progress record the backend keeps for the signed-in child in `grade`,
  /// in card order: what a fresh device would read back.
  std::vector<std::pair<int, int>> storedProgress(int grade) {
    std::vector<std::pair<int, int>> cards;
    for (const auto& record : send<Vesk::API::GetCourseProgressRequest>(grade).reply.data)
      cards.emplace_back(record.card, record.total_star);
    return cards;
  }

  TempFolder data;
  devserver::Options options;
  std::unique_ptr<devserver::DevServer> server;
  std::vector<std::string> secrets{kCode, kPhone};

 private:
  std::atomic<std::int64_t> m_now{kStart};
  std::mutex m_logMutex;
  std::vector<std::string> m_lines;
};

}  // namespace devtest
