// The UI services under every screen: the component pool, the loading
// panel, the toast queue, the transition task of the main queue and
// timers that end with their UI owner.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "framework/tasks/ActionTaskService.h"
#include "framework/tasks/TaskCallBack.h"
#include "framework/tasks/TaskService.h"
#include "framework/timers/Timer.h"
#include "framework/ui/LoadingManager.h"
#include "framework/ui/Toast.h"
#include "framework/ui/TovikString.h"
#include "framework/ui/UIAnimationTask.h"
#include "framework/ui/UIManager.h"
#include "framework/ui/UIPoolService.h"
#include "platform/core/Paths.h"
#include "platform/gui/UIElements.h"
#include "platform/gui/UILoader.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIRoot.h"
#include "platform/gui/UIRuntime.h"
#include "support/EngineTest.h"
#include "ui/ViewCom/UI_Toast.h"
#include "ui/ViewCom/ViewComBinder.h"

namespace {

/// An engine with the package ViewCom added and bound.
class ViewComTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
  }
  gui::UIComponent& top() { return *UIManager::Instance().top; }
  gui::UIRoot& root() { return gui::UIRoot::inst(); }
};

// ---------------------------------------------------------------------------
// UIPoolService

/// A pooled component type that counts the instances it makes.
struct Card : gui::UIComponent {
  static inline int made = 0;
  static Card* CreateInstance() {
    ++made;
    return &gui::UIRuntime::instance().adopt(std::make_unique<Card>());
  }
};
struct GoldCard : Card {
  static GoldCard* CreateInstance() { return &gui::UIRuntime::instance().adopt(std::make_unique<GoldCard>()); }
};
struct Unmakeable : gui::UIComponent {
  static Unmakeable* CreateInstance() { return nullptr; }
};

class UIPoolTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Card::made = 0;
  }
  UIPoolService& pool() { return UIPoolService::Instance(); }
};

TEST_F(UIPoolTest, FetchTakesTheOldestIdleComponentFirst) {
  Card* a = Card::CreateInstance();
  Card* b = Card::CreateInstance();
  UIManager::Instance().add(a, EUIDepth::ui);
  pool().Recycle(a);
  pool().Recycle(b);
  EXPECT_EQ(a->parent(), nullptr) << "a recycled component is detached";
  EXPECT_FALSE(a->isDisposed());
  EXPECT_EQ(pool().GetTypeLength<Card>(), 2);

  EXPECT_EQ(pool().Fetch<Card>(), a);
  EXPECT_EQ(pool().GetTypeLength<Card>(), 1);
  EXPECT_EQ(pool().Fetch<Card>(), b);
  EXPECT_EQ(pool().GetTypeLength<Card>(), 0);
  EXPECT_EQ(Card::made, 2) << "nothing new was made while the queue held components";
}

TEST_F(UIPoolTest, FetchFromAnEmptyQueueMakesANewComponentWithoutPoolingIt) {
  Card* fresh = pool().Fetch<Card>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(Card::made, 1);
  EXPECT_EQ(pool().GetTypeLength<Card>(), 0);
  Card* another = pool().Fetch<Card>();
  EXPECT_NE(another, fresh);
  EXPECT_EQ(Card::made, 2);

  EXPECT_EQ(pool().Fetch<Unmakeable>(), nullptr) << "a CreateInstance that gives null";

  // A generated binding class makes its component from its package.
  ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
  ViewCom::ViewComBinder::BindAll();
  ViewCom::UI_Toast* toast = pool().Fetch<ViewCom::UI_Toast>();
  ASSERT_NE(toast, nullptr);
  EXPECT_NE(toast->Context, nullptr);
  EXPECT_EQ(pool().GetTypeLength<ViewCom::UI_Toast>(), 0);
}

TEST_F(UIPoolTest, QueuesAreKeptByExactTypeAndASecondRecycleQueuesAgain) {
  Card* card = Card::CreateInstance();
  GoldCard* gold = GoldCard::CreateInstance();
  pool().Recycle(gold);
  pool().Recycle(card);
  pool().Recycle(card);
  EXPECT_EQ(pool().GetTypeLength<Card>(), 2);
  EXPECT_EQ(pool().GetTypeLength<GoldCard>(), 1);

  EXPECT_EQ(pool().Fetch<Card>(), card);
  EXPECT_EQ(pool().Fetch<Card>(), card);
  EXPECT_EQ(pool().Fetch<GoldCard>(), gold);
  pool().Recycle(nullptr);
  EXPECT_EQ(pool().GetTypeLength<Card>(), 0);
}

