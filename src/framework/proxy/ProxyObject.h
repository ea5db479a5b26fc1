#pragma once
// One proxy group: its views in order of registration, its model (made on
// first request) and its dirty flag.

#include <memory>
#include <vector>

#include "framework/proxy/IModel.h"

class Proxy;

class ProxyObject {
 public:
  std::vector<Proxy*> views;          // the group's views (each also an IView); borrowed
  std::unique_ptr<IModel> value;      // the group's model, or null until first asked for
  bool isUpdate = false;              // dirty: the views update in the next pass
};
