// The developer screens' automatic layout: where laid-out controls stand
// (rows, widths, gaps), the field's maximum length, the selection grid
// selecting by a click on a cell caption, the skin's font sizes starting
// afresh with every pass, and a queued click acting in one pass only even
// when several passes run in one frame.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/profiler/DevGui.h"
#include "platform/engine/Component.h"
#include "support/EngineTest.h"

namespace {

using Kind = DevGui::Kind;

/// One pass of `draw` over `gui`.
void pass(DevGui& gui, const std::function<void(DevGui&)>& draw) {
  gui.beginPass();
  draw(gui);
  gui.endPass();
}

const DevGui::Control& nth(const DevGui& gui, std::size_t index) { return gui.controls().at(index); }

/// A screen of the scene whose pass counts its button's clicks.
class CountingScreen : public engine::Component, public DevGuiScreen {
 public:
  void onGUI(DevGui& gui) override {
    if (gui.layoutButton("Go", 400)) ++clicks;
    gui.layoutLabel("below");
  }
  int clicks = 0;
};

}  // namespace

TEST(DevGuiLayoutTest, ControlsStandOneBelowTheOtherAndRowsSideBySide) {
  DevGui gui;
  float rowHeight = 0;
  pass(gui, [&](DevGui& g) {
    g.skin().buttonFontSize = g.skin().labelFontSize = g.skin().textFieldFontSize = 40;
    g.layoutButton("alone", 400);
    g.space(10);
    g.beginHorizontal();
    g.layoutButton("row", 400);
    g.layoutLabel("a", 200);
    g.layoutTextField("1", 3, 100);
    g.space(5);
    g.layoutLabel("b", 200);
    g.endHorizontal();
    g.layoutLabel("after");
  });
  ASSERT_EQ(gui.controls().size(), 6u);
  const float h = nth(gui, 0).rect.height;
  EXPECT_GT(h, 40.0f) << "a control is at least as tall as its font";
  rowHeight = h;

  struct Case {
    std::size_t index;
    Kind kind;
    std::string text;
    float x, y, width;
  };
  const std::vector<Case> cases{
      {0, Kind::Button, "alone", 0, 0, 400},
      {1, Kind::Button, "row", 0, h + 10, 400},
      {2, Kind::Label, "a", 400, h + 10, 200},
      {3, Kind::TextField, "1", 600, h + 10, 100},
      {4, Kind::Label, "b", 705, h + 10, 200},
  };
  for (const Case& c : cases) {
    const DevGui::Control& control = nth(gui, c.index);
    EXPECT_EQ(control.kind, c.kind) << c.text;
    EXPECT_EQ(control.text, c.text);
    EXPECT_FLOAT_EQ(control.rect.x, c.x) << c.text;
    EXPECT_FLOAT_EQ(control.rect.y, c.y) << c.text;
    EXPECT_FLOAT_EQ(control.rect.width, c.width) << c.text;
    EXPECT_EQ(control.fontSize, 40) << c.text;
  }
  // The next control stands below the row, at the left edge, as wide as its text.
  const DevGui::Control& after = nth(gui, 5);
  EXPECT_FLOAT_EQ(after.rect.x, 0);
  EXPECT_FLOAT_EQ(after.rect.y, h + 10 + rowHeight);
  EXPECT_GT(after.rect.width, 0);
  EXPECT_LT(after.rect.width, 400);
}

TEST(DevGuiLayoutTest, NaturalWidthsGrowWithTheTextAndTheFont) {
  DevGui gui;
  pass(gui, [](DevGui& g) {
    g.layoutLabel("ab");
    g.layoutLabel("abcd");
    g.layoutLabel("获取");
    g.skin().labelFontSize = 40;
    g.layoutLabel("ab");
  });
  EXPECT_LT(nth(gui, 0).rect.width, nth(gui, 1).rect.width);
  EXPECT_GT(nth(gui, 2).rect.width, nth(gui, 0).rect.width) << "wide characters take more room than narrow ones";
  EXPECT_GT(nth(gui, 3).rect.width, nth(gui, 0).rect.width);
  EXPECT_GT(nth(gui, 3).rect.height, nth(gui, 0).rect.height);
  EXPECT_EQ(nth(gui, 0).fontSize, 0) << "no size set: the default";
}

TEST(DevGuiLayoutTest, TypedTextIsWrittenBackInTheSamePassCutToTheMaximumLength) {
  struct Case {
    std::string typed;
    int maxLength;
    std::string expected;
  };
  const std::vector<Case> cases{
      {"12345", 3, "123"},
      {"12", 3, "12"},
      {"一二三四", 3, "一二三"},   // characters, never bytes: a character is not split
      {"a一b二", 3, "a一b"},
      {"12345", 0, "12345"},      // no limit
      {"", 3, ""},
  };
  for (const Case& c : cases) {
    DevGui gui;
    std::string value = "9";
    gui.typeInto(0, c.typed);
    pass(gui, [&](DevGui& g) { value = g.layoutTextField(value, c.maxLength, 100); });
    EXPECT_EQ(value, c.expected) << c.typed << " / " << c.maxLength;
    EXPECT_EQ(gui.controls().at(0).text, c.expected);
  }
}

