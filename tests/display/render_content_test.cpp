// What objects draw inside their boxes: shapes of graphs, pictures (tint,
// nine-slice grids, fill methods, uploads and their revisions, formats
// without pixels), texts through the CJK font (plain, rich, inputs with
// caret and prompt, button titles), progress bars, and a missing font.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/Paths.h"
#include "platform/engine/ImageCodec.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIButton.h"
#include "platform/gui/UILoader.h"
#include "platform/gui/UIProgressBar.h"
#include "platform/render/TextCache.h"
#include "RenderFixture.h"
#include "support/TempFolder.h"

namespace {

using Color = engine::Color32;

gui::UILoader& showPicture(RenderTest& t, std::shared_ptr<engine::Texture> texture, float x, float y, float w, float h) {
  auto& loader = t.make<gui::UILoader>(x, y, w, h);
  loader.setTexture(gui::Texture::of(std::move(texture)));
  return loader;
}

bool near(Color a, Color b, int tolerance = 2) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// ---- shapes ----

TEST_F(RenderTest, GraphShapesFillTheirBoxAndLineInsideIt) {
  struct Case {
    gui::ShapeKind shape;
    bool cornerFilled;   // whether the box's corner pixel belongs to the shape
  } cases[] = {{gui::ShapeKind::Rect, true}, {gui::ShapeKind::RoundRect, false}, {gui::ShapeKind::Ellipse, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.shape));
    auto& g = make<gui::UIGraph>(20, 20, 100, 60);
    gui::ShapeLook look;
    look.shape = c.shape;
    look.corner = 20;
    look.fillColor = kRed;
    look.lineColor = kBlue;
    look.lineSize = 4;
    g.setShape(look);
    draw();
    EXPECT_EQ(px(70, 50), kRed);             // the middle is filled
    EXPECT_EQ(px(70, 21), kBlue);            // the line runs along the top edge, inside the box
    EXPECT_EQ(px(70, 78), kBlue);
    EXPECT_EQ(px(70, 18), kBlack);           // nothing outside
    EXPECT_EQ(px(20, 20) == kBlue, c.cornerFilled);
    g.dispose();
  }
}

TEST_F(RenderTest, GraphWithoutShapeDrawsNothing) {
  make<gui::UIGraph>(0, 0, 100, 100);
  draw();
  EXPECT_EQ(inked(0, 0, 100, 100), 0);
}

// ---- pictures ----

// Picture items of a package read their files under assets/: here a
// temporary folder with a white picture, "ui://rpic0white".
class RenderPictureTest : public RenderTest {
 public:
  void SetUp() override {
    RenderTest::SetUp();
    auto white = picture(8, 8, kWhite);
    auto png = engine::ImageCodec::encodePNG(*white);
    m_assets.write("pictures/white.png", std::string(png.begin(), png.end()));
    core::Paths::setAssetsRoot(m_assets.path());
    ASSERT_TRUE(gui::UIPackage::addPackageFromJson(nlohmann::json::parse(R"({
      "package": "RenderPictures", "id": "rpic", "items": [
        {"id": "0white", "name": "White", "kind": "picture", "file": "pictures/white.png"}]})"),
                                                   "RenderPictures"));
  }
  void TearDown() override {
    core::Paths::setAssetsRoot("");
    RenderTest::TearDown();
  }

 private:
  TempFolder m_assets;
};

TEST_F(RenderTest, PicturesStretchToTheBoxAndTintMultiplies) {
  showPicture(*this, picture(2, 2, kWhite), 0, 0, 50, 50);
  showPicture(*this, picture(2, 2, {200, 100, 50, 255}), 60, 0, 50, 50).setTint({255, 128, 0, 255});
  draw();
  EXPECT_EQ(px(1, 1), kWhite);
  EXPECT_EQ(px(49, 49), kWhite);
  EXPECT_EQ(px(50, 25), kBlack);
  EXPECT_TRUE(near(px(85, 25), {200, 50, 0, 255})) << px(85, 25);
}

TEST_F(RenderTest, PictureRowsAreDrawnTopUp) {
  // Engine rows run bottom first: row 0 (red) is the bottom of the picture.
  auto t = engine::Texture::create(1, 2);
  t->setPixel(0, 0, kRed);
  t->setPixel(0, 1, kGreen);
  t->filterMode = engine::FilterMode::Point;
  t->apply();
  showPicture(*this, t, 0, 0, 20, 40);
  draw();
  EXPECT_EQ(px(10, 5), kGreen);
  EXPECT_EQ(px(10, 35), kRed);
}

