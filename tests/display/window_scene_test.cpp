// The 3D scene on screen: a window on SDL's dummy driver (with an
// off-screen OpenGL context, since the dummy driver has none) shows a box
// the camera sees where the UI is transparent, the UI over it;
// the screenshot recorder's pictures and screen reads hold the same. The
// box is checked by its colour's dominant channel, since it is lit.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "ScreenshotRecorder.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/Renderer.h"
#include "platform/gui/FrameReader.h"
#include "platform/render/CanvasFrameReader.h"
#include "platform/window/GameWindow.h"

namespace {

using engine::Color32;

// The 1080 x 1920 stage at half size in a 540 x 1200 window: bars of 120
// pixels above and below.
constexpr int kWinW = 540, kWinH = 1200, kBar = 120;

// The camera 10 units before the origin sees a 4-unit box there as a
// square of about 830 stage points around the stage's middle (540, 960).
// The UI covers the stage's left half over the box's middle with green.
constexpr engine::Color kSky{0.0f, 0.0f, 1.0f, 1.0f};
const Color32 kUiGreen{0, 200, 0, 255};

bool isSky(Color32 c) { return c.r < 30 && c.g < 30 && c.b > 220; }
bool isBox(Color32 c) { return c.r > 60 && c.r > c.g + 40 && c.r > c.b + 40; }

std::string describe(Color32 c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
         std::to_string(c.a) + ")";
}

class SceneOnScreenTest : public RenderTest {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    RenderTest::SetUp();
    root().setContentScaleFactor(1080, 1920);
    if (const char* folder = std::getenv("LOOKS_PICTURES")) {
      m_pictures = folder;
      std::filesystem::create_directories(m_pictures);
    }
    engine::SceneObject& eye = eng().createObject("Main Camera");
    eye.setTag("MainCamera");
    eye.transform().setPosition({0.0f, 0.0f, -10.0f});
    auto& camera = eye.addComponent<engine::Camera>();
    camera.setClearFlags(engine::CameraClearFlags::SolidColor);
    camera.setBackgroundColor(kSky);
    auto& box = eng().createObject("Box").addComponent<engine::MeshRenderer>();
    box.setLocalBounds(engine::Bounds({0.0f, 0.0f, 0.0f}, {4.0f, 4.0f, 4.0f}));
    box.material()->color = {1.0f, 0.0f, 0.0f, 1.0f};

    make(0, 0, 1080, 1920);                    // a full-stage window with no look of its own
    rect(0, 860, 540, 200, kUiGreen);          // opaque UI over the box's left half
  }
  void TearDown() override {
    m_window.reset();   // before the engine, as in the app
    RenderTest::TearDown();
  }

  window::GameWindow& openWindow() {
    window::WindowOptions options;
    options.width = kWinW;
    options.height = kWinH;
    options.needDisplay = false;
    window::WindowError error;
    m_window = window::GameWindow::open(options, error);
    EXPECT_TRUE(m_window) << error.message;
    return *m_window;
  }

  /// The window's pixels as shown, rows bottom first.
  std::shared_ptr<engine::Texture> windowPixels() {
    auto t = engine::Texture::create(kWinW, kWinH);
    std::vector<std::uint8_t> top(static_cast<std::size_t>(kWinW) * kWinH * 4);
    EXPECT_EQ(SDL_RenderReadPixels(m_window->sdlRenderer(), nullptr, SDL_PIXELFORMAT_RGBA32, top.data(), kWinW * 4), 0)
        << SDL_GetError();
    for (int y = 0; y < kWinH; ++y)
      std::copy_n(top.begin() + static_cast<std::ptrdiff_t>(y) * kWinW * 4, kWinW * 4,
                  t->pixels.begin() + static_cast<std::ptrdiff_t>(kWinH - 1 - y) * kWinW * 4);
    return t;
  }

