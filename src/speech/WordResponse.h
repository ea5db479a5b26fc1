#pragma once
// The evaluation service's REST reply for one word. Keys are the field
// names; keys a record does not name are skipped, and every score and
// position is text. The scored node is data.read_word.rec_paper.read_word.

#include <string>
#include <tuple>

#include "framework/utils/JsonField.h"

struct ReadWord2 {
  std::string except_info;
  std::string is_rejected;      // "false" unless the service took the reading for another text
  std::string total_score;      // decimal, 0 to 100
  std::string beg_pos;
  std::string end_pos;
  std::string content;          // the service's copy of the reference word

  static auto jsonFields() {
    return std::tuple{JsonField{"except_info", &ReadWord2::except_info}, JsonField{"is_rejected", &ReadWord2::is_rejected},
                      JsonField{"total_score", &ReadWord2::total_score}, JsonField{"beg_pos", &ReadWord2::beg_pos},
                      JsonField{"end_pos", &ReadWord2::end_pos},         JsonField{"content", &ReadWord2::content}};
  }
};

struct RecPaper {
  ReadWord2 read_word;

  static auto jsonFields() { return std::tuple{JsonField{"read_word", &RecPaper::read_word}}; }
};

struct ReadWord1 {
  std::string lan;
  std::string type;
  std::string version;
  RecPaper rec_paper;

  static auto jsonFields() {
    return std::tuple{JsonField{"lan", &ReadWord1::lan}, JsonField{"type", &ReadWord1::type},
                      JsonField{"version", &ReadWord1::version}, JsonField{"rec_paper", &ReadWord1::rec_paper}};
  }
};

struct Data {
  ReadWord1 read_word;

  static auto jsonFields() { return std::tuple{JsonField{"read_word", &Data::read_word}}; }
};

struct WordResponse {
  std::string sid;              // the service's id of the evaluation
  std::string code;             // its result code (not inspected)
  std::string desc;
  Data data;

  static auto jsonFields() {
    return std::tuple{JsonField{"sid", &WordResponse::sid}, JsonField{"code", &WordResponse::code},
                      JsonField{"desc", &WordResponse::desc}, JsonField{"data", &WordResponse::data}};
  }
};
