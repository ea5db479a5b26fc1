// A flipped image draws its picture mirrored inside its own box: whole,
// nine-sliced and partly filled; an image that is not flipped is drawn as
// the picture is.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "RenderFixture.h"
#include "platform/core/Paths.h"
#include "platform/engine/ImageCodec.h"
#include "support/TempFolder.h"

namespace {

/// Equal but for the smoothing at the edges of scaled picture columns.
bool similar(engine::Color32 a, engine::Color32 b) {
  auto close = [](int x, int y) { return std::abs(x - y) <= 24; };
  return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

/// Pictures of this test live in a folder of their own, used as the assets folder.
class RenderFlipTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    core::Paths::setAssetsRoot(folder.path());
    // Four columns, one row: red, green, blue, white from the left.
    auto strip = engine::Texture::create(4, 1);
    strip->setPixels32({kRed, kGreen, kBlue, kWhite});
    strip->apply();
    const auto png = engine::ImageCodec::encodePNG(*strip);
    std::ofstream(folder / "strip.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  void TearDown() override {
    core::Paths::setAssetsRoot("");
    RenderTest::TearDown();
  }

  gui::UIImage& strip(float x, float y, float w, float h) {
    auto& image = make<gui::UIImage>(x, y, w, h);
    image.setUrl("strip");
    return image;
  }

  TempFolder folder;
};

TEST_F(RenderFlipTest, FlippedPicturesAreMirroredInTheirBox) {
  struct Case {
    const char* what;
    bool flip;
    gui::NineGrid grid;
    std::string fill;
    float amount;
    // The box spans x 10..170, a column of the picture 40 pixels: what the
    // row at y 15 shows at the middles of the four columns.
    engine::Color32 first, second, third, fourth;
  };
  const engine::Color32 none = kBlack;
  const Case cases[] = {
      {"whole, as it is", false, {}, "none", 1, kRed, kGreen, kBlue, kWhite},
      {"whole, flipped", true, {}, "none", 1, kWhite, kBlue, kGreen, kRed},
      {"half filled from the left, as it is", false, {}, "horizontal", 0.5f, kRed, kGreen, none, none},
      {"half filled, flipped: the filled half mirrors too", true, {}, "horizontal", 0.5f, none, none, kGreen, kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& image = strip(10, 10, 160, 10);
    image.setFlipX(c.flip);
    image.setFillMethod(c.fill);
    image.setFillAmount(c.amount);
    draw();
    EXPECT_PRED2(similar, px(30, 15), c.first);
    EXPECT_PRED2(similar, px(70, 15), c.second);
    EXPECT_PRED2(similar, px(110, 15), c.third);
    EXPECT_PRED2(similar, px(150, 15), c.fourth);
    EXPECT_EQ(px(9, 15), kBlack) << "nothing left of the box";
    EXPECT_EQ(px(170, 15), kBlack) << "nothing right of the box";
    image.dispose();
  }
}

TEST_F(RenderFlipTest, NineSliceBordersChangeSidesWhenFlipped) {
  // Borders of one picture column: red on the left, white on the right,
  // each drawn one pixel wide whatever the box's width.
  for (bool flip : {false, true}) {
    SCOPED_TRACE(flip ? "flipped" : "as it is");
    auto& image = strip(10, 10, 160, 10);
    image.setGrid({1, 0, 1, 0});
    image.setFlipX(flip);
    draw();
    EXPECT_PRED2(similar, px(10, 15), flip ? kWhite : kRed);
    EXPECT_PRED2(similar, px(169, 15), flip ? kRed : kWhite);
    const engine::Color32 nearLeft = px(20, 15), nearRight = px(160, 15);
    // Inside, the middle columns stretch: green towards the red border, blue towards the white.
    EXPECT_GT(flip ? nearRight.g : nearLeft.g, 150) << nearLeft << " " << nearRight;
    EXPECT_GT(flip ? nearLeft.b : nearRight.b, 150) << nearLeft << " " << nearRight;
    image.dispose();
  }
}

TEST_F(RenderFlipTest, AFlippedImageInAScaledParentStaysInItsBox) {
  auto& holder = make(20, 40, 50, 20);
  holder.setScale(2, 2);
  auto& image = make<gui::UIImage>(5, 0, 40, 10, &holder);
  image.setUrl("strip");
  image.setFlipX(true);
  draw();
  // The box spans 30..110 on the stage, each column 20 pixels wide.
  EXPECT_PRED2(similar, px(40, 50), kWhite);
  EXPECT_PRED2(similar, px(60, 50), kBlue);
  EXPECT_PRED2(similar, px(80, 50), kGreen);
  EXPECT_PRED2(similar, px(100, 50), kRed);
  EXPECT_EQ(px(29, 50), kBlack);
  EXPECT_EQ(px(110, 50), kBlack);
}

}  // namespace
