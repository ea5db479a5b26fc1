/*
 * Carries each request in a Job from send() to the one network thread, and its outcome back to the
 * main thread. send() prepares the job, queues it under m_mutex and starts run() when no thread is
 * alive. run() takes the queue, reads local files itself and gives the other jobs to the multi
 * handle, whose callbacks write straight into the transfer's response. Success, failure and
 * shutdown all pass through finish(), which settles the response and posts the completion. The
 * mutex guards the queue, the CA path and the running and quit flags; a job itself has one owner
 * at a time.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "platform/core/Dispatcher.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/core/WorkerThreads.h"

namespace net {

/// The worker's side of a transfer.
struct TransferAccess {
  static void progress(HttpTransfer& t, std::size_t received, std::size_t expected) {
    t.m_received = received;
    t.m_expected = expected;
  }
  static HttpResponse& response(HttpTransfer& t) { return t.m_response; }
};

namespace {

bool sameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

const char* standardPhrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
  }
  return "";
}

/// The network thread's side of a transfer.
struct Job {
  std::shared_ptr<HttpTransfer> handle;
  // Must live as long as the easy handle: libcurl reads the body through the pointer given to
  // CURLOPT_POSTFIELDS and keeps no copy.
  HttpRequest request;
  std::function<void(const HttpResponse&)> done;
  core::Dispatcher::WorkToken work;
  std::string caFile;
  std::size_t cap = 0;
  CURL* curl = nullptr;
  curl_slist* headers = nullptr;
  char errorText[CURL_ERROR_SIZE] = {0};
  std::string statusLine;
  std::string failure;                 // why a callback stopped the transfer
  std::string localPath;               // set: a local file, read without libcurl

  // The easy handle goes first because it still refers to the header list. A local file job has
  // neither.
  ~Job() {
    if (curl) curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
  }
};

// Any return value other than the byte count makes libcurl stop the transfer; conclude() then
// reports job->failure. The room left is computed so that it cannot wrap below zero: with a cap of
// 100 and 90 bytes held, 20 more exceed the 10 left, while exactly 10 still fit. Exceptions end
// here, as they must not pass through libcurl's C code.
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* job = static_cast<Job*>(user);
  const std::size_t n = size * count;
  std::string& body = TransferAccess::response(*job->handle).body;
  // A server may stream without a length, so the cap holds here, as the bytes arrive.
  if (n > job->cap - std::min(job->cap, body.size())) {
    job->failure = "the reply is larger than its cap of " + std::to_string(job->cap) + " bytes";
    return 0;
  }
  try {
    body.append(data, n);
  } catch (const std::exception& e) {
    job->failure = std::string("the reply could not be kept: ") + e.what();
    return 0;
  }
  return n;
}

// libcurl passes one whole header line per call, status lines and the closing blank line included;
// the blank line has no colon and is dropped. After an interim 103 and a final 200, just the
// headers of the 200 remain.
std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto* job = static_cast<Job*>(user);
  HttpResponse& response = TransferAccess::response(*job->handle);
  try {
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.rfind("HTTP/", 0) == 0) {
      // A new status line (after a redirect or an interim reply) starts over.
      job->statusLine = line;
      response.headers.clear();
    } else if (auto colon = line.find(':'); colon != std::string::npos) {
      std::string value = line.substr(colon + 1);
      // A value of blanks alone gives npos here, and erase then empties the string.
      value.erase(0, value.find_first_not_of(" \t"));
      response.headers.emplace_back(line.substr(0, colon), value);
    }
  } catch (const std::exception& e) {
    job->failure = std::string("the reply's headers could not be kept: ") + e.what();
    return 0;
  }
  return size * count;
}

int onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto* job = static_cast<Job*>(user);
  // libcurl reports a total of 0 while the length is unknown, which progress() shows as 0.
  TransferAccess::progress(*job->handle, static_cast<std::size_t>(std::max<curl_off_t>(now, 0)),
                           static_cast<std::size_t>(std::max<curl_off_t>(total, 0)));
  // Non-zero aborts: the engine is shutting down.
  return core::WorkerThreads::instance().stopRequested() ? 1 : 0;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

/// The path a "file://" address names on this machine, or "" when it names a host or is malformed.
std::string localPathOf(const std::string& url) {
  constexpr std::string_view prefix = "file://";
  if (url.size() <= prefix.size() || url.compare(0, prefix.size(), prefix) != 0 || url[prefix.size()] != '/') return {};
  std::string path;
  for (std::size_t i = prefix.size(); i < url.size(); ++i) {
    const char c = url[i];
    if (c == '?' || c == '#') return {};
    if (c != '%') {
      path.push_back(c);
      continue;
    }
    // Both digits must lie inside the address, so a "%4" at the end is malformed. "%41" gives 4 *
    // 16 + 1 = 65, the letter A.
    const int high = i + 2 < url.size() ? hexValue(url[i + 1]) : -1;
    const int low = high >= 0 ? hexValue(url[i + 2]) : -1;
    if (low < 0) return {};
    const char decoded = static_cast<char>(high * 16 + low);
    // A zero byte would cut the path short in c_str(), and open() would get another name than the
    // one decoded.
    if (decoded == '\0') return {};
    path.push_back(decoded);
    i += 2;
  }
  return path;
}

/// Reads a local file into the job's response: a cache read costs no more than the read itself.
void readLocal(Job& job) {
  HttpResponse& r = TransferAccess::response(*job.handle);
  const int fd = ::open(job.localPath.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  // The checks are made on the open descriptor, so they hold for the very file that is read.
  // Anything but a regular file is refused.
  if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    if (fd >= 0) ::close(fd);
    job.failure = "cannot read the file " + job.localPath;
    return;
  }
  const auto size = static_cast<std::size_t>(info.st_size);
  if (size > job.cap) {
    ::close(fd);
    job.failure = "the file is larger than its cap of " + std::to_string(job.cap) + " bytes";
    return;
  }
  r.body.resize(size);
  std::size_t got = 0;
  // read() may return fewer bytes than asked, so the loop goes on until the size is reached. A
  // file that shrank since fstat() ends it early and fails below.
  while (got < size) {
    const ssize_t n = ::read(fd, r.body.data() + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (got != size) {
    job.failure = "cannot read the file " + job.localPath;
    return;
  }
  TransferAccess::progress(*job.handle, size, size);
  r.received = true;
  r.status = 200;
  r.statusText = "OK";
}

/// Makes the easy handle of a job; throws when libcurl cannot.
void prepare(Job& job, const Limits& limits) {
  const HttpRequest& request = job.request;
  if (request.allowFiles) {
    job.localPath = localPathOf(request.url);
    if (!job.localPath.empty()) return;
  }
  CURL* curl = job.curl = curl_easy_init();
  if (!curl) throw std::runtime_error("cannot start a transfer");
  // libcurl keeps the job's address from here on, for its callbacks too, so a Job must not move in
  // memory; the queue and run() hand its unique_ptr around instead.
  curl_easy_setopt(curl, CURLOPT_PRIVATE, &job);
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, job.errorText);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count()));
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytes);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.lowSpeedTime.count()));
  // Refuses a declared length over the cap before the body comes; onBody holds it for the rest.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.cap));
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!job.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, job.caFile.c_str());
  // An address from outside must never read the machine's own files.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, request.allowFiles ? "http,https,file" : "http,https");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &job);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &job);
  // The progress callback runs only with NOPROGRESS off, and onProgress is what lets a shutdown
  // cut into a transfer.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &job);
  if (!request.keepAlive) curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);

  bool hasContentType = false;
  auto add = [&job](const std::string& line) {
    // A failed append returns null and leaves the old list as it was; job.headers keeps it, so
    // ~Job still frees it.
    curl_slist* grown = curl_slist_append(job.headers, line.c_str());
    if (!grown) throw std::runtime_error("cannot set the request's headers");
    job.headers = grown;
  };
  for (const auto& [name, value] : request.headers) {
    add(name + ": " + value);
    hasContentType = hasContentType || sameName(name, "Content-Type");
  }
  // libcurl adds these on its own; an empty value removes them.
  add("Expect:");
  // libcurl would declare a form content type by itself for a body set with CURLOPT_POSTFIELDS.
  if (!hasContentType) add("Content-Type:");
  if (!request.keepAlive) add("Connection: close");
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, job.headers);

  if (request.method == "GET") {
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  } else if (request.method == "HEAD") {
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  } else {
    // Changes the verb alone, so a PUT or DELETE without a body sends no Content-Length.
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }
  if (request.body) {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body->data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
  }
}

/// Fills the response of a finished job from its outcome.
void conclude(Job& job, CURLcode code) {
  HttpResponse& r = TransferAccess::response(*job.handle);
  if (!job.localPath.empty() && job.failure.empty()) return;   // readLocal filled it
  if (code == CURLE_OK && job.failure.empty() && job.curl) {
    long status = 0;
    curl_easy_getinfo(job.curl, CURLINFO_RESPONSE_CODE, &status);
    // A local file has no status line: a complete read is an answer, given
    // as 200 so that callers treat it like any other successful reply.
    char* scheme = nullptr;
    curl_easy_getinfo(job.curl, CURLINFO_SCHEME, &scheme);
    if (status == 0 && scheme && sameName(scheme, "file")) status = 200;
    r.received = status != 0;
    r.status = static_cast<int>(status);
    r.statusText = reasonPhrase(job.statusLine, r.status);
    if (!r.received) r.error = "no response";
  } else {
    // Drops whatever arrived, so that a body cut off halfway cannot pass for an answer: received
    // is false and status 0 next to the error. job.failure goes before libcurl's text because it
    // names the cause.
    r = HttpResponse{};
    if (!job.failure.empty())
      r.error = job.failure;
    else
      r.error = job.errorText[0] ? job.errorText : curl_easy_strerror(code);
  }
}

}  // namespace

std::string HttpResponse::header(const std::string& name) const {
  for (const auto& [n, v] : headers)
    if (sameName(n, name)) return v;
  return {};
}

std::string Form::encoded() const {
  static constexpr char kHex[] = "0123456789ABCDEF";
  auto escape = [](std::string& out, const std::string& text) {
    for (const char c : text) {
      // Unsigned, because a byte such as 0xC3 may be negative as a plain char, and byte >> 4 would
      // then index before kHex. It becomes "%C3"; a '&' is 0x26 and becomes "%26".
      const auto byte = static_cast<unsigned char>(c);
      const bool plain = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                         c == '-' || c == '.' || c == '_' || c == '~';
      if (plain) {
        out.push_back(c);
      } else if (c == ' ') {
        out.push_back('+');
      } else {
        out.push_back('%');
        out.push_back(kHex[byte >> 4]);
        out.push_back(kHex[byte & 0xF]);
      }
    }
  };
  std::string body;
  for (const auto& [name, value] : m_fields) {
    // Every field writes at least its '=', so the body is empty only before the first one.
    if (!body.empty()) body.push_back('&');
    escape(body, name);
    body.push_back('=');
    escape(body, value);
  }
  return body;
}

void Form::applyTo(HttpRequest& request) const {
  request.method = "POST";
  request.body = encoded();
  request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
}

float HttpTransfer::progress() const {
  if (isDone()) return 1.0f;
  std::size_t expected = m_expected.load();
  return expected == 0 ? 0.0f : std::min(1.0f, static_cast<float>(m_received.load()) / static_cast<float>(expected));
}

std::string reasonPhrase(const std::string& statusLine, int status) {
  // "HTTP/1.1 404 Not Found": the phrase follows the second space.
  auto first = statusLine.find(' ');
  if (first != std::string::npos) {
    auto second = statusLine.find(' ', first + 1);
    // A line such as "HTTP/2 200 " ends at its second space, so it has no phrase and falls through
    // to the table.
    if (second != std::string::npos && second + 1 < statusLine.size()) return statusLine.substr(second + 1);
  }
  return standardPhrase(status);
}

HttpClient& HttpClient::instance() {
  static HttpClient* client = nullptr;
  if (!client) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    client = new HttpClient();
    // The reset deletes the client, whose destructor waits for the network thread; a later
    // instance() builds a new one and registers again.
    core::Statics::onReset([] {
      delete client;
      client = nullptr;
    });
  }
  return *client;
}

struct HttpClient::Job : net::Job {};

HttpClient::HttpClient() : m_multi(curl_multi_init()) {}

HttpClient::~HttpClient() {
  std::unique_lock lock(m_mutex);
  m_quit = true;
  if (m_multi) curl_multi_wakeup(static_cast<CURLM*>(m_multi));
  // wait() lets go of m_mutex, so run() can see m_quit, fail its jobs and clear m_running. The
  // multi handle is cleaned up after that, when the thread no longer uses it. Completions already
  // posted hold the transfer, not the client, and may still run later.
  m_ended.wait(lock, [this] { return !m_running; });
  m_queued.clear();
  if (m_multi) curl_multi_cleanup(static_cast<CURLM*>(m_multi));
}

void HttpClient::setCaFile(std::string path) {
  std::lock_guard lock(m_mutex);
  m_caFile = std::move(path);
}

std::string HttpClient::caFile() const {
  std::lock_guard lock(m_mutex);
  return m_caFile;
}

std::shared_ptr<HttpTransfer> HttpClient::send(HttpRequest request, Completion done) {
  auto job = std::make_unique<Job>();
  job->handle = std::make_shared<HttpTransfer>();
  const Limits limits = Limits::current();
  job->cap = limits.cap(request.kind);
  job->request = std::move(request);
  job->done = std::move(done);
  job->work = core::Dispatcher::main().beginWork();
  std::shared_ptr<HttpTransfer> handle = job->handle;
  // caFile() locks m_mutex, which is not recursive, so it must be called before the lock below.
  job->caFile = caFile();
  try {
    prepare(*job, limits);
  } catch (const std::exception& e) {
    // A failed preparation is queued all the same, so its error reaches `done` on the main thread
    // like any other.
    job->failure = e.what();
  }
  bool startThread = false;
  {
    // Queueing and the look at m_running share one lock, as do run()'s last look at the queue and
    // its clearing of m_running. So a retiring thread either takes this job or is seen as gone
    // here. Setting m_running before the thread exists keeps a second send() from starting
    // another.
    std::lock_guard lock(m_mutex);
    m_queued.push_back(std::move(job));
    startThread = !m_running;
    m_running = true;
    if (!startThread && m_multi) curl_multi_wakeup(static_cast<CURLM*>(m_multi));
  }
  // The client outlives its thread: the destructor waits for the thread to let go of it.
  if (startThread)
    core::WorkerThreads::instance().start([this] {
      try {
        run();
      } catch (const std::exception& e) {
        // Only running out of memory gets here; the next send() must still find no thread and start one.
        core::Log::error(std::string("[Net] the network thread stopped: ") + e.what());
        std::lock_guard lock(m_mutex);
        m_running = false;
        m_ended.notify_all();
      }
    });
  return handle;
}

void HttpClient::finish(Job& job, int code) {
  try {
    conclude(job, static_cast<CURLcode>(code));
  } catch (const std::exception& e) {
    job.handle->m_response = HttpResponse{};
    job.handle->m_response.error = std::string("the transfer failed: ") + e.what();
  }
  // m_done is set before `done` is called, so the completion finds isDone() true. The response
  // must not be written after this post, as the main thread may be reading it.
  core::Dispatcher::main().post([handle = job.handle, done = std::move(job.done)] {
    handle->m_done = true;
    if (done) done(handle->m_response);
  });
  job.work.release();
}

// False means the job is finished already, a successful file read included, and the caller lets go
// of it. A job that failed in send() skips both the file and libcurl.
bool HttpClient::begin(Job& job) {
  if (job.failure.empty() && !job.localPath.empty()) {
    try {
      readLocal(job);
    } catch (const std::exception& e) {
      job.failure = std::string("cannot read the file: ") + e.what();
    }
    finish(job, CURLE_OK);
    return false;
  }
  if (job.failure.empty() && !m_multi) job.failure = "cannot start a transfer";
  if (job.failure.empty()) {
    const CURLMcode added = curl_multi_add_handle(static_cast<CURLM*>(m_multi), job.curl);
    if (added == CURLM_OK) return true;
    job.failure = curl_multi_strerror(added);
  }
  finish(job, CURLE_FAILED_INIT);
  return false;
}

void HttpClient::run() {
  using Clock = std::chrono::steady_clock;
  // An idle thread stays a while for the next request, then ends, so an idle game does not wake.
  constexpr auto kIdleLife = std::chrono::seconds(2);
  // The longest wait between looks at the engine's stop request.
  constexpr int kPollMs = 20;
  auto* multi = static_cast<CURLM*>(m_multi);
  std::vector<std::unique_ptr<Job>> active;
  auto idleSince = Clock::now();
  // The easy handle leaves the multi handle before the job is freed. The slot stays null in
  // `active`, so a loop over the vector can go on; it is swept out afterwards.
  auto drop = [&](std::unique_ptr<Job>& job, int code) {
    if (job->curl) curl_multi_remove_handle(multi, job->curl);
    finish(*job, code);
    job.reset();
  };
  for (;;) {
    std::vector<std::unique_ptr<Job>> fresh;
    bool stop = core::WorkerThreads::instance().stopRequested();
    {
      std::lock_guard lock(m_mutex);
      fresh.swap(m_queued);
      stop = stop || m_quit;
      const bool idleTooLong = active.empty() && fresh.empty() && Clock::now() - idleSince > kIdleLife;
      // Stopping needs both lists empty: a pass that sees the stop fails its jobs, goes round
      // again and leaves from here, under the lock.
      if ((stop && active.empty() && fresh.empty()) || idleTooLong) {
        m_running = false;
        m_ended.notify_all();
        return;
      }
    }
    for (auto& job : fresh) {
      if (stop) {
        job->failure = "the transfer was stopped";
        finish(*job, CURLE_ABORTED_BY_CALLBACK);
        continue;
      }
      if (begin(*job)) active.push_back(std::move(job));
    }
    if (stop) {
      for (auto& job : active) {
        if (job->failure.empty()) job->failure = "the transfer was stopped";
        drop(job, CURLE_ABORTED_BY_CALLBACK);
      }
      active.clear();
      continue;
    }
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      // Copied out first, since removing the handle in drop() makes `message` invalid.
      CURL* easy = message->easy_handle;
      const CURLcode result = message->data.result;
      for (auto& job : active)
        if (job && job->curl == easy) drop(job, result);
    }
    std::erase_if(active, [](const std::unique_ptr<Job>& job) { return !job; });
    // `fresh` counts too, because local files and jobs that failed at once never enter `active`.
    if (!active.empty() || !fresh.empty()) idleSince = Clock::now();
    // Waits for socket activity, a wakeup from send() or the destructor, or kPollMs. Unlike
    // curl_multi_wait it also waits when the multi handle has no transfers, so an idle thread does
    // not spin.
    curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
  }
}

}  // namespace net
