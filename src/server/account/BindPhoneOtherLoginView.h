#pragma once
// The logic of the phone binding after a messaging-app login. The child
// types a number and confirms it (page "获取验证码", the number shown in
// PhoneNum), asks for an SMS code for the typed number (action 4), and
// binds the confirmed number with the code to the messaging account; that
// logs in. A code the server sends starts a 60-second countdown on game
// time (page "等待验证码", then "超时"); a refusal is an alert and starts
// none. A successful binding loads the user record, then opens the home
// hub (and stores the tokens) for an account with a name, or the profile
// form for a new one. Leaving (Back2 or the back key) goes back to the
// login screen. Numbers, codes and tokens are never logged.

#include "server/account/BindPhoneOtherLoginProxy.h"
#include "server/account/PhoneBindingForm.h"
#include "server/api/catalogue/BindPhoneRequest.h"

class BindPhoneOtherLoginUI;

class BindPhoneOtherLoginView : public ProxyView<BindPhoneOtherLoginProxy> {
 public:
  explicit BindPhoneOtherLoginView(BindPhoneOtherLoginUI* view);   // input rules, buttons and the back key

  static constexpr int SmsAction = PhoneBindingForm::SmsAction;   // the SMS code is for binding a phone

  BindPhoneOtherLoginUI* m_view;                       // the window, which owns this view
  PhoneBindingForm Form;                               // the inputs, the buttons and the code request (Form.Sms)

  void update() override {}                            // nothing to redraw
  void destroy() override;                             // lets go of the back key, stops the countdown

 private:
  void Leave();                                        // closes this screen, opens the login screen
  void Bind();                                         // binds the confirmed number to the messaging account
};
