// Touches, the value tween, rich text, text input and lists.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Time.h"
#include "platform/gui/UIButton.h"
#include "platform/gui/UIElements.h"
#include "platform/gui/UIList.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIRoot.h"
#include "platform/gui/UIRuntime.h"
#include "platform/gui/UITween.h"
#include "support/EngineTest.h"
#include "support/UITree.h"

namespace {

// Exercises touch routing, tweens, rich text, text input and lists on a live UI tree. Touches
// enter through the root, which finds the object under the point and then the one that takes the
// touch, and handlers count what arrives. Tweens and deferred freeing advance when a test runs
// frames, at 30 frames to a second of game time. List tests load a small package first, since rows
// are created from its item addresses, and then follow the same row objects as they are reused or
// pooled.
class GuiInputTest : public EngineTest {
 protected:
  template <class T = gui::UIComponent>
  T& make(const std::string& name, float x, float y, float w, float h, gui::UIComponent* parent = nullptr) {
    return addUIObject<T>(x, y, w, h, parent, name);
  }
  // The handler keeps a reference to the counter, so the counter must outlive every event the
  // handler can still receive.
  gui::EventHandler count(int& n) {
    return gui::EventHandler([&n](gui::EventContext&) { ++n; });
  }
  gui::UIRoot& root() { return gui::UIRoot::inst(); }
};

TEST_F(GuiInputTest, TouchesFallThroughEmptyAreasOfPlainContainers) {
  auto& lower = make("lower", 0, 0, 1080, 1920);
  auto& under = make<gui::UIButton>("under", 100, 100, 200, 200, &lower);
  auto& upper = make("upper", 0, 0, 1080, 1920);   // a layer: not opaque
  auto& over = make<gui::UIButton>("over", 500, 500, 100, 100, &upper);
  int underClicks = 0, overClicks = 0;
  under.onClick().add(count(underClicks));
  over.onClick().add(count(overClicks));

  EXPECT_EQ(root().tap({150, 150}), &under);
  EXPECT_EQ(root().tap({550, 550}), &over);
  EXPECT_EQ(root().tap({900, 900}), nullptr);
  EXPECT_EQ(underClicks, 1);
  EXPECT_EQ(overClicks, 1);

  // An opaque full-screen panel (an alert) takes every touch.
  upper.setOpaque(true);
  EXPECT_EQ(root().tap({150, 150}), &upper) << "the panel takes it, though it listens to nothing";
  EXPECT_EQ(underClicks, 1);

  // Hidden and untouchable objects are not hit.
  upper.setVisible(false);
  under.setTouchable(false);
  // With upper hidden and the button untouchable, the point lies on lower alone, which is a plain
  // container and lets the touch through.
  EXPECT_EQ(root().hitTest({150, 150}), nullptr);
}

TEST_F(GuiInputTest, ATapStopsAtTheObjectThatTakesItAndStageListenersHearEveryTap) {
  auto& card = make("card", 0, 0, 400, 400);
  auto& icon = make<gui::UIImage>("icon", 10, 10, 50, 50, &card);
  int cardClicks = 0, stageTaps = 0, stageBegins = 0;
  card.onClick().add(count(cardClicks));
  root().onStageClick().add(count(stageTaps));
  root().onStageTouchBegin().add(count(stageBegins));

  // hitTest gives the innermost object under the point, while tap gives the one that takes the
  // touch, found here by going up from the icon to its listening parent.
  EXPECT_EQ(root().hitTest({20, 20}), &icon);
  EXPECT_EQ(root().tap({20, 20}), &card) << "the icon listens to nothing: the card takes it";
  EXPECT_EQ(cardClicks, 1);
  root().tap({800, 800});
  EXPECT_EQ(stageTaps, 1) << "a tap on nothing is no click";
  EXPECT_EQ(stageBegins, 2);
}

TEST_F(GuiInputTest, PressAndHoldAndReleaseElsewhere) {
  auto& speak = make<gui::UIButton>("speak", 0, 0, 100, 100);
  std::vector<std::string> seen;
  speak.onTouchBegin().add(gui::EventHandler([&](gui::EventContext&) { seen.push_back("begin"); }));
  speak.onTouchEnd().add(gui::EventHandler([&](gui::EventContext&) { seen.push_back("end"); }));
  speak.onClick().add(gui::EventHandler([&](gui::EventContext&) { seen.push_back("click"); }));

  root().touchBegin({50, 50});
  frames(30);   // held for a second
  EXPECT_TRUE(root().touching());
  root().touchEnd({50, 50});
  EXPECT_EQ(seen, (std::vector<std::string>{"begin", "end", "click"}));

  seen.clear();
  root().touchBegin({50, 50});
  root().touchEnd({500, 500});
  EXPECT_EQ(seen, (std::vector<std::string>{"begin", "end"})) << "released off the button: no click";
}

TEST_F(GuiInputTest, TheValueTweenEasesOnGameTime) {
  std::vector<float> values;
  int done = 0;
  gui::UITween::to(1, 0, 1.0f).setEase(gui::Ease::InExpo).onUpdate([&](float v) { values.push_back(v); }).onComplete([&] {
    ++done;
  });
  frames(15);
  ASSERT_EQ(values.size(), 15u);
  // 15 frames are half of the one-second tween. The eased progress is 2^(10 * (0.5 - 1)) = 2^-5 =
  // 0.03125, and running from 1 to 0 leaves 0.96875.
  EXPECT_NEAR(values.back(), 1 - std::pow(2.0f, 10 * (0.5f - 1)), 1e-3) << "ease-in: still nearly opaque at half time";
  engine::Time::setTimeScale(0);
  // At scale 0 these 30 frames add no game time; otherwise they would carry the tween past its
  // end.
  frames(30);
  EXPECT_EQ(done, 0);
  engine::Time::setTimeScale(1);
  // 15 frames of the second remain; the 16th is slack, so rounding in the summed frame times
  // cannot leave the tween just short.
  frames(16);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(values.back(), 0.0f);

  int unscaledDone = 0;
  gui::UITween::to(0, 1, 0.5f).setIgnoreTimeScale(true).onComplete([&] { ++unscaledDone; });
  engine::Time::setTimeScale(0);
  frames(16);
  EXPECT_EQ(unscaledDone, 1);
  // The time scale is static state, so it is put back rather than left at 0 for whatever runs
  // next.
  engine::Time::setTimeScale(1);
}

TEST_F(GuiInputTest, ATweenEndsWithItsTargetOrWhenKilled) {
  auto& toast = make("toast", 0, 0, 10, 10);
  int done = 0, steps = 0;
  gui::UITween::to(1, 0, 1.0f).setTarget(&toast).onUpdate([&](float) { ++steps; }).onComplete([&] { ++done; });
  frames(2);
  toast.dispose();
  // 40 frames exceed the tween's full second, so a tween that outlived its target would have
  // completed by now. The step count stays at the two frames run before the disposal.
  frames(40);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(steps, 2);

  auto& killed = gui::UITween::to(0, 10, 1.0f);
  core::WeakRef<gui::UITween> ref(&killed);
  killed.onComplete([&] { ++done; });
  // Passing true finishes the tween on the spot: the value jumps to 10 and the completion handler
  // runs once. The object itself lives until the next tick, which is why its value can still be
  // read below.
  killed.kill(true);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(killed.value(), 10);
  frames(1);
  EXPECT_FALSE(ref) << "freed after the tick in which it is done";
}

TEST_F(GuiInputTest, RichTextColourMarks) {
  auto& rich = make<gui::UIRichText>("Content", 0, 0, 10, 10);
  using Span = gui::UIRichText::Span;
  struct Case {
    const char* text;
    // Each span pairs a text with its colour, empty when unmarked. Neighbouring spans of one
    // colour merge, so b and c become bc; a colour that is not in hex form or a mark left open
    // stays in the text as typed.
    std::vector<Span> spans;
  } cases[] = {
      {"plain", {{"plain", ""}}},
      {"[color=#FF3300]apple[/color] is red", {{"apple", "#FF3300"}, {" is red", ""}}},
      {"a[color=#00ff00]b[/color][color=#00ff00]c[/color]", {{"a", ""}, {"bc", "#00ff00"}}},
      {"[color=red]x[/color]", {{"[color=red]x[/color]", ""}}},
      {"[color=#FF3300]open", {{"[color=#FF3300]open", ""}}},
      {"", {}},
  };
  for (const auto& c : cases) {
    rich.setText(c.text);
    EXPECT_EQ(rich.spans(), c.spans) << c.text;
  }
  rich.setText("[color=#FF3300]apple[/color]s");
  EXPECT_EQ(rich.plainText(), "apples");
}

TEST_F(GuiInputTest, TypedTextKeepsAllowedCharactersUpToTheMaximumLength) {
  auto& phone = make<gui::UITextInput>("PhoneNum", 0, 0, 10, 10);
  phone.setRestrict("[0-9]");
  phone.setMaxLength(11);
  int changes = 0, submits = 0;
  phone.onChanged().add(count(changes));
  phone.onSubmit().add(count(submits));

  // The hyphen, the space and the x are refused, the first eleven digits fill the limit, and 99 is
  // dropped. The whole call raises a single change event, not one per character.
  phone.typeText("138-0013 8000x99");
  EXPECT_EQ(phone.text(), "13800138000");
  phone.typeText("5");
  EXPECT_EQ(phone.text(), "13800138000");
  EXPECT_EQ(changes, 1) << "a refused character is no change";
  phone.deleteLast();
  EXPECT_EQ(phone.text(), "1380013800");
  phone.submit();
  EXPECT_EQ(submits, 1);

  auto& nick = make<gui::UITextInput>("Nick", 0, 0, 10, 10);
  nick.setMaxLength(3);
  // Each of these characters takes three bytes in UTF-8, so a limit of three bytes would have kept
  // just the first.
  nick.typeText("小明同学");
  EXPECT_EQ(nick.text(), "小明同") << "the length counts characters, not bytes";
  // The limit applies to typing; text set from code goes in whole.
  nick.setText("set by code, any length");
  EXPECT_EQ(nick.text(), "set by code, any length");
}

const nlohmann::json kRows = nlohmann::json::parse(R"({
  "package": "Rows", "id": "rows",
  "items": [ { "id": "r1", "name": "Row", "kind": "button", "size": [400, 100] },
             { "id": "r2", "name": "Header", "kind": "component", "size": [400, 100] } ] })");

