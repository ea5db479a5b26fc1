#pragma once
// POST "/api/v1/pay/order" with `pay_type` 2: pays an order through
// Alipay. The reply's `orderString` is what the host's payment call takes.
// The messaging app's payment (UpdatePayWithWX) shares the URL with
// `pay_type` 1.

#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "server/api/ServerApiRequest.h"
#include "server/api/ServerApiRequestParam.h"
#include "server/api/ServerApiResponse.h"

namespace Vesk::API {

struct UpdatePayWithAliRequestParam : ServerApiRequestParamOf<UpdatePayWithAliRequestParam> {
  int pay_type = 0;
  int order_id = 0;
  static auto jsonFields() {
    return std::tuple{JsonField{"pay_type", &UpdatePayWithAliRequestParam::pay_type},
                      JsonField{"order_id", &UpdatePayWithAliRequestParam::order_id}};
  }
};

struct UpdatePayWithAliResponseData {
  std::string orderString;
  static auto jsonFields() {
    return std::tuple{JsonField{"orderString", &UpdatePayWithAliResponseData::orderString}};
  }
};

struct UpdatePayWithAliResponse : ServerApiResponse {
  UpdatePayWithAliResponseData data;
  static auto jsonFields() {
    return std::tuple_cat(ServerApiResponse::jsonFields(),
                          std::tuple{JsonField{"data", &UpdatePayWithAliResponse::data}});
  }
};

class UpdatePayWithAliRequest : public ServerApiRequest<UpdatePayWithAliResponse> {
 public:
  explicit UpdatePayWithAliRequest(int order_id) {
    auto body = std::make_shared<UpdatePayWithAliRequestParam>();
    body->pay_type = 2;
    body->order_id = order_id;
    param = std::move(body);
  }
  std::string RelativeUrl() const override { return "/api/v1/pay/order"; }
  std::string Method() const override { return "POST"; }
};

}  // namespace Vesk::API
