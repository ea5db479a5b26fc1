#pragma once
// One English word of the course content, as a content package stores it.
// Paths are relative to the content store's root.

#include <string>
#include <tuple>

#include "content/PartOfSpeechType.h"
#include "framework/utils/JsonField.h"

struct WordData {
  std::string id;
  std::string en;
  std::string ch;       // Chinese meaning
  std::string icon;     // picture; empty: the UI shows a default picture
  std::string ipa;      // phonetic transcription shown beside the word
  PartOfSpeechType pos = PartOfSpeechType::none;
  std::string audio;    // recorded pronunciation, the reference sound of the word

  static auto jsonFields() {
    return std::tuple{JsonField{"id", &WordData::id},     JsonField{"en", &WordData::en},
                      JsonField{"ch", &WordData::ch},     JsonField{"icon", &WordData::icon},
                      JsonField{"ipa", &WordData::ipa},   JsonField{"pos", &WordData::pos},
                      JsonField{"audio", &WordData::audio}};
  }
};
