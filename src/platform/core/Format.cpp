/*
 * Builds the result in one pass over the pattern; inserted texts are not scanned again, so braces
 * inside an argument come out unchanged.
 */
#include "platform/core/Format.h"

#include <vector>

namespace core {

std::string formatTexts(std::string_view pattern, std::initializer_list<std::string> args) {
  std::vector<const std::string*> values;
  values.reserve(args.size());
  for (const auto& a : args) values.push_back(&a);

  std::string out;
  out.reserve(pattern.size() + 16);
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    // Doubled braces are tested before placeholders: "{{0}}" gives "{0}", not the first value.
    if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
      out += '{';
      ++i;
      continue;
    }
    if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
      out += '}';
      ++i;
      continue;
    }
    if (c == '{') {
      std::size_t close = pattern.find('}', i + 1);
      if (close != std::string_view::npos) {
        std::string_view inner = pattern.substr(i + 1, close - i - 1);
        std::size_t index = 0;
        auto [ptr, ec] = std::from_chars(inner.data(), inner.data() + inner.size(), index);
        // The whole text between the braces must be an index in range. Otherwise, as with "{}",
        // "{0:x}" or "{2}" given two values, the brace is copied and the rest follows as plain
        // text.
        if (ec == std::errc() && ptr == inner.data() + inner.size() && !inner.empty() &&
            index < values.size()) {
          out += *values[index];
          i = close;
          continue;
        }
      }
    }
    out += c;
  }
  return out;
}

}  // namespace core
