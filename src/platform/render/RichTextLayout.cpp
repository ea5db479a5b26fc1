#include "platform/render/RichTextLayout.h"

#include "platform/render/TextCache.h"

namespace render {
namespace {

/// Length in bytes of the UTF-8 character starting at `s[i]` and its code point.
std::size_t nextChar(const std::string& s, std::size_t i, char32_t& cp) {
  auto c = static_cast<unsigned char>(s[i]);
  std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  if (i + n > s.size()) n = 1;
  cp = n == 1 ? c : c & (0xFF >> (n + 1));
  for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  return n;
}

/// Scripts without spaces between words (CJK and beyond) may break after any character.
bool breaksAnywhere(char32_t cp) { return cp >= 0x2E80; }

}  // namespace

RichLayout layOutSpans(const std::vector<gui::UIRichText::Span>& spans, SDL_Color color, TextCache& texts, int size,
                       bool bold, int wrapWidth) {
  RichLayout out;
  out.lineHeight = texts.lineHeight(size, bold);
  out.lineWidths.push_back(0);
  int line = 0, x = 0;
  for (const auto& span : spans) {
    SDL_Color c = color;
    if (auto parsed = gui::parseColor(span.color)) c = {parsed->r, parsed->g, parsed->b, parsed->a};
    TextRun* run = nullptr;   // the run this span is adding to on the current line
    auto newLine = [&] {
      ++line;
      x = 0;
      out.lineWidths.push_back(0);
      run = nullptr;
    };
    std::size_t i = 0;
    while (i < span.text.size()) {
      // One token: a word with its trailing blanks, a single CJK character, or a newline.
      std::size_t start = i;
      char32_t cp = 0;
      std::size_t n = nextChar(span.text, i, cp);
      if (cp == '\n') {
        newLine();
        i += n;
        continue;
      }
      i += n;
      if (!breaksAnywhere(cp)) {
        bool inBlanks = cp == ' ';
        while (i < span.text.size()) {
          char32_t next = 0;
          std::size_t m = nextChar(span.text, i, next);
          if (next == '\n' || breaksAnywhere(next) || (inBlanks && next != ' ')) break;
          inBlanks = inBlanks || next == ' ';
          i += m;
        }
      }
      std::string token = span.text.substr(start, i - start);
      int w = texts.measure(token, size, bold);
      if (wrapWidth > 0 && x > 0 && x + w > wrapWidth) {
        newLine();
        if (token.find_first_not_of(' ') == std::string::npos) continue;   // blanks at a break vanish
      }
      if (!run) {
        out.runs.push_back({"", c, line, x});
        run = &out.runs.back();
      }
      run->text += token;
      x += w;
      out.lineWidths[static_cast<std::size_t>(line)] = x;
    }
  }
  return out;
}

}  // namespace render
