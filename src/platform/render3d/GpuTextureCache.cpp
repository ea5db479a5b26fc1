/*
 * Converts engine textures of differing formats to plain RGBA bytes and keeps a GL texture for
 * each. get() looks the texture up by address and, when the revision differs, has upload() decode,
 * convert, check the size and send it; any failure on that path ends in the shared white texture,
 * so a caller gets a name to bind either way. createWhite() has to run before the first get(),
 * since it also reads the size limit that upload() tests against. Entries hold weak pointers and
 * do not keep engine textures alive.
 */
#include "platform/render3d/GpuTextureCache.h"

#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/Texture.h"

namespace render3d {
namespace {

// Sets the state of the texture bound to GL_TEXTURE_2D, so upload() calls it with the new one
// bound.
void applySampling(const engine::Texture& texture) {
  const GLint wrap = texture.wrapMode == engine::TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  switch (texture.filterMode) {
    case engine::FilterMode::Point:
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      break;
    case engine::FilterMode::Bilinear:
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      break;
    case engine::FilterMode::Trilinear:
      // Mipmaps are computed from level 0, so the pixels must already be uploaded. Without them
      // the mipmap filter below would leave the texture incomplete.
      glGenerateMipmap(GL_TEXTURE_2D);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      break;
  }
}

// RGBA bytes of a texture with pixels here; empty with `why` when it has none usable.
std::vector<std::uint8_t> rgbaBytes(const engine::Texture& texture, std::string& why) {
  const std::size_t count = static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height);
  const int bpp = engine::bytesPerPixel(texture.format);
  if (bpp == 0) {
    why = "its format has no pixels here";
    return {};
  }
  // Only too few bytes are refused; extra ones after the first image are ignored. A 2x2 RGBA32
  // texture needs 4 x 4 = 16.
  if (texture.pixels.size() < count * static_cast<std::size_t>(bpp)) {
    why = "it holds fewer bytes than its size needs";
    return {};
  }
  std::vector<std::uint8_t> out(count * 4);
  if (texture.format == engine::TextureFormat::RGBA32) {
    std::copy_n(texture.pixels.begin(), out.size(), out.begin());
  } else if (texture.format == engine::TextureFormat::Alpha8) {
    // An alpha map tints with the material colour: white with the map's coverage.
    for (std::size_t i = 0; i < count; ++i) {
      out[4 * i] = out[4 * i + 1] = out[4 * i + 2] = 255;
      out[4 * i + 3] = texture.pixels[i];
    }
  } else {
    try {
      const std::vector<engine::Color32> colors = texture.getPixels32();
      // Bounded by both sizes: if fewer colours come back than pixels, the rest stay transparent
      // black.
      for (std::size_t i = 0; i < count && i < colors.size(); ++i) {
        out[4 * i] = colors[i].r;
        out[4 * i + 1] = colors[i].g;
        out[4 * i + 2] = colors[i].b;
        out[4 * i + 3] = colors[i].a;
      }
    } catch (const std::exception& e) {
      // A failed conversion becomes a reason for the log, so one bad texture does not stop the
      // frame.
      why = e.what();
      return {};
    }
  }
  return out;
}

}  // namespace

void GpuTextureCache::createWhite() {
  // Until this runs the limit is 0, and upload() would refuse every texture as too large.
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_maxSide);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &m_white);
  glBindTexture(GL_TEXTURE_2D, m_white);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // GL's default minifying filter expects mipmaps, which this texture lacks; without this setting
  // it would be incomplete and not sample as white.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GLuint GpuTextureCache::get(const std::shared_ptr<engine::Texture>& texture) {
  if (!texture) return m_white;
  Entry& entry = m_entries[texture.get()];
  if (entry.texture.lock() != texture) {
    // The address now belongs to another texture. Its GL name is kept and refilled, while the log
    // flag is reset so the new texture can report its own failure.
    entry.texture = texture;
    entry.revision = -1;
    entry.logged = false;
  }
  if (entry.revision != texture->revision) {
    // An upload binds the texture on the active unit, so callers should bind the returned name
    // after this call, not rely on an earlier binding.
    upload(*texture, entry);
    entry.revision = texture->revision;
  }
  return entry.drawable ? entry.name : m_white;
}

void GpuTextureCache::upload(const engine::Texture& texture, Entry& entry) {
  entry.drawable = false;
  std::string why;
  std::vector<std::uint8_t> bytes;
  int width = texture.width, height = texture.height;
  // The size of an encoded picture comes from the decoded result, so the texture's own width and
  // height are not tested here.
  if (texture.format == engine::TextureFormat::Encoded) {
    engine::Texture decoded;
    if (engine::ImageCodec::decode(std::span<const std::uint8_t>(texture.pixels), decoded, &why)) {
      width = decoded.width;
      height = decoded.height;
      bytes = rgbaBytes(decoded, why);
    }
  } else if (width <= 0 || height <= 0) {
    why = "it is empty";
  } else {
    bytes = rgbaBytes(texture, why);
  }
  // For a limit of 16384, a 16384 wide picture passes and a 16385 wide one is drawn white.
  if (!bytes.empty() && (width > m_maxSide || height > m_maxSide)) {
    why = "it is larger than the card takes";
    bytes.clear();
  }
  if (bytes.empty()) {
    if (!entry.logged)
      core::Log::error("[SceneRenderer] texture '" + texture.name + "' is drawn white: " +
                       (why.empty() ? std::string("it has no pixels") : why));
    // Stays set across revisions, so a video with unusable frames logs one line and not one per
    // frame.
    entry.logged = true;
    return;
  }
  if (!entry.name) glGenTextures(1, &entry.name);
  glBindTexture(GL_TEXTURE_2D, entry.name);
  // Rows are tightly packed. Set explicitly because the value is context state: with an alignment
  // of 8, a 3 pixel row of 12 bytes would be read as 16.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Engine rows run bottom first, as GL's do: no flip.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
  // Uses the engine texture's own wrap and filter modes, also for an encoded picture, whose
  // decoded copy only supplies pixels.
  applySampling(texture);
  entry.drawable = true;
}

void GpuTextureCache::sweep() {
  for (auto it = m_entries.begin(); it != m_entries.end();) {
    if (it->second.texture.expired()) {
      // The engine texture is already gone here, so only the entry is used and the key is not
      // dereferenced.
      if (it->second.name) glDeleteTextures(1, &it->second.name);
      it = m_entries.erase(it);
    } else {
      ++it;
    }
  }
}

void GpuTextureCache::release() {
  for (auto& [texture, entry] : m_entries)
    if (entry.name) glDeleteTextures(1, &entry.name);
  m_entries.clear();
  if (m_white) glDeleteTextures(1, &m_white);
  m_white = 0;
}

}  // namespace render3d
