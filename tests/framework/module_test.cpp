// Module windows and their registry: the order of the lifecycle calls when
// a module is opened, re-opened, hidden, destroyed or closed with all the
// others; what survives each (window, view, layer place, group model); the
// open and close task steps.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/module/BaseWindow.h"
#include "framework/module/ModulesManager.h"
#include "framework/module/OpenModule.h"
#include "framework/proxy/IModel.h"
#include "framework/proxy/Proxy.h"
#include "framework/proxy/ProxyManager.h"
#include "framework/tasks/TaskCallBack.h"
#include "framework/tasks/TaskService.h"
#include "framework/ui/UIManager.h"
#include "platform/core/Statics.h"
#include "platform/core/TypeName.h"
#include "platform/gui/UIRoot.h"
#include "platform/gui/UIRuntime.h"
#include "support/EngineTest.h"

namespace {

/// What the windows and views of the test were asked to do, in order.
std::vector<std::string> trace;

using Trace = std::vector<std::string>;

// A small feature family: proxy marker, model, command, view and window.

struct SampleModel : IModel {
  // Written by the command and copied by the view when it draws. It belongs to the group and not
  // to a window, so it outlives a window that is closed with destruction.
  std::vector<int> characterList;
};

class SampleProxy : public Proxy {
 public:
  SampleModel* model() { return getModel<SampleModel>(); }

 protected:
  // The command and the view both derive from this class and so share one group name, which is how
  // the view comes to see the model the command wrote.
  explicit SampleProxy(bool isView) : Proxy("SampleProxy", isView) {}
};

class SampleCmd : public SampleProxy {
 public:
  SampleCmd() : SampleProxy(false) {}

  // The instance sits in a pointer so that the reset hook can drop it. The next call then builds a
  // new one and registers the hook again, so no command is carried over a reset.
  static SampleCmd& inst() {
    static std::unique_ptr<SampleCmd> instance;
    if (!instance) {
      instance = std::make_unique<SampleCmd>();
      core::Statics::onReset([] { instance.reset(); });
    }
    return *instance;
  }

  void setSelectRole(std::vector<int> roles) {
    // The model is changed before refresh(), so a view that redraws because of it finds the new
    // list.
    model()->characterList = std::move(roles);
    refresh();
  }
};

// The window creates its view and the view points back to its window, so one of them has to be
// declared early. SampleView::destroy() is defined below SampleUI for the same reason: it needs
// the complete class.
class SampleUI;

class SampleView : public ProxyView<SampleProxy> {
 public:
  explicit SampleView(SampleUI* window) : m_view(window) {}

  SampleUI* m_view;
  int updates = 0;
  int state = 0;                 // stands for whatever a screen remembers
  std::vector<int> shown;        // the model as last drawn

  void update() override {
    ++updates;
    // A copy is kept, so the tests see what was drawn last and not what the model holds by now.
    shown = model()->characterList;
  }
  void destroy() override;   // records whether its window was already disposed
};

/// A window that records its lifecycle calls; open and FocusIn also record
/// whether the registry already holds this window.
template <class Self>
class TracedWindow : public BaseWindow {
 public:
  void open() override {
    // Each override writes its line before calling the base class, so whatever the base call sets
    // off is listed after it.
    note("open", true);
    // This runs on every open, also for a window that is already in the layer. Such a window keeps
    // its place and is not added twice, as the re-open test checks.
    UIManager::Instance().add(this, EUIDepth::ui);
    BaseWindow::open();
  }
  void close() override {
    note("close", false);
    BaseWindow::close();
  }
  void Dispose() override {
    note("Dispose", false);
    BaseWindow::Dispose();
  }
  void FocusIn() override {
    note("FocusIn", true);
    BaseWindow::FocusIn();
  }
  void FocusOut() override {
    note("FocusOut", false);
    BaseWindow::FocusOut();
  }

