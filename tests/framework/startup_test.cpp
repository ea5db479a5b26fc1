// Start-up: the order of the set-up (the hub before the learning clock and
// the version request when the screen is already portrait, after the turn
// otherwise), the toolkit and device it leaves behind, how each outcome of
// the version check goes on (login scene without a panel, the update popup,
// a stop on the first scene), the desktop's installed code from the build,
// and the main scene's and the kept objects' components. Replies come from
// a loopback server; the device is a scripted host unless said otherwise.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/icons/MyGLoader.h"
#include "framework/module/ModulesManager.h"
#include "framework/startup/AppBuildInfo.h"
#include "framework/startup/DontDestoryMono.h"
#include "framework/startup/StartupMgr.h"
#include "framework/ui/UIManager.h"
#include "hud/rest/RestTimeMgr.h"
#include "platform/core/Format.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/gui/FontManager.h"
#include "platform/gui/Stage.h"
#include "platform/gui/UIButton.h"
#include "platform/gui/UIConfig.h"
#include "platform/gui/UIObjectFactory.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIRuntime.h"
#include "platform/host/HostMessages.h"
#include "platform/host/ScriptedHost.h"
#include "platform/net/HttpClient.h"
#include "server/api/AppConfig.h"
#include "server/native/UnityToNative.h"
#include "speech/BaiDuVoiceMgr.h"
#include "support/EngineTest.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"
#include "ui/ViewCom/UI_VersionPopup.h"
#include "world/GameScenes.h"
#include "world/SceneMgr.h"
#include "world/map/MapUI.h"

namespace {

constexpr const char* kVersionPath = "/api/v1/app/version/latest";
constexpr const char* kBridgeFound = "com.qvm.sdk.SocialHelper.findClass";
constexpr const char* kUnreachable = "[ConnectFailed] code 0, msg NetworkReachability.NotReachable";

std::string versionReply(const std::string& version, int updateType) {
  return R"({"code":200,"msg":"ok","data":{"update_type":)" + std::to_string(updateType) +
         R"(,"change_log":"Faster maps","download_url":"https://dl.example/app.apk","version":)" + version +
         R"(,"id":4,"platform":1}})";
}

class StartupTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    prepare();
  }
  void TearDown() override {
    net::HttpClient::instance().setReachable(true);
    EngineTest::TearDown();
  }
  /// A new run: a fresh engine, so every static is made again, and an empty log.
  void restart() {
    EngineTest::TearDown();
    log.clear();
    EngineTest::SetUp();
    prepare();
  }
  void prepare() {
    engine::AppEnvironment::setPersistentDataPath(data.path());
    engine::AppEnvironment::setTemporaryCachePath(temporary.path());
    // One server for the account API and the content store; an empty
    // resource list lets the hub's own check pass at once.
    AppConfig::Configure(server.baseUrl(), "", server.baseUrl() + "/store/");
    server.reply("GET", "/store/assetfilelist", 200, "[]");
    device = &host::AndroidHost::install(std::make_unique<host::ScriptedHost>());
    device->answer("getPackageInfo", 12);
    GameScenes::Register();
  }

  /// Loads the first scene, as the app does: start-up runs while it is built.
  void startUp() {
    eng().scenes().loadScene("Startup");
    frames(1);
  }
  void runUntilScene(const std::string& name) {
    ASSERT_TRUE(eng().runUntil([&] { return eng().scenes().activeSceneName() == name; }, 600)) << name;
  }
  void waitFor(const std::string& line) { ASSERT_TRUE(eng().runUntil([&] { return log.contains(line); }, 600)) << line; }

  std::size_t lineIndex(const std::string& text) {
    auto lines = log.lines();
    auto it = std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.text == text; });
    return it == lines.end() ? SIZE_MAX : static_cast<std::size_t>(it - lines.begin());
  }
  ViewCom::UI_VersionPopup* popup() {
    for (gui::UIObject* child : UIManager::Instance().top->children())
      if (auto* p = dynamic_cast<ViewCom::UI_VersionPopup*>(child); p && !p->isDisposed()) return p;
    return nullptr;
  }
  std::size_t bridgeInits() { return device->callsOf(kBridgeFound).size(); }
  bool hubOpen() { return ModulesManager::instence().isOpen<MapUI>(); }
  bool learning() { return RestTimeMgr::Instance().LearnTimer != nullptr; }

  TempFolder data, temporary;
  LoopbackServer server;
  host::ScriptedHost* device = nullptr;
};

/// What start-up had done when a log line was written.
struct Moment {
  std::string text;
  bool hubOpen;
  bool learning;
};

