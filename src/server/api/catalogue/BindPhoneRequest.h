#pragma once
// POST "/api/v1/third_user/account/bind": after a messaging-app login
// without a phone account, binds a phone number (with its SMS code) to the
// messaging account `open_id` and answers with the token record. There is
// no token yet, so it carries no Authorization header.

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "server/api/ServerApiRequest.h"
#include "server/api/ServerApiRequestParam.h"
#include "server/api/ServerApiResponse.h"
#include "server/api/catalogue/LoginWithPhoneRequest.h"

namespace Vesk::API {

struct BindPhoneRequestParam : ServerApiRequestParamOf<BindPhoneRequestParam> {
  std::optional<std::string> open_id;   // from the messaging-app login reply
  std::optional<std::string> phone;
  std::optional<std::string> code;      // the SMS code
  static auto jsonFields() {
    return std::tuple{JsonField{"open_id", &BindPhoneRequestParam::open_id},
                      JsonField{"phone", &BindPhoneRequestParam::phone},
                      JsonField{"code", &BindPhoneRequestParam::code}};
  }
};

/// The token record, the same fields as a phone login's.
struct BindPhoneResponseData : LoginWithPhoneResponseData {};

struct BindPhoneResponse : ServerApiResponse {
  BindPhoneResponseData data;
  static auto jsonFields() {
    return std::tuple_cat(ServerApiResponse::jsonFields(), std::tuple{JsonField{"data", &BindPhoneResponse::data}});
  }
};

class BindPhoneRequest : public ServerApiRequest<BindPhoneResponse> {
 public:
  BindPhoneRequest(std::optional<std::string> open_id, std::optional<std::string> phone,
                   std::optional<std::string> code) {
    auto body = std::make_shared<BindPhoneRequestParam>();
    body->open_id = std::move(open_id);
    body->phone = std::move(phone);
    body->code = std::move(code);
    param = std::move(body);
  }
  std::string RelativeUrl() const override { return "/api/v1/third_user/account/bind"; }
  std::string Method() const override { return "POST"; }
  std::optional<HeaderList> Headers() const override { return std::nullopt; }
};

}  // namespace Vesk::API
