// The canvas frame reader: the stage as drawn (rectangles clipped to it,
// RGB24 and RGBA32 rows bottom first, a PNG the right way up, one drawing
// per frame), objects in painting mode drawn alone on a transparent
// ground, and who is installed when.

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/engine/Component.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/Routine.h"
#include "platform/gui/FrameReader.h"
#include "platform/gui/UILoader.h"
#include "platform/render/CanvasFrameReader.h"

namespace {

using engine::TextureFormat;

// Colour channels as well as alpha are 0, so comparing with it also checks that no colour is left
// in transparent pixels.
constexpr engine::Color32 kClear{0, 0, 0, 0};

/// The pixel at x, y counted from the top, as the stage shows it.
engine::Color32 top(const engine::Texture& t, int x, int y) { return t.getPixel(x, t.height - 1 - y); }

class FrameReaderTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // Installed after the base fixture is set up and uninstalled before that is torn down, so the
    // reader is current only while the fixture's stage exists.
    reader = render::CanvasFrameReader::install();
  }
  void TearDown() override {
    render::CanvasFrameReader::uninstall(reader);
    reader.reset();
    RenderTest::TearDown();
  }

  std::shared_ptr<render::CanvasFrameReader> reader;
};

TEST_F(FrameReaderTest, ReadScreenGivesTheRectangleOfTheStageRowsBottomFirst) {
  rect(20, 30, 40, 50, kRed);
  rect(20, 30, 10, 5, kBlue);    // the red box's top-left corner
  for (TextureFormat format : {TextureFormat::RGBA32, TextureFormat::RGB24}) {
    SCOPED_TRACE(format == TextureFormat::RGB24 ? "RGB24" : "RGBA32");
    // The picture's corner is stage point (10, 20), so a stage point is found by subtracting that.
    // The red box at (20, 30) appears at (10, 10), and its last pixel (20 + 39, 30 + 49) at (49,
    // 59).
    auto shot = gui::FrameReader::current()->readScreen(10, 20, 60, 70, format);
    ASSERT_TRUE(shot) << reader->error();
    EXPECT_EQ(shot->format, format);
    EXPECT_EQ(shot->width, 60);
    EXPECT_EQ(shot->height, 70);
    EXPECT_EQ(top(*shot, 10, 10), kBlue) << "stage (20, 30)";
    EXPECT_EQ(top(*shot, 10, 15), kRed) << "stage (20, 35)";
    EXPECT_EQ(top(*shot, 10, 9), kBlack) << "stage (20, 29)";
    EXPECT_EQ(top(*shot, 49, 59), kRed) << "stage (59, 79), the red box's last pixel";
    EXPECT_EQ(top(*shot, 50, 59), kBlack);
    EXPECT_EQ(top(*shot, 9, 10), kBlack);
    // getPixel counts rows from the bottom, so row 59 of 70 is row 70 - 1 - 59 = 10 from the top,
    // the same pixel as in the first check.
    EXPECT_EQ(shot->getPixel(10, 59), kBlue) << "the top row is the last one kept";
  }
}

TEST_F(FrameReaderTest, APngOfTheScreenIsTheRightWayUp) {
  // The band lies along one edge only, so a picture turned upside down would show black at row 5
  // and red near the bottom.
  rect(0, 0, kStageW, 10, kRed);   // a red band along the top
  auto shot = gui::FrameReader::current()->readScreen(0, 0, kStageW, kStageH, TextureFormat::RGB24);
  ASSERT_TRUE(shot);
  engine::Texture back;
  ASSERT_TRUE(engine::ImageCodec::decode(engine::ImageCodec::encodePNG(*shot), back));
  EXPECT_EQ(top(back, 5, 5), kRed);
  EXPECT_EQ(top(back, 5, kStageH - 5), kBlack);
}

