#pragma once
// Scenes by name. A scene is a builder that creates its objects; loading
// one (single mode) destroys every object that does not survive scene
// loads, then runs the builder, and the loaded scene is the active one.
//
// Two ways to load:
//   loadScene       the load happens at the end of the frame in which it
//                   was asked for (or of the next frame, when asked between
//                   frames); the operation is done once the builder has run.
//   loadSceneAsync  the scene first loads over the frames it was registered
//                   with (one by default): at the end of each frame progress
//                   climbs by an equal share towards 0.9. While activation
//                   is held back it stops at 0.9 and the operation stays not
//                   done; the scene activates (cleared and built, progress
//                   1, done) at the end of the first frame in which progress
//                   is 0.9 and activation is allowed.
// Only one load is pending at a time: a later request replaces a pending
// one, which ends done and failed (whatever its progress).

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/AsyncOperation.h"

namespace engine {

class SceneLoad final : public core::AsyncOperation {
 public:
  static constexpr float ActivationProgress = 0.9f;   // where a held-back load waits

  explicit SceneLoad(std::string name) : m_name(std::move(name)) {}
  bool isDone() const override { return m_done; }
  float progress() const override { return m_done ? 1.0f : m_progress; }
  bool failed() const { return m_failed; }            // unknown scene, replaced by a later load, or its builder threw
  const std::string& sceneName() const { return m_name; }

  bool allowSceneActivation() const { return m_allowActivation; }
  void allowSceneActivation(bool allow) { m_allowActivation = allow; }   // takes effect at the end of the frame

 private:
  friend class SceneManager;
  std::string m_name;
  bool m_done = false;
  bool m_failed = false;
  bool m_async = false;
  bool m_allowActivation = true;
  int m_loadFrames = 1;
  int m_framesLoaded = 0;
  float m_progress = 0;
};

class SceneManager {
 public:
  using Builder = std::function<void()>;

  /// Replaces a scene of that name; `loadFrames` (at least 1) is how many frames an asynchronous load takes.
  void registerScene(std::string name, Builder builder, int loadFrames = 1);
  bool hasScene(const std::string& name) const;
  std::shared_ptr<SceneLoad> loadScene(const std::string& name);
  std::shared_ptr<SceneLoad> loadSceneAsync(const std::string& name, bool allowSceneActivation = true);
  const std::string& activeSceneName() const { return m_active; }
  /// Makes the loaded scene of that name the active one; false (nothing changes) for any other name.
  bool setActiveScene(const std::string& name);
  bool hasPendingLoad() const { return static_cast<bool>(m_pending); }

  /// Frame loop: advances a pending load and carries it out when it may
  /// activate. `clearScene` destroys the objects that do not survive and
  /// frees them before the builder runs.
  void processPending(const std::function<void()>& clearScene);

 private:
  struct Scene {
    Builder builder;
    int loadFrames = 1;
  };

  std::shared_ptr<SceneLoad> request(const std::string& name, bool async, bool allowActivation);

  std::map<std::string, Scene> m_scenes;
  std::shared_ptr<SceneLoad> m_pending;
  std::string m_active;
  std::string m_loaded;   // the scene built last
};

}  // namespace engine
