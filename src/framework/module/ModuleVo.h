#pragma once
// One registry entry of ModulesManager: the module's window, or empty.

#include "framework/module/BaseWindow.h"
#include "platform/core/Object.h"

class ModuleVo {
 public:
  core::WeakRef<BaseWindow> window;   // empty once disposed
};
