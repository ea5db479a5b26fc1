#include "platform/engine/SceneManager.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace engine {

void SceneManager::registerScene(std::string name, Builder builder, int loadFrames) {
  m_scenes[std::move(name)] = Scene{std::move(builder), std::max(1, loadFrames)};
}

bool SceneManager::hasScene(const std::string& name) const { return m_scenes.count(name) > 0; }

std::shared_ptr<SceneLoad> SceneManager::loadScene(const std::string& name) { return request(name, false, true); }

std::shared_ptr<SceneLoad> SceneManager::loadSceneAsync(const std::string& name, bool allowSceneActivation) {
  return request(name, true, allowSceneActivation);
}

std::shared_ptr<SceneLoad> SceneManager::request(const std::string& name, bool async, bool allowActivation) {
  auto load = std::make_shared<SceneLoad>(name);
  load->m_async = async;
  load->m_allowActivation = allowActivation;
  auto scene = m_scenes.find(name);
  if (scene == m_scenes.end()) {
    core::Log::error("[Engine] no scene named '" + name + "'");
    load->m_failed = true;
    load->m_done = true;
    return load;
  }
  load->m_loadFrames = scene->second.loadFrames;
  if (m_pending) {
    // The later request wins, as with two loads asked for in one frame.
    m_pending->m_failed = true;
    m_pending->m_done = true;
  }
  m_pending = load;
  return load;
}

bool SceneManager::setActiveScene(const std::string& name) {
  if (m_loaded.empty() || name != m_loaded) return false;
  m_active = name;
  return true;
}

void SceneManager::processPending(const std::function<void()>& clearScene) {
  if (!m_pending) return;
  SceneLoad& pending = *m_pending;
  if (pending.m_async) {
    if (pending.m_framesLoaded < pending.m_loadFrames) {
      ++pending.m_framesLoaded;
      // The last share lands exactly on the activation mark, never beside it.
      pending.m_progress = pending.m_framesLoaded >= pending.m_loadFrames
                               ? SceneLoad::ActivationProgress
                               : static_cast<float>(0.9 * pending.m_framesLoaded / pending.m_loadFrames);
    }
    if (pending.m_progress < SceneLoad::ActivationProgress || !pending.m_allowActivation) return;
  }
  auto load = std::move(m_pending);
  m_pending.reset();
  clearScene();
  m_active = load->m_name;
  m_loaded = load->m_name;
  // A copy: the builder may register scenes, its own name included.
  const Builder builder = m_scenes.at(load->m_name).builder;
  try {
    builder();
  } catch (const std::exception& e) {
    core::Log::error("[Engine] building scene '" + load->m_name + "' failed: " + e.what());
    load->m_failed = true;
  }
  load->m_done = true;
}

}  // namespace engine
