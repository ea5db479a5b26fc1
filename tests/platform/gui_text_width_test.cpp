// How wide texts are without a renderer (the fixed rule: half the font size
// per character, the whole size per wide or full-width one, the longest
// line), through an installed measurer, and the width a field was built with.

#include <gtest/gtest.h>

#include <string>

#include "platform/gui/TextMetrics.h"
#include "platform/gui/UIElements.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIRuntime.h"
#include "support/EngineTest.h"
#include "support/UITree.h"

namespace {

namespace metrics = gui::TextMetrics;

/// Takes an installed measurer away again, also when a test fails half way.
struct MeasurerGuard {
  // The measurer is shared by the whole process. One left installed would change the widths in
  // later tests, and could still refer to locals of a test that has ended.
  ~MeasurerGuard() { metrics::setMeasurer(nullptr); }
};

struct RuleCase {
  const char* what;
  std::string text;
  float width;   // at font size 20: 10 per narrow character, 20 per wide one
};

// Widths count characters, not bytes: an emoji of four UTF-8 bytes is one wide character, 20.
// Bytes that form no valid character count one by one, so the two bytes of a cut sequence give 2 x
// 10. For several lines the widest counts: 20, 60 and 40 give 60.
TEST(TextWidthRule, NarrowAndWideCharactersAndLines) {
  const RuleCase cases[] = {
      {"empty", "", 0},
      {"ascii", "Hello", 50},
      {"ascii punctuation and space", "a, b!", 50},
      {"accented letters are one character each", "café", 40},
      {"CJK ideographs", "你好", 40},
      {"CJK punctuation", "。，", 40},
      {"ideographic space", "\u3000", 20},
      {"kana", "ひらカタ", 80},
      {"hangul", "한글", 40},
      {"full-width forms", "ＡＢ１", 60},
      {"half-width katakana stay narrow", "ｱｲ", 20},
      {"wide emoji", "\U0001F600", 20},
      {"mixed", "I am 小明", 5 * 10 + 2 * 20},
      {"multi-line: the longest line", "ab\n你好吗\nabcd", 60},
      {"a carriage return before a break is not a character", "abc\r\nde", 30},
      {"empty lines", "\n\nab\n", 20},
      {"a broken byte counts as one narrow character", "a\xff", 20},
      {"a cut sequence counts byte by byte", "\xe4\xbd", 20},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(metrics::ruleWidth(c.text, 20), c.width) << c.what;
}

// Covers the switch from the rule to a measurer and back. By the rule the first text has lines of
// 20 and 40, so its width is 40.
TEST(TextWidthRule, MeasureUsesTheInstalledMeasurerPerLineAndNullRestoresTheRule) {
  MeasurerGuard guard;
  gui::TextFormat format;
  format.fontSize = 20;
  EXPECT_FALSE(metrics::hasMeasurer());
  EXPECT_FLOAT_EQ(metrics::measure("ab\n你好", format), 40);

  std::vector<std::string> asked;
  metrics::setMeasurer([&](std::string_view line, const gui::TextFormat& f) {
    // Copies the line, because the view is only good for as long as the text behind it.
    asked.emplace_back(line);
    // Gives the full font size per byte, twice what the rule gives a narrow character, so the
    // result shows which of the two was used: "abc" is 60 here and 30 by the rule.
    return static_cast<float>(line.size() * f.fontSize);
  });
  EXPECT_TRUE(metrics::hasMeasurer());
  EXPECT_FLOAT_EQ(metrics::measure("abc\n\nde", format), 60);
  EXPECT_EQ(asked, (std::vector<std::string>{"abc", "de"})) << "one line at a time, empty lines not asked";

  metrics::setMeasurer(nullptr);
  EXPECT_FALSE(metrics::hasMeasurer());
  EXPECT_FLOAT_EQ(metrics::measure("abc", format), 30);
}

// Fields are UI objects and need the engine fixture; the rule tests above work on bare strings and
// do without it.
class TextFieldWidthTest : public EngineTest {};

// At font size 30 a narrow character takes 15 and a wide one 30. In a plain field the marks are
// ordinary text, so the bracketed "ab" counts 15 + 2 + 8 = 25 characters. In a rich field a mark
// with a colour that is not understood stays text too, giving 11 + 1 = 12 characters.
TEST_F(TextFieldWidthTest, TextWidthOfPlainAndRichTextsLeavesMarksOut) {
  gui::TextFormat format;
  format.fontSize = 30;
  struct Case {
    const char* what;
    bool rich;
    std::string text;
    float width;
  };
  const Case cases[] = {
      {"plain", false, "Hi 你", 3 * 15 + 30},
      {"plain text keeps bracket words", false, "[color=#FF0000]ab[/color]", 25 * 15},
      {"rich: marks left out", true, "[color=#FF0000]你好[/color]ab", 2 * 30 + 2 * 15},
      {"rich over lines", true, "[color=#00FF00]a\nabc[/color]d", 4 * 15},
      {"rich: a malformed mark is text", true, "[color=red]a", 12 * 15},
      {"empty", true, "", 0},
  };
  for (const auto& c : cases) {
    // Both kinds are handled through the base type, so the same calls have to give the plain or
    // the rich result depending on the object.
    gui::UIText& field = c.rich ? static_cast<gui::UIText&>(addUIObject<gui::UIRichText>(0, 0, 10, 10))
                                : addUIObject<gui::UIText>(0, 0, 10, 10);
    field.setTextFormat(format);
    field.setText(c.text);
    EXPECT_FLOAT_EQ(field.textWidth(), c.width) << c.what;
  }
}

TEST_F(TextFieldWidthTest, InitWidthIsTheBuiltWidthAndResizingLeavesIt) {
  // The fixture covers the ways a field gets its built width: its own size (Content 320, Rich
  // 250), a size that overrides the source item's (Label 90 over 180), and the source item's size
  // where none is given (Plain 180).
  ASSERT_TRUE(gui::UIPackage::addPackageFromJson(nlohmann::json::parse(R"({
    "package": "Widths", "id": "wd01", "items": [
      {"id": "t0", "name": "Caption", "kind": "text", "size": [180, 40]},
      {"id": "b0", "name": "Bubble", "size": [400, 200], "children": [
        {"name": "Content", "kind": "text", "size": [320, 60], "text": "hello"},
        {"name": "Rich", "kind": "richtext", "size": [250, 60]},
        {"name": "Label", "src": "Caption", "size": [90, 40]},
        {"name": "Plain", "src": "Caption"}]}]})"),
                                                 "widths fixture"));
  auto* bubble = dynamic_cast<gui::UIComponent*>(gui::UIPackage::createObject("Widths", "Bubble"));
  ASSERT_TRUE(bubble);
  struct Case {
    const char* name;
    float initWidth;
  };
  for (const Case& c : {Case{"Content", 320}, Case{"Rich", 250}, Case{"Label", 90}, Case{"Plain", 180}}) {
    auto* field = dynamic_cast<gui::UIText*>(bubble->getChild(c.name));
    ASSERT_TRUE(field) << c.name;
    EXPECT_FLOAT_EQ(field->initWidth(), c.initWidth) << c.name;
    // Resizes twice, first to the measured text as a caller fitting a bubble would, then to an
    // arbitrary width; the built width must survive both.
    field->setSize(field->textWidth(), field->height());
    field->setSize(999, 10);
    EXPECT_FLOAT_EQ(field->width(), 999) << c.name;
    EXPECT_FLOAT_EQ(field->initWidth(), c.initWidth) << c.name << ": resizing keeps it";
  }
  auto* caption = dynamic_cast<gui::UIText*>(gui::UIPackage::createObject("Widths", "Caption"));
  ASSERT_TRUE(caption);
  EXPECT_FLOAT_EQ(caption->initWidth(), 180) << "a text item built by itself";
  // Neither object was added to a parent, so the test disposes of both itself.
  bubble->dispose();
  caption->dispose();
}

TEST_F(TextFieldWidthTest, InitWidthOfAFieldMadeInCode) {
  // A width passed to the constructor sets the current width and the built width together; later
  // resizing changes only the current one.
  auto& sized = gui::UIRuntime::instance().adopt(std::make_unique<gui::UIText>(gui::ObjectKind::Text, 260.0f));
  EXPECT_FLOAT_EQ(sized.initWidth(), 260);
  EXPECT_FLOAT_EQ(sized.width(), 260);
  sized.setSize(40, 40);
  EXPECT_FLOAT_EQ(sized.initWidth(), 260);

  auto& bare = addUIObject<gui::UIText>(0, 0, 120, 30);
  EXPECT_FLOAT_EQ(bare.initWidth(), 0) << "sized after it was made: not built with a width";
}

}  // namespace
