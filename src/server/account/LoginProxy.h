#pragma once
// The login screen's group: the command, the window's view and an empty
// model (the screen keeps nothing beyond its own view).

#include "framework/proxy/IModel.h"
#include "framework/proxy/Proxy.h"

class LoginModel : public IModel {};

class LoginProxy : public Proxy {
 public:
  LoginModel* model() { return getModel<LoginModel>(); }   // the group's model

 protected:
  explicit LoginProxy(bool isView) : Proxy("LoginProxy", isView) {}
};
