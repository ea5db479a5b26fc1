#include "platform/engine/SceneManager.h"

#include "platform/core/Log.h"

namespace engine {

void SceneManager::registerScene(std::string name, Builder builder) { m_scenes[std::move(name)] = std::move(builder); }

bool SceneManager::hasScene(const std::string& name) const { return m_scenes.count(name) > 0; }

std::shared_ptr<SceneLoad> SceneManager::loadScene(const std::string& name) {
  auto load = std::make_shared<SceneLoad>(name);
  if (!hasScene(name)) {
    core::Log::error("[Engine] no scene named '" + name + "'");
    load->m_failed = true;
    load->m_done = true;
    return load;
  }
  if (m_pending) {
    // The later request wins, as with two loads asked for in one frame.
    m_pending->m_failed = true;
    m_pending->m_done = true;
  }
  m_pending = load;
  return load;
}

void SceneManager::processPending(const std::function<void()>& clearScene) {
  if (!m_pending) return;
  auto load = std::move(m_pending);
  m_pending.reset();
  clearScene();
  m_active = load->m_name;
  try {
    m_scenes.at(load->m_name)();
  } catch (const std::exception& e) {
    core::Log::error("[Engine] building scene '" + load->m_name + "' failed: " + e.what());
    load->m_failed = true;
  }
  load->m_done = true;
}

}  // namespace engine
