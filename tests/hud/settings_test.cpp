// The settings page: the version state, the size of the data folder
// (measured on a worker, stored on the main thread, a measurement begun
// before a clear dropped), clearing it (refused for folders that must not
// be emptied, waiting for downloads, passing over what cannot be deleted),
// log-out and cancellation, the back key and the page-change log.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "content/loader/ResourcesLoadManager.h"
#include "framework/startup/AppBuildInfo.h"
#include "framework/utils/PlayerPrefsDefine.h"
#include "framework/utils/UtilsFile.h"
#include "hud/HomeHubFixture.h"
#include "hud/setting/AlbumPopupView.h"
#include "hud/setting/CacheFolder.h"
#include "hud/setting/SettingCmd.h"
#include "hud/setting/SettingUI.h"
#include "hud/setting/SettingView.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/Input.h"
#include "platform/engine/Settings.h"
#include "server/account/LoginUI.h"
#include "server/api/UserInfo.h"
#include "server/version/StartupVersionCheck.h"
#include "ui/ViewCom/UI_VersionPopup.h"

namespace {

using namespace home_hub_test;
namespace fs = std::filesystem;

constexpr std::int64_t kBytes = 12700000;   // 12.7 Mb: both texts show 12

/// Makes `file` undeletable for this process: immutable for root, a read-only folder otherwise.
bool makeUndeletable(const fs::path& file, bool on) {
  // Root passes over permission bits, so it needs the immutable flag. For other users, deleting a
  // file takes write permission on its folder, so the whole parent folder is locked, not just this
  // file.
  if (geteuid() != 0) {
    fs::permissions(file.parent_path(), on ? fs::perms::owner_read | fs::perms::owner_exec : fs::perms::owner_all);
    return true;
  }
  const int fd = open(file.c_str(), O_RDONLY);
  if (fd < 0) return false;
  // The present flags are read first and only the immutable bit is changed, so the file's other
  // flags survive. If the read fails, nothing is written and the result is false, which lets the
  // caller skip its test on file systems without such flags.
  int flags = 0;
  bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
  done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  close(fd);
  return done;
}

class SettingsTest : public HomeHubFixture {
 protected:
  void TearDown() override {
    // The measurer is shared state that outlives a test. One test puts in a lambda that refers to
    // its own local variable, so the real function must be back before another page measures.
    SettingView::DiskMeasurer() = &Utils::GetDirectorySize;
    HomeHubFixture::TearDown();
  }

  SettingUI* window() { return modules().getModule<SettingUI>(); }
  ViewCom::UI_Setting* page() { return window() ? window()->UI_Setting : nullptr; }
  // Null while the page is closed, and also when the window's view is of another type.
  SettingView* view() { return window() ? dynamic_cast<SettingView*>(window()->m_Iview.get()) : nullptr; }

  /// Opens the page and runs until the first measurement has been shown.
  void openPage() {
    modules().open<SettingUI>();
    ASSERT_NE(page(), nullptr);
    ASSERT_TRUE(eng().runUntil([&] { return page()->CaCheSizeTxt->text() != ""; }));
    frames(2);
  }

  // Sends the click straight to the object, so a button can be tapped even when its panel has not
  // been opened. A null object fails the test, but the ASSERT returns only from this helper.
  void tap(gui::UIObject* object) {
    ASSERT_NE(object, nullptr);
    object->dispatchClick();
  }

  // The key is held for one frame so that the press is seen, then released, which makes the next
  // call a fresh press. The two frames after it let a closing page go.
  void backKey() {
    eng().input().press(engine::Key::Escape);
    frames(1);
    eng().input().release(engine::Key::Escape);
    frames(2);
  }

