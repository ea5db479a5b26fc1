#pragma once
// POST "/api/v1/gift_confirm": claims a gift (the gift claim screen sends
// `course` "商城兑换"); on success the screen sends RecieveMyGifts with the
// default address. The reply has no data.

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "server/api/ServerApiRequest.h"
#include "server/api/ServerApiRequestParam.h"
#include "server/api/ServerApiResponse.h"

namespace Vesk::API {

struct ConfirmGiftRequestParam : ServerApiRequestParamOf<ConfirmGiftRequestParam> {
  int grade = 0;
  int unit = 0;
  std::optional<std::string> course;
  int gift_id = 0;
  std::optional<std::string> gift_name;
  std::optional<std::string> gift_md5;
  static auto jsonFields() {
    return std::tuple{JsonField{"grade", &ConfirmGiftRequestParam::grade},
                      JsonField{"unit", &ConfirmGiftRequestParam::unit},
                      JsonField{"course", &ConfirmGiftRequestParam::course},
                      JsonField{"gift_id", &ConfirmGiftRequestParam::gift_id},
                      JsonField{"gift_name", &ConfirmGiftRequestParam::gift_name},
                      JsonField{"gift_md5", &ConfirmGiftRequestParam::gift_md5}};
  }
};

struct ConfirmGiftResponse : ServerApiResponse {};

class ConfirmGiftRequest : public ServerApiRequest<ConfirmGiftResponse> {
 public:
  ConfirmGiftRequest(int grade, int unit, std::optional<std::string> course, int gift_id,
                     std::optional<std::string> gift_name, std::optional<std::string> gift_md5) {
    auto body = std::make_shared<ConfirmGiftRequestParam>();
    body->grade = grade;
    body->unit = unit;
    body->course = std::move(course);
    body->gift_id = gift_id;
    body->gift_name = std::move(gift_name);
    body->gift_md5 = std::move(gift_md5);
    param = std::move(body);
  }
  std::string RelativeUrl() const override { return "/api/v1/gift_confirm"; }
  std::string Method() const override { return "POST"; }
};

}  // namespace Vesk::API
