#include "server/api/TokenMgr.h"

#include <chrono>
#include <memory>
#include <utility>

#include "framework/device/ScreenService.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/module/ModulesManager.h"
#include "framework/proxy/ProxyManager.h"
#include "framework/ui/LoadingManager.h"
#include "framework/ui/TovikString.h"
#include "framework/utils/PlayerPrefsDefine.h"
#include "framework/utils/UtilsDate.h"
#include "hud/popups/AlertView.h"
#include "platform/core/Format.h"
#include "platform/core/Handler.h"
#include "platform/core/Log.h"
#include "platform/engine/DateFormat.h"
#include "platform/engine/Settings.h"
#include "platform/engine/WallClock.h"
#include "server/account/BindPhoneOtherLoginCmd.h"
#include "server/account/BindPhoneOtherLoginUI.h"
#include "server/account/LoginCmd.h"
#include "server/account/LoginUI.h"
#include "server/api/catalogue/BindWXRequest.h"
#include "server/api/catalogue/LoginWithWXRequest.h"
#include "server/api/GetUserInfoRequest.h"
#include "server/api/NetDefine.h"
#include "server/api/RefreshTokenRequest.h"
#include "server/api/UserInfo.h"
#include "world/SceneMgr.h"

namespace {

using Vesk::API::BindWXRequest;
using Vesk::API::BindWXResponse;
using Vesk::API::GetUserInfoResponse;
using Vesk::API::LoginWithWXRequest;
using Vesk::API::LoginWithWXResponse;
using Vesk::API::RefreshTokenResponse;
using Vesk::API::ServerApiResponseEnum;

// The current Unix second, straight from the clock. Going through the
// local date-time and back would be ambiguous in the hour that repeats
// when a zone leaves daylight saving, moving "now" by that hour.
std::int64_t nowSeconds() {
  return std::chrono::floor<std::chrono::seconds>(engine::WallClock::now()).time_since_epoch().count();
}

std::string localDate(std::int64_t stamp) {
  return engine::formatDateTime(Utils::StampToDateTime(stamp), "yyyy/MM/dd HH:mm:ss:ffff");
}

/// A reply code as the name the game gives it, else as its number.
std::string responseCodeName(int code) {
  switch (static_cast<ServerApiResponseEnum>(code)) {
    case ServerApiResponseEnum::Success: return "Success";
    case ServerApiResponseEnum::PhoneRegistered: return "PhoneRegistered";
    case ServerApiResponseEnum::SmsCodeExpiration: return "SmsCodeExpiration";
    case ServerApiResponseEnum::TokenAuthFail: return "TokenAuthFail";
    case ServerApiResponseEnum::TokenExpiration: return "TokenExpiration";
  }
  return std::to_string(code);
}

/// Back to the login screen over whatever was open; the scene stays.
void openLogin() {
  LoadingManager::Instance().hide();
  ModulesManager::instence().closeAll();
  ModulesManager::instence().open<LoginUI>();
}

/// The personal page shows the record again, when its group is there.
void refreshMine() {
  ProxyManager* proxies = ProxyManager::existing();
  if (proxies && proxies->find("MineProxy")) proxies->refresh("MineProxy");
}

void OnBindWX(const BindWXResponse& reply) {
  if (!reply.isSuccessed()) {
    AlertView::Show(core::format("绑定微信失败 {0}", reply.code));
    core::Log::error(core::format("[ConnectSuccessed] BindWX Unknown Error, Code {0}", reply.code));
    return;
  }
  TokenMgr::Instance().GetUserInfo([] { refreshMine(); });
}

void OnLoginWithWX(const LoginWithWXResponse& reply) {
  if (!reply.isSuccessed()) {
    AlertView::Show(core::format("微信登录失败 {0}", reply.code));
    core::Log::error(core::format("[ConnectSuccessed] WXLogin Unknown Error, Code {0}", reply.code));
    return;
  }
  if (reply.data.is_bind_account) {
    TovikString::showAsToast("微信登录成功");
    TokenMgr& tokens = TokenMgr::Instance();
    tokens.SetToken(reply.data.access_token, reply.data.expire_at, reply.data.refresh_token,
                    reply.data.refresh_expire_at);
    tokens.PersisitenceToken();
    LoginCmd::inst().CheckToken();
    return;
  }
  // The messaging account has no phone number yet: it is bound, and logs in, there.
  TovikString::showAsToast("微信登录未绑定手机");
  ModulesManager::instence().close<LoginUI>(true);
  ModulesManager::instence().open<BindPhoneOtherLoginUI>();
  BindPhoneOtherLoginCmd::inst().SetLoginWithWXResponseData(reply.data);
}

}  // namespace

