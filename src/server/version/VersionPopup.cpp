/*
 * Shows the new-version popup on its UI component, wires the two buttons to it and hands over to
 * the device's app store. The component is made first and takes ownership of the popup object, so
 * disposing of it ends both. The update button looks for the store package among the installed
 * ones and then either starts the store or shows a toast. The close button takes the component
 * down before it runs what the opener passed.
 */
#include "server/version/VersionPopup.h"

#include <memory>
#include <utility>
#include <vector>

#include "framework/ui/TovikString.h"
#include "framework/ui/UIManager.h"
#include "platform/core/Config.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/host/AndroidHost.h"

namespace {

constexpr const char* kActionView = "android.intent.action.VIEW";

}  // namespace

VersionPopup* VersionPopup::Show(Vesk::API::GetVersionResponseData data, Closed onClosed) {
  ViewCom::UI_VersionPopup* ui = ViewCom::UI_VersionPopup::CreateInstance();
  if (!ui) {
    core::Log::error("[VersionPopup] no version popup component");
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not call it; the object is made here and
  // handed straight to the component.
  VersionPopup& popup = ui->own(std::unique_ptr<VersionPopup>(new VersionPopup()));
  popup.m_data = std::move(data);
  popup.m_onClosed = std::move(onClosed);
  popup.UI_VersionPopup = ui;
  ui->makeFullScreen();
  UIManager::Instance().add(ui, EUIDepth::top);
  if (ui->TxtCom && ui->TxtCom->Content) ui->TxtCom->Content->setText(popup.m_data.change_log);
  // Only an optional update may be dismissed; a forced one has no way out.
  if (ui->Close) ui->Close->setVisible(popup.m_data.update_type == 2);

  // The handlers hold a weak reference, so a click that arrives after the popup is gone finds null
  // and does nothing.
  core::WeakRef<VersionPopup> self(&popup);
  if (ui->Close) ui->Close->onClick().add(gui::EventHandler::owned(&popup, [self](gui::EventContext&) {
      if (VersionPopup* p = self.get()) p->onCloseClick();
    }));
  if (ui->UpLevel) ui->UpLevel->onClick().add(gui::EventHandler::owned(&popup, [self](gui::EventContext&) {
      if (VersionPopup* p = self.get()) p->onUpLevelClick();
    }));
  return &popup;
}

void VersionPopup::onUpLevelClick() {
  // Both the check and the opening can throw host::HostError, so one handler covers the two.
  try {
    if (CheckMarket())
      OpenAppMarket();
    else
      TovikString::showAsToast(core::format("没有安装{0}应用商店", GetAppStoreName(MarketPkg())));
  } catch (const host::HostError& e) {
    // The child may press again; the popup stays either way.
    core::Log::error(core::format("[VersionPopup] the app store could not be opened: {0}", e.what()));
  }
}

void VersionPopup::onCloseClick() {
  if (!UI_VersionPopup || UI_VersionPopup->isDisposed()) return;
  // The callback is taken out and the member emptied before the component goes, so a second call
  // cannot run it again. A moved-from std::function may still hold something; only the assignment
  // of nullptr makes it surely empty.
  Closed closed = std::move(m_onClosed);
  m_onClosed = nullptr;
  CLoseUI();
  // This object is freed with its component at the end of the frame.
  if (closed) closed();
}

void VersionPopup::CLoseUI() {
  if (!UI_VersionPopup || UI_VersionPopup->isDisposed()) return;
  UIManager::Instance().remove(UI_VersionPopup);
  UI_VersionPopup->dispose();
}

bool VersionPopup::CheckMarket() {
  const std::vector<std::string> packages = host::AndroidHost::current().installedPackages();
  // A host that reports no packages counts as one without the store, which leads onUpLevelClick to
  // the toast.
  if (packages.empty()) return false;
  const std::string wanted = MarketPkg();
  for (const std::string& package : packages)
    if (package == wanted) return true;
  return false;
}

std::string VersionPopup::GetAppStoreName(const std::string& url) {
  if (url == PACKAGE_MI_MARKET) return "小米";
  if (url == PACKAGE_MEIZU_MARKET) return "魅族";
  if (url == PACKAGE_VIVO_MARKET) return "VIVO";
  if (url == PACKAGE_OPPO_MARKET) return "OPPO";
  if (url == PACKAGE_HUAWEI_MARKET) return "华为";
  if (url == PACKAGE_TENCENT_MARKET) return "应用宝";
  // Packages without a name above, such as PACKAGE_ZTE_MARKET, end here.
  return "";
}

void VersionPopup::OpenAppMarket() {
  host::AndroidHost& device = host::AndroidHost::current();
  host::HostObject activity = device.currentActivity();
  host::HostObject context = device.applicationContext(activity);
  host::HostIntent intent;
  intent.action = kActionView;
  intent.data = "market://details?id=" + device.packageName(context);
  // Naming the package sends the intent to this store alone; without it Android could offer any
  // app that handles market addresses.
  intent.package = PACKAGE_HUAWEI_MARKET;
  device.startActivity(activity, intent);
}

void VersionPopup::OpenIOSAppStore() {
  core::Log::info("OpenIOSAppStore");
  const std::string storeId = core::Config::text("GAME_IOS_APP_ID", "ios_app_id");
  const std::string storeHost = core::Config::text("GAME_IOS_STORE_HOST", "ios_store_host", "itunes.apple.com");
  const std::string link = "itms-apps://" + storeHost + core::format("/cn/app/id{0}?mt=8", storeId);
  core::Log::info(link);
}
