/*
 * Turns one dictation result from JSON into nested word and candidate records, then flattens those
 * into plain text. Parse tolerates absent or null keys, while malformed JSON or a value of the
 * wrong type throws out of it.
 */
#include "speech/sdk/DataWord.h"

#include <nlohmann/json.hpp>

namespace {

template <class T>
void readIfPresent(const nlohmann::json& object, const char* key, T& into) {
  auto it = object.find(key);
  if (it != object.end() && !it->is_null()) into = it->get<T>();
}

}  // namespace

DataWord DataWord::Parse(const std::string& json) {
  const nlohmann::json root = nlohmann::json::parse(json);
  DataWord word;
  readIfPresent(root, "sn", word.sn);
  readIfPresent(root, "ls", word.ls);
  readIfPresent(root, "bg", word.bg);
  readIfPresent(root, "ed", word.ed);
  auto ws = root.find("ws");
  if (ws == root.end() || ws->is_null()) return word;
  for (const nlohmann::json& item : ws->get<std::vector<nlohmann::json>>()) {
    WSData data;
    readIfPresent(item, "bg", data.bg);
    auto cw = item.find("cw");
    if (cw != item.end() && !cw->is_null())
      for (const nlohmann::json& candidate : cw->get<std::vector<nlohmann::json>>()) {
        CWData c;
        readIfPresent(candidate, "sc", c.sc);
        readIfPresent(candidate, "w", c.w);
        data.cw.push_back(std::move(c));
      }
    // Pushed even when "cw" is absent, so ws keeps one entry per array item.
    word.ws.push_back(std::move(data));
  }
  return word;
}

// Alternatives are not chosen between: one word with candidates "a" and "b" yields "ab".
std::string DataWord::Text() const {
  std::string text;
  for (const WSData& word : ws)
    for (const CWData& candidate : word.cw) text += candidate.w;
  return text;
}
