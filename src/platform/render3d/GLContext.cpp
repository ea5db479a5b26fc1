/*
 * Builds an OpenGL 3.3 core context by one of two routes, EGL or SDL, and hands it back behind the
 * GLContext interface. Both factories go step by step, and a failing step writes its reason to
 * `error` and returns null. Once the raw handles exist, an owning object takes them, is made
 * current, and only then describes itself, because the description is read from the live context.
 * A successful factory therefore leaves its new context current on the calling thread.
 */
#include "platform/render3d/GLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL.h>

#include "platform/render3d/GL.h"

namespace render3d {
namespace {

// Asks whichever context is current on this thread. glGetString gives null when there is none, and
// building a string from null is undefined, so each part falls back to "?".
std::string versionString() {
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return std::string(version ? version : "?") + ", " + (renderer ? renderer : "?");
}

// EGL on Mesa's surfaceless platform: no display, no window, no config.
class EglContext : public GLContext {
 public:
  // Takes over the context, which the destructor destroys, but not the display.
  EglContext(EGLDisplay display, EGLContext context) : m_display(display), m_context(context) {}
  ~EglContext() override {
    // EGL only marks a context that is still current for deletion, so it is released first.
    // Afterwards this thread has no current EGL context, and another one needs makeCurrent()
    // before further GL calls.
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(m_display, m_context);
    // The display is left initialised: it is shared by every context of the
    // process, and terminating it under another context would break that one.
  }
  bool makeCurrent() override { return eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context) == EGL_TRUE; }
  const std::string& description() const override { return m_description; }
  void describe() { m_description = versionString(); }

 private:
  EGLDisplay m_display;
  EGLContext m_context;
  std::string m_description;
};

// SDL's context of a hidden window of its own: the game's window stays a
// plain SDL renderer window and never changes pixel format.
class SdlContext : public GLContext {
 public:
  SdlContext(SDL_Window* window, SDL_GLContext context) : m_window(window), m_context(context) {}
  ~SdlContext() override {
    // The context goes before the window it was created for.
    SDL_GL_DeleteContext(m_context);
    SDL_DestroyWindow(m_window);
  }
  // SDL reports success as 0, where EGL returns EGL_TRUE.
  bool makeCurrent() override { return SDL_GL_MakeCurrent(m_window, m_context) == 0; }
  const std::string& description() const override { return m_description; }
  void describe() { m_description = versionString(); }

 private:
  SDL_Window* m_window;
  SDL_GLContext m_context;
  std::string m_description;
};

}  // namespace

std::unique_ptr<GLContext> GLContext::createOffscreen(std::string& error) {
  // An extension function is not a plain link symbol, so it is looked up at run time and may be
  // absent.
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) {
    error = "EGL has no eglGetPlatformDisplayEXT";
    return nullptr;
  }
  EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) {
    error = "no surfaceless EGL display";
    return nullptr;
  }
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor)) {
    error = "eglInitialize failed (" + std::to_string(eglGetError()) + ")";
    return nullptr;
  }
  // EGL's default API is OpenGL ES. This must come before eglCreateContext, which creates a
  // context of the API bound at that moment.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    error = "EGL cannot bind OpenGL";
    return nullptr;
  }
  const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                               EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
  if (context == EGL_NO_CONTEXT) {
    error = "no OpenGL 3.3 core context (" + std::to_string(eglGetError()) + ")";
    return nullptr;
  }
  // From here the object owns the context, so the early return below destroys it through the
  // destructor.
  auto result = std::make_unique<EglContext>(display, context);
  if (!result->makeCurrent()) {
    error = "cannot make the EGL context current";
    return nullptr;
  }
  result->describe();
  return result;
}

std::unique_ptr<GLContext> GLContext::createWithSdl(std::string& error) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    error = "SDL video is not initialised";
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  // The size is of no importance, as scenes are drawn into a framebuffer and not into this window.
  SDL_Window* window = SDL_CreateWindow("scene", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) {
    error = std::string("no OpenGL window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  // The attributes are global: leave them as they were for windows SDL makes later.
  SDL_GL_ResetAttributes();
  if (!context) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    // No SdlContext owns the window yet, so it is destroyed by hand.
    SDL_DestroyWindow(window);
    return nullptr;
  }
  auto result = std::make_unique<SdlContext>(window, context);
  if (!result->makeCurrent()) {
    // The SDL error is copied before `result` is destroyed, as its destructor makes further SDL
    // calls.
    error = std::string("cannot make the OpenGL context current: ") + SDL_GetError();
    return nullptr;
  }
  result->describe();
  return result;
}

}  // namespace render3d
