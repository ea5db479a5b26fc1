// Keyboard focus: a touch picks the text input that typing, backspace and
// return go to; a touch elsewhere or leaving the stage ends it.

#include <gtest/gtest.h>

#include "platform/gui/UIButton.h"
#include "platform/gui/UIElements.h"
#include "platform/gui/UIRoot.h"
#include "platform/gui/UIRuntime.h"
#include "support/EngineTest.h"
#include "support/UITree.h"

namespace {

// Drives text inputs through the UI root and checks which of them receives typing, deletion and
// submission. The root holds a single focus, which moves at a touch's begin or at a request from
// code, and is cleared by a touch elsewhere or when the input leaves the stage. Keyboard calls go
// to the root, which passes them to the focused input or drops them, so the tests read the result
// from the inputs' own text.
class GuiFocusTest : public EngineTest {
 protected:
  template <class T>
  T& make(float x, float y, float w, float h) {
    return addUIObject<T>(x, y, w, h);
  }
  gui::UIRoot& root() { return gui::UIRoot::inst(); }
};

TEST_F(GuiFocusTest, ATouchFocusesOneInputAndTypingGoesOnlyThere) {
  auto& phone = make<gui::UITextInput>(0, 0, 400, 80);
  auto& code = make<gui::UITextInput>(0, 100, 400, 80);
  make<gui::UIButton>(0, 200, 400, 80);   // "send"
  phone.setRestrict("[0-9]");
  phone.setMaxLength(4);
  int submitted = 0;
  phone.onSubmit().add(gui::EventHandler([&](gui::EventContext&) { ++submitted; }));

  root().typeText("12");
  EXPECT_EQ(phone.text(), "") << "no focus, nothing typed";

  root().tap({10, 10});
  EXPECT_EQ(root().focus(), &phone);
  // The letter fails the restriction, 1234 fills the limit of four, and 56 is dropped.
  root().typeText("1a23456");
  EXPECT_EQ(phone.text(), "1234") << "the input's restriction and length hold";
  root().deleteLast();
  root().submit();
  EXPECT_EQ(phone.text(), "123");
  EXPECT_EQ(submitted, 1);

  root().touchBegin({10, 110});   // the focus moves at the touch's begin
  EXPECT_EQ(root().focus(), &code);
  root().touchEnd({10, 110});
  root().typeText("ab");
  EXPECT_EQ(code.text(), "ab");
  EXPECT_EQ(phone.text(), "123");

  root().tap({10, 210});
  EXPECT_EQ(root().focus(), nullptr) << "a touch on a button ends it";
  root().tap({10, 110});
  root().tap({900, 1500});
  EXPECT_EQ(root().focus(), nullptr) << "and so does one on nothing";
  // With no focus the call reaches no input, so the count stays at the 1 from before.
  root().submit();
  EXPECT_EQ(submitted, 1);
}

TEST_F(GuiFocusTest, AnInputThatLeavesTheStageLosesTheFocusForGood) {
  auto& name = make<gui::UITextInput>(0, 0, 400, 80);
  root().tap({10, 10});
  ASSERT_EQ(root().focus(), &name);

  name.removeFromParent();
  EXPECT_EQ(root().focus(), nullptr);
  root().addChild(name);
  EXPECT_EQ(root().focus(), nullptr) << "put back, it waits for a touch";
  root().typeText("x");
  EXPECT_EQ(name.text(), "");

  root().tap({10, 10});
  ASSERT_EQ(root().focus(), &name);
  name.dispose();
  EXPECT_EQ(root().focus(), nullptr);
  frames(1);   // freed at the end of the frame
  root().typeText("x");

  // The runtime takes ownership without placing the input in the tree, so it exists but is off the
  // stage and has to be disposed by hand below.
  auto& offStage = gui::UIRuntime::instance().adopt(std::make_unique<gui::UITextInput>());
  root().setFocus(&offStage);
  EXPECT_EQ(root().focus(), nullptr) << "an input off the stage takes no focus";
  offStage.dispose();
}

TEST_F(GuiFocusTest, CodeCanAskForTheFocusOnlyForAnInputOnTheStage) {
  auto& phone = make<gui::UITextInput>(0, 0, 400, 80);
  auto& code = make<gui::UITextInput>(0, 100, 400, 80);
  auto& offStage = gui::UIRuntime::instance().adopt(std::make_unique<gui::UITextInput>());
  auto& gone = make<gui::UITextInput>(0, 200, 400, 80);
  // No frame runs in this test, so the disposed input is not yet freed and can still be asked for
  // the focus below.
  gone.dispose();
  struct Case {
    gui::UITextInput* asks;
    bool takes;
    gui::UITextInput* holder;   // who has the focus afterwards
  } cases[] = {
      {&phone, true, &phone},
      {&code, true, &code},         // moves it from another input
      {&code, true, &code},         // asking again keeps it
      {&offStage, false, &code},    // refused: the focus stays where it was
      {&gone, false, &code},
  };
  // The cases form one sequence: each starts with the focus the previous one left, so the two
  // refusals show that code still holds it.
  for (const auto& c : cases) {
    EXPECT_EQ(c.asks->requestFocus(), c.takes);
    EXPECT_EQ(root().focus(), c.holder);
  }
  root().typeText("42");
  EXPECT_EQ(code.text(), "42") << "typing goes to the input code focused";
  root().tap({900, 1500});
  EXPECT_EQ(root().focus(), nullptr) << "a touch elsewhere ends it as usual";
  offStage.dispose();
}

}  // namespace
