#pragma once
// Logins: the SMS codes sent, the sessions and their tokens. Every login
// makes a new session and ends the account's earlier ones, so a device
// still holding the old tokens is refused (HTTP 401 while its token looks
// valid to it: the game takes that as a login on another device). Tokens
// are 32 random bytes in hex; only their digests are kept. A refresh
// replaces both tokens of the session. Not locked: callers hold the
// server's lock.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Options.h"
#include "State.h"

namespace devserver {

/// What a login hands out: the plain tokens, sent once and never kept.
struct Tokens {
  std::string refresh_token;
  std::string access_token;
  std::int64_t refresh_expire_at = 0;
  std::int64_t expire_at = 0;

  static auto fields() {
    using R = Tokens;
    return std::tuple{Field<R, std::string>{"refresh_token", &R::refresh_token},
                      Field<R, std::string>{"access_token", &R::access_token},
                      Field<R, std::int64_t>{"refresh_expire_at", &R::refresh_expire_at},
                      Field<R, std::int64_t>{"expire_at", &R::expire_at}};
  }
};

enum class SmsCheck { Accepted, Expired, Wrong };

class Accounts {
 public:
  Accounts(const Options& options, State& state) : m_options(options), m_state(state) {}

  static bool isPhoneNumber(const std::string& phone);   // 11 digits, the first a 1

  /// Notes that a code was sent to `phone` now.
  void smsSent(const std::string& phone, std::int64_t now);
  /// Accepted: one of the configured codes, for a number that was sent one in the code's lifetime (used up then).
  /// Expired: no code was sent lately (or it was used). Wrong: not an accepted code.
  SmsCheck checkSms(const std::string& phone, const std::string& code, std::int64_t now);

  /// A new session for the account; its earlier sessions end.
  Tokens login(int userId, std::int64_t now);
  /// The account whose live access token `authorization` ("Bearer ...") carries; none otherwise.
  Account* authenticate(const std::optional<std::string>& authorization, std::int64_t now);
  /// New tokens for a live refresh token; otherwise the code 20001 (unknown) or 20002 (expired).
  std::optional<Tokens> refresh(const std::string& refreshToken, std::int64_t now, int& code);
  /// A new account with this phone number (may be "").
  Account& create(const std::string& phone);

 private:
  Tokens issue(Session& session, std::int64_t now);

  const Options& m_options;
  State& m_state;
  std::map<std::string, std::int64_t> m_smsSent;   // phone -> when its code was sent
};

}  // namespace devserver
