#include "platform/render/UIRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Config.h"
#include "platform/core/Log.h"
#include "platform/gui/TextMetrics.h"
#include "platform/gui/Pictures.h"
#include "platform/gui/UIButton.h"
#include "platform/gui/UIElements.h"
#include "platform/gui/UILoader.h"
#include "platform/gui/UIProgressBar.h"
#include "platform/gui/UIRoot.h"
#include "platform/render/Geometry.h"
#include "platform/render/Painter.h"
#include "platform/render/RichTextLayout.h"
#include "platform/render/TextCache.h"
#include "platform/render/TextureCache.h"

namespace render {
namespace {

constexpr SDL_Color kLetterbox{0, 0, 0, 255};
// A progress bar without a "bar" child: its value over a darker track.
constexpr gui::Color kTrack{64, 64, 64, 255};
constexpr gui::Color kProgress{76, 175, 80, 255};
// A text input's prompt, shown while it is empty.
constexpr gui::Color kPrompt{153, 153, 153, 255};

/// What an object inherits from the objects above it.
struct Context {
  glm::mat3 m{1.0f};     // its parent's local space to output pixels
  float alpha = 1;
  bool grey = false;
  SDL_Rect clip{};       // output pixels its drawing may touch
};

gui::Color greyed(gui::Color c) {
  auto l = static_cast<std::uint8_t>((c.r * 299 + c.g * 587 + c.b * 114 + 500) / 1000);
  return {l, l, l, c.a};
}

/// A colour as drawn: greyed when the object is, its alpha times the inherited alpha.
SDL_Color shade(gui::Color c, float alpha, bool grey) {
  if (grey) c = greyed(c);
  auto a = static_cast<Uint8>(std::clamp(std::lround(c.a * alpha), 0l, 255l));
  return {c.r, c.g, c.b, a};
}

SDL_Color sdl(gui::Color c) { return {c.r, c.g, c.b, c.a}; }

bool intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) { return SDL_IntersectRect(&a, &b, &out) == SDL_TRUE; }

float alignFactor(gui::HAlign a) { return a == gui::HAlign::Left ? 0.0f : a == gui::HAlign::Center ? 0.5f : 1.0f; }
float alignFactor(gui::VAlign a) { return a == gui::VAlign::Top ? 0.0f : a == gui::VAlign::Middle ? 0.5f : 1.0f; }

/// The text width measurer a renderer installs: its own font at the design
/// size. Several renderers may live at once (the window's, a frame
/// reader's) and die in any order, so each keeps the one it replaced and
/// hands over to it once its own font is gone.
struct FontMeasurer {
  std::weak_ptr<TextCache> texts;
  gui::TextMetrics::Measurer previous;

  float operator()(std::string_view line, const gui::TextFormat& f) const {
    if (auto t = texts.lock(); t && t->error().empty()) {
      float width = static_cast<float>(t->measure(std::string(line), f.fontSize, f.bold));
      // An outline widens the drawn text by its width on either side.
      return f.outline ? width + 4 : width;
    }
    if (previous) return previous(line, f);
    return gui::TextMetrics::ruleWidth(line, static_cast<float>(f.fontSize));
  }

  /// `m` with the links of renderers already gone skipped.
  static gui::TextMetrics::Measurer live(gui::TextMetrics::Measurer m) {
    while (const FontMeasurer* link = m.target<FontMeasurer>()) {
      if (!link->texts.expired()) break;
      gui::TextMetrics::Measurer next = link->previous;
      m = std::move(next);
    }
    return m;
  }
};

/// Mirrors a box of width w left to right within its own local space.
glm::mat3 mirrorX(float w) { return glm::mat3(-1, 0, 0, 0, 1, 0, w, 0, 1); }

// A scene picture larger than any screen is a fault of its maker, not something to upload.
constexpr int kMaxScenePixels = 8192;

/// The 3D scene's picture as one SDL texture, refilled in place when the
/// picture's revision changes (it changes every frame a scene is drawn, so
/// the texture is a streaming one of the picture's size).
class SceneLayer {
 public:
  explicit SceneLayer(SDL_Renderer* target) : m_target(target) {}
  ~SceneLayer() { release(); }
  SceneLayer(const SceneLayer&) = delete;
  SceneLayer& operator=(const SceneLayer&) = delete;

