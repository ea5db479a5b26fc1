/*
 * Collects the scored answers of the card being played and, on saving, turns them into one JSON
 * text in the engine's settings. AddIseData appends while the card runs; SaveData writes the list
 * under a key built from grade id and card id, then empties it. The key and text builders are
 * static and take their input as arguments, so the HUD view can also store a list it copied
 * earlier, after the model has moved on to another card.
 */
#include "hud/top/TopModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <tuple>

#include "framework/utils/ClampedCast.h"
#include "framework/utils/JsonDataExtension.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Settings.h"
#include "world/map/MapCmd.h"

namespace {

// One answer as the store holds it: IseData with its unset texts as null.
// SourceUrl stays a text: the HUD always gives one, "" when the card has no model audio.
struct StoredAnswer {
  bool Result = false;
  std::int32_t Score = 0;
  std::optional<std::string> RefTxt;
  std::optional<std::string> Url;
  std::string SourceUrl;

  static auto jsonFields() {
    return std::tuple{JsonField{"Result", &StoredAnswer::Result}, JsonField{"Score", &StoredAnswer::Score},
                      JsonField{"RefTxt", &StoredAnswer::RefTxt}, JsonField{"Url", &StoredAnswer::Url},
                      JsonField{"SourceUrl", &StoredAnswer::SourceUrl}};
  }
};

std::optional<std::string> unlessEmpty(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace

void TopModel::AddIseData(bool result, float score, std::string resTxt, const std::any& urlObj, std::string sourceUrl) {
  IseData data;
  data.Result = result;
  data.Score = ClampedCast<std::int32_t>(score);
  data.RefTxt = std::move(resTxt);
  data.SourceUrl = std::move(sourceUrl);

  const std::shared_ptr<engine::AudioClip>* clip = std::any_cast<std::shared_ptr<engine::AudioClip>>(&urlObj);
  // A held but null clip counts as no clip: name() below would otherwise be called through a null
  // pointer.
  if (clip && !*clip) clip = nullptr;
  std::string url;
  // any_cast matches the exact stored type, so a text must arrive as std::string or const char*;
  // anything else leaves url empty.
  if (const auto* text = std::any_cast<std::string>(&urlObj)) url = *text;
  if (const auto* text = std::any_cast<const char*>(&urlObj); text && *text) url = *text;
  if (clip)
    data.Url = (*clip)->name();
  else
    data.Url = url;
  core::Log::debug(core::format("audioClip:{0}  url:{1}", clip ? (*clip)->name() : std::string(), url));
  iseDatas.push_back(std::move(data));
}

void TopModel::SaveData() {
  auto card = CurrentCard.lock();
  // A card of a replaced map has no key to store under; its answers go with it.
  if (card) engine::Settings::setString(StoredKey(MapCmd::inst().GetGradeID(), card->id), StoredText(iseDatas));
  iseDatas.clear();
}

std::string TopModel::StoredKey(int gradeId, int cardId) { return core::format("{0}_{1}", gradeId, cardId); }

std::string TopModel::StoredText(const std::vector<IseData>& list) {
  std::vector<StoredAnswer> stored;
  stored.reserve(list.size());
  for (const IseData& data : list)
    stored.push_back({data.Result, data.Score, unlessEmpty(data.RefTxt), unlessEmpty(data.Url), data.SourceUrl});
  return JsonDataExtension::JsonTransferString(stored);
}
