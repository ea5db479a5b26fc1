#pragma once
// The new-version popup: the change log of the newest published build and
// a button that opens the app's page in the Huawei app store (the toast
// "没有安装华为应用商店" where that store is missing, as on the desktop). An
// optional update (update_type 2) also shows a close button; a forced one
// cannot be closed. The popup is owned by its component and lives exactly
// as long as it is on screen. Whoever shows it may pass what follows the
// closing of an optional update (start-up goes on); it runs at most once.
// Host failures of the store button are logged and the popup stays.

#include <functional>
#include <string>

#include "platform/core/Object.h"
#include "server/api/catalogue/GetVersionRequest.h"
#include "ui/ViewCom/UI_VersionPopup.h"

class VersionPopup : public core::Object {
 public:
  using Closed = std::function<void()>;

  static constexpr const char* PACKAGE_MI_MARKET = "com.xiaomi.market";
  static constexpr const char* PACKAGE_MEIZU_MARKET = "com.meizu.mstore";
  static constexpr const char* PACKAGE_VIVO_MARKET = "com.bbk.appstore";
  static constexpr const char* PACKAGE_OPPO_MARKET = "com.oppo.market";
  static constexpr const char* PACKAGE_HUAWEI_MARKET = "com.huawei.appmarket";
  static constexpr const char* PACKAGE_ZTE_MARKET = "zte.com.market";
  static constexpr const char* PACKAGE_360_MARKET = "com.qihoo.appstore";
  static constexpr const char* PACKAGE_COOL_MARKET = "com.coolapk.market";
  static constexpr const char* PACKAGE_TENCENT_MARKET = "com.tencent.android.qqdownloader";
  static constexpr const char* PACKAGE_ALI_MARKET = "com.pp.assistant";
  static constexpr const char* PACKAGE_WANDOUJIA_MARKET = "com.wandoujia.phoenix2";

  /// Shows the popup for the record, full screen on the top layer; the result lives while shown (null without the package).
  static VersionPopup* Show(Vesk::API::GetVersionResponseData data, Closed onClosed = nullptr);

  /// The one store the popup checks for and opens.
  static std::string MarketPkg() { return PACKAGE_HUAWEI_MARKET; }

  void onUpLevelClick();     // opens the store, or the toast when it is missing; the popup stays
  void onCloseClick();       // CLoseUI, then what the opener passed
  void CLoseUI();            // removes and disposes the component

  /// Whether MarketPkg is installed on the device (exact comparison); throws host::HostError.
  static bool CheckMarket();
  /// The display name of a store package ("华为"), "" for any other text.
  static std::string GetAppStoreName(const std::string& url);
  /// Opens "market://details?id=" + the app's own package in MarketPkg; throws host::HostError.
  static void OpenAppMarket();
  /// Logs the iPhone store link of the app (store id and host are settings); nothing opens links on this platform.
  static void OpenIOSAppStore();

  Vesk::API::GetVersionResponseData m_data;
  ViewCom::UI_VersionPopup* UI_VersionPopup = nullptr;

 private:
  VersionPopup() = default;
  Closed m_onClosed;
};
