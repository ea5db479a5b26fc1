#pragma once
// The course shop's command. The host's payment outcome reaches the shop
// through SetPage: the open shop's view takes the page of that name (and,
// for a success, confirms the payment with the server); with the shop
// closed nothing happens.

#include <string>

#include "hud/shop/ShoppingCourseProxy.h"

class ShoppingCourseCmd : public ShoppingCourseProxy {
 public:
  ShoppingCourseCmd() : ShoppingCourseProxy(false) {}
  static ShoppingCourseCmd& inst();                    // made on first use; reset with the other statics

  std::string Page;                                    // the last name handed to an open shop; "" before any

  /// "支付成功" or "支付失败": passed to the open shop's view, else ignored.
  void SetPage(const std::string& name);
};
