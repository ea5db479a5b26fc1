// The background downloader and the test server's request tasks, against a
// cpp-httplib server on loopback that can serve with or without a length,
// break off mid-stream or stall until it is released.

#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/tasks/TaskService.h"
#include "server/services/ThreadDownloader.h"
#include "server/services/httpRs.h"
#include "server/services/intoSvce.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The size is 102407 bytes, so served in pieces of 3000 the body ends with a short one of 407.
// That exercises the last, partly filled block.
constexpr std::size_t kFileSize = 100 * 1024 + 7;   // not a whole number of blocks

std::string fileBody() {
  std::string body(kFileSize, '\0');
  // The values run 7, 138, 18 and so on, and repeat only every 251 bytes. Since 251 is prime and
  // divides none of the piece sizes used here (1024, 3000, 4096), a lost, doubled or swapped piece
  // changes the content and shows up in the comparison.
  for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>((i * 131 + 7) % 251);
  return body;
}

// Reads in binary mode because the body holds zero bytes and line-end values. A file that can't be
// opened gives an empty string, so comparing with a non-empty expectation also catches a missing
// file.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// The test's server: "/file" with a length, "/chunked" without, "/broken"
/// closing after half its declared length, "/missing" a 404, "/stall" one
/// block then nothing until release(); the test server's form endpoint.
class FileServer {
 public:
  // The routes are registered before the listening thread starts. Handlers run on the server's own
  // threads: they read m_body without a lock because it never changes after construction, while
  // the stall and form fields are shared with the test and need m_mutex.
  FileServer() : m_body(fileBody()) {
    m_http.Get("/file", [this](const httplib::Request&, httplib::Response& r) {
      r.set_content(m_body, "application/octet-stream");
    });
    m_http.Get("/chunked", [this](const httplib::Request&, httplib::Response& r) {
      r.set_chunked_content_provider("application/octet-stream", [this](std::size_t offset, httplib::DataSink& sink) {
        // The offset counts the bytes already sent, so the provider needs no state of its own. At
        // 102000 the piece is 407 bytes, and the next call, at 102407, ends the stream with
        // done().
        if (offset >= m_body.size()) {
          sink.done();
          return true;
        }
        const std::size_t n = std::min<std::size_t>(3000, m_body.size() - offset);
        return sink.write(m_body.data() + offset, n);
      });
    });
    m_http.Get("/broken", [this](const httplib::Request&, httplib::Response& r) {
      r.set_content_provider(m_body.size(), "application/octet-stream",
                             [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                               // Half the size is 51203, so the blocks at offsets 0 to 49152 still
                               // go out. The call at 53248 returns false: the client has been
                               // promised 102407 bytes and gets about half of them.
                               if (offset >= m_body.size() / 2) return false;   // the connection drops
                               return sink.write(m_body.data() + offset, 4096);
                             });
    });
    m_http.Get("/missing", [](const httplib::Request&, httplib::Response& r) {
      r.status = 404;
      r.set_content("no such file", "text/plain");
    });
    m_http.Get("/stall", [this](const httplib::Request&, httplib::Response& r) {
      r.set_content_provider(m_body.size(), "application/octet-stream",
                             [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                               // The first call sends 1024 bytes so that the client is truly in
                               // mid-transfer; the second, at offset 1024, is the one that blocks.
                               if (offset == 0) return sink.write(m_body.data(), 1024);
                               std::unique_lock lock(m_mutex);
                               // Notifying before the increment is harmless, because both happen
                               // under the mutex: a woken waiter can't check m_stalls until the
                               // lock is given up, by which time the count is raised.
                               m_stalled.notify_all();
                               ++m_stalls;
                               // Waiting gives up the mutex, so release() can take it. The
                               // predicate also covers a release() that came before the stall, in
                               // which case the handler doesn't block at all.
                               m_release.wait(lock, [this] { return m_released; });
                               return sink.write(m_body.data() + offset, m_body.size() - offset);
                             });
    });
    // Keeps the raw body and the content type in order of arrival, so that a test can check the
    // encoding as sent and not a parsed form of it.
    m_http.Post(httpRs::kPath, [this](const httplib::Request& request, httplib::Response& r) {
      std::lock_guard lock(m_mutex);
      m_forms.push_back(request.body);
      m_formTypes.push_back(request.get_header_value("Content-Type"));
      r.status = m_formStatus;
      r.set_content(m_formReply, "application/json");
    });
    // Binding comes before the thread starts, so the port picked by the system is known by the
    // time url() and port() are used. listen_after_bind() blocks, hence the separate thread, and
    // the constructor waits until the server is running.
    m_port = m_http.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_http.listen_after_bind(); });
    while (!m_http.is_running()) std::this_thread::yield();
  }
  // The order matters: a handler still waiting in "/stall" would keep the server from finishing,
  // and join() would then hang. Hence release() comes first, then stop(), then join().
  ~FileServer() {
    release();
    m_http.stop();
    m_thread.join();
  }

  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
  int port() const { return m_port; }
  const std::string& body() const { return m_body; }

  void release() {
    std::lock_guard lock(m_mutex);
    m_released = true;
    m_release.notify_all();
  }
  // Blocks the test thread for up to five seconds of real time and returns false if no request
  // stalled. m_stalls never goes down, so a stall that began before this call counts as well.
  bool waitForStall() {
    std::unique_lock lock(m_mutex);
    return m_stalled.wait_for(lock, 5s, [this] { return m_stalls > 0; });
  }
  // Sets the answer for the forms that arrive from now on, so it must be called before the request
  // is queued.
  void answerForms(int status, std::string reply) {
    std::lock_guard lock(m_mutex);
    m_formStatus = status;
    m_formReply = std::move(reply);
  }
  std::vector<std::string> forms() const {
    std::lock_guard lock(m_mutex);
    return m_forms;
  }
  std::vector<std::string> formTypes() const {
    std::lock_guard lock(m_mutex);
    return m_formTypes;
  }

 private:
  std::string m_body;
  httplib::Server m_http;
  std::thread m_thread;
  int m_port = 0;
  mutable std::mutex m_mutex;
  std::condition_variable m_stalled;
  std::condition_variable m_release;
  int m_stalls = 0;
  bool m_released = false;
  int m_formStatus = 200;
  std::string m_formReply = R"({"state":"ok","list":[1,2]})";
  std::vector<std::string> m_forms;
  std::vector<std::string> m_formTypes;
};

