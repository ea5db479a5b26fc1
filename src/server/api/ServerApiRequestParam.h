#pragma once
// The base of every request body. A body record lists its fields
// (jsonFields(), in declaration order; texts that may be unset are
// std::optional and written as null while unset) and derives from
// ServerApiRequestParamOf<itself>, which writes it:
//
//   struct GetSmsCodeRequestParam : ServerApiRequestParamOf<GetSmsCodeRequestParam> {
//     std::optional<std::string> phone;
//     int type = 0;
//     static auto jsonFields() { return std::tuple{JsonField{"phone", &GetSmsCodeRequestParam::phone},
//                                                  JsonField{"type", &GetSmsCodeRequestParam::type}}; }
//   };

#include <string>

#include "framework/utils/JsonDataExtension.h"

namespace Vesk::API {

class ServerApiRequestParam {
 public:
  virtual ~ServerApiRequestParam() = default;
  virtual std::string JsonTransferString() const = 0;   // the body's JSON text
};

template <class Derived>
class ServerApiRequestParamOf : public ServerApiRequestParam {
 public:
  std::string JsonTransferString() const override {
    return JsonDataExtension::JsonTransferString(static_cast<const Derived&>(*this));
  }
};

}  // namespace Vesk::API
