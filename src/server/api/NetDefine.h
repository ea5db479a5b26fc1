#pragma once
// The messages that callers of server requests show.

#include <string>
#include <string_view>

#include "platform/core/Format.h"

class NetDefine {
 public:
  static constexpr const char* NET_ERROR_MSG = "无法访问网络,请检查网络连接";
  static constexpr const char* ASSET_ERROR_MSG = "资源加载失败";

  /// What a failed request shows: `withCode` (a "{0}" pattern) with the code, or NET_ERROR_MSG when no answer came (code 0).
  static std::string FailureText(int code, std::string_view withCode) {
    return code == 0 ? std::string(NET_ERROR_MSG) : core::format(withCode, code);
  }
};
