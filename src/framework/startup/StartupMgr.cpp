#include "framework/startup/StartupMgr.h"

#include "framework/startup/AppBuildInfo.h"
#include "framework/startup/StartupUI.h"
#include "platform/core/Object.h"
#include "server/native/Social.h"
#include "server/native/UnityToNative.h"
#include "world/SceneMgr.h"

void StartupMgr::onAwake() {
  StartupUI{};   // the set-up is its construction; nothing is kept
  GetVersionFromServer();
}

void StartupMgr::GetVersionFromServer() {
  // Held weakly: once start-up's scene is gone there is nothing left to complete.
  core::WeakRef<StartupMgr> self(this);
  m_versionCheck = StartupVersionCheck::Create(AppBuildInfo::versionName(), [self] {
    if (StartupMgr* mgr = self.get()) mgr->StartupComplete();
  });
  m_versionCheck->GetVersionFromServer();
}

void StartupMgr::StartupComplete() {
  // The host's replies to what Init sets up are addressed to this receiver.
  Social::Create();
  UnityToNative::Init();
  SceneMgr::Instance().SwitchScene(SceneName::Login, LoadingPanelShowMode::None);
}

int StartupMgr::GetVersionCode() { return StartupVersionCheck::GetVersionCode(); }

int StartupMgr::GetBundleVersionCode() { return StartupVersionCheck::GetBundleVersionCode(AppBuildInfo::versionName()); }
