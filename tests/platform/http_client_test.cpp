// The HTTP client against a real server on loopback: what goes on the
// wire, what comes back, transport failures, and TLS verification.

#include <gtest/gtest.h>

#include <thread>

#include "platform/core/WorkerThreads.h"
#include "platform/net/HttpClient.h"
#include "support/EngineTest.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"

namespace {

using namespace std::chrono_literals;

class HttpClientTest : public EngineTest {
 protected:
  /// Sends and steps frames until the completion has run on the main thread.
  net::HttpResponse roundTrip(net::HttpRequest request) {
    net::HttpResponse got;
    bool done = false;
    std::thread::id completedOn;
    auto transfer = net::HttpClient::instance().send(std::move(request), [&](const net::HttpResponse& r) {
      got = r;
      done = true;
      completedOn = std::this_thread::get_id();
    });
    // This holds even for a reply that arrives at once, because the completion waits until frames
    // are stepped. Callers can therefore finish their own set-up after send returns.
    EXPECT_FALSE(done) << "never inside send";
    EXPECT_TRUE(eng().runUntil([&] { return done; }));
    // The network work may happen elsewhere, but the completion must run on the thread that steps
    // the engine.
    EXPECT_EQ(completedOn, std::this_thread::get_id());
    EXPECT_TRUE(transfer->isDone());
    return got;
  }
  net::HttpRequest to(const std::string& url, const std::string& method = "GET") {
    net::HttpRequest r;
    r.url = url;
    r.method = method;
    return r;
  }
};

TEST_F(HttpClientTest, AReplyComesBackWithStatusReasonHeadersAndBody) {
  LoopbackServer server;
  server.reply("GET", "/api/v1/user/info", 200, R"({"code":200})", {{"X-Trace", "abc"}});
  // The reply was registered without the query. The server matches on the path alone and keeps the
  // "x=1" part separately in its record.
  auto r = roundTrip(to(server.baseUrl() + "/api/v1/user/info?x=1"));
  EXPECT_TRUE(r.received);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.statusText, "OK");
  EXPECT_EQ(r.body, R"({"code":200})");
  // The server sends "X-Trace" and the lookup asks for "x-trace": header names are found whatever
  // their case.
  EXPECT_EQ(r.header("x-trace"), "abc");
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].query, "x=1");

  server.reply("GET", "/missing", 404, "");
  auto missing = roundTrip(to(server.baseUrl() + "/missing"));
  // received tells whether a reply came at all and status tells what it said. A 404 therefore has
  // received set, unlike a broken connection.
  EXPECT_TRUE(missing.received) << "an error status is a reply like any other";
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(missing.statusText, "Not Found");
}

TEST_F(HttpClientTest, TheWireCarriesExactlyWhatTheRequestSays) {
  LoopbackServer server;
  // contentType says whether the test adds that header itself. contentLength is what the server
  // should see, and in each row it is true exactly when there is a body.
  struct Case {
    const char* method;
    std::optional<std::string> body;
    bool contentType;
    bool contentLength;
  } cases[] = {
      {"POST", std::string(R"({"phone":null,"type":1})"), true, true},
      {"POST", std::string(R"({"a":1})"), false, true},
      {"PUT", std::nullopt, false, false},
      {"DELETE", std::nullopt, false, false},
      {"PUT", std::string("{}"), true, true},
      {"GET", std::nullopt, true, false},
  };
  for (const auto& c : cases) {
    server.reply(c.method, "/echo", 200, "{}");
    auto request = to(server.baseUrl() + "/echo", c.method);
    // No body at all and a body of "{}" are different requests, which is why the field is optional
    // and not just a text.
    request.body = c.body;
    if (c.contentType) request.headers.emplace_back("Content-Type", "application/json");
    request.headers.emplace_back("Accept", "*/*");
    roundTrip(request);
    // The round trip has completed, so the newest record belongs to this row.
    const auto seen = server.requests().back();
    SCOPED_TRACE(std::string(c.method) + " " + c.body.value_or("(no body)"));
    EXPECT_EQ(seen.method, c.method);
    EXPECT_EQ(seen.body, c.body.value_or(""));
    EXPECT_EQ(seen.hasContentLength, c.contentLength);
    EXPECT_EQ(seen.header("Content-Type").value_or("none"), c.contentType ? "application/json" : "none")
        << "no form content type of its own";
    // With an Expect header a client may hold back its body until the server agrees, which costs
    // an extra wait.
    EXPECT_FALSE(seen.header("Expect").has_value());
    EXPECT_EQ(seen.header("Connection").value_or(""), "close");
    EXPECT_EQ(seen.header("Accept").value_or(""), "*/*");
  }
}

TEST_F(HttpClientTest, TransportFailuresArriveAsNoReplyWithAReason) {
  LoopbackServer server;
  server.dropConnection("GET", "/drop");
  // The reply takes 800 ms while its row allows 100 ms, so the time-out comes well before the
  // answer.
  server.reply("GET", "/slow", 200, "{}", {}, 800ms);
  int closedPort = 0;
  {
    // The server exists only to obtain a port number. It is gone at the end of the block, so
    // nothing listens on that port and the connection is refused.
    LoopbackServer gone;
    closedPort = gone.port();
  }
  struct Case {
    const char* what;
    std::string url;
    std::chrono::milliseconds timeout;
  } cases[] = {
      {"dropped connection", server.baseUrl() + "/drop", 10000ms},
      {"refused", "http://127.0.0.1:" + std::to_string(closedPort) + "/x", 10000ms},
      {"time-out", server.baseUrl() + "/slow", 100ms},
  };
  for (const auto& c : cases) {
    auto request = to(c.url);
    request.timeout = c.timeout;
    auto r = roundTrip(request);
    // Status 0 and a cleared received flag mark a transport failure in all three rows, and the
    // reason is found in error.
    EXPECT_FALSE(r.received) << c.what;
    EXPECT_EQ(r.status, 0) << c.what;
    EXPECT_FALSE(r.error.empty()) << c.what;
  }
}

