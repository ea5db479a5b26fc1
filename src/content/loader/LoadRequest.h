#pragma once
// The common part of every load request: where the file comes from (the
// local cache when it holds the file, else the content store), whether a
// received file is kept, the cache write through a ".tmp" file, the
// download loop with its progress and speed, and the one OnDone.
//
// Make<T>() is the only way to create a request: the save decision needs
// the kind's own cache path (a virtual), which a base constructor cannot
// reach, so it is taken right after construction, before the request is
// queued. A path that cannot name a cache file (CachePath) is refused: the
// request logs it and finishes on the next frame with an empty result.

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "content/loader/ILoadRequest.h"
#include "platform/engine/Routine.h"
#include "platform/net/HttpClient.h"

namespace Vesk::Loader {

class LoadRequest : public ILoadRequest, public std::enable_shared_from_this<LoadRequest> {
 public:
  static constexpr float DownloadShare = 0.7f;       // a package's progress given to its download
  static constexpr int NoSpeed = -1;                  // the speed reported while a package is opened
  static constexpr float BytesPerMegabyte = 1048576.0f;
  static constexpr std::chrono::milliseconds TransferTimeout{10 * 60 * 1000};   // a whole package on a slow line

  /// A request of kind T, its save decision taken from T's cache path.
  template <class T, class... Args>
  static std::shared_ptr<T> Make(Args&&... args) {
    auto request = std::make_shared<T>(std::forward<Args>(args)...);
    static_cast<LoadRequest&>(*request).DecideSave();   // virtual: the kind's own cache path
    return request;
  }

  const std::string& RelativePath() const override { return m_relativePath; }
  void RelativePath(std::string path) override { m_relativePath = std::move(path); }
  DoneEvent& OnDone() override { return m_onDone; }
  void OnDone(DoneEvent handlers) override { m_onDone = std::move(handlers); }
  void Start(engine::Component& host) override;

  virtual std::string LocalPath() const;     // persistent data folder + "/" + RelativePath
  virtual std::string RemoteUrl() const;     // baseUrl + RelativePath

  bool IsAbsoluteUrl() const;                // RelativePath begins with "http"
  bool IsCached() const;                     // a file is at LocalPath (never for a refused path)
  std::string LoadUrl() const;               // "file:///" + LocalPath (percent-encoded) when cached, else RemoteUrl; asked anew each time
  void SaveToCache(std::span<const std::uint8_t> bytes);   // through LocalPath + ".tmp"; failures are logged
  float ToSpeed(std::uint64_t bytes) const;  // MB per second over the last frame's unscaled duration
  bool ShouldSave() const { return shouldSave; }
  /// The "file:///" address of a local file, its path percent-encoded.
  static std::string FileUrl(const std::string& path);

 protected:
  LoadRequest(std::string baseUrl, std::string path, bool save);

  virtual engine::Routine Run() = 0;
  virtual void ReportProgress(float progress, float speed) = 0;
  /// Drops a result that was set (a package that could not be kept, say).
  virtual void ClearResult() {}
  virtual void DecideSave();                 // shouldSave = save, not "http", not cached
  /// Takes the cache root for this request's life and sets pathProblem against it.
  void CheckPath();
  /// The cache root taken by CheckPath (asked anew before it).
  std::string CacheRoot() const;

  /// GETs `url` under the cap of `kind`, reporting (download progress x share, speed) each frame until it is done.
  engine::Routine Fetch(std::string url, float share, net::BodyKind kind = net::BodyKind::Text);
  /// Whether `url` is a local address this request built itself (its cache file or the temporary cache).
  bool IsOwnFileUrl(const std::string& url) const;
  /// "" when the finished transfer brought the file; else why not ("HTTP/1.1 404 Not Found", a transport error).
  std::string TransferError() const;
  int TransferStatus() const;
  const std::string& TransferBody() const;
  void ReleaseTransfer() { m_transfer.reset(); }

  /// The two halves of SaveToCache, for files that must be checked before they count as cached.
  bool WriteTemporary(std::span<const std::uint8_t> bytes);   // LocalPath + ".tmp", folders made
  void CommitTemporary();                                      // moved onto LocalPath unless that exists
  void DropTemporary();
  std::string TemporaryPath() const { return LocalPath() + ".tmp"; }

  void RaiseDone();

  std::string baseUrl;
  bool askedToSave = false;                  // what the caller asked; shouldSave is the decision
  bool shouldSave = false;
  std::uint64_t lastBytes = 0;
  std::string pathProblem;                   // why RelativePath is refused; "" when it is not

 private:
  static engine::Routine Refuse(std::shared_ptr<LoadRequest> self);
  static engine::Routine Keep(std::shared_ptr<LoadRequest> self);
  void LogSaveFailure(const std::string& message) const;

  std::string m_relativePath;
  // Asking for the data folder makes it (a few syscalls): once per request, not at every path.
  std::string m_cacheRoot;
  DoneEvent m_onDone;
  std::shared_ptr<net::HttpTransfer> m_transfer;
  bool m_done = false;
};

/// The part every kind with a typed result shares: the caller's callbacks and the result.
template <class Result>
class TypedLoadRequest : public LoadRequest {
 public:
  using Loaded = std::function<void(Result)>;
  using Progress = std::function<void(float, float)>;

  void Complete() override {
    if (onLoaded) onLoaded(std::move(loaded));
  }

 protected:
  TypedLoadRequest(std::string baseUrl, std::string path, bool save, Loaded onLoaded, Progress onProgress)
      : LoadRequest(std::move(baseUrl), std::move(path), save),
        onLoaded(std::move(onLoaded)),
        onProgress(std::move(onProgress)) {}

  void ReportProgress(float progress, float speed) override {
    if (onProgress) onProgress(progress, speed);
  }
  void ClearResult() override { loaded = Result{}; }

  Loaded onLoaded;
  Progress onProgress;
  Result loaded{};
};

}  // namespace Vesk::Loader
