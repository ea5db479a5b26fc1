// How a loader's picture sits in its box: each fill mode sizes it, the two
// alignments place it, and nothing of it shows outside the box, also when
// the loader is turned. The picture is four quadrants of different colours
// wider than it is high, so a picture drawn mirrored, squeezed, misplaced or
// spilling over its box shows up as wrong colours somewhere in the region
// around the box.
//
// LOOKS_PICTURES=<folder> writes the drawing as loader_fill.png.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "platform/gui/UILoader.h"
#include "platform/render/Painter.h"

namespace {

using Color = engine::Color32;
using gui::HAlign;
using gui::LoaderFill;
using gui::VAlign;

class RenderLoaderFillTest : public RenderTest {
 protected:
  static constexpr int kPicW = 20, kPicH = 10;
  static constexpr float kBoxW = 60, kBoxH = 40;

  /// Red top left, blue top right, green bottom left, white bottom right; drawn without smoothing.
  static std::shared_ptr<engine::Texture> quadrants() {
    auto t = engine::Texture::create(kPicW, kPicH);
    std::vector<Color> pixels;
    for (int row = 0; row < kPicH; ++row)   // rows bottom first
      for (int col = 0; col < kPicW; ++col) {
        const bool top = row >= kPicH / 2, left = col < kPicW / 2;
        pixels.push_back(top ? (left ? kRed : kBlue) : (left ? kGreen : kWhite));
      }
    t->setPixels32(pixels);
    t->filterMode = engine::FilterMode::Point;
    t->apply();
    return t;
  }
};

struct Case {
  const char* what;
  LoaderFill fill;
  HAlign align;
  VAlign verticalAlign;
  float rotation;
  render::Box picture;   // where the whole picture lies in the loader's local space (before cutting to the box)
  // Units around the lines between the quadrants that may go either way: SDL's software triangles, which draw
  // turned pictures, sample up to half a texel off; blits are exact.
  float slack = 1;
};

TEST_F(RenderLoaderFillTest, FillModesSizeAlignmentsPlaceAndTheBoxCutsThePicture) {
  const Case cases[] = {
      {"own size, left top", LoaderFill::None, HAlign::Left, VAlign::Top, 0, {0, 0, 20, 10}},
      {"own size, right bottom", LoaderFill::None, HAlign::Right, VAlign::Bottom, 0, {40, 30, 20, 10}},
      {"fits (x3), centre middle", LoaderFill::Scale, HAlign::Center, VAlign::Middle, 0, {0, 5, 60, 30}},
      {"the box's height (x4), centre", LoaderFill::ScaleMatchHeight, HAlign::Center, VAlign::Top, 0,
       {-10, 0, 80, 40}},
      {"the box's width (x3), bottom", LoaderFill::ScaleMatchWidth, HAlign::Left, VAlign::Bottom, 0,
       {0, 10, 60, 30}},
      {"stretched, alignment unused", LoaderFill::ScaleFree, HAlign::Right, VAlign::Bottom, 0, {0, 0, 60, 40}},
      {"covers (x4), right", LoaderFill::ScaleNoBorder, HAlign::Right, VAlign::Middle, 0, {-20, 0, 80, 40}},
      {"covers (x4), turned a quarter", LoaderFill::ScaleNoBorder, HAlign::Left, VAlign::Top, 90, {0, 0, 80, 40}, 3},
  };
  auto picture = gui::Texture::of(quadrants());
  std::vector<gui::UILoader*> loaders;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    // Two columns, four rows, far enough apart that what spills past one box never reaches the next one's region.
    auto& loader = make<gui::UILoader>(20.0f + 100.0f * static_cast<float>(i % 2), 20.0f + 70.0f * static_cast<float>(i / 2),
                                       kBoxW, kBoxH);
    loader.setTexture(picture);
    loader.setFill(c.fill);
    loader.setAlign(c.align);
    loader.setVerticalAlign(c.verticalAlign);
    if (c.rotation != 0) {
      loader.setPivot(0.5f, 0.5f);
      loader.setRotation(c.rotation);
    }
    loaders.push_back(&loader);
  }
  draw();
  if (const char* folder = std::getenv("LOOKS_PICTURES")) {
    std::string error;
    EXPECT_TRUE(canvas().writePNG(std::string(folder) + "/loader_fill.png", error)) << error;
  }

  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    const gui::UILoader& loader = *loaders[i];
    const render::Box& p = c.picture;
    // Pixels whose centre lies this close to an edge of the box, the picture or its quadrants may go either way.
    auto nearEdge = [](float v, std::initializer_list<float> edges, float slack = 1) {
      for (float e : edges)
        if (std::abs(v - e) < slack) return true;
      return false;
    };
    int wrong = 0, checked = 0;
    const int x0 = 5 + 100 * static_cast<int>(i % 2), y0 = 5 + 70 * static_cast<int>(i / 2);
    for (int y = y0; y < y0 + 70; ++y)
      for (int x = x0; x < x0 + 90; ++x) {
        const glm::vec2 local = loader.globalToLocal({x + 0.5f, y + 0.5f});
        if (nearEdge(local.x, {0, kBoxW, p.x, p.x + p.w}) || nearEdge(local.y, {0, kBoxH, p.y, p.y + p.h}) ||
            nearEdge(local.x, {p.x + p.w / 2}, c.slack) || nearEdge(local.y, {p.y + p.h / 2}, c.slack))
          continue;
        const bool inBox = local.x > 0 && local.x < kBoxW && local.y > 0 && local.y < kBoxH;
        const bool onPicture = local.x > p.x && local.x < p.x + p.w && local.y > p.y && local.y < p.y + p.h;
        Color expected = kBlack;
        if (inBox && onPicture) {
          const bool left = local.x < p.x + p.w / 2, top = local.y < p.y + p.h / 2;
          expected = top ? (left ? kRed : kBlue) : (left ? kGreen : kWhite);
        }
        ++checked;
        if (!(px(x, y) == expected) && ++wrong <= 3)
          ADD_FAILURE() << "at " << x << "," << y << " (local " << local.x << "," << local.y << "): " << px(x, y)
                        << ", expected " << expected;
      }
    EXPECT_EQ(wrong, 0) << "of " << checked;
  }
}

