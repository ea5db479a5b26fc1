#pragma once
// The engine: owns the scene objects, runs the frame loop and holds the
// clocks, input, scenes and step routines. One engine exists at a time and
// is reached through Engine::current().
//
// One frame, in order:
//   1. clocks advance (frame count, delta, game, unscaled and real time)
//   2. main-thread dispatcher: every job queued before the frame, FIFO
//   3. input: injected key changes apply; a pending screen switch counts down;
//      then the frame services' beginFrame() (the UI root follows the screen)
//   3½. physics: the frame's game time runs whole fixed steps of the bodies
//      (Physics::fixedDeltaTime; the rest carries to the next frame, time
//      scale 0 runs none); contact reports are sent inside each step
//   4. update: every active and enabled component in creation order; a
//      component's onStart() runs right before its first update. Components
//      created during this phase wait for the next frame.
//   5. step routines that are ready, in order of starting
//   6. lateUpdate, in creation order, then the frame services' tick()
//      (UI transitions, tweens) in order of registration
//   6½. step routines that await the end of the frame (waitEndOfFrame):
//      the frame's picture is final here, so captures read it
//   7. end of frame: timed destructions that are due join the deferred ones,
//      deferred destruction, the frame services' endOfFrame() (the UI frees
//      disposed objects), then a pending scene load
//
// Lifecycle of a component: awake (inside addComponent) -> onEnable (at
// once, when active and enabled) -> start (before its first update) ->
// update / lateUpdate each frame -> onDisable -> onDestroy (end of the
// frame of its destruction) -> freed. Where several objects change at once
// (activation, destruction of a subtree) parents go before children and an
// object's components go in order of addition.
//
// Errors: whatever escapes a component hook, a dispatcher job, a routine
// step or a routine's wait condition is caught at that point and logged as
// an error; the rest of the frame goes on.
//
// Shutdown (the destructor): joins worker threads, drops queued dispatcher
// jobs, ends every routine, destroys every object (onDisable/onDestroy
// run), then resets every registered static (core::Statics), so a new
// engine starts from a clean process state.

#include <chrono>
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/FrameService.h"
#include "platform/engine/Input.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace engine {

struct EngineOptions {
  double simulatedStep = 1.0 / 30.0;   // seconds per step() in simulated runs
  bool realClock = false;              // realtimeSinceStartup from the machine's clock (the app)
  int targetFrameRate = 30;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();                // throws std::logic_error when none exists
  static bool exists();

  // Frame loop
  void frame(double realDelta);            // one frame of realDelta seconds
  void step();                             // one frame of the simulated step
  void runFrames(int count);
  /// Steps frames until `condition` holds. While work started on other
  /// threads is in flight and nothing has been posted back yet, it waits
  /// in real time (up to `realTimeout` in all) instead of stepping, so game
  /// time does not run ahead of a reply. Returns whether the condition held.
  bool runUntil(const std::function<bool()>& condition, int maxFrames = 100000,
                std::chrono::milliseconds realTimeout = std::chrono::seconds(10));
  bool inFrame() const { return m_inFrame; }

  Clock& clock() { return m_clock; }
  const Clock& clock() const { return m_clock; }
  double realtimeSinceStartup() const;
  const EngineOptions& options() const { return m_options; }

