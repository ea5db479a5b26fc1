#pragma once
// The logic of the phone-number change of a logged-in child. The inputs,
// the confirmed number and the SMS code are the binding form's, as on the
// binding after a messaging-app login. Binding sends the confirmed number
// and the code with the access token; when the server takes it the user
// record gets the number, the screen leaves and the user page's group is
// refreshed, so the page shows the new number without asking for the
// record again. Every failure is an alert "绑定手机号失败 {0}" (or the
// network text) and the screen stays. Leaving (Back2 or the back key)
// closes the screen. Numbers and codes are never logged.

#include "server/account/BindPhoneProxy.h"
#include "server/account/PhoneBindingForm.h"

class BindPhoneUI;

class BindPhoneView : public ProxyView<BindPhoneProxy> {
 public:
  explicit BindPhoneView(BindPhoneUI* view);           // input rules, buttons and the back key

  BindPhoneUI* m_view;                                 // the window, which owns this view
  PhoneBindingForm Form;                               // the inputs, the buttons and the code request (Form.Sms)

  void update() override {}                            // nothing to redraw
  void destroy() override;                             // lets go of the back key, stops the countdown

 private:
  void Leave();                                        // closes this screen
  void Bind();                                         // moves the account to the confirmed number
};
