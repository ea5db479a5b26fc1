/*
 * Wires a phone-binding screen's fields and buttons to a few small steps. Confirming copies the
 * typed number into PhoneNum, and number() and code() read the fields back when the screen needs
 * them. The constructor registers the back key; destroy() undoes that and stops the countdown.
 */
#include "server/account/PhoneBindingForm.h"

#include <utility>

#include "framework/device/KeyBoardBackMgr.h"

namespace {

// A missing field reads as an empty string, so callers need no null check.
std::string textOf(const gui::UIText* field) { return field ? field->text() : std::string(); }

}  // namespace

PhoneBindingForm::PhoneBindingForm(gui::UIObject* window, const Parts& parts, const SmsCodeSender::Parts& smsParts,
                                   core::Handler<> bind, core::Handler<> leave)
    : Sms(window, SmsAction, smsParts), m_parts(parts), m_bind(std::move(bind)), m_leave(std::move(leave)) {
  if (parts.VerifyCodeTxt) {
    parts.VerifyCodeTxt->setRestrict("[0-9]");
    parts.VerifyCodeTxt->setMaxLength(6);
  }
  if (parts.PhoneNumTxt) {
    parts.PhoneNumTxt->setRestrict("[0-9]");
    parts.PhoneNumTxt->setMaxLength(11);
  }
  if (parts.Back2) parts.Back2->onClick().add(gui::EventHandler::bind(this, &PhoneBindingForm::OnBack2Click));
  if (parts.DonePhoneBtn)
    parts.DonePhoneBtn->onClick().add(gui::EventHandler::bind(this, &PhoneBindingForm::OnDonePhoneClick));
  for (gui::UIButton* ask : smsParts.askButtons)
    if (ask) ask->onClick().add(gui::EventHandler::bind(this, &PhoneBindingForm::OnGetCodeClick));
  if (parts.LoginBtn) parts.LoginBtn->onClick().add(gui::EventHandler::bind(this, &PhoneBindingForm::OnLoginClick));
  KeyBoardBackMgr::Instance().RegisKeyBoard(core::Handler<>::bind(this, &PhoneBindingForm::Leave));
}

std::string PhoneBindingForm::number() const { return textOf(m_parts.PhoneNum); }

std::string PhoneBindingForm::code() const { return textOf(m_parts.VerifyCodeTxt); }

void PhoneBindingForm::destroy() {
  // Builds the handler anew from the same object and method that the constructor registered.
  KeyBoardBackMgr::Instance().UnRegisKeyBoard(core::Handler<>::bind(this, &PhoneBindingForm::Leave));
  Sms.Countdown.stop();
}

void PhoneBindingForm::ConfirmNumber() {
  if (m_parts.BangDingShouJiHao) m_parts.BangDingShouJiHao->setSelectedPage("获取验证码");
  // Copied once: later typing in PhoneNumTxt leaves the confirmed number alone until DonePhoneBtn
  // is clicked again.
  if (m_parts.PhoneNum) m_parts.PhoneNum->setText(textOf(m_parts.PhoneNumTxt));
}

void PhoneBindingForm::AskCode() {
  // The code goes to the number typed now; the binding uses the confirmed one.
  Sms.Send(textOf(m_parts.PhoneNumTxt));
}
