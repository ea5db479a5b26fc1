// The generic server request: the outcome of each kind of reply, the
// retries on the game clock, one event per request, and its lifetime.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/net/HttpClient.h"
#include "server/api/ServerApiRequest.h"
#include "support/EngineTest.h"
#include "support/LoopbackServer.h"

namespace {

using namespace std::chrono_literals;
using Vesk::API::ServerApiResponse;

// Ties the JSON key to the member. A reply may come without this object, and level then keeps its
// 0.
struct ProbeData {
  int level = 0;
  static auto jsonFields() { return std::tuple{JsonField{"level", &ProbeData::level}}; }
};

struct ProbeResponse : ServerApiResponse {
  ProbeData data;
  static auto jsonFields() {
    // The fields of the base reply are joined with "data"; without them code and msg would not be
    // read from the JSON.
    return std::tuple_cat(ServerApiResponse::jsonFields(), std::tuple{JsonField{"data", &ProbeResponse::data}});
  }
};

class ProbeRequest : public Vesk::API::ServerApiRequest<ProbeResponse> {
 public:
  // A request made with false reports a 401 as a plain failure, which one test below relies on.
  explicit ProbeRequest(bool autoRefresh = true) : m_autoRefresh(autoRefresh) {}
  std::string RelativeUrl() const override { return "/api/v1/probe"; }
  std::string Method() const override { return "GET"; }
  bool AutoRefreshToken() const override { return m_autoRefresh; }

 private:
  bool m_autoRefresh;
};

struct Outcome {
  int successes = 0;
  int failures = 0;
  // Starts at -1 because 0 is a real result: a lost connection is reported with code 0.
  int code = -1;
  std::string text;
  ProbeResponse reply;
};

/// One HTTP exchange on 127.0.0.1 that keeps the request's bytes as they
/// came: the loopback server's parser trims header values, which would hide
/// a blank at the end of one.
class RawExchange {
 public:
  explicit RawExchange(std::string reply) {
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, which lets the system choose a free one; getsockname() below reads back
    // which one it was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(m_listener, 1) != 0 || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      throw std::runtime_error("RawExchange: no listener");
    m_port = ntohs(address.sin_port);
    // The socket is already listening when the thread starts, so a client can connect at once,
    // even before accept() is reached.
    m_thread = std::thread([this, reply = std::move(reply)] {
      const int connection = ::accept(m_listener, nullptr, nullptr);
      if (connection < 0) return;
      std::string received;
      char buffer[4096];
      // The head may arrive in several pieces, so reading goes on until the blank line that ends
      // it. A GET without a body has nothing after that.
      while (received.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        // Zero means that the client closed its side, a negative value an error; what came until
        // then is kept.
        if (n <= 0) break;
        received.append(buffer, static_cast<std::size_t>(n));
      }
      {
        // Stored before the reply is sent, so whoever has received the reply finds the whole
        // request here.
        std::lock_guard lock(m_mutex);
        m_request = received;
      }
      (void)::send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
      ::close(connection);
    });
  }
  // The order matters: shutdown wakes a waiting accept(), join waits until the thread has finished
  // with the socket, and then the descriptor is closed, so its number cannot be reused under a
  // running thread.
  ~RawExchange() {
    ::shutdown(m_listener, SHUT_RDWR);   // ends an accept that never got a client
    m_thread.join();
    ::close(m_listener);
  }

  std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port); }
  std::string request() const {   // head of the request, as sent
    std::lock_guard lock(m_mutex);
    return m_request;
  }

 private:
  int m_listener = -1;
  int m_port = 0;
  // Started in the constructor's body, when the mutex and the string declared below it already
  // exist.
  std::thread m_thread;
  // Mutable so that the const reader can lock it; the server thread writes the string while the
  // test may read it.
  mutable std::mutex m_mutex;
  std::string m_request;
};

class ServerRequestTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Points the requests at this test's own server. Tests that need another server call Configure
    // again.
    AppConfig::Configure(server.baseUrl(), "", "");
  }

  /// Sends a probe and runs until its one event, then a little longer to catch a second.
  Outcome send(std::shared_ptr<ProbeRequest> request) {
    Outcome out;
    // The handlers write to a local variable by reference and are added before Connect(), because
    // a failure can be reported while Connect() is still running.
    request->OnConnectSuccessed.add(core::Handler<const ProbeResponse&>([&out](const ProbeResponse& r) {
      ++out.successes;
      out.reply = r;
    }));
    request->OnConnectFailed.add(core::Handler<int, const std::string&>([&out](int code, const std::string& text) {
      ++out.failures;
      out.code = code;
      out.text = text;
    }));
    request->Connect();
    request.reset();   // the request keeps itself alive
    // Bounded by a number of frames and by 20 seconds, so a request that never answers fails the
    // test instead of hanging it.
    EXPECT_TRUE(eng().runUntil([&] { return out.successes + out.failures > 0; }, 100000, 20s));
    frames(300);       // ten more seconds of game time: nothing else may arrive
    return out;
  }

  LoopbackServer server;
};

