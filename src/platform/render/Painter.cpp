#include "platform/render/Painter.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace render {
namespace {

// Beyond this many pixels from the origin, coordinates are cut to the clip
// before SDL sees them: it turns them into fixed-point integers, which
// coordinates of a box scaled far beyond the screen would overflow.
constexpr float kSafe = 1 << 20;

bool safe(float v) { return v > -kSafe && v < kSafe; }

// The largest side, in output pixels, of one textured triangle handed to SDL (see drawTexture).
constexpr float kTile = 256;

/// A polygon cut to the half-plane where `inside` holds, for the four sides of a rect in turn.
void clipPolygon(std::vector<SDL_Vertex>& poly, const SDL_Rect& clip) {
  const float x0 = static_cast<float>(clip.x), y0 = static_cast<float>(clip.y);
  const float x1 = x0 + static_cast<float>(clip.w), y1 = y0 + static_cast<float>(clip.h);
  auto cut = [&](auto distance) {   // distance >= 0 inside
    std::vector<SDL_Vertex> out;
    for (std::size_t i = 0; i < poly.size(); ++i) {
      const SDL_Vertex& a = poly[i];
      const SDL_Vertex& b = poly[(i + 1) % poly.size()];
      float da = distance(a), db = distance(b);
      if (da >= 0) out.push_back(a);
      if ((da >= 0) != (db >= 0)) {
        float t = da / (da - db);
        SDL_Vertex v = a;
        v.position = {a.position.x + t * (b.position.x - a.position.x), a.position.y + t * (b.position.y - a.position.y)};
        v.tex_coord = {a.tex_coord.x + t * (b.tex_coord.x - a.tex_coord.x), a.tex_coord.y + t * (b.tex_coord.y - a.tex_coord.y)};
        out.push_back(v);
      }
    }
    poly.swap(out);
  };
  cut([&](const SDL_Vertex& v) { return v.position.x - x0; });
  cut([&](const SDL_Vertex& v) { return x1 - v.position.x; });
  cut([&](const SDL_Vertex& v) { return v.position.y - y0; });
  cut([&](const SDL_Vertex& v) { return y1 - v.position.y; });
}

}  // namespace

glm::vec2 Painter::toOutput(glm::vec2 p) const {
  return {m_m[0][0] * p.x + m_m[1][0] * p.y + m_m[2][0], m_m[0][1] * p.x + m_m[1][1] * p.y + m_m[2][1]};
}

SDL_Rect Painter::outputBounds(const Box& b) const {
  glm::vec2 c[4] = {toOutput({b.x, b.y}), toOutput({b.x + b.w, b.y}), toOutput({b.x, b.y + b.h}),
                    toOutput({b.x + b.w, b.y + b.h})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const glm::vec2& p : c) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return outputBoundsOf(x0, y0, x1, y1);
}

SDL_Rect outputBoundsOf(float x0, float y0, float x1, float y1) {
  if (!(x0 == x0) || !(y0 == y0) || !(x1 == x1) || !(y1 == y1)) return {0, 0, 0, 0};
  // Clamped well inside int range: a box scaled far off the stage stays a valid rect, empty after clipping.
  auto whole = [](float v) { return static_cast<int>(std::lround(std::clamp(v, -1e8f, 1e8f))); };
  int ix0 = whole(x0), iy0 = whole(y0), ix1 = whole(x1), iy1 = whole(y1);
  return {ix0, iy0, ix1 - ix0, iy1 - iy0};
}

bool Painter::culled(const SDL_Rect& r) const {
  SDL_Rect ignored;
  // Edges are rounded outwards by a pixel so that a shape touching the clip is never dropped.
  SDL_Rect grown{r.x - 1, r.y - 1, r.w + 2, r.h + 2};
  return SDL_IntersectRect(&grown, &m_clip, &ignored) == SDL_FALSE;
}

bool Painter::culled(const std::vector<glm::vec2>& points) const {
  if (points.empty()) return true;
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const glm::vec2& p : points) {
    glm::vec2 o = toOutput(p);
    if (!(o.x == o.x) || !(o.y == o.y)) return true;
    x0 = std::min(x0, o.x), x1 = std::max(x1, o.x);
    y0 = std::min(y0, o.y), y1 = std::max(y1, o.y);
  }
  return culled(outputBoundsOf(x0, y0, x1, y1));
}

