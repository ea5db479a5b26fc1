#include "DevLoginScript.h"

#include <functional>
#include <string>

#include "framework/module/ModulesManager.h"
#include "framework/startup/DontDestoryMono.h"
#include "framework/ui/LoadingManager.h"
#include "framework/ui/UIManager.h"
#include "platform/core/Config.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/gui/UIElements.h"
#include "platform/gui/UIRoot.h"
#include "server/account/InputUerInfoUI.h"
#include "server/account/LoginUI.h"
#include "server/account/RegisUI.h"
#include "server/api/TokenMgr.h"
#include "ui/ViewCom/UI_Alert.h"
#include "ui/ViewCom/UI_SelectCityPopup.h"
#include "world/map/MapUI.h"

namespace {

// Long enough for a first run's resource update of the sample course.
constexpr double kScreenPatience = 120;
// A request to the loopback backend.
constexpr double kReplyPatience = 30;
// How long each screen is left alone before the script acts on it, so that
// someone watching the window (or a screenshot) sees it as a child would.
constexpr double kLookPause = 1.0;

void say(const std::string& text) { core::Log::info("[DevLogin] " + text); }

ModulesManager& modules() { return ModulesManager::instence(); }

/// The newest alert on screen, or null when none is shown.
ViewCom::UI_Alert* shownAlert() {
  ViewCom::UI_Alert* newest = nullptr;
  for (gui::UIObject* child : UIManager::Instance().top->children())
    if (auto* alert = dynamic_cast<ViewCom::UI_Alert*>(child); alert && !alert->isDisposed()) newest = alert;
  return newest;
}

std::string alertText(ViewCom::UI_Alert* alert) { return alert->Content ? alert->Content->text() : "(an alert)"; }

ViewCom::UI_SelectCityPopup* cityPopup() {
  for (gui::UIObject* child : UIManager::Instance().top->children())
    if (auto* popup = dynamic_cast<ViewCom::UI_SelectCityPopup*>(child); popup && !popup->isDisposed()) return popup;
  return nullptr;
}

bool hubShownAlone() {
  return modules().isOpen<MapUI>() && !modules().isOpen<LoginUI>() && !modules().isOpen<RegisUI>() &&
         !modules().isOpen<InputUerInfoUI>();
}

ViewCom::UI_Login* loginScreen() {
  LoginUI* window = modules().isOpen<LoginUI>() ? modules().getModule<LoginUI>() : nullptr;
  return window ? window->UI_Login : nullptr;
}

ViewCom::UI_Register* codeScreen() {
  RegisUI* window = modules().isOpen<RegisUI>() ? modules().getModule<RegisUI>() : nullptr;
  return window ? window->UI_Register : nullptr;
}

ViewCom::UI_InputUerInfo* profileForm() {
  InputUerInfoUI* window = modules().isOpen<InputUerInfoUI>() ? modules().getModule<InputUerInfoUI>() : nullptr;
  return window ? window->UI_InputUerInfo : nullptr;
}

core::ObjectId hubWindow() {
  MapUI* hub = modules().getModule<MapUI>();
  return hub ? hub->id() : core::ObjectId{};
}

/// Waits until `done` holds or an alert other than `expectedAlert` shows, for at
/// most `seconds` of real time; the expected alert is confirmed and the wait goes
/// on. Sets `failed` when `done` does not hold at the end, and logs why.
engine::Routine waitFor(std::string what, std::function<bool()> done, double seconds, bool& failed,
                        std::string expectedAlert = "") {
  const double deadline = engine::Time::realtimeSinceStartup() + seconds;
  auto unexpectedAlert = [&] {
    ViewCom::UI_Alert* alert = shownAlert();
    if (alert && !expectedAlert.empty() && alertText(alert) == expectedAlert && alert->Done) {
      say("confirming the alert: " + expectedAlert);
      alert->Done->dispatchClick();
      return false;
    }
    return alert != nullptr;
  };
  co_await engine::waitUntil(
      [&] { return done() || unexpectedAlert() || engine::Time::realtimeSinceStartup() > deadline; });
  if (done()) co_return;
  failed = true;
  ViewCom::UI_Alert* alert = shownAlert();
  say(alert ? "stopped at an alert: " + alertText(alert) : "gave up waiting for " + what);
}

}  // namespace

void DevLoginScript::Start() {
  engine::SceneObject& host = engine::createObject("DevLoginScript");
  host.addComponent<DontDestoryMono>();
  host.addComponent<DevLoginScript>();
}

void DevLoginScript::onStart() {
  m_phone = core::Config::text("GAME_DEV_LOGIN_PHONE", "dev_login_phone", "13800138000");
  m_code = core::Config::text("GAME_DEV_SMS_CODE", "dev_sms_code", "123456");
  startRoutine(play());
}

