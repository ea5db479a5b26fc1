/*
 * Turns strings into textures through SDL_ttf and keeps both the opened fonts and the finished
 * textures for reuse. get() looks a text up by its content and style and renders it on a miss,
 * while measure() and lineHeight() ask the same cached fonts. endFrame() advances the frame
 * counter that get() stamps on entries, and textures that go unused are dropped by it.
 */
#include "platform/render/TextCache.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"

namespace render {

TextCache::TextCache(SDL_Renderer* target, std::string fontFile) : m_target(target), m_file(std::move(fontFile)) {
  if (TTF_Init() != 0) {
    m_error = std::string("[Render] the font library cannot start: ") + TTF_GetError() + "; texts are not drawn";
  } else {
    m_ttf = true;
    // Opened now rather than at the first text, so that a wrong font shows at start-up.
    if (!font(16, false, 0))
      m_error = "[Render] the font '" + m_file + "' cannot be opened (" + TTF_GetError() + "); texts are not drawn";
  }
  if (!m_error.empty()) core::Log::error(m_error);
}

// Textures belong to m_target, so this must run while that renderer still exists. Fonts are closed
// before TTF_Quit, which runs only if TTF_Init succeeded.
TextCache::~TextCache() {
  for (auto& [key, entry] : m_texts) SDL_DestroyTexture(entry.texture);
  for (auto& [key, f] : m_fonts)
    if (f) TTF_CloseFont(f);
  if (m_ttf) TTF_Quit();
}

TTF_Font* TextCache::font(int size, bool bold, int outline) {
  if (!m_ttf) return nullptr;
  // Clamped before the key is built, so all sizes above kMaxSize share one opened font.
  size = std::clamp(size, 1, kMaxSize);
  auto key = std::make_tuple(size, bold, outline);
  if (auto it = m_fonts.find(key); it != m_fonts.end()) return it->second;
  TTF_Font* f = TTF_OpenFontIndex(m_file.c_str(), size, 0);
  if (f) {
    TTF_SetFontStyle(f, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    if (outline > 0) TTF_SetFontOutline(f, outline);
  }
  // A failure is kept too: the file is not tried again every frame.
  m_fonts.emplace(key, f);
  return f;
}

// Returns a surface the caller must free, or null. If the outline cannot be made, the plain text
// is returned instead.
SDL_Surface* TextCache::render(const std::string& text, const TextStyle& s) {
  TTF_Font* fill = font(s.size, s.bold, 0);
  if (!fill) return nullptr;
  const int align = s.align == 1 ? TTF_WRAPPED_ALIGN_CENTER : s.align == 2 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_LEFT;
  // Alignment is state of the cached font, which other styles share, so it is set before each
  // rendering.
  TTF_SetFontWrappedAlign(fill, align);
  SDL_Surface* body = TTF_RenderUTF8_Blended_Wrapped(fill, text.c_str(), s.color, static_cast<Uint32>(std::max(0, s.wrapWidth)));
  if (!body || s.outline <= 0) return body;
  TTF_Font* edge = font(s.size, s.bold, s.outline);
  if (!edge) return body;
  TTF_SetFontWrappedAlign(edge, align);
  // The body sits inset on both sides: a wrap of 200 with outline 2 gives 204. Zero stays zero,
  // which wraps at newlines only.
  const int wrap = s.wrapWidth > 0 ? s.wrapWidth + 2 * s.outline : 0;
  SDL_Surface* under = TTF_RenderUTF8_Blended_Wrapped(edge, text.c_str(), s.outlineColor, static_cast<Uint32>(wrap));
  if (!under) return body;
  // The outline is drawn under the text: the body goes onto it, inset by the outline width.
  SDL_Rect at{s.outline, s.outline, body->w, body->h};
  SDL_SetSurfaceBlendMode(body, SDL_BLENDMODE_BLEND);
  SDL_BlitSurface(body, nullptr, under, &at);
  SDL_FreeSurface(body);
  return under;
}

TextImage TextCache::get(const std::string& text, const TextStyle& s) {
  if (text.empty() || !m_error.empty()) return {};
  m_key.assign(text);
  m_key.push_back('\0');
  // All fields are widened to int, so the array has no padding and equal styles give equal key
  // bytes.
  int fields[] = {s.size, s.bold, s.color.r, s.color.g, s.color.b, s.color.a, s.outline, s.outlineColor.r,
                  s.outlineColor.g, s.outlineColor.b, s.outlineColor.a, s.wrapWidth, s.align};
  m_key.append(reinterpret_cast<const char*>(fields), sizeof fields);
  if (auto it = m_texts.find(m_key); it != m_texts.end()) {
    it->second.lastUsed = m_frame;
    return {it->second.texture, it->second.width, it->second.height};
  }
  Entry e;
  e.lastUsed = m_frame;
  if (SDL_Surface* surface = render(text, s)) {
    e.texture = SDL_CreateTextureFromSurface(m_target, surface);
    e.width = surface->w;
    e.height = surface->h;
    SDL_FreeSurface(surface);
    if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
  }
  // Kept even when empty, so that a text the font cannot render is not retried every frame.
  m_texts.emplace(m_key, e);
  // The cache keeps ownership: a caller must not destroy the texture, nor hold it past endFrame(),
  // which may free it.
  return {e.texture, e.width, e.height};
}

int TextCache::measure(const std::string& text, int size, bool bold) {
  TTF_Font* f = font(size, bold, 0);
  int w = 0, h = 0;
  if (!f || text.empty() || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

int TextCache::lineHeight(int size, bool bold) {
  TTF_Font* f = font(size, bold, 0);
  return f ? TTF_FontLineSkip(f) : 0;
}

void TextCache::endFrame() {
  ++m_frame;
  // Sweeping every 60th frame spares a walk over all texts each frame; an unused texture may
  // outlast kKeepFrames by up to 60 frames.
  if (m_frame % 60 != 0) return;
  for (auto it = m_texts.begin(); it != m_texts.end();) {
    if (m_frame - it->second.lastUsed > kKeepFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = m_texts.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace render
