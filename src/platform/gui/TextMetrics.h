#pragma once
// How wide a text is on one line. Layout code (bubbles that grow with their
// text, centred captions) asks here instead of asking a font, so it works
// the same with and without a renderer: the UI renderer installs a measurer
// from the font it draws with while it exists; without one a fixed rule
// applies (docs/ARCHITECTURE.md, "Text width"), which tests rely on.

#include <functional>
#include <string_view>

#include "platform/gui/Look.h"

namespace gui::TextMetrics {

/// Width in design pixels of one line of plain text (no line breaks in it).
using Measurer = std::function<float(std::string_view plainText, const TextFormat& format)>;

void setMeasurer(Measurer measurer);                    // null restores the rule
bool hasMeasurer();                                     // a measurer is installed
const Measurer& currentMeasurer();                      // the installed one (empty: the rule)
/// The width of plain text (the longest of its lines) by the installed measurer, else by the rule.
float measure(std::string_view plainText, const TextFormat& format);
/// The rule: fontSize/2 per character, fontSize per wide or full-width character; the longest line.
float ruleWidth(std::string_view plainText, float fontSize);
bool isWide(char32_t codePoint);                        // East-Asian wide or full-width

}  // namespace gui::TextMetrics
