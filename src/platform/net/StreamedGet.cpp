/*
 * Drives one libcurl transfer on the calling thread and turns its outcome into a Result. Body
 * bytes pass through onBody(), which checks the status once and then feeds the sink in small
 * blocks; onProgress() and the loop in run() both watch for an abort. Callbacks can only signal a
 * stop to libcurl, so they leave the reason in the Transfer on run()'s stack, where run() finds it
 * afterwards. The multi handle is shared with abort() through m_multi, under m_mutex.
 */
#include "platform/net/StreamedGet.h"

#include <curl/curl.h>

#include <algorithm>
#include <exception>

#include "platform/core/WorkerThreads.h"
#include "platform/net/Limits.h"

namespace net {

namespace {

/// What the callbacks of one transfer share.
struct Transfer {
  const StreamedGet::Sink* sink = nullptr;
  const StreamedGet* owner = nullptr;
  CURL* curl = nullptr;
  bool started = false;                       // the first body bytes were seen
  // Stays empty when the server declares no length; otherwise it is set once and passed along with
  // each block.
  std::optional<std::uint64_t> length;
  std::string failure;                        // why a callback stopped the transfer
};

bool isSuccess(long status) { return status >= 200 && status < 300; }

// Returning fewer bytes than were handed over makes libcurl fail the transfer, which is how the
// early returns of 0 stop it.
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  if (!t->started) {
    t->started = true;
    long status = 0;
    curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &status);
    // An error page must not be written as the file.
    if (!isSuccess(status)) {
      t->failure = "HTTP status " + std::to_string(status);
      return 0;
    }
    curl_off_t length = -1;
    curl_easy_getinfo(t->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length >= 0) t->length = static_cast<std::uint64_t>(length);
  }
  // No exception may pass through libcurl's C code, so whatever the sink throws ends here as text.
  // A delivery of 2500 bytes reaches the sink as blocks of 1024, 1024 and 452.
  try {
    // libcurl hands over up to 16 KB at once; the sink sees blocks of the agreed size.
    for (std::size_t offset = 0; offset < n; offset += StreamedGet::kBlockSize)
      (*t->sink)(std::span<const char>(data + offset, std::min(StreamedGet::kBlockSize, n - offset)), t->length);
  } catch (const std::exception& e) {
    t->failure = e.what();
    return 0;
  } catch (...) {
    t->failure = "the block could not be kept";
    return 0;
  }
  return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  // Non-zero stops the transfer: the owner gave up, or the engine is shutting down.
  return t->owner->aborted() || core::WorkerThreads::instance().stopRequested() ? 1 : 0;
}

}  // namespace

StreamedGet::StreamedGet(std::string url, std::string caFile) : m_url(std::move(url)), m_caFile(std::move(caFile)) {}

StreamedGet::~StreamedGet() = default;

// The flag is set before the wake-up, so the woken loop finds it. An abort before run() has
// published its handle wakes nothing, but the loop still sees the flag after its first pass.
void StreamedGet::abort() {
  m_aborted = true;
  std::lock_guard lock(m_mutex);
  if (m_multi) curl_multi_wakeup(static_cast<CURLM*>(m_multi));
}

StreamedGet::Result StreamedGet::run(const Sink& sink) {
  Result result;
  const Limits limits = Limits::current();
  Transfer t;
  t.sink = &sink;
  t.owner = this;
  char errorText[CURL_ERROR_SIZE] = {0};
  CURL* curl = t.curl = curl_easy_init();
  CURLM* multi = curl_multi_init();
  if (!curl || !multi) {
    if (curl) curl_easy_cleanup(curl);
    if (multi) curl_multi_cleanup(multi);
    result.error = "cannot start a transfer";
    return result;
  }
  curl_easy_setopt(curl, CURLOPT_URL, m_url.c_str());
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  // Keeps libcurl from using signals for time-outs, which would be unsafe in a process with
  // several threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  // curl_easy_setopt is variadic and reads a long here, so the cast is required.
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count()));
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytes);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.lowSpeedTime.count()));
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!m_caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, m_caFile.c_str());
  // An address from outside must never read the machine's own files.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  // Progress reporting is off by default; without this onProgress() would never be called.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
  curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
  curl_multi_add_handle(multi, curl);
  {
    std::lock_guard lock(m_mutex);
    m_multi = multi;
  }

  // The multi interface only so that abort() can wake the wait for the socket.
  CURLcode code = CURLE_OK;
  bool finished = false;
  while (!finished) {
    int running = 0;
    const CURLMcode performed = curl_multi_perform(multi, &running);
    if (performed != CURLM_OK) {
      t.failure = curl_multi_strerror(performed);
      break;
    }
    int left = 0;
    // curl_multi_perform() reports only errors of the multi handle; the transfer's own result
    // arrives as a message.
    while (CURLMsg* message = curl_multi_info_read(multi, &left))
      if (message->msg == CURLMSG_DONE) {
        code = message->data.result;
        finished = true;
      }
    if (finished) break;
    if (aborted()) {
      code = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
    // Returns on socket activity, on a wake-up from abort(), or after 100 ms at the latest.
    curl_multi_poll(multi, nullptr, 0, 100, nullptr);
  }

  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  result.status = static_cast<int>(status);
  // The order picks the most telling cause: an abort or a sink error also shows up as a general
  // libcurl error, so those are tested first.
  if (aborted()) {
    result.error = "the transfer was aborted";
  } else if (!t.failure.empty()) {
    result.error = t.failure;
  } else if (!finished || code != CURLE_OK) {
    result.error = errorText[0] ? errorText : curl_easy_strerror(code);
  } else if (!isSuccess(status)) {
    // Reached by an error reply without a body, for which onBody() never ran.
    result.error = "HTTP status " + std::to_string(status);
  } else {
    result.ok = true;
  }
  {
    // Cleared under the lock before the cleanup, so abort() can never wake a freed handle.
    std::lock_guard lock(m_mutex);
    m_multi = nullptr;
  }
  curl_multi_remove_handle(multi, curl);
  curl_easy_cleanup(curl);
  curl_multi_cleanup(multi);
  return result;
}

}  // namespace net
