#pragma once
// Base of every behaviour attached to a scene object. The engine calls the
// lifecycle hooks below in the order documented in Engine.h; a component
// is owned by its scene object and freed at the end of the frame in which
// it (or its object) is destroyed.

#include <memory>
#include <string>

#include "platform/core/Object.h"
#include "platform/engine/Routine.h"

namespace engine {

class BoxCollider;
class Engine;
class SceneObject;
class Transform;
struct Collision;

class Component : public core::Object {
 public:
  ~Component() override = default;

  SceneObject& sceneObject() const { return *m_object; }   // never null once attached
  Transform& transform() const;
  const std::string& name() const;                          // the object's name
  Engine& engine() const;

  bool enabled() const { return m_enabled; }
  void setEnabled(bool enabled);                            // onEnable/onDisable on change
  bool isActiveAndEnabled() const;                          // enabled and its object active in hierarchy
  bool isDestroying() const { return m_destroying; }        // destroyed this frame, freed at its end

  RoutineHandle startRoutine(Routine routine);              // runs the first step at once
  void stopAllRoutines();                                   // every routine hosted here

  /// A detached copy of this component's settings for Engine::instantiate,
  /// or null for a kind that does not copy itself (it is left out of the copy).
  virtual std::unique_ptr<Component> clone() const { return nullptr; }

 protected:
  Component() = default;

  virtual void onAwake() {}      // inside addComponent
  virtual void onEnable() {}     // when it becomes active and enabled
  virtual void onStart() {}      // before its first update
  // The frame loop stops calling a component's update or lateUpdate once
  // it has run the default body of onUpdate or onLateUpdate, which marks it: overrides must not call
  // these base versions.
  virtual void onUpdate() { m_hasUpdate = false; }          // every frame while active and enabled
  virtual void onLateUpdate() { m_hasLateUpdate = false; }  // after every update and routine of the frame
  virtual void onDisable() {}    // when it stops being active and enabled, and before onDestroy
  virtual void onDestroy() {}    // at the end of the frame of its destruction
  // Contact reports of the fixed step (Physics.h), to every component of both objects.
  virtual void onCollisionEnter(const Collision& /*collision*/) {}   // a contact of two solid boxes began
  virtual void onTriggerEnter(BoxCollider& /*other*/) {}             // a contact involving a trigger began

 private:
  friend class Engine;
  friend class Physics;
  friend class SceneObject;

  void refreshEnabledState();    // calls onEnable/onDisable when the effective state changed
  void runHook(const char* what, void (Component::*hook)());   // logs what escapes the hook

  SceneObject* m_object = nullptr;
  bool m_enabled = true;
  bool m_started = false;
  bool m_destroying = false;
  bool m_enabledNotified = false;  // onEnable ran and onDisable has not yet: active and enabled
  bool m_hasUpdate = true;
  bool m_hasLateUpdate = true;
};

}  // namespace engine
