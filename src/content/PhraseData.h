#pragma once
// One phrase or sentence of the course content.

#include <string>
#include <tuple>

#include "framework/utils/JsonField.h"

struct PhraseData {
  std::string id;
  std::string en;      // the English sentence
  std::string ch;      // its Chinese meaning
  std::string audio;   // path of the recorded sentence

  static auto jsonFields() {
    return std::tuple{JsonField{"id", &PhraseData::id}, JsonField{"en", &PhraseData::en},
                      JsonField{"ch", &PhraseData::ch}, JsonField{"audio", &PhraseData::audio}};
  }
};
