#pragma once
// Keeps the proxy groups and, once per frame, updates the views of every
// dirty group, in the order in which the groups were first registered.
// A group's flag is cleared before its views update, so a refresh from
// inside an update shows in the next frame. An error in an update ends
// that frame's pass (logged); the groups not yet visited update next frame.
// Also reads the developer keys F5 and F6 (the test-mode outcome).

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "framework/proxy/ProxyObject.h"
#include "framework/singleton/MonoSingletion.h"

class Proxy;

class ProxyManager : public MonoSingletion<ProxyManager> {
 public:
  static ProxyManager* existing();                       // the instance, or null (never makes one)

  void registered(Proxy* proxy, const std::string& name);   // makes the group; a view joins and dirties it
  void updateAsyn(const std::string& name);               // the group must exist
  void refresh(const std::string& name) { updateAsyn(name); }
  void destroyView(const std::string& name, Proxy* view);   // destroy() once, then out of the list
  void destroy(const std::string& name);                  // views without a ui: destroy(); all leave the list
  void forget(Proxy* proxy);                              // a freed proxy leaves every list

  template <class T>
  T* getValue(const std::string& name) {
    static_assert(std::is_base_of_v<IModel, T>, "a model implements IModel");
    ProxyObject& group = require(name);
    if (!group.value) group.value = std::make_unique<T>();
    auto* model = dynamic_cast<T*>(group.value.get());
    if (!model) throw std::logic_error("the model of group '" + name + "' is not a " + typeid(T).name());
    return model;
  }

  template <class T>
  T* getSource(const std::string& name) {
    ProxyObject* group = find(name);
    if (!group) return nullptr;
    for (Proxy* view : group->views)
      if (view && typeOf(*view) == typeid(T)) return dynamic_cast<T*>(view);
    return nullptr;
  }

  ProxyObject* find(const std::string& name);             // null when absent
  /// The dynamic type of a view: Proxy is incomplete here (Proxy.h includes this header last).
  static const std::type_info& typeOf(const Proxy& view);

  std::vector<std::pair<std::string, std::unique_ptr<ProxyObject>>> proxys;   // in order of first registration
  std::vector<ProxyObject*> proxyObjects;                 // scratch list of the pass

 protected:
  void onAwake() override;
  void onUpdate() override;

 private:
  ProxyObject& require(const std::string& name);
  std::map<std::string, std::size_t> m_index;
};
