#pragma once
// GET "/api/v1/course_price": the course units on sale with their prices,
// one record per unit. No body.

#include <string>
#include <tuple>
#include <vector>

#include "server/api/ServerApiRequest.h"
#include "server/api/ServerApiResponse.h"

namespace Vesk::API {

struct SKUVo {
  int id = 0;
  int source_price = 0;
  int activity_price = 0;
  std::string course;
  int grade = 0;
  int unit = 0;
  std::string remark;
  bool is_enable = false;
  static auto jsonFields() {
    return std::tuple{JsonField{"id", &SKUVo::id},
                      JsonField{"source_price", &SKUVo::source_price},
                      JsonField{"activity_price", &SKUVo::activity_price},
                      JsonField{"course", &SKUVo::course},
                      JsonField{"grade", &SKUVo::grade},
                      JsonField{"unit", &SKUVo::unit},
                      JsonField{"remark", &SKUVo::remark},
                      JsonField{"is_enable", &SKUVo::is_enable}};
  }
};

struct GetCourseSKUResponse : ServerApiResponse {
  std::vector<SKUVo> data;
  static auto jsonFields() {
    return std::tuple_cat(ServerApiResponse::jsonFields(), std::tuple{JsonField{"data", &GetCourseSKUResponse::data}});
  }
};

class GetCourseSKURequest : public ServerApiRequest<GetCourseSKUResponse> {
 public:
  GetCourseSKURequest() = default;
  std::string RelativeUrl() const override { return "/api/v1/course_price"; }
  std::string Method() const override { return "GET"; }
};

}  // namespace Vesk::API