  void set(std::shared_ptr<const engine::Texture> picture) {
    if (picture != m_picture) m_uploaded = false;
    m_picture = std::move(picture);
  }
  int uploads() const { return m_uploads; }

  /// Stretches the picture over `into`; nothing without a picture or when it cannot be uploaded.
  void draw(const SDL_Rect& into) {
    if (!m_picture || !refresh()) return;
    SDL_RenderCopy(m_target, m_texture, nullptr, &into);
  }

 private:
  bool refresh() {
    const engine::Texture& p = *m_picture;
    if (m_uploaded && m_revision == p.revision) return m_texture != nullptr;
    m_uploaded = true;
    m_revision = p.revision;
    if (p.format != engine::TextureFormat::RGBA32 || p.width <= 0 || p.height <= 0 || p.width > kMaxScenePixels ||
        p.height > kMaxScenePixels || p.pixels.size() < static_cast<std::size_t>(p.width) * p.height * 4) {
      complain("the scene picture is not RGBA32 pixels of a sane size");
      return false;
    }
    if (!m_texture || m_width != p.width || m_height != p.height) {
      release();
      m_texture = SDL_CreateTexture(m_target, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, p.width, p.height);
      if (!m_texture) {
        complain(std::string("the scene picture cannot be uploaded: ") + SDL_GetError());
        return false;
      }
      m_width = p.width;
      m_height = p.height;
      // The scene is the screen's ground: it replaces the letterbox colour rather than blending with it.
      SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_NONE);
      SDL_SetTextureScaleMode(m_texture, SDL_ScaleModeLinear);
    }
    void* dest = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(m_texture, nullptr, &dest, &pitch) != 0) {
      complain(std::string("the scene picture cannot be uploaded: ") + SDL_GetError());
      return false;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(p.width) * 4;
    for (int y = 0; y < p.height; ++y) {
      // Engine rows run bottom first, SDL's top first. A screen has no
      // transparency: where a camera cleared to a colour with alpha 0 the
      // colour still shows, as on a device.
      const std::uint8_t* from = p.pixels.data() + static_cast<std::size_t>(p.height - 1 - y) * rowBytes;
      auto* to = static_cast<std::uint8_t*>(dest) + static_cast<std::size_t>(y) * pitch;
      std::memcpy(to, from, rowBytes);
      for (std::size_t a = 3; a < rowBytes; a += 4) to[a] = 255;
    }
    SDL_UnlockTexture(m_texture);
    ++m_uploads;
    m_complained = false;
    return true;
  }

  void complain(const std::string& why) {
    // Once until an upload works again: the same fault every frame would drown the log.
    if (!m_complained) core::Log::error("[Render] " + why);
    m_complained = true;
  }

  void release() {
    if (m_texture) SDL_DestroyTexture(m_texture);
    m_texture = nullptr;
    m_width = m_height = 0;
  }

  SDL_Renderer* m_target;
  std::shared_ptr<const engine::Texture> m_picture;
  SDL_Texture* m_texture = nullptr;
  int m_width = 0, m_height = 0;
  int m_revision = 0;
  bool m_uploaded = false;     // m_picture at m_revision is in the texture (or could not be)
  bool m_complained = false;
  int m_uploads = 0;
};

}  // namespace

struct UIRenderer::State {
  SDL_Renderer* target = nullptr;
  Painter painter;
  TextureCache pictures;
  std::shared_ptr<TextCache> textCache;
  TextCache& texts;
  SceneLayer scene;
  const gui::UIRoot* root = nullptr;
  float scale = 1;                     // output pixels per stage point, for text sizes
  SDL_Rect clip{};                     // the clip rect set on the target now
  std::vector<glm::vec2> fanPoints, fanUVs;

