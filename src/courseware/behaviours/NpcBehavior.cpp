/*
 * Holds what the NPC actions share: reading the common keys, counting ticks and building the
 * action for a type code. An action is made from its item, gets its element through SetElement and
 * is then driven by Tick, which calls the concrete Begin and End. Reset rewinds the count, so the
 * next Tick begins again.
 */
#include "courseware/behaviours/NpcBehavior.h"

#include "courseware/CoursewareItems.h"
#include "courseware/behaviours/NpcBehaviors.h"
#include "courseware/elements/ObjectElement.h"
#include "framework/utils/JsonDataExtension.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"

void NpcBehavior::ParseJson(const nlohmann::json& item) {
  duration = JsonDataExtension::ParseData<int>(item, "duration", 0);
  elementId = JsonDataExtension::ParseData<std::string>(item, "elementId", "");
  frame = JsonDataExtension::ParseData<int>(item, "frame", 0);
  endFrame = JsonDataExtension::ParseData<int>(item, "endFrame", INT_MAX);
}

void NpcBehavior::Tick() {
  if (tickCount == -1) Begin();
  // The count starts at -1, so the first tick leaves it at 0. With a duration of -1 End follows in
  // that same tick; with 3 it comes on the fifth tick, when the count is 4.
  ++tickCount;
  if (duration < tickCount) End();
}

void NpcBehavior::SetElement(CoursewareElement* target) { element = dynamic_cast<ObjectElement*>(target); }

void NpcBehavior::WarnMissing(const char* what) {
  if (m_warnedMissing) return;
  // One flag covers the whole action: only the first thing found missing is logged, even when
  // later ticks ask again.
  m_warnedMissing = true;
  core::Log::warning(core::format("npc behaviour {0} of \"{1}\" has no {2}; it does nothing", GetBehaviorType(),
                                  elementId, what));
}

std::unique_ptr<NpcBehavior> NpcBehavior::CreateOrThrow(int type, const nlohmann::json& item) {
  switch (type) {
    case 2: return std::make_unique<NpcKeyframeMoveBehavior>(item);
    case 3: return std::make_unique<NpcCharacterAnimationBehavior>(item);
    case 4: return std::make_unique<NpcPoseBehavior>(item);
    case 41: return std::make_unique<NpcPathBehavior>(item);
    case 51: return std::make_unique<NpcPickUpPropBehavior>(item);
    case 52: return std::make_unique<NpcPutDownPropBehavior>(item);
    case 53: return std::make_unique<NpcHandOverPropBehavior>(item);
    case 81: return std::make_unique<NpcPlacePropBehavior>(item);
    default: return nullptr;
  }
}

std::unique_ptr<NpcBehavior> NpcBehavior::Create(int type, const nlohmann::json& item) {
  try {
    return CreateOrThrow(type, item);
  } catch (const MalformedItemError& error) {
    // An action without the keys it needs cannot run: it is left out of its
    // element's list and the rest of the document is played.
    core::Log::error(error.what());
    return nullptr;
  }
}