TEST_F(UIPoolTest, ClearDisposesEveryIdleComponentAndEmptiesThePool) {
  Card* idle = Card::CreateInstance();
  GoldCard* idleGold = GoldCard::CreateInstance();
  Card* inUse = Card::CreateInstance();
  pool().Recycle(idle);
  pool().Recycle(idleGold);
  pool().Recycle(inUse);
  ASSERT_EQ(pool().Fetch<Card>(), idle);
  Card* stillIdle = inUse;   // queued behind idle
  ASSERT_EQ(pool().GetTypeLength<Card>(), 1);

  pool().Clear();

  EXPECT_TRUE(stillIdle->isDisposed());
  EXPECT_TRUE(idleGold->isDisposed());
  EXPECT_FALSE(idle->isDisposed()) << "a fetched component is the caller's";
  EXPECT_EQ(pool().GetTypeLength<Card>(), 0);
  EXPECT_EQ(pool().GetTypeLength<GoldCard>(), 0);
  EXPECT_TRUE(pool().dictionary.empty());
  frames(1);
  EXPECT_NE(pool().Fetch<Card>(), nullptr);
  EXPECT_EQ(Card::made, 3);
}

// ---------------------------------------------------------------------------
// LoadingManager

class LoadingPanelTest : public ViewComTest {
 protected:
  LoadingManager& loading() { return LoadingManager::Instance(); }
  std::string childText(const char* name) {
    gui::UIComponent* panel = loading().loadingCom();
    if (!panel) return "<no panel>";
    auto* text = dynamic_cast<gui::UIText*>(panel->getChild(name));
    return text ? text->text() : "<no text>";
  }
  std::string percent() { return childText("ProgressTxt"); }
  std::string speed() { return childText("NetSpeed"); }
};

TEST_F(LoadingPanelTest, AShownPanelLiesOnTheTopLayerAndIsReusedWhateverKindIsAskedFor) {
  auto& earlier = gui::UIRuntime::instance().adopt(std::make_unique<gui::UIComponent>());
  UIManager::Instance().add(&earlier, EUIDepth::top);

  loading().show(Eloading::SceneLoading);
  gui::UIComponent* panel = loading().loadingCom();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->name(), "SceneLoading");
  EXPECT_EQ(panel->parent(), &top());
  EXPECT_GT(top().getChildIndex(*panel), top().getChildIndex(earlier));
  ASSERT_NE(loading().transition, nullptr);
  EXPECT_EQ(loading().transition->name(), "Ani");
  EXPECT_EQ(&loading().transition->owner(), panel);

  for (Eloading kind : {Eloading::NeverEndLoading, Eloading::apkDownload, Eloading::none}) {
    loading().show(kind, 20);
    EXPECT_EQ(loading().loadingCom(), panel);
    EXPECT_EQ(panel->name(), "SceneLoading");
  }
  EXPECT_EQ(top().numChildren(), 2);
  EXPECT_EQ(percent(), "20%");
  EXPECT_TRUE(log.texts(core::LogLevel::Error).empty());
}

TEST_F(LoadingPanelTest, PercentIsTheWholeNumberOfTheProgressAndMinusOneLeavesIt) {
  struct Case {
    float progress;
    const char* shown;
  };
  const Case cases[] = {
      {45.9f, "45%"}, {-1, "45%"}, {-3, "0%"}, {0.99f, "0%"}, {100, "100%"}, {-1, "100%"}, {99.999f, "99%"},
      {std::numeric_limits<float>::quiet_NaN(), "0%"},
  };
  for (const Case& c : cases) {
    loading().show(Eloading::SceneLoading, c.progress);
    EXPECT_EQ(percent(), c.shown) << "progress " << c.progress;
  }
}

