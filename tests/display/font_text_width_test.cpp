// Text widths while a UI renderer exists: measured with the font it draws
// with (what is drawn is as wide as measured), and the fixed rule again
// once every renderer is gone, whatever order renderers go in.

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/gui/TextMetrics.h"

namespace {

namespace metrics = gui::TextMetrics;

TEST_F(RenderTest, TextWidthIsTheWidthTheRendererDraws) {
  ASSERT_TRUE(renderer().fontError().empty()) << renderer().fontError();
  ASSERT_TRUE(metrics::hasMeasurer());
  gui::TextFormat format;
  format.color = kWhite;
  format.fontSize = 24;
  struct Case {
    const char* what;
    std::string text;
  };
  for (const Case& c : {Case{"latin", "Hello"}, Case{"chinese", "你好世界"}, Case{"mixed", "I am 小明"},
                        Case{"longest of two lines", "ab\nWide line"}}) {
    auto& field = make<gui::UIText>(0, 0, 200, 80);
    field.setTextFormat(format);
    field.setText(c.text);
    draw();
    // Stays -1 when no pixel is bright enough, so the assertion after the scan catches a text that
    // wasn't drawn at all.
    int right = -1;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 200; ++x)
        if (px(x, y).r > 60) right = std::max(right, x);
    ASSERT_GE(right, 0) << c.what;
    // A column index of 49 means 50 columns of ink, hence the + 1. The tolerance of 3 leaves room
    // for the blank edge of the last glyph and for faint edge pixels under the threshold of 60.
    EXPECT_NEAR(field.textWidth(), right + 1, 3) << c.what << ": the ink ends where the measured width does";
    // Removed before the next case, whose scan would otherwise find this text's ink as well.
    field.dispose();
  }
  gui::TextFormat narrow;
  narrow.fontSize = 24;
  EXPECT_LT(metrics::measure("iiii", narrow), metrics::measure("WWWW", narrow)) << "the font's advances, not the rule";
}

// Builds on EngineTest and opens its own renderers, because these tests must begin and end without
// one, while RenderTest already has one.
class FontMeasurerLifetimeTest : public EngineTest {
 protected:
  // The renderer is built on the canvas, so it is declared last and destroyed first; close keeps
  // the same order by hand.
  struct Drawing {
    std::unique_ptr<render::OffscreenCanvas> canvas;
    std::unique_ptr<render::UIRenderer> renderer;
  };
  static Drawing open() {
    std::string error;
    Drawing d;
    d.canvas = render::OffscreenCanvas::create(50, 50, error);
    d.renderer = std::make_unique<render::UIRenderer>(d.canvas->renderer());
    return d;
  }
  static void close(Drawing& d) {
    d.renderer.reset();
    d.canvas.reset();
  }
  /// True when widths follow a font: the rule gives "iiii" and "WWWW" one width.
  static bool byFont() {
    gui::TextFormat f;
    return metrics::measure("iiii", f) != metrics::measure("WWWW", f);
  }
};

TEST_F(FontMeasurerLifetimeTest, TheRuleComesBackWhenTheLastRendererGoesInEitherOrder) {
  // The second pass also shows that a measurer can be installed again after the last renderer has
  // gone.
  for (bool firstGoesFirst : {true, false}) {
    SCOPED_TRACE(firstGoesFirst ? "the first renderer goes first" : "the last renderer goes first");
    EXPECT_FALSE(byFont());
    Drawing first = open(), second = open();
    EXPECT_TRUE(byFont());
    close(firstGoesFirst ? first : second);
    EXPECT_TRUE(byFont()) << "the other renderer still measures";
    close(firstGoesFirst ? second : first);
    EXPECT_FALSE(byFont());
    EXPECT_FALSE(metrics::hasMeasurer());
    gui::TextFormat f;
    f.fontSize = 20;
    EXPECT_FLOAT_EQ(metrics::measure("ab你", f), 40);
  }
}

TEST_F(FontMeasurerLifetimeTest, ARendererLeavesAMeasurerSetByOthersInPlace) {
  // This measurer gives any text the width 7, so byFont turns true only if the new renderer's
  // measurer takes its place.
  metrics::setMeasurer([](std::string_view, const gui::TextFormat&) { return 7.0f; });
  Drawing d = open();
  EXPECT_TRUE(byFont());
  close(d);
  gui::TextFormat f;
  EXPECT_FLOAT_EQ(metrics::measure("anything", f), 7) << "the one it replaced is back";
  // The measurer is global and would outlive this test, so it is cleared here; otherwise later
  // tests would get 7 for their widths.
  metrics::setMeasurer(nullptr);
}

}  // namespace
