#pragma once
// Draws filled and textured shapes given in an object's local space
// through a 2D affine transform onto an SDL renderer. Upright boxes take
// SDL's rectangle calls (whole-pixel edges, the fast blits of the software
// renderer), pictures mirrored left to right a flipped blit; turned or
// otherwise mirrored ones become triangles (SDL_RenderGeometry), so
// rotation treats rectangles and pictures alike.

#include <SDL.h>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <vector>

namespace render {

/// A box in some space: top-left corner and size.
struct Box {
  float x = 0, y = 0, w = 0, h = 0;
};

/// Whole output pixels around the span x0..x1, y0..y1 (clamped far inside int range; empty for NaN).
SDL_Rect outputBoundsOf(float x0, float y0, float x1, float y1);

class Painter {
 public:
  explicit Painter(SDL_Renderer* target) : m_target(target) {}   // borrows the target

  void setTransform(const glm::mat3& localToOutput) { m_m = localToOutput; }   // what later calls draw through
  const glm::mat3& transform() const { return m_m; }                 // local space to output pixels
  glm::vec2 toOutput(glm::vec2 local) const;                        // a local point in output pixels
  SDL_Rect outputBounds(const Box& local) const;                    // whole pixels around the transformed box
  void setClip(const SDL_Rect& clip) { m_clip = clip; }             // what is wholly outside is skipped, not sent to SDL

  void fillRect(const Box& box, SDL_Color color);                   // a box of one colour (blended by its alpha)
  /// A picture over `box`; `uv` is the region of the texture shown, in texture pixels; `color` multiplies it.
  void drawTexture(SDL_Texture* texture, int texW, int texH, const Box& box, const Box& uv, SDL_Color color);
  void fillConvex(const std::vector<glm::vec2>& points, SDL_Color color);   // a convex polygon, fanned from its first point
  /// The band between two closed outlines with the same number of points (a shape's line).
  void fillRing(const std::vector<glm::vec2>& outer, const std::vector<glm::vec2>& inner, SDL_Color color);
  /// A textured fan: points with their texture coordinates (0..1), fanned from the first.
  void drawTexturedFan(SDL_Texture* texture, const std::vector<glm::vec2>& points, const std::vector<glm::vec2>& uvs,
                       SDL_Color color);

 private:
  bool upright() const;                                             // no turn, no mirror: rectangles stay rectangles
  bool mirroredUpright() const;                                     // no turn, mirrored left to right only
  bool blit(SDL_Texture* texture, const Box& box, const Box& uv, SDL_Color color);   // false: take triangles instead
  bool culled(const SDL_Rect& bounds) const;                        // wholly outside the clip
  bool culled(const std::vector<glm::vec2>& points) const;
  SDL_Vertex vertex(glm::vec2 local, SDL_Color color, glm::vec2 uv = {0, 0}) const;
  void flushGeometry(SDL_Texture* texture);

  SDL_Renderer* m_target;
  glm::mat3 m_m{1.0f};
  SDL_Rect m_clip{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};
  std::vector<SDL_Vertex> m_vertices;
  std::vector<int> m_indices;
};

}  // namespace render
