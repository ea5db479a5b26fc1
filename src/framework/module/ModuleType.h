#pragma once
// A window type as a value: its full type name (the registry key) and its
// parameterless construction. ModuleType::of<T>() for a window class T.

#include <concepts>
#include <functional>
#include <memory>
#include <string>

#include "framework/module/BaseWindow.h"
#include "platform/core/TypeName.h"

struct ModuleType {
  std::string name;                                   // "" for no type
  std::function<std::unique_ptr<BaseWindow>()> create;

  template <class T>
    requires std::derived_from<T, BaseWindow> && std::default_initializable<T>
  static ModuleType of() {
    return {core::typeName<T>(), [] { return std::unique_ptr<BaseWindow>(new T()); }};
  }

  bool isNull() const { return name.empty(); }
};
