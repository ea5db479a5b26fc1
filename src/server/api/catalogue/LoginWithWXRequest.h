#pragma once
// POST "/api/v1/wx/auth": logs in with the messaging app's authorisation
// code. Sent before a login, so it carries no Authorization header. When
// the messaging account has no phone account yet (`is_bind_account`
// false) the reply's `open_id` is what BindPhone sends next.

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

struct LoginWithWXRequestParam : ServerApiRequestParamOf<LoginWithWXRequestParam> {
  std::optional<std::string> code;   // the authorisation code
  static auto jsonFields() { return std::tuple{JsonField{"code", &LoginWithWXRequestParam::code}}; }
};

/// Expiries are seconds since 1970, 64-bit as in the token record.
struct LoginWithWXResponseData {
  bool is_bind_account = false;
  std::string refresh_token;
  std::string access_token;
  std::int64_t refresh_expire_at = 0;
  std::int64_t expire_at = 0;
  std::string open_id;
  std::string nick_name;
  std::string head_url;
  static auto jsonFields() {
    return std::tuple{JsonField{"is_bind_account", &LoginWithWXResponseData::is_bind_account},
                      JsonField{"refresh_token", &LoginWithWXResponseData::refresh_token},
                      JsonField{"access_token", &LoginWithWXResponseData::access_token},
                      JsonField{"refresh_expire_at", &LoginWithWXResponseData::refresh_expire_at},
                      JsonField{"expire_at", &LoginWithWXResponseData::expire_at},
                      JsonField{"open_id", &LoginWithWXResponseData::open_id},
                      JsonField{"nick_name", &LoginWithWXResponseData::nick_name},
                      JsonField{"head_url", &LoginWithWXResponseData::head_url}};
  }
};

struct LoginWithWXResponse : ServerApiResponse {
  LoginWithWXResponseData data;
  static auto jsonFields() {
    return std::tuple_cat(ServerApiResponse::jsonFields(),
                          std::tuple{JsonField{"data", &LoginWithWXResponse::data}});
  }
};

class LoginWithWXRequest : public ServerApiRequest<LoginWithWXResponse> {
 public:
  explicit LoginWithWXRequest(std::optional<std::string> code) {
    auto body = std::make_shared<LoginWithWXRequestParam>();
    body->code = std::move(code);
    param = std::move(body);
  }
  std::string RelativeUrl() const override { return "/api/v1/wx/auth"; }
  std::string Method() const override { return "POST"; }
  std::optional<HeaderList> Headers() const override { return std::nullopt; }
};

}  // namespace Vesk::API
