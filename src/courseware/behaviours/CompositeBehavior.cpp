/*
 * Builds child behaviours from JSON, owns them and relays the timeline's calls to them. Collect
 * lets the children enter the active list on their own, while Refresh and Stop called here reach
 * every child, collected or not. The frame range is derived from the children and must be
 * recomputed after they change.
 */
#include "courseware/behaviours/CompositeBehavior.h"

#include <algorithm>
#include <climits>

#include "courseware/CoursewareItems.h"
#include "courseware/behaviours/VisibilityBehaviors.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"

CompositeBehavior::CompositeBehavior(const nlohmann::json& item) : CoursewareBehavior(item) {
  CompositeBehavior::ParseJson(item);
}

int CompositeBehavior::GetBehaviorType() const {
  return subBehaviors.empty() ? kType : subBehaviors.front()->GetBehaviorType();
}

std::string CompositeBehavior::GetName() const {
  return subBehaviors.empty() ? std::string() : subBehaviors.front()->GetName();
}

const std::string& CompositeBehavior::GetElementId() const {
  static const std::string none;
  // The result is a reference, so the empty text has to outlive the call.
  return subBehaviors.empty() ? none : subBehaviors.front()->GetElementId();
}

void CompositeBehavior::ParseJson(const nlohmann::json& item) {
  subBehaviors.clear();
  auto it = item.find("subBehaviors");
  if (it != item.end() && it->is_array()) {
    for (std::size_t i = 0; i < it->size(); ++i) {
      const auto& sub = (*it)[i];
      int type = ReadItemType(sub, "subBehavior", i);
      bool skipped = false;
      auto child = CreateBehaviorItem(type, sub, skipped);
      if (skipped) continue;
      if (!child) {
        core::Log::error(core::format("subBehavior is none. Type:{0} Index:{1}", type, i));
        continue;
      }
      subBehaviors.push_back(std::move(child));
    }
  }
  UpdateFrameRange();
}

// Children at 10 to 20 and 15 to open, with a hide at 5, give 10 to 20. When no child counts, the
// start stays INT_MAX and the end 0.
void CompositeBehavior::UpdateFrameRange() {
  startFrame = INT_MAX;
  endFrame = 0;
  for (const auto& child : subBehaviors) {
    if (dynamic_cast<const HideElementBehavior*>(child.get())) continue;
    startFrame = std::min(startFrame, child->GetStartFrame());
    if (child->GetEndFrame() != kOpenEnd) endFrame = std::max(endFrame, child->GetEndFrame());
  }
}

void CompositeBehavior::Collect(RefreshState refresh, int frame, List& list) {
  // Rivals for one element leave a holder that is in range in place, so going backwards gives
  // later children the first claim.
  for (auto it = subBehaviors.rbegin(); it != subBehaviors.rend(); ++it) (*it)->Collect(refresh, frame, list);
}

void CompositeBehavior::Refresh(RefreshState refresh, int frame) {
  for (const auto& child : subBehaviors) child->Refresh(refresh, frame);
}

void CompositeBehavior::Stop(int frame) {
  for (const auto& child : subBehaviors) child->Stop(frame);
}

void CompositeBehavior::Pause() {
  for (const auto& child : subBehaviors)
    if (auto* pausable = dynamic_cast<IPausableBehavior*>(child.get())) pausable->Pause();
}

void CompositeBehavior::Resume() {
  for (const auto& child : subBehaviors)
    if (auto* pausable = dynamic_cast<IPausableBehavior*>(child.get())) pausable->Resume();
}
