#pragma once
// POST "/api/v1/user/bind_wx": binds the messaging app (its authorisation
// code) to the logged-in account. The reply has no data.

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "server/api/ServerApiRequest.h"
#include "server/api/ServerApiRequestParam.h"
#include "server/api/ServerApiResponse.h"

namespace Vesk::API {

struct BindWXRequestParam : ServerApiRequestParamOf<BindWXRequestParam> {
  std::optional<std::string> code;   // the authorisation code
  static auto jsonFields() { return std::tuple{JsonField{"code", &BindWXRequestParam::code}}; }
};

struct BindWXResponse : ServerApiResponse {};

class BindWXRequest : public ServerApiRequest<BindWXResponse> {
 public:
  explicit BindWXRequest(std::optional<std::string> code) {
    auto body = std::make_shared<BindWXRequestParam>();
    body->code = std::move(code);
    param = std::move(body);
  }
  std::string RelativeUrl() const override { return "/api/v1/user/bind_wx"; }
  std::string Method() const override { return "POST"; }
};

}  // namespace Vesk::API
