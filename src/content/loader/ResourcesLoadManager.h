#pragma once
// ResourcesLoadManager: every fetch of content goes through here. A call
// becomes a load request at the end of one first-in first-out queue, and
// the requests run strictly one at a time, each as a step routine on the
// manager's component. A received file can be kept in the local cache
// (the persistent data folder mirrors the content store's tree), and a
// later request for the same path reads the cached copy instead.
//
// Packages that are still alive are handed out again at once, without a
// request (see LoadAssetBundle). Every callback runs on the main thread;
// a failed load delivers an empty result and the queue goes on.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/ContentPackage.h"
#include "platform/engine/Texture.h"

namespace Vesk::Loader {

class ILoadRequest;

using Bytes = std::vector<std::uint8_t>;
using ProgressCallback = std::function<void(float progress, float speed)>;   // speed in MB/s, -1 while opening
using BundleCallback = std::function<void(std::shared_ptr<engine::ContentPackage>)>;
using TextCallback = std::function<void(std::string)>;
using TextureCallback = std::function<void(std::shared_ptr<engine::Texture>)>;
using AudioCallback = std::function<void(std::shared_ptr<engine::AudioClip>)>;
using BytesCallback = std::function<void(Bytes)>;

class ResourcesLoadManager : public engine::Component {
 public:
  /// The one manager, on the scene object "ResourcesLoadManager" that survives scene loads.
  static ResourcesLoadManager& Instance();

  /// The content store's base address (ends with "/"); a setting, see AssetRootUrl().
  static std::string AssetRootUrl();
  /// AssetRootUrl() + "android2018/": where packages live.
  static std::string BundleRootUrl();
  /// Points the manager at another content store (tests, the development server).
  static void SetAssetRootUrl(std::string url);

  void LoadAssetBundle(const std::string& path, bool save, bool scrambled, BundleCallback onLoaded,
                       ProgressCallback onProgress = nullptr);
  void LoadText(const std::string& path, bool save, bool gzipped, TextCallback onLoaded,
                ProgressCallback onProgress = nullptr);
  void LoadTexture(const std::string& path, bool save, TextureCallback onLoaded, ProgressCallback onProgress = nullptr);
  void LoadAudio(const std::string& path, bool save, AudioCallback onLoaded, ProgressCallback onProgress = nullptr);
  void LoadBytes(const std::string& path, bool save, bool fromBundleRoot, BytesCallback onLoaded,
                 ProgressCallback onProgress = nullptr);
  /// Synthesised speech that the speech services wrote into the temporary cache folder.
  void LoadPCMGenerateByIFLYTEK(const std::string& path, bool save, AudioCallback onLoaded,
                                ProgressCallback onProgress = nullptr);

  bool busy() const { return m_busy; }
  std::size_t queued() const { return m_queue.size(); }
  /// The packages handed out so far, by the path the caller gave (dead ones included).
  const std::vector<std::pair<std::string, std::shared_ptr<engine::ContentPackage>>>& bundles() const {
    return m_bundles;
  }

 protected:
  void onDestroy() override;

 private:
  void Enqueue(std::shared_ptr<ILoadRequest> request);
  void StartNext();
  void OnRequestDone(ILoadRequest& request);

  static inline core::WeakRef<ResourcesLoadManager> instance;
  static inline bool s_resetRegistered = false;

  // Kept in insertion order: the cache hit walks it in that order.
  std::vector<std::pair<std::string, std::shared_ptr<engine::ContentPackage>>> m_bundles;
  bool m_busy = false;
  std::deque<std::shared_ptr<ILoadRequest>> m_queue;
  std::shared_ptr<ILoadRequest> m_running;
};

}  // namespace Vesk::Loader
