#pragma once
// POST "/api/v1/register": registers a phone number with its SMS code. The
// reply has no data; a code of 40002 (PhoneRegistered) means the number
// already has an account.

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "server/api/ServerApiRequest.h"
#include "server/api/ServerApiRequestParam.h"
#include "server/api/ServerApiResponse.h"

namespace Vesk::API {

struct RegisterRequestParam : ServerApiRequestParamOf<RegisterRequestParam> {
  std::optional<std::string> phone;
  std::optional<std::string> code;
  static auto jsonFields() {
    return std::tuple{JsonField{"phone", &RegisterRequestParam::phone},
                      JsonField{"code", &RegisterRequestParam::code}};
  }
};

struct RegisterResponse : ServerApiResponse {};

class RegisterRequest : public ServerApiRequest<RegisterResponse> {
 public:
  RegisterRequest(std::optional<std::string> phone, std::optional<std::string> code) {
    auto body = std::make_shared<RegisterRequestParam>();
    body->phone = std::move(phone);
    body->code = std::move(code);
    param = std::move(body);
  }
  std::string RelativeUrl() const override { return "/api/v1/register"; }
  std::string Method() const override { return "POST"; }
};

}  // namespace Vesk::API
