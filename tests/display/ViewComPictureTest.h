#pragma once
// Picture tests of package ViewCom's items: the package and its bindings
// loaded, pictures written to $LOOKS_PICTURES when it is set, and the
// colour distance the probes compare by.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "RenderFixture.h"
#include "platform/gui/UIPackage.h"
#include "ui/ViewCom/ViewComBinder.h"

/// Euclidean distance of two colours' RGB channels.
inline float colorDistance(engine::Color32 a, engine::Color32 b) {
  const float dr = float(a.r) - b.r, dg = float(a.g) - b.g, db = float(a.b) - b.b;
  return std::sqrt(dr * dr + dg * dg + db * db);
}

class ViewComPictureTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    ASSERT_NE(gui::UIPackage::addPackage("UI/Fonts"), nullptr);
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
    if (const char* folder = std::getenv("LOOKS_PICTURES")) {
      m_pictures = folder;
      std::filesystem::create_directories(m_pictures);
    }
  }

  /// Writes the canvas as "{folder}/{name}.png" when pictures are asked for.
  void writePicture(const std::string& name) {
    if (m_pictures.empty()) return;
    std::string error;
    EXPECT_TRUE(canvas().writePNG(m_pictures + "/" + name + ".png", error)) << error;
  }

  /// A portrait stage of the design size on a canvas of its own, covered with the scene's colour.
  void openStage(engine::Color32 scene) {
    root().setContentScaleFactor(1080, 1920);
    openCanvas(1080, 1920);
    rect(0, 0, 1080, 1920, scene);
  }

  /// The colour drawn at a point of `o` given as fractions of its size.
  engine::Color32 at(const gui::UIObject& o, float fx, float fy) {
    const glm::vec2 p = o.localToGlobal({fx * o.width(), fy * o.height()});
    return px(static_cast<int>(p.x), static_cast<int>(p.y));
  }

  /// Pixels inside the object's box within `tolerance` of `color`.
  int inked(const gui::UIObject& o, engine::Color32 color, float tolerance = 60) {
    const glm::vec2 p0 = o.localToGlobal({0, 0}), p1 = o.localToGlobal({o.width(), o.height()});
    int n = 0;
    for (int y = int(p0.y); y < int(p1.y); ++y)
      for (int x = int(p0.x); x < int(p1.x); ++x) n += colorDistance(px(x, y), color) < tolerance;
    return n;
  }

  /// Two frames, then the stage drawn (without font errors) and written as `name`.
  void shoot(const std::string& name) {
    frames(2);
    draw();
    ASSERT_EQ(renderer().fontError(), "");
    writePicture(name);
  }

  std::string m_pictures;
};