  // Objects
  SceneObject& createObject(std::string name);
  void destroy(SceneObject& object);      // deferred: the subtree is freed at the end of the frame
  void destroy(Component& component);     // deferred likewise
  /// Destroys `object` at the end of the first frame at least `seconds` of
  /// game time from now (time scale 0 holds it; 0 or less: this frame). An
  /// object destroyed before then is simply gone: the timer lapses.
  void destroy(SceneObject& object, double seconds);
  /// Runs onDisable/onDestroy of the subtree now (parents before children,
  /// components in order of addition) and frees it before returning. Allowed
  /// anywhere on the main thread, also inside component hooks and during the
  /// frame loop's passes, which skip what was freed; a component must not use
  /// itself after destroying its own object this way. Nothing happens to an
  /// object already freed; one already marked by destroy() goes now.
  void destroyImmediate(SceneObject& object);
  /// The same for one component (its object stays).
  void destroyImmediate(Component& component);
  /// A deep copy of `original` and its live subtree: names, tags, layers,
  /// active flags, local poses, and the components that copy themselves
  /// (Component::clone), in order, with their enabled flags. The copy's root
  /// goes under `parent` keeping its local pose, or stays a root object.
  /// Awake and enable hooks run as the copy is built, parents first.
  SceneObject& instantiate(const SceneObject& original, Transform* parent = nullptr);
  SceneObject* find(std::string_view name) const;           // first active, live object of that name
  SceneObject* findByPath(std::string_view path) const;     // "root/child/grandchild"
  std::vector<SceneObject*> rootObjects() const;            // live objects without a parent
  /// The live root objects of a loaded scene, in creation order, less those kept across scene loads.
  std::vector<SceneObject*> rootObjects(SceneId scene) const;
  /// Takes a root object (and its subtree) into the loaded scene `scene`; it
  /// no longer survives scene loads. False (logged) for a child object, a
  /// destroyed one, or a scene that is not loaded.
  bool moveObjectToScene(SceneObject& object, SceneId scene);
  /// Destroys the root objects of `scene` (rootObjects(scene)) and frees
  /// them now; used when the scene unloads.
  void destroySceneObjects(SceneId scene);
  std::size_t objectCount() const { return m_objects.size(); }

  template <class T>
  T* findObjectOfType() const {           // first live component of type T (or derived)
    for (Component* c : m_components)
      if (!c->isDestroying())
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }

  template <class T>
  std::vector<T*> findObjectsOfType() const {   // every live component of type T, in creation order
    std::vector<T*> out;
    for (Component* c : m_components)
      if (!c->isDestroying())
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
  }

  void addFrameService(FrameService& service);       // called from the next frame on
  void removeFrameService(FrameService& service);

  SceneManager& scenes() { return m_scenes; }
  Input& input() { return m_input; }
  Screen& screen() { return m_screen; }
  RoutineScheduler& routines() { return m_routines; }

 private:
  friend class SceneObject;

  void registerComponent(Component& component);
  void unregisterComponent(Component& component);       // out of every list now
  void endComponentNow(Component& component);           // onDisable (when enabled) and onDestroy
  void copyObject(const SceneObject& from, SceneObject& to);
  void runDispatcherJobs();
  void runUpdates();
  void runLateUpdates();
  void runServices(void (FrameService::*phase)(), const char* what);
  void flushDestruction();
  void runFixedSteps();
  void runTimedDestruction();
  void clearSceneForLoad();
  void destroyEverything();
  template <class Hook>
  void callHook(Component& c, const char* what, Hook hook);

  EngineOptions m_options;
  Clock m_clock;
  std::chrono::steady_clock::time_point m_started;
  bool m_inFrame = false;
  std::vector<std::unique_ptr<SceneObject>> m_objects;   // creation order
  std::vector<Component*> m_components;                 // creation order
  // The same, less those found not to override update / lateUpdate.
  std::vector<Component*> m_updaters;
  std::vector<Component*> m_lateUpdaters;
  bool m_freedUpdaters = false;   // the update lists hold null slots of components freed at once
  std::vector<core::WeakRef<SceneObject>> m_destroyObjects;
  std::vector<core::WeakRef<Component>> m_destroyComponents;
  struct TimedDestruction {
    core::WeakRef<SceneObject> object;
    double dueTime;   // game time
  };
  std::vector<TimedDestruction> m_timedDestructions;
  double m_fixedTimeLeft = 0;   // game seconds not yet run as whole physics steps
  std::vector<FrameService*> m_services;
  SceneManager m_scenes;
  Input m_input;
  Screen m_screen;
  RoutineScheduler m_routines;
};

/// Shorthands on the current engine.
inline SceneObject& createObject(std::string name) { return Engine::current().createObject(std::move(name)); }
inline void destroy(SceneObject& object) { Engine::current().destroy(object); }
inline void destroy(Component& component) { Engine::current().destroy(component); }
inline void destroy(SceneObject& object, double seconds) { Engine::current().destroy(object, seconds); }
inline void destroyImmediate(SceneObject& object) { Engine::current().destroyImmediate(object); }
inline void destroyImmediate(Component& component) { Engine::current().destroyImmediate(component); }
inline SceneObject& instantiate(const SceneObject& original, Transform* parent = nullptr) {
  return Engine::current().instantiate(original, parent);
}

}  // namespace engine
