#pragma once
// The two kinds of content-package request. A plain package is stored
// under its own path; a scrambled one under "encrypt/" + the MD5 of its
// path, with junk bytes in front of the package (ContentPackage::bundleOffset).
//
// Progress: a download counts for DownloadShare (0.7) of it, the opening
// of the file for the rest; a package opened from the cache reports the
// opening alone. The speed is NoSpeed while a file is opened.
//
// A downloaded package is written to LocalPath + ".tmp" and opened from
// there; only a package that opens is moved into the cache, so a damaged
// download is never taken for a cached package.

#include <cstdint>
#include <memory>
#include <string>

#include "content/loader/LoadRequest.h"
#include "platform/engine/ContentPackage.h"

namespace Vesk::Loader {

using PackagePtr = std::shared_ptr<engine::ContentPackage>;

class BundleLoadRequest : public TypedLoadRequest<PackagePtr> {
 public:
  /// The package delivered, or none (before the end, or after a failure).
  const PackagePtr& Result() const { return loaded; }

 protected:
  BundleLoadRequest(std::string baseUrl, std::string path, bool save, Loaded onLoaded, Progress onProgress)
      : TypedLoadRequest(std::move(baseUrl), std::move(path), save, std::move(onLoaded), std::move(onProgress)) {}

  /// Opens `file` at `offset` on a worker, reporting (start + opening x share, NoSpeed) each frame.
  engine::Routine Open(std::string file, std::uint64_t offset, float start, float share);
  /// Downloads RemoteUrl into the cache and opens it from there; false when the download failed.
  engine::Routine DownloadAndOpen(std::uint64_t offset);
  void LogTransferError() const;   // "[LoadError] Code: ..." naming RemoteUrl
};

class PlainBundleLoadRequest final : public BundleLoadRequest {
 public:
  PlainBundleLoadRequest(std::string baseUrl, std::string path, bool save, Loaded onLoaded, Progress onProgress)
      : BundleLoadRequest(std::move(baseUrl), std::move(path), save, std::move(onLoaded), std::move(onProgress)) {}

 protected:
  engine::Routine Run() override;
};

class ScrambledBundleLoadRequest final : public BundleLoadRequest {
 public:
  static constexpr const char* EncryptFolder = "encrypt";

  ScrambledBundleLoadRequest(std::string baseUrl, std::string path, bool save, Loaded onLoaded, Progress onProgress)
      : BundleLoadRequest(std::move(baseUrl), std::move(path), save, std::move(onLoaded), std::move(onProgress)) {}

  /// "encrypt/" + the MD5 of RelativePath as 32 lower-case hex digits.
  std::string HashedPath() const;
  /// Where the package starts in the stored file.
  static std::uint64_t BundleOffset(const std::string& path);
  static std::string Md5Hex(const std::string& text);

  std::string LocalPath() const override;   // persistent data folder + "/" + HashedPath
  std::string RemoteUrl() const override;   // baseUrl + HashedPath

 protected:
  engine::Routine Run() override;
};

}  // namespace Vesk::Loader
