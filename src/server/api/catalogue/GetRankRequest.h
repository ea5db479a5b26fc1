#pragma once
// GET "/api/v1/statistics?grade={grade}&region_id={region_id}": the
// ranking of a grade in a region (region 0: the whole country), a plain
// list of numbers. No body. The constructor takes the region first, the
// query names the grade first.

#include <string>
#include <tuple>
#include <vector>

#include "server/api/ServerApiRequest.h"
#include "server/api/ServerApiResponse.h"

namespace Vesk::API {

struct GetRankResponse : ServerApiResponse {
  std::vector<int> data;
  static auto jsonFields() {
    return std::tuple_cat(ServerApiResponse::jsonFields(), std::tuple{JsonField{"data", &GetRankResponse::data}});
  }
};

class GetRankRequest : public ServerApiRequest<GetRankResponse> {
 public:
  GetRankRequest(int region_id, int grade) : region_id(region_id), grade(grade) {}
  int region_id;
  int grade;
  std::string RelativeUrl() const override {
    return "/api/v1/statistics?grade=" + std::to_string(grade) + "&region_id=" + std::to_string(region_id);
  }
  std::string Method() const override { return "GET"; }
};

}  // namespace Vesk::API
