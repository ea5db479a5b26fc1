// The limits that make every transfer end, against raw sockets on loopback
// that misbehave the ways real servers do (a body without end, a
// connection that is accepted and never answered), and the one network
// thread that carries every transfer.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include "content/loader/ResourcesLoadManager.h"
#include "platform/core/WorkerThreads.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/net/HttpClient.h"
#include "support/EngineTest.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"

namespace {

using namespace std::chrono_literals;

/// A listening socket on 127.0.0.1. With `answer` empty it never accepts
/// (the system still completes the connection); otherwise it accepts one
/// connection, sends `answer`, then sends `fill` bytes until the peer goes away.
class RawServer {
 public:
  // The address starts zeroed, so bind is asked for port 0 and the system picks a free port.
  // getsockname then reads back which one it was, and servers in different tests cannot collide.
  explicit RawServer(std::string answer = "", bool endless = false) {
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    EXPECT_EQ(::bind(m_fd, reinterpret_cast<sockaddr*>(&address), size), 0);
    EXPECT_EQ(::listen(m_fd, 4), 0);
    ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size);
    m_port = ntohs(address.sin_port);
    if (answer.empty()) return;
    // The thread uses this object's members through the captured pointer, so the destructor has to
    // join it before they go away.
    m_thread = std::thread([this, answer = std::move(answer), endless] {
      const int client = ::accept(m_fd, nullptr, nullptr);
      // accept also returns with an error when the destructor shuts the socket down. That is how a
      // server nobody connected to gets its thread to end.
      if (client < 0) return;
      // The request is read but not looked at. Closing a socket with unread input can reset the
      // connection, and the peer could then lose the answer.
      char request[4096];
      (void)::recv(client, request, sizeof request, 0);
      // MSG_NOSIGNAL turns a send to a closed connection into an error result. Otherwise the
      // signal raised for it would end the whole test program.
      bool open = ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL) > 0;
      const std::string chunk(64 * 1024, 'x');
      while (open && endless && !m_stop) open = ::send(client, chunk.data(), chunk.size(), MSG_NOSIGNAL) > 0;
      ::close(client);
    });
  }
  ~RawServer() {
    // The order matters: the flag ends the sending loop, the shutdown wakes a waiting accept, and
    // the join waits for the thread. Only then is the socket closed, so the thread never uses a
    // number that may already stand for something else.
    m_stop = true;
    ::shutdown(m_fd, SHUT_RDWR);
    if (m_thread.joinable()) m_thread.join();
    ::close(m_fd);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/x"; }

 private:
  int m_fd = -1;
  int m_port = 0;
  // Written by the thread that destroys the server and read by the sending thread, hence atomic.
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

/// Sets an environment variable for the life of a test step.
struct Setting {
  // Only the pointer to the name is kept, since the destructor needs it again, so the text has to
  // outlive this object. A literal does. The variable counts for the whole process until then.
  Setting(const char* name, const char* value) : name(name) { ::setenv(name, value, 1); }
  ~Setting() { ::unsetenv(name); }
  const char* name;
};

class HttpLimitsTest : public EngineTest {
 protected:
  struct Outcome {
    net::HttpResponse response;
    std::size_t bytesSeen = 0;                 // what the transfer reported received at its end
    std::chrono::steady_clock::duration took{};
  };
  // Like a plain send, but with the outcome measured as well. The wait allows far more than the
  // limits under test, so that a limit that fails to work shows up as a failed check and not as a
  // hang.
  Outcome run(net::HttpRequest request) {
    Outcome out;
    bool done = false;
    const auto start = std::chrono::steady_clock::now();
    auto transfer = net::HttpClient::instance().send(std::move(request), [&](const net::HttpResponse& r) {
      out.response = r;
      done = true;
    });
    EXPECT_TRUE(eng().runUntil([&] { return done; }, 1000000, 30s));
    out.took = std::chrono::steady_clock::now() - start;
    // Read only after the completion, so that it is the final count.
    out.bytesSeen = transfer->bytesReceived();
    return out;
  }
  // The kind decides which size cap applies. The tests set the one for Text and the one for Api
  // through separate variables.
  static net::HttpRequest get(const std::string& url, net::BodyKind kind = net::BodyKind::Api) {
    net::HttpRequest r;
    r.url = url;
    r.kind = kind;
    return r;
  }
};

TEST_F(HttpLimitsTest, AReplyOverItsCapFailsWhetherItDeclaresItsLengthOrNot) {
  Setting cap("GAME_NET_CAP_TEXT_BYTES", "1000000");
  // The first reply gives no length, so only counting the bytes as they arrive can stop it. The
  // second announces 268435456 bytes, far above the cap of 1000000, so the header alone shows that
  // it is too big.
  struct Case {
    const char* what;
    std::string head;
    bool endless;
  } cases[] = {
      {"endless, no length", "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n", true},
      {"declares too much", "HTTP/1.1 200 OK\r\nContent-Length: 268435456\r\nConnection: close\r\n\r\n", true},
  };
  for (const auto& c : cases) {
    // A RawServer accepts a single connection, so each row needs a fresh one.
    RawServer server(c.head, c.endless);
    auto got = run(get(server.url(), net::BodyKind::Text));
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(got.response.received);
    EXPECT_EQ(got.response.status, 0);
    // What arrived before the cap was reached is not handed on: a reply cut short counts as no
    // reply.
    EXPECT_TRUE(got.response.body.empty());
    EXPECT_FALSE(got.response.error.empty());
    // The count may pass the cap by at most 64 KiB, which makes 1065536 bytes the most that is
    // accepted here.
    EXPECT_LE(got.bytesSeen, 1000000u + 64 * 1024) << "memory stays bounded by the cap";
  }

  // Under the cap, the same kind of reply is an answer; a bad setting falls back to the default.
  Setting bad("GAME_NET_CAP_API_BYTES", "lots");
  RawServer small("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello");
  // No kind is given, so the Api cap applies, and its setting is unusable. The five-byte body must
  // still get through, with one log line naming the variable and its value.
  auto got = run(get(small.url()));
  EXPECT_TRUE(got.response.received) << got.response.error;
  EXPECT_EQ(got.response.body, "hello");
  EXPECT_TRUE(log.contains("[Net] GAME_NET_CAP_API_BYTES is not a positive whole number: lots"));
}

TEST_F(HttpLimitsTest, AServerThatAcceptsAndNeverAnswersFailsByTheLowSpeedLimit) {
  Setting seconds("GAME_NET_LOW_SPEED_SECONDS", "1");
  // The system completes the connection although nobody accepts it, so connecting succeeds. What
  // the client then meets is pure silence, not a refusal.
  RawServer silent;
  auto request = get(silent.url());
  request.timeout = 60s;   // well past the low-speed window
  auto got = run(request);
  EXPECT_FALSE(got.response.received);
  EXPECT_NE(got.response.error.find("too slow"), std::string::npos) << got.response.error;
  // The 5 s bound separates the two limits: the low-speed window is 1 s, the request's own
  // time-out 60 s.
  EXPECT_LT(got.took, 5s);
}

TEST_F(HttpLimitsTest, TheLoadQueueMovesOnPastAnEndlessBodyAndASilentServer) {
  Setting cap("GAME_NET_CAP_TEXT_BYTES", "1000000");
  Setting seconds("GAME_NET_LOW_SPEED_SECONDS", "1");
  TempFolder data;
  engine::AppEnvironment::setPersistentDataPath(data.path());
  LoopbackServer store;
  // The two bad replies come first in the queue and the good one last, so the good one arrives
  // only if the queue gets past both failures.
  store.replySequence("GET", "/endless.txt", {LoopbackServer::Reply::endless()});
  store.reply("GET", "/silent.txt", 200, "late", {}, 60000ms);
  store.reply("GET", "/after.txt", 200, "after", {{"Content-Type", "text/plain"}});
  // The root ends in a slash because the load paths below begin without one.
  Vesk::Loader::ResourcesLoadManager::SetAssetRootUrl(store.baseUrl() + "/");

  std::vector<std::string> delivered;
  auto& manager = Vesk::Loader::ResourcesLoadManager::Instance();
  for (const char* path : {"endless.txt", "silent.txt", "after.txt"})
    manager.LoadText(path, false, false, [&](std::string text) { delivered.push_back(text); });
  ASSERT_TRUE(eng().runUntil([&] { return delivered.size() == 3; }, 1000000, 20s));
  // A failed load still calls back, with an empty text, so a waiting caller is not left hanging.
  // The results come in the order of the requests.
  EXPECT_EQ(delivered, (std::vector<std::string>{"", "", "after"}));
  std::vector<std::string> loadErrors;
  for (const auto& line : log.lines())
    if (line.text.starts_with("[LoadError]")) loadErrors.push_back(line.text);
  // Checking the number first keeps the two index reads below within range. The errors must name
  // two different causes, the cap for the endless body and the speed for the silent server.
  ASSERT_EQ(loadErrors.size(), 2u);
  EXPECT_NE(loadErrors[0].find("cap"), std::string::npos) << loadErrors[0];
  EXPECT_NE(loadErrors[1].find("too slow"), std::string::npos) << loadErrors[1];
}

TEST_F(HttpLimitsTest, TransfersInFlightTogetherShareOneThreadAndStopTogether) {
  LoopbackServer server;
  server.reply("GET", "/slow", 200, "{}", {}, 300ms);
  // Other worker threads may be running already, so the check below compares with this count.
  // Twelve transfers may add one thread at most.
  const std::size_t before = core::WorkerThreads::instance().running();
  constexpr int kCount = 12;
  int done = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kCount; ++i)
    net::HttpClient::instance().send(get(server.baseUrl() + "/slow"), [&](const net::HttpResponse& r) {
      EXPECT_EQ(r.status, 200);
      ++done;
    });
  EXPECT_EQ(done, 0) << "never inside send";
  EXPECT_LE(core::WorkerThreads::instance().running(), before + 1);
  ASSERT_TRUE(eng().runUntil([&] { return done == kCount; }, 1000000, 10s));
  // One after another, the twelve replies would take 12 * 300 = 3600 ms. The bound is half of
  // that, 1800 ms.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 300ms * kCount / 2) << "they ran side by side";

  // A stop fails every transfer at once; the next request starts the thread again.
  server.reply("GET", "/never", 200, "{}", {}, 5000ms);
  // The transfers are kept so that they can be asked about their end after the stop, since they
  // have no completion to report it.
  std::vector<std::shared_ptr<net::HttpTransfer>> pending;
  for (int i = 0; i < 3; ++i) pending.push_back(net::HttpClient::instance().send(get(server.baseUrl() + "/never")));
  // The server's count includes the twelve earlier requests, so it has to reach 15 before all
  // three new ones are known to be in flight.
  ASSERT_TRUE(server.waitForRequests(kCount + 3, 2000ms));
  const auto stopAt = std::chrono::steady_clock::now();
  core::WorkerThreads::instance().requestStop();
  core::WorkerThreads::instance().joinAll();
  // The replies are 5 s away, so a join within one second shows that the transfers were given up
  // and not waited for.
  EXPECT_LT(std::chrono::steady_clock::now() - stopAt, 1000ms);
  frames(1);
  for (const auto& transfer : pending) {
    EXPECT_TRUE(transfer->isDone());
    EXPECT_FALSE(transfer->response().received);
  }
  server.reply("GET", "/again", 200, "{}");
  // The client must still be usable after a stop. This request could never complete if the ended
  // thread were not replaced.
  EXPECT_EQ(run(get(server.baseUrl() + "/again")).response.status, 200);
}

}  // namespace
