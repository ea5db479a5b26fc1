#pragma once
// GET "/api/v1/address/{id}": one postal address. No body.

#include <string>
#include <tuple>

#include "server/api/ServerApiRequest.h"
#include "server/api/ServerApiResponse.h"
#include "server/api/catalogue/GetAllAddressesRequest.h"

namespace Vesk::API {

/// The same fields as an entry of the address list.
struct GetAddressResponseData : AddressVo {};

struct GetAddressResponse : ServerApiResponse {
  GetAddressResponseData data;
  static auto jsonFields() {
    return std::tuple_cat(ServerApiResponse::jsonFields(), std::tuple{JsonField{"data", &GetAddressResponse::data}});
  }
};

class GetAddressRequest : public ServerApiRequest<GetAddressResponse> {
 public:
  explicit GetAddressRequest(int id) : id(id) {}
  int id;
  std::string RelativeUrl() const override { return "/api/v1/address/" + std::to_string(id); }
  std::string Method() const override { return "GET"; }
};

}  // namespace Vesk::API
