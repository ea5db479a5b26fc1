#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/core/Dispatcher.h"
#include "platform/core/Statics.h"
#include "platform/core/WorkerThreads.h"

namespace net {

/// The worker's side of a transfer.
struct TransferAccess {
  static void progress(HttpTransfer& t, std::size_t received, std::size_t expected) {
    t.m_received = received;
    t.m_expected = expected;
  }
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

struct Transfer {
  std::shared_ptr<HttpTransfer> handle;
  HttpResponse* response;
  std::string statusLine;
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  t->response->body.append(data, size * count);
  return size * count;
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::string line(data, size * count);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (line.rfind("HTTP/", 0) == 0) {
    // A new status line (after a redirect or an interim reply) starts over.
    t->statusLine = line;
    t->response->headers.clear();
  } else if (auto colon = line.find(':'); colon != std::string::npos) {
    std::string value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(" \t"));
    t->response->headers.emplace_back(line.substr(0, colon), value);
  }
  return size * count;
}

int onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  TransferAccess::progress(*t->handle, static_cast<std::size_t>(std::max<curl_off_t>(now, 0)),
                           static_cast<std::size_t>(std::max<curl_off_t>(total, 0)));
  // Non-zero aborts: the engine is shutting down.
  return core::WorkerThreads::instance().stopRequested() ? 1 : 0;
}

void perform(const HttpRequest& request, const std::string& caFile, Transfer& t) {
  HttpResponse& r = *t.response;
  CURL* curl = curl_easy_init();
  if (!curl) {
    r.error = "cannot start a transfer";
    return;
  }
  char errorText[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
  if (!request.keepAlive) curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);

  curl_slist* headers = nullptr;
  bool hasContentType = false;
  for (const auto& [name, value] : request.headers) {
    headers = curl_slist_append(headers, (name + ": " + value).c_str());
    hasContentType = hasContentType || sameName(name, "Content-Type");
  }
  // libcurl adds these on its own; an empty value removes them.
  headers = curl_slist_append(headers, "Expect:");
  if (!hasContentType) headers = curl_slist_append(headers, "Content-Type:");
  if (!request.keepAlive) headers = curl_slist_append(headers, "Connection: close");
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

  if (request.method == "GET") {
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  } else if (request.method == "HEAD") {
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  } else {
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }
  if (request.body) {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body->data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
  }

  CURLcode code = curl_easy_perform(curl);
  if (code == CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // A local file has no status line: a complete read is an answer, given
    // as 200 so that callers treat it like any other successful reply.
    char* scheme = nullptr;
    curl_easy_getinfo(curl, CURLINFO_SCHEME, &scheme);
    if (status == 0 && scheme && sameName(scheme, "file")) status = 200;
    r.received = status != 0;
    r.status = static_cast<int>(status);
    r.statusText = reasonPhrase(t.statusLine, r.status);
    if (!r.received) r.error = "no response";
  } else {
    r = HttpResponse{};
    r.error = errorText[0] ? errorText : curl_easy_strerror(code);
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
}

}  // namespace

std::string HttpResponse::header(const std::string& name) const {
  for (const auto& [n, v] : headers)
    if (sameName(n, name)) return v;
  return {};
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
    if (second != std::string::npos && second + 1 < statusLine.size()) return statusLine.substr(second + 1);
  }
  return standardPhrase(status);
}

HttpClient& HttpClient::instance() {
  static HttpClient* client = nullptr;
  if (!client) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    client = new HttpClient();
    core::Statics::onReset([] {
      delete client;
      client = nullptr;
    });
  }
  return *client;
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
  auto handle = std::make_shared<HttpTransfer>();
  auto& dispatcher = core::Dispatcher::main();
  auto work = std::make_shared<core::Dispatcher::WorkToken>(dispatcher.beginWork());
  std::string ca = caFile();
  core::WorkerThreads::instance().start([handle, work, request = std::move(request), ca = std::move(ca),
                                         done = std::move(done), &dispatcher]() mutable {
    Transfer t{handle, &handle->m_response, {}};
    perform(request, ca, t);
    dispatcher.post([handle, done = std::move(done)] {
      handle->m_done = true;
      if (done) done(handle->m_response);
    });
    work->release();
  });
  return handle;
}

}  // namespace net
