#pragma once
// Shared set-up of the home hub and message tests: the UI package and its
// bindings, a loopback server that is both the account server and the
// content store (with an empty resource list, so the hub's resource check
// passes at once), a pinned calendar clock, and helpers that read the
// screens the hub leads to.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/module/ModulesManager.h"
#include "framework/ui/LoadingManager.h"
#include "framework/ui/UIManager.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/WallClock.h"
#include "platform/gui/UIPackage.h"
#include "server/api/AppConfig.h"
#include "server/api/TokenMgr.h"
#include "server/api/UserInfo.h"
#include "support/EngineTest.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"
#include "ui/ViewCom/UI_Alert.h"
#include "ui/ViewCom/UI_Toast.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/map/MapUI.h"

namespace home_hub_test {

using namespace std::chrono_literals;

inline constexpr const char* kUserPath = "/api/v1/user/info";
inline constexpr const char* kRefreshPath = "/api/v1/refresh_token/auth";
inline constexpr const char* kMessagePath = "/api/v1/msg";
inline constexpr const char* kAssetListPath = "/store/assetfilelist";
inline constexpr std::int64_t kNow = 1710057600;  // 2024-03-10 08:00:00 UTC

inline std::string reply(int code, const std::string& data) {
  return "{\"code\":" + std::to_string(code) + ",\"msg\":\"m\",\"data\":" + data + "}";
}

/// A user record with that name, 30 coins and 4 diamonds.
inline std::string userData(const std::string& name) {
  return R"({"id":7,"username":")" + name + R"(","gold":30,"diamond":4,"grade":1})";
}

inline std::string tokenData(std::int64_t expireAt) {
  return R"({"refresh_token":"new-refresh-SECRET","access_token":"new-access-SECRET","refresh_expire_at":)" +
         std::to_string(expireAt + 3600) + R"(,"expire_at":)" + std::to_string(expireAt) + "}";
}

/// One message record of the server.
inline std::string message(int id, const std::string& title, bool isRead,
                    const std::string& createdAt = "2024-01-01 08:00:00") {
  return R"({"id":)" + std::to_string(id) + R"(,"news_id":)" + std::to_string(id) + R"(,"app_user_id":7,"title":")" +
         title + R"(","content":"内容)" + std::to_string(id) + R"(","is_read":)" + (isRead ? "true" : "false") +
         R"(,"created_at":")" + createdAt + R"("})";
}

inline std::string messagePage(const std::vector<std::string>& records) {
  std::string list;
  for (const auto& r : records) list += (list.empty() ? "" : ",") + r;
  return R"({"data_list":[)" + list + "]}";
}

class HomeHubFixture : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    prepare();
  }

  /// A new run with a new server: a fresh engine (so every static is made again) and an empty log.
  void restartEngine() {
    EngineTest::TearDown();
    log.clear();
    server = std::make_unique<LoopbackServer>();
    EngineTest::SetUp();
    prepare();
  }

  void prepare() {
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
    engine::AppEnvironment::setPersistentDataPath(data.path());
    engine::AppEnvironment::setTemporaryCachePath(temporary.path());
    AppConfig::Configure(server->baseUrl(), "", server->baseUrl() + "/store/");
    engine::WallClock::pinNow(engine::UtcTime(std::chrono::seconds(kNow)));
    engine::WallClock::pinUtcOffset(8h);
    server->reply("GET", kAssetListPath, 200, "[]");
  }

  /// A child logged in without the server: 12 coins, 3 diamonds.
  void logInLocally() {
    UserInfo::myUserData().emplace();
    UserInfo::myUserData()->username = "小明";
    UserInfo::myUserData()->gold = 12;
    UserInfo::myUserData()->diamond = 3;
  }

  ViewCom::UI_Map* hub() {
    MapUI* window = modules().getModule<MapUI>();
    return window ? window->UI_Map : nullptr;
  }
  /// Opens the hub and runs until its resource check has been answered and a frame more.
  void openHub() {
    const std::size_t before = log.count("没有Asset需要更新");
    modules().open<MapUI>();
    ASSERT_TRUE(eng().runUntil([&] { return log.count("没有Asset需要更新") > before; }));
    frames(2);
  }
  ModulesManager& modules() { return ModulesManager::instence(); }
  TokenMgr& tokens() { return TokenMgr::Instance(); }
  bool loadingShown() { return LoadingManager::Instance().loadingCom() != nullptr; }
  /// The loading panel is gone, or goes once its closing transition has played (within a second).
  bool loadingGoes() {
    return eng().runUntil([&] { return !loadingShown(); }, 30);
  }

  template <class T>
  std::vector<T*> onTop() {
    std::vector<T*> found;
    for (gui::UIObject* child : UIManager::Instance().top->children())
      if (auto* item = dynamic_cast<T*>(child); item && !item->isDisposed()) found.push_back(item);
    return found;
  }
  std::vector<std::string> toasts() {
    std::vector<std::string> texts;
    for (auto* toast : onTop<ViewCom::UI_Toast>()) texts.push_back(toast->Context ? toast->Context->text() : "");
    return texts;
  }
  std::vector<std::string> alerts() {
    std::vector<std::string> texts;
    for (auto* alert : onTop<ViewCom::UI_Alert>()) texts.push_back(alert->Content ? alert->Content->text() : "");
    return texts;
  }

  TempFolder data;
  TempFolder temporary;
  std::unique_ptr<LoopbackServer> server = std::make_unique<LoopbackServer>();
};

}  // namespace home_hub_test
