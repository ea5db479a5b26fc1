// The icon cache and its loaders against pictures served on loopback, with
// a fresh persistent data folder per test: sharing and counting, where
// copies are kept, requests that wait for one load, cancelled requests,
// the idle sweep, refused paths and failures. Then the map-background
// texture task on its named queue.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/icons/IconManager.h"
#include "content/icons/LoadTexture2LoaderTask.h"
#include "content/icons/MyGLoader.h"
#include "content/icons/MyGLoaderCommom.h"
#include "content/loader/ResourcesLoadManager.h"
#include "framework/tasks/ActionTaskService.h"
#include "platform/core/Format.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/ImageCodec.h"
#include "platform/gui/UIObjectFactory.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIRuntime.h"
#include "support/EngineTest.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"
#include "ui/ViewCom/ViewComBinder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

/// A PNG file `width` pixels wide: the tests tell pictures apart by width.
std::string png(int width) {
  // The same width has to encode to the same bytes each time, because one test compares a stored
  // local copy with a fresh png(width).
  auto texture = engine::Texture::create(width, 1);
  auto bytes = engine::ImageCodec::encodePNG(*texture);
  return std::string(bytes.begin(), bytes.end());
}

// Gives each test its own data folder and loopback server, and points the icon code at both. Tests
// reach into the manager's pool, items and flags directly to see state that the callbacks don't
// report.
class IconCacheTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::AppEnvironment::setPersistentDataPath(data.path());
    // Relative addresses are appended to this root, hence the closing slash: "cards/dog.png"
    // reaches the server as "/cards/dog.png".
    Vesk::Loader::ResourcesLoadManager::SetAssetRootUrl(server.baseUrl() + "/");
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
  }

  // The path starts with a slash, as the server sees it, while pool keys have none.
  void serve(const std::string& path, int width) {
    server.reply("GET", path, 200, png(width), {{"Content-Type", "image/png"}});
  }
  std::string remote(const std::string& path) const { return server.baseUrl() + path; }

  IconManager& icons() { return IconManager::inst(); }
  // Searches with find instead of the index operator, which would insert an empty entry for an
  // absent key and spoil the checks on the pool's size.
  std::shared_ptr<gui::Texture> pooled(const std::string& key) {
    auto at = icons()._pool.find(key);
    return at == icons()._pool.end() ? nullptr : at->second;
  }

  /// A loader as the UI toolkit builds it once L is installed as its loader extension.
  template <class L = MyGLoader>
  L& newLoader() {
    // The extension is a setting of the factory, not of one object: it stays installed for loaders
    // built later, until another call replaces it.
    gui::UIObjectFactory::setLoaderExtension([] { return std::make_unique<L>(); });
    // The runtime takes ownership, so tests hold plain references and end a loader with dispose().
    auto& object = gui::UIRuntime::instance().adopt(gui::UIObjectFactory::newObject(gui::ObjectKind::Loader));
    auto* loader = dynamic_cast<L*>(&object);
    EXPECT_NE(loader, nullptr);
    // TheLoadingIndicatorShowsWhileWaitingAndGoesWithTheLoader expects the indicator to have
    // exactly this size.
    loader->setSize(80, 60);
    return *loader;
  }
  // Built directly rather than through the factory, so the installed loader extension plays no
  // part.
  gui::UILoader& plainLoader() { return gui::UIRuntime::instance().adopt(std::make_unique<gui::UILoader>()); }

  bool until(const std::function<bool()>& condition) { return eng().runUntil(condition, 2000); }
  // Gives -1 when there is no texture, or a texture with no picture behind it, so a comparison
  // fails cleanly instead of reading through null.
  int widthOf(const gui::UILoader& loader) {
    return loader.texture() && loader.texture()->native ? loader.texture()->native->width : -1;
  }
  // Keeps the order of the server's request list, which the test on cancelled requests compares.
  std::vector<std::string> requestedPaths() const {
    std::vector<std::string> paths;
    for (const auto& r : server.requests()) paths.push_back(r.path);
    return paths;
  }

  TempFolder data;
  LoopbackServer server;
};

