#pragma once
// The development login: with `--dev-login`, plays the child's part on the
// login road against the development backend, as a tester would by hand.
// On the login screen it agrees to the terms and enters the configured
// phone number; on the SMS-code screen it asks for a code and enters the
// configured one; on a new account's profile form it fills in a name, a
// school and the first city; then it waits for the home hub. It leaves
// each screen alone for a second before it acts. Each step is
// logged under "[DevLogin]"; the phone number and the code never are.
//
// Configured by GAME_DEV_LOGIN_PHONE / "dev_login_phone" (default
// 13800138000) and GAME_DEV_SMS_CODE / "dev_sms_code" (default 123456,
// the development backend's own default code).

#include <string>

#include "platform/core/Object.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

class DevLoginScript : public engine::Component {
 public:
  /// Adds the script to a scene object of its own that survives scene loads.
  static void Start();

 protected:
  void onStart() override;

 private:
  engine::Routine play();
  engine::Routine passLoginScreen();
  engine::Routine passCodeScreen();
  engine::Routine passProfileForm();

  std::string m_phone;
  std::string m_code;
  core::ObjectId m_hubAtStart{};   // the home hub's window as start-up opened it
  bool m_failed = false;
};
