#include "hud/setting/SettingView.h"

#include <memory>

#include "content/icons/IconManager.h"
#include "content/loader/ResourcesLoadManager.h"
#include "framework/device/KeyBoardBackMgr.h"
#include "framework/module/ModulesManager.h"
#include "framework/module/OpenModule.h"
#include "framework/startup/AppBuildInfo.h"
#include "framework/tasks/ThreadTask.h"
#include "framework/utils/UtilsFile.h"
#include "hud/address/AddressPopup.h"
#include "hud/setting/CacheFolder.h"
#include "hud/setting/SettingUI.h"
#include "platform/core/Dispatcher.h"
#include "platform/core/Format.h"
#include "platform/core/Handler.h"
#include "platform/core/Log.h"
#include "platform/engine/AppEnvironment.h"
#include "server/account/LoginUI.h"
#include "server/api/TokenMgr.h"
#include "server/api/UserInfo.h"
#include "server/version/VersionPopup.h"

namespace {

constexpr float kDownloadPoll = 0.1f;   // seconds of game time between looks at the transfers

bool downloading() { return Vesk::Loader::ResourcesLoadManager::Instance().busy() || IconManager::inst().busy(); }

}  // namespace

SettingView::Measurer& SettingView::DiskMeasurer() {
  // An error escapes to the worker's task, which logs it; the size then stays as it was.
  static Measurer measurer = &Utils::GetDirectorySize;
  return measurer;
}

SettingView::SettingView(SettingUI* view) : m_view(view), url(engine::AppEnvironment::persistentDataPath()) {
  if (ViewCom::UI_Setting* ui = view->UI_Setting) {
    if (ui->Back) ui->Back->onClick().add(gui::EventHandler::bind(this, &SettingView::OnBackClick));
    for (gui::UIButton* close : {ui->CloseDisk, ui->CloseMessage, ui->CloseTips})
      if (close) close->onClick().add(gui::EventHandler::bind(this, &SettingView::OnCloseClick));
    for (gui::UIButton* done : {ui->ExitDone, ui->CancelDone})
      if (done) done->onClick().add(gui::EventHandler::bind(this, &SettingView::OnLogOutClick));
    if (ui->version) ui->version->onClick().add(gui::EventHandler::bind(this, &SettingView::OnVersionClick));
    if (ui->ClearDisk) ui->ClearDisk->onClick().add(gui::EventHandler::bind(this, &SettingView::OnClearClick));
    if (ui->ShoppingAddress)
      ui->ShoppingAddress->onClick().add(gui::EventHandler::bind(this, &SettingView::OnAddressClick));
    if (ui->c1) ui->c1->onChanged().add(gui::EventHandler::bind(this, &SettingView::OnPageChanged));
  }
  CaculateDiskSizeOfThread();
  KeyBoardBackMgr::Instance().RegisKeyBoard(core::Handler<>::bind(this, &SettingView::OnBackKeyBorad));
}

void SettingView::update() {
  ViewCom::UI_Setting* ui = m_view->UI_Setting;
  if (!ui) return;
  const SettingModel* m = model();
  if (ui->BanBen) ui->BanBen->setSelectedIndex(m->IsNewVersion ? 0 : 1);
  if (ui->VersionNum) ui->VersionNum->setText("V " + AppBuildInfo::versionName());
  const auto megabytes = static_cast<std::int64_t>(m->CacheSize);
  if (ui->CaCheSizeTxt) ui->CaCheSizeTxt->setText(core::format("{0} Mb", megabytes));
  if (ui->DiskSize) ui->DiskSize->setText(core::format("{0}", megabytes));
}

void SettingView::destroy() {
  KeyBoardBackMgr::Instance().UnRegisKeyBoard(core::Handler<>::bind(this, &SettingView::OnBackKeyBorad));
  Timer::Cancel(m_waitForDownloads);
  m_waitForDownloads.reset();
}

void SettingView::CaculateDiskSizeOfThread() {
  const int run = m_measureRun;
  core::WeakRef<SettingView> self(this);
  // The worker only reads the file system; the model is written on the main thread.
  std::make_shared<ThreadTask>([self, run, folder = url, measure = DiskMeasurer()] {
    const std::int64_t bytes = measure ? measure(folder) : 0;
    core::Dispatcher::main().post([self, run, bytes] {
      SettingView* view = self.get();
      if (view && view->m_measureRun == run) view->StoreSize(bytes);
    });
  })->execute();
}

void SettingView::StoreSize(std::int64_t bytes) {
  model()->CacheSize = static_cast<float>(static_cast<double>(bytes) / 1000000.0);
  refresh();
}

void SettingView::ClearDisk() {
  if (m_waitForDownloads) return;   // a clear is already waiting
  if (const std::string refusal = CacheFolder::Refusal(url); !refusal.empty()) {
    core::Log::error(core::format("[Setting] ClearDisk refused: {0}", refusal));
    return;
  }
  ++m_measureRun;   // what a measurement begun now would report is about to be deleted
  if (!downloading()) {
    EmptyAndMeasure();
    return;
  }
  // A transfer writes its ".tmp" file into the folder: deleting under it
  // would break the download and leave a half file behind.
  core::Log::info("[Setting] ClearDisk waits for the downloads to end");
  core::WeakRef<SettingView> self(this);
  m_waitForDownloads = Timer::Register(
      kDownloadPoll,
      [self] {
        SettingView* view = self.get();
        if (!view || downloading()) return;
        Timer::Cancel(view->m_waitForDownloads);
        view->m_waitForDownloads.reset();
        view->EmptyAndMeasure();
      },
      m_view, true);
}

void SettingView::EmptyAndMeasure() {
  ++m_measureRun;
  CacheFolder::Empty(url);
  StoreSize(CacheFolder::Measure(url));
}

void SettingView::Close() { std::make_shared<CloseModule>(ModuleType::of<SettingUI>(), true)->start(); }

void SettingView::OnBackKeyBorad() {
  ViewCom::UI_Setting* ui = m_view->UI_Setting;
  if (ui && ui->c1 && ui->c1->selectedIndex() != 0) {
    ui->c1->setSelectedIndex(0);
    return;
  }
  if (m_view->IsFocus()) Close();
}

void SettingView::ToMainList() {
  if (ViewCom::UI_Setting* ui = m_view->UI_Setting; ui && ui->c1) ui->c1->setSelectedIndex(0);
}

void SettingView::OnVersion() {
  const SettingModel* m = model();
  if (!m->IsNewVersion && m->VersionResponseData) VersionPopup::Show(*m->VersionResponseData);
}

void SettingView::LogOut() {
  // Without the user record TokenMgr.IsLogin would stay true and the hub
  // would let the previous child in again.
  TokenMgr::Instance().ClearToken();
  UserInfo::myUserData().reset();
  ModulesManager& modules = ModulesManager::instence();
  modules.closeAll();   // this view goes with it: nothing of it is touched below
  modules.open<LoginUI>();
}

void SettingView::OnAddressClick(gui::EventContext&) { AddressPopup::Show(); }

void SettingView::OnPageChanged(gui::EventContext&) {
  ViewCom::UI_Setting* ui = m_view->UI_Setting;
  if (!ui || !ui->c1) return;
  core::Log::info(core::format("{0}  {1}", ui->c1->pageNameAt(ui->c1->previousIndex()), ui->c1->selectedPage()));
}
