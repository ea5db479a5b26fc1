/*
 * Records scene requests as they come and carries them out in processPending(): first the single
 * load, then additive loads in order, then unloads. A request returns an operation object at once,
 * already done and failed when it cannot be accepted. The list of loaded scenes is not left empty
 * by any of these steps, so its front can take over whenever the active scene goes away.
 */
#include "platform/engine/SceneManager.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/engine/Time.h"

namespace engine {

namespace {

const std::string kNoName;

}  // namespace

SceneManager::SceneManager() {
  // The untitled scene objects live in before anything is loaded.
  m_loadedScenes.push_back({m_nextId++, ""});
  m_active = m_loadedScenes.front().id;
}

void SceneManager::registerScene(std::string name, Builder builder, int loadFrames) {
  // With 0 frames advance() would return at once and progress would stay at 0, so an asynchronous
  // load would never activate.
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
  // Copied now, while the builder is looked up at activation: registering the name again meanwhile
  // changes the builder but not the frame count.
  load->m_loadFrames = scene->second.loadFrames;
  if (m_pending) {
    // The later request wins, as with two loads asked for in one frame.
    m_pending->m_failed = true;
    // Marked done so that whoever waits on the replaced load goes on. An unknown name returned
    // above, so it leaves the pending load alone.
    m_pending->m_done = true;
  }
  m_pending = load;
  return load;
}

std::shared_ptr<SceneLoad> SceneManager::loadSceneAdditiveAsync(std::string name, Builder builder,
                                                                bool allowSceneActivation) {
  auto load = std::make_shared<SceneLoad>(std::move(name));
  load->m_async = true;
  load->m_allowActivation = allowSceneActivation;
  if (!builder) {
    core::Log::error("[Engine] no builder for the scene '" + load->m_name + "'");
    load->m_failed = true;
    load->m_done = true;
    return load;
  }
  load->m_additiveBuilder = std::move(builder);
  m_additive.push_back(load);
  return load;
}

std::shared_ptr<SceneUnload> SceneManager::unloadSceneAsync(SceneId scene) {
  auto unload = std::make_shared<SceneUnload>();
  unload->m_scene = scene;
  // Checked again in processUnloads(): with two scenes loaded, unloads of both pass here, the
  // first is carried out and the second fails there.
  if (!isLoaded(scene) || m_loadedScenes.size() < 2) {
    core::Log::error(isLoaded(scene) ? "[Engine] the last loaded scene cannot be unloaded"
                                     : "[Engine] unloading a scene that is not loaded");
    unload->m_failed = true;
    unload->m_done = true;
    return unload;
  }
  m_unloads.push_back(unload);
  return unload;
}

const std::string& SceneManager::activeSceneName() const { return sceneName(m_active); }

bool SceneManager::setActiveScene(const std::string& name) {
  if (name.empty()) return false;   // the untitled scene is never asked for by name
  return setActiveScene(sceneByName(name));
}

bool SceneManager::setActiveScene(SceneId scene) {
  if (!isLoaded(scene)) return false;
  m_active = scene;
  return true;
}

int SceneManager::indexOf(SceneId scene) const {
  for (std::size_t i = 0; i < m_loadedScenes.size(); ++i)
    if (m_loadedScenes[i].id == scene) return static_cast<int>(i);
  return -1;
}

SceneId SceneManager::sceneAt(int index) const {
  return index >= 0 && index < sceneCount() ? m_loadedScenes[static_cast<std::size_t>(index)].id : 0;
}

SceneId SceneManager::sceneByName(const std::string& name) const {
  for (const auto& scene : m_loadedScenes)
    if (scene.name == name) return scene.id;
  return 0;
}

bool SceneManager::isLoaded(SceneId scene) const { return scene != 0 && indexOf(scene) >= 0; }

const std::string& SceneManager::sceneName(SceneId scene) const {
  int index = indexOf(scene);
  // The reference may point into the list, so use it before the list changes.
  return index < 0 ? kNoName : m_loadedScenes[static_cast<std::size_t>(index)].name;
}

void SceneManager::advance(SceneLoad& load) {
  // With 4 frames progress goes 0.225, 0.45, 0.675, 0.9, and further calls change nothing while
  // activation is held back.
  if (load.m_framesLoaded >= load.m_loadFrames) return;
  ++load.m_framesLoaded;
  // The last share lands exactly on the activation mark, never beside it.
  load.m_progress = load.m_framesLoaded >= load.m_loadFrames
                        ? SceneLoad::ActivationProgress
                        : static_cast<float>(0.9 * load.m_framesLoaded / load.m_loadFrames);
}

void SceneManager::processPending(const std::function<void()>& clearScene,
                                  const std::function<void(SceneId)>& clearAdditive) {
  if (m_pending) {
    SceneLoad& pending = *m_pending;
    bool activate = true;
    // A plain load skips the progress and activates the first time it gets here.
    if (pending.m_async) {
      advance(pending);
      activate = pending.m_progress >= SceneLoad::ActivationProgress && pending.m_allowActivation;
    }
    if (activate) {
      // Taken out of m_pending first, so a builder that calls loadScene() queues a new load for
      // the next call instead of failing this one.
      auto load = std::move(m_pending);
      m_pending.reset();
      clearScene();
      m_loadedScenes.clear();
      m_loadedScenes.push_back({m_nextId++, load->m_name});
      // Active before the builder runs, since creationScene() then sends its objects here.
      m_active = m_loadedScenes.front().id;
      load->m_scene = m_active;
      m_loadedTime = Time::time();
      // A copy: the builder may register scenes, its own name included.
      const Builder builder = m_scenes.at(load->m_name).builder;
      try {
        builder();
      } catch (const std::exception& e) {
        core::Log::error("[Engine] building scene '" + load->m_name + "' failed: " + e.what());
        // The new scene stays listed and active with what was built so far; a failed additive load
        // is taken back instead.
        load->m_failed = true;
      }
      load->m_done = true;
    }
  }
  // Runs after the single load, so an additive load asked for by its builder gets its one frame
  // here and can activate at once.
  processAdditive(clearAdditive);
  processUnloads(clearAdditive);
}

void SceneManager::processAdditive(const std::function<void(SceneId)>& clearAdditive) {
  for (auto& load : m_additive) advance(*load);
  // In order of request: a load held back holds back those after it.
  while (!m_additive.empty()) {
    std::shared_ptr<SceneLoad> load = m_additive.front();
    if (load->m_progress < SceneLoad::ActivationProgress || !load->m_allowActivation) break;
    // Off the queue before its builder runs. A load the builder queues has progress 0, so the loop
    // stops when it reaches it, until the next call.
    m_additive.erase(m_additive.begin());
    const SceneId id = m_nextId++;
    // Listed before building, so the builder can already make this scene active.
    m_loadedScenes.push_back({id, load->m_name});
    m_building = id;
    const Builder builder = std::move(load->m_additiveBuilder);
    try {
      builder();
      load->m_scene = id;
    } catch (const std::exception& e) {
      core::Log::error("[Engine] building scene '" + load->m_name + "' failed: " + e.what());
      load->m_failed = true;
    }
    m_building = 0;
    if (load->m_failed) {
      // Whatever the builder made before it failed goes with the scene.
      std::erase_if(m_loadedScenes, [id](const LoadedScene& s) { return s.id == id; });
      // The builder may have made its own scene active; an earlier scene is still in the list to
      // take over.
      if (m_active == id) m_active = m_loadedScenes.front().id;
      if (clearAdditive) clearAdditive(id);
    }
    load->m_done = true;
  }
}

void SceneManager::processUnloads(const std::function<void(SceneId)>& clearAdditive) {
  // A local queue, so an unload asked for during clearAdditive waits for the next call.
  auto unloads = std::move(m_unloads);
  m_unloads.clear();
  for (auto& unload : unloads) {
    if (!isLoaded(unload->m_scene) || m_loadedScenes.size() < 2) {
      unload->m_failed = true;
      unload->m_done = true;
      continue;
    }
    std::erase_if(m_loadedScenes, [&unload](const LoadedScene& s) { return s.id == unload->m_scene; });
    if (m_active == unload->m_scene) m_active = m_loadedScenes.front().id;
    if (clearAdditive) clearAdditive(unload->m_scene);
    unload->m_done = true;
  }
}

}  // namespace engine
