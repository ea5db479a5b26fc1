#pragma once
// GET "/api/v1/gift_collection": the gifts the child has won and not yet
// had sent, with their counts. No body. A gift's picture is at
// AppConfig::GIFT_ICON_ROOT_PATH() followed by its `gift_md5`.

#include <string>
#include <tuple>
#include <vector>

#include "server/api/ServerApiRequest.h"
#include "server/api/ServerApiResponse.h"

namespace Vesk::API {

struct MyGiftVo {
  int gift_id = 0;
  int gift_count = 0;
  std::string gift_name;
  std::string gift_md5;
  static auto jsonFields() {
    return std::tuple{JsonField{"gift_id", &MyGiftVo::gift_id}, JsonField{"gift_count", &MyGiftVo::gift_count},
                      JsonField{"gift_name", &MyGiftVo::gift_name}, JsonField{"gift_md5", &MyGiftVo::gift_md5}};
  }
};

struct GetMyGiftsResponseData {
  std::vector<MyGiftVo> data_list;
  static auto jsonFields() { return std::tuple{JsonField{"data_list", &GetMyGiftsResponseData::data_list}}; }
};

struct GetMyGiftsResponse : ServerApiResponse {
  GetMyGiftsResponseData data;
  static auto jsonFields() {
    return std::tuple_cat(ServerApiResponse::jsonFields(), std::tuple{JsonField{"data", &GetMyGiftsResponse::data}});
  }
};

class GetMyGiftsRequest : public ServerApiRequest<GetMyGiftsResponse> {
 public:
  GetMyGiftsRequest() = default;
  std::string RelativeUrl() const override { return "/api/v1/gift_collection"; }
  std::string Method() const override { return "GET"; }
};

}  // namespace Vesk::API