TEST_F(LoadingPanelTest, SpeedIsTheMeanOfTheLastNinetySamplesWithTwoDecimals) {
  loading().show(Eloading::SceneLoading, -1, 1.234f);
  EXPECT_EQ(speed(), "1.23MB/S");
  loading().show(Eloading::SceneLoading, -1, -1);
  EXPECT_EQ(speed(), "1.23MB/S") << "-1 adds no sample";
  EXPECT_EQ(loading().sizeQueue.size(), 1u);
  loading().show(Eloading::SceneLoading, -1, 2.0f);
  EXPECT_EQ(speed(), "1.62MB/S");
  EXPECT_EQ(percent(), "0%") << "the package's own text, untouched";

  // Samples 1 .. 91 on a fresh panel: 1 drops out, the mean of 2 .. 91 is 46.5.
  loading().Close();
  for (int sample = 1; sample <= 91; ++sample) {
    loading().show(Eloading::SceneLoading, -1, static_cast<float>(sample));
    if (sample == 90) {
      EXPECT_EQ(speed(), "45.50MB/S");
    }
  }
  EXPECT_EQ(speed(), "46.50MB/S");
  EXPECT_EQ(loading().sizeQueue.size(), 90u);
  EXPECT_FLOAT_EQ(loading().Size, 46.5f * 90);
  EXPECT_FLOAT_EQ(loading().sizeQueue.front(), 2.0f);

  // A new panel starts a new history.
  loading().Close();
  loading().show(Eloading::NeverEndLoading, -1, 3.0f);
  EXPECT_EQ(speed(), "3.00MB/S");
  EXPECT_EQ(loading().sizeQueue.size(), 1u);
}

TEST_F(LoadingPanelTest, ThePanelTakesTheGivenSizeOnlyWhenBothSidesAreGiven) {
  struct Case {
    float width, height, expectWidth, expectHeight;
  };
  const Case cases[] = {
      {800, 600, 800, 600}, {800, 0, 1080, 1920}, {640, 480, 640, 480}, {0, 600, 1080, 1920}, {0, 0, 1080, 1920},
  };
  root().setContentScaleFactor(1080, 1920);
  for (const Case& c : cases) {
    loading().show(Eloading::SceneLoading, -1, -1, c.width, c.height);
    gui::UIComponent* panel = loading().loadingCom();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->width(), c.expectWidth) << c.width << " x " << c.height;
    EXPECT_EQ(panel->height(), c.expectHeight) << c.width << " x " << c.height;
  }
}

TEST_F(LoadingPanelTest, HidePlaysAniBackwardsAndClosesThePanelWhenItEnds) {
  loading().hide();   // nothing shown: nothing happens
  EXPECT_EQ(loading().loadingCom(), nullptr);

  loading().show(Eloading::SceneLoading, 10);
  core::WeakRef<gui::UIComponent> panel = loading().loadingCom();
  gui::Transition* ani = loading().transition;
  loading().hide();
  ASSERT_TRUE(ani->playing());
  EXPECT_TRUE(ani->reversed());
  frames(8);   // "Ani" lasts 0.3 s
  ASSERT_TRUE(panel);
  EXPECT_EQ(loading().loadingCom(), panel.get());
  EXPECT_EQ(panel->parent(), &top());

  frames(3);
  EXPECT_FALSE(panel) << "disposed and freed";
  EXPECT_EQ(loading().loadingCom(), nullptr);
  EXPECT_EQ(loading().transition, nullptr);
  EXPECT_EQ(top().numChildren(), 0);
  loading().hide();

  // A panel without its transition closes at once.
  loading().show(Eloading::SceneLoading);
  panel = loading().loadingCom();
  loading().transition = nullptr;
  loading().hide();
  EXPECT_EQ(loading().loadingCom(), nullptr);
  ASSERT_TRUE(panel);
  EXPECT_TRUE(panel->isDisposed());
  EXPECT_EQ(top().numChildren(), 0);
  EXPECT_TRUE(log.texts(core::LogLevel::Error).empty());
}

TEST_F(LoadingPanelTest, AShowDuringTheReversePlayUpdatesThePanelThatStillCloses) {
  loading().show(Eloading::SceneLoading, 10);
  core::WeakRef<gui::UIComponent> panel = loading().loadingCom();
  loading().hide();
  frames(4);

  loading().show(Eloading::NeverEndLoading, 70, 5, 800, 600);
  EXPECT_EQ(loading().loadingCom(), panel.get());
  EXPECT_EQ(percent(), "70%");
  EXPECT_EQ(speed(), "5.00MB/S");
  EXPECT_EQ(panel->width(), 800);

  frames(7);
  EXPECT_FALSE(panel);
  EXPECT_EQ(loading().loadingCom(), nullptr);
  EXPECT_EQ(top().numChildren(), 0);

  loading().show(Eloading::NeverEndLoading);
  ASSERT_NE(loading().loadingCom(), nullptr);
  EXPECT_EQ(loading().loadingCom()->name(), "NeverEndLoading") << "after closing, a new panel of the kind asked for";
}