/// What one LoadIcon call heard.
struct Outcome {
  // Answers are counted rather than flagged, so a callback that fires twice shows up as 2. The
  // callbacks capture this object's address: it must stay in place and outlive the request it was
  // handed to.
  int successes = 0;
  int failures = 0;
  std::shared_ptr<gui::Texture> texture;
  std::string error;
  LoadCompleteCallback onSuccess() {
    return [this](std::shared_ptr<gui::Texture> t) {
      ++successes;
      texture = std::move(t);
    };
  }
  LoadErrorCallback onFail() {
    return [this](const std::string& e) {
      ++failures;
      error = e;
    };
  }
  bool answered() const { return successes + failures > 0; }
};

// ---------------------------------------------------------------------------
// Sharing, counting and where pictures are kept

TEST_F(IconCacheTest, TwoLoadersOfOneRemotePictureShareOneDownloadAndCountTwoUsers) {
  serve("/cards/cat.png", 7);
  const std::string url = remote("/cards/cat.png");
  auto& first = newLoader();
  auto& second = newLoader();
  // No frame runs between the two calls, so the second request arrives while the first is still
  // unanswered.
  first.setUrl(url);
  second.setUrl(url);
  ASSERT_TRUE(until([&] { return first.texture() && second.texture(); }));

  EXPECT_EQ(server.requestCount("/cards/cat.png"), 1u);
  // The pool key is a relative path under UIIcon, without the server's address.
  auto shared = pooled("UIIcon/cards/cat.png");
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(first.texture(), shared);
  EXPECT_EQ(second.texture(), shared);
  EXPECT_EQ(shared->refCount, 2);
  EXPECT_EQ(shared->width, 7);
  EXPECT_TRUE(log.contains("UIIcon/cards/cat.png"));
  EXPECT_FALSE(first.loading());

  // Letting go gives the picture back, one user at a time.
  second.dispose();
  // Disposing a loader and clearing its address both give up one use, taking the count from 2 to 1
  // and then to 0.
  EXPECT_EQ(shared->refCount, 1);
  first.setUrl("");
  EXPECT_EQ(shared->refCount, 0);
  EXPECT_EQ(icons()._pool.size(), 1u) << "an unused picture stays pooled until a sweep";
}

TEST_F(IconCacheTest, RelativeAddressesComeFromTheContentStoreAndRemoteOnesAreKeptUnderUIIcon) {
  struct Case {
    std::string url;
    std::string served;   // path on the server
    std::string key;      // pool key and local copy below the data folder
  } cases[] = {
      {"words/unit1/apple.png", "/words/unit1/apple.png", "words/unit1/apple.png"},
      {remote("/img/avatars/kid.png"), "/img/avatars/kid.png", "UIIcon/avatars/kid.png"},
  };
  // Each case gets its own width, 3 and then 4, so a picture delivered for the wrong address would
  // be noticed.
  int width = 3;
  for (const auto& c : cases) {
    serve(c.served, width);
    Outcome got;
    auto item = icons().LoadIcon(c.url, got.onSuccess(), got.onFail());
    // The remote case shows how a key is formed: "/img/avatars/kid.png" becomes
    // "UIIcon/avatars/kid.png", with the leading "img" dropped. The relative address is used as
    // its own key.
    EXPECT_EQ(item->URI, c.key) << c.url;
    EXPECT_EQ(item->isRemote, c.url.find("http") != std::string::npos) << c.url;
    ASSERT_TRUE(until([&] { return got.answered(); })) << c.url;
    ASSERT_EQ(got.successes, 1) << c.url << ": " << got.error;
    EXPECT_EQ(got.texture->width, width) << c.url;
    EXPECT_EQ(server.requestCount(c.served), 1u) << c.url;
    std::ifstream copy(data / c.key, std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(copy)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, png(width)) << c.url << ": the local copy holds the received bytes";
    // The temporary name must be gone once the caller has been answered, leaving just the finished
    // copy.
    EXPECT_FALSE(fs::exists(data / c.key + ".tmp")) << c.url;
    ++width;
  }
}

TEST_F(IconCacheTest, APooledPictureIsDeliveredInsideLoadIcon) {
  serve("/cards/dog.png", 4);
  Outcome first;
  icons().LoadIcon("cards/dog.png", first.onSuccess(), first.onFail());
  ASSERT_TRUE(until([&] { return first.answered(); }));

  Outcome again;
  icons().LoadIcon("cards/dog.png", again.onSuccess(), again.onFail());
  // No frame has run since the call, so the success can only have come from inside it.
  EXPECT_EQ(again.successes, 1) << "answered before LoadIcon returned";
  EXPECT_EQ(again.texture, first.texture);
  // Each successful LoadIcon counts as a user even with no loader involved, so two calls make 2.
  EXPECT_EQ(first.texture->refCount, 2);
  EXPECT_EQ(server.requestCount("/cards/dog.png"), 1u);
}