TokenMgr::TokenMgr() {
  access_token = engine::Settings::getString(PlayerPrefsDefine::ACCESS_TOKEN);
  expire_at = engine::Settings::getInt(PlayerPrefsDefine::EXPIRE_AT);
  refresh_token = engine::Settings::getString(PlayerPrefsDefine::REFRESH_TOKEN);
  refresh_expire_at = engine::Settings::getInt(PlayerPrefsDefine::REFRESH_EXPIRE_AT);
  core::Log::info(core::format("expire_at: {0}, {1}", expire_at, localDate(expire_at)));
  core::Log::info(core::format("refresh_expire_at: {0}, {1}", refresh_expire_at, localDate(refresh_expire_at)));
}

bool TokenMgr::IsTokenValid() const { return !access_token.empty() && nowSeconds() < expire_at; }

bool TokenMgr::IsRefreshTokenValid() const { return !refresh_token.empty() && nowSeconds() < refresh_expire_at; }

bool TokenMgr::IsLogin() const {
  const auto& record = UserInfo::myUserData();
  return record && !record->username.empty();
}

void TokenMgr::SetToken(std::string accessToken, std::int64_t expireAt, std::string refreshToken,
                        std::int64_t refreshExpireAt) {
  access_token = std::move(accessToken);
  expire_at = expireAt;
  refresh_token = std::move(refreshToken);
  refresh_expire_at = refreshExpireAt;
}

void TokenMgr::PersisitenceToken() {
  engine::Settings::setString(PlayerPrefsDefine::ACCESS_TOKEN, access_token);
  engine::Settings::setInt(PlayerPrefsDefine::EXPIRE_AT, expire_at);
  engine::Settings::setString(PlayerPrefsDefine::REFRESH_TOKEN, refresh_token);
  engine::Settings::setInt(PlayerPrefsDefine::REFRESH_EXPIRE_AT, refresh_expire_at);
}

void TokenMgr::ClearToken() {
  SetToken("", CLEARED_EXPIRE_AT, "", CLEARED_EXPIRE_AT);
  PersisitenceToken();
}

void TokenMgr::UnauthorizedToken(const std::string&, const std::string& sentToken, std::function<void()> resend) {
  // The refresh under way answers this refusal too: a second one would
  // spend the refresh token the first is using.
  if (m_refreshing) {
    m_afterRefresh.push_back(std::move(resend));
    return;
  }
  if (sentToken != access_token) {
    // Sent before the tokens changed. Cleared since (the login ended):
    // nobody is logged in to resend for, and the request stays silent.
    if (!access_token.empty() && resend) resend();
    return;
  }
  if (!IsTokenValid()) {
    RefreshToken(std::move(resend));
    return;
  }
  // Refused while still valid here: the account has logged in on another
  // device. The refused request is dropped without an event.
  ClearToken();
  LoadingManager::Instance().hide();
  EventMgr::Instance().TriggerEvent(EventDefine::MISSION_PAUSE);
  auto backToLogin = [](int) {
    ScreenService::Instance().SetScreenOrientation(engine::ScreenOrientation::Portrait, [] {
      ModulesManager::instence().closeAll();
      ModulesManager::instence().open<LoginUI>();
      SceneMgr::Instance().SwitchScene(SceneName::Login, LoadingPanelShowMode::None);
    });
  };
  // Without the alert's package there is no button to wait for: go back at once.
  if (!AlertView::Show("该账户已在其它设备登录.", backToLogin)) backToLogin(0);
}

