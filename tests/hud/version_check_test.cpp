// The version check of start-up and the new-version popup: every branch of
// the reply against an installed code of 12 from the host (nothing
// published, equal, a fraction cut off, newer with an optional or a forced
// update, a version beyond the int range, unusable replies, transport
// failures); closing an optional update resumes start-up once; the store
// button with and without the Huawei store; the version number of a build
// name. Replies come from a loopback server, the device is a scripted host.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hud/setting/SettingCmd.h"
#include "platform/gui/UIButton.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIRoot.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/ScriptedHost.h"
#include "server/api/AppConfig.h"
#include "server/version/StartupVersionCheck.h"
#include "server/version/VersionPopup.h"
#include "TopLayer.h"
#include "support/EngineTest.h"
#include "support/LoopbackServer.h"
#include "ui/ViewCom/UI_VersionPopup.h"
#include "ui/ViewCom/ViewComBinder.h"

namespace {

constexpr const char* kVersionPath = "/api/v1/app/version/latest";
constexpr const char* kPackage = "com.vesk.cards";
constexpr int kInstalled = 12;

// `version` is set in without quotes, as a JSON number, so a case can send forms an int could not
// carry, such as 12.7 or 1e12.
std::string versionReply(const std::string& version, int updateType) {
  return R"({"code":200,"msg":"ok","data":{"update_type":)" + std::to_string(updateType) +
         R"(,"change_log":"Faster maps","download_url":"https://dl.example/app.apk","version":)" + version +
         R"(,"id":4,"platform":1}})";
}

// A record for opening the popup directly, without a request. Its version 13 is above the
// installed 12, and `updateType` is 2 for an optional update and 1 for a forced one.
Vesk::API::GetVersionResponseData record(int updateType) {
  Vesk::API::GetVersionResponseData data;
  data.version = 13;
  data.update_type = updateType;
  data.change_log = "Faster maps";
  return data;
}

// Joins a loopback account server with a scripted device that reports version code 12. A test sets
// the reply first, then calls startCheck() and waits for the log line that ends the expected
// branch; after that the popup, the settings model and `completions` can be read.
class VersionTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
    AppConfig::Configure(server.baseUrl(), "", "");
    // install() takes ownership and returns a reference, so `device` only borrows the host. It is
    // kept to script further answers and to read the calls made.
    device = &host::AndroidHost::install(std::make_unique<host::ScriptedHost>());
    device->answer("getPackageName", std::string(kPackage));
    device->answer("getPackageInfo", kInstalled);
  }

  /// Starts a check of build "1.2.3" that counts how often start-up is resumed.
  void startCheck() {
    // The check is kept in a member because the reply arrives frames later, after this method has
    // returned. The callback only counts, so resuming twice would show as 2.
    check = StartupVersionCheck::Create("1.2.3", [this] { ++completions; });
    check->GetVersionFromServer();
  }
  /// Steps frames until the log holds `line`, then one more.
  void waitFor(const std::string& line) {
    // The wait is for a log line and not for the callback, because several branches never resume
    // start-up. The extra frame lets what the branch started, such as a popup, settle.
    ASSERT_TRUE(eng().runUntil([&] { return log.contains(line); })) << line;
    frames(1);
  }
  ViewCom::UI_VersionPopup* popup() {
    auto shown = TopLayer::items<ViewCom::UI_VersionPopup>();
    return shown.empty() ? nullptr : shown.front();
  }

  LoopbackServer server;
  host::ScriptedHost* device = nullptr;
  std::shared_ptr<StartupVersionCheck> check;
  int completions = 0;
};

// ---------------------------------------------------------------------------
// The reply's branches

struct Branch {
  const char* name;
  int status;                      // HTTP status; 0: the connection drops
  std::string body;
  std::string outcome;             // the last line the branch writes
  bool resumes;                    // start-up goes on
  // Three states in one field: empty means no popup at all, true a popup that can be closed, false
  // one whose close button is hidden. `toldNewest` works the same way, with empty for a settings
  // module that was told nothing.
  std::optional<bool> closeShown;  // a popup, with or without its close button
  std::optional<bool> toldNewest;  // what the settings module was told
  bool hostFails = false;          // the installed version cannot be read
};