TEST_F(IconCacheTest, ALocalCopyIsServedWithoutNetworkAndReadOnceForEveryoneAskingMeanwhile) {
  const std::string url = remote("/avatars/kid.png");   // the server would answer 404
  data.write("UIIcon/avatars/kid.png", png(9));
  Outcome a, b;
  auto item = icons().LoadIcon(url, a.onSuccess(), a.onFail());
  // Whether a local copy exists is already known when LoadIcon returns, before the file has been
  // read.
  EXPECT_TRUE(item->isLocal);
  icons().LoadIcon(url, b.onSuccess(), b.onFail());   // while the first read is on its way
  ASSERT_TRUE(until([&] { return a.answered() && b.answered(); }));
  eng().runUntil([] { return false; }, 10);   // a second read, if one had been started, lands here

  ASSERT_EQ(a.successes, 1) << a.error;
  ASSERT_EQ(b.successes, 1) << b.error;
  EXPECT_EQ(a.texture, b.texture);
  EXPECT_EQ(pooled("UIIcon/avatars/kid.png"), a.texture) << "one picture, not a second one inserted over it";
  // Both callers share one read, yet each is counted as a user of the result.
  EXPECT_EQ(a.texture->refCount, 2);
  EXPECT_EQ(a.texture->width, 9);
  EXPECT_EQ(icons()._pool.size(), 1u);
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(IconCacheTest, RequestsForAKeyBeingDownloadedWaitForThatDownloadAndShareItsResult) {
  server.reply("GET", "/cards/broken.png", 404, "");
  Outcome a, b;
  icons().LoadIcon("cards/broken.png", a.onSuccess(), a.onFail());
  icons().LoadIcon("cards/broken.png", b.onSuccess(), b.onFail());
  // Neither request has been answered when the other is made, so both end on the same 404.
  ASSERT_TRUE(until([&] { return a.answered() && b.answered(); }));

  EXPECT_EQ(a.failures, 1);
  EXPECT_EQ(b.failures, 1);
  EXPECT_EQ(a.error, b.error);
  EXPECT_EQ(server.requestCount("/cards/broken.png"), 1u) << "the failure is shared, not fetched again";
  EXPECT_FALSE(icons()._started);
}

// ---------------------------------------------------------------------------
// Cancelled requests and the sweep

TEST_F(IconCacheTest, ALoaderChangingItsAddressTwiceQuicklyGetsOnlyTheLastPicture) {
  serve("/p/a.png", 1);
  serve("/p/b.png", 2);
  serve("/p/c.png", 3);
  auto& loader = newLoader();
  // The three addresses are set with no frame in between, so the first two requests are cancelled
  // before their pictures can arrive.
  loader.setUrl(remote("/p/a.png"));
  loader.setUrl(remote("/p/b.png"));
  loader.setUrl(remote("/p/c.png"));
  // Waits for all three because cancelling withdraws the listener, not the download: the pictures
  // still reach the pool.
  ASSERT_TRUE(until([&] { return pooled("UIIcon/p/a.png") && pooled("UIIcon/p/b.png") && pooled("UIIcon/p/c.png"); }));

  EXPECT_EQ(widthOf(loader), 3);
  // The first picture keeps its place at the front although it was cancelled. The second was still
  // waiting when it was cancelled, so it drops behind the third.
  EXPECT_EQ(requestedPaths(), (std::vector<std::string>{"/p/a.png", "/p/c.png", "/p/b.png"}))
      << "the cancelled request is downloaded after the live one";
  EXPECT_EQ(pooled("UIIcon/p/a.png")->refCount, 0) << "cancelled: nobody to count";
  EXPECT_EQ(pooled("UIIcon/p/b.png")->refCount, 0);
  EXPECT_EQ(pooled("UIIcon/p/c.png")->refCount, 1);
}

TEST_F(IconCacheTest, ACancelledRequestIsStillPooledWithNoUserAndTheSweepCanFreeIt) {
  serve("/p/gone.png", 5);
  auto& loader = newLoader();
  loader.setUrl(remote("/p/gone.png"));
  // Kept so that the request can be examined after the loader has let go of it.
  auto item = loader.loadItem;
  ASSERT_NE(item, nullptr);
  loader.dispose();   // before the picture has arrived
  EXPECT_FALSE(item->onSuccess);
  EXPECT_FALSE(item->onFail);
  // The largest index puts a cancelled request behind the live ones; its callbacks are cleared, so
  // the answer has nobody to reach.
  EXPECT_EQ(item->index, INT_MAX);
  ASSERT_TRUE(until([&] { return pooled("UIIcon/p/gone.png") != nullptr; }));
  frames(2);

  EXPECT_EQ(pooled("UIIcon/p/gone.png")->refCount, 0);
  // With these entries the pool holds MAX_POOL_SIZE + 1 pictures, one over the limit, and the
  // cancelled one is alone in having no user.
  for (int i = 0; i < IconManager::MAX_POOL_SIZE; ++i) {   // pictures in use, so only the cancelled one can go
    auto inUse = gui::Texture::of(nullptr);
    inUse->refCount = 1;
    icons()._pool["shown/" + std::to_string(i)] = inUse;
  }
  // Called directly, so the test needn't wait for the timed sweep.
  icons().SweepPool();
  EXPECT_EQ(pooled("UIIcon/p/gone.png"), nullptr) << "an unused picture above the limit is freed";
  EXPECT_EQ(icons()._pool.size(), static_cast<std::size_t>(IconManager::MAX_POOL_SIZE));
}

TEST_F(IconCacheTest, TheSweepRunsEveryThirtySecondsAndFreesUnusedPicturesDownToEight) {
  const int perSecond = 30;   // frames of the simulated clock
  icons();                    // the sweep starts with the manager
  std::shared_ptr<gui::Texture> used;
  for (int i = 0; i < 45; ++i) {
    auto texture = gui::Texture::of(engine::Texture::create(1, 1));
    // One picture in the middle is marked as used, to show that the sweep goes by users and not by
    // position.
    if (i == 20) {
      texture->refCount = 1;
      used = texture;
    }
    icons()._pool[core::format("icons/{0}.png", i)] = texture;
  }
  // At 30 frames a second the thirty-second sweep falls on frame 900. This stops at 890, and the
  // 12 frames further down carry the clock to 902.
  frames(IconManager::POOL_CHECK_TIME * perSecond - 10);
  EXPECT_EQ(icons()._pool.size(), 45u) << "not before thirty seconds";
  frames(12);
  // The picture in use is among the eight, so 37 of the 44 unused ones have been freed.
  EXPECT_EQ(icons()._pool.size(), 8u);
  EXPECT_EQ(pooled("icons/20.png"), used);
  // Besides staying in the pool, a used picture must keep its pixel data.
  EXPECT_NE(used->native, nullptr);

  // The next sweep comes thirty seconds later; at 40 entries or fewer it frees nothing.
  for (int i = 0; i < 32; ++i) icons()._pool[core::format("more/{0}.png", i)] = gui::Texture::of(nullptr);
  frames(IconManager::POOL_CHECK_TIME * perSecond + 2);
  EXPECT_EQ(icons()._pool.size(), 40u);
  // The forty-first entry crosses the limit, and the next sweep goes all the way down to eight,
  // not just back to 40.
  icons()._pool["one/more.png"] = gui::Texture::of(nullptr);
  frames(IconManager::POOL_CHECK_TIME * perSecond + 2);
  EXPECT_EQ(icons()._pool.size(), 8u);
}

// ---------------------------------------------------------------------------
// Refused addresses and failures

TEST_F(IconCacheTest, AddressesThatWouldLeaveTheDataFolderAreRefusedBeforeAnythingIsReadOrWritten) {
  // Covers climbing out at the start and in the middle, an absolute path, a backslash and an
  // embedded null character. That last string is given its length, 13, because it would otherwise
  // end at "cards/a".
  const std::string cases[] = {
      "../escape.png",
      "cards/../../escape.png",
      "/etc/passwd",
      "cards\\x.png",
      std::string("cards/a\0b.png", 13),
      remote("/../escape.png"),   // its key would be "UIIcon/../escape.png"
      "file:///http/../etc/hostname",   // not http or https, so a path, and one that climbs out
      "",
  };
  data.write("escape.png", png(2));   // a copy a traversal from UIIcon would find
  for (const auto& url : cases) {
    Outcome got;
    icons().LoadIcon(url, got.onSuccess(), got.onFail());
    // No frame runs after the call, so a refusal has to be reported immediately.
    EXPECT_EQ(got.failures, 1) << "answered before LoadIcon returned: " << url;
    EXPECT_EQ(got.successes, 0) << url;
    EXPECT_FALSE(got.error.empty()) << url;
    EXPECT_TRUE(log.contains(got.error)) << url;
  }
  for (const auto& url : {std::string("../escape.png"), std::string("/etc/passwd")}) {
    auto& loader = newLoader();
    // The direct calls above logged refusals of the same addresses; clearing the log makes sure
    // the line found next comes from this loader.
    log.clear();
    loader.setUrl(url);
    EXPECT_TRUE(log.containsPart("load " + url + " failed: ")) << url;
    EXPECT_FALSE(loader.loading()) << url;
  }
  // Gives a transfer or read that was started by mistake time to show itself before the final
  // checks.
  frames(5);
  EXPECT_TRUE(server.requests().empty());
  EXPECT_TRUE(icons()._pool.empty());
  EXPECT_TRUE(icons()._items.empty());
  // A refusal must come before folders are created, not merely before a file is written.
  EXPECT_FALSE(fs::exists(data / "UIIcon"));
}

TEST_F(IconCacheTest, AFailedLoadTellsTheCallerAndTheLoaderAndKeepsNothing) {
  server.reply("GET", "/bad/missing.png", 404, "not here", {{"Content-Type", "text/plain"}});
  // The status is a success, so only the attempt to decode the body can turn this answer into a
  // failure.
  server.reply("GET", "/bad/page.png", 200, "<html>sorry</html>", {{"Content-Type", "text/html"}});
  server.dropConnection("GET", "/bad/dropped.png");
  // The server has no part in this case: the broken file is found locally and fails when it is
  // decoded.
  data.write("UIIcon/bad/damaged.png", "not a picture");
  struct Case {
    std::string url;
    std::string key;
    std::string errorStart;
  } cases[] = {
      {remote("/bad/missing.png"), "UIIcon/bad/missing.png", "HTTP/1.1 404"},
      {remote("/bad/page.png"), "UIIcon/bad/page.png", "not a picture"},
      {remote("/bad/dropped.png"), "UIIcon/bad/dropped.png", ""},
      {remote("/bad/damaged.png"), "UIIcon/bad/damaged.png", "not a picture"},   // the local copy
  };
  for (const auto& c : cases) {
    Outcome got;
    icons().LoadIcon(c.url, got.onSuccess(), got.onFail());
    ASSERT_TRUE(until([&] { return got.answered(); })) << c.url;
    EXPECT_EQ(got.failures, 1) << c.url;
    EXPECT_FALSE(got.error.empty()) << c.url;
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(got.error.rfind(c.errorStart, 0), 0u) << c.url << ": " << got.error;

    // The loader logs the same reason and shows the failure.
    auto& loader = newLoader();
    // The failure before it kept nothing, so the loader makes a fresh attempt and has to arrive at
    // the same error text.
    loader.setUrl(c.url);
    ASSERT_TRUE(until([&] { return !loader.loading(); })) << c.url;
    EXPECT_TRUE(log.contains("load " + c.url + " failed: " + got.error)) << c.url;
    EXPECT_EQ(loader.texture(), nullptr) << c.url;
    EXPECT_EQ(pooled(c.key), nullptr) << c.url;
  }
  // A rejected answer must not be stored, since a local copy is served without asking the server
  // again.
  EXPECT_FALSE(fs::exists(data / "UIIcon/bad/missing.png"));
  EXPECT_FALSE(fs::exists(data / "UIIcon/bad/page.png"));
  EXPECT_FALSE(fs::exists(data / "UIIcon/bad/dropped.png"));
  EXPECT_FALSE(icons()._started) << "the download routine ended after the failures";
}

TEST_F(IconCacheTest, TheLoadingIndicatorShowsWhileWaitingAndGoesWithTheLoader) {
  serve("/cards/owl.png", 6);
  auto& loader = newLoader<MyGLoader>();
  loader.setUrl(remote("/cards/owl.png"));
  // Taken as a plain pointer, so the test can ask after the loader's disposal whether the
  // indicator was disposed with it.
  ViewCom::UI_IconLoading* indicator = loader.IconLoading.get();
  ASSERT_NE(indicator, nullptr);
  EXPECT_TRUE(indicator->visible());
  // The indicator takes the loader's size, 80 by 60 from newLoader().
  EXPECT_EQ(indicator->width(), 80);
  EXPECT_EQ(indicator->height(), 60);
  ASSERT_TRUE(until([&] { return loader.texture() != nullptr; }));
  EXPECT_FALSE(indicator->visible());

  loader.dispose();
  EXPECT_TRUE(indicator->isDisposed());

  // The plain extension shows no indicator and still loads.
  auto& plain = newLoader<MyGLoaderCommom>();
  plain.setUrl(remote("/cards/owl.png"));
  // Checked without running a frame: the picture was pooled by the first loader, so it must
  // already be showing.
  EXPECT_EQ(widthOf(plain), 6) << "pooled: shown at once";
}

TEST_F(IconCacheTest, AnAnswerArrivingAfterTheAddressWasClearedIsGivenBack) {
  serve("/cards/bee.png", 2);
  auto& loader = newLoader();
  loader.setUrl(remote("/cards/bee.png"));
  // Cleared before a frame has run, so the download outlives the loader's interest in it.
  loader.setUrl("");
  ASSERT_TRUE(until([&] { return pooled("UIIcon/cards/bee.png") != nullptr; }));
  // The picture is pooled by now; two more frames let a late delivery reach the loader if one were
  // still to come.
  frames(2);
  EXPECT_EQ(loader.texture(), nullptr);
  EXPECT_EQ(pooled("UIIcon/cards/bee.png")->refCount, 0);
  EXPECT_FALSE(loader.IconLoading->visible());
}

TEST_F(IconCacheTest, BusyHoldsFromTheRequestUntilTheLastTransferHasAnswered) {
  serve("/busy/one.png", 1);
  serve("/busy/two.png", 2);
  server.reply("GET", "/busy/missing.png", 404, "");
  data.write("UIIcon/busy/kept.png", png(3));
  Outcome first;
  icons().LoadIcon(remote("/busy/one.png"), first.onSuccess(), first.onFail());
  // Leaves one.png in the pool, which the case expecting an immediate delivery depends on.
  ASSERT_TRUE(until([&] { return first.answered(); }));
  ASSERT_FALSE(icons().busy());
  struct Case {
    std::vector<std::string> urls;
    bool busyAtOnce;
  } cases[] = {
      {{remote("/busy/two.png")}, true},                              // a download
      {{remote("/busy/missing.png")}, true},                          // a download that fails
      {{remote("/busy/kept.png")}, true},                             // a local copy being read
      {{remote("/busy/one.png")}, false},                             // pooled: delivered at once
      {{"../outside.png"}, false},                                    // refused before anything moves
      {{remote("/busy/two.png"), "busy/queued.png"}, true},           // a queue: until the last answers
  };
  // The cases run in order and share one pool. By the last case two.png is pooled from the first
  // one and answers at once, so busy() has to hold for queued.png, which has no picture set up on
  // the server.
  for (const auto& c : cases) {
    // Sized before the requests are made, because the callbacks hold the addresses of these
    // elements and a growing vector would move them.
    std::vector<Outcome> outcomes(c.urls.size());
    for (std::size_t i = 0; i < c.urls.size(); ++i)
      icons().LoadIcon(c.urls[i], outcomes[i].onSuccess(), outcomes[i].onFail());
    EXPECT_EQ(icons().busy(), c.busyAtOnce) << c.urls.front();
    bool busyBeforeLast = true;
    // The condition is polled as the engine runs, and it also samples busy(): whenever an earlier
    // request has answered and the last has not, the manager must still be busy. One false sample
    // sticks through the &&. With a single address the loop has nothing to compare and the flag
    // stays true.
    ASSERT_TRUE(until([&] {
      for (std::size_t i = 0; i + 1 < outcomes.size(); ++i)
        if (outcomes[i].answered() && !outcomes.back().answered()) busyBeforeLast = busyBeforeLast && icons().busy();
      return std::all_of(outcomes.begin(), outcomes.end(), [](const Outcome& o) { return o.answered(); });
    })) << c.urls.front();
    EXPECT_TRUE(busyBeforeLast) << c.urls.front();
    EXPECT_FALSE(icons().busy()) << c.urls.front() << ": nothing in flight once all have answered";
  }
}

// ---------------------------------------------------------------------------
// The map-background texture task

class TextureTaskTest : public IconCacheTest {
 protected:
  std::shared_ptr<LoadTexture2LoaderTask> task(gui::UILoader& loader, const std::string& url) {
    auto t = std::make_shared<LoadTexture2LoaderTask>(&loader, url);
    // Several tests drop the returned pointer and still see the load finish, so a started task
    // doesn't depend on its caller to stay alive.
    t->start();
    return t;
  }
};

TEST_F(TextureTaskTest, APictureIsLoadedOnceClampedUnsmoothedAndGivenToEachLoader) {
  serve("/mapbg/1.png", 5);
  auto& a = plainLoader();
  auto& b = plainLoader();
  task(a, "mapbg/1.png");
  task(b, "mapbg/1.png");
  // Waiting for the second loader is enough: the tasks run one after another, so the first has
  // finished by then.
  ASSERT_TRUE(until([&] { return b.texture() != nullptr; }));

  ASSERT_NE(a.texture(), nullptr);
  EXPECT_NE(a.texture(), b.texture()) << "a new wrapper for each loader";
  auto picture = a.texture()->native;
  ASSERT_NE(picture, nullptr);
  // Only the wrapper is new for each loader; the picture inside is one shared object, and the
  // second task takes it without another request.
  EXPECT_EQ(b.texture()->native, picture);
  EXPECT_EQ(picture->width, 5);
  EXPECT_EQ(picture->wrapMode, engine::TextureWrapMode::Clamp);
  EXPECT_EQ(picture->filterMode, engine::FilterMode::Point);
  EXPECT_EQ(LoadTexture2LoaderTask::textures.at("mapbg/1.png"), picture);
  EXPECT_EQ(server.requestCount("/mapbg/1.png"), 1u);

  LoadTexture2LoaderTask::UnloadAll();
  EXPECT_TRUE(LoadTexture2LoaderTask::textures.empty());
  // Unloading empties the cache but doesn't destroy a picture that a loader's texture still holds.
  EXPECT_EQ(a.texture()->native, picture) << "a loader keeps what it shows";
}

TEST_F(TextureTaskTest, AFailedLoadOrAGoneLoaderSetsNothingAndTheQueueGoesOn) {
  server.reply("GET", "/mapbg/missing.png", 404, "");
  serve("/mapbg/2.png", 2);
  serve("/mapbg/3.png", 3);
  auto& failed = plainLoader();
  auto& gone = plainLoader();
  auto& last = plainLoader();
  task(failed, "mapbg/missing.png");
  task(gone, "mapbg/2.png");
  task(last, "mapbg/3.png");
  // The failing task is ahead in the queue, so this loader goes away while its own task is still
  // waiting.
  gone.dispose();
  // Reaching the third picture shows that neither the failure nor the disposed loader stopped the
  // queue.
  ASSERT_TRUE(until([&] { return last.texture() != nullptr; }));

  EXPECT_EQ(failed.texture(), nullptr);
  EXPECT_EQ(LoadTexture2LoaderTask::textures.count("mapbg/missing.png"), 0u) << "a failure is not cached";
  // The load itself goes through although its loader is gone, and the picture is cached for the
  // next task that asks for it.
  EXPECT_EQ(LoadTexture2LoaderTask::textures.count("mapbg/2.png"), 1u);
  EXPECT_FALSE(fs::exists(data / "mapbg/missing.png"));
}

TEST_F(TextureTaskTest, ClearTaskDropsTheWaitingTasksButNotTheRunningOne) {
  serve("/mapbg/1.png", 1);
  serve("/mapbg/2.png", 2);
  auto& running = plainLoader();
  auto& waiting = plainLoader();
  auto first = task(running, "mapbg/1.png");
  auto second = task(waiting, "mapbg/2.png");
  // The length counts waiting tasks only: two were started, one is running, so it is 1. It
  // describes the queue rather than the task it is called on.
  EXPECT_EQ(first->getTaskLength(), 1);
  LoadTexture2LoaderTask::ClearTask();
  EXPECT_EQ(first->getTaskLength(), 0);
  ASSERT_TRUE(until([&] { return running.texture() != nullptr; }));
  // Extra frames in which the dropped task would show itself if it were still queued.
  frames(5);
  EXPECT_EQ(waiting.texture(), nullptr);
  // The task was dropped before it asked for its picture, so the server never hears of it.
  EXPECT_EQ(server.requestCount("/mapbg/2.png"), 0u);
}

}  // namespace
