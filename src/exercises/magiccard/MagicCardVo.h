#pragma once
// One printed magic card: its id (the whole text its QR link carries after
// "?code=vesk": the card type's number, then the card's own id) and the
// word and the phrase it teaches.

#include <string>
#include <tuple>

#include "content/PhraseData.h"
#include "content/WordData.h"
#include "framework/utils/JsonField.h"

struct MagicCardVo {
  std::string id;
  WordData wordData;
  PhraseData phraseData;

  static auto jsonFields() {
    return std::tuple{JsonField{"id", &MagicCardVo::id}, JsonField{"wordData", &MagicCardVo::wordData},
                      JsonField{"phraseData", &MagicCardVo::phraseData}};
  }
};
