#include "speech/IseDataList.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/Format.h"
#include "platform/core/Log.h"

namespace {

/// A stored text: a string, or null / missing for none; anything else is no text.
std::optional<std::string> textOf(const nlohmann::json& entry, const char* key) {
  auto it = entry.find(key);
  if (it == entry.end() || it->is_null()) return std::string();
  if (it->is_string()) return it->get<std::string>();
  return std::nullopt;
}

/// A stored score: a whole number in the int range (10.0 included); anything else is no score.
std::optional<std::int32_t> scoreOf(const nlohmann::json& entry) {
  auto it = entry.find("Score");
  if (it == entry.end() || it->is_null()) return 0;
  if (!it->is_number()) return std::nullopt;
  const double value = it->get<double>();
  if (std::trunc(value) != value || value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(value);
}

/// One stored attempt, or none when the entry has the wrong shape.
std::optional<IseData> attemptOf(const nlohmann::json& entry) {
  if (!entry.is_object()) return std::nullopt;
  IseData data;
  if (auto it = entry.find("Result"); it != entry.end() && !it->is_null()) {
    if (!it->is_boolean()) return std::nullopt;
    data.Result = it->get<bool>();
  }
  auto score = scoreOf(entry);
  auto refTxt = textOf(entry, "RefTxt");
  auto url = textOf(entry, "Url");
  auto sourceUrl = textOf(entry, "SourceUrl");
  if (!score || !refTxt || !url || !sourceUrl) return std::nullopt;
  data.Score = *score;
  data.RefTxt = std::move(*refTxt);
  data.Url = std::move(*url);
  data.SourceUrl = std::move(*sourceUrl);
  return data;
}

}  // namespace

std::vector<IseData> ParseIseDataList(const std::string& text, const std::string& tag, const std::string& key,
                                      std::size_t maxCount) {
  std::vector<IseData> list;
  if (text.empty()) return list;
  // nlohmann stops at a NUL byte, which would let a damaged value pass for its prefix.
  nlohmann::json tree = text.find('\0') == std::string::npos ? nlohmann::json::parse(text, nullptr, false)
                                                             : nlohmann::json(nlohmann::json::value_t::discarded);
  if (!tree.is_array()) {
    core::Log::error(core::format("[{0}] the stored {1} is not a list of attempts; it reads as empty", tag, key));
    return list;
  }
  for (const nlohmann::json& entry : tree) {
    if (list.size() == maxCount) break;
    if (auto attempt = attemptOf(entry))
      list.push_back(std::move(*attempt));
    else
      core::Log::error(core::format("[{0}] an entry of the stored {1} is no attempt; skipped", tag, key));
  }
  return list;
}
