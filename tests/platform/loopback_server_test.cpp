// The loopback test server, driven by libcurl directly: what it records,
// its scripted replies, delays and dropped connections, and TLS that only
// its own CA verifies.

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/LoopbackServer.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

/// One curl request, built up by the test.
struct Call {
  // The setters return the object itself so that calls chain. Used on a temporary inside
  // perform(...), the chain lives until that full expression ends, so the returned reference must
  // not be kept beyond it.
  Call(std::string method, std::string url) : method(std::move(method)), url(std::move(url)) {}
  Call& header(std::string line) { headers.push_back(std::move(line)); return *this; }
  Call& send(std::string data) { body = std::move(data); return *this; }
  Call& sendChunked(std::string data) { body = std::move(data); chunked = true; return *this; }
  Call& trust(std::string file) { caFile = std::move(file); return *this; }

  std::string method;
  std::string url;
  std::vector<std::string> headers;
  std::optional<std::string> body;   // none: no body at all
  bool chunked = false;              // the body goes in chunks, without a length
  // Empty leaves libcurl with its default certificate authorities.
  std::string caFile;
};

// The status stays 0 when no response arrived, so check the code before reading the rest.
struct Result {
  CURLcode code = CURLE_OK;
  long status = 0;
  std::string body;
  std::string headers;               // the raw response header block
};

// Serves both body and headers. The data has no terminating null, so the length has to be given,
// and libcurl aborts the transfer if the returned count differs from what it passed in.
size_t collect(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

// Keeps the read position between calls, since libcurl asks for the body piece by piece.
struct Upload {
  std::string data;
  std::size_t sent = 0;
};

// Hands out at most three bytes a call, so "0123456789" goes as 3, 3, 3 and 1 and the server has
// to join the pieces. The next call returns 0, which tells libcurl that the body has ended.
size_t feed(char* buffer, size_t size, size_t count, void* source) {
  auto* upload = static_cast<Upload*>(source);
  const std::size_t n = std::min(size * count, std::min<std::size_t>(3, upload->data.size() - upload->sent));
  upload->data.copy(buffer, n, upload->sent);
  upload->sent += n;
  return n;
}

// Runs one blocking request on a handle of its own, so calls share no connection or state and can
// run on different threads. Transfer errors come back in the result's code and do not throw.
Result perform(const Call& call) {
  Result result;
  CURL* curl = curl_easy_init();
  curl_slist* headers = nullptr;
  // Appending copies the string and returns the list's head, which has to be stored again each
  // time.
  for (const std::string& header : call.headers) headers = curl_slist_append(headers, header.c_str());
  // libcurl keeps only a pointer to this, so it must live until the transfer is over.
  Upload upload{call.body.value_or(""), 0};
  if (call.chunked) headers = curl_slist_append(headers, "Transfer-Encoding: chunked");
  curl_easy_setopt(curl, CURLOPT_URL, call.url.c_str());
  // Replaces only the method word and does not change how libcurl handles the exchange. That is
  // why HEAD also needs the no-body option, or libcurl would wait for a body that never comes.
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, call.method.c_str());
  if (call.method == "HEAD") curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  // Without a body neither branch runs, so a DELETE goes out with no body and no Content-Length.
  if (call.chunked) {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, feed);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
  } else if (call.body) {
    // libcurl does not copy this data, so the call must outlive the transfer. The explicit size
    // lets the body contain null bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, call.body->c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(call.body->size()));
  }
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &result.headers);
  // Bounds a request that is never answered, so a broken server fails the test and does not hang
  // it.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 20000L);
  // Some tests call this from a second thread, where timeouts based on signals must not be used.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  if (!call.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, call.caFile.c_str());
  result.code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
  // The request uses the list without copying it, so it can be freed only after the transfer.
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return result;
}

Result get(const std::string& url) { return perform(Call("GET", url)); }

