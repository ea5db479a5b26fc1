#pragma once
// POST "/api/v1/gift_winning": draws a gift for a unit of a grade.

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "server/api/ServerApiRequest.h"
#include "server/api/ServerApiRequestParam.h"
#include "server/api/ServerApiResponse.h"

namespace Vesk::API {

struct GetRandomGiftRequestParam : ServerApiRequestParamOf<GetRandomGiftRequestParam> {
  int grade = 0;
  int unit = 0;
  std::optional<std::string> course;
  static auto jsonFields() {
    return std::tuple{JsonField{"grade", &GetRandomGiftRequestParam::grade},
                      JsonField{"unit", &GetRandomGiftRequestParam::unit},
                      JsonField{"course", &GetRandomGiftRequestParam::course}};
  }
};

struct GetRandomGiftResponseData {
  int id = 0;
  std::string name;
  std::string md5;
  static auto jsonFields() {
    return std::tuple{JsonField{"id", &GetRandomGiftResponseData::id},
                      JsonField{"name", &GetRandomGiftResponseData::name},
                      JsonField{"md5", &GetRandomGiftResponseData::md5}};
  }
};

struct GetRandomGiftResponse : ServerApiResponse {
  GetRandomGiftResponseData data;
  static auto jsonFields() {
    return std::tuple_cat(ServerApiResponse::jsonFields(), std::tuple{JsonField{"data", &GetRandomGiftResponse::data}});
  }
};

class GetRandomGiftRequest : public ServerApiRequest<GetRandomGiftResponse> {
 public:
  GetRandomGiftRequest(int grade, int unit, std::optional<std::string> course) {
    auto body = std::make_shared<GetRandomGiftRequestParam>();
    body->grade = grade;
    body->unit = unit;
    body->course = std::move(course);
    param = std::move(body);
  }
  std::string RelativeUrl() const override { return "/api/v1/gift_winning"; }
  std::string Method() const override { return "POST"; }
};

}  // namespace Vesk::API
