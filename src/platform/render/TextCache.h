#pragma once
// Texts as SDL textures through SDL2_ttf, with one font file for every
// font alias (a CJK font, so Chinese and English both have glyphs).
// Rendered texts are kept by (text, size, style, colours, wrap width,
// alignment) and evicted once unused for kKeepFrames frames. When the font
// cannot be opened, error() says so (logged once) and nothing is drawn.

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

namespace render {

/// How a text is rasterised, in output pixels.
struct TextStyle {
  int size = 28;
  bool bold = false;
  SDL_Color color{0, 0, 0, 255};
  int outline = 0;                     // outline width in pixels, 0 for none
  SDL_Color outlineColor{0, 0, 0, 255};
  int wrapWidth = 0;                   // wrap lines at this width; 0 breaks only at newlines
  int align = 0;                       // of wrapped lines: 0 left, 1 centre, 2 right
};

struct TextImage {
  SDL_Texture* texture = nullptr;      // nullptr: nothing to draw
  int width = 0, height = 0;           // in output pixels
};

class TextCache {
 public:
  static constexpr int kKeepFrames = 300;   // about ten seconds at the game's 30 frames per second
  static constexpr int kMaxSize = 512;      // larger sizes are drawn at this size

  TextCache(SDL_Renderer* target, std::string fontFile);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  const std::string& error() const { return m_error; }   // "" when texts can be drawn
  TextImage get(const std::string& text, const TextStyle& style);   // rendered once, then kept while used
  int measure(const std::string& text, int size, bool bold);         // width in pixels on one line
  int lineHeight(int size, bool bold);                               // distance between lines in pixels
  void endFrame();                                                    // counts a frame; evicts what went unused
  std::size_t size() const { return m_texts.size(); }                // texts kept

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    long lastUsed = 0;
  };
  TTF_Font* font(int size, bool bold, int outline);
  SDL_Surface* render(const std::string& text, const TextStyle& style);

  SDL_Renderer* m_target;
  std::string m_file;
  std::string m_error;
  bool m_ttf = false;
  std::map<std::tuple<int, bool, int>, TTF_Font*> m_fonts;
  std::unordered_map<std::string, Entry> m_texts;
  std::string m_key;                   // reused, so that a lookup allocates nothing
  long m_frame = 0;
};

}  // namespace render
