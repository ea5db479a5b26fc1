/*
 * Keeps the child's scored attempts in two capped lists and mirrors them in the settings store.
 * Both public add calls go through Add, which builds the record, appends it, asks for a redraw and
 * writes the whole list back. The list and the key handed to Add must belong together, or one list
 * would overwrite the stored value of the other.
 */
#include "exercises/QuickGameModel.h"

#include <cstdint>
#include <memory>
#include <utility>

#include "exercises/QuickGameCmd.h"
#include "framework/utils/ClampedCast.h"
#include "framework/utils/PlayerPrefsDefine.h"
#include "hud/top/TopModel.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Settings.h"
#include "speech/IseDataList.h"

QuickGameModel::QuickGameModel()
    : iseWordDatas(ReadStored(PlayerPrefsDefine::Quick_Game_Word)),
      isePhraseDatas(ReadStored(PlayerPrefsDefine::Quick_Game_Phrase)) {}

std::vector<IseData> QuickGameModel::ReadStored(const std::string& key) {
  return ParseIseDataList(engine::Settings::getString(key), "QuickGameModel", key, MaxCount);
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
  // any_cast matches the exact held type, and its pointer form gives null instead of throwing, so
  // at most one of the three reads finds a source. A shared_ptr without a clip counts as no clip,
  // which keeps name() from being called on null.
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
  // Add is static, so the redraw is requested through the command, which shares the group with the
  // HUD's view.
  QuickGameCmd::inst().execute();
  engine::Settings::setString(key, TopModel::StoredText(list));
}
