#pragma once
// A scene-component manager on an object of its own, named after T's full
// type name and kept across scene loads. Made again when its object was
// destroyed.

#include "platform/core/Object.h"
#include "platform/core/Statics.h"
#include "platform/core/TypeName.h"
#include "platform/engine/Engine.h"

namespace Tools {

template <class T>
class TManager : public engine::Component {
 public:
  static T& Instance() {
    core::registerResetOnce(s_resetRegistered, [] { mInstance.reset(); });
    if (!mInstance) {
      engine::SceneObject& object = engine::createObject(core::typeName<T>());
      object.setSurvivesSceneLoads(true);
      mInstance = &object.template addComponent<T>();
    }
    return *mInstance.get();
  }

  void Initialize(engine::SceneObject* parent) {   // moves the manager's object under parent
    if (parent) transform().setParent(&parent->transform());
  }

 protected:
  static inline core::WeakRef<T> mInstance;

 private:
  static inline bool s_resetRegistered = false;
};

}  // namespace Tools
