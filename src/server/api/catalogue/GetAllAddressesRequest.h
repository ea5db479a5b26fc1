#pragma once
// GET "/api/v1/address": every postal address of the account, the default
// one marked. No body.

#include <string>
#include <tuple>
#include <vector>

#include "server/api/ServerApiRequest.h"
#include "server/api/ServerApiResponse.h"

namespace Vesk::API {

struct AddressVo {
  int id = 0;
  std::string detail_address;
  std::string phone_number;
  std::string contact_name;
  int region_id = 0;
  std::string region_address;
  bool is_default = false;
  static auto jsonFields() {
    return std::tuple{JsonField{"id", &AddressVo::id},
                      JsonField{"detail_address", &AddressVo::detail_address},
                      JsonField{"phone_number", &AddressVo::phone_number},
                      JsonField{"contact_name", &AddressVo::contact_name},
                      JsonField{"region_id", &AddressVo::region_id},
                      JsonField{"region_address", &AddressVo::region_address},
                      JsonField{"is_default", &AddressVo::is_default}};
  }
};

struct GetAllAddressesResponseData {
  std::vector<AddressVo> data_list;
  static auto jsonFields() { return std::tuple{JsonField{"data_list", &GetAllAddressesResponseData::data_list}}; }
};

struct GetAllAddressesResponse : ServerApiResponse {
  GetAllAddressesResponseData data;
  static auto jsonFields() {
    return std::tuple_cat(ServerApiResponse::jsonFields(),
                          std::tuple{JsonField{"data", &GetAllAddressesResponse::data}});
  }
};

class GetAllAddressesRequest : public ServerApiRequest<GetAllAddressesResponse> {
 public:
  GetAllAddressesRequest() = default;
  std::string RelativeUrl() const override { return "/api/v1/address"; }
  std::string Method() const override { return "GET"; }
};

}  // namespace Vesk::API
