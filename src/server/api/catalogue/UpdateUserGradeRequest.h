#pragma once
// PUT "/api/v1/user/info" with the single key "grade": the child's school
// year. The body holds that key alone, so the update changes that field and
// no other. The reply has no data.

#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "server/api/ServerApiRequest.h"
#include "server/api/ServerApiRequestParam.h"
#include "server/api/ServerApiResponse.h"

namespace Vesk::API {

struct UpdateUserGradeRequestParam : ServerApiRequestParamOf<UpdateUserGradeRequestParam> {
  int grade = 0;
  static auto jsonFields() { return std::tuple{JsonField{"grade", &UpdateUserGradeRequestParam::grade}}; }
};

struct UpdateUserGradeResponse : ServerApiResponse {};

class UpdateUserGradeRequest : public ServerApiRequest<UpdateUserGradeResponse> {
 public:
  explicit UpdateUserGradeRequest(int grade) {
    auto body = std::make_shared<UpdateUserGradeRequestParam>();
    body->grade = grade;
    param = std::move(body);
  }
  std::string RelativeUrl() const override { return "/api/v1/user/info"; }
  std::string Method() const override { return "PUT"; }
};

}  // namespace Vesk::API
