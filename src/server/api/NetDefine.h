#pragma once
// The messages that callers of server requests show.

class NetDefine {
 public:
  static constexpr const char* NET_ERROR_MSG = "无法访问网络,请检查网络连接";
  static constexpr const char* ASSET_ERROR_MSG = "资源加载失败";
};
