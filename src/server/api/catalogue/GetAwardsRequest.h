#pragma once
// GET "/api/v1/region/city", read as awards: the same URL as GetCity, its
// entries read into AwardVo records with the region records' fields.
// Nothing in the game builds it. No body: GetAwardsParam has no fields
// and is never sent.

#include <string>
#include <tuple>
#include <vector>

#include "server/api/ServerApiRequest.h"
#include "server/api/ServerApiRequestParam.h"
#include "server/api/ServerApiResponse.h"
#include "server/api/catalogue/GetCityRequest.h"

namespace Vesk::API {

struct GetAwardsParam : ServerApiRequestParamOf<GetAwardsParam> {
  static auto jsonFields() { return std::tuple{}; }
};

/// The fields of a region record.
struct AwardVo : CityVo {};

struct GetAwardsResponseData {
  std::vector<AwardVo> data_list;
  static auto jsonFields() { return std::tuple{JsonField{"data_list", &GetAwardsResponseData::data_list}}; }
};

struct GetAwardsResponse : ServerApiResponse {
  GetAwardsResponseData data;
  static auto jsonFields() {
    return std::tuple_cat(ServerApiResponse::jsonFields(), std::tuple{JsonField{"data", &GetAwardsResponse::data}});
  }
};

class GetAwardsRequest : public ServerApiRequest<GetAwardsResponse> {
 public:
  GetAwardsRequest() = default;
  std::string RelativeUrl() const override { return "/api/v1/region/city"; }
  std::string Method() const override { return "GET"; }
};

}  // namespace Vesk::API
