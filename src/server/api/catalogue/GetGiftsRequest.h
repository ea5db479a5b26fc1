#pragma once
// GET "/api/v1/gift_unit?grade={grade}&unit={unit}": the gifts a child can
// win in one unit of a grade. No body. A gift's picture is at
// AppConfig::GIFT_ICON_ROOT_PATH() followed by its `md5`.

#include <string>
#include <tuple>
#include <vector>

#include "server/api/ServerApiRequest.h"
#include "server/api/ServerApiResponse.h"

namespace Vesk::API {

struct GiftVo {
  int id = 0;
  std::string name;
  std::string md5;
  int cost_price = 0;
  static auto jsonFields() {
    return std::tuple{JsonField{"id", &GiftVo::id}, JsonField{"name", &GiftVo::name}, JsonField{"md5", &GiftVo::md5},
                      JsonField{"cost_price", &GiftVo::cost_price}};
  }
};

struct GetGiftsResponseData {
  std::vector<GiftVo> data_list;
  int count = 0;
  static auto jsonFields() {
    return std::tuple{JsonField{"data_list", &GetGiftsResponseData::data_list},
                      JsonField{"count", &GetGiftsResponseData::count}};
  }
};

struct GetGiftsResponse : ServerApiResponse {
  GetGiftsResponseData data;
  static auto jsonFields() {
    return std::tuple_cat(ServerApiResponse::jsonFields(), std::tuple{JsonField{"data", &GetGiftsResponse::data}});
  }
};

class GetGiftsRequest : public ServerApiRequest<GetGiftsResponse> {
 public:
  GetGiftsRequest(int grade, int unit) : grade(grade), unit(unit) {}
  int grade;
  int unit;
  std::string RelativeUrl() const override {
    return "/api/v1/gift_unit?grade=" + std::to_string(grade) + "&unit=" + std::to_string(unit);
  }
  std::string Method() const override { return "GET"; }
};

}  // namespace Vesk::API
