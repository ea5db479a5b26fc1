#pragma once
// The game's window on the desktop: an SDL window and renderer showing the
// UI root letterboxed at its design aspect, resizable, turning its shape
// when engine::Screen turns. The window's size never reaches the game:
// stage points and engine::Screen keep the design size, and input arrives
// through the toolkit's own entry points (EventRouter).
//
// The 3D scene is drawn with OpenGL (ScreenScene: SDL's context, else an
// off-screen one) at engine::Screen's size and shown under the UI; without
// any OpenGL context the window shows the UI alone.
//
// Each frame, after Engine::frame: pump() handles the queued events, then
// present() draws. Tests open one on SDL's dummy driver, push events with
// SDL_PushEvent and call pump() as the app does. The engine must outlive
// the window.

#include <SDL.h>

#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "platform/render/Letterbox.h"
#include "platform/window/EventRouter.h"

namespace render {
class UIRenderer;
}

namespace window {

class ScreenScene;

struct WindowOptions {
  std::string title = "Card game";
  int width = 0, height = 0;    // in window points; 0 x 0 fits the stage's aspect into the display
  bool needDisplay = true;      // false accepts SDL's dummy and offscreen drivers (tests)
};

/// Why no window opened: one line for the log. Without a display the game
/// is simply headless; anything else is a fault of the machine's set-up.
struct WindowError {
  std::string message;
  bool noDisplay = false;
};

class GameWindow {
 public:
  /// Opens the window; nullptr and `error` set without a display, a video
  /// driver, a renderer or a font to draw texts with.
  static std::unique_ptr<GameWindow> open(const WindowOptions& options, WindowError& error);
  ~GameWindow();                                     // renderer and window go, then SDL's video
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  void pump();                                       // every queued event; the screen's turn; text input on or off
  void present();                                    // draws the 3D scene and over it the UI root into the letterbox, and shows them
  bool drawsScenes() const { return m_scene != nullptr; }   // an OpenGL context was made: 3D scenes show
  bool quitRequested() const { return m_quit; }      // the window was closed or SDL was asked to quit

  render::Viewport viewport() const;                 // where the stage is, in output pixels
  glm::ivec2 size() const;                           // the window in points
  glm::ivec2 outputSize() const;                     // the window in pixels
  SDL_Window* sdlWindow() const { return m_window; }
  SDL_Renderer* sdlRenderer() const { return m_renderer; }

 private:
  GameWindow() = default;
  OutputMap outputMap() const;
  void followScreen();
  void syncTextInput();

  SDL_Window* m_window = nullptr;
  SDL_Renderer* m_renderer = nullptr;
  std::unique_ptr<render::UIRenderer> m_ui;
  std::shared_ptr<ScreenScene> m_scene;   // null: no OpenGL, the UI alone
  EventRouter m_router;
  bool m_videoUp = false;
  bool m_quit = false;
  bool m_screenTall = true;     // engine::Screen's shape as last followed
};

}  // namespace window
