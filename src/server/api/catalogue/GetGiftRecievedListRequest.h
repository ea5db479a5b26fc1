#pragma once
// GET "/api/v1/gift_receive": the gifts already sent, one record per
// shipment with its address and gifts. No body. The reply's data record
// is GetGiftRecievedListData (no "Response" in its name).

#include <string>
#include <tuple>
#include <vector>

#include "server/api/ServerApiRequest.h"
#include "server/api/ServerApiResponse.h"
#include "server/api/catalogue/GetMyGiftsRequest.h"

namespace Vesk::API {

struct GiftRecievedVo {
  int address_id = 0;
  std::string detail_address;
  std::string contact_name;
  std::string phone_number;
  std::string remark;
  int gift_count = 0;
  std::vector<MyGiftVo> collection_gift;
  static auto jsonFields() {
    return std::tuple{JsonField{"address_id", &GiftRecievedVo::address_id},
                      JsonField{"detail_address", &GiftRecievedVo::detail_address},
                      JsonField{"contact_name", &GiftRecievedVo::contact_name},
                      JsonField{"phone_number", &GiftRecievedVo::phone_number},
                      JsonField{"remark", &GiftRecievedVo::remark},
                      JsonField{"gift_count", &GiftRecievedVo::gift_count},
                      JsonField{"collection_gift", &GiftRecievedVo::collection_gift}};
  }
};

struct GetGiftRecievedListData {
  std::vector<GiftRecievedVo> data_list;
  int count = 0;
  static auto jsonFields() {
    return std::tuple{JsonField{"data_list", &GetGiftRecievedListData::data_list},
                      JsonField{"count", &GetGiftRecievedListData::count}};
  }
};

struct GetGiftRecievedListResponse : ServerApiResponse {
  GetGiftRecievedListData data;
  static auto jsonFields() {
    return std::tuple_cat(ServerApiResponse::jsonFields(),
                          std::tuple{JsonField{"data", &GetGiftRecievedListResponse::data}});
  }
};

class GetGiftRecievedListRequest : public ServerApiRequest<GetGiftRecievedListResponse> {
 public:
  GetGiftRecievedListRequest() = default;
  std::string RelativeUrl() const override { return "/api/v1/gift_receive"; }
  std::string Method() const override { return "GET"; }
};

}  // namespace Vesk::API