TEST_F(RenderLoaderFillTest, ANineSliceGridStretchesOverTheFittedPictureNotTheBox) {
  // A 20 x 10 picture with 5-pixel borders fitted (x3, 60 x 30) to the middle of a 60 x 40 box: the grid's
  // corners keep their size inside the fitted picture, and the 5 units above and below it stay empty.
  auto& loader = make<gui::UILoader>(20, 20, kBoxW, kBoxH);
  loader.setTexture(gui::Texture::of(quadrants()));
  loader.setFill(LoaderFill::Scale);
  loader.setAlign(HAlign::Center);
  loader.setVerticalAlign(VAlign::Middle);
  loader.setGrid({5, 5, 5, 5});
  draw();
  EXPECT_EQ(px(22, 27), kRed);     // the top-left corner: 5 x 5 from (20, 25)
  EXPECT_EQ(px(77, 27), kBlue);
  EXPECT_EQ(px(22, 52), kGreen);   // the bottom-left corner: 5 x 5 up from (20, 55)
  EXPECT_EQ(px(77, 52), kWhite);
  EXPECT_EQ(px(50, 22), kBlack);   // above the fitted picture, inside the box
  EXPECT_EQ(px(50, 57), kBlack);
}

TEST(LoaderFillWords, PackageWordsNameTheFillModes) {
  const std::pair<const char*, std::optional<LoaderFill>> cases[] = {
      {"none", LoaderFill::None},
      {"scale", LoaderFill::Scale},
      {"scale-match-height", LoaderFill::ScaleMatchHeight},
      {"scale-match-width", LoaderFill::ScaleMatchWidth},
      {"scale-free", LoaderFill::ScaleFree},
      {"scale-no-border", LoaderFill::ScaleNoBorder},
      {"Scale", std::nullopt},
      {"scaleFree", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [word, fill] : cases) EXPECT_EQ(gui::parseLoaderFill(word), fill) << word;
}

}  // namespace