/// What one download's listeners saw.
struct Seen {
  // Holds one entry for each call of the completion listener, so its size also shows a completion
  // that is reported twice.
  std::vector<std::string> completed;
  std::vector<float> percents;
};

class DownloaderTest : public EngineTest {
 protected:
  /// Starts a download whose listeners record into `seen`.
  void start(ThreadDownloader& d, const std::string& path, const std::string& url, Seen& seen, bool withProgress = true) {
    // Stays empty when progress isn't wanted, which is how the downloader is given no progress
    // listener. Both lambdas hold `seen` by reference, so it must stay alive for as long as a
    // listener can be called.
    ThreadDownloader::ProgressListener listener;
    if (withProgress) listener = [&seen](float p) { seen.percents.push_back(p); };
    d.AsyDownLoad(path, url, core::Handler<const std::string&>([&seen](const std::string& p) { seen.completed.push_back(p); }),
                  listener);
  }
  // True means only that the download has ended, whether it succeeded or failed; the tests must
  // look at the file and at `seen` to tell which. runUntil keeps the engine going meanwhile.
  bool finish(ThreadDownloader& d) { return eng().runUntil([&] { return !d.isRunning(); }, 3000); }

  FileServer server;
  TempFolder folder;
};

TEST_F(DownloaderTest, WritesTheFileWithAndWithoutALength) {
  struct Case {
    const char* path;
    bool hasLength;
  };
  for (const Case c : {Case{"/file", true}, Case{"/chunked", false}}) {
    SCOPED_TRACE(c.path);
    ThreadDownloader d;
    Seen seen;
    // The path starts with a slash, so the target becomes "out/file.bin" or "out/chunked.bin",
    // inside a subfolder that the test doesn't create itself.
    const std::string target = folder / (std::string("out") + c.path + ".bin");
    start(d, target, server.url(c.path), seen);
    ASSERT_TRUE(finish(d));
    EXPECT_EQ(readFile(target), server.body());
    EXPECT_FALSE(fs::exists(target + ".tmp"));
    EXPECT_EQ(seen.completed, std::vector<std::string>{target});
    EXPECT_TRUE(d.OnDownloadCompleted.empty()) << "the completion's listeners are dropped after the call";
    ASSERT_FALSE(seen.percents.empty());
    EXPECT_FLOAT_EQ(seen.percents.back(), 100.0f);
    EXPECT_FLOAT_EQ(d.Percent(), 100.0f);
    if (c.hasLength) {
      // Sorted allows equal neighbours, so a percentage may be repeated but must never drop.
      EXPECT_TRUE(std::is_sorted(seen.percents.begin(), seen.percents.end()));
      EXPECT_GT(seen.percents.front(), 0.0f);
    } else {
      EXPECT_EQ(seen.percents, std::vector<float>{100.0f}) << "no length: one report, at the end";
    }
  }
}

