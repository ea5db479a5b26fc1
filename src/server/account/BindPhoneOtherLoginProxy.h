#pragma once
// The group of the phone binding after a messaging-app login: the command,
// the window's view, and the model that holds the messaging-app login's
// reply (its open_id is what the binding sends).

#include "framework/proxy/IModel.h"
#include "framework/proxy/Proxy.h"
#include "server/api/catalogue/LoginWithWXRequest.h"

class BindPhoneOtherLoginModel : public IModel {
 public:
  Vesk::API::LoginWithWXResponseData loginWithWXResponseData;   // the messaging-app login reply's data
};

class BindPhoneOtherLoginProxy : public Proxy {
 public:
  BindPhoneOtherLoginModel* model() { return getModel<BindPhoneOtherLoginModel>(); }

 protected:
  explicit BindPhoneOtherLoginProxy(bool isView) : Proxy("BindPhoneOtherLoginProxy", isView) {}
};