TEST_F(FrameReaderTest, RectanglesAreClippedToTheStage) {
  rect(0, 290, 20, 10, kGreen);
  struct Case {
    const char* what;
    int x, y, w, h;
    int width, height;   // 0: nothing read
  };
  // In the first case x runs from -10 to 20 and keeps 20 columns, and y runs from 290 to 320 and
  // keeps the 10 rows above the stage's end at 300. A rectangle with nothing left gives null and
  // an error text, not an empty texture.
  const Case cases[] = {
      {"over the bottom-left corner", -10, 290, 30, 30, 20, 10},
      {"the whole stage and more", -5, -5, 1000, 1000, kStageW, kStageH},
      {"wholly outside", kStageW, 0, 10, 10, 0, 0},
      {"no width", 0, 0, 0, 10, 0, 0},
      {"negative size", 10, 10, -5, 5, 0, 0},
  };
  for (const Case& c : cases) {
    auto shot = reader->readScreen(c.x, c.y, c.w, c.h, TextureFormat::RGBA32);
    if (c.width == 0) {
      EXPECT_FALSE(shot) << c.what;
      EXPECT_FALSE(reader->error().empty()) << c.what;
      continue;
    }
    ASSERT_TRUE(shot) << c.what;
    EXPECT_EQ(shot->width, c.width) << c.what;
    EXPECT_EQ(shot->height, c.height) << c.what;
  }
  auto corner = reader->readScreen(-10, 290, 30, 30, TextureFormat::RGBA32);
  ASSERT_TRUE(corner);
  EXPECT_EQ(top(*corner, 0, 0), kGreen) << "the clipped rectangle starts at the stage's edge";
  EXPECT_FALSE(reader->readScreen(0, 0, 10, 10, TextureFormat::Alpha8)) << "only RGB24 and RGBA32";
}

/// Reads the screen twice at the end of a frame, changing the box in between.
struct Reader : engine::Component {};

// The coroutine keeps references to the box and the list across its waits, so the caller must keep
// both alive until it has finished.
engine::Routine readTwiceAtTheEnd(gui::UIGraph& box, std::vector<engine::Color32>& seen) {
  co_await engine::waitEndOfFrame();
  seen.push_back(top(*gui::FrameReader::current()->readScreen(0, 0, 10, 10, TextureFormat::RGBA32), 5, 5));
  gui::ShapeLook look = box.shape();
  look.fillColor = {0, 0, 255, 255};
  box.setShape(look);
  // Reads in the same frame share the drawing made by the first one, so this still finds red
  // although the shape is already blue. The read after the next wait sees the change.
  seen.push_back(top(*gui::FrameReader::current()->readScreen(0, 0, 10, 10, TextureFormat::RGBA32), 5, 5));
  co_await engine::waitEndOfFrame();
  seen.push_back(top(*gui::FrameReader::current()->readScreen(0, 0, 10, 10, TextureFormat::RGBA32), 5, 5));
}

TEST_F(FrameReaderTest, OneDrawingPerFrameAndAFreshOneBetweenFrames) {
  auto& box = rect(0, 0, 10, 10, kRed);
  std::vector<engine::Color32> seen;
  eng().createObject("reader").addComponent<Reader>().startRoutine(readTwiceAtTheEnd(box, seen));
  // Each frame resumes the routine from one waitEndOfFrame, so two frames are enough for it to run
  // to its end.
  frames(2);
  EXPECT_EQ(seen, (std::vector<engine::Color32>{kRed, kRed, kBlue})) << "a change shows in the next frame";

  gui::ShapeLook look = box.shape();
  look.fillColor = kGreen;
  box.setShape(look);
  auto between = reader->readScreen(0, 0, 10, 10, TextureFormat::RGBA32);
  ASSERT_TRUE(between);
  EXPECT_EQ(top(*between, 5, 5), kGreen) << "outside the frame loop every read draws";
}

