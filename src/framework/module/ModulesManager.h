#pragma once
// Opens and closes the module windows by type. A module opened once stays
// registered, with its content and state, until it is closed with
// destruction; opening it again shows the same window in its place.
// Opening is synchronous: when open returns, the window is built, added to
// its layer, shown and focused.

#include <string>
#include <utility>
#include <vector>

#include "framework/module/ModuleType.h"
#include "framework/module/ModuleVo.h"

class ModulesManager {
 public:
  static ModulesManager& instence();

  void open(const ModuleType& type);
  template <class T>
  void open() { open(ModuleType::of<T>()); }

  void close(const ModuleType& type, bool isDestory);
  template <class T>
  void close(bool isDestory) { close(ModuleType::of<T>(), isDestory); }

  void closeAll();                                    // destroys every module; no focus-out

  bool isOpen(const std::string& fullTypeName) const;
  bool isOpen(const ModuleType& type) const { return isOpen(type.name); }
  template <class T>
  bool isOpen() const { return isOpen(core::typeName<T>()); }

  BaseWindow* getModule(const ModuleType& type) const;
  template <class T>
  T* getModule() const { return dynamic_cast<T*>(getModule(ModuleType::of<T>())); }

  std::vector<std::pair<std::string, ModuleVo>> modules;   // in order of registration

 private:
  ModuleVo* entry(const std::string& key);
  const ModuleVo* entry(const std::string& key) const;
  static BaseWindow* build(const ModuleType& type);
};
