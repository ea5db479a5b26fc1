#pragma once
// A software renderer drawing into a surface in memory: pictures of the UI
// without a display (screenshots, picture tests, benchmarks).

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/engine/Color32.h"
#include "platform/engine/Texture.h"

namespace render {

class OffscreenCanvas {
 public:
  /// A canvas of width x height pixels; nullptr and `error` set when SDL cannot make one.
  static std::unique_ptr<OffscreenCanvas> create(int width, int height, std::string& error);
  ~OffscreenCanvas();

  SDL_Renderer* renderer() const { return m_renderer; }   // draw with this (e.g. through a UIRenderer)
  int width() const;                                     // in pixels
  int height() const;                                    // in pixels
  engine::Color32 pixel(int x, int y) const;           // x right, y down from the top-left; transparent black outside
  std::shared_ptr<engine::Texture> capture() const;    // the pixels as an RGBA32 texture (rows bottom first)
  bool writePNG(const std::string& path, std::string& error) const;   // the pixels as a PNG file; false and `error` on failure

 private:
  OffscreenCanvas() = default;
  void flush() const;                                  // runs the renderer's queued commands into the surface
  SDL_Surface* m_surface = nullptr;
  SDL_Renderer* m_renderer = nullptr;
};

}  // namespace render