TEST_F(RenderTest, NineSliceKeepsCornersAndStretchesTheMiddle) {
  // 3 x 3 pixels: blue corners, green edges, a red middle; borders of one pixel.
  auto t = engine::Texture::create(3, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) t->setPixel(x, y, (x == 1 && y == 1) ? kRed : (x == 1 || y == 1) ? kGreen : kBlue);
  t->filterMode = engine::FilterMode::Point;
  t->apply();
  auto& loader = showPicture(*this, t, 10, 10, 60, 40);
  loader.setGrid({1, 1, 1, 1});
  draw();
  EXPECT_EQ(px(10, 10), kBlue);    // a corner keeps one pixel
  EXPECT_EQ(px(69, 49), kBlue);
  EXPECT_EQ(px(11, 10), kGreen);   // the top edge starts right after it
  EXPECT_EQ(px(68, 10), kGreen);
  EXPECT_EQ(px(10, 30), kGreen);   // the left edge
  EXPECT_EQ(px(11, 11), kRed);     // the middle stretches to the inside
  EXPECT_EQ(px(68, 48), kRed);
}

TEST_F(RenderPictureTest, FillMethodsShowTheirShareOfThePicture) {
  struct Probe {
    int x, y;
    bool drawn;
  };
  struct Case {
    const char* method;
    float amount;
    std::vector<Probe> probes;   // in the 100 x 100 box at (0, 0)
  } cases[] = {
      {"horizontal", 0.5f, {{10, 50, true}, {48, 50, true}, {52, 50, false}, {90, 50, false}}},
      {"vertical", 0.5f, {{50, 90, true}, {50, 52, true}, {50, 48, false}, {50, 10, false}}},
      // A pie from 12 o'clock clockwise: half is the right half, a quarter the top-right quarter.
      {"radial", 0.5f, {{90, 10, true}, {90, 90, true}, {10, 10, false}, {10, 90, false}}},
      {"radial", 0.25f, {{90, 10, true}, {90, 90, false}, {10, 10, false}, {60, 40, true}}},
      {"radial", 0.75f, {{90, 90, true}, {10, 90, true}, {10, 10, false}, {40, 40, false}}},
      {"horizontal", 0, {{1, 50, false}, {50, 50, false}}},
      {"radial", 1, {{10, 10, true}, {90, 90, true}, {49, 2, true}}},
      {"none", 0.5f, {{90, 50, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + std::to_string(c.amount));
    auto& img = make<gui::UIImage>(0, 0, 100, 100);
    img.setUrl("ui://rpic0white");
    img.setFillMethod(c.method);
    img.setFillAmount(c.amount);
    draw();
    for (const Probe& p : c.probes) EXPECT_EQ(px(p.x, p.y) == kWhite, p.drawn) << p.x << "," << p.y;
    img.dispose();
  }
}

TEST_F(RenderPictureTest, PicturesByAddressFillLoadersAndImages) {
  auto& loader = make<gui::UILoader>(0, 0, 40, 30);
  loader.setUrl("ui://rpic0white");
  auto& image = make<gui::UIImage>(50, 0, 40, 30);
  image.setUrl("ui://rpic0white");
  auto& missing = make<gui::UIImage>(100, 0, 40, 30);
  missing.setUrl("ui://rpic0none");
  draw();
  EXPECT_EQ(px(1, 1), kWhite);
  EXPECT_EQ(px(39, 29), kWhite);   // stretched from 8 x 8 to the whole box
  EXPECT_EQ(px(40, 15), kBlack);
  EXPECT_EQ(px(70, 15), kWhite);
  EXPECT_EQ(inked(100, 0, 140, 30), 0);
}

TEST_F(RenderTest, ChangedRevisionUploadsAgainAndGonePicturesAreFreed) {
  auto t = picture(2, 2, kRed);
  auto& loader = showPicture(*this, t, 0, 0, 20, 20);
  draw();
  draw();
  EXPECT_EQ(px(10, 10), kRed);
  EXPECT_EQ(renderer().cacheCounts().uploads, 1);
  // New pixels without apply() are not finished: the upload stays.
  t->setPixels32(std::vector<Color>(4, kBlue));
  draw();
  EXPECT_EQ(px(10, 10), kRed);
  t->apply();
  draw();
  EXPECT_EQ(px(10, 10), kBlue);
  EXPECT_EQ(renderer().cacheCounts().uploads, 2);
  EXPECT_EQ(renderer().cacheCounts().pictures, 1u);
  loader.setTexture(nullptr);
  t.reset();
  draw();
  EXPECT_EQ(renderer().cacheCounts().pictures, 0u);
  EXPECT_EQ(px(10, 10), kBlack);
}

TEST_F(RenderTest, EncodedPicturesAreDecodedOnceAndBlockCompressedOnesDrawNothing) {
  auto pixels = picture(2, 2, kGreen);
  auto encoded = std::make_shared<engine::Texture>();
  encoded->format = engine::TextureFormat::Encoded;
  encoded->pixels = engine::ImageCodec::encodePNG(*pixels);
  showPicture(*this, encoded, 0, 0, 20, 20);
  auto compressed = engine::Texture::create(4, 4, engine::TextureFormat::DXT1);
  showPicture(*this, compressed, 30, 0, 20, 20);
  auto broken = std::make_shared<engine::Texture>();
  broken->name = "broken";
  broken->format = engine::TextureFormat::Encoded;
  broken->pixels = {1, 2, 3};
  showPicture(*this, broken, 60, 0, 20, 20);
  draw();
  draw();
  EXPECT_EQ(px(10, 10), kGreen);
  EXPECT_EQ(inked(30, 0, 80, 20), 0);
  EXPECT_EQ(renderer().cacheCounts().uploads, 1);
  // The undecodable picture is reported once, not every frame.
  EXPECT_EQ(log.texts(core::LogLevel::Error).size(), 1u);
}

// ---- texts ----

class RenderTextTest : public RenderTest {
 public:
  gui::UIText& text(const std::string& s, float x, float y, float w, float h, Color color = {255, 255, 255, 255}) {
    auto& t = make<gui::UIText>(x, y, w, h);
    t.setText(s);
    gui::TextFormat f;
    f.color = color;
    f.fontSize = 24;
    t.setTextFormat(f);
    return t;
  }
  // The inked pixels of a box, as a pattern to compare two drawings.
  std::vector<bool> pattern(int x0, int y0, int x1, int y1) {
    std::vector<bool> out;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) out.push_back(!(px(x, y) == kBlack));
    return out;
  }
};

TEST_F(RenderTextTest, ChineseAndEnglishTextsDrawGlyphsInTheirBox) {
  ASSERT_EQ(renderer().fontError(), "");
  for (const char* s : {"你好", "Hello"}) {
    SCOPED_TRACE(s);
    auto& t = text(s, 20, 20, 150, 40);
    draw();
    EXPECT_GT(inked(20, 20, 170, 60), 40);
    EXPECT_EQ(inked(0, 0, kStageW, 20) + inked(0, 60, kStageW, kStageH), 0);   // nothing above or below the box
    t.dispose();
  }
}

TEST_F(RenderTextTest, DifferentCharactersDrawDifferentGlyphs) {
  // A font without the characters would draw the same empty box for both.
  auto& a = text("你", 0, 0, 40, 40);
  draw();
  auto first = pattern(0, 0, 40, 40);
  a.setText("好");
  draw();
  EXPECT_NE(first, pattern(0, 0, 40, 40));
  EXPECT_GT(inked(0, 0, 40, 40), 20);
}

TEST_F(RenderTextTest, AlignmentPlacesTheTextInsideTheBox) {
  struct Case {
    gui::HAlign h;
    gui::VAlign v;
    int qx, qy;   // the quarter of the 200 x 200 box that holds the ink (0 left/top .. 2 right/bottom)
  } cases[] = {{gui::HAlign::Left, gui::VAlign::Top, 0, 0},
               {gui::HAlign::Center, gui::VAlign::Middle, 1, 1},
               {gui::HAlign::Right, gui::VAlign::Bottom, 2, 2}};
  for (const Case& c : cases) {
    auto& t = text("Hi", 0, 0, 200, 201);
    gui::TextFormat f = t.textFormat();
    f.align = c.h;
    f.verticalAlign = c.v;
    t.setTextFormat(f);
    draw();
    for (int qy = 0; qy < 3; ++qy)
      for (int qx = 0; qx < 3; ++qx) {
        bool inkHere = inked(qx * 67, qy * 67, qx * 67 + 66, qy * 67 + 66) > 0;
        EXPECT_EQ(inkHere, qx == c.qx && qy == c.qy) << "cell " << qx << "," << qy;
      }
    t.dispose();
  }
}

TEST_F(RenderTextTest, TextColourBoldAndOutlineShowInThePixels) {
  auto& t = text("HH", 10, 10, 180, 60, kRed);
  draw();
  const int plain = inked(10, 10, 190, 70);
  bool red = false;
  for (int y = 10; y < 70 && !red; ++y)
    for (int x = 10; x < 190 && !red; ++x) red = px(x, y) == kRed;
  EXPECT_TRUE(red);
  gui::TextFormat f = t.textFormat();
  f.bold = true;
  t.setTextFormat(f);
  draw();
  const int bold = inked(10, 10, 190, 70);
  EXPECT_GT(bold, plain);
  f.bold = false;
  f.outline = kBlue;
  t.setTextFormat(f);
  draw();
  bool blue = false;
  for (int y = 10; y < 70 && !blue; ++y)
    for (int x = 10; x < 190 && !blue; ++x) blue = px(x, y) == kBlue;
  EXPECT_TRUE(blue);
  EXPECT_GT(inked(10, 10, 190, 70), plain);
}

TEST_F(RenderTextTest, LongTextsWrapAtTheBoxWidth) {
  text("word word word word word word", 0, 0, 100, 200);
  draw();
  EXPECT_EQ(inked(100, 0, kStageW, 200), 0);   // nothing right of the box
  EXPECT_GT(inked(0, 60, 100, 200), 0);        // the lines go on below
}

TEST_F(RenderTextTest, RichTextSpansKeepTheirColours) {
  auto& t = make<gui::UIRichText>(0, 0, 200, 60);
  t.setText("[color=#FF0000]红红[/color]白[color=#00FF00]GG[/color]");
  gui::TextFormat f;
  f.color = kWhite;
  f.fontSize = 30;
  t.setTextFormat(f);
  draw();
  int red = 0, green = 0, white = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x) {
      Color c = px(x, y);
      red += c == kRed;
      green += c == kGreen;
      white += c == kWhite;
    }
  EXPECT_GT(red, 10);
  EXPECT_GT(green, 10);
  EXPECT_GT(white, 5);
  // Red comes first, then white, then green, left to right.
  auto firstColumn = [&](Color want) {
    for (int x = 0; x < 200; ++x)
      for (int y = 0; y < 60; ++y)
        if (px(x, y) == want) return x;
    return -1;
  };
  EXPECT_LT(firstColumn(kRed), firstColumn(kWhite));
  EXPECT_LT(firstColumn(kWhite), firstColumn(kGreen));
}

