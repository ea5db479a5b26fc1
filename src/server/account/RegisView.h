#pragma once
// The SMS-code screen's logic: shows the number, asks the server for a
// login code through SmsCodeSender (the button stays disabled until the
// reply, one request at a time), counts the minute for the code down on the
// game clock once the server has accepted the request, and logs in with
// number and code. A known account goes on to the home hub and its tokens are stored; a new one goes on to the
// profile form with its tokens in memory only. Back (button or back key)
// returns to a new login screen. Numbers, codes and tokens are never logged.

#include "platform/gui/EventListener.h"
#include "server/account/RegisProxy.h"
#include "server/account/SmsCodeSender.h"

namespace Vesk::API {
struct LoginWithPhoneResponse;
}  // namespace Vesk::API

class RegisUI;

class RegisView : public ProxyView<RegisProxy> {
 public:
  explicit RegisView(RegisUI* view);                   // input rules, clicks, the back key

  RegisUI* m_view;                                     // the window, which owns this view
  SmsCodeSender Sms;                                   // the code request and its minute, into CountNum and YanZhengMa

  void update() override;                              // shows the model's number
  void destroy() override;                             // lets go of the back key

  void GetVerifyCode();                                // asks for a login code for the number
  void Login();                                        // logs in with the number and the typed code
  void Back();                                         // closes this screen, opens a new login screen

 private:
  void OnLogin(const Vesk::API::LoginWithPhoneResponse& reply);
  void OnLoginFailed(int code, const std::string& msg);
  void onVerification(gui::EventContext&) { GetVerifyCode(); }
  void onLogin(gui::EventContext&) { Login(); }
  void onBack(gui::EventContext&) { Back(); }
};