  std::vector<std::string> sizes() { return {page()->CaCheSizeTxt->text(), page()->DiskSize->text()}; }
  std::size_t popups() { return onTop<ViewCom::UI_VersionPopup>().size(); }
};

TEST_F(SettingsTest, TheVersionEntryShowsTheStateAndOpensThePopupOnlyForANewerOne) {
  struct Case {
    const char* what;
    bool record;
    int installed;
    bool updateShown;
  } cases[] = {
      {"no version record", false, 0, false},
      {"5 against 6.0", true, 5, true},
      {"the newest", true, 6, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh engine, so neither the page nor the popup of the case before is
    // counted.
    restartEngine();
    if (c.record) {
      // This local hides the fixture's data folder of the same name inside the block.
      Vesk::API::GetVersionResponseData data;
      data.version = 6.0;
      data.update_type = 2;
      data.change_log = "新的关卡";
      // The first argument tells whether the installed version is current. Online version 6.0
      // gives true for 6 and false for 5, and false is what switches the page to its update state.
      SettingCmd::inst().SetVersionUpdate(c.installed >= StartupVersionCheck::OnlineVersionCode(data.version), data);
    }
    openPage();
    EXPECT_EQ(page()->BanBen->selectedIndex(), c.updateShown ? 1 : 0);
    EXPECT_EQ(page()->VersionNum->text(), "V " + AppBuildInfo::versionName());
    tap(page()->version);
    frames(2);
    EXPECT_EQ(popups(), c.updateShown ? 1u : 0u);
  }
}

TEST_F(SettingsTest, TheSizeIsShownWithoutTheFractionAndAClearEmptiesTheFolderButKeepsTheSettings) {
  // The two files add up to exactly kBytes, and the large one lies two folders down, so the total
  // is right only if subfolders are measured too.
  data.write("a/b/big.bin", std::string(kBytes - 100, 'x'));
  data.write("small.txt", std::string(100, 'y'));
  engine::Settings::setString("kept", "yes");
  openPage();
  EXPECT_EQ(sizes(), (std::vector<std::string>{"12 Mb", "12"}));

  tap(page()->ClearDiskBtn);   // the package's link opens the cache panel
  EXPECT_EQ(page()->c1->selectedPage(), "清除缓存");
  tap(page()->ClearDisk);
  frames(2);
  EXPECT_EQ(sizes(), (std::vector<std::string>{"0 Mb", "0"}));
  EXPECT_TRUE(fs::is_directory(data.path())) << "the folder itself stays";
  EXPECT_TRUE(fs::is_empty(data.path()));
  EXPECT_EQ(engine::Settings::getString("kept"), "yes");
}

TEST_F(SettingsTest, AMeasurementBegunBeforeAClearIsDropped) {
  data.write("old.bin", std::string(kBytes, 'x'));
  std::promise<void> release;
  // A shared future, because the measurer is stored as a copyable callable and a plain future can
  // only be moved.
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> measured = false;
  // The worker counts the old file, then is slow to report it: the report comes after the clear.
  SettingView::DiskMeasurer() = [released, &measured](const std::string&) {
    // Holds the worker until the test sets the promise, which places the clear between the start
    // of the measurement and its report.
    released.wait();
    measured = true;
    return kBytes;
  };
  // Opened by hand, because openPage() waits for a first measurement and this one cannot finish
  // before the release below.
  modules().open<SettingUI>();
  ASSERT_NE(page(), nullptr);
  frames(3);
  tap(page()->ClearDisk);
  frames(2);
  // The blocked measurer could only report 12700000 bytes, so these zeros come from the clear
  // itself.
  EXPECT_EQ(sizes(), (std::vector<std::string>{"0 Mb", "0"}));
  release.set_value();
  ASSERT_TRUE(eng().runUntil([&] { return measured.load(); }));
  // The flag is set before the measurer returns, so the report still has to travel to the main
  // thread. Without these frames the check could pass before the report had arrived.
  frames(5);
  EXPECT_EQ(sizes(), (std::vector<std::string>{"0 Mb", "0"})) << "the late measurement is dropped";
  EXPECT_FLOAT_EQ(SettingCmd::inst().model()->CacheSize, 0.f);
}

TEST_F(SettingsTest, AFolderThatMustNotBeEmptiedIsRefused) {
  EXPECT_NE(CacheFolder::Refusal("/"), "");
  // This path resolves to the root, so comparing the text alone would not refuse it.
  EXPECT_NE(CacheFolder::Refusal("/tmp/.."), "");
  TempFolder outside;
  const std::string home = outside.write("home/keep.txt", "k");
  const std::string target = outside.write("target/keep.txt", "k");
  fs::create_directory_symlink(fs::path(target).parent_path(), fs::path(outside.path()) / "link");
  const char* oldHome = std::getenv("HOME");
  // Copied into a string at once, since the pointer from getenv may no longer be valid after
  // setenv.
  const std::string savedHome = oldHome ? oldHome : "";
  // HOME is given with a trailing slash and the case below without one, so the two must be
  // compared as folders and not as text.
  setenv("HOME", (outside.path() + "/home/").c_str(), 1);
  const std::string store = outside.write("store/keep.txt", "k");
  // The store lies one level below the folder tried in the last case, so a folder is refused for
  // holding the store deeper down as well.
  engine::AppEnvironment::setSettingsFile(outside.path() + "/store/settings.sqlite");
  struct Case {
    const char* what;
    std::string folder;
    std::string reason;
    std::string kept;   // a file that must survive; "" for none
  } cases[] = {
      {"empty", "", "the data folder is not set", ""},
      {"the home folder", outside.path() + "/home", "the data folder is the home folder", home},
      {"a link", outside.path() + "/link", "the data folder is a link", target},
      {"the settings store's folder", outside.path(), "the data folder holds the settings store", store},
  };
  openPage();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The folder is read when the button is tapped, so one open page serves all the cases.
    view()->url = c.folder;
    tap(page()->ClearDisk);
    frames(2);
    EXPECT_TRUE(log.contains("[Setting] ClearDisk refused: " + c.reason));
    // A logged refusal is not enough: the file must still be there, for the link case the one
    // behind the link.
    if (!c.kept.empty()) EXPECT_TRUE(fs::exists(c.kept));
  }
  setenv("HOME", savedHome.c_str(), 1);
  engine::AppEnvironment::setSettingsFile("");
}

TEST_F(SettingsTest, AClearDuringADownloadWaitsForItAndThenRemovesItsFileToo) {
  // The answer is held back for 400 ms so that the transfer is still running when the clear is
  // tapped; the busy() check below makes sure of it.
  server->reply("GET", "/store/lesson.txt", 200, "lesson", {}, std::chrono::milliseconds(400));
  data.write("old.bin", "old");
  openPage();
  bool loaded = false;
  Vesk::Loader::ResourcesLoadManager::Instance().LoadText("lesson.txt", true, false, [&](std::string) { loaded = true; });
  ASSERT_TRUE(Vesk::Loader::ResourcesLoadManager::Instance().busy());
  tap(page()->ClearDisk);
  frames(1);
  EXPECT_TRUE(fs::exists(data.path() + "/old.bin")) << "nothing is deleted under a transfer";
  EXPECT_TRUE(log.contains("[Setting] ClearDisk waits for the downloads to end"));
  ASSERT_TRUE(eng().runUntil([&] { return loaded; }));
  // An empty folder here means that both old.bin and anything the download stored are gone. The
  // waiting clear has 30 frames to run once the transfer is over.
  ASSERT_TRUE(eng().runUntil([&] { return fs::is_empty(data.path()); }, 30));
  frames(2);
  EXPECT_EQ(sizes(), (std::vector<std::string>{"0 Mb", "0"}));
}

TEST_F(SettingsTest, AnEntryThatCannotBeDeletedIsLoggedAndPassed) {
  // 2500000 bytes are large enough to show in the text: once the two small files are gone, 2.5 Mb
  // remain and read as 2.
  const fs::path stuck = data.write("locked/stuck.bin", std::string(2500000, 's'));
  data.write("free/a.bin", std::string(1000, 'a'));
  data.write("z.bin", std::string(1000, 'z'));
  if (!makeUndeletable(stuck, true)) GTEST_SKIP() << "this file system cannot keep a file";
  openPage();
  tap(page()->ClearDisk);
  frames(2);
  // Undone before the checks, so that the temporary folder can be removed whatever they find.
  makeUndeletable(stuck, false);
  EXPECT_TRUE(fs::exists(stuck));
  EXPECT_FALSE(fs::exists(data.path() + "/free"));
  EXPECT_FALSE(fs::exists(data.path() + "/z.bin"));
  // Only the start of the message is compared, up to the path of the file.
  EXPECT_TRUE(log.containsPart("[Setting] ClearDisk cannot delete " + stuck.string()));
  EXPECT_EQ(sizes(), (std::vector<std::string>{"2 Mb", "2"})) << "what is left is measured";
}

TEST_F(SettingsTest, LogOutAndCancellationLeaveOnlyTheLoginScreenWithNothingRemembered) {
  struct Case {
    const char* what;
    const char* panel;
    bool cancel;
  } cases[] = {{"log-out", "退出登录", false}, {"cancellation", "注销确认", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    restartEngine();
    logInLocally();
    tokens().SetToken("access-SECRET", kNow + 3600, "refresh-SECRET", kNow + 7200);
    // Writes the tokens to the settings, so the checks for forgotten tokens have something to
    // forget.
    tokens().PersisitenceToken();
    openHub();
    openPage();
    // Opening the hub and the page may send requests of their own, so the count is taken after
    // them and compared after the tap.
    const std::size_t requests = server->requests().size();
    page()->c1->setSelectedPage(c.panel);
    tap(c.cancel ? page()->CancelDone : page()->ExitDone);
    frames(3);
    EXPECT_TRUE(modules().isOpen<LoginUI>());
    EXPECT_FALSE(modules().isOpen<SettingUI>());
    EXPECT_FALSE(modules().isOpen<MapUI>());
    std::size_t windows = 0;
    for (gui::UIObject* child : UIManager::Instance().ui->children())
      if (auto* w = dynamic_cast<BaseWindow*>(child); w && !w->isDisposed()) ++windows;
    EXPECT_EQ(windows, 1u) << "only the login screen";
    EXPECT_EQ(engine::Settings::getString(PlayerPrefsDefine::ACCESS_TOKEN), "");
    EXPECT_EQ(engine::Settings::getString(PlayerPrefsDefine::REFRESH_TOKEN), "");
    EXPECT_FALSE(UserInfo::myUserData().has_value());
    EXPECT_FALSE(tokens().IsLogin());
    EXPECT_EQ(server->requests().size(), requests) << "no request is sent";

    // A hub opened now goes to the login screen, not to the previous child.
    modules().closeAll();
    frames(1);
    modules().open<MapUI>();
    ASSERT_TRUE(eng().runUntil([&] { return modules().isOpen<LoginUI>(); }, 60));
  }
}

TEST_F(SettingsTest, TheBackKeyReturnsToTheListThenClosesOnlyWithTheFocus) {
  struct Case {
    const char* what;
    bool focus;
  } cases[] = {{"with the focus", true}, {"without the focus", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    restartEngine();
    openPage();
    page()->c1->setSelectedPage("关于我们");
    // The focus is set by hand before each key press. The first press returns to the list in both
    // cases; the second closes the page only when the focus is there.
    window()->IsFocus(c.focus);
    backKey();
    ASSERT_TRUE(modules().isOpen<SettingUI>()) << "a panel goes back to the list first";
    EXPECT_EQ(page()->c1->selectedIndex(), 0);
    window()->IsFocus(c.focus);
    backKey();
    EXPECT_EQ(modules().isOpen<SettingUI>(), !c.focus);
  }
}

TEST_F(SettingsTest, TheCloseButtonsReturnToTheListAndEachPageChangeIsLogged) {
  openPage();
  // The cases hold pointers to this page's children, so the page has to stay open until the loop
  // is done.
  ViewCom::UI_Setting* ui = page();
  struct Case {
    gui::UIObject* open;
    const char* panel;
    gui::UIButton* close;
  } cases[] = {
      {ui->ClearDiskBtn, "清除缓存", ui->CloseDisk},
      {ui->MessageRemind, "消息提醒", ui->CloseMessage},
      {ui->LoginOut, "退出登录", ui->CloseTips},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.panel);
    tap(c.open);
    EXPECT_EQ(page()->c1->selectedPage(), c.panel);
    // The log line is the page left, two spaces and the page entered, so closing the panel logs
    // the same two names the other way round.
    EXPECT_TRUE(log.contains(std::string("主页  ") + c.panel));
    tap(c.close);
    EXPECT_EQ(page()->c1->selectedIndex(), 0);
    EXPECT_TRUE(log.contains(std::string(c.panel) + "  主页"));
  }
  tap(ui->Back);
  frames(2);
  EXPECT_FALSE(modules().isOpen<SettingUI>()) << "Back closes the page";
}

TEST_F(SettingsTest, TheOfferPopupShowsThePageOfItsTypeOnTop) {
  AlbumPopupView* popup = AlbumPopupView::Show(1);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(onTop<ViewCom::UI_AdvertisementPopup>().size(), 1u);
  ASSERT_NE(popup->ui->Content, nullptr);
  EXPECT_EQ(popup->ui->Content->c1->selectedIndex(), 1);
  tap(popup->ui->Content->Receive);   // taking the offer does nothing yet
  tap(popup->ui->Content->Close);
  // Gives both taps time to take effect before the log is searched for errors.
  frames(30);
  EXPECT_TRUE(log.texts(core::LogLevel::Error).empty());
}

}  // namespace
