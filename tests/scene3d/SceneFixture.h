#pragma once
// Fixture for pictures of the 3D scene: an engine with a small screen, one
// off-screen GL context for the whole binary, a scene renderer per test,
// pixel probes on its picture and pictures written to $LOOKS_PICTURES.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Camera.h"
#include "platform/engine/Color32.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/Material.h"
#include "platform/engine/RenderSettings.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Texture.h"
#include "platform/render3d/GLContext.h"
#include "platform/render3d/SceneRenderer.h"
#include "support/EngineTest.h"

#include <fstream>

class SceneTest : public EngineTest {
 protected:
  static constexpr int kWidth = 160;
  static constexpr int kHeight = 120;

  static void SetUpTestSuite() {
    if (!context()) context() = render3d::GLContext::createOffscreen(contextError());
  }
  static void TearDownTestSuite() {}

  void SetUp() override {
    EngineTest::SetUp();
    if (!context()) GTEST_SKIP() << "no off-screen OpenGL context: " << contextError();
    eng().screen().setSize(kWidth, kHeight);
    m_renderer = std::make_unique<render3d::SceneRenderer>(*context());
  }
  void TearDown() override {
    m_renderer.reset();
    EngineTest::TearDown();
  }

  render3d::SceneRenderer& renderer() { return *m_renderer; }
  void destroyRenderer() { m_renderer.reset(); }

  /// A camera at `position` looking along +Z (turned by `rotation`), clearing to `background`.
  engine::Camera& camera(glm::vec3 position = glm::vec3(0.0f), engine::Color background = {0, 0, 0, 1},
                         const char* name = "Camera") {
    auto& object = eng().createObject(name);
    object.transform().setPosition(position);
    auto& cam = object.addComponent<engine::Camera>();
    cam.setClearFlags(engine::CameraClearFlags::SolidColor);
    cam.setBackgroundColor(background);
    return cam;
  }

  /// A box renderer of `size` at `position`, with a material of `shader` and `color`.
  engine::MeshRenderer& box(glm::vec3 position, glm::vec4 color, const std::string& shader = "Standard",
                            glm::vec3 size = glm::vec3(1.0f), const char* name = "Box") {
    auto& object = eng().createObject(name);
    object.transform().setPosition(position);
    auto& r = object.addComponent<engine::MeshRenderer>();
    r.setLocalBounds(engine::Bounds(glm::vec3(0.0f), size));
    auto material = std::make_shared<engine::Material>(shader);
    material->color = color;
    r.materials().push_back(material);
    return r;
  }

  /// Draws the screen; the test fails on a GL error.
  void render() { ASSERT_TRUE(renderer().renderScreen(kWidth, kHeight)) << renderer().error(); }

  /// The picture's pixel at column x, row y from the bottom (screen points' frame).
  engine::Color32 pixel(int x, int y) const { return pixelOf(*m_renderer->screenPicture(), x, y); }
  engine::Color32 pixel(glm::vec2 screen) const {
    return pixel(static_cast<int>(std::floor(screen.x)), static_cast<int>(std::floor(screen.y)));
  }
  static engine::Color32 pixelOf(const engine::Texture& picture, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                           static_cast<std::size_t>(x)) * 4;
    return {picture.pixels[i], picture.pixels[i + 1], picture.pixels[i + 2], picture.pixels[i + 3]};
  }

  /// Writes the last picture as "{folder}/{name}.png" when pictures are asked for.
  void writePicture(const std::string& name) const {
    const char* folder = std::getenv("LOOKS_PICTURES");
    if (!folder || !m_renderer->screenPicture()) return;
    std::filesystem::create_directories(folder);
    const auto bytes = engine::ImageCodec::encodePNG(*m_renderer->screenPicture());
    std::ofstream(std::string(folder) + "/" + name + ".png", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  static std::unique_ptr<render3d::GLContext>& context() {
    static std::unique_ptr<render3d::GLContext> shared;
    return shared;
  }
  static std::string& contextError() {
    static std::string error;
    return error;
  }
  std::unique_ptr<render3d::SceneRenderer> m_renderer;
};

/// A colour as bytes, rounded as the card stores them.
inline engine::Color32 bytesOf(glm::vec4 c) {
  auto b = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

/// Whether two colours' channels differ by at most `tolerance`.
inline bool near(engine::Color32 a, engine::Color32 b, int tolerance = 3) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
         std::abs(a.a - b.a) <= tolerance;
}

namespace engine {
/// Colours in failure messages, as (r, g, b, a) bytes.
inline std::ostream& operator<<(std::ostream& out, const Color32& c) {
  return out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace engine
