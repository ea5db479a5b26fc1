#pragma once
// The common head of every reply of the server, and the reply codes the
// game names. A reply class adds its `data` field and lists it after the
// head's fields:
//
//   struct GetUserInfoResponse : ServerApiResponse {
//     UserDataVo data;
//     static auto jsonFields() {
//       return std::tuple_cat(ServerApiResponse::jsonFields(),
//                             std::tuple{JsonField{"data", &GetUserInfoResponse::data}});
//     }
//   };

#include <string>
#include <tuple>

#include "framework/utils/JsonField.h"

namespace Vesk::API {

enum class ServerApiResponseEnum : int {
  Success = 200,
  PhoneRegistered = 40002,
  SmsCodeExpiration = 40003,
  TokenAuthFail = 20001,
  TokenExpiration = 20002,
};

struct ServerApiResponse {
  int code = 0;
  std::string msg;

  bool isSuccessed() const { return code == static_cast<int>(ServerApiResponseEnum::Success); }
  bool isTokenInvalid() const {
    return code == static_cast<int>(ServerApiResponseEnum::TokenAuthFail) ||
           code == static_cast<int>(ServerApiResponseEnum::TokenExpiration);
  }

  static auto jsonFields() {
    return std::tuple{JsonField{"code", &ServerApiResponse::code}, JsonField{"msg", &ServerApiResponse::msg}};
  }
};

}  // namespace Vesk::API
