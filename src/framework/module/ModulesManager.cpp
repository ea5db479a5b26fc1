/*
 * Keeps a registry from type name to window and drives each window's open, focus, close and
 * dispose calls through it. Opening reuses the registered window or builds one; closing without
 * destruction leaves the entry in place, so the same window comes back later.
 */
#include "framework/module/ModulesManager.h"

#include <algorithm>
#include <memory>

#include "platform/core/Statics.h"
#include "platform/gui/UIRuntime.h"

namespace {
std::unique_ptr<ModulesManager> g_instence;
}

ModulesManager& ModulesManager::instence() {
  if (!g_instence) {
    g_instence = std::make_unique<ModulesManager>();
    core::Statics::onReset([] { g_instence.reset(); });
  }
  return *g_instence;
}

ModuleVo* ModulesManager::entry(const std::string& key) {
  // The returned pointer goes into a vector, so it holds only until an entry is added or erased.
  for (auto& [name, vo] : modules)
    if (name == key) return &vo;
  return nullptr;
}

const ModuleVo* ModulesManager::entry(const std::string& key) const {
  for (const auto& [name, vo] : modules)
    if (name == key) return &vo;
  return nullptr;
}

BaseWindow* ModulesManager::build(const ModuleType& type) {
  // The constructor builds the content and the view (which joins its group).
  return &gui::UIRuntime::instance().adopt(type.create());
}

void ModulesManager::open(const ModuleType& type) {
  if (ModuleVo* vo = entry(type.name)) {
    BaseWindow* window = vo->window.get();
    // A window disposed some other way (its layer emptied) is as good as none.
    if (!window || window->isDisposed()) {
      window = build(type);
      vo = entry(type.name);   // the constructor may have opened other modules
      vo->window = window;
    }
    window->open();
    window->FocusIn();
    return;
  }
  BaseWindow* window = build(type);
  window->open();
  window->FocusIn();
  ModuleVo vo;
  vo.window = window;
  // Registered only after open and FocusIn have returned: during the window's first open, isOpen
  // reports false for it and getModule gives null.
  modules.emplace_back(type.name, vo);
}

void ModulesManager::close(const ModuleType& type, bool isDestory) {
  ModuleVo* vo = entry(type.name);
  if (!vo) return;
  BaseWindow* window = vo->window.get();
  if (isDestory) {
    if (window) {
      window->close();
      window->Dispose();
      window->FocusOut();
    }
    // Erased by name, not through vo, since closing and disposing the window may have changed the
    // vector.
    std::erase_if(modules, [&](const auto& e) { return e.first == type.name; });
    return;
  }
  if (window) {
    window->FocusOut();
    window->close();
  }
}

void ModulesManager::closeAll() {
  // Walk a copy: a window's Dispose may reach the registry.
  auto all = modules;
  for (auto& [name, vo] : all) {
    if (BaseWindow* window = vo.window.get()) {
      window->close();
      window->Dispose();
    }
    // Emptied in the live registry too, so lookups made while later windows are disposed no longer
    // find this one.
    if (ModuleVo* live = entry(name)) live->window.reset();
  }
  // Also drops entries that were registered during the walk.
  modules.clear();
}

bool ModulesManager::isOpen(const std::string& fullTypeName) const {
  const ModuleVo* vo = entry(fullTypeName);
  BaseWindow* window = vo ? vo->window.get() : nullptr;
  // A module that is registered but hidden counts as not open.
  return window && window->isOpen();
}

BaseWindow* ModulesManager::getModule(const ModuleType& type) const {
  const ModuleVo* vo = entry(type.name);
  return vo ? vo->window.get() : nullptr;
}
