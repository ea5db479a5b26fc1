// Drawing the UI tree into a software canvas: where boxes land (stage,
// letterbox, transforms agreeing with hit tests), what reaches the picture
// (visibility, alpha, grey, clipping, scrolled rows) and the canvas's own
// captures.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <fstream>
#include <iterator>

#include "platform/engine/ImageCodec.h"
#include "platform/gui/UIButton.h"
#include "platform/gui/UIList.h"
#include "platform/gui/UILoader.h"
#include "platform/gui/UIProgressBar.h"
#include "platform/gui/UIPackage.h"
#include "RenderFixture.h"
#include "support/TempFolder.h"

namespace {

using glm::vec2;

TEST_F(RenderTest, BoxesLandAtTheirStagePointsOverTheClearColour) {
  rect(20, 30, 40, 50, kRed);
  draw();
  EXPECT_EQ(px(40, 55), kRed);
  EXPECT_EQ(px(20, 30), kRed);      // first pixel inside
  EXPECT_EQ(px(59, 79), kRed);      // last pixel inside
  EXPECT_EQ(px(60, 55), kBlack);
  EXPECT_EQ(px(40, 80), kBlack);
  EXPECT_EQ(px(19, 55), kBlack);
}

TEST_F(RenderTest, ButtonFromAPackageHoldsItsFillColourAtItsCentre) {
  ASSERT_TRUE(gui::UIPackage::addPackageFromJson(nlohmann::json::parse(R"({
    "package": "RenderButtons", "id": "rb01", "items": [
      {"id": "b0", "name": "Big", "kind": "button", "size": [120, 60], "title": "开始",
       "color": "#FFFFFF", "fontSize": 20, "children": [
        {"name": "bg", "kind": "graph", "size": [120, 60], "shape": "roundrect", "corner": 10, "fillColor": "#3366CC"}]},
      {"id": "s0", "name": "Screen", "size": [200, 300], "children": [
        {"name": "go", "src": "Big", "xy": [40, 200]}]}]})"),
                                                 "RenderButtons"));
  gui::UIObject* screen = gui::UIPackage::createObject("RenderButtons", "Screen");
  ASSERT_TRUE(screen);
  root().addChild(*screen);
  draw();
  const engine::Color32 fill{0x33, 0x66, 0xCC, 255};
  EXPECT_EQ(px(45, 230), fill);      // left of the title, in the middle row
  EXPECT_EQ(px(155, 205), fill);
  EXPECT_EQ(px(40, 200), kBlack);    // the rounded corner
  EXPECT_EQ(px(100, 199), kBlack);   // above the button
  int white = 0;   // the title lies over the fill
  for (int y = 200; y < 260; ++y)
    for (int x = 40; x < 160; ++x) white += px(x, y) == kWhite;
  EXPECT_GT(white, 10);
}

TEST_F(RenderTest, LaterChildrenDrawOverEarlierOnes) {
  rect(0, 0, 100, 100, kRed);
  auto& holder = make(50, 0, 100, 100);
  rect(0, 0, 50, 50, kGreen, &holder);
  rect(25, 25, 50, 50, kBlue, &holder);
  draw();
  EXPECT_EQ(px(10, 10), kRed);
  EXPECT_EQ(px(60, 10), kGreen);
  EXPECT_EQ(px(90, 40), kBlue);   // the later sibling covers the earlier one
}

TEST_F(RenderTest, NothingIsDrawnOutsideTheStage) {
  // A 200 x 300 stage in a 600 x 300 picture: bars of 200 pixels left and right.
  openCanvas(600, 300);
  rect(-100, -100, 400, 500, kRed);
  draw();
  EXPECT_EQ(px(300, 150), kRed);
  EXPECT_EQ(px(200, 0), kRed);
  EXPECT_EQ(px(399, 299), kRed);
  EXPECT_EQ(px(199, 150), kBlack);
  EXPECT_EQ(px(400, 150), kBlack);
  EXPECT_EQ(inked(0, 0, 200, 300), 0);
  EXPECT_EQ(inked(400, 0, 600, 300), 0);
}

TEST_F(RenderTest, StageIsScaledIntoTheViewport) {
  openCanvas(400, 600);   // two pixels per point
  rect(10, 10, 20, 20, kRed);
  draw();
  EXPECT_EQ(px(20, 20), kRed);
  EXPECT_EQ(px(59, 59), kRed);
  EXPECT_EQ(px(60, 60), kBlack);
  EXPECT_EQ(px(19, 19), kBlack);
}

