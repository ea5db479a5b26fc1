// Cost of drawing a UI tree the size of the home hub (about 150 objects:
// rectangles, pictures and texts on a 1080 x 1920 stage) with UIRenderer
// into a 540 x 960 software canvas, against a floor: bare SDL calls drawing
// the same rectangles, pictures and texts at the same places (texts
// rendered once beforehand, as the renderer's cache keeps them). Then one
// engine frame with drawing against the same frame without it. Prints the
// times and ratios; the machines are shared, so the ratios are the figures
// to compare between runs.

#include <benchmark/benchmark.h>

#include "support/RatioReporter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Config.h"
#include "platform/engine/Engine.h"
#include "platform/gui/UIButton.h"
#include "platform/gui/UIElements.h"
#include "platform/gui/UILoader.h"
#include "platform/gui/UIRoot.h"
#include "platform/gui/UIRuntime.h"
#include "platform/render/OffscreenCanvas.h"
#include "platform/render/UIRenderer.h"

namespace {

// Half the 1080 x 1920 stage each way. These sizes and kScale have to change together, because
// BareDrawing places everything by kScale alone: 1080 * 0.5 = 540 and 1920 * 0.5 = 960.
constexpr int kOutW = 540, kOutH = 960;
constexpr float kScale = 0.5f;   // output pixels per stage point

// Diagonal stripes eight pixels wide: the row and column are added, divided by 8, and the parity
// picks the colour. Row 0, column 0 gives 0 and so b; row 3, column 6 gives 9 / 8 = 1 and so a.
std::shared_ptr<engine::Texture> picture(int size, engine::Color32 a, engine::Color32 b) {
  auto t = engine::Texture::create(size, size);
  std::vector<engine::Color32> px(static_cast<std::size_t>(size * size));
  for (int i = 0; i < size * size; ++i) px[static_cast<std::size_t>(i)] = ((i / size + i % size) / 8) % 2 ? a : b;
  t->setPixels32(px);
  t->apply();
  return t;
}

/// The hub-like tree: a background, a top bar, a map of course nodes, a tab bar.
struct Hub {
  // Declared first, so the engine exists before the constructor body builds the tree and is
  // destroyed after the textures.
  engine::Engine eng;
  std::vector<std::shared_ptr<engine::Texture>> textures;
  int objects = 0;

  // The runtime takes ownership through adopt, so callers only hold references. x and y are
  // relative to the parent. Containers count in `objects` as well, which brings the whole tree to
  // 148.
  template <class T>
  T& make(float x, float y, float w, float h, gui::UIComponent& parent) {
    auto& o = gui::UIRuntime::instance().adopt(std::make_unique<T>());
    o.setXY(x, y);
    o.setSize(w, h);
    parent.addChild(o);
    ++objects;
    return o;
  }
  void rect(float x, float y, float w, float h, engine::Color32 c, gui::UIComponent& parent) {
    gui::ShapeLook look;
    look.shape = gui::ShapeKind::Rect;
    look.fillColor = c;
    make<gui::UIGraph>(x, y, w, h, parent).setShape(look);
  }
  // `texture` is an index into `textures`, which the constructor must fill before the first call:
  // 0 is the large background, 1 the yellow picture, 2 the grey one.
  void image(float x, float y, float w, float h, int texture, gui::UIComponent& parent) {
    make<gui::UILoader>(x, y, w, h, parent).setTexture(gui::Texture::of(textures[static_cast<std::size_t>(texture)]));
  }
  // The text is white throughout, and BareDrawing::collect renders white without reading the
  // format's colour, so a new colour here needs the same change there.
  void text(float x, float y, float w, float h, const std::string& s, int size, gui::UIComponent& parent) {
    auto& t = make<gui::UIText>(x, y, w, h, parent);
    t.setText(s);
    gui::TextFormat f;
    f.color = {255, 255, 255, 255};
    f.fontSize = size;
    t.setTextFormat(f);
  }

