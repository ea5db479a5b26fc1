// The scene layer under the UI: the 3D scene's picture (rows bottom first)
// fills the stage's viewport the right way up, never the bars, shows
// through the transparent UI and under the opaque UI, counts as opaque,
// is uploaded once per revision, and a picture that is not one draws
// nothing. Screen reads take the scene from the installed source.

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/gui/FrameReader.h"
#include "platform/render/CanvasFrameReader.h"
#include "platform/render/SceneLayerSource.h"

namespace {

using engine::Color32;

constexpr Color32 kYellow{255, 255, 0, 255};

/// A picture of four coloured quarters as the screen shows them: red top
/// left, green top right, blue bottom left, yellow bottom right (its pixel
/// rows are kept bottom first, as every engine picture is).
std::shared_ptr<engine::Texture> quarters(int w, int h) {
  auto t = engine::Texture::create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool left = x < w / 2, topHalf = y >= h / 2;   // y counts from the bottom
      t->setPixel(x, y, topHalf ? (left ? RenderTest::kRed : RenderTest::kGreen)
                                : (left ? RenderTest::kBlue : kYellow));
    }
  t->apply();
  return t;
}

class SceneLayerTest : public RenderTest {};

TEST_F(SceneLayerTest, ThePictureFillsTheStageTheRightWayUp) {
  // A picture of another size than the stage is stretched to it.
  renderer().setSceneLayer(quarters(20, 30));
  draw();
  EXPECT_EQ(px(50, 75), kRed);
  EXPECT_EQ(px(150, 75), kGreen);
  EXPECT_EQ(px(50, 225), kBlue);
  EXPECT_EQ(px(150, 225), kYellow);
  EXPECT_EQ(px(0, 0), kRed);
  EXPECT_EQ(px(199, 299), kYellow);
}

TEST_F(SceneLayerTest, TheBarsBesideALetterboxedStageStayTheLetterboxColour) {
  openCanvas(400, 300);   // the 200 x 300 stage in the middle, bars of 100 pixels either side
  renderer().setSceneLayer(picture(8, 8, kGreen));
  draw();
  EXPECT_EQ(px(99, 150), kBlack);
  EXPECT_EQ(px(100, 150), kGreen);
  EXPECT_EQ(px(299, 150), kGreen);
  EXPECT_EQ(px(300, 150), kBlack);
}

TEST_F(SceneLayerTest, TheUiDrawsOverTheSceneWhichShowsWhereTheUiIsTransparent) {
  renderer().setSceneLayer(picture(10, 10, kBlue));
  make(0, 0, 200, 300);                                     // a full-stage component with no look of its own
  rect(20, 20, 40, 40, kRed);                               // opaque UI
  rect(100, 20, 40, 40, Color32{255, 255, 255, 128});       // half-transparent UI
  draw();
  EXPECT_EQ(px(40, 40), kRed);
  EXPECT_EQ(px(10, 10), kBlue);
  EXPECT_EQ(px(180, 280), kBlue);
  const Color32 mixed = px(120, 40);
  EXPECT_NEAR(mixed.r, 128, 2) << mixed;
  EXPECT_NEAR(mixed.b, 255, 2) << mixed;
  EXPECT_EQ(mixed.a, 255);
}

TEST_F(SceneLayerTest, TheSceneIsOpaqueWhateverAlphaItsPixelsHold) {
  // A camera clearing to a colour with alpha 0 still shows that colour on a screen.
  renderer().setSceneLayer(picture(4, 4, Color32{0, 0, 255, 0}));
  draw();
  EXPECT_EQ(px(100, 150), kBlue);
}

TEST_F(SceneLayerTest, ThePictureIsUploadedOnlyWhenItsRevisionChanges) {
  auto scene = picture(10, 10, kRed);
  renderer().setSceneLayer(scene);
  draw();
  draw();
  renderer().setSceneLayer(scene);   // set again each frame, as the window does
  draw();
  EXPECT_EQ(renderer().cacheCounts().sceneUploads, 1);
  EXPECT_EQ(px(100, 150), kRed);

  scene->setPixels32(std::vector<Color32>(100, kGreen));
  scene->apply();
  draw();
  EXPECT_EQ(renderer().cacheCounts().sceneUploads, 2);
  EXPECT_EQ(px(100, 150), kGreen);
  EXPECT_EQ(renderer().cacheCounts().pictures, 0u) << "the scene is not one of the UI's cached pictures";

  renderer().setSceneLayer(nullptr);
  draw();
  EXPECT_EQ(px(100, 150), kBlack);
}

