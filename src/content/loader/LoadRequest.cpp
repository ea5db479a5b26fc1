#include "content/loader/LoadRequest.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "content/loader/CachePath.h"
#include "framework/utils/AtomicFile.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/Component.h"
#include "platform/engine/Time.h"

namespace fs = std::filesystem;

namespace Vesk::Loader {

LoadRequest::LoadRequest(std::string baseUrl, std::string path, bool save)
    : baseUrl(std::move(baseUrl)), askedToSave(save), m_relativePath(std::move(path)) {}

void LoadRequest::CheckPath() {
  m_cacheRoot = CachePath::Root();
  pathProblem = CachePath::Problem(m_relativePath, m_cacheRoot);
}

std::string LoadRequest::CacheRoot() const { return m_cacheRoot.empty() ? CachePath::Root() : m_cacheRoot; }

void LoadRequest::DecideSave() {
  CheckPath();
  shouldSave = askedToSave && !IsAbsoluteUrl() && !IsCached();
}

std::string LoadRequest::LocalPath() const { return CacheRoot() + "/" + m_relativePath; }

std::string LoadRequest::RemoteUrl() const { return baseUrl + m_relativePath; }

bool LoadRequest::IsAbsoluteUrl() const { return m_relativePath.starts_with("http"); }

bool LoadRequest::IsCached() const {
  if (!pathProblem.empty()) return false;
  std::error_code ec;
  return fs::is_regular_file(LocalPath(), ec);
}

// Bytes other than letters, digits, "-._~" and "/" are percent-encoded,
// since a space makes the address malformed and "?", "#" or "%" would cut
// or change the path it names.
std::string LoadRequest::FileUrl(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file:///";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      url.push_back(static_cast<char>(c));
    } else {
      url.push_back('%');
      url.push_back(kHex[c >> 4]);
      url.push_back(kHex[c & 0x0F]);
    }
  }
  return url;
}

std::string LoadRequest::LoadUrl() const { return IsCached() ? FileUrl(LocalPath()) : RemoteUrl(); }

float LoadRequest::ToSpeed(std::uint64_t bytes) const {
  const double seconds = engine::Time::unscaledDeltaTime();
  if (seconds <= 0) return 0.0f;   // the first frame has no duration to divide by
  return static_cast<float>(static_cast<double>(bytes) / BytesPerMegabyte / seconds);
}

void LoadRequest::LogSaveFailure(const std::string& message) const {
  core::Log::error(core::format("{0} {1}", message, LocalPath()));
}

bool LoadRequest::WriteTemporary(std::span<const std::uint8_t> bytes) {
  if (!pathProblem.empty()) return false;
  try {
    const std::string local = LocalPath();
    auto slash = local.find_last_of('/');
    if (slash != std::string::npos && slash > 0) fs::create_directories(local.substr(0, slash));
    AtomicFile::writeFile(TemporaryPath(), bytes, true);
    return true;
  } catch (const std::exception& e) {
    LogSaveFailure(e.what());
    return false;
  }
}

void LoadRequest::CommitTemporary() {
  try {
    AtomicFile::moveWithoutReplacing(TemporaryPath(), LocalPath());
  } catch (const std::exception& e) {
    LogSaveFailure(e.what());
    DropTemporary();   // the cache file that is there already stays the one in use
  }
}

void LoadRequest::DropTemporary() {
  std::error_code ec;
  fs::remove(TemporaryPath(), ec);
}

void LoadRequest::SaveToCache(std::span<const std::uint8_t> bytes) {
  if (WriteTemporary(bytes)) CommitTemporary();
}

bool LoadRequest::IsOwnFileUrl(const std::string& url) const {
  if (!pathProblem.empty() || !url.starts_with("file:")) return false;
  if (url == FileUrl(LocalPath())) return true;
  // The synthesized speech waits in the temporary cache under its relative path, which has passed the path check.
  const std::string temporary = FileUrl(engine::AppEnvironment::temporaryCachePath() + "/");
  return url.starts_with(temporary) && url.find("/..") == std::string::npos;
}

engine::Routine LoadRequest::Fetch(std::string url, float share, net::BodyKind kind) {
  net::HttpRequest request;
  // Only the addresses the loader builds for its own caches may read files.
  request.allowFiles = IsOwnFileUrl(url);
  request.url = std::move(url);
  request.timeout = TransferTimeout;
  request.kind = kind;
  // Every download reports its start: the network thread may have the
  // whole body before this routine first looks at the transfer.
  ReportProgress(0, 0);
  m_transfer = net::HttpClient::instance().send(std::move(request));
  while (!m_transfer->isDone()) {
    const std::uint64_t received = m_transfer->bytesReceived();
    const std::uint64_t delta = received >= lastBytes ? received - lastBytes : 0;
    lastBytes = received;
    ReportProgress(m_transfer->progress() * share, ToSpeed(delta));
    co_await engine::nextFrame();
  }
}

std::string LoadRequest::TransferError() const {
  if (!m_transfer) return "no transfer";
  const net::HttpResponse& response = m_transfer->response();
  if (!response.received) return response.error.empty() ? std::string("the transfer failed") : response.error;
  // An error status must never pass for content: its body would be cached.
  if (response.status >= 400) {
    std::string text = "HTTP/1.1 " + std::to_string(response.status);
    if (!response.statusText.empty()) text.append(" ").append(response.statusText);
    return text;
  }
  return "";
}

int LoadRequest::TransferStatus() const { return m_transfer ? m_transfer->response().status : 0; }

const std::string& LoadRequest::TransferBody() const {
  static const std::string none;
  return m_transfer ? m_transfer->response().body : none;
}

void LoadRequest::RaiseDone() {
  if (m_done) return;   // once, whatever a kind's routine does
  m_done = true;
  m_onDone.invoke(*this);
}

void LoadRequest::Start(engine::Component& host) {
  auto self = shared_from_this();
  host.startRoutine(pathProblem.empty() ? Keep(std::move(self)) : Refuse(std::move(self)));
}

engine::Routine LoadRequest::Keep(std::shared_ptr<LoadRequest> self) {
  // The routine holds the request, so its steps never outlive it.
  co_await self->Run();
  self->ReleaseTransfer();
  // A kind's routine that ended early (it threw) still finishes the request.
  if (!self->m_done) {
    co_await engine::nextFrame();
    self->RaiseDone();
  }
}

engine::Routine LoadRequest::Refuse(std::shared_ptr<LoadRequest> self) {
  core::Log::error(core::format("[LoadError] Refused path '{0}': {1}.", self->m_relativePath, self->pathProblem));
  co_await engine::nextFrame();   // done on a later frame than the start, like any transfer
  self->RaiseDone();
}

}  // namespace Vesk::Loader