TEST_F(RenderTextTest, RichTextWrapsAtTheBoxWidth) {
  auto& t = make<gui::UIRichText>(0, 0, 60, 200);
  t.setText("[color=#FF0000]你好你好你好你好[/color]");
  gui::TextFormat f;
  f.fontSize = 20;
  t.setTextFormat(f);
  draw();
  EXPECT_EQ(inked(60, 0, kStageW, 200), 0);
  EXPECT_GT(inked(0, 45, 60, 200), 0);
}

TEST_F(RenderTextTest, InputShowsGreyPromptWhileEmptyAndCaretWhileFocused) {
  auto& input = make<gui::UITextInput>(10, 10, 180, 40);
  gui::TextFormat f;
  f.color = kRed;
  f.fontSize = 24;
  input.setTextFormat(f);
  input.setPromptText("请输入");
  // The caret is the one column of red taller than any glyph's stroke; -1 when there is none.
  auto caretColumn = [&] {
    for (int x = 10; x < 190; ++x) {
      int red = 0;
      for (int y = 10; y < 50; ++y) red += px(x, y) == kRed;
      if (red > 22) return x;
    }
    return -1;
  };
  draw();
  int prompt = 0, coloured = 0;
  for (int y = 10; y < 50; ++y)
    for (int x = 10; x < 190; ++x) {
      Color c = px(x, y);
      if (c == kBlack) continue;
      (c.r == c.g && c.g == c.b) ? ++prompt : ++coloured;
    }
  EXPECT_GT(prompt, 20);
  EXPECT_EQ(coloured, 0);   // the prompt is grey, and no caret while the input has no focus

  root().setFocus(&input);
  draw();
  const int atStart = caretColumn();
  EXPECT_GE(atStart, 10);
  EXPECT_LE(atStart, 12);

  input.setText("12");
  draw();
  EXPECT_GT(caretColumn(), 20);   // after the text
  EXPECT_LT(caretColumn(), 60);
  root().setFocus(nullptr);
  draw();
  EXPECT_EQ(caretColumn(), -1);
}

