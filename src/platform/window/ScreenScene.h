#pragma once
// The 3D scene as the screen shows it: an OpenGL context, a scene renderer
// that Camera::render() draws through, and the source screen reads take
// the scene from (render::SceneLayerSource), all living and going
// together. The game's window and its screenshot recorder each hold one
// and put its picture under the UI; headless runs make none, so they
// never touch OpenGL.

#include <memory>
#include <string>

namespace engine {
struct Texture;
}
namespace render3d {
class GLContext;
class SceneRenderer;
}  // namespace render3d

namespace window {

class ScreenScene {
 public:
  enum class ContextKind {
    WindowSystemFirst,   // SDL's OpenGL context (SDL video must be up), else an off-screen one
    Offscreen,           // an off-screen context only (pictures without a display)
  };

  /// Makes the context and renderer and installs both; nullptr and `error` (one line) when no context can be made.
  static std::shared_ptr<ScreenScene> open(ContextKind kind, std::string& error);
  ~ScreenScene();                                  // uninstalls; the renderer's GL objects go before the context
  ScreenScene(const ScreenScene&) = delete;
  ScreenScene& operator=(const ScreenScene&) = delete;

  /// Draws the screen cameras at engine::Screen's size; the picture (rows bottom first), or null when drawing failed (logged once until it works again).
  std::shared_ptr<const engine::Texture> draw();
  const std::string& description() const;          // the GL version and renderer, for the log

 private:
  ScreenScene() = default;

  std::unique_ptr<render3d::GLContext> m_context;
  std::unique_ptr<render3d::SceneRenderer> m_renderer;   // declared after the context: it goes first
  int m_sourceToken = 0;
  bool m_failing = false;                          // the last draw failed and was logged
};

}  // namespace window
