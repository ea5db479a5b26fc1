/*
 * Turns a word into the two strings its card face needs: a picture address and the name of a
 * word-class page.
 */
#include "exercises/magiccard/CardFace.h"

#include "server/api/AppConfig.h"

namespace CardFace {

std::string IconUrl(const WordData& word) {
  if (word.icon.empty()) return NoIcon;
  return AppConfig::ASSET_ROOT_PATH() + word.icon;
}

std::string PartOfSpeechPage(const WordData& word) {
  switch (word.pos) {
    case PartOfSpeechType::n: return "n";
    case PartOfSpeechType::v: return "v";
    case PartOfSpeechType::adj: return "adj";
    case PartOfSpeechType::ad: return "ad";
    case PartOfSpeechType::group: return "group";
    // PartOfSpeechType::none ends up here too.
    default: return "other";
  }
}

}  // namespace CardFace