engine::Routine DevLoginScript::play() {
  say("waiting for the login screen");
  // A stored login that the backend still knows skips the login screen; one
  // it does not know (a backend started afresh) is refused as a login on
  // another device, and the alert's button leads to the login screen.
  co_await waitFor(
      "the login screen", [] { return loginScreen() || (TokenMgr::Instance().IsLogin() && hubShownAlone()); },
      kScreenPatience, m_failed, "该账户已在其它设备登录.");
  if (m_failed) co_return;
  m_hubAtStart = hubWindow();
  if (!loginScreen()) {
    say("already logged in: the home hub is shown");
    co_return;
  }
  co_await passLoginScreen();
  if (m_failed) co_return;
  co_await passCodeScreen();
  if (m_failed) co_return;
  if (profileForm()) {
    co_await passProfileForm();
    if (m_failed) co_return;
  }
  co_await waitFor("the home hub", [] { return TokenMgr::Instance().IsLogin() && hubShownAlone(); }, kReplyPatience,
                   m_failed);
  if (m_failed) co_return;
  say(hubWindow() == m_hubAtStart ? "logged in: the home hub of start-up is shown again"
                                  : "logged in: the home hub is a new window");
}

engine::Routine DevLoginScript::passLoginScreen() {
  co_await engine::waitSeconds(kLookPause);
  ViewCom::UI_Login* screen = loginScreen();
  if (!screen) {
    say("gave up waiting for the login screen: it closed");
    m_failed = true;
    co_return;
  }
  if (screen->ProtoGroup && screen->ProtoGroup->visible() && screen->ProtoGroup->AgreeBtn) {
    say("agreeing to the terms");
    screen->ProtoGroup->AgreeBtn->dispatchClick();
  }
  if (screen->ConfirmBtn && !screen->ConfirmBtn->selected()) screen->ConfirmBtn->dispatchClick();
  say("entering the phone number");
  screen->PhoneNum->setText(m_phone);
  screen->CatchSMS->dispatchClick();
  co_await waitFor("the SMS-code screen", [] { return codeScreen() != nullptr; }, kReplyPatience, m_failed);
}

engine::Routine DevLoginScript::passCodeScreen() {
  co_await engine::waitSeconds(kLookPause);
  if (!codeScreen()) {
    say("gave up waiting for the SMS-code screen: it closed");
    m_failed = true;
    co_return;
  }
  say("asking for an SMS code");
  codeScreen()->VerificationBtn->dispatchClick();
  // The button is usable again once the reply has come; a refusal shows an alert.
  co_await waitFor(
      "the SMS code's reply",
      [] {
        ViewCom::UI_Register* screen = codeScreen();
        return screen && screen->VerificationBtn->touchable() && screen->YanZhengMa->selectedPage() == "等待验证码";
      },
      kReplyPatience, m_failed);
  if (m_failed) co_return;
  say("entering the SMS code");
  codeScreen()->VerificationTxt->setText(m_code);
  codeScreen()->LoginBtn->dispatchClick();
  co_await waitFor(
      "the login's reply",
      [] { return profileForm() || (TokenMgr::Instance().IsLogin() && hubShownAlone()); }, kReplyPatience,
      m_failed);
}

engine::Routine DevLoginScript::passProfileForm() {
  say("filling in the profile of a new account");
  // The form loads its first figure before it takes input.
  co_await waitFor(
      "the profile form's figure", [] { return LoadingManager::Instance().loadingCom() == nullptr; }, kReplyPatience,
      m_failed);
  if (m_failed) co_return;
  co_await engine::waitSeconds(kLookPause);
  ViewCom::UI_InputUerInfo* form = profileForm();
  if (!form) {
    say("gave up waiting for the profile form: it closed");
    m_failed = true;
    co_return;
  }
  form->Nick->setText("小明");
  form->Done->dispatchClick();
  form->School->setText("实验小学");
  form->SelectCity->dispatchClick();
  co_await waitFor(
      "the region list",
      [] {
        ViewCom::UI_SelectCityPopup* popup = cityPopup();
        return popup && popup->Citys && popup->Citys->numItems() > 0;
      },
      kReplyPatience, m_failed);
  if (m_failed) co_return;
  // The popup takes the city shown first; a tap beside it closes it with that choice.
  co_await engine::nextFrame();
  gui::UIRoot::inst().tap({540, 60});
  co_await waitFor("the chosen city", [] { return profileForm() && !profileForm()->City->text().empty(); },
                   kReplyPatience, m_failed);
  if (m_failed) co_return;
  say("sending the profile");
  profileForm()->FinallyDone->dispatchClick();
}
