#pragma once
// What a card of the course map teaches. MapNodeContentBase has no fields;
// each kind belongs to the card types named beside it. The kinds are
// stored with a kind tag, see ContentRecordJson.h. A QA card's content
// kind is left to the card missions.

#include <string>
#include <tuple>
#include <vector>

#include "content/CoursewareData.h"
#include "content/PhraseData.h"
#include "content/WordData.h"
#include "framework/utils/JsonField.h"

struct MapNodeContentBase {
  virtual ~MapNodeContentBase() = default;
};

// Word cards.
struct MapNodeContentWord : MapNodeContentBase {
  WordData data;
  std::string scene;   // the mission's scene package
  std::string path;    // the package of the route the mission follows

  static auto jsonFields() {
    return std::tuple{JsonField{"data", &MapNodeContentWord::data}, JsonField{"scene", &MapNodeContentWord::scene},
                      JsonField{"path", &MapNodeContentWord::path}};
  }
};

// Phrase cards.
struct MapNodeContentPhrase : MapNodeContentBase {
  PhraseData data;
  std::string scene;
  std::string path;
  std::string monster;   // the monster's package

  static auto jsonFields() {
    return std::tuple{JsonField{"data", &MapNodeContentPhrase::data},
                      JsonField{"scene", &MapNodeContentPhrase::scene},
                      JsonField{"path", &MapNodeContentPhrase::path},
                      JsonField{"monster", &MapNodeContentPhrase::monster}};
  }
};

// Scene, RolePlay and Challenge cards.
struct MapNodeContentCourseware : MapNodeContentBase {
  CoursewareData data;

  static auto jsonFields() { return std::tuple{JsonField{"data", &MapNodeContentCourseware::data}}; }
};

// Translation cards.
struct MapNodeContentTranslation : MapNodeContentBase {
  std::vector<WordData> wordDatas;
  std::vector<PhraseData> phraseDatas;
  std::string scene;
  std::string path;
  std::vector<std::string> monsters;

  static auto jsonFields() {
    return std::tuple{JsonField{"wordDatas", &MapNodeContentTranslation::wordDatas},
                      JsonField{"phraseDatas", &MapNodeContentTranslation::phraseDatas},
                      JsonField{"scene", &MapNodeContentTranslation::scene},
                      JsonField{"path", &MapNodeContentTranslation::path},
                      JsonField{"monsters", &MapNodeContentTranslation::monsters}};
  }
};

// Ability cards: the ability test adds a translation part with its own words
// and phrases.
struct MapNodeContentAbility : MapNodeContentBase {
  std::vector<WordData> wordDatas;
  std::vector<PhraseData> phraseDatas;
  std::vector<WordData> tsWordDatas;       // words of the translation part
  std::vector<PhraseData> tsPhraseDatas;   // phrases of the translation part
  std::string scene;
  std::string path;
  std::vector<std::string> monsters;

  static auto jsonFields() {
    return std::tuple{JsonField{"wordDatas", &MapNodeContentAbility::wordDatas},
                      JsonField{"phraseDatas", &MapNodeContentAbility::phraseDatas},
                      JsonField{"tsWordDatas", &MapNodeContentAbility::tsWordDatas},
                      JsonField{"tsPhraseDatas", &MapNodeContentAbility::tsPhraseDatas},
                      JsonField{"scene", &MapNodeContentAbility::scene},
                      JsonField{"path", &MapNodeContentAbility::path},
                      JsonField{"monsters", &MapNodeContentAbility::monsters}};
  }
};

// Store cards.
struct MapNodeContentStore : MapNodeContentBase {
  int grade = 0;   // grade code
  int unit = 0;

  static auto jsonFields() {
    return std::tuple{JsonField{"grade", &MapNodeContentStore::grade}, JsonField{"unit", &MapNodeContentStore::unit}};
  }
};

// Turntable cards.
struct MapNodeContentTurntable : MapNodeContentBase {
  std::string tid;   // the prize wheel's identifier

  static auto jsonFields() { return std::tuple{JsonField{"tid", &MapNodeContentTurntable::tid}}; }
};
