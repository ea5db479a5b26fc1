// The standard alerts and the popup group: the answer of each button, the
// alert gone before its callback runs, stacking, the back key going to the
// screen below, touches held off the layers below, and the group refresh.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/device/KeyBoardBackMgr.h"
#include "framework/ui/UIManager.h"
#include "hud/popups/AlertView.h"
#include "hud/popups/PopupProxy.h"
#include "platform/gui/UIButton.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIRoot.h"
#include "platform/gui/UIRuntime.h"
#include "support/EngineTest.h"
#include "ui/ViewCom/ViewComBinder.h"

namespace {

// Each test opens alerts through their static Show, finds them under the top layer and answers
// them with simulated taps sent through the UI root. Frames are stepped by hand, so a test can
// tell what happens inside the tap (removal from the layer, disposal, the callback) from what
// waits for the end of the frame (freeing the objects). The ViewCom package must be loaded and its
// classes bound before the first Show. The last test leaves the alerts and drives a popup view
// through PopupCmd, whose refresh likewise takes effect one frame later.
class AlertsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A fatal failure here leaves SetUp before the binding, and gtest then skips the test body, so
    // no alert is built from a package that did not load.
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
  }
  gui::UIComponent& top() { return *UIManager::Instance().top; }
  // Answers the object the touch really reached, which is a covering component when one lies over
  // the target. The tests compare this result to tell whether a button was free or covered.
  gui::UIObject* tap(gui::UIObject& object) { return gui::UIRoot::inst().tapObject(object); }
  // Press and release get a frame each, so the poll sees the key go down and come up, and two
  // calls in a row count as two presses.
  void pressBack() {
    eng().input().press(engine::Key::Escape);
    frames(1);
    eng().input().release(engine::Key::Escape);
    frames(1);
  }
};

/// An open alert as the tests see it: its component and the button to press.
struct Shown {
  gui::UIComponent* component;
  gui::UIButton* button;
  // Kept as the common base type so that both kinds of alert fit one table; it is only used to
  // watch when the alert is freed.
  core::Object* alert;
};

