#pragma once
// The JSON of one dictation result as the device SDK delivers it:
//   {"sn":1,"ls":false,"bg":0,"ed":0,"ws":[{"bg":0,"cw":[{"sc":0.0,"w":"hello"}]}]}
// Only the candidates' texts are used. Missing keys keep their defaults.

#include <string>
#include <vector>

struct CWData {
  double sc = 0;             // the candidate's score (not read)
  std::string w;             // the candidate's text
};

struct WSData {
  int bg = 0;                // not read
  std::vector<CWData> cw;    // the candidates of one word
};

struct DataWord {
  int sn = 0;                // not read
  bool ls = false;           // not read
  int bg = 0, ed = 0;        // not read
  std::vector<WSData> ws;    // the words

  /// Reads a result text; throws std::exception on text that is not such JSON.
  static DataWord Parse(const std::string& json);
  /// Every candidate of every word, in order, joined without a separator.
  std::string Text() const;
};
