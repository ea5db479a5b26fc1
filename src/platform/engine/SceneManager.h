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
//
// Loaded scenes: the scene manager keeps the list of loaded scenes in load
// order; index 0 is the first loaded scene. Before any load the list holds
// one untitled scene (name ""). A single load replaces the whole list.
// Every scene object belongs to one scene (its root's); new objects go to
// the active scene, or to the scene whose builder is running.
//
// Additive scenes (loadSceneAdditiveAsync) are built by a builder given
// with the request (a scene description of a content package, say) and
// join the list without clearing anything; the active scene stays. They
// load over one frame like an asynchronous load, may hold their activation
// back at 0.9 in the same way, and activate in the order they were asked
// for. unloadSceneAsync destroys the objects of a loaded scene at the end
// of a frame and takes it off the list; when it was the active scene, the
// first loaded scene becomes active. The last loaded scene cannot be
// unloaded.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/AsyncOperation.h"

namespace engine {

/// Identifies one loaded scene; never reused while the process runs. 0 is no scene.
using SceneId = int;

class SceneLoad final : public core::AsyncOperation {
 public:
  static constexpr float ActivationProgress = 0.9f;   // where a held-back load waits

  explicit SceneLoad(std::string name) : m_name(std::move(name)) {}
  bool isDone() const override { return m_done; }
  float progress() const override { return m_done ? 1.0f : m_progress; }
  bool failed() const { return m_failed; }            // unknown scene, replaced by a later load, or its builder threw
  const std::string& sceneName() const { return m_name; }
  SceneId scene() const { return m_scene; }           // the scene it made; 0 until done, and when it failed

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
  SceneId m_scene = 0;
  std::function<void()> m_additiveBuilder;            // set for additive loads only
};

/// An unload of an additive scene: done at the end of the frame that carries it out.
class SceneUnload final : public core::AsyncOperation {
 public:
  bool isDone() const override { return m_done; }
  bool failed() const { return m_failed; }            // no such loaded scene, or the last one

 private:
  friend class SceneManager;
  SceneId m_scene = 0;
  bool m_done = false;
  bool m_failed = false;
};

/// A loaded scene as the list shows it.
struct LoadedScene {
  SceneId id = 0;
  std::string name;
};

class SceneManager {
 public:
  using Builder = std::function<void()>;

  SceneManager();

  /// Replaces a scene of that name; `loadFrames` (at least 1) is how many frames an asynchronous load takes.
  void registerScene(std::string name, Builder builder, int loadFrames = 1);
  bool hasScene(const std::string& name) const;
  std::shared_ptr<SceneLoad> loadScene(const std::string& name);
  std::shared_ptr<SceneLoad> loadSceneAsync(const std::string& name, bool allowSceneActivation = true);
  /// Adds a scene named `name` built by `builder` (a builder that throws fails the load and leaves no scene).
  std::shared_ptr<SceneLoad> loadSceneAdditiveAsync(std::string name, Builder builder, bool allowSceneActivation = true);
  /// Destroys the objects of the loaded scene `scene` and takes it off the list at the end of the frame.
  std::shared_ptr<SceneUnload> unloadSceneAsync(SceneId scene);

  const std::string& activeSceneName() const;
  SceneId activeScene() const { return m_active; }
  /// Makes the loaded scene of that name (the first, when several share it) the active one; false (nothing changes) for any other name.
  bool setActiveScene(const std::string& name);
  /// Makes the loaded scene `scene` the active one; false (nothing changes) when it is not loaded.
  bool setActiveScene(SceneId scene);
  bool hasPendingLoad() const { return static_cast<bool>(m_pending); }

  const std::vector<LoadedScene>& loadedScenes() const { return m_loadedScenes; }   // index 0: the first loaded
  int sceneCount() const { return static_cast<int>(m_loadedScenes.size()); }
  SceneId sceneAt(int index) const;                   // 0 when out of range
  SceneId sceneByName(const std::string& name) const; // the first loaded scene of that name, or 0
  bool isLoaded(SceneId scene) const;
  const std::string& sceneName(SceneId scene) const;  // "" for a scene not loaded
  /// The scene new objects go to: the one whose builder runs, else the active one.
  SceneId creationScene() const { return m_building ? m_building : m_active; }
  double sceneLoadedTime() const { return m_loadedTime; }   // game time when the last single load activated

  /// Frame loop: advances the pending loads and carries them out when they
  /// may activate, then the pending unloads. `clearScene` destroys the
  /// objects that do not survive and frees them before a single load's
  /// builder runs; `clearAdditive` destroys and frees the objects of one scene.
  void processPending(const std::function<void()>& clearScene,
                      const std::function<void(SceneId)>& clearAdditive = nullptr);

 private:
  struct Scene {
    Builder builder;
    int loadFrames = 1;
  };

  std::shared_ptr<SceneLoad> request(const std::string& name, bool async, bool allowActivation);
  static void advance(SceneLoad& load);
  void processAdditive(const std::function<void(SceneId)>& clearAdditive);
  void processUnloads(const std::function<void(SceneId)>& clearAdditive);
  int indexOf(SceneId scene) const;

  std::map<std::string, Scene> m_scenes;
  std::shared_ptr<SceneLoad> m_pending;
  std::vector<std::shared_ptr<SceneLoad>> m_additive;   // in order of request
  std::vector<std::shared_ptr<SceneUnload>> m_unloads;
  std::vector<LoadedScene> m_loadedScenes;
  SceneId m_active = 0;
  SceneId m_building = 0;
  SceneId m_nextId = 1;
  double m_loadedTime = 0;
};

}  // namespace engine