TEST_F(AlertsTest, EachButtonAnswersItsValueOnceTheComponentIsGone) {
  struct Case {
    const char* what;
    // The AlertSView rows take an AlertSView::Callback, so the table relies on the two callback
    // types converting into each other.
    std::function<Shown(AlertView::Callback)> show;
    int answer;
  };
  const Case cases[] = {
      {"AlertView Done",
       [](AlertView::Callback cb) {
         AlertView* a = AlertView::Show("获取排行榜数据失败 {0}", std::move(cb));
         return Shown{a->UI_Alert, a->UI_Alert->Done, a};
       },
       0},
      {"AlertSView Done",
       [](AlertSView::Callback cb) {
         AlertSView* a = AlertSView::Show("获取排行榜数据失败 {0}", std::move(cb));
         return Shown{a->UI_AlertS, a->UI_AlertS->Done, a};
       },
       0},
      {"AlertSView Cancel",
       [](AlertSView::Callback cb) {
         AlertSView* a = AlertSView::Show("获取排行榜数据失败 {0}", std::move(cb));
         return Shown{a->UI_AlertS, a->UI_AlertS->Cancel, a};
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> answers;
    core::WeakRef<gui::UIComponent> component;
    bool goneWhenCalled = false;
    // The callback refers to the weak reference that is filled only after Show returns. That order
    // works because the callback runs on the tap, well after the assignment below.
    Shown shown = c.show([&](int answer) {
      answers.push_back(answer);
      // The component must be disposed and out of the layer, yet still in memory: if it had
      // already been freed, the weak reference would be empty and the flag would stay false.
      goneWhenCalled = component && component->isDisposed() && component->parent() == nullptr &&
                       top().getChildIndex(*component.get()) == -1;
    });
    component = shown.component;
    core::WeakRef<core::Object> alert = shown.alert;

    ASSERT_EQ(shown.component->parent(), &top());
    EXPECT_EQ(shown.component->width(), gui::UIRoot::inst().width());
    EXPECT_EQ(shown.component->height(), gui::UIRoot::inst().height());
    auto* content = dynamic_cast<gui::UIText*>(shown.component->getChild("Content"));
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->text(), "获取排行榜数据失败 {0}") << "shown as given";
    // Idle frames show that an alert waits for a button and does not answer by itself.
    frames(3);
    EXPECT_TRUE(answers.empty());

    EXPECT_EQ(tap(*shown.button), shown.button);
    EXPECT_EQ(answers, std::vector<int>{c.answer});
    EXPECT_TRUE(goneWhenCalled);
    EXPECT_EQ(top().numChildren(), 0);
    // This taps a point and not an object, so a button left behind in the tree would answer a
    // second time.
    gui::UIRoot::inst().tap({540, 1160});   // where the buttons were
    EXPECT_EQ(answers.size(), 1u);

    // Right after the tap both objects still exist; one frame later both are freed. A raw pointer
    // to either must not be used past that frame.
    ASSERT_TRUE(alert) << "the alert lives until its component is freed";
    frames(1);
    EXPECT_FALSE(component);
    EXPECT_FALSE(alert);
  }
  EXPECT_TRUE(log.texts(core::LogLevel::Error).empty());
}

TEST_F(AlertsTest, AnAlertWithoutCallbackJustCloses) {
  // Each alert is closed before the next one opens, because an open alert on top would take the
  // tap. Both answers of AlertSView are tried, since either button may meet an empty callback.
  AlertView* one = AlertView::Show("卡片还未解锁");
  tap(*one->UI_Alert->Done);
  AlertSView* two = AlertSView::Show("没有默认地址");
  tap(*two->UI_AlertS->Cancel);
  AlertSView* three = AlertSView::Show("没有默认地址");
  tap(*three->UI_AlertS->Done);
  EXPECT_EQ(top().numChildren(), 0);
  frames(1);
  EXPECT_TRUE(log.texts(core::LogLevel::Error).empty());
}

TEST_F(AlertsTest, AlertsStackAndEachClosesOnItsOwn) {
  std::vector<std::string> answered;
  AlertView* first = AlertView::Show("first", [&](int v) { answered.push_back("first " + std::to_string(v)); });
  AlertSView* second = AlertSView::Show("second", [&](int v) { answered.push_back("second " + std::to_string(v)); });
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // A raw pointer will do for the first component, which stays open through every use of it. The
  // second is closed and freed midway, so it is watched through a weak reference.
  gui::UIComponent* firstUI = first->UI_Alert;
  core::WeakRef<gui::UIComponent> secondUI = second->UI_AlertS;
  EXPECT_EQ(top().numChildren(), 2);
  EXPECT_GT(top().getChildIndex(*secondUI.get()), top().getChildIndex(*firstUI));
  EXPECT_TRUE(firstUI->visible());
  EXPECT_TRUE(secondUI->visible());

  // The second covers the first: a tap on the first's button reaches the second's component.
  EXPECT_EQ(tap(*first->UI_Alert->Done), secondUI.get());
  EXPECT_TRUE(answered.empty());

  // Cancel answers 1, hence "second 1"; the first alert must neither answer nor leave the layer.
  tap(*second->UI_AlertS->Cancel);
  EXPECT_EQ(answered, std::vector<std::string>{"second 1"});
  EXPECT_EQ(top().numChildren(), 1);
  EXPECT_EQ(firstUI->parent(), &top());
  EXPECT_FALSE(firstUI->isDisposed());
  frames(1);
  EXPECT_FALSE(secondUI);

  // A callback may open another alert: it is shown once the first is gone.
  AlertView* next = nullptr;
  // Replaces the callback given to Show, which works because the field is read when the button is
  // tapped.
  first->m_callback = [&](int v) {
    answered.push_back("first " + std::to_string(v));
    next = AlertView::Show("next");
  };
  tap(*first->UI_Alert->Done);
  EXPECT_EQ(answered, (std::vector<std::string>{"second 1", "first 0"}));
  ASSERT_NE(next, nullptr);
  // One child and not two: the first alert left the layer before its callback added the next one.
  EXPECT_EQ(top().numChildren(), 1);
  EXPECT_EQ(top().getChildAt(0), next->UI_Alert);
}

TEST_F(AlertsTest, TheBackKeyActsOnTheScreenBelowAndLeavesTheAlert) {
  int backs = 0;
  core::Handler<> screenBelow([&] { ++backs; });
  KeyBoardBackMgr::Instance().RegisKeyBoard(screenBelow);
  std::vector<int> answers;
  AlertSView* alert = AlertSView::Show("上传失败", [&](int v) { answers.push_back(v); });
  frames(1);

  // Two presses must give two calls, so the handler below is not used up by the first press, and
  // the alert neither closes nor answers.
  pressBack();
  pressBack();

  EXPECT_EQ(backs, 2);
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(alert->UI_AlertS->parent(), &top());
  EXPECT_FALSE(alert->UI_AlertS->isDisposed());
  // The one live handler is screenBelow, registered above.
  EXPECT_EQ(KeyBoardBackMgr::Instance().m_callback.aliveCount(), 1u) << "the alert did not register";
}

TEST_F(AlertsTest, AnAlertTakesTheTapsMeantForTheScreenBelow) {
  // The runtime takes ownership of the button; the test keeps only a reference to it.
  auto& button = gui::UIRuntime::instance().adopt(std::make_unique<gui::UIButton>());
  button.setXY(100, 200);
  button.setSize(200, 100);
  UIManager::Instance().add(&button, EUIDepth::ui);
  int clicks = 0;
  button.onClick().add(gui::EventHandler([&](gui::EventContext&) { ++clicks; }));

  AlertView* alert = AlertView::Show("无法访问网络,请检查网络连接");
  gui::UIComponent* alertUI = alert->UI_Alert;
  // The alert is as large as the root, so the button's own position now lands on the alert's
  // component. Once Done has closed it, the same tap reaches the button again.
  EXPECT_EQ(tap(button), alertUI);
  EXPECT_EQ(clicks, 0);

  tap(*alert->UI_Alert->Done);
  EXPECT_EQ(tap(button), &button);
  EXPECT_EQ(clicks, 1);
}

/// A popup that is a view of its own, counting its redraws.
class GiftPopupView : public ProxyView<PopupProxy> {
 public:
  int updates = 0;
  void update() override { ++updates; }
  void destroy() override {}
};

TEST_F(AlertsTest, PopupCmdRefreshesThePopupsOfTheGroupInTheNextFrame) {
  PopupCmd::inst().execute();   // no popup: nothing to see
  frames(2);
  EXPECT_EQ(top().numChildren(), 0);
  EXPECT_TRUE(log.texts(core::LogLevel::Error).empty());

  auto popup = std::make_unique<GiftPopupView>();
  frames(1);
  // The count after the first frame is the baseline, so the test does not depend on how often a
  // new view draws itself.
  const int drawn = popup->updates;
  frames(2);
  EXPECT_EQ(popup->updates, drawn) << "not redrawn without a refresh";

  // The command only requests the refresh: the count is unchanged right after it, one higher after
  // the next frame, and still only one higher two frames later.
  PopupCmd::inst().execute();
  EXPECT_EQ(popup->updates, drawn);
  frames(1);
  EXPECT_EQ(popup->updates, drawn + 1);
  frames(2);
  EXPECT_EQ(popup->updates, drawn + 1);
  EXPECT_EQ(popup->model(), PopupCmd::inst().model());
  EXPECT_NE(popup->model(), nullptr);
  popup.reset();
  // With the popup destroyed, the group must again accept a refresh that reaches nobody without
  // logging an error.
  PopupCmd::inst().execute();
  frames(1);
  EXPECT_TRUE(log.texts(core::LogLevel::Error).empty());
}

}  // namespace
