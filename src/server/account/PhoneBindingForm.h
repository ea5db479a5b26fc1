#pragma once
// What the two phone-binding screens (the number change on the user page and
// the binding after a messaging-app login) share: the input rules, the
// buttons, the confirmed number and the SMS code request. The child types a
// number and confirms it (page "获取验证码", the number shown in PhoneNum),
// asks for a code for the typed number (SmsCodeSender, action 4: one request
// at a time, a refused reply alerted and no countdown) and binds; what the
// binding sends and what follows it is the screen's own, handed in as
// `bind`. Leaving (Back2 or the back key) runs `leave`. The form belongs to
// the screen's view; numbers and codes are never logged.

#include <string>
#include <utility>

#include "platform/core/Handler.h"
#include "platform/core/Object.h"
#include "platform/gui/Controller.h"
#include "platform/gui/EventListener.h"
#include "platform/gui/UIButton.h"
#include "platform/gui/UIElements.h"
#include "platform/gui/UIObject.h"
#include "server/account/SmsCodeSender.h"

class PhoneBindingForm : public core::Object {
 public:
  /// The screen's parts; any may be null.
  struct Parts {
    gui::UITextInput* PhoneNumTxt = nullptr;           // the number being typed
    gui::UIText* PhoneNum = nullptr;                   // the confirmed number, the one bound
    gui::UITextInput* VerifyCodeTxt = nullptr;         // the code
    gui::Controller* BangDingShouJiHao = nullptr;      // "获取验证码", "等待验证码", "超时"
    gui::UIButton* Back2 = nullptr;
    gui::UIButton* DonePhoneBtn = nullptr;
    gui::UIButton* LoginBtn = nullptr;
  };

  /// The parts of a phone-binding screen's component (both name them alike).
  template <class BindingUi>
  static Parts partsOf(BindingUi* ui) {
    if (!ui) return {};
    return {ui->PhoneNumTxt, ui->PhoneNum, ui->VerifyCodeTxt, ui->BangDingShouJiHao,
            ui->Back2,       ui->DonePhoneBtn, ui->LoginBtn};
  }

  static constexpr int SmsAction = SmsCodeSender::kBindPhoneAction;   // the SMS code is for binding a phone

  /// For the screen whose window is `window` and whose component is `ui`; registers the back key.
  template <class BindingUi>
  PhoneBindingForm(gui::UIObject* window, BindingUi* ui, core::Handler<> bind, core::Handler<> leave)
      : PhoneBindingForm(window, partsOf(ui), SmsCodeSender::bindingParts(ui), std::move(bind), std::move(leave)) {}

  std::string number() const;                          // the confirmed number (PhoneNum)
  std::string code() const;                            // the typed code
  void destroy();                                      // lets go of the back key, stops the countdown

  SmsCodeSender Sms;                                   // the code request and its minute

 private:
  PhoneBindingForm(gui::UIObject* window, const Parts& parts, const SmsCodeSender::Parts& smsParts,
                   core::Handler<> bind, core::Handler<> leave);

  void Leave() { m_leave(); }
  void ConfirmNumber();
  void AskCode();

  void OnBack2Click(gui::EventContext&) { Leave(); }
  void OnDonePhoneClick(gui::EventContext&) { ConfirmNumber(); }
  void OnGetCodeClick(gui::EventContext&) { AskCode(); }
  void OnLoginClick(gui::EventContext&) { m_bind(); }

  Parts m_parts;
  core::Handler<> m_bind;
  core::Handler<> m_leave;
};
