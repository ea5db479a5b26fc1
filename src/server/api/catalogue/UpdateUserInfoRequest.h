#pragma once
// PUT "/api/v1/user/info": the whole profile form at once. Every key is
// sent; a text not given goes out as null. UpdateUserAvatar, -Grade,
// -Nickname and -School use the same URL with just the field they change.

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "server/api/ServerApiRequest.h"
#include "server/api/ServerApiRequestParam.h"
#include "server/api/ServerApiResponse.h"

namespace Vesk::API {

struct UpdateUserInfoRequestParam : ServerApiRequestParamOf<UpdateUserInfoRequestParam> {
  int sex = 0;
  std::optional<std::string> head_md5;
  std::optional<std::string> username;
  int region_id = 0;
  std::optional<std::string> school;
  int grade = 0;
  static auto jsonFields() {
    return std::tuple{JsonField{"sex", &UpdateUserInfoRequestParam::sex},
                      JsonField{"head_md5", &UpdateUserInfoRequestParam::head_md5},
                      JsonField{"username", &UpdateUserInfoRequestParam::username},
                      JsonField{"region_id", &UpdateUserInfoRequestParam::region_id},
                      JsonField{"school", &UpdateUserInfoRequestParam::school},
                      JsonField{"grade", &UpdateUserInfoRequestParam::grade}};
  }
};

struct UpdateUserInfoResponse : ServerApiResponse {};

class UpdateUserInfoRequest : public ServerApiRequest<UpdateUserInfoResponse> {
 public:
  UpdateUserInfoRequest(int sex, std::optional<std::string> head_md5, std::optional<std::string> username,
                        int region_id, std::optional<std::string> school, int grade) {
    auto body = std::make_shared<UpdateUserInfoRequestParam>();
    body->sex = sex;
    body->head_md5 = std::move(head_md5);
    body->username = std::move(username);
    body->region_id = region_id;
    body->school = std::move(school);
    body->grade = grade;
    param = std::move(body);
  }
  std::string RelativeUrl() const override { return "/api/v1/user/info"; }
  std::string Method() const override { return "PUT"; }
};

}  // namespace Vesk::API
