#pragma once
// POST "/api/v1/refresh_token/auth": new tokens for the refresh token. It
// carries the bearer header with the access token being replaced, and its
// body is {"refresh_token": ..., "card": 0}.
//
// Unlike every other request it does not answer an HTTP 401 with a token
// refresh: a refused refresh is a failure (401, its text), which ends the
// login once instead of starting one refresh after another.

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>

#include "server/api/ServerApiRequest.h"
#include "server/api/ServerApiRequestParam.h"
#include "server/api/ServerApiResponse.h"

namespace Vesk::API {

struct RefreshTokenRequestParam : ServerApiRequestParamOf<RefreshTokenRequestParam> {
  std::string refresh_token;
  int card = 0;   // never set: always 0 in the body
  static auto jsonFields() {
    return std::tuple{JsonField{"refresh_token", &RefreshTokenRequestParam::refresh_token},
                      JsonField{"card", &RefreshTokenRequestParam::card}};
  }
};

/// The token record. Expiries are seconds since 1970, read as 64-bit
/// numbers so that one past 2038 is not refused as out of range.
struct RefreshTokenResponseData {
  std::string refresh_token;
  std::string access_token;
  std::int64_t refresh_expire_at = 0;
  std::int64_t expire_at = 0;
  static auto jsonFields() {
    return std::tuple{JsonField{"refresh_token", &RefreshTokenResponseData::refresh_token},
                      JsonField{"access_token", &RefreshTokenResponseData::access_token},
                      JsonField{"refresh_expire_at", &RefreshTokenResponseData::refresh_expire_at},
                      JsonField{"expire_at", &RefreshTokenResponseData::expire_at}};
  }
};

struct RefreshTokenResponse : ServerApiResponse {
  RefreshTokenResponseData data;
  static auto jsonFields() {
    return std::tuple_cat(ServerApiResponse::jsonFields(),
                          std::tuple{JsonField{"data", &RefreshTokenResponse::data}});
  }
};

class RefreshTokenRequest : public ServerApiRequest<RefreshTokenResponse> {
 public:
  explicit RefreshTokenRequest(std::string refresh_token) {
    auto body = std::make_shared<RefreshTokenRequestParam>();
    body->refresh_token = std::move(refresh_token);
    param = std::move(body);
  }
  std::string RelativeUrl() const override { return "/api/v1/refresh_token/auth"; }
  std::string Method() const override { return "POST"; }
  bool AutoRefreshToken() const override { return false; }
};

}  // namespace Vesk::API
