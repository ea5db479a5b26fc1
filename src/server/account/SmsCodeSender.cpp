#include "server/account/SmsCodeSender.h"

#include <memory>

#include "hud/popups/AlertView.h"
#include "platform/core/Format.h"
#include "platform/core/Handler.h"
#include "platform/core/Log.h"
#include "server/api/NetDefine.h"
#include "server/api/catalogue/GetSmsCodeRequest.h"

using Vesk::API::GetSmsCodeRequest;
using Vesk::API::GetSmsCodeResponse;

SmsCodeSender::SmsCodeSender(gui::UIObject* window, int action, const Parts& parts, OnAsk onAsk)
    : Countdown(window, parts.countText, parts.pages), m_window(window), m_action(action), m_onAsk(onAsk) {
  for (gui::UIButton* button : parts.askButtons)
    if (button) m_askButtons.emplace_back(button);
}

bool SmsCodeSender::Send(const std::string& number) {
  if (m_asking) return false;   // one request at a time: no second SMS while one is on its way
  m_asking = true;
  // Before the request: a request that fails at once (no network) answers
  // inside Connect() and must find the buttons to enable again.
  setAskEnabled(false);
  if (m_onAsk == OnAsk::ShowFull) Countdown.showFull();
  auto request = std::make_shared<GetSmsCodeRequest>(m_action, number);
  core::WeakRef<SmsCodeSender> self(this);
  request->OnConnectSuccessed.add(core::Handler<const GetSmsCodeResponse&>([self](const GetSmsCodeResponse& reply) {
    if (SmsCodeSender* sender = self.get()) sender->onReply(reply);
  }));
  request->OnConnectFailed.add(core::Handler<int, const std::string&>([self](int code, const std::string& msg) {
    if (SmsCodeSender* sender = self.get()) sender->onFailed(code, msg);
  }));
  request->Connect();
  return true;
}

bool SmsCodeSender::onScreen() const {
  const gui::UIObject* window = m_window.get();
  return window && !window->isDisposed();
}

void SmsCodeSender::setAskEnabled(bool enabled) {
  for (const auto& ref : m_askButtons)
    if (gui::UIButton* button = ref.get(); button && !button->isDisposed()) {
      button->setGrayed(!enabled);
      button->setTouchable(enabled);
    }
}

void SmsCodeSender::onReply(const GetSmsCodeResponse& reply) {
  m_asking = false;
  setAskEnabled(true);
  if (!reply.isSuccessed()) {
    // A refused request sent no SMS: there is nothing to count down for.
    AlertView::Show(core::format("获取验证码失败 {0}", reply.code));
    core::Log::error(core::format("[ConnectSuccessed] GetSmsCode Unknown Error, Code {0}", reply.code));
    return;
  }
  if (onScreen()) Countdown.start();   // a disposed window has taken its text and pages along
  core::Log::info("[ConnectSuccessed] Send SmsCode Successe");
}

void SmsCodeSender::onFailed(int code, const std::string& msg) {
  m_asking = false;
  setAskEnabled(true);
  AlertView::Show(NetDefine::FailureText(code, "获取验证码失败 {0}"));
  core::Log::error(core::format("[ConnectFailed] Send SmsCode, code {0} msg {1}", code, msg));
}