TEST_F(ServerRequestTest, EachKindOfReplyEndsInItsOneEvent) {
  // An empty text leaves the wording open. The bodies with a NUL are given with their length,
  // since a plain C string would end there: 12 characters of JSON, the NUL and 6 of "<html>" make
  // 19.
  struct Case {
    const char* what;
    int status;
    std::string body;
    int successes, failures, code;
    std::string text;
  } cases[] = {
      {"a reply", 200, R"({"code":200,"msg":"ok","data":{"level":3}})", 1, 0, -1, ""},
      {"a refusal in the reply is still a reply", 200, R"({"code":40003,"msg":"expired"})", 1, 0, -1, ""},
      {"a server error fails at once", 500, "", 0, 1, 500, "Internal Server Error"},
      {"not found fails at once", 404, "", 0, 1, 404, "Not Found"},
      {"a created answer is no reply either", 201, "{}", 0, 1, 201, "Created"},
      {"a body that is not JSON", 200, "<html>", 0, 1, 1, ""},
      {"a body of the wrong shape", 200, R"({"code":"two hundred"})", 0, 1, 1, ""},
      // The parser alone would stop at the NUL and read the object before it.
      {"a reply followed by NUL and a page", 200, std::string("{\"code\":200}\0<html>", 19), 0, 1, 1,
       "the reply is not JSON"},
      {"NUL inside the reply", 200, std::string("{\"co\0de\":200}", 13), 0, 1, 1, "the reply is not JSON"},
      {"a number beyond a double", 200, R"({"code":200,"data":{"level":1e999}})", 0, 1, 1,
       "the reply holds a number out of range"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server.reply("GET", "/api/v1/probe", c.status, c.body);
    // The server counts over all cases, so the number of requests in this one is a difference.
    const auto before = server.requestCount("/api/v1/probe");
    Outcome out = send(std::make_shared<ProbeRequest>());
    EXPECT_EQ(out.successes, c.successes);
    EXPECT_EQ(out.failures, c.failures);
    EXPECT_EQ(server.requestCount("/api/v1/probe") - before, 1u) << "not retried";
    if (c.failures) {
      EXPECT_EQ(out.code, c.code);
      if (!c.text.empty()) {
        EXPECT_EQ(out.text, c.text);
      }
      // Code 1 stands for a reply that arrived with status 200 but could not be read; even when
      // the wording is left open, some explanation must be given.
      if (c.code == 1) {
        EXPECT_FALSE(out.text.empty());
      }
    }
  }
  // The key "extra" has no field in the response type and must not make the reply unreadable.
  server.reply("GET", "/api/v1/probe", 200, R"({"code":200,"msg":"ok","data":{"level":3},"extra":[1,2]})");
  Outcome read = send(std::make_shared<ProbeRequest>());
  EXPECT_EQ(read.reply.code, 200);
  EXPECT_EQ(read.reply.msg, "ok");
  EXPECT_EQ(read.reply.data.level, 3) << "unknown keys skipped";
}

// Status 408 is retried like a dropped connection, unlike the 404 and 500 of the test before. The
// handlers are set up here and not through send(), because the time of the failure and the
// request's own counter are checked.
TEST_F(ServerRequestTest, ALostConnectionIsTriedFourTimesTwoSecondsApartOnTheGameClock) {
  struct Case {
    const char* what;
    bool drop;
    int code;
    const char* text;
  } cases[] = {{"no reply at all", true, 0, "response is null"}, {"a request time-out", false, 408, "Request Timeout"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.drop)
      server.dropConnection("GET", "/api/v1/probe");
    else
      server.reply("GET", "/api/v1/probe", 408, "");
    const auto before = server.requestCount("/api/v1/probe");
    // Taken from the game clock and not the wall clock, so the six seconds are measured in the
    // time that the frames advance.
    const double start = eng().clock().time;
    double failedAt = 0;
    auto request = std::make_shared<ProbeRequest>();
    Outcome out;
    request->OnConnectFailed.add(core::Handler<int, const std::string&>([&](int code, const std::string& text) {
      ++out.failures;
      out.code = code;
      out.text = text;
      failedAt = eng().clock().time;
    }));
    request->Connect();
    ASSERT_TRUE(eng().runUntil([&] { return out.failures > 0; }, 100000, 20s));
    // Ten seconds of game time are five waits of two seconds, so a fifth attempt or a second
    // failure would show.
    frames(300);
    EXPECT_EQ(out.failures, 1);
    EXPECT_EQ(out.code, c.code);
    EXPECT_EQ(out.text, c.text);
    // One first attempt and three repeats; the counter below holds just the repeats, 3.
    EXPECT_EQ(server.requestCount("/api/v1/probe") - before, 4u);
    EXPECT_EQ(request->reconnectCount, 3);
    EXPECT_NEAR(failedAt - start, 6.0, 0.2) << "three waits of 2 s of game time";
    EXPECT_TRUE(request->OnConnectFailed.empty()) << "handlers dropped after the failure";
  }
}

TEST_F(ServerRequestTest, AnUntrustedCertificateIsALostConnection) {
  auto tls = LoopbackServer::https();
  tls->reply("GET", "/api/v1/probe", 200, R"({"code":200})");
  // Replaces the address given in SetUp with that of the TLS server.
  AppConfig::Configure(tls->baseUrl(), "", "");
  struct Case {
    const char* what;
    std::string ca;
    int successes, failures;
  } cases[] = {{"an unknown authority", tls->otherCaFile(), 0, 1}, {"the server's authority", tls->caFile(), 1, 0}};
  // The same server is asked twice and just the CA file changes, so the failure of the first case
  // comes from the certificate and not from the address or the reply.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    net::HttpClient::instance().setCaFile(c.ca);
    Outcome out = send(std::make_shared<ProbeRequest>());
    EXPECT_EQ(out.successes, c.successes);
    EXPECT_EQ(out.failures, c.failures);
    if (c.failures) {
      EXPECT_EQ(out.code, 0);
      EXPECT_EQ(out.text, "response is null") << "retried, then given up";
    }
  }
  // The client is one shared instance, so the setting is put back for the tests that follow.
  net::HttpClient::instance().setCaFile("");
}