 protected:
  void note(const char* what, bool withRegistration) {
    std::string line = std::string(Self::tag) + "." + what;
    // On a first open the registry has no such window yet, getModule gives null and the mark is
    // added. On a re-open it returns this window and the line stays plain.
    if (withRegistration && ModulesManager::instence().getModule<Self>() != this) line += " (unregistered)";
    trace.push_back(line);
  }
  void buildPane() {
    // The runtime takes over ownership and hands back a reference, so the window holds a plain
    // pointer to the pane. The pane has no parent yet, which is what makes contentPane() attach
    // it.
    auto& pane = gui::UIRuntime::instance().adopt(std::make_unique<gui::UIComponent>());
    contentPane(&pane);
  }
};

class SampleUI : public TracedWindow<SampleUI> {
 public:
  static constexpr const char* tag = "Sample";
  SampleUI() {
    trace.push_back("Sample.build");
    buildPane();
    m_Iview = std::make_unique<SampleView>(this);
  }
  // The cast is valid because the constructor puts a SampleView, and nothing else, into m_Iview.
  SampleView* view() const { return static_cast<SampleView*>(m_Iview.get()); }
};

// The mark would show a view destroyed too late. The tests expect the line without it, so a view
// can still use its window while it is being destroyed.
void SampleView::destroy() {
  trace.push_back(std::string("Sample.view.destroy") + (m_view->isDisposed() ? " (window disposed)" : ""));
}

/// A second module on the same layer, without a view.
class OtherUI : public TracedWindow<OtherUI> {
 public:
  static constexpr const char* tag = "Other";
  OtherUI() {
    trace.push_back("Other.build");
    buildPane();
  }
};

class BrokenUI : public BaseWindow {
 public:
  // The constructor throws, so there is never a finished window that could be opened or
  // registered.
  BrokenUI() { throw std::runtime_error("cannot build"); }
};

class ModuleTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // trace is shared by the whole file, so lines of an earlier test have to go before the next
    // one starts.
    trace.clear();
  }
  ModulesManager& modules() { return ModulesManager::instence(); }
  gui::UIComponent& uiLayer() { return *UIManager::Instance().ui; }
};

TEST_F(ModuleTest, OpenBuildsTheWindowOpensAndFocusesItAndOnlyThenRegistersIt) {
  EXPECT_FALSE(modules().isOpen<SampleUI>());
  EXPECT_EQ(modules().getModule<SampleUI>(), nullptr);

  modules().open<SampleUI>();

  // Registration comes last, so code in open() or FocusIn() cannot find its own window in the
  // registry on the first open.
  EXPECT_EQ(trace, (Trace{"Sample.build", "Sample.open (unregistered)", "Sample.FocusIn (unregistered)"}));
  SampleUI* window = modules().getModule<SampleUI>();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(modules().isOpen<SampleUI>());
  EXPECT_TRUE(modules().isOpen(core::typeName<SampleUI>()));
  EXPECT_TRUE(window->isOpen());
  EXPECT_TRUE(window->IsFocus());
  EXPECT_TRUE(window->visible());
  EXPECT_EQ(window->name(), core::typeName<SampleUI>());
  EXPECT_EQ(window->parent(), &uiLayer());

  // The content pane is a batched, full-screen child of the window.
  gui::UIComponent* pane = window->contentPane();
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->parent(), window);
  EXPECT_TRUE(pane->batching());
  EXPECT_EQ(pane->width(), gui::UIRoot::inst().width());
  EXPECT_EQ(pane->height(), gui::UIRoot::inst().height());

  // The view joined its group and draws in the next frame.
  EXPECT_EQ(window->view()->m_view, window);
  EXPECT_EQ(SampleCmd::inst().getSource<SampleView>(), window->view());
  frames(1);
  EXPECT_EQ(window->view()->updates, 1);
}

TEST_F(ModuleTest, ContentPaneThatAlreadyHasAParentIsOnlyStored) {
  auto& holder = gui::UIRuntime::instance().adopt(std::make_unique<gui::UIComponent>());
  auto& pane = gui::UIRuntime::instance().adopt(std::make_unique<gui::UIComponent>());
  // The pane gets its parent before it is handed to the window. That makes the window keep its
  // hands off it: no new parent and no batching, unlike the fresh pane in the test above.
  holder.addChild(pane);
  auto& window = gui::UIRuntime::instance().adopt(std::make_unique<BaseWindow>());

  window.contentPane(&pane);

  EXPECT_EQ(window.contentPane(), &pane);
  EXPECT_EQ(pane.parent(), &holder);
  EXPECT_EQ(window.numChildren(), 0);
  EXPECT_FALSE(pane.batching());
}

TEST_F(ModuleTest, OpeningAgainShowsTheSameWindowWithoutMovingItInItsLayer) {
  modules().open<SampleUI>();
  modules().open<OtherUI>();
  SampleUI* window = modules().getModule<SampleUI>();
  ASSERT_EQ(uiLayer().getChildIndex(*window), 0);
  trace.clear();

  modules().open<SampleUI>();

  // There is no build line and no unregistered mark, so the window was reused and the registry
  // knew it from the start.
  EXPECT_EQ(trace, (Trace{"Sample.open", "Sample.FocusIn"}));
  EXPECT_EQ(modules().getModule<SampleUI>(), window);
  EXPECT_EQ(uiLayer().numChildren(), 2);
  EXPECT_EQ(uiLayer().getChildIndex(*window), 0);
  EXPECT_EQ(modules().modules.size(), 2u);
}