TEST_F(FrameReaderTest, ReadPaintedDrawsTheObjectAloneOnATransparentGround) {
  auto& card = make(50, 60, 40, 30);
  // Scale, rotation, alpha and visibility would each change the picture if the painting took them
  // over. With the scale alone the red box would start at (10, 10) and pixel (8, 8) would be blue.
  card.setScale(2, 2);
  card.setRotation(30);
  card.setAlpha(0.5f);
  card.setVisible(false);
  auto& face = make<gui::UILoader>(0, 0, 40, 30, &card);
  face.setTexture(gui::Texture::of(picture(4, 3, kBlue)));
  rect(5, 5, 10, 10, kRed, &card);
  auto& word = make<gui::UIText>(0, 15, 40, 15, &card);
  gui::TextFormat white;
  white.color = kWhite;
  white.fontSize = 12;
  word.setTextFormat(white);
  word.setText("cat");
  rect(0, 0, 200, 300, kGreen).setTouchable(false);   // over everything on the stage: not in the painting

  EXPECT_FALSE(reader->readPainted(card, 0, 0, 40, 30, TextureFormat::RGBA32)) << "not in painting mode";
  // Painting mode is what makes the object readable: the same call is refused just before this
  // line and again after leavePaintingMode is given the same number.
  card.enterPaintingMode(4096);
  auto painted = reader->readPainted(card, 0, 0, 100, 100, TextureFormat::RGBA32);
  ASSERT_TRUE(painted) << reader->error();
  EXPECT_EQ(painted->width, 40) << "clipped to the object's size, its own scale left out";
  EXPECT_EQ(painted->height, 30);
  EXPECT_EQ(top(*painted, 8, 8), kRed) << "upright, at full opacity, though hidden";
  EXPECT_EQ(top(*painted, 30, 5), kBlue) << "the background picture";
  int textPixels = 0;
  for (int y = 15; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      engine::Color32 c = top(*painted, x, y);
      // Red and green must both be bright, which only white satisfies here: the blue face has
      // neither and the red box has no green.
      textPixels += c.r > 128 && c.g > 128;   // white text over the blue face
    }
  EXPECT_GT(textPixels, 5) << "texts are drawn";

  face.setVisible(false);
  // The read starts at column 20, so its pixel (10, 2) is (30, 2) on the card, right of the red
  // box and above the text. With the face hidden nothing covers it.
  auto bare = reader->readPainted(card, 20, 0, 20, 30, TextureFormat::RGBA32);
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->width, 20);
  EXPECT_EQ(top(*bare, 10, 2), kClear) << "nothing drawn there: transparent";

  auto rgb = reader->readPainted(card, 0, 0, 40, 30, TextureFormat::RGB24);
  ASSERT_TRUE(rgb);
  EXPECT_EQ(top(*rgb, 8, 8), kRed);

  card.leavePaintingMode(4096);
  EXPECT_FALSE(reader->readPainted(card, 0, 0, 40, 30, TextureFormat::RGBA32));
}

TEST_F(FrameReaderTest, ThePaintingMarginWidensTheGround) {
  auto& card = make(0, 0, 20, 10);
  rect(0, 0, 20, 10, kRed, &card);
  // The margin of 3 is added on all four sides, giving 20 + 6 by 10 + 6. The painting's origin is
  // the margin's corner, so the red box covers (3, 3) to (22, 12).
  card.enterPaintingMode(4096, 3);
  auto painted = reader->readPainted(card, 0, 0, 100, 100, TextureFormat::RGBA32);
  ASSERT_TRUE(painted);
  EXPECT_EQ(painted->width, 26);
  EXPECT_EQ(painted->height, 16);
  EXPECT_EQ(top(*painted, 1, 1), kClear);
  EXPECT_EQ(top(*painted, 3, 3), kRed);
  EXPECT_EQ(top(*painted, 22, 12), kRed);
  EXPECT_EQ(top(*painted, 23, 13), kClear);
}

TEST_F(FrameReaderTest, InstallAndUninstall) {
  EXPECT_EQ(gui::FrameReader::current(), reader.get());
  auto other = std::make_shared<render::CanvasFrameReader>();
  render::CanvasFrameReader::uninstall(other);
  EXPECT_EQ(gui::FrameReader::current(), reader.get()) << "only the installed one uninstalls";
  // TearDown uninstalls this same reader once more, which relies on the rule checked above:
  // uninstalling a reader that isn't installed changes nothing.
  render::CanvasFrameReader::uninstall(reader);
  EXPECT_EQ(gui::FrameReader::current(), nullptr);
}

TEST(FrameReaderLifetime, AnEngineShuttingDownTakesAForgottenReaderWithIt) {
  {
    engine::Engine engine;
    // The returned pointer is dropped on purpose, and the reader still stays current. No one calls
    // uninstall, so only the engine's end at the closing brace can remove it.
    render::CanvasFrameReader::install();
    EXPECT_NE(gui::FrameReader::current(), nullptr);
  }
  EXPECT_EQ(gui::FrameReader::current(), nullptr);
}

}  // namespace
