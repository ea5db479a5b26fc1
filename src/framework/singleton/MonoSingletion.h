#pragma once
// Base of the scene-component managers (those that tick every frame or own
// audio sources). Instance() finds or creates the shared root object named
// MonoSingletionName ("MonoSingletionRoot" at first), which survives scene
// loads, and takes or adds the T component on it. A component may rename
// its root in its onAwake(); the next singleton whose root is still unset
// then finds no object of the old name and creates a new one.
// A singleton whose object was destroyed is made again on the next call.

#include <string>

#include "platform/core/Object.h"
#include "platform/core/Statics.h"
#include "platform/engine/Engine.h"

template <class T>
class MonoSingletion : public engine::Component {
 public:
  static inline std::string MonoSingletionName = "MonoSingletionRoot";
  static inline core::WeakRef<engine::SceneObject> MonoSingletionRoot;

  static T& Instance() {
    core::registerResetOnce(s_resetRegistered, [] {
      MonoSingletionName = "MonoSingletionRoot";
      MonoSingletionRoot.reset();
      instance.reset();
    });
    engine::Engine& eng = engine::Engine::current();
    if (!MonoSingletionRoot) {
      engine::SceneObject* root = eng.find(MonoSingletionName);
      if (!root) {
        root = &eng.createObject(MonoSingletionName);
        root->setSurvivesSceneLoads(true);
      }
      MonoSingletionRoot = root;
    }
    if (!instance) {
      engine::SceneObject* root = MonoSingletionRoot.get();
      // An onAwake() that reaches Instance() again finds the component it
      // belongs to through getComponent, since it is attached by then.
      T* existing = root->getComponent<T>();
      instance = existing ? existing : &root->addComponent<T>();
    }
    return *instance.get();
  }

 protected:
  static inline core::WeakRef<T> instance;

 private:
  static inline bool s_resetRegistered = false;
};
