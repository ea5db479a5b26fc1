#pragma once
// The login screen's logic: the first-start consent dialog and the
// agreement tick box (without the agreement, page 0 of YinSiZhengCe, both
// ways in are greyed and take no touches), the phone number (on to the SMS-code screen when it
// looks like a mainland mobile number), the messaging-app login, and the
// screen's login check: with a good token it loads the child's record and
// goes on to the home hub, or to the profile form for an account without
// a name (asked for once more first). Nothing here logs a number or token.

#include "platform/gui/EventListener.h"
#include "server/account/LoginProxy.h"

class LoginUI;

class LoginView : public ProxyView<LoginProxy> {
 public:
  explicit LoginView(LoginUI* view);                   // binds the clicks, consent on first start, input rules

  LoginUI* m_view;                                     // the window, which owns this view
  int loginCount = 0;                                  // records without a name seen by this screen

  void update() override {}
  void destroy() override {}

  void CheckToken();                                   // loads the record when a token is good; else nothing
  void Start();                                        // once the record is loaded: hub, retry or profile form

 private:
  void showConsent(bool shown);                        // c1 page 1 with the dialog, page 0 without
  void applyAgreement();                               // CatchSMS and wx take touches only on page 1
  void onAgreementChanged(gui::EventContext&) { applyAgreement(); }
  void onWx(gui::EventContext&);
  void onCatchSMS(gui::EventContext&);
  void onDisagree(gui::EventContext&);
  void onAgree(gui::EventContext&);
  void onConfirm(gui::EventContext&);
};