TEST_F(ModuleTest, CloseWithoutDestructionHidesTheWindowAndKeepsItsViewAndState) {
  modules().open<SampleUI>();
  SampleUI* window = modules().getModule<SampleUI>();
  SampleView* view = window->view();
  // The number serves as a mark: only the same view object can still carry it after the window is
  // opened again.
  view->state = 7;
  trace.clear();

  modules().close<SampleUI>(false);

  // When a window is only hidden, FocusOut comes before close. When it is destroyed, FocusOut
  // comes last, as the next test shows.
  EXPECT_EQ(trace, (Trace{"Sample.FocusOut", "Sample.close"}));
  EXPECT_FALSE(modules().isOpen<SampleUI>());
  EXPECT_EQ(modules().getModule<SampleUI>(), window);
  EXPECT_FALSE(window->visible());
  EXPECT_FALSE(window->IsFocus());
  EXPECT_FALSE(window->isDisposed());
  EXPECT_EQ(window->parent(), &uiLayer());
  // Two frames pass so that anything set to be freed at the end of a frame would be gone before
  // the window is opened again.
  frames(2);

  trace.clear();
  modules().open<SampleUI>();

  EXPECT_EQ(trace, (Trace{"Sample.open", "Sample.FocusIn"}));
  ASSERT_EQ(modules().getModule<SampleUI>(), window);
  EXPECT_EQ(window->view(), view);
  EXPECT_EQ(view->state, 7);
  EXPECT_TRUE(window->visible());
  EXPECT_TRUE(modules().isOpen<SampleUI>());
}

TEST_F(ModuleTest, CloseWithDestructionDisposesAndForgetsTheWindowButNotTheModel) {
  modules().open<SampleUI>();
  modules().open<OtherUI>();
  SampleCmd::inst().setSelectRole({3, 5});
  frames(1);
  // A WeakRef follows the window without keeping it alive, so it can show both steps: still there
  // but disposed right after the close, then empty once a frame has ended.
  core::WeakRef<SampleUI> old = modules().getModule<SampleUI>();
  // The address is kept so that the check after the re-open proves it is the same model and not an
  // equal one.
  SampleModel* model = SampleCmd::inst().model();
  trace.clear();

  modules().close<SampleUI>(true);

  EXPECT_EQ(trace, (Trace{"Sample.close", "Sample.Dispose", "Sample.view.destroy", "Sample.FocusOut"}));
  EXPECT_FALSE(modules().isOpen<SampleUI>());
  EXPECT_EQ(modules().getModule<SampleUI>(), nullptr);
  ASSERT_EQ(modules().modules.size(), 1u);
  // The closed module's entry is taken out and not just emptied, so Other moves up to the first
  // place.
  EXPECT_EQ(modules().modules[0].first, core::typeName<OtherUI>());
  ASSERT_TRUE(old);
  EXPECT_TRUE(old->isDisposed());
  EXPECT_EQ(uiLayer().numChildren(), 1);
  frames(1);
  EXPECT_FALSE(old) << "the disposed window is freed at the end of the frame";

  trace.clear();
  modules().open<SampleUI>();

  EXPECT_EQ(trace, (Trace{"Sample.build", "Sample.open (unregistered)", "Sample.FocusIn (unregistered)"}));
  SampleUI* fresh = modules().getModule<SampleUI>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(uiLayer().getChildIndex(*fresh), 1) << "a rebuilt window goes on top of its layer";
  EXPECT_EQ(SampleCmd::inst().model(), model);
  frames(1);
  // The count starts again at 1 because the view is new. The list it shows can only come from the
  // model, since no command ran after the close.
  EXPECT_EQ(fresh->view()->updates, 1);
  EXPECT_EQ(fresh->view()->shown, (std::vector<int>{3, 5}));
}

TEST_F(ModuleTest, ACommandBeforeAnyWindowMakesTheModelTheWindowThenShows) {
  // No window exists yet, so the command has to bring the model into being and its refresh() finds
  // no view to draw. The frame that follows lets this refresh pass, so what the window shows later
  // comes from its own first draw.
  SampleCmd::inst().setSelectRole({1, 2});
  frames(1);

  modules().open<SampleUI>();
  frames(1);

  EXPECT_EQ(modules().getModule<SampleUI>()->view()->shown, (std::vector<int>{1, 2}));
}

