#pragma once
// The SMS code request that the code screens share (the phone login's code
// screen and both phone-binding screens): Send() asks the server for a code
// for a number with the screen's action; while the request is on its way
// the screen's ask buttons are greyed and take no touches, and a second
// Send() is refused, so one request at a time. When the server sends the
// code the screen's countdown starts (the minute of SmsCountdown, into the
// count text and the page controller); a refused reply alerts
// "获取验证码失败 {0}" with its code and starts none; a failed request
// alerts the same, or the network text for code 0. Either way the buttons
// take touches again. The sender belongs to the screen's view; the request
// holds it only weakly, so a reply after the screen is gone does nothing.
// The window and the buttons are held weakly too: a reply that comes once
// the window is disposed (its view not yet freed) alerts and logs but
// touches none of its parts. Numbers and codes are never logged.

#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/gui/Controller.h"
#include "platform/gui/UIButton.h"
#include "platform/gui/UIElements.h"
#include "platform/gui/UIObject.h"
#include "server/account/SmsCountdown.h"

namespace Vesk::API {
struct GetSmsCodeResponse;
}  // namespace Vesk::API

class SmsCodeSender : public core::Object {
 public:
  /// What the countdown text shows when a code is asked for.
  enum class OnAsk {
    KeepText,     // unchanged until the reply starts the count
    ShowFull,     // the full length at once; a running count goes on until the reply replaces it
  };

  /// The screen's parts the sender works on; any may be null or missing.
  struct Parts {
    gui::UIText* countText = nullptr;              // the seconds left
    gui::Controller* pages = nullptr;              // SmsCountdown's pages
    std::vector<gui::UIButton*> askButtons;        // greyed while a request is on its way
  };

  /// The parts of a phone-binding screen's component (both name them alike).
  template <class BindingUi>
  static Parts bindingParts(BindingUi* ui) {
    if (!ui) return {};
    return {ui->CountNumTxt, ui->BangDingShouJiHao, {ui->GetVerifyCodeBtn, ui->ReGetVerifyCodeBtn}};
  }

  static constexpr int kPhoneLoginAction = 3;      // a code that logs in by phone
  static constexpr int kBindPhoneAction = 4;       // a code for binding a phone

  /// For the screen whose window is `window` (the countdown's timer belongs to it).
  SmsCodeSender(gui::UIObject* window, int action, const Parts& parts, OnAsk onAsk = OnAsk::KeepText);

  /// Asks for a code for `number`; false (and nothing sent) while a request is on its way.
  bool Send(const std::string& number);
  bool asking() const { return m_asking; }         // a request is on its way
  int action() const { return m_action; }

  SmsCountdown Countdown;                          // the code's minute

 private:
  bool onScreen() const;                           // the window is there and not disposed
  void setAskEnabled(bool enabled);
  void onReply(const Vesk::API::GetSmsCodeResponse& reply);
  void onFailed(int code, const std::string& msg);

  core::WeakRef<gui::UIObject> m_window;
  int m_action;
  OnAsk m_onAsk;
  std::vector<core::WeakRef<gui::UIButton>> m_askButtons;
  bool m_asking = false;
};
