#include "exercises/QuickGameModel.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "exercises/QuickGameCmd.h"
#include "framework/utils/ClampedCast.h"
#include "framework/utils/PlayerPrefsDefine.h"
#include "hud/top/TopModel.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Settings.h"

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

QuickGameModel::QuickGameModel()
    : iseWordDatas(ReadStored(PlayerPrefsDefine::Quick_Game_Word)),
      isePhraseDatas(ReadStored(PlayerPrefsDefine::Quick_Game_Phrase)) {}

std::vector<IseData> QuickGameModel::ReadStored(const std::string& key) {
  std::vector<IseData> list;
  const std::string text = engine::Settings::getString(key);
  if (text.empty()) return list;
  // nlohmann stops at a NUL byte, which would let a damaged value pass for its prefix.
  nlohmann::json tree = text.find('\0') == std::string::npos ? nlohmann::json::parse(text, nullptr, false)
                                                             : nlohmann::json(nlohmann::json::value_t::discarded);
  if (!tree.is_array()) {
    core::Log::error(core::format("[QuickGameModel] the stored {0} is not a list of attempts; it reads as empty", key));
    return list;
  }
  for (const nlohmann::json& entry : tree) {
    if (list.size() == MaxCount) break;
    if (auto attempt = attemptOf(entry))
      list.push_back(std::move(*attempt));
    else
      core::Log::error(core::format("[QuickGameModel] an entry of the stored {0} is no attempt; skipped", key));
  }
  return list;
}

void QuickGameModel::AddIseWordData(bool result, float score, std::string text, const std::any& recording,
                                    std::string source) {
  Add(iseWordDatas, PlayerPrefsDefine::Quick_Game_Word, result, score, std::move(text), recording, std::move(source));
}

void QuickGameModel::AddIsePhraseData(bool result, float score, std::string text, const std::any& recording,
                                      std::string source) {
  Add(isePhraseDatas, PlayerPrefsDefine::Quick_Game_Phrase, result, score, std::move(text), recording,
      std::move(source));
}

void QuickGameModel::Add(std::vector<IseData>& list, const char* key, bool result, float score, std::string text,
                         const std::any& recording, std::string source) {
  IseData data;
  data.Score = ClampedCast<std::int32_t>(score);
  data.Result = result;
  data.RefTxt = std::move(text);
  data.SourceUrl = std::move(source);
  const std::shared_ptr<engine::AudioClip>* clip = std::any_cast<std::shared_ptr<engine::AudioClip>>(&recording);
  if (clip && !*clip) clip = nullptr;
  std::string url;
  if (const auto* named = std::any_cast<std::string>(&recording)) url = *named;
  if (const auto* named = std::any_cast<const char*>(&recording); named && *named) url = *named;
  data.Url = clip ? (*clip)->name() : url;
  core::Log::debug(core::format("audioClip:{0}  url:{1}", clip ? (*clip)->name() : std::string(), url));
  list.push_back(std::move(data));
  // A full list keeps its first 30 attempts: the newest one gives way.
  if (list.size() > MaxCount) list.pop_back();
  QuickGameCmd::inst().execute();
  engine::Settings::setString(key, TopModel::StoredText(list));
}