TEST_F(DownloaderTest, WithoutAProgressListenerPercentStaysZeroAndAMissingFolderIsMade) {
  ThreadDownloader d;
  Seen seen;
  const std::string target = folder / "a/b/c/file.bin";
  start(d, target, server.url("/file"), seen, false);
  ASSERT_TRUE(finish(d));
  EXPECT_EQ(readFile(target), server.body());
  EXPECT_EQ(seen.completed.size(), 1u);
  EXPECT_TRUE(seen.percents.empty());
  // The file is complete and the transfer over, yet Percent() is still 0. Without a progress
  // listener it can't serve as a sign of completion; the completion call or isRunning() can.
  EXPECT_EQ(d.Percent(), 0.0f);
}

// The four addresses fail at different stages: a body cut short, an error status that has a body
// of its own, a port where a connection is expected to fail, and a scheme that isn't HTTP. The
// same end state is required of each.
TEST_F(DownloaderTest, AFailureCallsNoListenerLeavesNoPartAndKeepsTheOlderFile) {
  for (const std::string url : {server.url("/broken"), server.url("/missing"), std::string("http://127.0.0.1:1/x"),
                                std::string("file:///etc/hostname")}) {
    SCOPED_TRACE(url);
    // Clears the messages of the previous address, which would otherwise satisfy the log check
    // below.
    log.clear();
    const std::string target = folder.write("kept.bin", "older file");
    ThreadDownloader d;
    Seen seen;
    start(d, target, url, seen);
    ASSERT_TRUE(finish(d));
    // A few more frames give a completion call that was wrongly queued the chance to arrive before
    // the list is checked.
    frames(3);
    EXPECT_TRUE(seen.completed.empty());
    EXPECT_EQ(readFile(target), "older file");
    EXPECT_FALSE(fs::exists(target + ".tmp"));
    EXPECT_TRUE(log.containsPart("[ThreadDownloader] the download failed: "));
  }
}

TEST_F(DownloaderTest, ASecondDownloadWhileOneRunsIsRefused) {
  ThreadDownloader d;
  Seen first, second, third;
  start(d, folder / "first.bin", server.url("/stall"), first);
  // Once the server has stalled, the first download is certain to be still running, so the refusal
  // doesn't depend on timing.
  ASSERT_TRUE(server.waitForStall());
  start(d, folder / "second.bin", server.url("/file"), second);
  EXPECT_TRUE(log.contains("[ThreadDownloader] a download is already running; the new one is refused"));
  server.release();
  ASSERT_TRUE(finish(d));
  // The refused call must neither replace nor add to the listeners of the running download: only
  // the first target is reported, and only once.
  EXPECT_EQ(first.completed, std::vector<std::string>{folder / "first.bin"});
  EXPECT_EQ(readFile(folder / "first.bin"), server.body());
  EXPECT_TRUE(second.completed.empty());
  EXPECT_FALSE(fs::exists(folder / "second.bin"));
  // Once the first has ended the downloader takes the next one.
  start(d, folder / "third.bin", server.url("/file"), third);
  ASSERT_TRUE(finish(d));
  EXPECT_EQ(third.completed.size(), 1u);
}

TEST_F(DownloaderTest, DestructionMidTransferReturnsWithinAFrame) {
  auto d = std::make_unique<ThreadDownloader>();
  Seen seen;
  const std::string target = folder.write("kept.bin", "older file");
  start(*d, target, server.url("/stall"), seen);
  ASSERT_TRUE(server.waitForStall());
  const auto began = std::chrono::steady_clock::now();
  // The server is still stalled here and is released only when the fixture is torn down. A
  // destructor that waited for more data would therefore overrun the limit of 33 ms (1000 / 30 in
  // whole numbers).
  d.reset();
  const auto took = std::chrono::steady_clock::now() - began;
  EXPECT_LT(took, std::chrono::milliseconds(1000 / 30));
  frames(3);
  EXPECT_TRUE(seen.completed.empty());
  EXPECT_EQ(readFile(target), "older file");
  EXPECT_FALSE(fs::exists(target + ".tmp"));
}

/// Sets an environment variable for one test, then puts back what was there.
class ScopedEnv {
 public:
  // Copies the old value, because the pointer from getenv may become invalid when the variable is
  // changed. The name is kept as a pointer only, so it must outlive the object; a string literal
  // does.
  ScopedEnv(const char* name, const std::string& value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    ::setenv(name, value.c_str(), 1);
  }
  // The optional tells a variable that was unset from one that was set to an empty string, and
  // each state is put back as it was.
  ~ScopedEnv() {
    if (m_old)
      ::setenv(m_name, m_old->c_str(), 1);
    else
      ::unsetenv(m_name);
  }

