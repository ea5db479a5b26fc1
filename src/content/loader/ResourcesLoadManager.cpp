#include "content/loader/ResourcesLoadManager.h"

#include <algorithm>
#include <exception>

#include "content/loader/BundleLoadRequests.h"
#include "content/loader/CachePath.h"
#include "content/loader/FileLoadRequests.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/engine/Engine.h"
#include "server/api/AppConfig.h"

namespace Vesk::Loader {

ResourcesLoadManager& ResourcesLoadManager::Instance() {
  core::registerResetOnce(s_resetRegistered, [] { instance.reset(); });
  if (!instance) {
    engine::Engine& eng = engine::Engine::current();
    engine::SceneObject* holder = eng.find("ResourcesLoadManager");
    if (!holder) holder = &eng.createObject("ResourcesLoadManager");
    holder->setSurvivesSceneLoads(true);
    auto* existing = holder->getComponent<ResourcesLoadManager>();
    instance = existing ? existing : &holder->addComponent<ResourcesLoadManager>();
  }
  return *instance.get();
}

std::string ResourcesLoadManager::AssetRootUrl() { return AppConfig::ASSET_ROOT_PATH(); }

std::string ResourcesLoadManager::BundleRootUrl() { return AssetRootUrl() + "android2018/"; }

void ResourcesLoadManager::SetAssetRootUrl(std::string url) { AppConfig::Configure("", "", url); }

void ResourcesLoadManager::LoadAssetBundle(const std::string& path, bool save, bool scrambled, BundleCallback onLoaded,
                                           ProgressCallback onProgress) {
  // The path is checked before the remembered packages are searched: every
  // key holds "" (and holds a fragment of any path), so an unchecked path
  // could be answered with some other package. A refused path goes to the
  // queue, whose request logs it and delivers nothing.
  const bool refused = !CachePath::Problem(path).empty();
  // The first key holding the path decides: a live package is handed out at
  // once; a dead one is forgotten (when its key is the path itself) and loaded again.
  auto match = refused ? m_bundles.end()
                       : std::find_if(m_bundles.begin(), m_bundles.end(),
                                      [&](const auto& entry) { return entry.first.find(path) != std::string::npos; });
  if (match != m_bundles.end()) {
    if (match->second && match->second->isAlive()) {
      if (onLoaded) onLoaded(match->second);
      return;
    }
    std::erase_if(m_bundles, [&](const auto& entry) { return entry.first == path; });
  }
  if (scrambled) {
    Enqueue(LoadRequest::Make<ScrambledBundleLoadRequest>(BundleRootUrl(), path, save, std::move(onLoaded),
                                                          std::move(onProgress)));
  } else {
    Enqueue(LoadRequest::Make<PlainBundleLoadRequest>(BundleRootUrl(), path, save, std::move(onLoaded),
                                                      std::move(onProgress)));
  }
}

void ResourcesLoadManager::LoadText(const std::string& path, bool save, bool gzipped, TextCallback onLoaded,
                                    ProgressCallback onProgress) {
  Enqueue(LoadRequest::Make<TextLoadRequest>(AssetRootUrl(), path, save, gzipped, std::move(onLoaded),
                                             std::move(onProgress)));
}

void ResourcesLoadManager::LoadTexture(const std::string& path, bool save, TextureCallback onLoaded,
                                       ProgressCallback onProgress) {
  Enqueue(LoadRequest::Make<TextureLoadRequest>(AssetRootUrl(), path, save, std::move(onLoaded), std::move(onProgress)));
}

void ResourcesLoadManager::LoadAudio(const std::string& path, bool save, AudioCallback onLoaded,
                                     ProgressCallback onProgress) {
  Enqueue(LoadRequest::Make<AudioLoadRequest>(AssetRootUrl(), path, save, std::move(onLoaded), std::move(onProgress)));
}

void ResourcesLoadManager::LoadBytes(const std::string& path, bool save, bool fromBundleRoot, BytesCallback onLoaded,
                                     ProgressCallback onProgress) {
  Enqueue(LoadRequest::Make<BytesLoadRequest>(fromBundleRoot ? BundleRootUrl() : AssetRootUrl(), path, save,
                                              std::move(onLoaded), std::move(onProgress)));
}

void ResourcesLoadManager::LoadPCMGenerateByIFLYTEK(const std::string& path, bool save, AudioCallback onLoaded,
                                                    ProgressCallback onProgress) {
  Enqueue(LoadRequest::Make<SynthesizedAudioLoadRequest>(path, save, std::move(onLoaded), std::move(onProgress)));
}

void ResourcesLoadManager::Enqueue(std::shared_ptr<ILoadRequest> request) {
  m_queue.push_back(std::move(request));
  StartNext();
}

void ResourcesLoadManager::StartNext() {
  if (m_queue.empty() || m_busy) return;
  m_running = std::move(m_queue.front());
  m_queue.pop_front();
  m_running->OnDone().add(core::Handler<ILoadRequest&>::bind(this, &ResourcesLoadManager::OnRequestDone));
  // Busy before the start: a request that finished at once would otherwise
  // leave the flag set behind it and stop the queue.
  m_busy = true;
  m_running->Start(*this);
}

void ResourcesLoadManager::OnRequestDone(ILoadRequest& request) {
  request.OnDone().removeAll(core::Handler<ILoadRequest&>::bind(this, &ResourcesLoadManager::OnRequestDone));
  // Keep the request alive through its own completion, whatever the callback does.
  std::shared_ptr<ILoadRequest> finished = std::move(m_running);
  if (auto* bundle = dynamic_cast<BundleLoadRequest*>(&request)) {
    const std::string& path = bundle->RelativePath();
    // A refused path is not remembered: as a key it would answer lookups of
    // the paths it holds.
    bool known = std::any_of(m_bundles.begin(), m_bundles.end(), [&](const auto& entry) { return entry.first == path; });
    if (!known && CachePath::Problem(path).empty()) m_bundles.emplace_back(path, bundle->Result());
  }
  try {
    request.Complete();
  } catch (const std::exception& e) {
    core::Log::error(core::format("[ResourcesLoadManager] the callback of '{0}' failed: {1}", request.RelativePath(),
                                  e.what()));
  } catch (...) {
    core::Log::error(core::format("[ResourcesLoadManager] the callback of '{0}' failed", request.RelativePath()));
  }
  m_busy = false;
  StartNext();
}

void ResourcesLoadManager::onDestroy() {
  m_queue.clear();
  m_running.reset();
  m_busy = false;
}

}  // namespace Vesk::Loader