bool Painter::upright() const { return m_m[1][0] == 0 && m_m[0][1] == 0 && m_m[0][0] > 0 && m_m[1][1] > 0; }

bool Painter::mirroredUpright() const { return m_m[1][0] == 0 && m_m[0][1] == 0 && m_m[0][0] < 0 && m_m[1][1] > 0; }

SDL_Vertex Painter::vertex(glm::vec2 local, SDL_Color color, glm::vec2 uv) const {
  glm::vec2 p = toOutput(local);
  return SDL_Vertex{{p.x, p.y}, color, {uv.x, uv.y}};
}

void Painter::flushGeometry(SDL_Texture* texture) {
  bool allSafe = true;
  for (const SDL_Vertex& v : m_vertices) allSafe = allSafe && safe(v.position.x) && safe(v.position.y);
  if (!allSafe) {
    // Each triangle cut to the clip (grown by a pixel), then fanned again.
    const SDL_Rect grown{m_clip.x - 1, m_clip.y - 1, m_clip.w + 2, m_clip.h + 2};
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<SDL_Vertex> poly;
    for (std::size_t i = 0; i + 2 < m_indices.size(); i += 3) {
      poly = {m_vertices[static_cast<std::size_t>(m_indices[i])], m_vertices[static_cast<std::size_t>(m_indices[i + 1])],
              m_vertices[static_cast<std::size_t>(m_indices[i + 2])]};
      clipPolygon(poly, grown);
      const int base = static_cast<int>(vertices.size());
      for (int k = 1; k + 1 < static_cast<int>(poly.size()); ++k) indices.insert(indices.end(), {base, base + k, base + k + 1});
      vertices.insert(vertices.end(), poly.begin(), poly.end());
    }
    m_vertices.swap(vertices);
    m_indices.swap(indices);
  }
  if (!m_indices.empty())
    SDL_RenderGeometry(m_target, texture, m_vertices.data(), static_cast<int>(m_vertices.size()), m_indices.data(),
                       static_cast<int>(m_indices.size()));
  m_vertices.clear();
  m_indices.clear();
}

void Painter::fillRect(const Box& b, SDL_Color color) {
  if (b.w <= 0 || b.h <= 0 || color.a == 0 || culled(outputBounds(b))) return;
  if (upright()) {
    glm::vec2 p0 = toOutput({b.x, b.y}), p1 = toOutput({b.x + b.w, b.y + b.h});
    // Cut to the clip first (see kSafe), then rounded, so that boxes that touch in stage points share a pixel edge.
    p0 = glm::max(p0, glm::vec2(m_clip.x - 1, m_clip.y - 1));
    p1 = glm::min(p1, glm::vec2(m_clip.x + m_clip.w + 1, m_clip.y + m_clip.h + 1));
    float x0 = std::round(p0.x), y0 = std::round(p0.y), x1 = std::round(p1.x), y1 = std::round(p1.y);
    if (x1 <= x0 || y1 <= y0) return;
    SDL_FRect r{x0, y0, x1 - x0, y1 - y0};
    SDL_SetRenderDrawBlendMode(m_target, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m_target, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(m_target, &r);
    return;
  }
  fillConvex({{b.x, b.y}, {b.x + b.w, b.y}, {b.x + b.w, b.y + b.h}, {b.x, b.y + b.h}}, color);
}

void Painter::drawTexture(SDL_Texture* texture, int texW, int texH, const Box& b, const Box& uv, SDL_Color color) {
  if (!texture || b.w <= 0 || b.h <= 0 || uv.w <= 0 || uv.h <= 0 || texW <= 0 || texH <= 0 || color.a == 0 ||
      culled(outputBounds(b)))
    return;
  if ((upright() || mirroredUpright()) && blit(texture, b, uv, color)) return;
  const float u0 = uv.x / texW, v0 = uv.y / texH, u1 = (uv.x + uv.w) / texW, v1 = (uv.y + uv.h) / texH;
  // Large textured triangles are drawn as tiles: SDL 2.26's software triangles overflow their fixed-point
  // steps on a picture turned to cover the screen and read far outside its pixels. An affine map keeps the
  // tiles' seams exact.
  const glm::vec2 across = toOutput({b.x + b.w, b.y}) - toOutput({b.x, b.y});
  const glm::vec2 down = toOutput({b.x, b.y + b.h}) - toOutput({b.x, b.y});
  const int columns = std::clamp(static_cast<int>(std::ceil(glm::length(across) / kTile)), 1, 64);
  const int rows = std::clamp(static_cast<int>(std::ceil(glm::length(down) / kTile)), 1, 64);
  m_vertices.clear();
  m_indices.clear();
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= columns; ++c) {
      const float fx = static_cast<float>(c) / columns, fy = static_cast<float>(r) / rows;
      m_vertices.push_back(vertex({b.x + b.w * fx, b.y + b.h * fy}, color, {u0 + (u1 - u0) * fx, v0 + (v1 - v0) * fy}));
    }
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const int at = r * (columns + 1) + c, below = at + columns + 1;
      m_indices.insert(m_indices.end(), {at, at + 1, below + 1, at, below + 1, below});
    }
  flushGeometry(texture);
}