TEST(DevGuiLayoutTest, TypingGoesToTheFieldOfItsOrdinalAndOnlyInOnePass) {
  DevGui gui;
  std::vector<std::string> values{"a", "b", "c"};
  auto draw = [&](DevGui& g) {
    g.textField({0, 0, 50, 20}, "placed");   // a placed field counts too
    for (std::string& v : values) v = g.layoutTextField(v, 10);
  };
  gui.typeInto(2, "second");
  gui.typeInto(7, "nowhere");
  pass(gui, draw);
  EXPECT_EQ(values, (std::vector<std::string>{"a", "second", "c"})) << "the placed field is field 0";

  // The engine's second pass of the frame: the typing was written back once and is not typed again.
  values[1] = "b";
  pass(gui, draw);
  EXPECT_EQ(values, (std::vector<std::string>{"a", "b", "c"}));
  // Typing for a field that was not drawn is dropped with its pass, not kept for a later field.
  values.push_back("d");
  values.push_back("e");
  values.push_back("f");
  values.push_back("g");
  pass(gui, draw);
  EXPECT_EQ(values.back(), "g");
}

TEST(DevGuiLayoutTest, TheSelectionGridSelectsTheCellWhoseCaptionIsClicked) {
  const std::vector<std::string> captions{"零", "一", "二", "三", "四"};
  struct Case {
    std::vector<std::string> clicks;
    int expected;
  };
  const std::vector<Case> cases{
      {{}, 1},              // nothing clicked: the selection stays
      {{"三"}, 3},
      {{"零"}, 0},
      {{"五"}, 1},          // not a cell's caption
      {{"四", "二"}, 2},    // two queued: the first cell in the grid's order takes its click
  };
  for (const Case& c : cases) {
    DevGui gui;
    for (const std::string& click : c.clicks) gui.click(click);
    int selected = 1;
    pass(gui, [&](DevGui& g) { selected = g.selectionGrid(selected, captions, 3, 600); });
    EXPECT_EQ(selected, c.expected);
    ASSERT_EQ(gui.controls().size(), captions.size());
    for (std::size_t i = 0; i < captions.size(); ++i) {
      const DevGui::Control& cell = nth(gui, i);
      EXPECT_EQ(cell.kind, Kind::GridCell);
      EXPECT_EQ(cell.text, captions[i]);
      EXPECT_EQ(cell.selected, static_cast<int>(i) == c.expected) << captions[i];
    }
  }

  // Three to a row, 600 wide: cells of 200; the fourth starts the second row.
  DevGui gui;
  pass(gui, [&](DevGui& g) {
    g.selectionGrid(0, captions, 3, 600);
    g.layoutLabel("below");
  });
  const float h = nth(gui, 0).rect.height;
  EXPECT_FLOAT_EQ(nth(gui, 1).rect.x, 200);
  EXPECT_FLOAT_EQ(nth(gui, 2).rect.width, 200);
  EXPECT_FLOAT_EQ(nth(gui, 3).rect.x, 0);
  EXPECT_FLOAT_EQ(nth(gui, 3).rect.y, h);
  EXPECT_FLOAT_EQ(nth(gui, 5).rect.y, 2 * h) << "the next control stands below both rows";
}

TEST(DevGuiLayoutTest, TheSkinStartsAtTheDefaultSizesWithEveryPass) {
  DevGui gui;
  bool setSizes = true;
  auto draw = [&](DevGui& g) {
    if (setSizes) {
      g.skin().buttonFontSize = 40;
      g.skin().labelFontSize = 30;
      g.skin().textFieldFontSize = 20;
    }
    g.layoutButton("b");
    g.layoutLabel("l");
    g.layoutTextField("t");
    g.selectionGrid(0, {"c"}, 1);
  };
  pass(gui, draw);
  EXPECT_EQ(nth(gui, 0).fontSize, 40);
  EXPECT_EQ(nth(gui, 1).fontSize, 30);
  EXPECT_EQ(nth(gui, 2).fontSize, 20);
  EXPECT_EQ(nth(gui, 3).fontSize, 40) << "grid cells are buttons";

  setSizes = false;
  pass(gui, draw);
  for (const DevGui::Control& control : gui.controls()) EXPECT_EQ(control.fontSize, 0) << control.text;
}

TEST(DevGuiLayoutTest, AQueuedClickActsOnceOverTwoPassesOfAFrame) {
  DevGui gui;
  int clicks = 0;
  auto draw = [&](DevGui& g) {
    if (g.layoutButton("获取用户信息", 400)) ++clicks;
  };
  gui.click("获取用户信息");
  pass(gui, draw);
  pass(gui, draw);
  EXPECT_EQ(clicks, 1);

  // Two clicks queued act in two buttons of that caption, each once.
  gui.click("获取用户信息");
  gui.click("获取用户信息");
  pass(gui, [&](DevGui& g) {
    draw(g);
    draw(g);
  });
  pass(gui, draw);
  EXPECT_EQ(clicks, 3);
}

class DevGuiScreensTest : public EngineTest {};

TEST_F(DevGuiScreensTest, EachScreenIsLaidOutFromTheTopLeftAndAClickActsInOnePass) {
  auto& first = eng().createObject("first").addComponent<CountingScreen>();
  auto& second = eng().createObject("second").addComponent<CountingScreen>();
  frames(1);
  DevGui gui;
  gui.click("Go");
  gui.drawAll();
  gui.drawAll();
  EXPECT_EQ(first.clicks + second.clicks, 1);
  ASSERT_EQ(gui.controls().size(), 4u);
  EXPECT_FLOAT_EQ(nth(gui, 2).rect.y, 0) << "the second screen starts at the top";
  EXPECT_FLOAT_EQ(nth(gui, 3).rect.y, nth(gui, 1).rect.y);
}
