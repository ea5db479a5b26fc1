/*
 * Fetches content packages and opens them from the cache, a temporary file or memory. Run picks
 * the way, Open or openMemory sets loaded, and every path, failed or not, ends in ReleaseTransfer
 * and RaiseDone. Whether loaded is set is the only sign of success passed between the steps.
 */
#include "content/loader/BundleLoadRequests.h"

#include "content/loader/CachePath.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "server/services/MD5Util.h"

namespace Vesk::Loader {

engine::Routine BundleLoadRequest::Open(std::string file, std::uint64_t offset, float start, float share) {
  auto opening = engine::ContentPackage::openAsync(file, offset);
  while (!opening->isDone()) {
    // For a download, start is 0.7 and share 0.3, so a half-opened package reports 0.7 + 0.5 x 0.3
    // = 0.85.
    ReportProgress(start + opening->progress() * share, static_cast<float>(NoSpeed));
    co_await engine::nextFrame();
  }
  const auto& result = opening->result();
  if (result.ok()) {
    loaded = result.package;
  } else {
    core::Log::error(core::format("[LoadError] Cannot open package '{0}': {1}.", RelativePath(), result.error));
  }
}

void BundleLoadRequest::LogTransferError() const {
  core::Log::error(core::format("[LoadError] Code: {0} Msg:{1}. URL '{2}'.", static_cast<std::int64_t>(TransferStatus()),
                                TransferError(), RemoteUrl()));
}

engine::Routine BundleLoadRequest::DownloadAndOpen(std::uint64_t offset) {
  co_await Fetch(RemoteUrl(), DownloadShare, net::BodyKind::Package);
  if (!TransferError().empty()) {
    LogTransferError();
    co_return;
  }
  // This refers to the transfer's own buffer, so it has to be written out before ReleaseTransfer
  // and not be used after it.
  const std::string& body = TransferBody();
  const auto* data = reinterpret_cast<const std::uint8_t*>(body.data());
  if (!WriteTemporary({data, body.size()})) co_return;   // logged; the package cannot be opened from the cache
  ReleaseTransfer();                                     // the bytes are on disk now
  co_await Open(TemporaryPath(), offset, DownloadShare, 1.0f - DownloadShare);
  // Open returns no status; loaded decides whether the temporary file enters the cache or is
  // dropped.
  if (loaded) {
    CommitTemporary();
  } else {
    DropTemporary();
  }
}

engine::Routine PlainBundleLoadRequest::Run() {
  if (IsCached()) {
    co_await Open(LocalPath(), 0, 0.0f, 1.0f);
  } else if (shouldSave) {
    co_await DownloadAndOpen(0);
  } else {
    co_await Fetch(RemoteUrl(), DownloadShare, net::BodyKind::Package);
    if (TransferError().empty()) {
      const std::string& body = TransferBody();
      // The package gets its own copy of the bytes, so it does not depend on the transfer released
      // below.
      auto opened = engine::ContentPackage::openMemory(std::vector<std::uint8_t>(body.begin(), body.end()));
      if (opened.ok()) {
        loaded = opened.package;
      } else {
        core::Log::error(core::format("[LoadError] Cannot open package '{0}': {1}. URL '{2}'.", RelativePath(),
                                      opened.error, RemoteUrl()));
      }
    } else {
      LogTransferError();
    }
  }
  ReleaseTransfer();
  RaiseDone();
}

std::string ScrambledBundleLoadRequest::Md5Hex(const std::string& text) { return MD5Util::MD5Encrypt(text); }

std::uint64_t ScrambledBundleLoadRequest::BundleOffset(const std::string& path) {
  return engine::ContentPackage::bundleOffset(path);
}

std::string ScrambledBundleLoadRequest::HashedPath() const {
  return std::string(EncryptFolder) + "/" + Md5Hex(RelativePath());
}

// IsCached and the temporary file follow this override, so the plain package path does not appear
// in the cache.
std::string ScrambledBundleLoadRequest::LocalPath() const { return CacheRoot() + "/" + HashedPath(); }

// No slash is added, so baseUrl has to bring its own.
std::string ScrambledBundleLoadRequest::RemoteUrl() const { return baseUrl + HashedPath(); }

engine::Routine ScrambledBundleLoadRequest::Run() {
  // The offset is derived from the plain path, not the hashed one, and is the same for a cached
  // file and a new download.
  const std::uint64_t offset = BundleOffset(RelativePath());
  if (IsCached()) {
    co_await Open(LocalPath(), offset, 0.0f, 1.0f);
  } else {
    // Always kept, whatever the caller asked: the stored file is what is opened.
    co_await DownloadAndOpen(offset);
  }
  ReleaseTransfer();
  RaiseDone();
}

}  // namespace Vesk::Loader
