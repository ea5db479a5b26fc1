#pragma once
// PUT "/api/v1/user/info" with the single key "username": the child's new
// name. The body holds that key alone, so the update changes that field and
// no other. The reply has no data.

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "server/api/ServerApiRequest.h"
#include "server/api/ServerApiRequestParam.h"
#include "server/api/ServerApiResponse.h"

namespace Vesk::API {

struct UpdateUserNicknameRequestParam : ServerApiRequestParamOf<UpdateUserNicknameRequestParam> {
  std::optional<std::string> username;
  static auto jsonFields() { return std::tuple{JsonField{"username", &UpdateUserNicknameRequestParam::username}}; }
};

struct UpdateUserNicknameResponse : ServerApiResponse {};

class UpdateUserNicknameRequest : public ServerApiRequest<UpdateUserNicknameResponse> {
 public:
  explicit UpdateUserNicknameRequest(std::optional<std::string> username) {
    auto body = std::make_shared<UpdateUserNicknameRequestParam>();
    body->username = std::move(username);
    param = std::move(body);
  }
  std::string RelativeUrl() const override { return "/api/v1/user/info"; }
  std::string Method() const override { return "PUT"; }
};

}  // namespace Vesk::API
