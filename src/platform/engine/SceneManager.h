#pragma once
// Scenes by name. A scene is a builder that creates its objects; loading
// one (single mode) destroys every object that does not survive scene
// loads, then runs the builder. The load happens at the end of the frame
// in which it was asked for (or of the next frame, when asked between
// frames); the returned operation is done once the builder has run.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/AsyncOperation.h"

namespace engine {

class SceneLoad final : public core::AsyncOperation {
 public:
  explicit SceneLoad(std::string name) : m_name(std::move(name)) {}
  bool isDone() const override { return m_done; }
  float progress() const override { return m_done ? 1.0f : 0.0f; }
  bool failed() const { return m_failed; }            // unknown scene, or its builder threw
  const std::string& sceneName() const { return m_name; }

 private:
  friend class SceneManager;
  std::string m_name;
  bool m_done = false;
  bool m_failed = false;
};

class SceneManager {
 public:
  using Builder = std::function<void()>;

  void registerScene(std::string name, Builder builder);      // replaces a scene of that name
  bool hasScene(const std::string& name) const;
  std::shared_ptr<SceneLoad> loadScene(const std::string& name);
  const std::string& activeSceneName() const { return m_active; }
  bool hasPendingLoad() const { return static_cast<bool>(m_pending); }

  /// Frame loop: carries out a pending load. `clearScene` destroys the
  /// objects that do not survive and frees them before the builder runs.
  void processPending(const std::function<void()>& clearScene);

 private:
  std::map<std::string, Builder> m_scenes;
  std::shared_ptr<SceneLoad> m_pending;
  std::string m_active;
};

}  // namespace engine