void TokenMgr::RefreshToken(std::function<void()> then) {
  if (m_refreshing) {
    m_afterRefresh.push_back(std::move(then));
    return;
  }
  if (!IsRefreshTokenValid()) {
    RefreshTokenFailed(0, "Refresh Token is InValid");
    return;
  }
  m_refreshing = true;
  m_afterRefresh.push_back(std::move(then));
  auto request = std::make_shared<Vesk::API::RefreshTokenRequest>(refresh_token);
  request->OnConnectSuccessed.add(core::Handler<const RefreshTokenResponse&>([](const RefreshTokenResponse& reply) {
    TokenMgr& tokens = TokenMgr::Instance();
    if (!reply.isSuccessed()) {
      tokens.EndRefresh(false);
      tokens.RefreshTokenFailed(0, "RefreshToken response error " + responseCodeName(reply.code));
      return;
    }
    tokens.SetToken(reply.data.access_token, reply.data.expire_at, reply.data.refresh_token,
                    reply.data.refresh_expire_at);
    tokens.PersisitenceToken();
    tokens.EndRefresh(true);
  }));
  request->OnConnectFailed.add(core::Handler<int, const std::string&>([](int code, const std::string& text) {
    TokenMgr& tokens = TokenMgr::Instance();
    tokens.EndRefresh(false);
    if (code != 0) {
      tokens.RefreshTokenFailed(code, text);
      return;
    }
    // No reply at all: the server never judged the tokens, so they stay
    // for the next start; the child still gets the login screen.
    core::Log::error(core::format("[RefreshTokenFailed] msg:{0}", text));
    openLogin();
  }));
  request->Connect();
}

void TokenMgr::EndRefresh(bool succeeded) {
  m_refreshing = false;
  // Taken first: a resend may be refused again and start the next refresh.
  auto waiting = std::move(m_afterRefresh);
  m_afterRefresh.clear();
  if (!succeeded) return;
  for (auto& run : waiting)
    if (run) run();
}

void TokenMgr::RefreshTokenFailed(int, const std::string& message) {
  core::Log::error(core::format("[RefreshTokenFailed] msg:{0}", message));
  ClearToken();
  openLogin();
}

void TokenMgr::GetUserInfo(std::function<void()> then, std::function<void(int)> refused) {
  callback = std::move(then);
  refusedCallback = std::move(refused);
  auto request = std::make_shared<Vesk::API::GetUserInfoRequest>();
  request->OnConnectSuccessed.add(core::Handler<const GetUserInfoResponse&>([](const GetUserInfoResponse& reply) {
    if (!reply.isSuccessed()) {
      core::Log::error(core::format("[ConnectSuccessed] GetUserInfo Unknown Error, Code {0}", reply.code));
      if (auto run = TokenMgr::Instance().refusedCallback) run(reply.code);
      return;
    }
    auto& record = UserInfo::myUserData();
    if (!record) record.emplace();
    *record = reply.data;   // every field, empty ones too
    // A copy: the callback may call GetUserInfo again, which replaces the slot.
    if (auto run = TokenMgr::Instance().callback) run();
  }));
  request->OnConnectFailed.add(core::Handler<int, const std::string&>([](int code, const std::string& text) {
    // Code 0 is no reply (or no network): the tokens were never judged and stay.
    if (code != 0) TokenMgr::Instance().ClearToken();
    openLogin();
    core::Log::error(core::format("[ConnectFailed] GetUserInfo {0}", text));
  }));
  request->Connect();
}

void TokenMgr::OpenWXSuccessed(const std::string& code) {
  if (IsWXLoginOrBindWX) {
    auto request = std::make_shared<BindWXRequest>(code);
    request->OnConnectSuccessed.add(core::Handler<const BindWXResponse&>(&OnBindWX));
    request->OnConnectFailed.add(core::Handler<int, const std::string&>([](int failure, const std::string& text) {
      TovikString::showAsToast(NetDefine::FailureText(failure, "绑定微信失败 {0}"));
      core::Log::error(core::format("[ConnectFailed] BindWX code {0} msg {1}", failure, text));
    }));
    request->Connect();
    return;
  }
  auto request = std::make_shared<LoginWithWXRequest>(code);
  request->OnConnectSuccessed.add(core::Handler<const LoginWithWXResponse&>(&OnLoginWithWX));
  request->OnConnectFailed.add(core::Handler<int, const std::string&>([](int failure, const std::string& text) {
    TovikString::showAsToast(NetDefine::FailureText(failure, "微信登录失败 {0}"));
    core::Log::error(core::format("[ConnectFailed] WXLogin code {0} msg {1}", failure, text));
  }));
  request->Connect();
}

void TokenMgr::OpenWXFailed() {
  core::Log::error("OpenWXFailed");
  AlertView::Show("微信打开失败");
}