  explicit State(SDL_Renderer* t)
      : target(t),
        painter(t),
        pictures(t),
        textCache(std::make_shared<TextCache>(
            t, core::Config::text("GAME_FONT", "font", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"))),
        texts(*textCache),
        scene(t) {}

  void setClip(const SDL_Rect& r) {
    if (SDL_RectEquals(&r, &clip)) return;
    clip = r;
    painter.setClip(r);
    SDL_RenderSetClipRect(target, &clip);
  }

  /// `alone`: the object is drawn by itself, in the space `parent` gives (no own placement, alpha or visibility).
  void drawObject(const gui::UIObject& o, const Context& parent, const glm::vec2* size = nullptr, bool alone = false);
  void drawChildren(const gui::UIComponent& c, const Context& ctx);
  void drawShape(const gui::ShapeLook& shape, const Box& box, const Context& ctx);
  void drawPicture(const std::shared_ptr<engine::Texture>& texture, const Box& box, const gui::NineGrid& grid,
                   const std::string& fillMethod, float fillAmount, gui::Color tint, const Context& ctx);
  /// A loader's picture sized by its fill mode, placed by its alignments and cut to its box.
  void drawLoaderPicture(const gui::UILoader& loader, const std::shared_ptr<engine::Texture>& texture, const Box& box,
                         const Context& ctx);
  void drawText(const gui::UIText& t, const Box& box, const Context& ctx);
  void drawRichText(const gui::UIRichText& t, const Box& box, const Context& ctx);
  /// One text in the box at its format's alignment; returns where it went, in local units.
  Box drawString(const std::string& text, const gui::TextFormat& f, gui::Color color, const Box& box, bool wrap,
                 const Context& ctx);
  void drawProgressTrack(const gui::UIProgressBar& bar, const Box& box, const Context& ctx);
  TextStyle style(const gui::TextFormat& f, gui::Color color, bool grey) const;
};

TextStyle UIRenderer::State::style(const gui::TextFormat& f, gui::Color color, bool grey) const {
  TextStyle s;
  s.size = std::max(1, static_cast<int>(std::lround(f.fontSize * scale)));
  s.bold = f.bold;
  // The tree's alpha is applied when drawing, so a fading text keeps one texture.
  s.color = sdl(grey ? greyed(color) : color);
  if (f.outline) {
    s.outline = std::max(1, static_cast<int>(std::lround(2 * scale)));
    s.outlineColor = sdl(grey ? greyed(*f.outline) : *f.outline);
  }
  return s;
}

void UIRenderer::State::drawObject(const gui::UIObject& o, const Context& parent, const glm::vec2* size, bool alone) {
  if (o.isDisposed() || (!alone && !o.visible())) return;
  Context ctx = parent;
  ctx.alpha = alone ? parent.alpha : parent.alpha * o.alpha();
  if (!(ctx.alpha > 0)) return;
  ctx.grey = parent.grey || o.grayed();
  ctx.m = alone ? parent.m : parent.m * o.localToParentTransform();
  painter.setTransform(ctx.m);
  const Box box{0, 0, size ? size->x : o.width(), size ? size->y : o.height()};

  switch (o.kind()) {
    case gui::ObjectKind::Graph:
      drawShape(static_cast<const gui::UIGraph&>(o).shape(), box, ctx);
      break;
    case gui::ObjectKind::Image: {
      const auto& image = static_cast<const gui::UIImage&>(o);
      // A flipped picture is the same drawing through a mirror of its box,
      // so nine-slice borders and fills mirror with it.
      if (image.flipX()) painter.setTransform(ctx.m * mirrorX(box.w));
      drawPicture(gui::Pictures::get(image.url()), box, image.grid(), image.fillMethod(), image.fillAmount(),
                  image.tint(), ctx);
      break;
    }
    case gui::ObjectKind::Loader: {
      const auto& loader = static_cast<const gui::UILoader&>(o);
      std::shared_ptr<engine::Texture> picture;
      if (loader.texture()) picture = loader.texture()->native;
      if (!picture && loader.url().rfind("ui://", 0) == 0) picture = gui::Pictures::get(loader.url());
      drawLoaderPicture(loader, picture, box, ctx);
      break;
    }
    case gui::ObjectKind::Text:
    case gui::ObjectKind::TextInput:
      drawText(static_cast<const gui::UIText&>(o), box, ctx);
      break;
    case gui::ObjectKind::RichText:
      drawRichText(static_cast<const gui::UIRichText&>(o), box, ctx);
      break;
    default:
      break;   // groups, movie clips and plain components have no look of their own
  }

  const auto* component = dynamic_cast<const gui::UIComponent*>(&o);
  if (!component) return;
  if (o.kind() == gui::ObjectKind::ProgressBar && !component->getChild("bar"))
    drawProgressTrack(static_cast<const gui::UIProgressBar&>(o), box, ctx);

  const SDL_Rect outer = clip;
  Context inner = ctx;
  if (component->overflow() != gui::Overflow::Visible) {
    if (!intersect(parent.clip, painter.outputBounds(box), inner.clip)) return;
    setClip(inner.clip);
  }
  drawChildren(*component, inner);
  if (o.kind() == gui::ObjectKind::Button) {
    const auto& button = static_cast<const gui::UIButton&>(o);
    painter.setTransform(ctx.m);
    if (!button.title().empty()) drawString(button.title(), button.titleFormat(), button.titleFormat().color, box, true, ctx);
  }
  setClip(outer);
}

void UIRenderer::State::drawChildren(const gui::UIComponent& c, const Context& ctx) {
  Context forChildren = ctx;
  // A bar's width follows its value at draw time; the object keeps its own size.
  const gui::UIObject* bar = nullptr;
  double ratio = 1;
  if (c.kind() == gui::ObjectKind::ProgressBar) {
    bar = c.getChild("bar");
    ratio = std::clamp(static_cast<const gui::UIProgressBar&>(c).ratio(), 0.0, 1.0);
  }
  for (const gui::UIObject* child : c.drawingOrder()) {
    if (child == bar) {
      glm::vec2 size{static_cast<float>(child->width() * ratio), child->height()};
      const auto* barComponent = dynamic_cast<const gui::UIComponent*>(child);
      if (!barComponent) {
        drawObject(*child, forChildren, &size);
        continue;
      }
      // A bar that is a component: its children are cut at the shortened width.
      Context cut = forChildren;
      painter.setTransform(forChildren.m * child->localToParentTransform());
      if (!intersect(forChildren.clip, painter.outputBounds({0, 0, size.x, size.y}), cut.clip)) continue;
      const SDL_Rect outer = clip;
      setClip(cut.clip);
      drawObject(*child, cut);
      setClip(outer);
      continue;
    }
    drawObject(*child, forChildren);
  }
}

void UIRenderer::State::drawProgressTrack(const gui::UIProgressBar& bar, const Box& box, const Context& ctx) {
  double ratio = std::clamp(bar.ratio(), 0.0, 1.0);
  painter.fillRect(box, shade(kTrack, ctx.alpha, ctx.grey));
  painter.fillRect({0, 0, static_cast<float>(box.w * ratio), box.h}, shade(kProgress, ctx.alpha, ctx.grey));
}

void UIRenderer::State::drawShape(const gui::ShapeLook& shape, const Box& box, const Context& ctx) {
  if (shape.shape == gui::ShapeKind::None || box.w <= 0 || box.h <= 0) return;
  const SDL_Color fill = shade(shape.fillColor, ctx.alpha, ctx.grey);
  const SDL_Color line = shade(shape.lineColor, ctx.alpha, ctx.grey);
  const float lw = std::clamp(shape.lineSize, 0.0f, std::min(box.w, box.h) / 2);
  // The line lies inside the box, over the fill.
  const Box inner{lw, lw, box.w - 2 * lw, box.h - 2 * lw};
  if (shape.shape == gui::ShapeKind::Rect) {
    painter.fillRect(lw > 0 ? inner : box, fill);
    if (lw > 0 && line.a > 0) {
      painter.fillRect({0, 0, box.w, lw}, line);
      painter.fillRect({0, box.h - lw, box.w, lw}, line);
      painter.fillRect({0, lw, lw, box.h - 2 * lw}, line);
      painter.fillRect({box.w - lw, lw, lw, box.h - 2 * lw}, line);
    }
    return;
  }
  // Enough points for the drawn size: the larger of the output's stretch along either axis.
  const glm::mat3& m = painter.transform();
  float stretch = std::max(std::hypot(m[0][0], m[0][1]), std::hypot(m[1][0], m[1][1]));
  std::vector<glm::vec2> outer, within;
  if (shape.shape == gui::ShapeKind::Ellipse) {
    int n = arcPoints(std::max(box.w, box.h) / 2 * stretch, 1);
    outer = ellipseOutline(box, n);
    if (lw > 0) within = ellipseOutline(inner, n);
  } else {
    float r = std::clamp(shape.corner, 0.0f, std::min(box.w, box.h) / 2);
    int n = arcPoints(r * stretch, 0.25f);
    outer = roundRectOutline(box, r, n);
    if (lw > 0) within = roundRectOutline(inner, std::max(0.0f, r - lw), n);
  }
  painter.fillConvex(lw > 0 ? within : outer, fill);
  if (lw > 0) painter.fillRing(outer, within, line);
}

void UIRenderer::State::drawPicture(const std::shared_ptr<engine::Texture>& texture, const Box& box,
                                    const gui::NineGrid& grid, const std::string& fillMethod, float fillAmount,
                                    gui::Color tint, const Context& ctx) {
  if (!texture || box.w <= 0 || box.h <= 0) return;
  Uploaded up = pictures.get(texture, ctx.grey);
  if (!up.texture) return;
  const SDL_Color color = shade(tint, ctx.alpha, ctx.grey);
  const Box whole{0, 0, static_cast<float>(up.width), static_cast<float>(up.height)};
  if (fillMethod == "horizontal" || fillMethod == "vertical") {
    Slice p = linearFill(box, up.width, up.height, fillMethod == "vertical", fillAmount);
    painter.drawTexture(up.texture, up.width, up.height, p.box, p.uv, color);
  } else if (fillMethod == "radial") {
    radialFill(box, fillAmount, fanPoints, fanUVs);
    painter.drawTexturedFan(up.texture, fanPoints, fanUVs, color);
  } else if (!grid.empty()) {
    for (const Slice& p : nineSlice(box, up.width, up.height, grid))
      painter.drawTexture(up.texture, up.width, up.height, p.box, p.uv, color);
  } else {
    painter.drawTexture(up.texture, up.width, up.height, box, whole, color);
  }
}

void UIRenderer::State::drawLoaderPicture(const gui::UILoader& loader, const std::shared_ptr<engine::Texture>& texture,
                                          const Box& box, const Context& ctx) {
  if (!texture || box.w <= 0 || box.h <= 0) return;
  Uploaded up = pictures.get(texture, ctx.grey);
  if (!up.texture) return;
  const SDL_Color color = shade(loader.tint(), ctx.alpha, ctx.grey);
  const Box at = fitPicture(box, up.width, up.height, loader.fill(), loader.align(), loader.verticalAlign());
  const Box whole{0, 0, static_cast<float>(up.width), static_cast<float>(up.height)};
  const bool inside = at.x >= box.x && at.y >= box.y && at.x + at.w <= box.x + box.w && at.y + at.h <= box.y + box.h;
  if (inside && loader.grid().empty()) {   // the common case: nothing to cut
    painter.drawTexture(up.texture, up.width, up.height, at, whole, color);
    return;
  }
  std::vector<Slice> slices;
  if (loader.grid().empty())
    slices.push_back({at, whole});
  else
    slices = nineSlice(at, up.width, up.height, loader.grid());
  // What reaches beyond the box is cut off, so a covering or unscaled picture never spills over its neighbours.
  for (Slice& slice : slices)
    if (cropSlice(slice, box))
      for (const Slice& piece : wholeTexels(slice))
        painter.drawTexture(up.texture, up.width, up.height, piece.box, piece.uv, color);
}

Box UIRenderer::State::drawString(const std::string& text, const gui::TextFormat& f, gui::Color color, const Box& box,
                                  bool wrap, const Context& ctx) {
  TextStyle s = style(f, color, ctx.grey);
  if (wrap && box.w > 0) s.wrapWidth = static_cast<int>(std::lround(box.w * scale));
  s.align = f.align == gui::HAlign::Left ? 0 : f.align == gui::HAlign::Center ? 1 : 2;
  TextImage image = texts.get(text, s);
  if (!image.texture) return {};
  const float w = image.width / scale, h = image.height / scale;
  const Box at{(box.w - w) * alignFactor(f.align), (box.h - h) * alignFactor(f.verticalAlign), w, h};
  const Box uv{0, 0, static_cast<float>(image.width), static_cast<float>(image.height)};
  painter.drawTexture(image.texture, image.width, image.height, at, uv, shade({255, 255, 255, 255}, ctx.alpha, false));
  return at;
}

void UIRenderer::State::drawText(const gui::UIText& t, const Box& box, const Context& ctx) {
  const gui::TextFormat& f = t.textFormat();
  if (t.kind() != gui::ObjectKind::TextInput) {
    if (!t.text().empty()) drawString(t.text(), f, f.color, box, true, ctx);
    return;
  }
  const auto& input = static_cast<const gui::UITextInput&>(t);
  Box at;
  if (!input.text().empty()) at = drawString(input.text(), f, f.color, box, false, ctx);
  else if (!input.promptText().empty()) drawString(input.promptText(), f, kPrompt, box, false, ctx);
  if (!root || root->focus() != &input || !texts.error().empty()) return;
  // The caret: a bar one line high after the text (where the text would start while it is empty).
  const float lineH = texts.lineHeight(style(f, f.color, false).size, f.bold) / scale;
  const float x = input.text().empty() ? box.w * alignFactor(f.align) : at.x + at.w;
  const float y = (box.h - lineH) * alignFactor(f.verticalAlign);
  painter.fillRect({std::min(x, box.w - 2 / scale), y, 2 / scale, lineH}, shade(f.color, ctx.alpha, ctx.grey));
}

void UIRenderer::State::drawRichText(const gui::UIRichText& t, const Box& box, const Context& ctx) {
  if (t.text().empty() || !texts.error().empty()) return;
  const gui::TextFormat& f = t.textFormat();
  TextStyle base = style(f, f.color, false);
  const int wrap = box.w > 0 ? static_cast<int>(std::lround(box.w * scale)) : 0;
  RichLayout layout = layOutSpans(t.spans(), base.color, texts, base.size, base.bold, wrap);
  const float blockH = static_cast<float>(layout.lineHeight * static_cast<int>(layout.lineWidths.size()));
  const float top = (box.h * scale - blockH) * alignFactor(f.verticalAlign);
  for (const TextRun& run : layout.runs) {
    TextStyle s = style(f, {run.color.r, run.color.g, run.color.b, run.color.a}, ctx.grey);
    TextImage image = texts.get(run.text, s);
    if (!image.texture) continue;
    const float lineW = static_cast<float>(layout.lineWidths[static_cast<std::size_t>(run.line)]);
    const float x = (box.w * scale - lineW) * alignFactor(f.align) + static_cast<float>(run.x);
    const float y = top + static_cast<float>(run.line * layout.lineHeight);
    const Box at{x / scale, y / scale, image.width / scale, image.height / scale};
    const Box uv{0, 0, static_cast<float>(image.width), static_cast<float>(image.height)};
    painter.drawTexture(image.texture, image.width, image.height, at, uv, shade({255, 255, 255, 255}, ctx.alpha, false));
  }
}

UIRenderer::UIRenderer(SDL_Renderer* target) : m_state(std::make_unique<State>(target)) {
  gui::TextMetrics::setMeasurer(
      FontMeasurer{m_state->textCache, FontMeasurer::live(gui::TextMetrics::currentMeasurer())});
}

UIRenderer::~UIRenderer() {
  const FontMeasurer* mine = gui::TextMetrics::currentMeasurer().target<FontMeasurer>();
  if (mine && !mine->texts.owner_before(m_state->textCache) && !m_state->textCache.owner_before(mine->texts)) {
    gui::TextMetrics::Measurer previous = mine->previous;
    gui::TextMetrics::setMeasurer(FontMeasurer::live(std::move(previous)));
  }
}

void UIRenderer::draw(const gui::UIRoot& root, const Viewport& viewport) {
  State& s = *m_state;
  s.pictures.sweep();
  SDL_RenderSetClipRect(s.target, nullptr);
  SDL_SetRenderDrawColor(s.target, kLetterbox.r, kLetterbox.g, kLetterbox.b, kLetterbox.a);
  SDL_RenderClear(s.target);
  if (viewport.width > 0 && viewport.height > 0) s.scene.draw({viewport.x, viewport.y, viewport.width, viewport.height});
  if (viewport.width > 0 && viewport.height > 0 && viewport.scale > 0 && !root.isDisposed() && root.visible()) {
    s.root = &root;
    s.scale = viewport.scale;
    Context ctx;
    // Stage points to output pixels: the viewport's corner and scale.
    ctx.m = glm::mat3(viewport.scale, 0, 0, 0, viewport.scale, 0, static_cast<float>(viewport.x),
                      static_cast<float>(viewport.y), 1);
    ctx.clip = {viewport.x, viewport.y, viewport.width, viewport.height};
    // Nothing reaches the bars: the stage is the outermost clip.
    s.clip = ctx.clip;
    s.painter.setClip(s.clip);
    SDL_RenderSetClipRect(s.target, &s.clip);
    s.drawObject(root, ctx);
    SDL_RenderSetClipRect(s.target, nullptr);
    s.root = nullptr;
  }
  s.texts.endFrame();
}

void UIRenderer::draw(const gui::UIRoot& root) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(m_state->target, &w, &h);
  draw(root, letterbox(w, h, root.width(), root.height()));
}

void UIRenderer::drawAlone(const gui::UIObject& object, float margin) {
  State& s = *m_state;
  s.pictures.sweep();
  SDL_RenderSetClipRect(s.target, nullptr);
  SDL_SetRenderDrawBlendMode(s.target, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(s.target, 0, 0, 0, 0);
  SDL_RenderClear(s.target);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(s.target, &w, &h);
  s.root = nullptr;   // no focus caret in a painting
  s.scale = 1;
  Context ctx;
  ctx.m = glm::mat3(1, 0, 0, 0, 1, 0, margin, margin, 1);
  ctx.clip = {0, 0, w, h};
  s.clip = ctx.clip;
  s.painter.setClip(s.clip);
  SDL_RenderSetClipRect(s.target, &s.clip);
  s.drawObject(object, ctx, nullptr, true);
  SDL_RenderSetClipRect(s.target, nullptr);
  s.texts.endFrame();
}

const std::string& UIRenderer::fontError() const { return m_state->texts.error(); }

void UIRenderer::setSceneLayer(std::shared_ptr<const engine::Texture> picture) { m_state->scene.set(std::move(picture)); }

UIRenderer::CacheCounts UIRenderer::cacheCounts() const {
  return {m_state->pictures.size(), m_state->texts.size(), m_state->pictures.uploads(), m_state->scene.uploads()};
}

}  // namespace render
