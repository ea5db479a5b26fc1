#pragma once
// POST "/api/v1/gift_receive": has the claimed gifts sent to an address.
// The same URL read with GET is the list of gifts sent
// (GetGiftRecievedList). The reply has no data.

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "server/api/ServerApiRequest.h"
#include "server/api/ServerApiRequestParam.h"
#include "server/api/ServerApiResponse.h"

namespace Vesk::API {

struct RecieveMyGiftsRequestParam : ServerApiRequestParamOf<RecieveMyGiftsRequestParam> {
  int address_id = 0;
  std::optional<std::string> detail_address;
  std::optional<std::string> contact_name;
  std::optional<std::string> phone_number;
  static auto jsonFields() {
    return std::tuple{JsonField{"address_id", &RecieveMyGiftsRequestParam::address_id},
                      JsonField{"detail_address", &RecieveMyGiftsRequestParam::detail_address},
                      JsonField{"contact_name", &RecieveMyGiftsRequestParam::contact_name},
                      JsonField{"phone_number", &RecieveMyGiftsRequestParam::phone_number}};
  }
};

struct RecieveMyGiftsResponse : ServerApiResponse {};

class RecieveMyGiftsRequest : public ServerApiRequest<RecieveMyGiftsResponse> {
 public:
  RecieveMyGiftsRequest(int address_id, std::optional<std::string> detail_address,
                        std::optional<std::string> contact_name, std::optional<std::string> phone_number) {
    auto body = std::make_shared<RecieveMyGiftsRequestParam>();
    body->address_id = address_id;
    body->detail_address = std::move(detail_address);
    body->contact_name = std::move(contact_name);
    body->phone_number = std::move(phone_number);
    param = std::move(body);
  }
  std::string RelativeUrl() const override { return "/api/v1/gift_receive"; }
  std::string Method() const override { return "POST"; }
};

}  // namespace Vesk::API
