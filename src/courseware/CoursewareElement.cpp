/*
 * Makes elements from document items, puts type codes into words for messages, and defines when
 * two elements count as the same key. Create chooses the class by code, and that class's
 * constructor relies on the base constructor here for the common keys. Equality and hash both rest
 * on the id text alone, so an id must not change while its element is a key in a hashed container.
 */
#include "courseware/CoursewareElement.h"

#include "courseware/elements/AudioElement.h"
#include "courseware/elements/CameraElements.h"
#include "courseware/elements/CharacterElements.h"
#include "courseware/elements/EnvironmentElements.h"
#include "courseware/elements/FireLightElement.h"
#include "courseware/elements/MediaElements.h"
#include "courseware/elements/PropsElement.h"
#include "courseware/elements/SceneElement.h"
#include "framework/utils/JsonDataExtension.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"

std::string ElementTypeText(int code) {
  // The enum has a fixed underlying type, so casting any int is well defined. A code without an
  // enumerator matches no case and falls through to the number: 7 gives "Npc", 4 gives "4".
  switch (static_cast<ElementType>(code)) {
    case ElementType::MainCamera: return "MainCamera";
    case ElementType::Scene: return "Scene";
    case ElementType::Props: return "Props";
    case ElementType::Npc: return "Npc";
    case ElementType::Humanoid: return "Humanoid";
    case ElementType::Animal: return "Animal";
    case ElementType::Skybox: return "Skybox";
    case ElementType::Weather: return "Weather";
    case ElementType::FireLight: return "FireLight";
    case ElementType::Fireworks: return "Fireworks";
    case ElementType::Text: return "Text";
    case ElementType::Image: return "Image";
    case ElementType::Video: return "Video";
    case ElementType::Audio: return "Audio";
    case ElementType::SimpleCamera: return "SimpleCamera";
    case ElementType::FollowCamera: return "FollowCamera";
    case ElementType::TrackCamera: return "TrackCamera";
  }
  return std::to_string(code);
}

CoursewareElement::CoursewareElement(std::string id) : id(std::move(id)) {}

// A missing key gives empty text. Unlike a behaviour, an element gets no generated id, so an item
// without "id" ends up with an empty one.
CoursewareElement::CoursewareElement(const nlohmann::json& item)
    : id(JsonDataExtension::ParseData<std::string>(item, "id", "")),
      url(JsonDataExtension::ParseData<std::string>(item, "url", "")),
      name(JsonDataExtension::ParseData<std::string>(item, "name", "")),
      icon(JsonDataExtension::ParseData<std::string>(item, "icon", "")) {}

// The numbers match the values of ElementType, so a new element class needs its code in the enum,
// in ElementTypeText and here.
std::unique_ptr<CoursewareElement> CoursewareElement::Create(int type, const nlohmann::json& item) {
  switch (type) {
    case 3: return std::make_unique<PropsElement>(item);
    case 8: return std::make_unique<HumanoidElement>(item);
    case 9: return std::make_unique<AnimalElement>(item);
    case 12: return std::make_unique<FireLightElement>(item);
    case 19: return std::make_unique<TextElement>(item);
    case 20: return std::make_unique<ImageElement>(item);
    case 21: return std::make_unique<VideoElement>(item);
    case 24: return std::make_unique<AudioElement>(item);
    case 1: return std::make_unique<MainCameraElement>(item);
    case 51: return std::make_unique<SimpleCameraElement>(item);
    case 52: return std::make_unique<FollowCameraElement>(item);
    case 53: return std::make_unique<TrackCameraElement>(item);
    case 2: return std::make_unique<SceneElement>(item);
    case 10: return std::make_unique<SkyboxElement>(item);
    case 11: return std::make_unique<WeatherElement>(item);
    case 13: return std::make_unique<FireworksElement>(item);

    default:   // 7 (Npc) has no class; 4 only stands for 3 in documents; every other code is unknown
      return nullptr;
  }
}

bool ElementIdComparer::Equals(const CoursewareElement* a, const CoursewareElement* b) const {
  // Null equals only null; past this line both pointers can be dereferenced.
  if (!a || !b) return !a && !b;
  return a->id == b->id;
}

std::size_t ElementIdComparer::GetHashCode(const CoursewareElement* element) const {
  // Two nulls compare equal, so they need the same hash, here 0.
  if (!element) return 0;
  // Elements with empty ids all hash alike and compare equal, so a set would keep just one of
  // them. The message gives type and url because the id cannot identify the item, and it repeats
  // each time such an element is hashed.
  if (element->id.empty())
    core::Log::error(core::format("{0} {1} {2}", ElementTypeText(element->GetElementType()), element->url, element->id));
  return std::hash<std::string>{}(element->id);
}
