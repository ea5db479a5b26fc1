#pragma once
// Magic cards: printed cards whose QR code starts a short series of games.
// A set (MCProfile) holds cards of several kinds; a card's type names its
// kind and is what ContentRecordJson dispatches on when reading a set.
// Each kind sets its own type on construction.

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "content/PhraseData.h"
#include "content/WordData.h"
#include "framework/utils/JsonField.h"

// There is no 0: a stored card always names its kind.
enum class MCType { Word = 1, Phrase = 2, WordTranslation = 3, PhraseTranslation = 4, Courseware = 5 };

struct MCBaseVo {
  MCType type;
  std::string id;   // the card's identifier
  int index = 0;
  int unit = 0;

  virtual ~MCBaseVo() = default;

  static auto jsonFields() {
    return std::tuple{JsonField{"type", &MCBaseVo::type}, JsonField{"id", &MCBaseVo::id},
                      JsonField{"index", &MCBaseVo::index}, JsonField{"unit", &MCBaseVo::unit}};
  }

 protected:
  explicit MCBaseVo(MCType kind) : type(kind) {}
};

struct MCWordVo : MCBaseVo {
  std::string scene;
  std::vector<WordData> datas;

  MCWordVo() : MCBaseVo(MCType::Word) {}
  static auto jsonFields() {
    return std::tuple_cat(MCBaseVo::jsonFields(),
                          std::tuple{JsonField{"scene", &MCWordVo::scene}, JsonField{"datas", &MCWordVo::datas}});
  }
};

struct MCPhraseVo : MCBaseVo {
  std::string scene;
  std::string monster;
  PhraseData data;

  MCPhraseVo() : MCBaseVo(MCType::Phrase) {}
  static auto jsonFields() {
    return std::tuple_cat(MCBaseVo::jsonFields(),
                          std::tuple{JsonField{"scene", &MCPhraseVo::scene}, JsonField{"monster", &MCPhraseVo::monster},
                                     JsonField{"data", &MCPhraseVo::data}});
  }
};

struct MCWordTranslationVo : MCBaseVo {
  std::string scene;
  std::string bg;   // background
  std::vector<WordData> datas;

  MCWordTranslationVo() : MCBaseVo(MCType::WordTranslation) {}
  static auto jsonFields() {
    return std::tuple_cat(MCBaseVo::jsonFields(),
                          std::tuple{JsonField{"scene", &MCWordTranslationVo::scene},
                                     JsonField{"bg", &MCWordTranslationVo::bg},
                                     JsonField{"datas", &MCWordTranslationVo::datas}});
  }
};

struct MCPhraseTranslationVo : MCBaseVo {
  std::string scene;
  std::string bg;
  std::vector<PhraseData> datas;
  std::vector<std::string> monsters;

  MCPhraseTranslationVo() : MCBaseVo(MCType::PhraseTranslation) {}
  static auto jsonFields() {
    return std::tuple_cat(MCBaseVo::jsonFields(),
                          std::tuple{JsonField{"scene", &MCPhraseTranslationVo::scene},
                                     JsonField{"bg", &MCPhraseTranslationVo::bg},
                                     JsonField{"datas", &MCPhraseTranslationVo::datas},
                                     JsonField{"monsters", &MCPhraseTranslationVo::monsters}});
  }
};

struct MCCoursewareVo : MCBaseVo {
  std::string title_en;
  std::string title_ch;
  std::vector<PhraseData> phraseDatas;

  MCCoursewareVo() : MCBaseVo(MCType::Courseware) {}
  static auto jsonFields() {
    return std::tuple_cat(MCBaseVo::jsonFields(),
                          std::tuple{JsonField{"title_en", &MCCoursewareVo::title_en},
                                     JsonField{"title_ch", &MCCoursewareVo::title_ch},
                                     JsonField{"phraseDatas", &MCCoursewareVo::phraseDatas}});
  }
};

// A magic-card set. The cards are owned one by one so that each keeps its
// address for as long as the set is loaded. cards is read and written by
// ContentRecordJson.
struct MCProfile {
  std::vector<std::unique_ptr<MCBaseVo>> cards;
};