class VersionBranchTest : public VersionTest, public ::testing::WithParamInterface<Branch> {};

TEST_P(VersionBranchTest, EndsAsTheReplySays) {
  const Branch& b = GetParam();
  if (b.status == 0)
    server.dropConnection("GET", kVersionPath);
  else
    server.reply("GET", kVersionPath, b.status, b.body);
  // Replaces the answer given in SetUp(), so it has to come before startCheck().
  if (b.hostFails) device->fail("getPackageInfo", "no package manager");
  startCheck();
  waitFor(b.outcome);

  EXPECT_EQ(completions, b.resumes ? 1 : 0);
  EXPECT_EQ(check->completed(), b.resumes);
  ViewCom::UI_VersionPopup* shown = popup();
  // Asserted and not just expected: the lines below read `closeShown` through the popup, which is
  // valid only when both exist or both are absent.
  ASSERT_EQ(shown != nullptr, b.closeShown.has_value());
  if (shown) {
    EXPECT_EQ(shown->Close->visible(), *b.closeShown);
    EXPECT_EQ(shown->TxtCom->Content->text(), "Faster maps");
  }
  SettingModel* settings = SettingCmd::inst().model();
  EXPECT_EQ(settings->VersionResponseData.has_value(), b.toldNewest.has_value());
  if (b.toldNewest) {
    // Despite its name, IsNewVersion is true when the installed version is already the newest: 12
    // against 12 gives true, 12 against 13 gives false.
    EXPECT_EQ(settings->IsNewVersion, *b.toldNewest);
  }
}

// The line logged after the comparison. The installed code is written out as 12 and has to be
// changed together with kInstalled.
std::string newest(int online, bool isNewest) {
  return "appVersionCode: 12, onlineVersionCode: " + std::to_string(online) +
         ", isNewestVersion: " + (isNewest ? "True" : "False") + ", version: 1.2.3";
}

// A version of 0 means nothing is published, so start-up goes on and the settings hear nothing.
// 12.7 is cut to 12 and counts as equal. -1e12 is held at the lowest int, still below 12, and 1e12
// at the highest, so it is newer. Among the newer rows only update type 2 shows the close button;
// types 0 and 1 hide it. The lowest int is written as -2147483647 - 1 because 2147483648 does not
// fit an int.
const Branch kBranches[] = {
    {"NothingPublished", 200, versionReply("0", 1), "none online version", true, std::nullopt, std::nullopt},
    {"Equal", 200, versionReply("12", 1), newest(12, true), true, std::nullopt, true},
    {"FractionCutOff", 200, versionReply("12.7", 1), newest(12, true), true, std::nullopt, true},
    {"NegativeBeyondInt", 200, versionReply("-1e12", 1), newest(-2147483647 - 1, true), true, std::nullopt, true},
    {"NewerOptional", 200, versionReply("13", 2),
     "version: 13,download_url: https://dl.example/app.apk,change_log: Faster maps,update_type: 2,id: 4,platform: 1",
     false, true, false},
    {"NewerForced", 200, versionReply("13", 1),
     "version: 13,download_url: https://dl.example/app.apk,change_log: Faster maps,update_type: 1,id: 4,platform: 1",
     false, false, false},
    {"BeyondIntIsClamped", 200, versionReply("1e12", 0), newest(2147483647, false), false, false, false},
    {"Code500", 200, R"({"code":500,"msg":"busy"})", "[ConnectSuccessed] GetVersion Unknown Error, Code 500", false,
     std::nullopt, std::nullopt},
    {"Code200WithoutData", 200, R"({"code":200,"msg":"ok"})", "[ConnectSuccessed] GetVersion Unknown Error, Code 200",
     false, std::nullopt, std::nullopt},
    {"Code200WithNullData", 200, R"({"code":200,"msg":"ok","data":null})",
     "[ConnectSuccessed] GetVersion Unknown Error, Code 200", false, std::nullopt, std::nullopt},
    {"HttpError", 404, "", "[ConnectFailed] code 404, msg Not Found", false, std::nullopt, std::nullopt},
    {"NoAnswerAfterRetries", 0, "", "[ConnectFailed] code 0, msg response is null", false, std::nullopt,
     std::nullopt},
    {"InstalledVersionUnreadable", 200, versionReply("13", 2), "[GetVersionCode] no package manager", false,
     std::nullopt, std::nullopt, true},
};

