#pragma once
// PUT "/api/v1/user/info" with the single key "school": the child's school.
// The body holds that key alone, so the update changes that field and no
// other. The reply has no data.

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "server/api/ServerApiRequest.h"
#include "server/api/ServerApiRequestParam.h"
#include "server/api/ServerApiResponse.h"

namespace Vesk::API {

struct UpdateUserSchoolRequestParam : ServerApiRequestParamOf<UpdateUserSchoolRequestParam> {
  std::optional<std::string> school;
  static auto jsonFields() { return std::tuple{JsonField{"school", &UpdateUserSchoolRequestParam::school}}; }
};

struct UpdateUserSchoolResponse : ServerApiResponse {};

class UpdateUserSchoolRequest : public ServerApiRequest<UpdateUserSchoolResponse> {
 public:
  explicit UpdateUserSchoolRequest(std::optional<std::string> school) {
    auto body = std::make_shared<UpdateUserSchoolRequestParam>();
    body->school = std::move(school);
    param = std::move(body);
  }
  std::string RelativeUrl() const override { return "/api/v1/user/info"; }
  std::string Method() const override { return "PUT"; }
};

}  // namespace Vesk::API