TEST_F(ModuleTest, CloseAllDisposesEveryModuleInRegistryOrderWithoutFocusOut) {
  modules().open<SampleUI>();
  modules().open<OtherUI>();
  core::WeakRef<SampleUI> sample = modules().getModule<SampleUI>();
  core::WeakRef<OtherUI> other = modules().getModule<OtherUI>();
  trace.clear();

  modules().closeAll();

  // Each module is finished before the next one starts, and FocusOut is missing, unlike in a
  // single close with destruction. A window that relies on FocusOut for its cleanup would not get
  // it here. Other has no view, so it has no line for one.
  EXPECT_EQ(trace, (Trace{"Sample.close", "Sample.Dispose", "Sample.view.destroy", "Other.close", "Other.Dispose"}));
  EXPECT_TRUE(modules().modules.empty());
  // Both references can still be followed because no frame has ended since the close. After one,
  // they would be empty.
  EXPECT_TRUE(sample->isDisposed());
  EXPECT_TRUE(other->isDisposed());
  EXPECT_FALSE(modules().isOpen<SampleUI>());
  EXPECT_EQ(modules().getModule<OtherUI>(), nullptr);
  EXPECT_EQ(uiLayer().numChildren(), 0);
}

TEST_F(ModuleTest, UnknownModulesAnEmptyRegistryAndAFailedBuildAreHarmless) {
  modules().close<SampleUI>(false);
  modules().close<SampleUI>(true);
  modules().closeAll();
  EXPECT_FALSE(modules().isOpen<SampleUI>());
  EXPECT_FALSE(modules().isOpen("NoSuchUI"));
  EXPECT_EQ(modules().getModule<SampleUI>(), nullptr);
  // Closing a module that was never opened must not build it first, or a build line would appear
  // here.
  EXPECT_TRUE(trace.empty());

  // The exception reaches the caller and leaves no entry behind, so the module does not count as
  // open.
  EXPECT_THROW(modules().open<BrokenUI>(), std::runtime_error);
  EXPECT_TRUE(modules().modules.empty());
  EXPECT_FALSE(modules().isOpen<BrokenUI>());
  EXPECT_TRUE(log.texts(core::LogLevel::Error).empty());
}

TEST_F(ModuleTest, AnOpenTaskWhoseWindowThrowsLeavesTheMainQueueRunning) {
  auto open = std::make_shared<OpenModule>(ModuleType::of<BrokenUI>());
  // The failed task must give up its place as the current one before the exception leaves start(),
  // or tasks started later would wait behind it.
  EXPECT_THROW(open->start(), std::runtime_error);
  bool ran = false;
  std::make_shared<TaskCallBack>([&ran] { ran = true; })->start();
  // No frame is run in between, so a free queue has to run the task within start() itself.
  EXPECT_TRUE(ran);
  EXPECT_EQ(TaskService::Instance().task, nullptr);
  EXPECT_FALSE(modules().isOpen<BrokenUI>());
}

TEST_F(ModuleTest, OpenAndCloseTasksWorkRunDirectlyAndOnTheQueue) {
  struct Case {
    const char* how;
    std::function<void(const std::shared_ptr<TaskBase>&)> run;
  };
  // Both ways go through the same steps in the body below. Each round ends with the module
  // destroyed, so the second starts without a window, just like the first.
  const Case cases[] = {
      {"execute", [](const std::shared_ptr<TaskBase>& t) { t->execute(); }},
      {"main queue", [](const std::shared_ptr<TaskBase>& t) { t->start(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    auto open = std::make_shared<OpenModule>(ModuleType::of<SampleUI>());
    c.run(open);
    EXPECT_TRUE(open->IsExit);
    EXPECT_TRUE(modules().isOpen<SampleUI>());
    SampleUI* window = modules().getModule<SampleUI>();

    auto hide = std::make_shared<CloseModule>(ModuleType::of<SampleUI>(), false);
    c.run(hide);
    EXPECT_TRUE(hide->IsExit);
    EXPECT_FALSE(modules().isOpen<SampleUI>());
    EXPECT_EQ(modules().getModule<SampleUI>(), window);

    // An empty ModuleType names no module. The task has nothing to close but must still finish,
    // since a task that never exits would hold up the queue.
    auto none = std::make_shared<CloseModule>(ModuleType{}, true);
    c.run(none);
    EXPECT_TRUE(none->IsExit);
    EXPECT_EQ(modules().getModule<SampleUI>(), window);

    // The window is hidden at this point, so this also shows that destruction does not need the
    // module to be open.
    auto destroy = std::make_shared<CloseModule>(ModuleType::of<SampleUI>(), true);
    c.run(destroy);
    EXPECT_TRUE(destroy->IsExit);
    EXPECT_EQ(modules().getModule<SampleUI>(), nullptr);
    // The pointer may still be used here because a disposed window is freed only at the end of the
    // frame. The check has to stay ahead of frames(1) below.
    EXPECT_TRUE(window->isDisposed());

    EXPECT_EQ(TaskService::Instance().task, nullptr);
    EXPECT_EQ(TaskService::Instance().getTaskLength(), 0);
    // Ends the frame so that the disposed window is freed before the next round builds its own.
    frames(1);
  }
  EXPECT_TRUE(log.texts(core::LogLevel::Error).empty());
}

}  // namespace
