#pragma once
// Engine textures as SDL textures. Each engine texture is uploaded once,
// again when its revision changes, and its SDL textures are freed once the
// engine texture is gone (entries hold it weakly). Encoded pictures are
// decoded once; block-compressed formats have no pixels here and give
// nothing. A grey copy is made on first use for grayed objects.

#include <SDL.h>

#include <map>
#include <memory>

#include "platform/engine/Texture.h"

namespace render {

struct Uploaded {
  SDL_Texture* texture = nullptr;   // nullptr: nothing to draw
  int width = 0, height = 0;        // in texture pixels
};

class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* target) : m_target(target) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  /// The SDL texture of `source` (its grey copy when `grey`), uploading it when new or changed.
  Uploaded get(const std::shared_ptr<engine::Texture>& source, bool grey);
  void sweep();                                // frees what belongs to engine textures that are gone
  std::size_t size() const { return m_entries.size(); }
  int uploads() const { return m_uploads; }    // uploads so far (a changed revision counts again)

 private:
  struct Entry {
    std::weak_ptr<engine::Texture> source;
    int revision = 0;
    std::shared_ptr<engine::Texture> decoded;   // an Encoded source's pixels
    SDL_Texture* texture = nullptr;
    SDL_Texture* grey = nullptr;
    int width = 0, height = 0;
    bool failed = false;                         // nothing to draw until the revision changes
  };
  void upload(Entry& entry, const engine::Texture& source);
  SDL_Texture* makeTexture(const engine::Texture& pixels, bool grey);
  static void release(Entry& entry);

  SDL_Renderer* m_target;
  std::map<const engine::Texture*, Entry> m_entries;
  int m_uploads = 0;
};

}  // namespace render
