#pragma once
// The logged-in user's access and refresh tokens with their expiries
// (seconds since 1970; 64-bit in memory and in the store, under the keys
// "access_token", "expire_at", "refresh_token", "refresh_expire_at"). It
// supplies the access token to every request, answers a refused token
// (refresh and resend, or end the login when the account was used on
// another device) and loads the user record. The tokens are never logged.
//
// A token is valid while it is set and the current Unix second is below
// its expiry: one that expires in the current second is already expired.
//
// One refresh serves every refused request: the development backend (and a
// real one that rotates refresh tokens) accepts each refresh token once, so
// a second refresh with the same token would end the login. A request
// refused while a refresh runs waits for it; one refused for a token that
// has been replaced since it was sent is simply resent. A refresh or user
// record that fails for the network alone (no reply, code 0) keeps the
// tokens: an outage is not a logout.
//
// A messaging-app login of an account with a phone number stores the
// tokens and runs the login screen's check; one without a number opens the
// phone binding after a messaging-app login, whose tokens come with the
// binding.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/singleton/Singletion.h"

class TokenMgr : public Singletion<TokenMgr> {
 public:
  static constexpr std::int64_t CLEARED_EXPIRE_AT = -2147483648LL;   // an expiry after ClearToken

  TokenMgr();                                           // reads the store; logs the two expiries

  bool IsWXLoginOrBindWX = false;                       // false: log in with the messaging app; true: bind it
  std::string access_token;
  std::int64_t expire_at = 0;
  std::string refresh_token;
  std::int64_t refresh_expire_at = 0;
  std::function<void()> callback;                       // what GetUserInfo runs after a load (one slot)
  std::function<void(int)> refusedCallback;             // what GetUserInfo runs on a code other than 200 (one slot)

  bool IsTokenValid() const;                            // token set and now < expire_at
  bool IsRefreshTokenValid() const;
  bool IsLogin() const;                                 // a user record with a name

  void SetToken(std::string accessToken, std::int64_t expireAt, std::string refreshToken, std::int64_t refreshExpireAt);
  void PersisitenceToken();                             // writes the four keys
  void ClearToken();                                    // "" and -2147483648, in memory and in the store

  /// An HTTP 401 to a request sent with `sentToken`; `resend` sends that request again (or is dropped).
  void UnauthorizedToken(const std::string& statusDescription, const std::string& sentToken,
                         std::function<void()> resend);
  /// New tokens, then `then`; joins the refresh already running, if any.
  void RefreshToken(std::function<void()> then);
  void RefreshTokenFailed(int code, const std::string& message);   // logs, clears the tokens, opens the login
  bool IsRefreshing() const { return m_refreshing; }              // a refresh request is in flight
  void GetUserInfo(std::function<void()> then, std::function<void(int)> refused = nullptr);

  /// The messaging app authorised the app: binds it to the account (IsWXLoginOrBindWX) or logs in with it.
  /// The authorisation code is never logged.
  void OpenWXSuccessed(const std::string& code);
  void OpenWXFailed();                                  // the messaging app could not be opened: log and alert

 private:
  void EndRefresh(bool succeeded);                      // runs (or drops) everything that waited for the refresh

  bool m_refreshing = false;
  std::vector<std::function<void()>> m_afterRefresh;    // the resends (and callers) waiting for it
};