 private:
  const char* m_name;
  std::optional<std::string> m_old;
};

/// A test request that keeps the tree it completed with.
class RecordingRequest : public httpRs {
 public:
  // Replaces the inherited handling without calling it, so one entry in `trees` stands for one
  // reply delivered as parsed JSON.
  void complete(const nlohmann::json& data) override { trees.push_back(data); }
  std::vector<nlohmann::json> trees;
};

/// A task that only notes that its turn came.
class Marker : public TaskBase {
 public:
  // Queued last, so its turn shows that the tasks ahead of it have ended. It calls exit() itself
  // to end its own turn.
  void run() override {
    ran = true;
    exit();
  }
  bool ran = false;
};

TEST_F(DownloaderTest, RequestTasksPostTheirFormsAndEndSoTheQueueGoesOn) {
  // Both variables are set before the tasks are made, because the address and the build_id field
  // are checked right after construction, before anything is queued.
  ScopedEnv address("GAME_TEST_SERVER", "127.0.0.1:" + std::to_string(server.port()));
  ScopedEnv build("GAME_TEST_BUILD_ID", "7Q2W9E4R1T6Y");
  auto request = std::make_shared<RecordingRequest>();
  // The value holds characters that would break a form if sent raw. Expected on the wire are UTF-8
  // bytes as %XX, the space as "+", "&" as %26 and "=" as %3D, so it stays one field and doesn't
  // split off an "x".
  request->form.AddField("name", "小 明&x=1");
  auto checkIn = std::make_shared<intoSvce>();
  auto marker = std::make_shared<Marker>();
  const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "//company/company";
  EXPECT_EQ(request->url, url);
  EXPECT_EQ(checkIn->form.fields(), (net::Headers{{"build_id", "7Q2W9E4R1T6Y"}}));

  for (const auto& task : std::vector<std::shared_ptr<TaskBase>>{request, checkIn, marker})
    TaskService::Instance().addTask(task);
  ASSERT_TRUE(eng().runUntil([&] { return marker->ran; }, 3000));
  // The order of the bodies is also checked: it must be the order in which the tasks were queued.
  EXPECT_EQ(server.forms(), (std::vector<std::string>{"name=%E5%B0%8F+%E6%98%8E%26x%3D1", "build_id=7Q2W9E4R1T6Y"}));
  EXPECT_EQ(server.formTypes(), (std::vector<std::string>(2, "application/x-www-form-urlencoded")));
  ASSERT_EQ(request->trees.size(), 1u);
  EXPECT_EQ(request->trees[0], nlohmann::json::parse(R"({"state":"ok","list":[1,2]})"));
  // Both requests log this line, although RecordingRequest overrides complete() without calling
  // the base. The message therefore can't depend on the inherited complete().
  EXPECT_EQ(log.count("conplete ---> " + url), 2u);
}

TEST_F(DownloaderTest, ARequestErrorIsLoggedAndTheQueueGoesOn) {
  struct Case {
    const char* name;
    std::optional<std::string> address;   // absent: unset
    int status;
    const char* reply;
    const char* logged;
  };
  const std::string here = "127.0.0.1:" + std::to_string(server.port());
  const Case cases[] = {
      {"HTTP error", here, 500, R"({"state":"no"})", "[httpRs] HTTP 500 Internal Server Error"},
      {"not JSON", here, 200, "<html>", "[httpRs] the reply is not JSON"},
      {"no server", std::string("127.0.0.1:1"), 200, "{}", "[httpRs] "},
      {"unset", std::nullopt, 200, "{}", "[httpRs] the test server's address is not set (GAME_TEST_SERVER)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    server.answerForms(c.status, c.reply);
    // Lives for one round of the loop, so the variable is put back before the next case begins.
    std::optional<ScopedEnv> address;
    if (c.address) address.emplace("GAME_TEST_SERVER", *c.address);
    auto request = std::make_shared<RecordingRequest>();
    auto marker = std::make_shared<Marker>();
    TaskService::Instance().addTask(request);
    // A fresh marker behind each failing request: if the error left the request unfinished, the
    // marker would never run and the wait below would fail.
    TaskService::Instance().addTask(marker);
    ASSERT_TRUE(eng().runUntil([&] { return marker->ran; }, 3000));
    EXPECT_TRUE(request->trees.empty());
    EXPECT_TRUE(log.containsPart(c.logged));
    EXPECT_FALSE(log.containsPart("conplete ---> "));
  }
}

}  // namespace
