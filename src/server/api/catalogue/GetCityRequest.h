#pragma once
// GET "/api/v1/region/city": the provinces and cities that addresses and
// the ranking refer to by `id` (`level` 1 is a province). No body:
// GetCityRequestParam has no fields and is never sent.

#include <string>
#include <tuple>
#include <vector>

#include "server/api/ServerApiRequest.h"
#include "server/api/ServerApiRequestParam.h"
#include "server/api/ServerApiResponse.h"

namespace Vesk::API {

struct GetCityRequestParam : ServerApiRequestParamOf<GetCityRequestParam> {
  static auto jsonFields() { return std::tuple{}; }
};

struct CityVo {
  int id = 0;
  std::string region;
  std::string city_code;
  int level = 0;
  int parent_id = 0;
  std::string parent_name;
  std::string mer_name;
  static auto jsonFields() {
    return std::tuple{JsonField{"id", &CityVo::id},
                      JsonField{"region", &CityVo::region},
                      JsonField{"city_code", &CityVo::city_code},
                      JsonField{"level", &CityVo::level},
                      JsonField{"parent_id", &CityVo::parent_id},
                      JsonField{"parent_name", &CityVo::parent_name},
                      JsonField{"mer_name", &CityVo::mer_name}};
  }
};

struct GetCityResponseData {
  std::vector<CityVo> data_list;
  static auto jsonFields() { return std::tuple{JsonField{"data_list", &GetCityResponseData::data_list}}; }
};

struct GetCityResponse : ServerApiResponse {
  GetCityResponseData data;
  static auto jsonFields() {
    return std::tuple_cat(ServerApiResponse::jsonFields(), std::tuple{JsonField{"data", &GetCityResponse::data}});
  }
};

class GetCityRequest : public ServerApiRequest<GetCityResponse> {
 public:
  GetCityRequest() = default;
  std::string RelativeUrl() const override { return "/api/v1/region/city"; }
  std::string Method() const override { return "GET"; }
};

}  // namespace Vesk::API
