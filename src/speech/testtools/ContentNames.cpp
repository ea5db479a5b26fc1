/*
 * Turns enumeration values into display text by indexing a fixed table, with the decimal number as
 * the fallback for a value outside it.
 */
#include "speech/testtools/ContentNames.h"

#include <array>

std::string MapNodeTypeName(MapNodeType type) {
  // Entry i must name value i: 0 gives "Word", 10 gives "None", and 11 comes out as "11".
  static constexpr std::array<const char*, 11> names = {"Word",        "Phrase",    "Scene", "RolePlay",
                                                        "QA",          "Turntable", "Translation",
                                                        "Challenge",   "Store",     "Ability", "None"};
  const auto i = static_cast<std::size_t>(type);
  return i < names.size() ? names[i] : std::to_string(static_cast<int>(type));
}

std::string PartOfSpeechName(PartOfSpeechType pos) {
  static constexpr std::array<const char*, 23> names = {
      "none", "n",  "v", "adj", "ad", "vt", "vi",  "prep", "pron", "conj", "s",    "sc",
      "o",    "oc", "aux", "art", "num", "interj", "u", "c", "pl", "abbr", "group"};
  // A negative value turns into a huge index here, so it too ends up as a number.
  const auto i = static_cast<std::size_t>(pos);
  return i < names.size() ? names[i] : std::to_string(static_cast<int>(pos));
}