TEST(LoopbackServer, RecordsEachRequestAsItArrived) {
  LoopbackServer server;
  server.reply("POST", "/v1/login", 201, R"({"ok":true})", {{"X-Trace", "t-1"}});
  ASSERT_TRUE(server.baseUrl().starts_with("http://127.0.0.1:"));

  // The query holds an escaped space to show that it is recorded undecoded. X-Tag is sent twice in
  // different case for the checks on repeated names.
  const Result posted = perform(Call("POST", server.baseUrl() + "/v1/login?user=a%20b&x=1")
                                    .header("X-Client-Name: Card Game")
                                    .header("Content-Type: application/json")
                                    .header("X-Tag: 1")
                                    .header("x-tag: 2")
                                    .send(R"({"name":"a"})"));
  ASSERT_EQ(posted.code, CURLE_OK) << curl_easy_strerror(posted.code);
  EXPECT_EQ(posted.status, 201);
  EXPECT_EQ(posted.body, R"({"ok":true})");
  EXPECT_NE(posted.headers.find("X-Trace: t-1\r\n"), std::string::npos) << posted.headers;
  // The script gave no content type, so the server adds this one by itself.
  EXPECT_NE(posted.headers.find("Content-Type: application/json\r\n"), std::string::npos) << posted.headers;

  const Result deleted = perform(Call("DELETE", server.baseUrl() + "/v1/session"));
  ASSERT_EQ(deleted.code, CURLE_OK) << curl_easy_strerror(deleted.code);

  const std::vector<LoopbackServer::Request> requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  const LoopbackServer::Request& first = requests[0];
  EXPECT_EQ(first.method, "POST");
  EXPECT_EQ(first.path, "/v1/login");
  EXPECT_EQ(first.query, "user=a%20b&x=1");
  EXPECT_EQ(first.body, R"({"name":"a"})");
  EXPECT_TRUE(first.hasContentLength);
  EXPECT_EQ(first.header("x-client-name"), "Card Game");
  // {"name":"a"} is 12 bytes long. The lookup ignores case, while the recorded names keep theirs.
  EXPECT_EQ(first.header("CONTENT-LENGTH"), "12");
  EXPECT_EQ(first.header("X-Absent"), std::nullopt);
  EXPECT_EQ(first.header("X-TAG"), "1") << "the first of a repeated header";
  // Host and Accept are put in by libcurl, not by this test, so they are left out of the
  // comparison.
  std::vector<std::pair<std::string, std::string>> named;
  for (const auto& header : first.headers)
    if (header.first != "Host" && header.first != "Accept") named.push_back(header);
  // The comparison includes the order: names are sorted without regard to case, and repeated ones
  // stay in the order sent. X-Client-Name was added first but comes after Content-Type.
  const LoopbackServer::Headers expected = {{"Content-Length", "12"},   {"Content-Type", "application/json"},
                                            {"X-Client-Name", "Card Game"}, {"X-Tag", "1"},
                                            {"x-tag", "2"}};
  EXPECT_EQ(named, expected) << "every header once, names as sent";
  // These describe the connection and not the request, so they must not appear among the recorded
  // headers.
  for (const char* own : {"REMOTE_ADDR", "REMOTE_PORT", "LOCAL_ADDR", "LOCAL_PORT"})
    EXPECT_EQ(first.header(own), std::nullopt) << own << " was not sent";

  const LoopbackServer::Request& second = requests[1];
  EXPECT_EQ(second.method, "DELETE");
  EXPECT_EQ(second.path, "/v1/session");
  EXPECT_EQ(second.query, "");
  EXPECT_EQ(second.body, "");
  EXPECT_FALSE(second.hasContentLength);
}

TEST(LoopbackServer, ChunkedBodyIsRecordedWholeWithoutLength) {
  LoopbackServer server;
  const Result result = perform(Call("POST", server.baseUrl() + "/upload").sendChunked("0123456789"));
  ASSERT_EQ(result.code, CURLE_OK) << curl_easy_strerror(result.code);
  ASSERT_EQ(server.requests().size(), 1u);
  // The pieces are joined and the chunk framing is removed before the body is recorded.
  EXPECT_EQ(server.requests()[0].body, "0123456789");
  EXPECT_FALSE(server.requests()[0].hasContentLength);
  EXPECT_EQ(server.requests()[0].header("Transfer-Encoding"), "chunked");
}

