#pragma once
// The my-gifts command: asks the server for the collected gifts and puts a
// successful answer in the model, which redraws the window. Another code
// is only logged; a failed request shows an alert. Either way the model
// keeps what it held.

#include <string>

#include "hud/gift/Gift_PProxy.h"

class Gift_PCmd : public Gift_PProxy {
 public:
  Gift_PCmd() : Gift_PProxy(false) {}
  static Gift_PCmd& inst();                            // made on first use

  void GetMyGifts();                                   // GET the collected gifts
  int Total();                                         // the sum of the held lines' counts
  void execute() { refresh(); }                        // the window redraws in the next frame

 private:
  void OnMyGifts(const Vesk::API::GetMyGiftsResponse& reply);
  void OnMyGiftsFailed(int code, const std::string& msg);
};
