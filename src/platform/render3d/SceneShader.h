#pragma once
// The one program every surface of the scene is drawn with (meshes, boxes,
// lines, particles, panels, outlines), and its uniform locations, looked up
// once so a draw only sets values.

#include <string>

#include "platform/render3d/GL.h"

namespace render3d {

/// Vertex layout of every buffer drawn with the scene shader: position, normal, uv.
struct SceneVertex {
  float px, py, pz;
  float nx, ny, nz;
  float u, v;
};

class SceneShader {
 public:
  /// Compiles and links; false with `error` on a compile or link failure.
  bool build(std::string& error);
  /// Deletes the program (the context must be current).
  void release();
  /// Binds a vertex array's attributes to the layout of SceneVertex (the array and its buffer bound).
  static void describeVertexLayout();

  GLuint program = 0;
  GLint mvp = -1;            // world x view x projection
  GLint model = -1;          // object to world
  GLint normalMatrix = -1;   // object normals to world
  GLint color = -1;
  GLint uvTransform = -1;    // xy scale, zw offset
  GLint lit = -1;            // 1: lit by the light and ambient; 0: colour x texture only
  GLint hasNormals = -1;     // 0: face normals from the surface's slopes
  GLint lightDirection = -1;
  GLint ambient = -1;
  GLint clipOffset = -1;     // a shift in normalised device units (outline passes)
  GLint texture = -1;
};

}  // namespace render3d
