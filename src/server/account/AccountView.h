#pragma once
// The account module's view: draws nothing; its back action (bound to no
// control) closes the module with destruction.

#include "server/account/AccountProxy.h"

class AccountUI;

class AccountView : public ProxyView<AccountProxy> {
 public:
  explicit AccountView(AccountUI* view) : m_view(view) {}

  AccountUI* m_view;                                   // the window, which owns this view

  void update() override {}
  void destroy() override {}
  void onBackClick();                                  // a close-module task for AccountUI, destroying it
};
