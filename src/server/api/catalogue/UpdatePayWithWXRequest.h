#pragma once
// POST "/api/v1/pay/order" with `pay_type` 1: pays an order through the
// messaging app's payment. The reply's seven texts are what the host's
// payment call takes. Alipay (UpdatePayWithAli) shares the URL with
// `pay_type` 2.

#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "server/api/ServerApiRequest.h"
#include "server/api/ServerApiRequestParam.h"
#include "server/api/ServerApiResponse.h"

namespace Vesk::API {

struct UpdatePayWithWXRequestParam : ServerApiRequestParamOf<UpdatePayWithWXRequestParam> {
  int pay_type = 0;
  int order_id = 0;
  static auto jsonFields() {
    return std::tuple{JsonField{"pay_type", &UpdatePayWithWXRequestParam::pay_type},
                      JsonField{"order_id", &UpdatePayWithWXRequestParam::order_id}};
  }
};

struct UpdatePayWithWXResponseData {
  std::string appid;
  std::string noncestr;
  std::string package;
  std::string partnerid;
  std::string paySign;
  std::string prepayid;
  std::string timestamp;
  static auto jsonFields() {
    return std::tuple{JsonField{"appid", &UpdatePayWithWXResponseData::appid},
                      JsonField{"noncestr", &UpdatePayWithWXResponseData::noncestr},
                      JsonField{"package", &UpdatePayWithWXResponseData::package},
                      JsonField{"partnerid", &UpdatePayWithWXResponseData::partnerid},
                      JsonField{"paySign", &UpdatePayWithWXResponseData::paySign},
                      JsonField{"prepayid", &UpdatePayWithWXResponseData::prepayid},
                      JsonField{"timestamp", &UpdatePayWithWXResponseData::timestamp}};
  }
};

struct UpdatePayWithWXResponse : ServerApiResponse {
  UpdatePayWithWXResponseData data;
  static auto jsonFields() {
    return std::tuple_cat(ServerApiResponse::jsonFields(),
                          std::tuple{JsonField{"data", &UpdatePayWithWXResponse::data}});
  }
};

class UpdatePayWithWXRequest : public ServerApiRequest<UpdatePayWithWXResponse> {
 public:
  explicit UpdatePayWithWXRequest(int order_id) {
    auto body = std::make_shared<UpdatePayWithWXRequestParam>();
    body->pay_type = 1;
    body->order_id = order_id;
    param = std::move(body);
  }
  std::string RelativeUrl() const override { return "/api/v1/pay/order"; }
  std::string Method() const override { return "POST"; }
};

}  // namespace Vesk::API
