#pragma once
// POST "/api/v1/verify_code/auth": logs in with a phone number and the SMS
// code sent to it, answering with the token record. Sent before a login,
// so it carries no Authorization header. A reply code of 40003
// (SmsCodeExpiration) means the code has run out.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "server/api/ServerApiRequest.h"
#include "server/api/ServerApiRequestParam.h"
#include "server/api/ServerApiResponse.h"

namespace Vesk::API {

struct LoginWithPhoneRequestParam : ServerApiRequestParamOf<LoginWithPhoneRequestParam> {
  std::optional<std::string> phone;
  std::optional<std::string> code;   // the code received by SMS
  static auto jsonFields() {
    return std::tuple{JsonField{"phone", &LoginWithPhoneRequestParam::phone},
                      JsonField{"code", &LoginWithPhoneRequestParam::code}};
  }
};

/// The token record. Expiries are seconds since 1970, read as 64-bit
/// numbers (as TokenMgr keeps them) so that one past 2038 is not refused
/// as out of range and does not fail the whole login.
struct LoginWithPhoneResponseData {
  std::string refresh_token;
  std::string access_token;
  std::int64_t refresh_expire_at = 0;
  std::int64_t expire_at = 0;
  static auto jsonFields() {
    return std::tuple{JsonField{"refresh_token", &LoginWithPhoneResponseData::refresh_token},
                      JsonField{"access_token", &LoginWithPhoneResponseData::access_token},
                      JsonField{"refresh_expire_at", &LoginWithPhoneResponseData::refresh_expire_at},
                      JsonField{"expire_at", &LoginWithPhoneResponseData::expire_at}};
  }
};

struct LoginWithPhoneResponse : ServerApiResponse {
  LoginWithPhoneResponseData data;
  static auto jsonFields() {
    return std::tuple_cat(ServerApiResponse::jsonFields(),
                          std::tuple{JsonField{"data", &LoginWithPhoneResponse::data}});
  }
};

class LoginWithPhoneRequest : public ServerApiRequest<LoginWithPhoneResponse> {
 public:
  LoginWithPhoneRequest(std::optional<std::string> phone, std::optional<std::string> code) {
    auto body = std::make_shared<LoginWithPhoneRequestParam>();
    body->phone = std::move(phone);
    body->code = std::move(code);
    param = std::move(body);
  }
  std::string RelativeUrl() const override { return "/api/v1/verify_code/auth"; }
  std::string Method() const override { return "POST"; }
  std::optional<HeaderList> Headers() const override { return std::nullopt; }
};

}  // namespace Vesk::API
