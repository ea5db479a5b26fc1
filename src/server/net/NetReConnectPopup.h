#pragma once
// The popup for a failed network connection, with a retry button. It stops
// nagging: the same requester gets it three times in a row, the fourth and
// later requests show nothing until another requester asks. The requester
// names its own class (C++ cannot read it from a callback). Full screen on
// the top layer, owned by its component and living while that is shown.

#include <functional>
#include <optional>
#include <string>

#include "platform/core/Object.h"
#include "ui/ViewCom/UI_WangLuoLianJieShiBai.h"

class NetReConnectPopup : public core::Object {
 public:
  using Callback = std::function<void()>;

  static constexpr int MaxInARow = 2;                  // the counter's last showing value

  static inline int Counter = 0;                       // requests in a row by Previous, less one
  static inline std::optional<std::string> Previous;   // the class that asked last

  /// Shows the popup for `requester` unless suppressed; null then (or without the package).
  static NetReConnectPopup* Show(const std::string& requester, Callback callback = nullptr);

  ViewCom::UI_WangLuoLianJieShiBai* UI_WangLuoLianJieShiBai = nullptr;
  Callback m_callback;                                 // the retry action, or none

  void onUpdateClick();                                // takes the popup down, then retries

 private:
  NetReConnectPopup() = default;
  static inline bool s_resetRegistered = false;
};
