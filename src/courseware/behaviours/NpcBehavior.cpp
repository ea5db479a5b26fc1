#include "courseware/behaviours/NpcBehavior.h"

#include "courseware/elements/ObjectElement.h"
#include "framework/utils/JsonDataExtension.h"

void NpcBehavior::ParseJson(const nlohmann::json& item) {
  duration = JsonDataExtension::ParseData<int>(item, "duration", 0);
  elementId = JsonDataExtension::ParseData<std::string>(item, "elementId", "");
  frame = JsonDataExtension::ParseData<int>(item, "frame", 0);
  endFrame = JsonDataExtension::ParseData<int>(item, "endFrame", INT_MAX);
}

void NpcBehavior::Tick() {
  if (tickCount == -1) Begin();
  ++tickCount;
  if (duration < tickCount) End();
}

void NpcBehavior::SetElement(CoursewareElement* target) { element = dynamic_cast<ObjectElement*>(target); }

std::unique_ptr<NpcBehavior> NpcBehavior::Create(int type, const nlohmann::json& item) {
  // The NPC actions (2, 3, 4, 41, 51, 52, 53, 81) come with the NPC family;
  // until then no code makes one and the timeline logs each item it skips.
  (void)type;
  (void)item;
  return nullptr;
}
