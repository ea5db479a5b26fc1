#pragma once
// PUT "/api/v1/address/{id}": replaces a postal address. The constructor
// takes the address id, then the same five values as a new address's
// (region id first). The reply has no data.

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "server/api/ServerApiRequest.h"
#include "server/api/ServerApiRequestParam.h"
#include "server/api/ServerApiResponse.h"
#include "server/api/catalogue/CreateNewAddressRequest.h"

namespace Vesk::API {

/// The same fields, in the same order, as a new address's body.
struct EditAddressRequestParam : CreateNewAddressRequestParam {};

struct EditAddressResponse : ServerApiResponse {};

class EditAddressRequest : public ServerApiRequest<EditAddressResponse> {
 public:
  EditAddressRequest(int id, int region_id, std::optional<std::string> region_address,
                     std::optional<std::string> detail_address, std::optional<std::string> contact_name,
                     std::optional<std::string> phone_number)
      : id(id) {
    auto body = std::make_shared<EditAddressRequestParam>();
    body->detail_address = std::move(detail_address);
    body->phone_number = std::move(phone_number);
    body->contact_name = std::move(contact_name);
    body->region_id = region_id;
    body->region_address = std::move(region_address);
    param = std::move(body);
  }
  int id;
  std::string RelativeUrl() const override { return "/api/v1/address/" + std::to_string(id); }
  std::string Method() const override { return "PUT"; }
};

}  // namespace Vesk::API
