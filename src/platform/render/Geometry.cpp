#include "platform/render/Geometry.h"

#include <algorithm>
#include <cmath>

namespace render {
namespace {

constexpr float kPi = 3.14159265358979f;

}  // namespace

int arcPoints(float radiusInPixels, float turns) {
  // About one point per 4 pixels of arc, so that edges look round at any size without wasting triangles.
  float n = std::ceil(2 * kPi * std::max(radiusInPixels, 0.0f) * turns / 4);
  return n < 256 ? std::max(2, static_cast<int>(n)) : 256;   // also for NaN and sizes far beyond the screen
}

std::vector<glm::vec2> roundRectOutline(const Box& b, float radius, int perCorner) {
  float r = std::clamp(radius, 0.0f, std::min(b.w, b.h) / 2);
  perCorner = std::max(perCorner, 2);
  std::vector<glm::vec2> points;
  points.reserve(static_cast<std::size_t>(perCorner) * 4);
  // Corner centres in clockwise order (y down), each arc starting where the previous edge ends.
  const glm::vec2 centres[4] = {{b.x + r, b.y + r}, {b.x + b.w - r, b.y + r}, {b.x + b.w - r, b.y + b.h - r},
                                {b.x + r, b.y + b.h - r}};
  for (int c = 0; c < 4; ++c) {
    float start = kPi + c * kPi / 2;   // the top-left arc runs from pointing left to pointing up
    for (int i = 0; i < perCorner; ++i) {
      float a = start + (kPi / 2) * static_cast<float>(i) / static_cast<float>(perCorner - 1);
      points.push_back(centres[c] + r * glm::vec2(std::cos(a), std::sin(a)));
    }
  }
  return points;
}

std::vector<glm::vec2> ellipseOutline(const Box& b, int n) {
  n = std::max(n, 8);
  std::vector<glm::vec2> points;
  points.reserve(static_cast<std::size_t>(n));
  glm::vec2 c{b.x + b.w / 2, b.y + b.h / 2};
  for (int i = 0; i < n; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    points.push_back(c + glm::vec2(std::sin(a) * b.w / 2, -std::cos(a) * b.h / 2));
  }
  return points;
}

std::vector<Slice> nineSlice(const Box& b, int texW, int texH, const gui::NineGrid& g) {
  float l = std::clamp(g.left, 0.0f, static_cast<float>(texW)), r = std::clamp(g.right, 0.0f, texW - l);
  float t = std::clamp(g.top, 0.0f, static_cast<float>(texH)), bo = std::clamp(g.bottom, 0.0f, texH - t);
  // Borders that do not fit the box shrink together rather than overlap.
  float sx = l + r > b.w && l + r > 0 ? b.w / (l + r) : 1, sy = t + bo > b.h && t + bo > 0 ? b.h / (t + bo) : 1;
  const float dx[4] = {b.x, b.x + l * sx, b.x + b.w - r * sx, b.x + b.w};
  const float dy[4] = {b.y, b.y + t * sy, b.y + b.h - bo * sy, b.y + b.h};
  const float ux[4] = {0, l, texW - r, static_cast<float>(texW)};
  const float uy[4] = {0, t, texH - bo, static_cast<float>(texH)};
  std::vector<Slice> slices;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      Slice p{{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]},
              {ux[col], uy[row], ux[col + 1] - ux[col], uy[row + 1] - uy[row]}};
      if (p.box.w > 0 && p.box.h > 0 && p.uv.w > 0 && p.uv.h > 0) slices.push_back(p);
    }
  return slices;
}

Slice linearFill(const Box& b, int texW, int texH, bool vertical, float amount) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (!vertical) return {{b.x, b.y, b.w * amount, b.h}, {0, 0, texW * amount, static_cast<float>(texH)}};
  float shown = b.h * amount, shownTex = texH * amount;
  return {{b.x, b.y + b.h - shown, b.w, shown}, {0, texH - shownTex, static_cast<float>(texW), shownTex}};
}

