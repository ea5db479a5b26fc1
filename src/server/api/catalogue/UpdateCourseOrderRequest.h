#pragma once
// POST "/api/v1/course_order": orders one unit of a grade. The reply's
// `order_id` is what the payment request (UpdatePayWithWX or
// UpdatePayWithAli) then sends.

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "server/api/ServerApiRequest.h"
#include "server/api/ServerApiRequestParam.h"
#include "server/api/ServerApiResponse.h"

namespace Vesk::API {

struct UpdateCourseOrderRequestParam : ServerApiRequestParamOf<UpdateCourseOrderRequestParam> {
  int grade = 0;
  int unit = 0;
  std::optional<std::string> remark;
  static auto jsonFields() {
    return std::tuple{JsonField{"grade", &UpdateCourseOrderRequestParam::grade},
                      JsonField{"unit", &UpdateCourseOrderRequestParam::unit},
                      JsonField{"remark", &UpdateCourseOrderRequestParam::remark}};
  }
};

struct UpdateCourseOrderResponseData {
  int order_id = 0;
  static auto jsonFields() { return std::tuple{JsonField{"order_id", &UpdateCourseOrderResponseData::order_id}}; }
};

struct UpdateCourseOrderResponse : ServerApiResponse {
  UpdateCourseOrderResponseData data;
  static auto jsonFields() {
    return std::tuple_cat(ServerApiResponse::jsonFields(),
                          std::tuple{JsonField{"data", &UpdateCourseOrderResponse::data}});
  }
};

class UpdateCourseOrderRequest : public ServerApiRequest<UpdateCourseOrderResponse> {
 public:
  UpdateCourseOrderRequest(int grade, int unit, std::optional<std::string> remark) {
    auto body = std::make_shared<UpdateCourseOrderRequestParam>();
    body->grade = grade;
    body->unit = unit;
    body->remark = std::move(remark);
    param = std::move(body);
  }
  std::string RelativeUrl() const override { return "/api/v1/course_order"; }
  std::string Method() const override { return "POST"; }
};

}  // namespace Vesk::API
