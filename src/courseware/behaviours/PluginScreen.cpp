/*
 * Stateless helpers that turn a behaviour's optional id list and its bound elements into talkers,
 * then switch the shared plug-in screen together with those talkers' layers. The list conversions
 * keep one output entry per input entry, so an index means the same place throughout.
 */
#include "courseware/behaviours/PluginScreen.h"

#include "content/loader/CachePath.h"
#include "courseware/CoursewareElement.h"
#include "courseware/elements/ObjectElement.h"
#include "framework/utils/JsonDataExtension.h"
#include "framework/utils/ValueFormatError.h"
#include "world/video/VideoPluginMgr.h"

namespace PluginScreen {

std::optional<std::vector<std::string>> ReadTexts(const nlohmann::json& item, const char* key) {
  if (!JsonDataExtension::ContainsKey(item, key)) return std::nullopt;
  const nlohmann::json& value = item.at(key);
  if (!value.is_array()) {
    std::string message = "\"";
    message += key;
    message += "\" is not an array";
    throw ValueFormatError(message);
  }
  // An empty array returns an engaged optional with no texts, distinct from the nullopt of an
  // absent key.
  std::vector<std::string> texts;
  texts.reserve(value.size());
  // A null entry is an empty place, like an id that names nothing.
  for (const auto& entry : value) texts.push_back(entry.is_null() ? std::string() : JsonDataExtension::TextForm(entry));
  return texts;
}

std::vector<std::string> IdsOf(const std::vector<ObjectElement*>& talkers) {
  std::vector<std::string> ids;
  ids.reserve(talkers.size());
  // The id that failed to bind is not recoverable from a null talker.
  for (const ObjectElement* talker : talkers) ids.push_back(talker ? talker->id : std::string());
  return ids;
}

std::vector<ObjectElement*> TalkersOf(const std::vector<CoursewareElement*>& elements) {
  std::vector<ObjectElement*> talkers;
  talkers.reserve(elements.size());
  // The cast yields null for a null element or another type; pushing it keeps positions, so
  // {object, other, object} becomes {object, null, object}.
  for (CoursewareElement* element : elements) talkers.push_back(dynamic_cast<ObjectElement*>(element));
  return talkers;
}

void ShowScreen(const std::vector<ObjectElement*>& talkers) {
  VideoPluginMgr::Instance().EnableScreen();
  for (ObjectElement* talker : talkers)
    if (talker) talker->BringToFront();
}

void HideScreen(const std::vector<ObjectElement*>& talkers) {
  // Only talkers passed here get their layer back, so pass those given to ShowScreen.
  VideoPluginMgr::Instance().DisableScreen();
  for (ObjectElement* talker : talkers)
    if (talker) talker->RestoreLayer();
}

bool Shows(const std::string& playerUrl, const std::string& file) {
  // A text test ("contains") would take a playing "myfilm.mp4" for the
  // element's "film.mp4" and never open it.
  return playerUrl == file;
}

std::string CachedFile(const std::string& url) {
  // Root "/data" and url "a/film.mp4" give "/data/a/film.mp4"; whether the file exists is not
  // checked.
  std::string file = Vesk::Loader::CachePath::Root();
  file += "/";
  file += url;
  return file;
}

}  // namespace PluginScreen