TEST_F(SceneLayerTest, APictureThatIsNotOneDrawsNothingAndIsReportedOnce) {
  struct Case {
    const char* what;
    std::shared_ptr<engine::Texture> picture;
  };
  auto shortPixels = picture(10, 10, kRed);
  shortPixels->pixels.resize(40);
  auto huge = engine::Texture::create(1, 1);
  huge->width = 100000;   // claims far more pixels than it holds
  const Case cases[] = {
      {"RGB24", engine::Texture::create(10, 10, engine::TextureFormat::RGB24)},
      {"fewer pixels than its size", shortPixels},
      {"larger than any screen", huge},
      {"empty", engine::Texture::create(0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    openCanvas(kStageW, kStageH);   // a renderer that has reported nothing yet
    log.clear();
    renderer().setSceneLayer(c.picture);
    draw();
    draw();
    EXPECT_EQ(px(100, 150), kBlack);
    EXPECT_EQ(log.texts(core::LogLevel::Error).size(), 1u) << "one line, not one per frame";
    EXPECT_EQ(renderer().cacheCounts().sceneUploads, 0);
  }
}

TEST_F(SceneLayerTest, APaintingAloneLeavesTheSceneOut) {
  renderer().setSceneLayer(picture(10, 10, kBlue));
  auto& box = rect(0, 0, 50, 50, kRed);
  renderer().drawAlone(box, 10);
  EXPECT_EQ(px(5, 5), Color32{}) << "the margin stays transparent";
  EXPECT_EQ(px(30, 30), kRed);
}

class SceneLayerReadTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    reader = render::CanvasFrameReader::install();
  }
  void TearDown() override {
    render::SceneLayerSource::uninstall(token);
    render::CanvasFrameReader::uninstall(reader);
    reader.reset();
    RenderTest::TearDown();
  }

  Color32 screenPixel(int x, int y) {
    auto shot = gui::FrameReader::current()->readScreen(0, 0, kStageW, kStageH, engine::TextureFormat::RGBA32);
    if (!shot) {
      ADD_FAILURE() << reader->error();
      return {};
    }
    return shot->getPixel(x, shot->height - 1 - y);
  }

  std::shared_ptr<render::CanvasFrameReader> reader;
  int token = 0;
};

TEST_F(SceneLayerReadTest, AScreenReadHoldsTheSceneOfTheInstalledSourceUnderTheUi) {
  rect(0, 0, 20, 20, kRed);
  EXPECT_EQ(screenPixel(100, 150), kBlack) << "without a source, the UI alone";

  int draws = 0;
  auto scene = picture(10, 10, kGreen);
  token = render::SceneLayerSource::install([&]() -> std::shared_ptr<const engine::Texture> {
    ++draws;
    return scene;
  });
  EXPECT_EQ(screenPixel(100, 150), kGreen);
  EXPECT_EQ(screenPixel(10, 10), kRed);
  EXPECT_GE(draws, 1) << "the scene is drawn for the read";

  render::SceneLayerSource::uninstall(token);
  EXPECT_EQ(screenPixel(100, 150), kBlack);
}

TEST_F(SceneLayerReadTest, TheNewestSourceIsCurrentAndAnOlderOneTakesOverWhenItGoes) {
  auto green = picture(4, 4, kGreen), blue = picture(4, 4, kBlue);
  const int older = render::SceneLayerSource::install([green] { return std::shared_ptr<const engine::Texture>(green); });
  token = render::SceneLayerSource::install([blue] { return std::shared_ptr<const engine::Texture>(blue); });
  EXPECT_EQ(screenPixel(100, 150), kBlue);
  render::SceneLayerSource::uninstall(token);
  EXPECT_EQ(screenPixel(100, 150), kGreen);
  render::SceneLayerSource::uninstall(older);
  render::SceneLayerSource::uninstall(older);   // twice: nothing more happens
  EXPECT_EQ(screenPixel(100, 150), kBlack);
}

}  // namespace