// The row's name becomes part of the test's name, so names must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Replies, VersionBranchTest, ::testing::ValuesIn(kBranches),
                         [](const ::testing::TestParamInfo<Branch>& info) { return std::string(info.param.name); });

TEST_F(VersionTest, TheInstalledCodeIsAskedForTheAppsOwnPackage) {
  server.reply("GET", kVersionPath, 200, versionReply("12", 1));
  startCheck();
  waitFor(newest(12, true));
  auto asked = device->callsOf("getPackageInfo");
  ASSERT_EQ(asked.size(), 1u);
  // The package name must be the one getPackageName answered, passed on together with 0 as the
  // second argument.
  EXPECT_EQ(asked[0].args, (std::vector<host::HostValue>{std::string(kPackage), 0}));
}

// ---------------------------------------------------------------------------
// Closing the popup

TEST_F(VersionTest, ClosingAnOptionalUpdateResumesStartUpOnce) {
  server.reply("GET", kVersionPath, 200, versionReply("13", 2));
  startCheck();
  waitFor(newest(13, false));
  ViewCom::UI_VersionPopup* shown = popup();
  ASSERT_NE(shown, nullptr);
  // Fetched while the popup is whole, since the second click below is sent after it has been
  // disposed.
  gui::UIButton* close = shown->Close;
  core::WeakRef<ViewCom::UI_VersionPopup> alive(shown);

  gui::UIRoot::inst().tapObject(*close);
  // Checked before a frame has passed: the tap itself resumes start-up. The popup is disposed at
  // once but the object lives on until the next frame, which is why `shown` can still be asked
  // here and not after frames(1).
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(shown->isDisposed());
  close->dispatchClick();   // the same frame: the popup is closing already
  frames(1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(alive.get(), nullptr);
  EXPECT_EQ(popup(), nullptr);
}

TEST_F(VersionTest, TheSamePopupFromTheSettingsPageOnlyCloses) {
  // As the settings page shows it: without anything to resume.
  VersionPopup* opened = VersionPopup::Show(record(2));
  ASSERT_NE(opened, nullptr);
  gui::UIRoot::inst().tapObject(*opened->UI_VersionPopup->Close);
  frames(1);
  EXPECT_EQ(popup(), nullptr);
  EXPECT_EQ(completions, 0);
}

// ---------------------------------------------------------------------------
// The store button

struct Store {
  const char* what;
  bool desktop;                         // the desktop host instead of the scripted device
  std::vector<std::string> installed;
  bool listFails;
  bool opensStore;
  std::vector<std::string> toasts;
};

TEST_F(VersionTest, TheStoreButtonOpensOnlyTheHuaweiStore) {
  // Names are compared whole, so "com.huawei.appmarket.beta" does not count as the store. A store
  // that is not installed gives a toast, but a host that fails to list its packages gives only a
  // log line.
  const Store cases[] = {
      {"desktop", true, {}, false, false, {"没有安装华为应用商店"}},
      {"other stores only", false, {"com.xiaomi.market", "com.tencent.android.qqdownloader"}, false, false,
       {"没有安装华为应用商店"}},
      {"Huawei among others", false, {"com.xiaomi.market", "com.huawei.appmarket"}, false, true, {}},
      {"a name that only begins alike", false, {"com.huawei.appmarket.beta"}, false, false, {"没有安装华为应用商店"}},
      {"the host fails", false, {}, true, false, {}},
  };
  for (const Store& c : cases) {
    SCOPED_TRACE(c.what);
    host::ScriptedHost* scripted = nullptr;
    if (c.desktop) {
      // `scripted` stays null in this case, so the check of started activities is skipped below.
      host::AndroidHost::install(std::make_unique<host::DesktopHost>(kPackage, kInstalled));
    } else {
      // A new host for each case starts with no recorded calls, so startActivity is counted for
      // this case alone.
      scripted = &host::AndroidHost::install(std::make_unique<host::ScriptedHost>());
      scripted->answer("getPackageName", std::string(kPackage));
      if (c.listFails)
        scripted->fail("getInstalledPackages", "no package manager");
      else
        scripted->answer("getInstalledPackages", host::HostTexts(c.installed));
    }
    log.clear();
    VersionPopup* opened = VersionPopup::Show(record(1));
    ASSERT_NE(opened, nullptr);
    gui::UIRoot::inst().tapObject(*opened->UI_VersionPopup->UpLevel);
    frames(1);

    EXPECT_EQ(TopLayer::toasts(), c.toasts);
    EXPECT_EQ(popup(), opened->UI_VersionPopup) << "the popup stays";
    EXPECT_EQ(log.containsPart("the app store could not be opened"), c.listFails);
    if (scripted) {
      auto started = scripted->callsOf("startActivity");
      ASSERT_EQ(started.size(), c.opensStore ? 1u : 0u);
      if (c.opensStore) {
        // The third argument names the store's package, which ties the market address to that one
        // app even when another installed store could open it.
        EXPECT_EQ(started[0].args, (std::vector<host::HostValue>{std::string("android.intent.action.VIEW"),
                                                                 std::string("market://details?id=com.vesk.cards"),
                                                                 std::string("com.huawei.appmarket")}));
      }
    }
    // The button leaves the popup open, so it is closed by hand; otherwise the next case would
    // find this one first in popup().
    opened->CLoseUI();
    frames(40);   // the toast's second is over
  }
}

// ---------------------------------------------------------------------------
// The version number of a build name

TEST(OnlineVersionCode, CutsTowardZeroAndHoldsEveryDoubleToTheIntRange) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  // Cutting goes toward zero, so -12.7 gives -12 and not -13. Beyond the int range the nearest end
  // is taken, because converting such a double directly is undefined in C++: 2147483648.0, one too
  // many, gives kMax. NaN has no nearest end and gives 0.
  const std::pair<double, int> cases[] = {
      {12.7, 12},          {-12.7, -12},        {2147483647.0, kMax}, {2147483648.0, kMax}, {-2147483648.0, kMin},
      {-2147483649.0, kMin}, {kInf, kMax},      {-kInf, kMin},        {std::nan(""), 0},
  };
  for (const auto& [version, code] : cases) EXPECT_EQ(StartupVersionCheck::OnlineVersionCode(version), code) << version;
}

