#pragma once
// The password-reset module's view: draws nothing; its back action (bound
// to no control) closes and destroys the module.

#include "server/account/ForgetPasswordProxy.h"

class ForgetPasswordUI;

class ForgetPasswordView : public ProxyView<ForgetPasswordProxy> {
 public:
  explicit ForgetPasswordView(ForgetPasswordUI* view) : m_view(view) {}

  ForgetPasswordUI* m_view;                            // the window, which owns this view

  void update() override {}
  void destroy() override {}
  void onBackClick();                                  // closes ForgetPasswordUI with destruction
};