TEST_F(StartupTest, InPortraitTheHubOpensBeforeTheLearningClockAndTheVersionRequest) {
  // Without a network the request fails inside its sending, so the log
  // shows exactly when it was sent.
  net::HttpClient::instance().setReachable(false);
  std::vector<Moment> moments;
  const auto sink = core::Log::addSink([&](core::LogLevel, std::string_view text) {
    if (text == "screen is Portrait" || text == kUnreachable)
      moments.push_back({std::string(text), hubOpen(), learning()});
  });
  startUp();
  core::Log::removeSink(sink);

  ASSERT_EQ(moments.size(), 2u);
  EXPECT_EQ(moments[0].text, "screen is Portrait");
  EXPECT_FALSE(moments[0].learning) << "the orientation callback runs before the learning clock starts";
  EXPECT_EQ(moments[1].text, kUnreachable);
  EXPECT_TRUE(moments[1].hubOpen) << "the hub is open before the version request is sent";
  EXPECT_TRUE(moments[1].learning);
  EXPECT_LT(lineIndex("Voice is start..."), lineIndex("screen is Portrait")) << "the speech hub comes first";

  // A failed check stops start-up on the first scene.
  frames(10);
  EXPECT_EQ(eng().scenes().activeSceneName(), "Startup");
  EXPECT_TRUE(SceneMgr::Instance().switches.empty());
  EXPECT_EQ(bridgeInits(), 0u);
}

TEST_F(StartupTest, NotYetPortraitTheVersionRequestGoesFirstAndTheHubOpensWhenTheScreenHasTurned) {
  engine::Screen& screen = eng().screen();
  screen.requestOrientation(engine::ScreenOrientation::LandscapeLeft);
  frames(5);
  ASSERT_EQ(screen.width(), 1920);
  net::HttpClient::instance().setReachable(false);

  startUp();
  EXPECT_TRUE(log.contains(kUnreachable));
  EXPECT_FALSE(log.contains("screen is Portrait"));
  EXPECT_FALSE(hubOpen());
  EXPECT_TRUE(learning());
  ASSERT_TRUE(eng().runUntil([&] { return screen.width() == 1080; }, 10));
  EXPECT_TRUE(log.contains("screen is Portrait")) << "in the frame in which the screen turned";
  EXPECT_TRUE(hubOpen());
  EXPECT_GT(lineIndex("screen is Portrait"), lineIndex(kUnreachable));
}

TEST_F(StartupTest, TheSetUpLeavesTheToolkitAndTheDeviceReady) {
  server.reply("GET", kVersionPath, 200, versionReply("12", 1));
  startUp();

  EXPECT_EQ(engine::Time::targetFrameRate(), 30);
  EXPECT_TRUE(eng().screen().neverSleep());
  EXPECT_NE(eng().find("BaiDuVoiceMgr"), nullptr);
  for (const char* package : {"Animations", "Fonts", "ViewCom"}) EXPECT_NE(gui::UIPackage::getByName(package), nullptr) << package;
  EXPECT_EQ(gui::FontManager::aliases(),
            (std::vector<std::string>{"Lilita One", "FZShaoEr-M11S", "Humnst777 BlkCn BT", "YouYuan", "Yuanti SC"}));
  ASSERT_NE(gui::FontManager::getFont("FZShaoEr-M11S"), nullptr);
  EXPECT_EQ(gui::FontManager::getFont("FZShaoEr-M11S")->name, "方正少儿简体");
  EXPECT_EQ(gui::FontManager::getFont("Yuanti SC")->name, "HuaWenYuanTi-Bold-2");
  EXPECT_EQ(gui::UIConfig::defaultFont(), "Yuanti SC");
  EXPECT_NE(dynamic_cast<MyGLoader*>(gui::UIRuntime::instance().newObject(gui::ObjectKind::Loader).get()), nullptr)
      << "every loader is the game's";

  // The built-in click sounds on every button click.
  ASSERT_NE(gui::UIConfig::buttonSound(), nullptr);
  auto& button = gui::UIRuntime::instance().adopt(std::make_unique<gui::UIButton>());
  button.dispatchClick();
  ASSERT_NE(gui::Stage::audioSource(), nullptr);
  auto voices = gui::Stage::audioSource()->voices();
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_EQ(voices[0].clip, gui::UIConfig::buttonSound());
  EXPECT_GT(voices[0].clip->length(), 0.0);

  // The UI's camera draws over the scene cameras and outlives the first scene.
  engine::Camera* camera = gui::StageCamera::existing();
  ASSERT_NE(camera, nullptr);
  EXPECT_FLOAT_EQ(camera->depth(), 10);
  runUntilScene("Login");
  EXPECT_EQ(gui::StageCamera::existing(), camera);
  EXPECT_FLOAT_EQ(gui::StageCamera::main().depth(), 10);
}