TEST(BundleVersionCode, ReadsOnlyTheThreePartForm) {
  // The parts are weighted 100000, 1000 and 1: "1.2.3" gives 100000 + 2000 + 3 = 102003. The first
  // part may have one digit, the second go up to 99 and the third up to 999, so that no part runs
  // into the next; "9.99.999" fills the range with 999999. Other forms give 0, which "0.0.0" gives
  // too, so 0 alone does not prove a bad name.
  const std::pair<const char*, int> cases[] = {
      {"1.2.3", 102003}, {"1.10.100", 110100}, {"9.99.999", 999999}, {"0.0.0", 0},
      {"10.1.1", 0},     {"1.2", 0},           {"1.2.3.4", 0},       {"1.100.1", 0},
      {"1.1.1000", 0},   {"", 0},              {"a.b.c", 0},         {"1.-1.2", 0},
      {"1. 2.3", 0},
  };
  for (const auto& [name, code] : cases) EXPECT_EQ(StartupVersionCheck::GetBundleVersionCode(name), code) << name;
  // The form without an argument reads the build name given to Create(). No request is made here,
  // so a null callback is enough.
  EXPECT_EQ(StartupVersionCheck::Create("1.2.3", nullptr)->GetBundleVersionCode(), 102003);
}

}  // namespace
