#pragma once
// Task steps that open or close a module; they exit at once. Views also run
// them directly with execute(), as one-off commands.

#include "framework/module/ModuleType.h"
#include "framework/tasks/TaskBase.h"

class OpenModule : public TaskBase {
 public:
  explicit OpenModule(ModuleType type) : m_type(std::move(type)) {}
  void run() override;

 private:
  ModuleType m_type;
};

class CloseModule : public TaskBase {
 public:
  CloseModule(ModuleType type, bool isdestory) : m_type(std::move(type)), m_isdestory(isdestory) {}
  void run() override;

 private:
  ModuleType m_type;
  bool m_isdestory;
};