TEST(LoopbackServer, UnscriptedMethodOrPathGetsAnEmpty404) {
  LoopbackServer server;
  server.reply("GET", "/cards", 200, "[]");
  struct Case {
    const char* method;
    const char* path;
    long status;
  };
  // The path must match exactly, so "/cards/" is not "/cards". The query plays no part in the
  // match, which is why "?page=2" still gets the scripted reply.
  for (const Case& c : {Case{"GET", "/cards", 200}, Case{"POST", "/cards", 404}, Case{"GET", "/cards/", 404},
                        Case{"GET", "/other", 404}, Case{"GET", "/cards?page=2", 200}}) {
    const Result result = perform(Call(c.method, server.baseUrl() + c.path));
    ASSERT_EQ(result.code, CURLE_OK) << c.method << " " << c.path;
    EXPECT_EQ(result.status, c.status) << c.method << " " << c.path;
    if (c.status == 404) {
      EXPECT_EQ(result.body, "") << c.method << " " << c.path;
    }
  }
  // The three are GET, POST and the GET with a query. Counting goes by path alone and includes
  // requests that got a 404.
  EXPECT_EQ(server.requestCount("/cards"), 3u);
  EXPECT_EQ(server.requestCount("/other"), 1u);
  EXPECT_EQ(server.requestCount("/never"), 0u);
}

TEST(LoopbackServer, SequenceRepliesInOrderAndRepeatsTheLast) {
  LoopbackServer server;
  server.replySequence("GET", "/poll", {{500, "a"}, {503}, {200, "c"}});
  std::vector<std::pair<long, std::string>> seen;
  // Five calls for three replies, so the last one has to be given three times.
  for (int i = 0; i < 5; ++i) {
    const Result result = get(server.baseUrl() + "/poll");
    ASSERT_EQ(result.code, CURLE_OK);
    seen.emplace_back(result.status, result.body);
  }
  const std::vector<std::pair<long, std::string>> expected = {{500, "a"}, {503, ""}, {200, "c"}, {200, "c"}, {200, "c"}};
  EXPECT_EQ(seen, expected);

  // A new script counts its calls from the start again.
  server.replySequence("GET", "/poll", {{418}, {204}});
  // If the count went on from the five calls before, this would already get the last reply, 204.
  EXPECT_EQ(get(server.baseUrl() + "/poll").status, 418);
  EXPECT_EQ(get(server.baseUrl() + "/poll").status, 204);
  // An empty sequence leaves no reply for the path, so it is answered like an unscripted one.
  server.replySequence("GET", "/poll", {});
  EXPECT_EQ(get(server.baseUrl() + "/poll").status, 404);
}

TEST(LoopbackServer, DelayedReplyArrivesNoSooner) {
  LoopbackServer server;
  server.reply("GET", "/slow", 200, "late", {}, 300ms);
  server.reply("GET", "/fast", 200, "now");
  const auto start = Clock::now();
  const Result slow = get(server.baseUrl() + "/slow");
  const auto elapsed = Clock::now() - start;
  ASSERT_EQ(slow.code, CURLE_OK);
  EXPECT_EQ(slow.body, "late");
  EXPECT_GE(elapsed, 300ms);

  const auto fastStart = Clock::now();
  EXPECT_EQ(get(server.baseUrl() + "/fast").body, "now");
  // The delay belongs to the script of one path and does not slow the whole server.
  EXPECT_LT(Clock::now() - fastStart, 300ms);
}

TEST(LoopbackServer, StoppingEndsAPendingDelay) {
  // Result and thread are declared outside the block because the client is still finishing when
  // the server is destroyed.
  Result result;
  std::thread client;
  const auto start = Clock::now();
  {
    LoopbackServer server;
    server.reply("GET", "/hang", 200, "never", {}, 60s);
    // The URL is built on this thread and moved into the lambda, so the client never touches the
    // server object.
    client = std::thread([&result, url = server.baseUrl() + "/hang"] { result = get(url); });
    // Makes sure the request is already being held when the destructor runs; otherwise the server
    // might stop before the client had connected.
    ASSERT_TRUE(server.waitForRequests(1, 10s));
  }
  EXPECT_LT(Clock::now() - start, 10s) << "the destructor waited out the delay";
  // The result is written by the other thread, so it may be read only after the join.
  client.join();
  // A server that stops mid-delay answers nothing rather than early.
  EXPECT_EQ(result.code, CURLE_GOT_NOTHING) << curl_easy_strerror(result.code);
}

