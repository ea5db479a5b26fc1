#pragma once
// A named object in the scene: an active flag, a tag, a layer, a transform
// and an ordered list of components. The engine owns every scene object;
// hold a core::WeakRef<SceneObject> where a reference may outlive it.

#include <concepts>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"

namespace engine {

class Engine;

class SceneObject final : public core::Object {
 public:
  SceneObject(Engine& engine, std::string name);
  ~SceneObject() override;

  Engine& engine() const { return m_engine; }
  const std::string& name() const { return m_name; }
  void setName(std::string name) { m_name = std::move(name); }
  const std::string& tag() const { return m_tag; }
  void setTag(std::string tag) { m_tag = std::move(tag); }
  int layer() const { return m_layer; }
  void setLayer(int layer) { m_layer = layer; }

  bool activeSelf() const { return m_activeSelf; }
  bool activeInHierarchy() const { return m_activeInHierarchy; }
  void setActive(bool active);                       // onEnable/onDisable of the affected components

  bool survivesSceneLoads() const;                   // its root was marked to survive
  /// The loaded scene it belongs to: its root's (SceneManager.h). An object
  /// that survives scene loads still names the scene it was made in.
  SceneId scene() const;
  void setSurvivesSceneLoads(bool survive);          // marks its root object
  bool isDestroying() const { return m_destroying; }

  Transform& transform() { return m_transform; }
  const Transform& transform() const { return m_transform; }

  /// Constructs T on this object and runs its onAwake() hook before returning.
  template <class T, class... Args>
    requires std::derived_from<T, Component>
  T& addComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    attach(std::move(component));
    return ref;
  }

  template <class T>
  T* getComponent() const {                          // the first of type T (or derived), or nullptr
    for (const auto& c : m_components)
      if (!c->m_destroying)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }

  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_components)
      if (!c->m_destroying)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }

  /// The first T on this object or a descendant: depth first, this object
  /// first, children in order; inactive objects count, destroyed ones do not.
  template <class T>
  T* getComponentInChildren() const {
    if (T* t = getComponent<T>()) return t;
    for (const Transform* child : m_transform.children()) {
      const SceneObject& o = child->sceneObject();
      if (o.m_destroying) continue;
      if (T* t = o.getComponentInChildren<T>()) return t;
    }
    return nullptr;
  }

  /// Every T on this object and its descendants, in the order getComponentInChildren searches.
  template <class T>
  std::vector<T*> getComponentsInChildren() const {
    std::vector<T*> out;
    collectInChildren(out);
    return out;
  }

  std::size_t componentCount() const { return m_components.size(); }

 private:
  friend class Engine;
  friend class Transform;

  void attach(std::unique_ptr<Component> component);
  template <class T>
  void collectInChildren(std::vector<T*>& out) const {
    for (T* t : getComponents<T>()) out.push_back(t);
    for (const Transform* child : m_transform.children())
      if (!child->sceneObject().m_destroying) child->sceneObject().collectInChildren(out);
  }
  Component& attachQuiet(std::unique_ptr<Component> component);   // registered, no hook run
  void refreshActiveInHierarchy();                   // recomputes this subtree

  Engine& m_engine;
  std::string m_name;
  std::string m_tag = "Untagged";
  int m_layer = 0;
  bool m_activeSelf = true;
  bool m_activeInHierarchy = true;
  bool m_survivesSceneLoads = false;
  SceneId m_scene = 0;         // meaningful on root objects only
  bool m_destroying = false;   // destroyed; freed at the end of the frame
  bool m_dead = false;         // its destruction hooks have run
  Transform m_transform;
  std::vector<std::unique_ptr<Component>> m_components;
};

}  // namespace engine
