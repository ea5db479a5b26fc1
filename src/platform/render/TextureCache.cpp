/*
 * Turns engine textures into drawable SDL textures, with one entry for each source address. get()
 * finds or creates the entry and calls upload() when it is new or its revision differs; upload()
 * decodes if needed and hands the pixels to makeTexture(), which get() also calls for the grey
 * copy. Failures are logged or remembered in the entry and come back as an empty Uploaded.
 */
#include "platform/render/TextureCache.h"

#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/ImageCodec.h"

namespace render {

// The renderer must still exist here, because destroying an SDL renderer also frees its textures.
TextureCache::~TextureCache() {
  for (auto& [key, entry] : m_entries) release(entry);
}

// Frees only the SDL textures; decoded pixels and the failed flag stay, so get() resets those
// itself.
void TextureCache::release(Entry& entry) {
  if (entry.texture) SDL_DestroyTexture(entry.texture);
  if (entry.grey) SDL_DestroyTexture(entry.grey);
  entry.texture = entry.grey = nullptr;
}

void TextureCache::sweep() {
  for (auto it = m_entries.begin(); it != m_entries.end();) {
    if (it->second.source.expired()) {
      release(it->second);
      it = m_entries.erase(it);
    } else {
      ++it;
    }
  }
}

Uploaded TextureCache::get(const std::shared_ptr<engine::Texture>& source, bool grey) {
  if (!source) return {};
  auto it = m_entries.find(source.get());
  // A freed texture's address may come back for a new one: the weak handle tells them apart.
  if (it != m_entries.end() && it->second.source.lock() != source) {
    release(it->second);
    m_entries.erase(it);
    it = m_entries.end();
  }
  if (it == m_entries.end()) {
    it = m_entries.emplace(source.get(), Entry{}).first;
    it->second.source = source;
    upload(it->second, *source);
  } else if (it->second.revision != source->revision) {
    release(it->second);
    // Stale decoded pixels would otherwise feed the grey copy if the new revision is no longer
    // Encoded.
    it->second.decoded.reset();
    it->second.failed = false;
    upload(it->second, *source);
  }
  Entry& e = it->second;
  if (e.failed || !e.texture) return {};
  if (!grey) return {e.texture, e.width, e.height};
  if (!e.grey) e.grey = makeTexture(e.decoded ? *e.decoded : *source, true);
  // Falls back to the coloured texture when no grey copy could be made.
  return {e.grey ? e.grey : e.texture, e.width, e.height};
}

void TextureCache::upload(Entry& e, const engine::Texture& source) {
  // Recorded before anything can fail, so a bad picture is not decoded again on every get().
  e.revision = source.revision;
  const engine::Texture* pixels = &source;
  if (source.format == engine::TextureFormat::Encoded) {
    e.decoded = std::make_shared<engine::Texture>();
    std::string error;
    if (!engine::ImageCodec::decode(source.pixels, *e.decoded, &error)) {
      core::Log::error("[Render] picture '" + source.name + "' cannot be decoded: " + error);
      e.decoded.reset();
      e.failed = true;
      return;
    }
    pixels = e.decoded.get();
  }
  if (engine::bytesPerPixel(pixels->format) == 0 || pixels->width <= 0 || pixels->height <= 0) {
    e.failed = true;   // block-compressed or empty: a device format, nothing to draw here
    return;
  }
  e.texture = makeTexture(*pixels, false);
  e.width = pixels->width;
  e.height = pixels->height;
  e.failed = e.texture == nullptr;
  ++m_uploads;
}

SDL_Texture* TextureCache::makeTexture(const engine::Texture& source, bool grey) {
  std::vector<engine::Color32> colors;
  try {
    colors = source.getPixels32();
  } catch (const std::exception& e) {
    core::Log::error("[Render] picture '" + source.name + "' has unreadable pixels: " + e.what());
    return nullptr;
  }
  const int w = source.width, h = source.height;
  // The row copy below reads exactly w * h colours, so any other count is refused.
  if (colors.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) return nullptr;
  // Engine rows run bottom first, SDL's top first.
  std::vector<engine::Color32> rows(colors.size());
  for (int y = 0; y < h; ++y) {
    // With h = 3, output row 0 takes engine row 2.
    const engine::Color32* from = colors.data() + static_cast<std::size_t>(h - 1 - y) * w;
    engine::Color32* to = rows.data() + static_cast<std::size_t>(y) * w;
    for (int x = 0; x < w; ++x) {
      engine::Color32 c = from[x];
      if (grey) {
        // The weights sum to 1000 and the 500 rounds to nearest: pure red 255 gives 76745 / 1000 =
        // 76, and white stays 255.
        auto l = static_cast<std::uint8_t>((c.r * 299 + c.g * 587 + c.b * 114 + 500) / 1000);
        c.r = c.g = c.b = l;
      }
      to[x] = c;
    }
  }
  SDL_Texture* t = SDL_CreateTexture(m_target, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) {
    core::Log::error("[Render] picture '" + source.name + "' cannot be uploaded: " + SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(t, nullptr, rows.data(), w * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, source.filterMode == engine::FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  return t;
}

}  // namespace render