TEST_F(RenderTextTest, ButtonTitleIsDrawnOverItsChildrenInTheMiddle) {
  auto& button = make<gui::UIButton>(20, 20, 160, 60);
  rect(0, 0, 160, 60, kBlue, &button);
  button.setTitle("OK");
  gui::TextFormat f = gui::defaultTitleFormat();
  f.color = kWhite;
  f.fontSize = 30;
  button.setTitleFormat(f);
  draw();
  EXPECT_GT(inked(70, 30, 130, 70), 0);
  int white = 0;
  for (int y = 20; y < 80; ++y)
    for (int x = 20; x < 180; ++x) white += px(x, y) == kWhite;
  EXPECT_GT(white, 10);
  EXPECT_EQ(px(30, 30), kBlue);   // the title leaves the button's corners alone
}

TEST_F(RenderTextTest, TextsUnusedForAWhileAreEvicted) {
  auto& kept = text("kept", 0, 0, 100, 40);
  auto& gone = text("gone", 0, 50, 100, 40);
  draw();
  EXPECT_EQ(renderer().cacheCounts().texts, 2u);
  gone.setVisible(false);
  for (int i = 0; i < render::TextCache::kKeepFrames + 61; ++i) draw();
  EXPECT_EQ(renderer().cacheCounts().texts, 1u);
  EXPECT_GT(inked(0, 0, 100, 40), 0);   // the text still shown stays
  gone.setVisible(true);
  draw();
  EXPECT_GT(inked(0, 50, 100, 90), 0);   // and the evicted one is rendered again when it comes back
  (void)kept;
}

