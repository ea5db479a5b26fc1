#pragma once
// The account module's group. The app logs in by SMS code or messaging app
// only, so the module is an empty frame: no control opens it and its
// model holds nothing.

#include "framework/proxy/IModel.h"
#include "framework/proxy/Proxy.h"

class AccountModel : public IModel {};

class AccountProxy : public Proxy {
 public:
  AccountModel* model() { return getModel<AccountModel>(); }   // the group's model

 protected:
  explicit AccountProxy(bool isView) : Proxy("AccountProxy", isView) {}
};