TEST_F(StartupTest, ACurrentBuildInitialisesTheBridgeAndLoadsLoginWithoutAPanel) {
  struct Case {
    const char* version;
    const char* line;
  };
  for (const Case& c : {Case{"0", "none online version"},
                        Case{"12.7", "appVersionCode: 12, onlineVersionCode: 12, isNewestVersion: True, version: 1.0.0"}}) {
    SCOPED_TRACE(c.version);
    server.reply("GET", kVersionPath, 200, versionReply(c.version, 1));
    startUp();
    EXPECT_EQ(bridgeInits(), 0u);
    waitFor(c.line);
    EXPECT_EQ(bridgeInits(), 1u) << "the bridge is initialised before the scene switch";
    EXPECT_EQ(SceneMgr::Instance().switches,
              (std::vector<SceneMgr::Switch>{{SceneName::Login, LoadingPanelShowMode::None}}));
    runUntilScene("Login");
    EXPECT_EQ(eng().find("StartupMgr"), nullptr) << "the first scene is gone";
    EXPECT_TRUE(hubOpen()) << "the hub opened at start-up stays";
    EXPECT_EQ(popup(), nullptr);

    // The host's replies reach their receiver in the running game.
    host::HostMessages::send("Social", "iseStop");
    frames(1);
    EXPECT_EQ(log.count("[Native Callback] iseStop"), 1u);
    restart();
  }
}

TEST_F(StartupTest, AnOutdatedBuildStopsAtThePopupAndOnlyClosingAnOptionalOneGoesOn) {
  for (int updateType : {1, 2}) {
    SCOPED_TRACE(updateType);
    server.reply("GET", kVersionPath, 200, versionReply("13", updateType));
    startUp();
    waitFor("version: 13,download_url: https://dl.example/app.apk,change_log: Faster maps,update_type: " +
            std::to_string(updateType) + ",id: 4,platform: 1");
    frames(10);
    ViewCom::UI_VersionPopup* shown = popup();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(eng().scenes().activeSceneName(), "Startup");
    EXPECT_TRUE(SceneMgr::Instance().switches.empty());
    EXPECT_EQ(bridgeInits(), 0u);
    if (updateType == 2) {
      shown->Close->dispatchClick();
      runUntilScene("Login");
      EXPECT_EQ(bridgeInits(), 1u);
      EXPECT_EQ(SceneMgr::Instance().switches.size(), 1u);
    }
    restart();
  }
}

TEST_F(StartupTest, OnTheDesktopTheInstalledCodeIsTheBuildsOwn) {
  host::AndroidHost::install(AppBuildInfo::desktopHost());
  EXPECT_EQ(StartupMgr::GetVersionCode(), AppBuildInfo::versionCode());
  EXPECT_EQ(StartupMgr::GetBundleVersionCode(), StartupVersionCheck::GetBundleVersionCode(AppBuildInfo::versionName()));
  EXPECT_GT(StartupMgr::GetBundleVersionCode(), 0) << AppBuildInfo::versionName() << " has the form a.b.c";

  // The published version is compared with the configured code: equal is current, one more is an update.
  const int code = AppBuildInfo::versionCode();
  server.reply("GET", kVersionPath, 200, versionReply(std::to_string(code), 2));
  startUp();
  runUntilScene("Login");
  EXPECT_TRUE(log.contains(core::format("appVersionCode: {0}, onlineVersionCode: {0}, isNewestVersion: True, version: {1}",
                                        code, AppBuildInfo::versionName())));

  restart();
  host::AndroidHost::install(AppBuildInfo::desktopHost());
  server.reply("GET", kVersionPath, 200, versionReply(std::to_string(code + 1), 2));
  startUp();
  waitFor(core::format("appVersionCode: {0}, onlineVersionCode: {1}, isNewestVersion: False, version: {2}", code,
                       code + 1, AppBuildInfo::versionName()));
  frames(1);
  EXPECT_NE(popup(), nullptr);
}

struct Plain : engine::Component {};

TEST_F(StartupTest, TheMainSceneShowsTheSameHubAgainAndKeptObjectsOutliveLoads) {
  ModulesManager& modules = ModulesManager::instence();
  modules.open<MapUI>();
  MapUI* hub = modules.getModule<MapUI>();
  ASSERT_NE(hub, nullptr);
  modules.close<MapUI>(false);
  ASSERT_FALSE(hub->isOpen());

  auto& kept = eng().createObject("kept");
  kept.addComponent<DontDestoryMono>();
  const core::WeakRef<engine::SceneObject> keptRef(&kept), plainRef(&eng().createObject("plain"));
  plainRef.get()->addComponent<Plain>();

  eng().scenes().loadSceneAsync("Main");
  runUntilScene("Main");
  frames(1);
  EXPECT_EQ(modules.getModule<MapUI>(), hub) << "shown again, not rebuilt";
  EXPECT_TRUE(hub->isOpen());
  EXPECT_TRUE(hub->IsFocus());
  EXPECT_NE(eng().find("MainMgr"), nullptr);
  EXPECT_TRUE(keptRef);
  EXPECT_FALSE(plainRef);
}

}  // namespace