  Hub() {
    gui::UIRoot& root = gui::UIRoot::inst();
    root.setContentScaleFactor(1080, 1920);
    textures = {picture(256, {90, 160, 220, 255}, {80, 150, 210, 255}), picture(64, {250, 200, 60, 255}, {240, 180, 40, 255}),
                picture(64, {240, 240, 240, 255}, {200, 200, 200, 255})};
    auto& screen = make<gui::UIComponent>(0, 0, 1080, 1920, root);
    image(0, 0, 1080, 1920, 0, screen);                              // the map background
    auto& top = make<gui::UIComponent>(0, 0, 1080, 160, screen);
    rect(0, 0, 1080, 160, {20, 40, 80, 200}, top);
    image(20, 20, 120, 120, 2, top);                                 // the avatar
    text(160, 30, 300, 50, "小明", 40, top);
    for (int i = 0; i < 2; ++i) {
      image(560 + i * 260, 40, 64, 64, 1, top);
      text(640 + i * 260, 48, 160, 50, i ? "钻石 3" : "金币 12", 36, top);
    }
    auto& map = make<gui::UIComponent>(0, 160, 1080, 1560, screen);
    // Four columns and six rows. The last node, i = 23, lands at x = 80 + 3 * 240 = 800 and y = 40
    // + 5 * 250 = 1290, so it ends at 1510, inside the map's height of 1560.
    for (int i = 0; i < 24; ++i) {                                   // course nodes: 5 objects each
      auto& node = make<gui::UIButton>(80 + (i % 4) * 240, 40 + (i / 4) * 250, 200, 220, map);
      rect(0, 0, 200, 220, {255, 255, 255, 60}, node);
      image(36, 10, 128, 128, 1, node);
      image(70, 40, 60, 60, 2, node);
      text(0, 150, 200, 50, "第" + std::to_string(i + 1) + "课 Lesson", 30, node);
    }
    auto& tabs = make<gui::UIComponent>(0, 1720, 1080, 200, screen);
    rect(0, 0, 1080, 200, {20, 40, 80, 230}, tabs);
    const char* names[] = {"首页", "商城", "排行", "消息", "我的"};
    // Five tabs of 216 fill the stage width of 1080 exactly.
    for (int i = 0; i < 5; ++i) {
      auto& tab = make<gui::UIButton>(i * 216, 0, 216, 200, tabs);
      image(58, 20, 100, 100, 2, tab);
      text(0, 130, 216, 50, names[i], 34, tab);
    }
    eng.runFrames(1);
  }
};

/// The same drawing as bare SDL calls: what the tree holds, found once, then replayed.
struct BareDrawing {
  // One drawing step in output pixels. For a rectangle `color` is the fill; for a texture it is
  // the modulation, where full white leaves the picture unchanged.
  struct Op {
    SDL_Texture* texture;   // nullptr: a filled rectangle
    SDL_FRect dst;
    SDL_Color color;
  };
  SDL_Renderer* target;
  // Kept in painting order: a later op covers an earlier one.
  std::vector<Op> ops;
  std::vector<SDL_Texture*> owned;
  TTF_Font* font = nullptr;

