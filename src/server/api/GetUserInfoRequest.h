#pragma once
// GET "/api/v1/user/info" with the bearer header and no body: the record
// of the logged-in child. The reply's data is the user record itself
// (GetUserInfoResponseData names the same record).

#include <string>
#include <tuple>

#include "server/api/ServerApiRequest.h"
#include "server/api/ServerApiResponse.h"
#include "server/api/UserDataVo.h"

namespace Vesk::API {

using GetUserInfoResponseData = UserDataVo;

/// The body record of the user-info request: it has no fields and is never sent.
struct GetUserInfoRequestParam : ServerApiRequestParamOf<GetUserInfoRequestParam> {
  static auto jsonFields() { return std::tuple{}; }
};

struct GetUserInfoResponse : ServerApiResponse {
  GetUserInfoResponseData data;
  static auto jsonFields() {
    return std::tuple_cat(ServerApiResponse::jsonFields(),
                          std::tuple{JsonField{"data", &GetUserInfoResponse::data}});
  }
};

class GetUserInfoRequest : public ServerApiRequest<GetUserInfoResponse> {
 public:
  GetUserInfoRequest() = default;
  std::string RelativeUrl() const override { return "/api/v1/user/info"; }
  std::string Method() const override { return "GET"; }
};

}  // namespace Vesk::API
