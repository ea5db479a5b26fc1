#pragma once
// Lays the coloured spans of a rich text out in lines: words (and each
// CJK character) flow left to right and wrap at the box's width; a
// newline always breaks. The result is runs of one colour on one line,
// each drawn as one text.

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/gui/UIElements.h"

namespace render {

class TextCache;

struct TextRun {
  std::string text;
  SDL_Color color{0, 0, 0, 255};
  int line = 0;
  int x = 0;                      // pixels from the start of its line
};

struct RichLayout {
  std::vector<TextRun> runs;
  std::vector<int> lineWidths;    // pixels, one per line
  int lineHeight = 0;             // pixels
};

/// The layout of `spans` at `size` pixels; spans without a colour (or with one that does not read) take `color`.
RichLayout layOutSpans(const std::vector<gui::UIRichText::Span>& spans, SDL_Color color, TextCache& texts, int size,
                       bool bold, int wrapWidth);

}  // namespace render