TEST_F(GuiInputTest, AVirtualListReusesAFewRowsForManyItems) {
  ASSERT_NE(gui::UIPackage::addPackageFromJson(kRows, "rows"), nullptr);
  auto& list = make<gui::UIList>("Grades", 0, 0, 400, 350);
  list.setDefaultItem("ui://rowsr1");
  list.setVirtual();
  std::vector<int> rendered;
  // Set before the item count, because setNumItems renders the visible rows at once.
  list.itemRenderer = [&](int index, gui::UIObject& row) {
    rendered.push_back(index);
    dynamic_cast<gui::UIButton&>(row).setTitle("item " + std::to_string(index));
  };
  list.setNumItems(100);
  EXPECT_EQ(list.numChildren(), 5) << "350 high, rows of 100: four and a part, plus one";
  EXPECT_EQ(rendered, (std::vector<int>{0, 1, 2, 3, 4}));
  const auto objects = gui::UIRuntime::instance().objectCount();

  rendered.clear();
  list.scrollToView(50);
  // Row 50 ends at 51 * 100 = 5100. Bringing that to the bottom of a 350-high view scrolls to
  // 4750, which falls in row 47, so item 50 sits at child 3.
  EXPECT_EQ(list.firstVisibleIndex(), 47);
  EXPECT_EQ(rendered, (std::vector<int>{47, 48, 49, 50, 51}));
  EXPECT_EQ(gui::UIRuntime::instance().objectCount(), objects) << "the same rows, rendered again";
  EXPECT_EQ(dynamic_cast<gui::UIButton*>(list.getChildAt(3))->title(), "item 50");

  int clicked = -1;
  list.onClickItem().add(gui::EventHandler([&](gui::EventContext& c) {
    // A child's position is not its item index in a virtual list: child 3 with 47 as the first
    // visible row maps to item 50. The event data must hold exactly a UIObject pointer, or
    // any_cast throws.
    clicked = list.childIndexToItemIndex(list.getChildIndex(*std::any_cast<gui::UIObject*>(c.data)));
  }));
  root().tapObject(*list.getChildAt(3));
  EXPECT_EQ(clicked, 50);
  EXPECT_EQ(list.selectedIndex(), 50);
  EXPECT_TRUE(dynamic_cast<gui::UIButton*>(list.getChildAt(3))->selected());

  // Three items need three of the five rows, so two go to the pool. The scroll returns to the
  // start, and the selection is cleared because item 50 no longer exists.
  list.setNumItems(3);
  EXPECT_EQ(list.numChildren(), 3);
  EXPECT_EQ(list.firstVisibleIndex(), 0);
  EXPECT_EQ(list.itemPool().count(), 2u);
  EXPECT_EQ(list.selectedIndex(), -1);
}

