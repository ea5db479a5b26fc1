#pragma once
// The password-reset module's group. The app logs in by SMS code or messaging app
// only, so the module is an empty frame: no control opens it and its
// model holds nothing.

#include "framework/proxy/IModel.h"
#include "framework/proxy/Proxy.h"

class ForgetPasswordModel : public IModel {};

class ForgetPasswordProxy : public Proxy {
 public:
  ForgetPasswordModel* model() { return getModel<ForgetPasswordModel>(); }   // the group's model

 protected:
  explicit ForgetPasswordProxy(bool isView) : Proxy("ForgetPasswordProxy", isView) {}
};
