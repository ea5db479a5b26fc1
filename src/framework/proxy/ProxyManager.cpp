#include "framework/proxy/ProxyManager.h"

#include <algorithm>
#include <exception>

#include "framework/proxy/Proxy.h"
#include "framework/startup/StartupUI.h"
#include "platform/core/Log.h"
#include "platform/engine/Input.h"

ProxyManager* ProxyManager::existing() { return instance.get(); }

const std::type_info& ProxyManager::typeOf(const Proxy& view) { return typeid(view); }

void ProxyManager::onAwake() {
  MonoSingletionName = "ProxyManager";
  sceneObject().setName("ProxyManager");
  sceneObject().setSurvivesSceneLoads(true);
}

ProxyObject* ProxyManager::find(const std::string& name) {
  auto it = m_index.find(name);
  return it == m_index.end() ? nullptr : proxys[it->second].second.get();
}

ProxyObject& ProxyManager::require(const std::string& name) {
  ProxyObject* group = find(name);
  if (!group) throw std::logic_error("no proxy group '" + name + "'");
  return *group;
}

void ProxyManager::registered(Proxy* proxy, const std::string& name) {
  ProxyObject* group = find(name);
  if (!group) {
    m_index[name] = proxys.size();
    proxys.emplace_back(name, std::make_unique<ProxyObject>());
    group = proxys.back().second.get();
  }
  if (!proxy->isView()) return;
  if (std::find(group->views.begin(), group->views.end(), proxy) == group->views.end()) group->views.push_back(proxy);
  group->isUpdate = true;
}

void ProxyManager::updateAsyn(const std::string& name) { require(name).isUpdate = true; }

void ProxyManager::destroyView(const std::string& name, Proxy* view) {
  ProxyObject* group = find(name);
  if (!group) return;
  auto* asView = dynamic_cast<IView*>(view);
  if (asView && !asView->m_destroyedOnce) {
    asView->m_destroyedOnce = true;
    asView->destroy();
  }
  std::erase(group->views, view);
}

void ProxyManager::destroy(const std::string& name) {
  ProxyObject* group = find(name);
  if (!group) return;
  // A destroy() may change the list; walk the views as they were.
  std::vector<Proxy*> views = group->views;
  for (Proxy* view : views) {
    auto* asView = dynamic_cast<IView*>(view);
    if (!asView || asView->ui() || asView->m_destroyedOnce) continue;
    asView->m_destroyedOnce = true;
    asView->destroy();
  }
  group->views.clear();
}

void ProxyManager::forget(Proxy* proxy) {
  for (auto& [name, group] : proxys) std::erase(group->views, proxy);
}

void ProxyManager::onUpdate() {
  engine::Input& input = engine::Input::current();
  if (input.getKeyDown(engine::Key::F5)) {
    StartupUI::WinOrLose = true;
    core::Log::error("切换为正确模式");
  }
  if (input.getKeyDown(engine::Key::F6)) {
    StartupUI::WinOrLose = false;
    core::Log::error("切换为错误模式");
  }
  try {
    proxyObjects.clear();
    for (auto& [name, group] : proxys) proxyObjects.push_back(group.get());
    for (ProxyObject* group : proxyObjects) {
      if (!group->isUpdate) continue;
      group->isUpdate = false;
      const std::size_t count = group->views.size();
      for (std::size_t i = 0; i < count && i < group->views.size(); ++i)
        if (auto* view = dynamic_cast<IView*>(group->views[i])) view->update();
    }
  } catch (const std::exception& e) {
    core::Log::error(e.what());
  } catch (...) {
    core::Log::error("[ProxyManager] a view's update failed with an unknown error");
  }
}
