#pragma once
// The SMS-code screen's group: the command, the window's view and the
// model holding the phone number handed over by the login screen.

#include <string>

#include "framework/proxy/IModel.h"
#include "framework/proxy/Proxy.h"

class RegisModel : public IModel {
 public:
  std::string PhoneNum;                                // the number codes are asked for and logged in with
};

class RegisProxy : public Proxy {
 public:
  RegisModel* model() { return getModel<RegisModel>(); }   // the group's model

 protected:
  explicit RegisProxy(bool isView) : Proxy("RegisProxy", isView) {}
};