TEST_F(LoadingPanelTest, AKindWithoutAPanelIsLoggedAndShowsNothing) {
  loading().show(Eloading::none, 50, 2);
  EXPECT_EQ(loading().loadingCom(), nullptr);
  EXPECT_EQ(top().numChildren(), 0);
  EXPECT_TRUE(log.containsPart("none"));
  EXPECT_EQ(log.texts(core::LogLevel::Error).size(), 1u);
  loading().hide();
  frames(1);
}

/// Points the assets root at a temporary folder holding a copy of the UI
/// packages and the given background pictures; puts it back afterwards.
class TemporaryAssets {
 public:
  TemporaryAssets() : m_dir(std::filesystem::temp_directory_path() / ("ui_services_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(m_dir / "ui");
    std::filesystem::create_directories(m_dir / "Backgound");
    std::filesystem::copy_file(core::Paths::asset("ui/ViewCom.json"), m_dir / "ui" / "ViewCom.json",
                               std::filesystem::copy_options::overwrite_existing);
    core::Paths::setAssetsRoot(m_dir.string());
  }
  ~TemporaryAssets() {
    core::Paths::setAssetsRoot("");
    std::filesystem::remove_all(m_dir);
  }
  /// A PNG header (signature and IHDR chunk) of that size: enough for the reader.
  void writePicture(const std::string& name, unsigned width, unsigned height) {
    std::vector<unsigned char> bytes = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (unsigned v : {width, height})
      for (int shift : {24, 16, 8, 0}) bytes.push_back(static_cast<unsigned char>(v >> shift));
    for (unsigned char b : {8, 6, 0, 0, 0, 0, 0, 0, 0}) bytes.push_back(b);   // depth, colour, methods, CRC
    std::ofstream(m_dir / "Backgound" / (name + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  std::filesystem::path m_dir;
};

TEST_F(LoadingPanelTest, TheKindsBackgroundPictureGoesIntoTheBackgroundLoader) {
  TemporaryAssets assets;
  assets.writePicture("SceneLoading", 64, 32);
  auto background = [&]() -> gui::UILoader* {
    return dynamic_cast<gui::UILoader*>(loading().loadingCom()->getChild("background"));
  };

  loading().show(Eloading::SceneLoading);
  ASSERT_NE(background(), nullptr);
  const auto& texture = background()->texture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width, 64);
  EXPECT_EQ(texture->height, 32);
  ASSERT_NE(texture->native, nullptr);
  EXPECT_EQ(texture->native->name, "SceneLoading");

  loading().Close();
  loading().show(Eloading::NeverEndLoading);
  ASSERT_NE(background(), nullptr);
  EXPECT_EQ(background()->texture(), nullptr) << "no picture of that kind: the package's own background";
  EXPECT_TRUE(log.texts(core::LogLevel::Error).empty());
}

// ---------------------------------------------------------------------------
// Toast

/// A toast that notes how many toasts are on the top layer when it starts.
class ObservedToast : public Toast {
 public:
  ObservedToast(std::string text, std::vector<int>& onTopAtStart) : Toast(std::move(text)), m_onTop(onTopAtStart) {}
  void run() override {
    int shown = 0;
    for (gui::UIObject* child : UIManager::Instance().top->children())
      if (dynamic_cast<ViewCom::UI_Toast*>(child) && !child->isDisposed()) ++shown;
    m_onTop.push_back(shown);
    Toast::run();
  }

 private:
  std::vector<int>& m_onTop;
};

class ToastTest : public ViewComTest {
 protected:
  std::vector<ViewCom::UI_Toast*> shownToasts() {
    std::vector<ViewCom::UI_Toast*> found;
    for (gui::UIObject* child : top().children())
      if (auto* toast = dynamic_cast<ViewCom::UI_Toast*>(child)) found.push_back(toast);
    return found;
  }
};

TEST_F(ToastTest, ToastsShowOneAfterAnotherEachForOneSecond) {
  std::vector<int> onTopAtStart;
  for (const char* text : {"one", "two", "three"}) std::make_shared<ObservedToast>(text, onTopAtStart)->start();
  EXPECT_EQ(ActionTaskService::Instance().getTaskLength("Toast"), 2);
  EXPECT_EQ(TaskService::Instance().task, nullptr) << "not on the main queue";

  std::vector<std::string> texts;
  std::vector<int> goneInFrame;
  core::WeakRef<ViewCom::UI_Toast> current;
  auto look = [&](int frame) {
    SCOPED_TRACE(frame);
    if (!texts.empty() && !current && goneInFrame.size() < texts.size()) goneInFrame.push_back(frame);
    std::vector<ViewCom::UI_Toast*> shown = shownToasts();
    ASSERT_LE(shown.size(), 1u);
    if (shown.empty() || shown[0] == current.get()) return;
    current = shown[0];
    texts.push_back(shown[0]->Context->text());
    EXPECT_EQ(shown[0]->parent(), &top());
    EXPECT_FLOAT_EQ(shown[0]->x(), root().width() / 2);
    EXPECT_FLOAT_EQ(shown[0]->y(), root().height() * 0.8f);
  };
  look(0);
  for (int frame = 1; frame <= 100; ++frame) {
    frames(1);
    look(frame);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(onTopAtStart, (std::vector<int>{0, 0, 0})) << "each starts only once the one before is gone";
  ASSERT_EQ(goneInFrame.size(), 3u);
  for (std::size_t i = 0; i < goneInFrame.size(); ++i)
    EXPECT_NEAR(goneInFrame[i], 30 * static_cast<int>(i + 1), 1) << "toast " << i;
  EXPECT_EQ(ActionTaskService::Instance().getTaskLength("Toast"), 0);
  EXPECT_TRUE(log.texts(core::LogLevel::Error).empty());
}

TEST_F(ToastTest, AlphaFadesFromOneToZeroWithAnExponentialEaseIn) {
  TovikString::showAsToast("faded");
  std::vector<ViewCom::UI_Toast*> shown = shownToasts();
  ASSERT_EQ(shown.size(), 1u);
  core::WeakRef<ViewCom::UI_Toast> toast = shown[0];
  EXPECT_EQ(toast->Context->text(), "faded");
  EXPECT_FLOAT_EQ(toast->alpha(), 1.0f);

  for (int frame = 1; frame < 30; ++frame) {
    frames(1);
    ASSERT_TRUE(toast) << "frame " << frame;
    const float t = frame / 30.0f;
    EXPECT_NEAR(toast->alpha(), 1.0f - std::pow(2.0f, 10.0f * (t - 1.0f)), 1e-4) << "frame " << frame;
    if (frame == 15) {
      EXPECT_NEAR(toast->alpha(), 1.0f - 1.0f / 32, 1e-4) << "nearly opaque at half time";
    }
  }
  frames(2);
  EXPECT_FALSE(toast);
  EXPECT_TRUE(shownToasts().empty());
}

TEST_F(ToastTest, AToastStandsStillWhileGameTimeDoes) {
  TovikString::showAsToast("paused");
  core::WeakRef<ViewCom::UI_Toast> toast = shownToasts().at(0);
  frames(15);
  const float halfway = toast->alpha();
  engine::Time::setTimeScale(0);
  frames(60);
  ASSERT_TRUE(toast);
  EXPECT_FLOAT_EQ(toast->alpha(), halfway);
  engine::Time::setTimeScale(1);
  frames(16);
  EXPECT_FALSE(toast);
}

class ToastWithoutPackageTest : public EngineTest {};

TEST_F(ToastWithoutPackageTest, IsLoggedAndTheQueueGoesOn) {
  TovikString::showAsToast("first");
  TovikString::showAsToast("second");
  EXPECT_EQ(ActionTaskService::Instance().getTaskLength("Toast"), 0);
  EXPECT_EQ(log.texts(core::LogLevel::Error).size(), 2u);
  EXPECT_TRUE(log.containsPart("second"));
}

// ---------------------------------------------------------------------------
// UIAnimationTask

class AnimationTaskTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    component = &gui::UIRuntime::instance().adopt(std::make_unique<gui::UIComponent>());
    UIManager::Instance().add(component, EUIDepth::ui);
    transition = &component->addTransition("t1", 0.5f);
  }
  /// Queues a task on the main queue that notes the frame it runs in.
  void queueMarker() {
    std::make_shared<TaskCallBack>([this] { nextRanInFrame = eng().clock().frameCount; })->start();
  }
  gui::UIComponent* component = nullptr;
  gui::Transition* transition = nullptr;
  int nextRanInFrame = -1;
};

TEST_F(AnimationTaskTest, PlaysTheTransitionOnceAndTheNextTaskRunsWhenItCompletes) {
  auto task = std::make_shared<UIAnimationTask>(transition);
  task->start();
  queueMarker();
  EXPECT_TRUE(transition->playing());
  EXPECT_FALSE(transition->reversed());
  EXPECT_EQ(TaskService::Instance().getTaskLength(), 1);

  frames(14);
  EXPECT_FALSE(task->IsExit);
  EXPECT_EQ(nextRanInFrame, -1);
  frames(2);
  EXPECT_TRUE(task->IsExit);
  EXPECT_NEAR(nextRanInFrame, 15, 1) << "0.5 s at 30 frames per second";
  EXPECT_FALSE(transition->playing()) << "played once";
  frames(30);
  EXPECT_FALSE(transition->playing());
  EXPECT_EQ(TaskService::Instance().task, nullptr);
}

TEST_F(AnimationTaskTest, TwoTasksOfOneTransitionBackToBackEachTakeTheFullDuration) {
  auto first = std::make_shared<UIAnimationTask>(transition);
  auto second = std::make_shared<UIAnimationTask>(transition);
  first->start();
  second->start();
  queueMarker();
  frames(16);
  EXPECT_TRUE(first->IsExit);
  EXPECT_FALSE(second->IsExit);
  frames(13);
  EXPECT_FALSE(second->IsExit) << "the second play must not share the first one's ticking";
  frames(3);
  EXPECT_TRUE(second->IsExit);
  EXPECT_NEAR(nextRanInFrame, 30, 1) << "2 x 0.5 s at 30 frames per second";
}

TEST_F(AnimationTaskTest, WithoutATransitionItExitsAtOnce) {
  auto task = std::make_shared<UIAnimationTask>(nullptr);
  task->start();
  EXPECT_TRUE(task->IsExit);
  queueMarker();
  EXPECT_EQ(nextRanInFrame, 0) << "run inside start, before any frame";
  EXPECT_EQ(TaskService::Instance().task, nullptr);
}

TEST_F(AnimationTaskTest, AComponentDisposedWhileItPlaysLetsTheQueueGoOn) {
  auto task = std::make_shared<UIAnimationTask>(transition);
  task->start();
  queueMarker();
  frames(5);
  component->dispose();
  frames(2);
  EXPECT_TRUE(task->IsExit);
  EXPECT_GE(nextRanInFrame, 6);
  EXPECT_LE(nextRanInFrame, 7);
  EXPECT_EQ(TaskService::Instance().task, nullptr);
  EXPECT_TRUE(log.texts(core::LogLevel::Error).empty());
}

// ---------------------------------------------------------------------------
// Timer with a UI owner

class UIOwnedTimerTest : public EngineTest {};

TEST_F(UIOwnedTimerTest, ATimerWithAUIOwnerEndsOnceTheOwnerIsDisposed) {
  struct Case {
    const char* what;
    bool looped;
    int framesBeforeDispose;
    int completionsBefore;
  };
  const Case cases[] = {
      {"one-shot, disposed before it fires", false, 10, 0},
      {"looping, disposed between completions", true, 10, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& owner = gui::UIRuntime::instance().adopt(std::make_unique<gui::UIComponent>());
    int completions = 0, updates = 0;
    auto timer = Timer::Register(c.looped ? 0.1f : 1.0f, [&] { ++completions; }, &owner, c.looped,
                                 [&](float) { ++updates; });
    frames(c.framesBeforeDispose);
    EXPECT_EQ(completions, c.completionsBefore);
    EXPECT_FALSE(timer->isDone());

    owner.dispose();
    EXPECT_TRUE(timer->isDone()) << "done as soon as the owner is disposed, before it is freed";
    const int updatesAtDispose = updates;
    frames(40);
    EXPECT_EQ(completions, c.completionsBefore);
    EXPECT_EQ(updates, updatesAtDispose);
    EXPECT_TRUE(timer->isDone());
    EXPECT_FALSE(timer->isCancelled());
    auto* manager = eng().findObjectOfType<Timer::TimerManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->_timers.empty()) << "removed from the pass";
  }
}

}  // namespace