TEST_F(GuiInputTest, APlainListTakesRowsFromItsPoolAndAsksTheProviderPerIndex) {
  ASSERT_NE(gui::UIPackage::addPackageFromJson(kRows, "rows"), nullptr);
  auto& list = make<gui::UIList>("Roles", 0, 0, 400, 1000);
  list.setDefaultItem("ui://rowsr1");
  // Index 0 gets its own row kind; for the others the provider names none and the list falls back
  // to the default item.
  list.itemProvider = [](int index) { return index == 0 ? std::string("ui://rowsr2") : std::string(); };
  list.setNumItems(4);
  ASSERT_EQ(list.numChildren(), 4);
  EXPECT_EQ(list.getChildAt(0)->name(), "Header");
  EXPECT_EQ(list.getChildAt(1)->name(), "Row");
  EXPECT_FLOAT_EQ(list.getChildAt(2)->y(), 200);

  gui::UIObject* last = list.getChildAt(3);
  list.setNumItems(3);
  EXPECT_EQ(list.itemPool().count(), 1u);
  list.setNumItems(4);
  // Comparing pointers proves reuse: the row pooled by the shrink to three is the very object that
  // comes back, not a new one of the same kind.
  EXPECT_EQ(list.getChildAt(3), last) << "taken back from the pool";

  list.setDefaultItem("ui://rowsNOPE");
  // The provider is removed so that the default item, whose id the package does not contain,
  // decides the next row and the failure is logged.
  list.itemProvider = nullptr;
  list.addItemFromPool();
  EXPECT_TRUE(log.containsPart("cannot make a row"));
}

}  // namespace