TEST(LoopbackServer, DroppedConnectionAnswersNothing) {
  LoopbackServer server;
  server.dropConnection("POST", "/v1/sync");
  // The first request is cut off and the second answered, as a client that retries would see it.
  server.replySequence("GET", "/retry", {LoopbackServer::Reply::dropped(), {200, "ok"}});

  const Result dropped = perform(Call("POST", server.baseUrl() + "/v1/sync").send("{}"));
  EXPECT_EQ(dropped.code, CURLE_GOT_NOTHING) << curl_easy_strerror(dropped.code);
  // Not even a status line arrived, so the status keeps its starting value.
  EXPECT_EQ(dropped.status, 0);
  EXPECT_EQ(dropped.headers, "");

  EXPECT_EQ(get(server.baseUrl() + "/retry").code, CURLE_GOT_NOTHING);
  const Result retried = get(server.baseUrl() + "/retry");
  ASSERT_EQ(retried.code, CURLE_OK);
  EXPECT_EQ(retried.body, "ok");

  // A dropped request is still recorded, so tests can count attempts that got no answer.
  EXPECT_EQ(server.requestCount("/v1/sync"), 1u);
  EXPECT_EQ(server.requestCount("/retry"), 2u);
}

TEST(LoopbackServer, WaitForRequestsTimesOutUntilEnoughArrive) {
  LoopbackServer server;
  EXPECT_FALSE(server.waitForRequests(1, 20ms));
  std::thread client([url = server.baseUrl() + "/ping"] { get(url); });
  EXPECT_TRUE(server.waitForRequests(1, 10s));
  client.join();
  // The wait looks at the total since the server started. One request has arrived, so waiting for
  // two runs into the timeout.
  EXPECT_FALSE(server.waitForRequests(2, 20ms));
}

TEST(LoopbackServer, HttpsVerifiesOnlyWithItsOwnCa) {
  const std::unique_ptr<LoopbackServer> server = LoopbackServer::https();
  server->reply("GET", "/secure", 200, "sealed");
  ASSERT_TRUE(server->baseUrl().starts_with("https://localhost:"));
  ASSERT_FALSE(server->caFile().empty());
  ASSERT_FALSE(server->otherCaFile().empty());
  // The same server addressed by number and not by name. libcurl compares the host in the URL with
  // the certificate, so the certificate has to cover both forms.
  const std::string byAddress = "https://127.0.0.1:" + std::to_string(server->port());

  struct Case {
    const char* name;
    std::string base;
    std::string caFile;
    CURLcode expected;
  };
  // The first two cases differ only in the host, the last two only in the authorities trusted. An
  // empty file name leaves the system's set, which does not know the test CA.
  const std::vector<Case> cases = {
      {"own CA, host name", server->baseUrl(), server->caFile(), CURLE_OK},
      {"own CA, address", byAddress, server->caFile(), CURLE_OK},
      {"other CA", server->baseUrl(), server->otherCaFile(), CURLE_PEER_FAILED_VERIFICATION},
      {"system CAs", server->baseUrl(), "", CURLE_PEER_FAILED_VERIFICATION},
  };
  for (const Case& c : cases) {
    const Result result = perform(Call("GET", c.base + "/secure").trust(c.caFile));
    EXPECT_EQ(result.code, c.expected) << c.name << ": " << curl_easy_strerror(result.code);
    if (c.expected == CURLE_OK) {
      EXPECT_EQ(result.body, "sealed") << c.name;
    }
  }
  // Four calls were made, but only two handshakes succeeded, and the request itself is sent only
  // after the handshake.
  EXPECT_EQ(server->requestCount("/secure"), 2u) << "failed handshakes never reach the server";
}

TEST(LoopbackServer, EachHttpsServerHasItsOwnCaAndRemovesItsFiles) {
  std::unique_ptr<LoopbackServer> first = LoopbackServer::https();
  std::unique_ptr<LoopbackServer> second = LoopbackServer::https();
  first->reply("GET", "/", 204, "");
  EXPECT_EQ(perform(Call("GET", first->baseUrl() + "/").trust(first->caFile())).status, 204);
  // The second server's CA must not vouch for the first, so each server needs an authority of its
  // own and not a common one.
  EXPECT_EQ(perform(Call("GET", first->baseUrl() + "/").trust(second->caFile())).code,
            CURLE_PEER_FAILED_VERIFICATION);

  // Copied as strings beforehand, because first is null after the reset and can no longer be
  // asked.
  const std::string caFile = first->caFile(), otherCaFile = first->otherCaFile();
  ASSERT_TRUE(std::filesystem::exists(caFile));
  ASSERT_TRUE(std::filesystem::exists(otherCaFile));
  first.reset();
  EXPECT_FALSE(std::filesystem::exists(caFile));
  EXPECT_FALSE(std::filesystem::exists(otherCaFile));
  // One server's cleanup must leave alone the files of another that is still running.
  EXPECT_TRUE(std::filesystem::exists(second->caFile()));
}

}  // namespace
