#pragma once
// An OpenGL 3.3 core context to draw 3D scenes in. The scene is always
// drawn into a framebuffer of our own and read back as a picture, which
// the UI renderer then draws under the UI; so a context needs no visible
// surface: off screen it is EGL on Mesa's surfaceless platform (runs
// without a display, on Mesa's software driver when there is no GPU), in a
// windowed game it is SDL's OpenGL context of a hidden window of its own.

#include <memory>
#include <string>

namespace render3d {

class GLContext {
 public:
  /// An off-screen context (EGL, surfaceless); nullptr and `error` set when none can be made.
  static std::unique_ptr<GLContext> createOffscreen(std::string& error);
  /// A context through SDL's video driver (SDL video must be up); nullptr and `error` set when the driver has none (dummy, offscreen).
  static std::unique_ptr<GLContext> createWithSdl(std::string& error);

  virtual ~GLContext() = default;
  /// Makes this context current on the calling (main) thread; false when it cannot.
  virtual bool makeCurrent() = 0;
  /// The GL version and renderer strings, for the log ("4.5 (Core Profile) Mesa 22.3.6, llvmpipe").
  virtual const std::string& description() const = 0;
};

}  // namespace render3d
