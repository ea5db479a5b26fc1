#pragma once
// POST "/common/sms/send": asks the server to send an SMS code to a phone.
// Sent before anyone is logged in, so it carries no Authorization header.
// `action` names what the code is for: 1 registration, 3 login by phone,
// 4 binding a phone number. The reply has no data.

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "server/api/ServerApiRequest.h"
#include "server/api/ServerApiRequestParam.h"
#include "server/api/ServerApiResponse.h"

namespace Vesk::API {

struct GetSmsCodeRequestParam : ServerApiRequestParamOf<GetSmsCodeRequestParam> {
  int action = 0;
  std::optional<std::string> phone;
  static auto jsonFields() {
    return std::tuple{JsonField{"action", &GetSmsCodeRequestParam::action},
                      JsonField{"phone", &GetSmsCodeRequestParam::phone}};
  }
};

struct GetSmsCodeResponse : ServerApiResponse {};

class GetSmsCodeRequest : public ServerApiRequest<GetSmsCodeResponse> {
 public:
  GetSmsCodeRequest(int action, std::optional<std::string> phone) {
    auto body = std::make_shared<GetSmsCodeRequestParam>();
    body->action = action;
    body->phone = std::move(phone);
    param = std::move(body);
  }
  std::string RelativeUrl() const override { return "/common/sms/send"; }
  std::string Method() const override { return "POST"; }
  std::optional<HeaderList> Headers() const override { return std::nullopt; }
};

}  // namespace Vesk::API
