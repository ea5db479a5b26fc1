#pragma once
// What the full-screen picture (39) and the full-screen video (34) share:
// the characters or props drawn in front of the full-screen plug-in
// screen ("talkerIds", bound to object elements), showing and hiding that
// screen with them, and the url test of the video behaviours.
//
// An id that names no object element leaves an empty place: showing and
// hiding the screen pass over it.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class CoursewareElement;
class ObjectElement;

namespace PluginScreen {

/// The texts of the optional array `key`; none when absent. Throws ValueFormatError for a value that is no array of texts.
std::optional<std::vector<std::string>> ReadTexts(const nlohmann::json& item, const char* key);
/// The ids of `talkers`, an empty text for an empty place.
std::vector<std::string> IdsOf(const std::vector<ObjectElement*>& talkers);
/// Each bound element that is an object element, null in its place otherwise.
std::vector<ObjectElement*> TalkersOf(const std::vector<CoursewareElement*>& elements);
/// Switches the plug-in screen on and puts every talker on the front layer.
void ShowScreen(const std::vector<ObjectElement*>& talkers);
/// Switches the plug-in screen off and puts every talker back on its own layer.
void HideScreen(const std::vector<ObjectElement*>& talkers);
/// Whether a player showing `playerUrl` already shows `file` (the exact path it was given: "film.mp4" is not "myfilm.mp4").
bool Shows(const std::string& playerUrl, const std::string& file);
/// The file of a cached content path as the full-screen and file players are given it: persistent data folder + "/" + url.
std::string CachedFile(const std::string& url);

}  // namespace PluginScreen
