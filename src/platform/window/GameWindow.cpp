/*
 * Opens the game's SDL window and runs its side of each frame. open() builds video, window,
 * renderer, UI renderer and the optional 3D scene in that order, and the destructor takes down
 * whatever was built in reverse. pump() feeds queued events to the router, then matches the
 * window's shape and SDL's text input to what the game now wants. present() draws with the same
 * viewport that pump() uses to place the pointer, so touches land on what is shown.
 */
#include "platform/window/GameWindow.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/gui/UIRoot.h"
#include "platform/render/UIRenderer.h"
#include "platform/window/ScreenScene.h"
#include "platform/window/VideoDriver.h"

namespace window {
namespace {

// A fitted window leaves some of the display free for the desktop's panels.
constexpr double kDisplayShare = 0.9;

// The smaller of the two ratios wins, so both sides fit: a 600 x 1200 stage on 1280 x 720 gives
// min(1.92, 0.54) = 0.54, hence a 324 x 648 window.
glm::ivec2 fittedSize(float stageWidth, float stageHeight) {
  SDL_Rect usable{0, 0, 1280, 720};
  // A failed call or an empty area falls back to 1280 x 720, which keeps the scale above zero.
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) usable = {0, 0, 1280, 720};
  const double scale = std::min(usable.w * kDisplayShare / stageWidth, usable.h * kDisplayShare / stageHeight);
  return {std::max(1, static_cast<int>(std::lround(stageWidth * scale))),
          std::max(1, static_cast<int>(std::lround(stageHeight * scale)))};
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::open(const WindowOptions& options, WindowError& error) {
  std::unique_ptr<GameWindow> w(new GameWindow());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error.message = std::string("no video driver: ") + SDL_GetError();
    return nullptr;
  }
  // Set only once SDL's video is up: each early return below destroys w, and the destructor uses
  // this flag to know whether there is video to quit.
  w->m_videoUp = true;
  if (options.needDisplay && !displayPresent()) {
    const char* driver = SDL_GetCurrentVideoDriver();
    error.message = std::string("no display: SDL's video driver is \"") + (driver ? driver : "") + "\"";
    error.noDisplay = true;
    return nullptr;
  }
  const gui::UIRoot& root = gui::UIRoot::inst();
  glm::ivec2 size{options.width, options.height};
  if (size.x <= 0 || size.y <= 0) size = fittedSize(root.width(), root.height());
  w->m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w->m_window) {
    error.message = std::string("no window: ") + SDL_GetError();
    return nullptr;
  }
  w->m_renderer = SDL_CreateRenderer(w->m_window, -1, SDL_RENDERER_ACCELERATED);
  // Without an accelerated renderer the software one still shows the UI.
  if (!w->m_renderer) w->m_renderer = SDL_CreateRenderer(w->m_window, -1, SDL_RENDERER_SOFTWARE);
  if (!w->m_renderer) {
    error.message = std::string("no renderer: ") + SDL_GetError();
    return nullptr;
  }
  w->m_ui = std::make_unique<render::UIRenderer>(w->m_renderer);
  if (!w->m_ui->fontError().empty()) {
    error.message = "no font to draw texts with: " + w->m_ui->fontError();
    return nullptr;
  }
  if (engine::Engine::exists()) {
    const engine::Screen& screen = engine::Screen::current();
    // Taking over the current shape keeps the first pump() from seeing a turn that never happened.
    w->m_screenTall = screen.height() >= screen.width();
  }
  std::string sceneError;
  w->m_scene = ScreenScene::open(ScreenScene::ContextKind::WindowSystemFirst, sceneError);
  if (w->m_scene)
    core::Log::info("[Window] 3D scenes drawn with OpenGL " + w->m_scene->description());
  else
    core::Log::warning("[Window] 3D scenes are not drawn: " + sceneError);
  // SDL starts taking text as soon as its video is up; only a focused input wants it.
  w->syncTextInput();
  return w;
}

GameWindow::~GameWindow() {
  m_scene.reset();   // its context may be SDL's, so it goes while the video is up
  m_ui.reset();      // its textures belong to the renderer
  if (m_renderer) SDL_DestroyRenderer(m_renderer);
  if (m_window) SDL_DestroyWindow(m_window);
  if (m_videoUp) {
    if (SDL_IsTextInputActive()) SDL_StopTextInput();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

void GameWindow::pump() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
      // Only noted here; the rest of the queue is still handled, and the owner reads
      // quitRequested().
      m_quit = true;
      continue;
    }
    // The map is built anew for each event, so it follows the window's current size.
    m_router.route(event, outputMap());
  }
  // Both run after the queue, since handling an event can move the focus or turn the screen.
  followScreen();
  syncTextInput();
}

void GameWindow::present() {
  if (m_scene) m_ui->setSceneLayer(m_scene->draw());
  m_ui->draw(gui::UIRoot::inst(), viewport());
  SDL_RenderPresent(m_renderer);
}

glm::ivec2 GameWindow::size() const {
  glm::ivec2 s{0, 0};
  SDL_GetWindowSize(m_window, &s.x, &s.y);
  return s;
}

glm::ivec2 GameWindow::outputSize() const {
  glm::ivec2 s{0, 0};
  // Falling back to points makes pixelsPerPoint come out as 1.
  if (SDL_GetRendererOutputSize(m_renderer, &s.x, &s.y) != 0) s = size();
  return s;
}

render::Viewport GameWindow::viewport() const {
  const gui::UIRoot& root = gui::UIRoot::inst();
  const glm::ivec2 out = outputSize();
  return render::letterbox(out.x, out.y, root.width(), root.height());
}

OutputMap GameWindow::outputMap() const {
  OutputMap map;
  const glm::ivec2 points = size();
  const glm::ivec2 pixels = outputSize();
  map.viewport = viewport();
  map.outputSize = pixels;
  // An 800 x 600 window with a 1600 x 1200 output gives 2, so the mouse at (100, 50) is pixel
  // (200, 100). A window with a zero side keeps the default of 1 and avoids the division.
  if (points.x > 0 && points.y > 0) map.pixelsPerPoint = glm::vec2(pixels) / glm::vec2(points);
  return map;
}

void GameWindow::followScreen() {
  if (!engine::Engine::exists()) return;
  const engine::Screen& screen = engine::Screen::current();
  const bool tall = screen.height() >= screen.width();
  if (tall == m_screenTall) return;
  m_screenTall = tall;
  // Only a turn of the screen turns the window: a shape the child dragged it to stays otherwise.
  const glm::ivec2 now = size();
  // Swapping the sides keeps the window's area: 1280 x 720 becomes 720 x 1280 for a tall screen. A
  // window already of the right shape is left alone; a square counts as tall.
  if ((now.y >= now.x) != tall) SDL_SetWindowSize(m_window, now.y, now.x);
}

void GameWindow::syncTextInput() {
  // The IME's candidate box and the desktop's text mode follow the focus, as a phone's keyboard does.
  const bool wanted = gui::UIRoot::inst().focus() != nullptr;
  if (wanted == static_cast<bool>(SDL_IsTextInputActive())) return;
  if (wanted)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

}  // namespace window