TEST_F(HttpClientTest, ALocalFileIsReadLikeADownloadOnlyWhenTheRequestAllowsFiles) {
  TempFolder folder;
  folder.write("pics/a b.png", "PNGDATA");
  // The name goes into the address as it stands, so a space in it has to be written as %20 by the
  // caller.
  auto file = [&](const std::string& name, bool allowed) {
    auto request = to("file://" + folder.path() + "/pics/" + name);
    request.allowFiles = allowed;
    return roundTrip(request);
  };
  // The file on disk is called "a b.png". Finding it shows that the path is decoded before it is
  // opened, and a file that was read reports status 200 like a download.
  auto read = file("a%20b.png", true);
  EXPECT_TRUE(read.received);
  EXPECT_EQ(read.status, 200);
  EXPECT_EQ(read.body, "PNGDATA");
  EXPECT_TRUE(read.error.empty());

  // The second row names a file that exists and was just read. Its failure can therefore come only
  // from the missing permission.
  struct Case {
    const char* what;
    std::string name;
    bool allowed;
  } cases[] = {{"missing", "none.png", true}, {"not allowed", "a%20b.png", false}};
  for (const auto& c : cases) {
    auto r = file(c.name, c.allowed);
    EXPECT_FALSE(r.received) << c.what;
    EXPECT_EQ(r.status, 0) << c.what;
    EXPECT_TRUE(r.body.empty()) << c.what;
    EXPECT_FALSE(r.error.empty()) << c.what;
  }
}

TEST_F(HttpClientTest, TlsIsVerifiedAgainstTheConfiguredAuthority) {
  auto server = LoopbackServer::https();
  server->reply("GET", "/api/v1/app/version/latest", 200, R"({"code":200})");
  // All rows ask for the same address on the same server, so the authority alone decides between
  // success and failure.
  const std::string url = server->baseUrl() + "/api/v1/app/version/latest";

  struct Case {
    const char* what;
    std::string ca;
    bool ok;
  } cases[] = {{"the test authority", server->caFile(), true},
               {"another authority", server->otherCaFile(), false},
               {"the system's authorities", "", false}};
  for (const auto& c : cases) {
    // The authority is a setting of the shared client and not of a request, so it has to be in
    // place before the send.
    net::HttpClient::instance().setCaFile(c.ca);
    auto r = roundTrip(to(url));
    // A rejected certificate shows up as a transport failure with no reply, not as a status. The
    // error text is added to explain a row that goes wrong.
    EXPECT_EQ(r.received, c.ok) << c.what << ": " << r.error;
    if (c.ok) {
      EXPECT_EQ(r.status, 200) << c.what;
    }
  }
}

TEST_F(HttpClientTest, ReasonPhrasesComeFromTheStatusLine) {
  // The phrase is taken from the line when there is one, even an unusual one such as that of 418.
  // An HTTP/2 status line has none, so 500 gets its standard phrase, and 299, which has no
  // standard phrase, gets an empty text.
  struct Case {
    const char* line;
    int status;
    const char* phrase;
  } cases[] = {
      {"HTTP/1.1 404 Not Found", 404, "Not Found"},
      {"HTTP/1.1 418 I'm a teapot", 418, "I'm a teapot"},
      {"HTTP/1.1 408 Request Timeout", 408, "Request Timeout"},
      {"HTTP/2 500", 500, "Internal Server Error"},
      {"HTTP/2 299", 299, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(net::reasonPhrase(c.line, c.status), c.phrase) << c.line;
}

TEST_F(HttpClientTest, ATransferReportsItsBytesAndEndsWithTheEngine) {
  LoopbackServer server;
  server.reply("GET", "/big", 200, std::string(100000, 'x'));
  auto r = roundTrip(to(server.baseUrl() + "/big"));
  // The full length shows that a body too large for a single network read is put together
  // completely.
  EXPECT_EQ(r.body.size(), 100000u);

  // A transfer still waiting when the run ends gives up at once.
  server.reply("GET", "/never", 200, "{}", {}, 5000ms);
  auto start = std::chrono::steady_clock::now();
  // Nobody keeps the returned transfer and no completion is given. The request still goes out, as
  // the wait on the next line shows.
  net::HttpClient::instance().send(to(server.baseUrl() + "/never"));
  // The first request was /big and the second is this one. Waiting for it makes sure the transfer
  // is really under way when the stop comes.
  ASSERT_TRUE(server.waitForRequests(2, 2000ms));
  // The stop has to come before the join. Joining alone would wait for a reply that is 5 s away.
  core::WorkerThreads::instance().requestStop();
  core::WorkerThreads::instance().joinAll();
  // The limit lies well below the 5 s delay of the reply, so only a transfer that was cut short
  // can meet it.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3000ms);
}

}  // namespace
