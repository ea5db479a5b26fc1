#pragma once
// The group of the phone-number change on the user page: the command and
// the window's view. The model holds nothing: the number being changed
// lives in the screen, the account's number in the user record.

#include "framework/proxy/IModel.h"
#include "framework/proxy/Proxy.h"

class BindPhoneModel : public IModel {};

class BindPhoneProxy : public Proxy {
 public:
  BindPhoneModel* model() { return getModel<BindPhoneModel>(); }

 protected:
  explicit BindPhoneProxy(bool isView) : Proxy("BindPhoneProxy", isView) {}
};
