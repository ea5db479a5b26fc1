#pragma once
// The evaluation service's REST reply for a sentence. Keys are the field
// names; keys a record does not name are skipped, and every score and
// position is text. The scored node is
// data.read_sentence.rec_paper.read_chapter, whose "sentence" is one
// object holding the word items (a reply with a list there cannot be read).

#include <string>
#include <tuple>
#include <vector>

#include "framework/utils/JsonField.h"

struct WordItem {
  std::string global_index;
  std::string index;            // the word's position in its sentence, from 0, in decimal digits
  std::string property;
  std::string total_score;      // decimal, 0 to 100
  std::string content;
  std::string end_pos;
  std::string beg_pos;
  std::string dp_message;

  static auto jsonFields() {
    return std::tuple{JsonField{"global_index", &WordItem::global_index}, JsonField{"index", &WordItem::index},
                      JsonField{"property", &WordItem::property},         JsonField{"total_score", &WordItem::total_score},
                      JsonField{"content", &WordItem::content},           JsonField{"end_pos", &WordItem::end_pos},
                      JsonField{"beg_pos", &WordItem::beg_pos},           JsonField{"dp_message", &WordItem::dp_message}};
  }
};

struct Sentence {
  std::string end_pos;
  std::string index;
  std::string total_score;
  std::string word_count;
  std::string beg_pos;
  std::string content;
  std::vector<WordItem> word;

  static auto jsonFields() {
    return std::tuple{JsonField{"end_pos", &Sentence::end_pos},         JsonField{"index", &Sentence::index},
                      JsonField{"total_score", &Sentence::total_score}, JsonField{"word_count", &Sentence::word_count},
                      JsonField{"beg_pos", &Sentence::beg_pos},         JsonField{"content", &Sentence::content},
                      JsonField{"word", &Sentence::word}};
  }
};

struct ReadChapter {
  std::string is_rejected;      // "false" unless the service took the reading for another text
  std::string total_score;      // decimal, 0 to 100
  std::string word_count;
  std::string beg_pos;
  std::string content;          // the service's copy of the reference text
  std::string end_pos;
  std::string except_info;
  Sentence sentence;

  static auto jsonFields() {
    return std::tuple{JsonField{"is_rejected", &ReadChapter::is_rejected}, JsonField{"total_score", &ReadChapter::total_score},
                      JsonField{"word_count", &ReadChapter::word_count},   JsonField{"beg_pos", &ReadChapter::beg_pos},
                      JsonField{"content", &ReadChapter::content},         JsonField{"end_pos", &ReadChapter::end_pos},
                      JsonField{"except_info", &ReadChapter::except_info}, JsonField{"sentence", &ReadChapter::sentence}};
  }
};

struct RecPaper1 {
  ReadChapter read_chapter;

  static auto jsonFields() { return std::tuple{JsonField{"read_chapter", &RecPaper1::read_chapter}}; }
};

struct ReadSentence {
  std::string lan;
  std::string type;
  std::string version;
  RecPaper1 rec_paper;

  static auto jsonFields() {
    return std::tuple{JsonField{"lan", &ReadSentence::lan}, JsonField{"type", &ReadSentence::type},
                      JsonField{"version", &ReadSentence::version}, JsonField{"rec_paper", &ReadSentence::rec_paper}};
  }
};

struct Data1 {
  ReadSentence read_sentence;

  static auto jsonFields() { return std::tuple{JsonField{"read_sentence", &Data1::read_sentence}}; }
};

struct SentenceResponse {
  std::string sid;
  std::string code;
  std::string desc;
  Data1 data;

  static auto jsonFields() {
    return std::tuple{JsonField{"sid", &SentenceResponse::sid}, JsonField{"code", &SentenceResponse::code},
                      JsonField{"desc", &SentenceResponse::desc}, JsonField{"data", &SentenceResponse::data}};
  }
};
