#pragma once
// Shared set-up of the login and SMS-code screen tests: the home hub's
// fixture (package, loopback server, pinned clock) plus the paths of the
// account requests, readers of the two screens and a check that no phone
// number, SMS code or token text reaches the log.

#include <gtest/gtest.h>

#include <string>

#include "framework/module/ModulesManager.h"
#include "hud/HomeHubFixture.h"
#include "platform/engine/Settings.h"
#include "server/account/LoginUI.h"
#include "server/account/RegisUI.h"

namespace login_road_test {

using namespace home_hub_test;

inline constexpr const char* kSmsPath = "/common/sms/send";
inline constexpr const char* kPhoneLoginPath = "/api/v1/verify_code/auth";
inline constexpr const char* kNumber = "13912345678";
inline constexpr const char* kCode = "246810";

class LoginRoadFixture : public HomeHubFixture {
 protected:
  void SetUp() override {
    HomeHubFixture::SetUp();
    server->reply("GET", kMessagePath, 200, reply(200, messagePage({})));
  }
  void TearDown() override {
    expectNothingPrivateLogged();
    HomeHubFixture::TearDown();
  }

  /// A new run with a new server, after checking the old run's log.
  void restart() {
    expectNothingPrivateLogged();
    restartEngine();
    server->reply("GET", kMessagePath, 200, reply(200, messagePage({})));
  }

  void expectNothingPrivateLogged() {
    for (const auto& line : log.lines())
      for (const char* secret : {kNumber, kCode, "SECRET"})
        EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
  }

  ViewCom::UI_Login* login() {
    LoginUI* window = modules().getModule<LoginUI>();
    return window ? window->UI_Login : nullptr;
  }
  ViewCom::UI_Register* regis() {
    RegisUI* window = modules().getModule<RegisUI>();
    return window ? window->UI_Register : nullptr;
  }
  /// What the store holds for the access token (empty when never stored).
  std::string storedAccess() { return engine::Settings::getString("access_token"); }
};

}  // namespace login_road_test
