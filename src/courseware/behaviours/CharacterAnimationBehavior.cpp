#include "courseware/behaviours/CharacterAnimationBehavior.h"

#include "framework/utils/JsonDataExtension.h"

CharacterAnimationBehavior::CharacterAnimationBehavior(const nlohmann::json& item) : CoursewareBehavior(item) {
  CharacterAnimationBehavior::ParseJson(item);
}

void CharacterAnimationBehavior::ParseJson(const nlohmann::json& item) {
  CoursewareBehavior::ParseJson(item);
  bodyAnim = JsonDataExtension::ParseData<std::string>(item, "bodyAnim", "");
  faceAnim = JsonDataExtension::ParseData<std::string>(item, "faceAnim", "");
  immediate = JsonDataExtension::ParseData<bool>(item, "immediate", false);
}
