#pragma once
// POST "/api/v1/address": adds a postal address for gifts. The
// constructor takes the region first (region id, region address, detail
// address, contact name, phone number); the body lists the fields in the
// record's order. The reply has no data.

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "server/api/ServerApiRequest.h"
#include "server/api/ServerApiRequestParam.h"
#include "server/api/ServerApiResponse.h"

namespace Vesk::API {

struct CreateNewAddressRequestParam : ServerApiRequestParamOf<CreateNewAddressRequestParam> {
  std::optional<std::string> detail_address;
  std::optional<std::string> phone_number;
  std::optional<std::string> contact_name;
  int region_id = 0;
  std::optional<std::string> region_address;
  static auto jsonFields() {
    return std::tuple{JsonField{"detail_address", &CreateNewAddressRequestParam::detail_address},
                      JsonField{"phone_number", &CreateNewAddressRequestParam::phone_number},
                      JsonField{"contact_name", &CreateNewAddressRequestParam::contact_name},
                      JsonField{"region_id", &CreateNewAddressRequestParam::region_id},
                      JsonField{"region_address", &CreateNewAddressRequestParam::region_address}};
  }
};

struct CreateNewAddressResponse : ServerApiResponse {};

class CreateNewAddressRequest : public ServerApiRequest<CreateNewAddressResponse> {
 public:
  CreateNewAddressRequest(int region_id, std::optional<std::string> region_address,
                          std::optional<std::string> detail_address, std::optional<std::string> contact_name,
                          std::optional<std::string> phone_number) {
    auto body = std::make_shared<CreateNewAddressRequestParam>();
    body->detail_address = std::move(detail_address);
    body->phone_number = std::move(phone_number);
    body->contact_name = std::move(contact_name);
    body->region_id = region_id;
    body->region_address = std::move(region_address);
    param = std::move(body);
  }
  std::string RelativeUrl() const override { return "/api/v1/address"; }
  std::string Method() const override { return "POST"; }
};

}  // namespace Vesk::API
