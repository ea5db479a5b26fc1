#pragma once
// PUT "/api/v1/user/phone": moves the logged-in account to another phone
// number, proven by an SMS code sent to it. The reply has no data.

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "server/api/ServerApiRequest.h"
#include "server/api/ServerApiRequestParam.h"
#include "server/api/ServerApiResponse.h"

namespace Vesk::API {

struct UpdatePhoneNumberRequestParam : ServerApiRequestParamOf<UpdatePhoneNumberRequestParam> {
  std::optional<std::string> phone;
  std::optional<std::string> code;
  static auto jsonFields() {
    return std::tuple{JsonField{"phone", &UpdatePhoneNumberRequestParam::phone},
                      JsonField{"code", &UpdatePhoneNumberRequestParam::code}};
  }
};

struct UpdatePhoneNumberResponse : ServerApiResponse {};

class UpdatePhoneNumberRequest : public ServerApiRequest<UpdatePhoneNumberResponse> {
 public:
  UpdatePhoneNumberRequest(std::optional<std::string> phone, std::optional<std::string> code) {
    auto body = std::make_shared<UpdatePhoneNumberRequestParam>();
    body->phone = std::move(phone);
    body->code = std::move(code);
    param = std::move(body);
  }
  std::string RelativeUrl() const override { return "/api/v1/user/phone"; }
  std::string Method() const override { return "PUT"; }
};

}  // namespace Vesk::API
