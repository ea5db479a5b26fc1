#pragma once
// Fixture for picture tests of the UI renderer: an engine with the UI
// runtime, a stage of kStageW x kStageH points drawn into a software
// canvas (one pixel per point unless a test opens another size), and small
// helpers to build trees in code and read pixels back.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "platform/engine/Color32.h"
#include "platform/engine/Texture.h"
#include "platform/gui/UIComponent.h"
#include "platform/gui/UIElements.h"
#include "platform/gui/UIRoot.h"
#include "platform/gui/UIRuntime.h"
#include "platform/render/OffscreenCanvas.h"
#include "platform/render/UIRenderer.h"
#include "support/EngineTest.h"
#include "support/UITree.h"

class RenderTest : public EngineTest {
 public:
  static constexpr int kStageW = 200, kStageH = 300;
  static constexpr engine::Color32 kBlack{0, 0, 0, 255};
  static constexpr engine::Color32 kRed{255, 0, 0, 255};
  static constexpr engine::Color32 kGreen{0, 255, 0, 255};
  static constexpr engine::Color32 kBlue{0, 0, 255, 255};
  static constexpr engine::Color32 kWhite{255, 255, 255, 255};

  void SetUp() override {
    EngineTest::SetUp();
    root().setContentScaleFactor(kStageW, kStageH);
    openCanvas(kStageW, kStageH);
  }
  void TearDown() override {
    m_renderer.reset();
    m_canvas.reset();
    EngineTest::TearDown();
  }

  void openCanvas(int width, int height) {
    m_renderer.reset();
    std::string error;
    m_canvas = render::OffscreenCanvas::create(width, height, error);
    ASSERT_TRUE(m_canvas) << error;
    m_renderer = std::make_unique<render::UIRenderer>(m_canvas->renderer());
  }

  gui::UIRoot& root() { return gui::UIRoot::inst(); }
  render::OffscreenCanvas& canvas() { return *m_canvas; }
  render::UIRenderer& renderer() { return *m_renderer; }
  void draw() { m_renderer->draw(root()); }
  engine::Color32 px(int x, int y) { return m_canvas->pixel(x, y); }

  template <class T = gui::UIComponent>
  T& make(float x, float y, float w, float h, gui::UIComponent* parent = nullptr) {
    return addUIObject<T>(x, y, w, h, parent);
  }
  gui::UIGraph& rect(float x, float y, float w, float h, engine::Color32 fill, gui::UIComponent* parent = nullptr) {
    auto& g = make<gui::UIGraph>(x, y, w, h, parent);
    gui::ShapeLook look;
    look.shape = gui::ShapeKind::Rect;
    look.fillColor = fill;
    g.setShape(look);
    return g;
  }

  /// A picture of one colour, or of colours given per pixel (rows from the top) when `colors` is set.
  static std::shared_ptr<engine::Texture> picture(int w, int h, engine::Color32 color) {
    auto t = engine::Texture::create(w, h);
    t->setPixels32(std::vector<engine::Color32>(static_cast<std::size_t>(w * h), color));
    t->apply();
    return t;
  }

  /// Pixels of the rectangle that are not the clear colour.
  int inked(int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (!(px(x, y) == kBlack)) ++n;
    return n;
  }

 private:
  std::unique_ptr<render::OffscreenCanvas> m_canvas;
  std::unique_ptr<render::UIRenderer> m_renderer;
};

namespace engine {
// Printed in failures as (r,g,b,a); found by argument lookup in the colour's namespace.
inline std::ostream& operator<<(std::ostream& os, const Color32& c) {
  return os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
}  // namespace engine