bool Painter::blit(SDL_Texture* texture, const Box& b, const Box& uv, SDL_Color color) {
  glm::vec2 p0 = toOutput({b.x, b.y}), p1 = toOutput({b.x + b.w, b.y + b.h});
  const bool mirrored = p1.x < p0.x;
  if (mirrored) std::swap(p0.x, p1.x);
  float x0 = std::round(p0.x), y0 = std::round(p0.y), x1 = std::round(p1.x), y1 = std::round(p1.y);
  if (x1 <= x0 || y1 <= y0) return true;   // less than a pixel: nothing to draw
  SDL_Rect src{static_cast<int>(std::lround(uv.x)), static_cast<int>(std::lround(uv.y)),
               static_cast<int>(std::lround(uv.w)), static_cast<int>(std::lround(uv.h))};
  // Far outside the screen (see kSafe) or a region thinner than a texture pixel: triangles cut it exactly.
  if (!safe(x0) || !safe(y0) || !safe(x1) || !safe(y1) || src.w <= 0 || src.h <= 0) return false;
  SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
  SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture, color.a);
  // A mirror goes to SDL as a flip: the software renderer's triangles take
  // a mirrored rectangle for an upright one and misplace its picture.
  if (mirrored)
    SDL_RenderCopyExF(m_target, texture, &src, &dst, 0, nullptr, SDL_FLIP_HORIZONTAL);
  else
    SDL_RenderCopyF(m_target, texture, &src, &dst);
  return true;
}

void Painter::fillConvex(const std::vector<glm::vec2>& points, SDL_Color color) {
  if (points.size() < 3 || color.a == 0 || culled(points)) return;
  m_vertices.clear();
  m_indices.clear();
  for (const glm::vec2& p : points) m_vertices.push_back(vertex(p, color));
  for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) m_indices.insert(m_indices.end(), {0, i, i + 1});
  flushGeometry(nullptr);
}

void Painter::fillRing(const std::vector<glm::vec2>& outer, const std::vector<glm::vec2>& inner, SDL_Color color) {
  if (outer.size() < 3 || outer.size() != inner.size() || color.a == 0 || culled(outer)) return;
  m_vertices.clear();
  m_indices.clear();
  const int n = static_cast<int>(outer.size());
  for (int i = 0; i < n; ++i) {
    m_vertices.push_back(vertex(outer[i], color));
    m_vertices.push_back(vertex(inner[i], color));
  }
  for (int i = 0; i < n; ++i) {
    int o0 = 2 * i, i0 = 2 * i + 1, o1 = 2 * ((i + 1) % n), i1 = o1 + 1;
    m_indices.insert(m_indices.end(), {o0, o1, i1, o0, i1, i0});
  }
  flushGeometry(nullptr);
}

void Painter::drawTexturedFan(SDL_Texture* texture, const std::vector<glm::vec2>& points,
                              const std::vector<glm::vec2>& uvs, SDL_Color color) {
  if (!texture || points.size() < 3 || points.size() != uvs.size() || color.a == 0 || culled(points)) return;
  m_vertices.clear();
  m_indices.clear();
  for (std::size_t i = 0; i < points.size(); ++i) m_vertices.push_back(vertex(points[i], color, uvs[i]));
  for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) m_indices.insert(m_indices.end(), {0, i, i + 1});
  flushGeometry(texture);
}

}  // namespace render