TEST_F(RenderTest, InvisibleAndTransparentObjectsDrawNothing) {
  struct Case {
    const char* what;
    float parentAlpha, childAlpha;
    bool parentVisible;
  } cases[] = {
      {"alpha 0 on the object", 1, 0, true},
      {"alpha 0 on its parent", 0, 1, true},
      {"an invisible parent", 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& parent = make(0, 0, 100, 100);
    parent.setAlpha(c.parentAlpha);
    parent.setVisible(c.parentVisible);
    rect(10, 10, 50, 50, kWhite, &parent).setAlpha(c.childAlpha);
    draw();
    EXPECT_EQ(inked(0, 0, 100, 100), 0);
    parent.dispose();
  }
}

TEST_F(RenderTest, AlphaMultipliesDownTheTree) {
  auto& parent = make(0, 0, 100, 100);
  parent.setAlpha(0.5f);
  rect(0, 0, 50, 50, kWhite, &parent).setAlpha(0.5f);
  draw();
  engine::Color32 c = px(25, 25);
  EXPECT_NEAR(c.r, 64, 2);   // a quarter of white over black
  EXPECT_EQ(c.r, c.g);
}

TEST_F(RenderTest, GrayedObjectsDrawGrey) {
  auto& holder = make(0, 0, 200, 100);
  rect(0, 0, 50, 50, kRed, &holder);
  auto& image = make<gui::UILoader>(60, 0, 50, 50, &holder);
  image.setTexture(gui::Texture::of(picture(4, 4, {0, 200, 0, 255})));
  rect(120, 0, 50, 50, kBlue);   // not under the grayed holder
  holder.setGrayed(true);
  draw();
  for (vec2 p : {vec2{25, 25}, vec2{85, 25}}) {
    engine::Color32 c = px(static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_EQ(c.r, c.g) << c;
    EXPECT_EQ(c.g, c.b) << c;
    EXPECT_GT(c.r, 20) << c;   // grey, not black: the colour's brightness stays
  }
  EXPECT_EQ(px(145, 25), kBlue);
}

TEST_F(RenderTest, HiddenOverflowClipsChildrenToTheBoxAndNests) {
  auto& outer = make(20, 20, 100, 100);
  outer.setOverflow(gui::Overflow::Hidden);
  rect(-20, -20, 200, 30, kRed, &outer);             // sticks out above and right
  auto& inner = make(50, 50, 100, 100, &outer);      // half outside the outer box
  inner.setOverflow(gui::Overflow::Hidden);
  rect(-60, 0, 200, 200, kGreen, &inner);
  draw();
  EXPECT_EQ(px(30, 25), kRed);
  EXPECT_EQ(px(30, 15), kBlack);     // above the outer box
  EXPECT_EQ(px(125, 25), kBlack);    // right of it
  EXPECT_EQ(px(100, 100), kGreen);
  EXPECT_EQ(px(60, 100), kBlack);    // left of the inner box
  EXPECT_EQ(px(130, 130), kBlack);   // inside the inner box but outside the outer one
  // Visible overflow shows what sticks out.
  outer.setOverflow(gui::Overflow::Visible);
  inner.setOverflow(gui::Overflow::Visible);
  draw();
  EXPECT_EQ(px(30, 15), kRed);
  EXPECT_EQ(px(130, 130), kGreen);
}

TEST_F(RenderTest, ScrolledOutListRowIsNotDrawn) {
  auto* pkg = gui::UIPackage::addPackageFromJson(nlohmann::json::parse(R"({
    "package": "RenderList", "id": "rl01", "items": [
      {"id": "r0", "name": "Row", "size": [100, 40], "children": [
        {"name": "fill", "kind": "graph", "size": [100, 38], "shape": "rect", "fillColor": "#FF0000"}]}
    ]})"), "RenderList");
  ASSERT_TRUE(pkg);
  auto& list = make<gui::UIList>(50, 100, 100, 120);
  list.setDefaultItem("ui://rl01r0");
  list.setOverflow(gui::Overflow::Scroll);
  list.setNumItems(6);
  list.setScrollPosition({0, 60});   // row 0 lies 60..20 points above the list's top
  draw();
  ASSERT_EQ(list.scrollPosition().y, 60);
  // Where row 0 would be drawn without clipping: above the list, neither drawn nor hit.
  EXPECT_EQ(inked(50, 40, 150, 100), 0);
  EXPECT_EQ(root().hitTest({100, 70}), nullptr);
  // Row 1 starts 20 points above the top: only its lower end shows, from the list's top edge.
  EXPECT_EQ(px(100, 100), kRed);
  EXPECT_EQ(px(100, 99), kBlack);
  EXPECT_EQ(px(100, 219), kRed);
  EXPECT_EQ(px(100, 220), kBlack);   // below the list: row 4 is cut off
}

TEST_F(RenderTest, TurnedScaledPivotedButtonIsDrawnWhereItIsHit) {
  auto& button = make<gui::UIButton>(100, 150, 60, 30);
  button.setPivot(0.5f, 0.5f, true);
  button.setRotation(30);
  button.setScale(1.5f, 1.2f);
  auto& parent = make(-10, 20, 200, 300);   // the button sits in a moved, scrolled parent
  parent.setOverflow(gui::Overflow::Scroll);
  parent.setSize(150, 200);
  parent.addChild(button);
  rect(0, 0, 60, 30, kGreen, &button).setTouchable(false);
  make<gui::UIGraph>(0, 0, 10, 400, &parent);   // shapeless: only makes the content tall enough to scroll
  parent.setScrollPosition({0, 10});
  ASSERT_EQ(parent.scrollPosition().y, 10);
  draw();
  int hits = 0, checked = 0;
  for (int y = 0; y < kStageH; y += 3)
    for (int x = 0; x < kStageW; x += 3) {
      vec2 p{x + 0.5f, y + 0.5f};
      vec2 local = button.globalToLocal(p);
      // Points within a pixel of the edge may go either way.
      float edge = std::min({std::abs(local.x), std::abs(local.y), std::abs(local.x - 60), std::abs(local.y - 30)});
      if (edge < 1.5f) continue;
      bool hit = root().hitTest(p) == &button;
      bool drawn = px(x, y) == kGreen;
      EXPECT_EQ(hit, drawn) << "at " << x << "," << y;
      hits += hit;
      ++checked;
    }
  EXPECT_GT(hits, 100);
  EXPECT_GT(checked, hits + 100);
}

TEST_F(RenderTest, DegenerateTransformsDrawNothingOrFillTheStageWithoutFault) {
  struct Case {
    const char* what;
    float scale, rotation, x;
    std::optional<bool> fills;   // whether the stage's middle ends up red; unset: only drawn without fault
  } cases[] = {
      {"scaled to zero", 0, 0, 0, false},
      {"scaled far beyond the stage", 1e6f, 0, 0, true},
      {"turned and scaled far beyond the stage", 1e6f, 33, 0, true},
      {"scaled beyond what floats place to a pixel", 1e20f, 33, 0, std::nullopt},
      {"at a position that is not a number", 1, 0, std::nanf(""), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& ellipse = make<gui::UIGraph>(c.x, 0, 10, 10);
    gui::ShapeLook look;
    look.shape = gui::ShapeKind::Ellipse;
    look.fillColor = kRed;
    look.lineColor = kRed;
    look.lineSize = 1;
    ellipse.setShape(look);
    ellipse.setPivot(0.5f, 0.5f);
    ellipse.setScale(c.scale, c.scale);
    ellipse.setRotation(c.rotation);
    auto& box = rect(c.x, 0, 10, 10, kRed);
    auto& image = make<gui::UILoader>(c.x, 0, 10, 10);
    image.setTexture(gui::Texture::of(picture(2, 2, kRed)));
    for (gui::UIObject* o : {static_cast<gui::UIObject*>(&box), static_cast<gui::UIObject*>(&image)}) {
      o->setPivot(0.5f, 0.5f);
      o->setScale(c.scale, c.scale);
      o->setRotation(c.rotation);
    }
    // Each alone, then all three.
    for (int shown = 0; shown < 4; ++shown) {
      ellipse.setVisible(shown == 0 || shown == 3);
      box.setVisible(shown == 1 || shown == 3);
      image.setVisible(shown == 2 || shown == 3);
      draw();
      if (!c.fills) continue;
      EXPECT_EQ(px(kStageW / 2, kStageH / 2) == kRed, *c.fills) << shown;
      if (!*c.fills) {
        EXPECT_EQ(inked(0, 0, kStageW, kStageH), 0);
      }
    }
    ellipse.dispose();
    box.dispose();
    image.dispose();
  }
}

TEST_F(RenderTest, DrawingChangesNoObject) {
  auto& bar = make<gui::UIProgressBar>(0, 0, 100, 20);
  auto& fill = rect(0, 0, 100, 20, kGreen, &bar);
  fill.setName("bar");
  bar.setValue(25);
  draw();
  EXPECT_EQ(fill.width(), 100);
  EXPECT_EQ(bar.numChildren(), 1);
}

TEST_F(RenderTest, CaptureKeepsRowsBottomFirstAndPNGReadsBack) {
  rect(0, 0, 10, 10, kRed);
  draw();
  auto shot = canvas().capture();
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width, kStageW);
  EXPECT_EQ(shot->height, kStageH);
  EXPECT_EQ(shot->getPixel(0, kStageH - 1), kRed);   // the top row is the last
  EXPECT_EQ(shot->getPixel(0, 0), kBlack);
  TempFolder dir;
  std::string error;
  ASSERT_TRUE(canvas().writePNG(dir / "shot.png", error)) << error;
  std::ifstream in(dir / "shot.png", std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  engine::Texture back;
  ASSERT_TRUE(engine::ImageCodec::decode(bytes, back, &error)) << error;
  EXPECT_EQ(back.getPixel(5, kStageH - 6), kRed);
  EXPECT_FALSE(canvas().writePNG(dir / "missing/folder/shot.png", error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
