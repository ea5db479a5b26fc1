#pragma once
// PUT "/api/v1/address/{id}/default": makes a postal address the default
// one, where won gifts go. The address is in the URL, so there is no body
// (and no Content-Length); the reply has no data.

#include <string>

#include "server/api/ServerApiRequest.h"
#include "server/api/ServerApiResponse.h"

namespace Vesk::API {

struct SetDefaultAddressResponse : ServerApiResponse {};

class SetDefaultAddressRequest : public ServerApiRequest<SetDefaultAddressResponse> {
 public:
  explicit SetDefaultAddressRequest(int id) : id(id) {}
  int id;
  std::string RelativeUrl() const override { return "/api/v1/address/" + std::to_string(id) + "/default"; }
  std::string Method() const override { return "PUT"; }
};

}  // namespace Vesk::API
