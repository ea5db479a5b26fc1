#pragma once
// The course shop's command; a stand-in until the shop is built. The host's
// payment outcome reaches the shop through SetPage: the open shop shows the
// page of that name; with the shop closed nothing happens.

#include <string>

class ShoppingCourseCmd {
 public:
  static ShoppingCourseCmd& inst();                    // made on first use; reset with the other statics

  std::string Page;                                    // the page the open shop shows; "" before any outcome

  /// "支付成功" or "支付失败": shown when the shop's window is open, else ignored.
  void SetPage(const std::string& name);
};
