#pragma once
// GET "/api/v1/rank_setting": the ranking's titles with the stars each
// takes, as a list. No body.

#include <string>
#include <tuple>
#include <vector>

#include "server/api/ServerApiRequest.h"
#include "server/api/ServerApiResponse.h"

namespace Vesk::API {

struct GetRankSettingResponseData {
  std::string rank_name;
  int star = 0;
  static auto jsonFields() {
    return std::tuple{JsonField{"rank_name", &GetRankSettingResponseData::rank_name},
                      JsonField{"star", &GetRankSettingResponseData::star}};
  }
};

struct GetRankSettingResponse : ServerApiResponse {
  std::vector<GetRankSettingResponseData> data;
  static auto jsonFields() {
    return std::tuple_cat(ServerApiResponse::jsonFields(),
                          std::tuple{JsonField{"data", &GetRankSettingResponse::data}});
  }
};

class GetRankSettingRequest : public ServerApiRequest<GetRankSettingResponse> {
 public:
  GetRankSettingRequest() = default;
  std::string RelativeUrl() const override { return "/api/v1/rank_setting"; }
  std::string Method() const override { return "GET"; }
};

}  // namespace Vesk::API
