#pragma once
// A content package from the content store: a zip archive whose
// "manifest.json" lists named assets (data, textures, audio, object
// templates, scenes, animator controllers, materials, meshes) in order. The format and the offset rule of scrambled
// packages are described in docs/ARCHITECTURE.md ("Content packages").
//
// Every package is untrusted: the open checks the manifest, every path and
// every declared size before anything is handed out, and any fault is a
// failed open with a reason, never a crash. Reads after the open check the
// bytes again (libzip verifies each entry's CRC), since the archive on disk
// may change or lie about its sizes: an entry is read by the bytes that
// actually inflate (never more than declared), and an entry whose read
// failed is not read again.
//
// The archive stays open while the package is alive, so bytes are read on
// demand; parsed JSON is kept so that repeated reads are cheap and so that
// unload(false) can keep what was already loaded.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/AsyncOperation.h"

struct zip;

namespace engine {

class AnimatorController;
struct Material;
struct Model;

enum class ContentAssetType { Data, Texture, Audio, Template, Scene, Controller, Material, Mesh };

/// How an audio asset is encoded, from its file ending (textures: PNG or JPEG).
enum class ContentEncoding { None, Png, Jpeg, Wav, Mp3, Ogg };

/// One entry of a package's manifest.
struct ContentAsset {
  std::string name;
  ContentAssetType type = ContentAssetType::Data;
  std::string file;                          // path inside the archive
  ContentEncoding encoding = ContentEncoding::None;
  std::uint64_t size = 0;                    // uncompressed size the archive declares
  std::string recordClass;                   // the record class a data asset holds ("MapProfile"); "" untyped
};

class ContentPackage;

/// The outcome of an open: a package, or the reason it failed.
struct ContentPackageResult {
  std::shared_ptr<ContentPackage> package;
  std::string error;                         // empty on success
  bool ok() const { return package != nullptr; }
};

class ContentPackage {
 public:
  static constexpr std::uint64_t kMaxEntrySize = 256ull * 1024 * 1024;  // per entry, uncompressed
  static constexpr std::uint64_t kMaxManifestSize = 4ull * 1024 * 1024;
  static constexpr std::int64_t kMaxEntries = 65536;                    // entries in the archive

  /// An open running on a worker thread; done (and progress 1) once the result is back on the main thread.
  class OpenOperation final : public core::AsyncOperation {
   public:
    bool isDone() const override { return m_done.load(); }
    float progress() const override;
    /// The result once done; an empty, failed result before.
    const ContentPackageResult& result() const { return m_result; }

   private:
    friend class ContentPackage;
    std::atomic<bool> m_done{false};
    std::atomic<float> m_progress{0.0f};   // written by the worker, capped below 1 until done
    ContentPackageResult m_result;         // written on the main thread only
  };

  /// Opens the package in `path` starting at byte `offset` on a worker thread; the result arrives through the main dispatcher.
  static std::shared_ptr<OpenOperation> openAsync(const std::string& path, std::uint64_t offset = 0);
  /// Opens the package in `path` starting at byte `offset`, on the calling thread.
  static ContentPackageResult openFile(const std::string& path, std::uint64_t offset = 0);
  /// Opens a package held in memory (a download not written to a file); the package keeps the bytes.
  static ContentPackageResult openMemory(std::vector<std::uint8_t> bytes);

  /// Where a scrambled package named `path` starts: 16 + (first generator value % 1009).
  static std::uint32_t bundleOffset(std::string_view path);
  /// The junk bytes that come before a scrambled package named `path` (bundleOffset(path) of them).
  static std::vector<std::uint8_t> bundleJunk(std::string_view path);

  ~ContentPackage();
  ContentPackage(const ContentPackage&) = delete;
  ContentPackage& operator=(const ContentPackage&) = delete;

  /// Every asset in manifest order.
  const std::vector<ContentAsset>& assets() const { return m_assets; }
  /// The assets of one type, in manifest order.
  std::vector<const ContentAsset*> assetsOfType(ContentAssetType type) const;
  /// The first asset of a type in manifest order; nullptr when there is none.
  const ContentAsset* firstOfType(ContentAssetType type) const;
  /// The data assets that hold records of `recordClass`, in manifest order.
  std::vector<const ContentAsset*> assetsOfClass(std::string_view recordClass) const;
  /// The asset with this name; nullptr when there is none.
  const ContentAsset* find(std::string_view name) const;

  /// The asset's bytes; empty when the asset is unknown, the package is unloaded or the entry is damaged (remembered).
  std::optional<std::vector<std::uint8_t>> bytes(std::string_view name) const;
  /// The parsed JSON of a data, template, scene or controller asset (kept after the first read); nullptr when it cannot be read.
  std::shared_ptr<const nlohmann::json> json(std::string_view name) const;
  /// The animator controller asset `name`, read once and shared by every animator made from it; nullptr when it
  /// is no controller asset or is malformed.
  std::shared_ptr<const AnimatorController> controller(std::string_view name) const;

  /// The material asset `name` ({"shader": name, "color": [r, g, b, a]}, both
  /// optional), read once and shared; nullptr when it is no material asset or
  /// is malformed. The shader is looked up by name in the shader registry.
  std::shared_ptr<Material> material(std::string_view name) const;

  /// The mesh asset `name` (a binary glTF file, engine/Model.h), read once and shared; nullptr (logged, and
  /// remembered until unload(true)) when it is no mesh asset or is malformed.
  std::shared_ptr<const Model> model(std::string_view name) const;

  /// Closes the archive; withObjects also drops the JSON loaded so far.
  void unload(bool withObjects);
  /// True until unload().
  bool isAlive() const;

  /// The manifest name of a type ("data", "texture", ...).
  static const char* typeName(ContentAssetType type);

 private:
  ContentPackage() = default;
  static ContentPackageResult openFileWithProgress(const std::string& path, std::uint64_t offset,
                                                   std::atomic<float>* progress);
  static ContentPackageResult openArchive(zip* archive, std::shared_ptr<std::vector<std::uint8_t>> buffer,
                                          std::atomic<float>* progress);
  std::optional<std::vector<std::uint8_t>> readEntry(const ContentAsset& asset) const;

  mutable std::mutex m_mutex;                          // the archive is read from one thread at a time
  std::shared_ptr<std::vector<std::uint8_t>> m_buffer; // bytes of a package opened from memory
  zip* m_archive = nullptr;                            // null once unloaded
  std::vector<ContentAsset> m_assets;
  std::unordered_map<std::string, std::size_t> m_byName;
  mutable std::unordered_set<std::string> m_unreadable;   // archive paths whose read failed; never read again
  mutable std::unordered_map<std::string, std::shared_ptr<const nlohmann::json>> m_json;
  mutable std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> m_controllers;
  mutable std::unordered_map<std::string, std::shared_ptr<Material>> m_materials;
  mutable std::unordered_map<std::string, std::shared_ptr<const Model>> m_models;
  mutable std::unordered_set<std::string> m_badModels;   // mesh assets that failed to read; not read again
};

}  // namespace engine
