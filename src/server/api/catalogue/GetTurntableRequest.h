#pragma once
// GET "/api/v1/gift_turntable?number={number}": the prizes of one prize
// wheel. No body: GetTurntableParam has no fields and is never sent.

#include <string>
#include <tuple>
#include <vector>

#include "server/api/ServerApiRequest.h"
#include "server/api/ServerApiRequestParam.h"
#include "server/api/ServerApiResponse.h"

namespace Vesk::API {

struct GetTurntableParam : ServerApiRequestParamOf<GetTurntableParam> {
  static auto jsonFields() { return std::tuple{}; }
};

struct TurntableAwardVo {
  int gift_type = 0;
  int gift_id = 0;
  std::string gift_md5;
  std::string gift_name;
  int count = 0;
  int weights = 0;
  static auto jsonFields() {
    return std::tuple{JsonField{"gift_type", &TurntableAwardVo::gift_type},
                      JsonField{"gift_id", &TurntableAwardVo::gift_id},
                      JsonField{"gift_md5", &TurntableAwardVo::gift_md5},
                      JsonField{"gift_name", &TurntableAwardVo::gift_name},
                      JsonField{"count", &TurntableAwardVo::count},
                      JsonField{"weights", &TurntableAwardVo::weights}};
  }
};

struct GetTurntableResponseData {
  int count = 0;
  std::vector<TurntableAwardVo> data_list;
  static auto jsonFields() {
    return std::tuple{JsonField{"count", &GetTurntableResponseData::count},
                      JsonField{"data_list", &GetTurntableResponseData::data_list}};
  }
};

struct GetTurntableResponse : ServerApiResponse {
  GetTurntableResponseData data;
  static auto jsonFields() {
    return std::tuple_cat(ServerApiResponse::jsonFields(), std::tuple{JsonField{"data", &GetTurntableResponse::data}});
  }
};

class GetTurntableRequest : public ServerApiRequest<GetTurntableResponse> {
 public:
  explicit GetTurntableRequest(int number) : number(number) {}
  int number;
  std::string RelativeUrl() const override { return "/api/v1/gift_turntable?number=" + std::to_string(number); }
  std::string Method() const override { return "GET"; }
};

}  // namespace Vesk::API
