#pragma once
// DELETE "/api/v1/address/{id}": removes a postal address. No body (and so
// no Content-Length); the reply has no data.

#include <string>

#include "server/api/ServerApiRequest.h"
#include "server/api/ServerApiResponse.h"

namespace Vesk::API {

struct DeleteAddressResponse : ServerApiResponse {};

class DeleteAddressRequest : public ServerApiRequest<DeleteAddressResponse> {
 public:
  explicit DeleteAddressRequest(int id) : id(id) {}
  int id;
  std::string RelativeUrl() const override { return "/api/v1/address/" + std::to_string(id); }
  std::string Method() const override { return "DELETE"; }
};

}  // namespace Vesk::API
