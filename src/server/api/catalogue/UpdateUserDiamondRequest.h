#pragma once
// PUT "/api/v1/user/diamond_gold": adds coins and diamonds to the account
// (negative amounts take them away); the reply's data holds the new
// totals. The constructor takes gold first, the body lists diamond first.
// A lost or timed-out attempt is never retried: the server may have
// applied it, and a second attempt would add the amounts twice. A 401 is
// still resent after the token refresh, as nothing was applied then. Sent
// through UpdateUserDiamondQueue, one at a time.

#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "server/api/ServerApiRequest.h"
#include "server/api/ServerApiRequestParam.h"
#include "server/api/ServerApiResponse.h"

namespace Vesk::API {

struct UpdateUserDiamondRequestParam : ServerApiRequestParamOf<UpdateUserDiamondRequestParam> {
  int diamond = 0;
  int gold = 0;
  static auto jsonFields() {
    return std::tuple{JsonField{"diamond", &UpdateUserDiamondRequestParam::diamond},
                      JsonField{"gold", &UpdateUserDiamondRequestParam::gold}};
  }
};

struct GetUserDiamondResponseData {
  int gold = 0;
  int diamond = 0;
  static auto jsonFields() {
    return std::tuple{JsonField{"gold", &GetUserDiamondResponseData::gold},
                      JsonField{"diamond", &GetUserDiamondResponseData::diamond}};
  }
};

struct UpdateUserDiamondResponse : ServerApiResponse {
  GetUserDiamondResponseData data;
  static auto jsonFields() {
    return std::tuple_cat(ServerApiResponse::jsonFields(),
                          std::tuple{JsonField{"data", &UpdateUserDiamondResponse::data}});
  }
};

class UpdateUserDiamondRequest : public ServerApiRequest<UpdateUserDiamondResponse> {
 public:
  UpdateUserDiamondRequest(int gold, int diamond) {
    auto body = std::make_shared<UpdateUserDiamondRequestParam>();
    body->diamond = diamond;
    body->gold = gold;
    param = std::move(body);
  }
  std::string RelativeUrl() const override { return "/api/v1/user/diamond_gold"; }
  std::string Method() const override { return "PUT"; }
  int ReconnectType() const override { return 0; }
};

}  // namespace Vesk::API