TEST_F(ServerRequestTest, WithoutTheNetworkNothingIsSent) {
  net::HttpClient::instance().setReachable(false);
  int failures = 0;
  std::string text;
  auto request = std::make_shared<ProbeRequest>();
  request->OnConnectFailed.add(core::Handler<int, const std::string&>([&](int, const std::string& t) {
    ++failures;
    text = t;
  }));
  request->Connect();
  // Checked before any frame has run: the failure is reported from within Connect() itself.
  EXPECT_EQ(failures, 1) << "at once";
  EXPECT_EQ(text, "NetworkReachability.NotReachable");
  // 200 frames are over six seconds of game time, longer than the three waits of two seconds, so a
  // retry would have shown.
  frames(200);
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(server.requests().size(), 0u);
  // Reachability is kept in the shared client too and would otherwise stay off for later tests.
  net::HttpClient::instance().setReachable(true);
}

TEST_F(ServerRequestTest, A401WithoutTokenRefreshIsAFailure) {
  server.reply("GET", "/api/v1/probe", 401, "");
  // With token refresh on, a 401 may take another path; false keeps this test to the plain
  // failure.
  Outcome out = send(std::make_shared<ProbeRequest>(false));
  EXPECT_EQ(out.failures, 1);
  EXPECT_EQ(out.code, 401);
  EXPECT_EQ(out.text, "Unauthorized");
}

TEST_F(ServerRequestTest, AnErrorInASuccessHandlerIsNotAFailedReply) {
  server.reply("GET", "/api/v1/probe", 200, R"({"code":200})");
  int failures = 0;
  auto request = std::make_shared<ProbeRequest>();
  bool ran = false;
  request->OnConnectSuccessed.add(core::Handler<const ProbeResponse&>([&](const ProbeResponse&) {
    ran = true;
    // The reply was read correctly and the error arises in the receiver. It must not come back
    // through OnConnectFailed, or one request would report both a success and a failure.
    throw std::runtime_error("the screen broke");
  }));
  request->OnConnectFailed.add(core::Handler<int, const std::string&>([&](int, const std::string&) { ++failures; }));
  request->Connect();
  ASSERT_TRUE(eng().runUntil([&] { return ran; }));
  // A few more frames give a wrongly reported failure time to arrive before the count is checked.
  frames(5);
  EXPECT_EQ(failures, 0);
  EXPECT_TRUE(log.containsPart("the screen broke")) << "the frame loop logs it";
}

TEST_F(ServerRequestTest, TheHeadersOfEveryAttempt) {
  server.reply("GET", "/api/v1/probe", 200, R"({"code":200})");
  send(std::make_shared<ProbeRequest>());
  // The last request on record is the one just sent, as send() has waited for its event.
  const auto seen = server.requests().back();
  EXPECT_EQ(seen.header("Content-Type").value_or(""), "application/json");
  EXPECT_EQ(seen.header("Accept").value_or(""), "*/*");
  EXPECT_EQ(seen.header("User-Agent").value_or(""), "android");
  EXPECT_EQ(seen.header("Connection").value_or(""), "close");
  // "Bearer " with nothing after it, read here without the trailing blank (the raw bytes: below).
  EXPECT_EQ(seen.header("Authorization").value_or("none"), "Bearer") << "sent with no token too";
  // A GET carries no body, so no length is announced either.
  EXPECT_FALSE(seen.hasContentLength);
}

TEST_F(ServerRequestTest, WithoutATokenTheBearerHeaderEndsInItsBlank) {
  const std::string body = R"({"code":200})";
  // The length is computed from the body, 12 bytes here, so the client knows where the reply ends.
  RawExchange exchange("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                       std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
  AppConfig::Configure(exchange.baseUrl(), "", "");
  Outcome out = send(std::make_shared<ProbeRequest>());
  EXPECT_EQ(out.successes, 1);
  const std::string raw = exchange.request();
  // The line breaks on both sides pin the whole header line: the blank after "Bearer" has to be
  // there and nothing may follow it.
  EXPECT_NE(raw.find("\r\nAuthorization: Bearer \r\n"), std::string::npos) << raw;
}

}  // namespace
