#include "server/api/TokenMgr.h"

// A first cut: the store and the validity tests. The refused-token paths
// and the user record come with the token manager's own work.

#include "platform/engine/Settings.h"

TokenMgr::TokenMgr() {
  access_token = engine::Settings::getString("access_token");
  expire_at = engine::Settings::getInt("expire_at");
  refresh_token = engine::Settings::getString("refresh_token");
  refresh_expire_at = engine::Settings::getInt("refresh_expire_at");
}

bool TokenMgr::IsTokenValid() const { return false; }
bool TokenMgr::IsRefreshTokenValid() const { return false; }
bool TokenMgr::IsLogin() const { return false; }

void TokenMgr::SetToken(std::string accessToken, std::int64_t expireAt, std::string refreshToken,
                        std::int64_t refreshExpireAt) {
  access_token = std::move(accessToken);
  expire_at = expireAt;
  refresh_token = std::move(refreshToken);
  refresh_expire_at = refreshExpireAt;
}

void TokenMgr::PersisitenceToken() {}
void TokenMgr::ClearToken() {}
void TokenMgr::UnauthorizedToken(const std::string&, std::function<void()>) {}
void TokenMgr::RefreshToken(std::function<void()>) {}
void TokenMgr::RefreshTokenFailed(int, const std::string&) {}
void TokenMgr::GetUserInfo(std::function<void()>) {}
