#pragma once
// PUT "/api/v1/user/info" with the single key "head_md5": the child's new
// portrait. The body holds that key alone, so the update changes that field
// and no other. The reply has no data.

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "server/api/ServerApiRequest.h"
#include "server/api/ServerApiRequestParam.h"
#include "server/api/ServerApiResponse.h"

namespace Vesk::API {

struct UpdateUserAvatarRequestParam : ServerApiRequestParamOf<UpdateUserAvatarRequestParam> {
  std::optional<std::string> head_md5;
  static auto jsonFields() { return std::tuple{JsonField{"head_md5", &UpdateUserAvatarRequestParam::head_md5}}; }
};

struct UpdateUserAvatarResponse : ServerApiResponse {};

class UpdateUserAvatarRequest : public ServerApiRequest<UpdateUserAvatarResponse> {
 public:
  explicit UpdateUserAvatarRequest(std::optional<std::string> head_md5) {
    auto body = std::make_shared<UpdateUserAvatarRequestParam>();
    body->head_md5 = std::move(head_md5);
    param = std::move(body);
  }
  std::string RelativeUrl() const override { return "/api/v1/user/info"; }
  std::string Method() const override { return "PUT"; }
};

}  // namespace Vesk::API