void radialFill(const Box& b, float amount, std::vector<glm::vec2>& points, std::vector<glm::vec2>& uvs) {
  points.clear();
  uvs.clear();
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount <= 0 || b.w <= 0 || b.h <= 0) return;
  const float hw = b.w / 2, hh = b.h / 2;
  const glm::vec2 c{b.x + hw, b.y + hh};
  // The point of the box's edge in the direction of a clockwise turn from 12 o'clock (y down).
  auto edge = [&](float turn) {
    glm::vec2 d{std::sin(turn * 2 * kPi), -std::cos(turn * 2 * kPi)};
    float k = std::min(std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : 1e30f, std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : 1e30f);
    // Kept exactly on the box: the software renderer draws nothing for a texture coordinate below 0 or above 1.
    glm::vec2 p = c + d * k;
    return glm::vec2(std::clamp(p.x, b.x, b.x + b.w), std::clamp(p.y, b.y, b.y + b.h));
  };
  // The corners are where the edge bends: they must be points of the fan for the pie's sides to stay straight.
  const float corner = std::atan2(hw, hh) / (2 * kPi);   // the top-right corner's turn
  std::vector<float> turns = {0};
  for (float k : {corner, 0.5f - corner, 0.5f + corner, 1 - corner})
    if (k < amount) turns.push_back(k);
  turns.push_back(amount);
  auto add = [&](glm::vec2 p) {
    points.push_back(p);
    uvs.push_back({std::clamp((p.x - b.x) / b.w, 0.0f, 1.0f), std::clamp((p.y - b.y) / b.h, 0.0f, 1.0f)});
  };
  add(c);
  for (float k : turns) add(edge(k));
}

Box fitPicture(const Box& b, int texW, int texH, gui::LoaderFill fill, gui::HAlign align, gui::VAlign verticalAlign) {
  if (texW <= 0 || texH <= 0) return {b.x, b.y, 0, 0};
  const float tw = static_cast<float>(texW), th = static_cast<float>(texH);
  const float sx = b.w / tw, sy = b.h / th;
  float w = b.w, h = b.h;
  auto uniform = [&](float s) { w = tw * s, h = th * s; };
  switch (fill) {
    case gui::LoaderFill::None: uniform(1); break;
    case gui::LoaderFill::Scale: uniform(std::min(sx, sy)); break;
    case gui::LoaderFill::ScaleMatchHeight: uniform(sy); break;
    case gui::LoaderFill::ScaleMatchWidth: uniform(sx); break;
    case gui::LoaderFill::ScaleNoBorder: uniform(std::max(sx, sy)); break;
    case gui::LoaderFill::ScaleFree: break;
  }
  const float fx = align == gui::HAlign::Left ? 0.0f : align == gui::HAlign::Center ? 0.5f : 1.0f;
  const float fy = verticalAlign == gui::VAlign::Top ? 0.0f : verticalAlign == gui::VAlign::Middle ? 0.5f : 1.0f;
  return {b.x + (b.w - w) * fx, b.y + (b.h - h) * fy, w, h};
}

bool cropSlice(Slice& s, const Box& bounds) {
  if (!(s.box.w > 0) || !(s.box.h > 0)) return false;
  const float x0 = std::max(s.box.x, bounds.x), y0 = std::max(s.box.y, bounds.y);
  const float x1 = std::min(s.box.x + s.box.w, bounds.x + bounds.w), y1 = std::min(s.box.y + s.box.h, bounds.y + bounds.h);
  if (!(x1 > x0) || !(y1 > y0)) return false;
  // Texture pixels per local unit, along each axis.
  const float ku = s.uv.w / s.box.w, kv = s.uv.h / s.box.h;
  s.uv = {s.uv.x + (x0 - s.box.x) * ku, s.uv.y + (y0 - s.box.y) * kv, (x1 - x0) * ku, (y1 - y0) * kv};
  s.box = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

std::vector<Slice> wholeTexels(const Slice& s) {
  // One axis: (start, length) of the pieces in local units and in texels.
  struct Span {
    float at, size, texel, texels;
  };
  auto split = [](float at, float size, float u, float length) {
    std::vector<Span> spans;
    const float perTexel = size / length;   // local units per texel
    auto snap = [](float v) { return std::abs(v - std::round(v)) < 1e-3f ? std::round(v) : v; };
    const float u0 = snap(u), u1 = snap(u + length);
    const float inner0 = std::ceil(u0), inner1 = std::floor(u1);
    auto add = [&](float from, float to, float texel, float texels) {
      if (to - from > 0) spans.push_back({at + (from - u0) * perTexel, (to - from) * perTexel, texel, texels});
    };
    if (inner0 > inner1) {   // within one texel
      add(u0, u1, std::floor(u0), 1);
      return spans;
    }
    add(u0, inner0, inner0 - 1, 1);
    add(inner0, inner1, inner0, inner1 - inner0);
    add(inner1, u1, inner1, 1);
    return spans;
  };
  std::vector<Slice> pieces;
  if (!(s.uv.w > 0) || !(s.uv.h > 0)) return pieces;
  for (const Span& y : split(s.box.y, s.box.h, s.uv.y, s.uv.h))
    for (const Span& x : split(s.box.x, s.box.w, s.uv.x, s.uv.w))
      pieces.push_back({{x.at, y.at, x.size, y.size}, {x.texel, y.texel, x.texels, y.texels}});
  return pieces;
}

}  // namespace render