  void writePicture(const engine::Texture& picture, const std::string& name) {
    if (m_pictures.empty()) return;
    std::vector<std::uint8_t> png = engine::ImageCodec::encodePNG(picture);
    std::ofstream(m_pictures + "/" + name + ".png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }

  /// Checks the stage as `picture` (rows bottom first) shows it, `scale` pixels per stage point, the stage `top` pixels down.
  static void expectSceneUnderUi(const engine::Texture& picture, float scale, int top) {
    auto at = [&](float x, float y) {
      return picture.getPixel(static_cast<int>(x * scale), picture.height - 1 - (top + static_cast<int>(y * scale)));
    };
    EXPECT_TRUE(isBox(at(700, 960))) << "the box, where the UI is transparent: " << describe(at(700, 960));
    EXPECT_TRUE(isBox(at(540, 700))) << describe(at(540, 700));
    EXPECT_EQ(at(300, 960), kUiGreen) << "the UI over the box";
    EXPECT_TRUE(isSky(at(540, 150))) << "the camera's background: " << describe(at(540, 150));
    EXPECT_TRUE(isSky(at(1000, 1800))) << describe(at(1000, 1800));
  }

  std::unique_ptr<window::GameWindow> m_window;
  std::string m_pictures;
};

TEST_F(SceneOnScreenTest, TheWindowShowsTheSceneUnderTheUiAndBarsBesideIt) {
  window::GameWindow& win = openWindow();
  ASSERT_TRUE(m_window);
  ASSERT_TRUE(win.drawsScenes()) << "no OpenGL context off screen";
  EXPECT_TRUE(log.containsPart("[Window] 3D scenes drawn with OpenGL"));
  frames(1);
  win.present();
  auto shown = windowPixels();
  writePicture(*shown, "window-scene");
  expectSceneUnderUi(*shown, 0.5f, kBar);
  EXPECT_EQ(shown->getPixel(270, kWinH - 1 - kBar / 2), RenderTest::kBlack) << "the bar above the stage";

  // The box moves out of view: the next frame shows the sky where it was.
  eng().find("Box")->transform().setPosition({50.0f, 0.0f, 0.0f});
  frames(1);
  win.present();
  auto moved = windowPixels();
  const Color32 was = moved->getPixel(350, kWinH - 1 - (kBar + 480));
  EXPECT_TRUE(isSky(was)) << describe(was);
}

TEST_F(SceneOnScreenTest, ScreenReadsWhileTheWindowLivesHoldTheScene) {
  openWindow();
  ASSERT_TRUE(m_window && m_window->drawsScenes());
  auto reader = render::CanvasFrameReader::install();
  auto shot = gui::FrameReader::current()->readScreen(0, 0, 1080, 1920, engine::TextureFormat::RGBA32);
  ASSERT_TRUE(shot) << reader->error();
  expectSceneUnderUi(*shot, 1.0f, 0);

  // Once the window is gone, nothing draws the scene: the UI alone.
  m_window.reset();
  shot = gui::FrameReader::current()->readScreen(0, 0, 1080, 1920, engine::TextureFormat::RGBA32);
  ASSERT_TRUE(shot) << reader->error();
  EXPECT_EQ(shot->getPixel(700, 1919 - 960), RenderTest::kBlack);
  render::CanvasFrameReader::uninstall(reader);
}

TEST_F(SceneOnScreenTest, TheScreenshotRecordersPicturesHoldTheScene) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("window-scene-shots-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::string error;
  auto recorder = ScreenshotRecorder::create(folder.string(), error);
  ASSERT_TRUE(recorder) << error;
  EXPECT_TRUE(log.containsPart("[Screenshot] 3D scenes drawn with OpenGL"));
  frames(1);
  recorder->lastFrame(1);
  ASSERT_EQ(recorder->written(), 1);
  recorder.reset();

  const std::filesystem::path file = folder / "0001-none.png";
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in) << file;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  engine::Texture picture;
  ASSERT_TRUE(engine::ImageCodec::decode(bytes, picture, &error)) << error;
  ASSERT_EQ(picture.width, 1080);
  ASSERT_EQ(picture.height, 1920);
  writePicture(picture, "recorder-scene");
  expectSceneUnderUi(picture, 1.0f, 0);
  std::filesystem::remove_all(folder);
}

}  // namespace
