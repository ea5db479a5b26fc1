#include "world/map/MapCmd.h"

#include <memory>

#include "framework/module/ModulesManager.h"
#include "framework/ui/LoadingManager.h"
#include "hud/message/MessageCmd.h"
#include "hud/popups/AlertView.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "server/account/InputUerInfoUI.h"
#include "server/account/LoginUI.h"
#include "server/api/TokenMgr.h"
#include "world/map/MapUI.h"
#include "world/map/MapView.h"

namespace {

/// Loads the record; the command lives for the run, so the callbacks name it, not an instance.
void fetchUserInfo() {
  TokenMgr::Instance().GetUserInfo([] { MapCmd::inst().Start(); },
                                   [](int code) { MapCmd::inst().UserInfoRefused(code); });
}

}  // namespace

MapCmd& MapCmd::inst() {
  static std::unique_ptr<MapCmd> instance;
  static bool registered = false;
  if (!instance) {
    instance = std::make_unique<MapCmd>();
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}

int MapCmd::GetGradeID() { return Model()->SelectGradeID(); }

void MapCmd::SetSelectGradeID(int id) { Model()->SelectGradeID(id); }

void MapCmd::StartLearn(int id) {
  SetSelectGradeID(id);
  if (MapView* view = getSource<MapView>()) view->StartLearn();
}

void MapCmd::CheckToken() {
  TokenMgr& tokens = TokenMgr::Instance();
  if (tokens.IsLogin()) return;
  LoadingManager::Instance().show(Eloading::NeverEndLoading);
  loginCount = 0;
  if (tokens.IsTokenValid()) {
    fetchUserInfo();
  } else if (tokens.IsRefreshTokenValid()) {
    // A failed refresh ends the login itself (tokens cleared, login screen).
    tokens.RefreshToken([] { fetchUserInfo(); });
  } else {
    LoadingManager::Instance().hide();
    ModulesManager::instence().open<LoginUI>();
  }
}

void MapCmd::Start() {
  LoadingManager::Instance().hide();
  if (TokenMgr::Instance().IsLogin()) {
    MessageCmd::inst().UpdateMessage();
    refresh();
    return;
  }
  // The server sent a record without a user name.
  if (loginCount <= 0) {
    core::Log::error("服务器返回用户信息为空");
    CheckToken();  // resets the count and starts a new load, answered in a later frame
  } else {
    ModulesManager::instence().close<MapUI>(true);
    ModulesManager::instence().open<InputUerInfoUI>();
  }
  ++loginCount;
}

void MapCmd::UserInfoRefused(int code) {
  // The token service shows nothing for such a reply; without this the
  // never-ending panel would cover the hub for good. Done asks again.
  LoadingManager::Instance().hide();
  AlertView::Show(core::format("获取用户信息失败 {0}", code), [](int) { MapCmd::inst().CheckToken(); });
}