TEST(RenderFontTest, MissingFontIsReportedOnceAndTextsAreSkipped) {
  engine::Engine eng;
  core::LogCapture log;
  setenv("GAME_FONT", "/nonexistent/font.ttc", 1);
  std::string error;
  auto canvas = render::OffscreenCanvas::create(100, 100, error);
  ASSERT_TRUE(canvas) << error;
  auto renderer = std::make_unique<render::UIRenderer>(canvas->renderer());
  unsetenv("GAME_FONT");
  EXPECT_NE(renderer->fontError().find("/nonexistent/font.ttc"), std::string::npos) << renderer->fontError();
  EXPECT_EQ(renderer->fontError().find('\n'), std::string::npos);
  auto& root = gui::UIRoot::inst();
  root.setContentScaleFactor(100, 100);
  auto& t = gui::UIRuntime::instance().adopt(std::make_unique<gui::UIText>());
  t.setSize(100, 50);
  t.setText("Hello");
  root.addChild(t);
  auto& input = gui::UIRuntime::instance().adopt(std::make_unique<gui::UITextInput>());
  input.setSize(100, 50);
  root.addChild(input);
  root.setFocus(&input);
  renderer->draw(root);
  renderer->draw(root);
  EXPECT_EQ(canvas->pixel(10, 10), (engine::Color32{0, 0, 0, 255}));
  EXPECT_EQ(log.texts(core::LogLevel::Error), std::vector<std::string>{renderer->fontError()});
  renderer.reset();
}

// ---- progress bars ----

TEST_F(RenderTest, ProgressBarsShowTheirRatio) {
  struct Case {
    const char* what;
    bool withBar;
    double value;
  } cases[] = {{"bar child at 25%", true, 25}, {"bar child at 100%", true, 100}, {"own track at 50%", false, 50},
               {"bar child past the maximum", true, 150}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& bar = make<gui::UIProgressBar>(0, 0, 200, 20);
    if (c.withBar) rect(0, 0, 200, 20, kGreen, &bar).setName("bar");
    bar.setValue(c.value);
    draw();
    const int edge = static_cast<int>(200 * std::min(c.value, 100.0) / 100);
    if (edge > 0) {
      EXPECT_NE(px(edge - 2, 10), kBlack);
    }
    if (edge < 200) {
      EXPECT_FALSE(near(px(edge + 2, 10), px(edge - 2, 10), 10)) << px(edge + 2, 10);
      if (c.withBar) {
        EXPECT_EQ(px(edge + 2, 10), kBlack);
      } else {
        EXPECT_NE(px(edge + 2, 10), kBlack);   // the darker track
      }
    }
    bar.dispose();
  }
}

}  // namespace