  // SDL_ttf has to be initialised before collect opens any font.
  BareDrawing(SDL_Renderer* r, const gui::UIRoot& root) : target(r) {
    TTF_Init();
    std::string file = core::Config::text("GAME_FONT", "font", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
    collect(root, file);
  }
  // The textures belong to the SDL renderer, so this object must be destroyed before the canvas
  // that owns it. BM_BareSDL gets that order by declaring the canvas first.
  ~BareDrawing() {
    for (SDL_Texture* t : owned) SDL_DestroyTexture(t);
    TTF_Quit();
  }
  SDL_Texture* upload(const engine::Texture& t) {
    std::vector<engine::Color32> rows(static_cast<std::size_t>(t.width * t.height));
    auto px = t.getPixels32();
    // Turns the picture upside down: the engine's pixels start at the bottom row, SDL's at the
    // top. With a height of 64, output row 0 is read from row 63.
    for (int y = 0; y < t.height; ++y)
      for (int x = 0; x < t.width; ++x)
        rows[static_cast<std::size_t>(y * t.width + x)] = px[static_cast<std::size_t>((t.height - 1 - y) * t.width + x)];
    SDL_Texture* s = SDL_CreateTexture(target, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, t.width, t.height);
    // The pitch of width * 4 relies on Color32 being four bytes in the order r, g, b, a.
    SDL_UpdateTexture(s, nullptr, rows.data(), t.width * 4);
    SDL_SetTextureBlendMode(s, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(s, SDL_ScaleModeLinear);   // as the renderer draws bilinear textures
    owned.push_back(s);
    return s;
  }
  // Walks the tree depth first and adds an object before its children, so parents are painted
  // underneath. Plain containers and buttons match none of the three casts and add no op. Every
  // loader must already have its texture, as it is dereferenced directly.
  void collect(const gui::UIObject& o, const std::string& fontFile) {
    // Course node i = 5 sits at (320, 290) in the map, which starts 160 down the stage, so its
    // stage position (320, 450) becomes pixel (160, 225).
    glm::vec2 at = o.localToGlobal({0, 0}) * kScale;
    SDL_FRect dst{std::round(at.x), std::round(at.y), std::round(o.width() * kScale), std::round(o.height() * kScale)};
    if (auto* g = dynamic_cast<const gui::UIGraph*>(&o)) {
      auto c = g->shape().fillColor;
      ops.push_back({nullptr, dst, {c.r, c.g, c.b, c.a}});
    } else if (auto* l = dynamic_cast<const gui::UILoader*>(&o)) {
      ops.push_back({upload(*l->texture()->native), dst, {255, 255, 255, 255}});
    } else if (auto* t = dynamic_cast<const gui::UIText*>(&o)) {
      // The font is opened at its output size, 40 on the stage becoming 20 here, so the text is
      // copied without scaling.
      int size = static_cast<int>(std::lround(t->textFormat().fontSize * kScale));
      TTF_Font* f = TTF_OpenFontIndex(fontFile.c_str(), size, 0);
      // A font that cannot be opened leaves the text out of the ops, which shows as a lower
      // "calls" counter.
      if (f) {
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, t->text().c_str(), {255, 255, 255, 255}, static_cast<Uint32>(dst.w));
        SDL_Texture* tex = SDL_CreateTextureFromSurface(target, s);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        owned.push_back(tex);
        // Uses the rendered surface's own size instead of the object's box; the box only supplies
        // the position and the wrap width.
        ops.push_back({tex, {dst.x, dst.y, static_cast<float>(s->w), static_cast<float>(s->h)}, {255, 255, 255, 255}});
        SDL_FreeSurface(s);
        TTF_CloseFont(f);
      }
    }
    if (auto* c = dynamic_cast<const gui::UIComponent*>(&o))
      for (const gui::UIObject* child : c->children()) collect(*child, fontFile);
  }
  void draw() {
    SDL_SetRenderDrawColor(target, 0, 0, 0, 255);
    SDL_RenderClear(target);
    // Needed for the translucent rectangles, such as the nodes' alpha of 60. Textures carry their
    // own blend mode, set when they were made.
    SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
    for (const Op& op : ops) {
      if (op.texture) {
        SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
        SDL_SetTextureAlphaMod(op.texture, op.color.a);
        SDL_RenderCopyF(target, op.texture, nullptr, &op.dst);
      } else {
        SDL_SetRenderDrawColor(target, op.color.r, op.color.g, op.color.b, op.color.a);
        SDL_RenderFillRectF(target, &op.dst);
      }
    }
    // SDL may queue render commands, so without the flush the timed loop could leave out the pixel
    // work.
    SDL_RenderFlush(target);
  }
};

std::unique_ptr<render::OffscreenCanvas> canvas() {
  std::string error;
  auto c = render::OffscreenCanvas::create(kOutW, kOutH, error);
  if (!c) std::fprintf(stderr, "no canvas: %s\n", error.c_str());
  return c;
}

// The hub is built before the canvas and renderer and therefore outlives both.
void BM_DrawTree(benchmark::State& state) {
  Hub hub;
  auto out = canvas();
  render::UIRenderer renderer(out->renderer());
  renderer.draw(gui::UIRoot::inst());   // uploads and text rendering happen here, once
  for (auto _ : state) {
    renderer.draw(gui::UIRoot::inst());
    // Flushed inside the timed loop, as BareDrawing::draw does, so both sides include the
    // rasterising.
    SDL_RenderFlush(out->renderer());
  }
  state.counters["objects"] = hub.objects;
}

void BM_BareSDL(benchmark::State& state) {
  Hub hub;
  auto out = canvas();
  BareDrawing bare(out->renderer(), gui::UIRoot::inst());
  bare.draw();
  for (auto _ : state) bare.draw();
  // One per op: 115 when all texts render, since 33 of the 148 objects are containers or buttons
  // that draw nothing themselves.
  state.counters["calls"] = static_cast<double>(bare.ops.size());
}

void BM_FrameWithDrawing(benchmark::State& state) {
  Hub hub;
  auto out = canvas();
  render::UIRenderer renderer(out->renderer());
  renderer.draw(gui::UIRoot::inst());
  for (auto _ : state) {
    // The same step as in BM_FrameWithoutDrawing, so the gap between the two is the draw and its
    // flush.
    hub.eng.step();
    renderer.draw(gui::UIRoot::inst());
    SDL_RenderFlush(out->renderer());
  }
}

void BM_FrameWithoutDrawing(benchmark::State& state) {
  Hub hub;
  for (auto _ : state) hub.eng.step();
}

// main looks the results up by these function names, so renaming a benchmark means changing its
// string there too.
BENCHMARK(BM_DrawTree)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareSDL)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithDrawing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithoutDrawing)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  bench::RatioReporter reporter;
  // Runs the benchmarks and fills the reporter, so it has to come before the ratios are printed.
  bench::runAll(argc, argv, reporter);
  reporter.printRatio("BM_DrawTree", "BM_BareSDL", "per frame: UIRenderer", "bare SDL calls (same drawing)");
  reporter.printRatio("BM_FrameWithDrawing", "BM_FrameWithoutDrawing", "per frame: engine frame with drawing",
                      "engine frame without drawing");
  return 0;
}
