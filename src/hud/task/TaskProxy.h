#pragma once
// The task module's group. The module is an empty frame of the usual
// pattern: no screen opens it, its window has no content and its model
// holds nothing.

#include "framework/proxy/IModel.h"
#include "framework/proxy/Proxy.h"

class TaskModel : public IModel {};

class TaskProxy : public Proxy {
 public:
  TaskModel* model() { return getModel<TaskModel>(); }   // the group's model

 protected:
  explicit TaskProxy(bool isView) : Proxy("TaskProxy", isView) {}
};
