#pragma once
// GET "/api/v1/course_order": the account's course orders, paid or not.
// No body. Prices, `pay_status`, `pay_des`, `remark` and `created_at` are
// the server's to define; the client only shows them.

#include <string>
#include <tuple>
#include <vector>

#include "server/api/ServerApiRequest.h"
#include "server/api/ServerApiResponse.h"

namespace Vesk::API {

struct CourseOrderVo {
  int id = 0;
  std::string order_number;
  int source_price = 0;
  int deal_price = 0;
  std::string course;
  int grade = 0;
  int unit = 0;
  std::string remark;
  int app_user_id = 0;
  std::string head_md5;
  std::string phone;
  int pay_type = 0;
  int pay_status = 0;
  std::string pay_des;
  std::string created_at;
  static auto jsonFields() {
    return std::tuple{JsonField{"id", &CourseOrderVo::id},
                      JsonField{"order_number", &CourseOrderVo::order_number},
                      JsonField{"source_price", &CourseOrderVo::source_price},
                      JsonField{"deal_price", &CourseOrderVo::deal_price},
                      JsonField{"course", &CourseOrderVo::course},
                      JsonField{"grade", &CourseOrderVo::grade},
                      JsonField{"unit", &CourseOrderVo::unit},
                      JsonField{"remark", &CourseOrderVo::remark},
                      JsonField{"app_user_id", &CourseOrderVo::app_user_id},
                      JsonField{"head_md5", &CourseOrderVo::head_md5},
                      JsonField{"phone", &CourseOrderVo::phone},
                      JsonField{"pay_type", &CourseOrderVo::pay_type},
                      JsonField{"pay_status", &CourseOrderVo::pay_status},
                      JsonField{"pay_des", &CourseOrderVo::pay_des},
                      JsonField{"created_at", &CourseOrderVo::created_at}};
  }
};

struct GetCourseOrderResponse : ServerApiResponse {
  std::vector<CourseOrderVo> data;
  static auto jsonFields() {
    return std::tuple_cat(ServerApiResponse::jsonFields(),
                          std::tuple{JsonField{"data", &GetCourseOrderResponse::data}});
  }
};

class GetCourseOrderRequest : public ServerApiRequest<GetCourseOrderResponse> {
 public:
  GetCourseOrderRequest() = default;
  std::string RelativeUrl() const override { return "/api/v1/course_order"; }
  std::string Method() const override { return "GET"; }
};

}  // namespace Vesk::API
