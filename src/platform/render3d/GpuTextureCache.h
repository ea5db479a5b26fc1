#pragma once
// Engine textures on the graphics card: uploaded once per (texture,
// revision), again when the revision changes (video frames), freed when
// the engine texture is gone (each frame's sweep) or with the cache.
// Encoded pictures (PNG, JPEG) are decoded once per revision. A texture
// that cannot be shown (no pixels here, wrong size) is logged once and
// drawn as plain white.

#include <map>
#include <memory>

#include "platform/render3d/GL.h"

namespace engine {
struct Texture;
}

namespace render3d {

class GpuTextureCache {
 public:
  /// Makes the 1x1 white texture untextured surfaces sample; call once with the context current.
  void createWhite();
  GLuint white() const { return m_white; }
  /// The card texture for `texture` (white for null or one that cannot be shown).
  GLuint get(const std::shared_ptr<engine::Texture>& texture);
  /// Frees copies of textures that no longer exist.
  void sweep();
  /// Frees everything (the context must be current).
  void release();
  std::size_t size() const { return m_entries.size(); }

 private:
  struct Entry {
    std::weak_ptr<engine::Texture> texture;
    int revision = -1;
    GLuint name = 0;
    bool drawable = false;
    bool logged = false;
  };
  void upload(const engine::Texture& texture, Entry& entry);

  GLuint m_white = 0;
  GLint m_maxSide = 0;
  std::map<const engine::Texture*, Entry> m_entries;
};

}  // namespace render3d
