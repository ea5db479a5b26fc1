// A text field's font size and its auto-size: a field set to fit takes the
// width of its text (by the installed measurer, else the rule) and a line
// height per line, at once and after every change of text or size; a field
// that does not fit keeps the box it was given.

#include <gtest/gtest.h>

#include <string>

#include "platform/gui/TextMetrics.h"
#include "platform/gui/UIElements.h"
#include "support/EngineTest.h"
#include "support/UITree.h"

namespace {

namespace metrics = gui::TextMetrics;

struct MeasurerGuard {
  ~MeasurerGuard() { metrics::setMeasurer(nullptr); }
};

class TextAutoSize : public EngineTest {
 protected:
  gui::UIText& field() {
    if (!m_field) m_field = &addUIObject<gui::UIText>(0, 0, 10, 10);
    return *m_field;
  }
  gui::UIText* m_field = nullptr;
};

TEST_F(TextAutoSize, AFittedFieldTakesItsTextsWidthAndALineHeightPerLine) {
  struct Case {
    const char* what;
    std::string text;
    int fontSize;
    float width, height;   // the rule: half the size per narrow character, the size per wide one
  };
  const Case cases[] = {
      {"one line", "Hello", 20, 50, 24},
      {"wide characters", "你好吗", 30, 90, 36},
      {"two lines: the longer line, two line heights", "ab\nabcd", 20, 40, 48},
      {"a line height rounds up", "ab", 28, 28, 34},
      {"no text: nothing to hold", "", 40, 0, 0},
  };
  gui::UIText& t = field();
  t.setSize(300, 80);
  t.setAutoSize(gui::AutoSizeType::Both);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t.setFontSize(c.fontSize);
    t.setText(c.text);
    EXPECT_EQ(t.fontSize(), c.fontSize);
    EXPECT_FLOAT_EQ(t.width(), c.width);
    EXPECT_FLOAT_EQ(t.height(), c.height);
  }
}

TEST_F(TextAutoSize, SizeChangesFitAgainAndAnImpossibleSizeIsIgnored) {
  gui::UIText& t = field();
  t.setText("abcd");
  t.setSize(300, 80);
  t.setFontSize(40);
  EXPECT_FLOAT_EQ(t.width(), 300) << "not fitted: the box stays";
  EXPECT_FLOAT_EQ(t.height(), 80);

  t.setAutoSize(gui::AutoSizeType::Both);
  EXPECT_FLOAT_EQ(t.width(), 80) << "fitted as soon as it is asked to";
  EXPECT_FLOAT_EQ(t.height(), 48);
  t.setFontSize(20);
  EXPECT_FLOAT_EQ(t.width(), 40);
  EXPECT_FLOAT_EQ(t.height(), 24);
  for (int impossible : {0, -12}) {
    t.setFontSize(impossible);
    EXPECT_EQ(t.fontSize(), 20) << impossible;
    EXPECT_FLOAT_EQ(t.width(), 40);
  }
  gui::TextFormat look = t.textFormat();
  look.fontSize = 10;
  t.setTextFormat(look);
  EXPECT_FLOAT_EQ(t.width(), 20) << "a new look fits too";

  t.setAutoSize(gui::AutoSizeType::None);
  t.setText("abcdefgh");
  EXPECT_FLOAT_EQ(t.width(), 20) << "no longer fitted";
}

TEST_F(TextAutoSize, TheFitUsesTheInstalledMeasurerWholePixelsUpAndARichTextsPlainText) {
  MeasurerGuard guard;
  metrics::setMeasurer([](std::string_view text, const gui::TextFormat&) { return 7.25f * float(text.size()); });
  gui::UIText& t = field();
  t.setAutoSize(gui::AutoSizeType::Both);
  t.setText("abcd");
  EXPECT_FLOAT_EQ(t.width(), 29) << "29 exactly";
  t.setText("abc");
  EXPECT_FLOAT_EQ(t.width(), 22) << "21.75 up to 22: a box a little narrow would wrap the line";

  auto& rich = addUIObject<gui::UIRichText>(0, 0, 10, 10);
  rich.setAutoSize(gui::AutoSizeType::Both);
  rich.setText("[color=#FF3300]ab[/color]cd");
  EXPECT_FLOAT_EQ(rich.width(), 29) << "the marks take no room";
}

}  // namespace
