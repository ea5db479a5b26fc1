/*
 * Ties an OpenGL context, the scene renderer using it and the screen-read source into one shared
 * object. open() installs the renderer and the source, draw() serves both the window and screen
 * reads, and the destructor undoes it all while the context still exists.
 */
#include "platform/window/ScreenScene.h"

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Texture.h"
#include "platform/render/SceneLayerSource.h"
#include "platform/render3d/GLContext.h"
#include "platform/render3d/SceneRenderer.h"

namespace window {

std::shared_ptr<ScreenScene> ScreenScene::open(ContextKind kind, std::string& error) {
  std::shared_ptr<ScreenScene> scene(new ScreenScene());
  std::string sdlError;
  if (kind == ContextKind::WindowSystemFirst) scene->m_context = render3d::GLContext::createWithSdl(sdlError);
  if (!scene->m_context) {
    std::string offscreenError;
    scene->m_context = render3d::GLContext::createOffscreen(offscreenError);
    if (!scene->m_context) {
      // With SDL's context tried first both reasons are reported; with Offscreen sdlError is empty
      // and only the second remains.
      error = sdlError.empty() ? offscreenError : sdlError + "; off screen: " + offscreenError;
      return nullptr;
    }
  }
  if (!scene->m_context->makeCurrent()) {
    error = "the OpenGL context cannot be made current";
    return nullptr;
  }
  scene->m_renderer = std::make_unique<render3d::SceneRenderer>(*scene->m_context);
  scene->m_renderer->installAsCameraRenderer();
  // Screen reads draw through this scene while it lives; the weak handle
  // gives them nothing once it is gone.
  std::weak_ptr<ScreenScene> weak = scene;
  scene->m_sourceToken = render::SceneLayerSource::install([weak]() -> std::shared_ptr<const engine::Texture> {
    auto live = weak.lock();
    return live ? live->draw() : nullptr;
  });
  return scene;
}

ScreenScene::~ScreenScene() {
  // Also runs when open() gives up early, so the renderer and context may still be null below.
  render::SceneLayerSource::uninstall(m_sourceToken);
  // The renderer frees its GL objects in its own context.
  if (m_renderer && m_context) m_context->makeCurrent();
  m_renderer.reset();
  m_context.reset();
}

std::shared_ptr<const engine::Texture> ScreenScene::draw() {
  if (!engine::Engine::exists()) return nullptr;
  const engine::Screen& screen = engine::Screen::current();
  std::string why;
  // The context is made current on each draw, because other code may have switched it since the
  // last one.
  if (!m_context->makeCurrent())
    why = "the OpenGL context cannot be made current";
  else if (!m_renderer->renderScreen(screen.width(), screen.height()))
    why = m_renderer->error();
  if (!why.empty()) {
    // Only the first failure in a row is logged, or a lasting fault would fill the log every
    // frame; a success arms it again.
    if (!m_failing) core::Log::error("[Render3D] the 3D scene is not drawn: " + why);
    m_failing = true;
    return nullptr;
  }
  m_failing = false;
  return m_renderer->screenPicture();
}

const std::string& ScreenScene::description() const { return m_context->description(); }

}  // namespace window
