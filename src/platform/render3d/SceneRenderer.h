#pragma once
// Draws the 3D scene of the running engine with OpenGL: for every active,
// enabled camera that renders to the screen, lowest depth first, it
// clears by the camera's clear flags and RenderSettings, then draws the
// visible renderers of the camera's culling mask. Drawing only reads the
// scene; it changes no object, so frame logic is the same with or without
// a renderer (headless runs draw nothing).
//
// The projection is the camera's own (Camera::worldToViewportPoint and
// screenPointToRay use the same one), so what is drawn at a screen point
// is what a ray through that point hits.

#include <memory>
#include <string>

namespace engine {
class Camera;
class RenderTexture;
struct Texture;
}  // namespace engine

namespace render3d {

class GLContext;

/// What the last render drew.
struct FrameStats {
  int cameras = 0;         // cameras drawn
  int drawn = 0;           // renderers drawn (meshes, boxes, lines, particle systems, panels)
  int culled = 0;          // renderers left out by culling mask or view
};

class SceneRenderer {
 public:
  explicit SceneRenderer(GLContext& context);      // borrows the context; it must outlive this
  ~SceneRenderer();                                // frees every GL object; uninstalls itself from Camera
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  /// Draws every screen camera into a picture of width x height pixels (engine::Screen's size); false and error() on a GL failure.
  bool renderScreen(int width, int height);
  /// The last screen picture: RGBA32, rows bottom first; its revision grows with every render. Null before the first.
  const std::shared_ptr<engine::Texture>& screenPicture() const;
  /// Draws one camera into a target texture, as Camera::render() does while this renderer is installed.
  bool renderToTarget(engine::Camera& camera, engine::RenderTexture& target);
  /// Makes Camera::render() draw through this renderer until it is destroyed.
  void installAsCameraRenderer();

  const FrameStats& lastStats() const;
  const std::string& error() const;                 // why the last render failed; "" when it did not

 private:
  struct State;
  std::unique_ptr<State> m_state;
};

}  // namespace render3d
