#pragma once
// Base: what the synthesis client (Tts) and the recognition client (Asr)
// share: the account's keys and the access token, fetched once by client
// credentials and waited for by every request. Requests are step routines
// that the caller starts on one of its components (the speech hub, a test
// screen); they run on the main thread and keep their client alive while
// they run. Make clients with std::make_shared.
//
// The token is fetched once per client: a failed fetch stays failed for
// the run (no retry). The keys and the token travel in request addresses,
// so every request goes to an https address only (TLS is verified), and
// no log line holds a key, the token, or the token request's address.
//
// Token fetch outcomes (all on a later frame than the start):
//   a 2xx reply with a non-empty "access_token"   Success
//   not configured, not https, no reply, an HTTP
//   error status, a reply without a token          the two error lines, Failed
// If the routine fetching the token is ended early (its host destroyed),
// the status becomes Failed, so that requests waiting for it end too.

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Routine.h"
#include "platform/net/HttpClient.h"

namespace Orn::BaiduAip::Speech {

enum class TokenFetchStatus { NotFetched = 0, Fetching = 1, Success = 2, Failed = 3 };

class Base : public std::enable_shared_from_this<Base> {
 public:
  static constexpr std::chrono::milliseconds RequestTimeout{10000};

  Base(std::string apiKey, std::string secretKey);
  virtual ~Base() = default;
  Base(const Base&) = delete;
  Base& operator=(const Base&) = delete;

  std::string SecretKey;   // the account's secret key; a setting, never logged
  std::string APIKey;      // the account's API key; a setting, never logged
  std::string Token;       // the access token; empty until fetched
  TokenFetchStatus tokenFetchStatus = TokenFetchStatus::NotFetched;

  /// Fetches the token from TtsConfig::TokenRoot() + "/oauth/2.0/token" (a routine).
  engine::Routine GetAccessToken();
  /// Ends once no token fetch is running; starts the fetch when none was made (a routine).
  engine::Routine PreAction();

 protected:
  /// The text percent-encoded for a query value: everything but letters, digits and "-._~".
  static std::string QueryEscape(std::string_view text);
  /// Whether `address` starts with "https://" (any case).
  static bool IsHttps(const std::string& address);
  /// Why the finished response is no usable reply ("" when a reply with a status below 400 arrived).
  static std::string ReplyError(const net::HttpResponse& response);
  /// `text` with `address`, the keys and the token put out of sight, for log lines that may echo them.
  std::string Hidden(std::string text, const std::string& address) const;
};

}  // namespace Orn::BaiduAip::Speech
