#pragma once
// The composite behaviour (type 99): several behaviour items grouped into
// one. It never enters the active set itself: it passes the timeline's
// calls on to its children, and answers type, name and element id with
// those of its first child (99, none and none while it has no children).

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "courseware/CoursewareBehavior.h"

class CompositeBehavior : public CoursewareBehavior, public IPausableBehavior {
 public:
  using Children = std::vector<std::unique_ptr<CoursewareBehavior>>;
  static constexpr int kType = 99;

  CompositeBehavior() = default;
  /// "id", then the children of "subBehaviors" (ParseJson).
  explicit CompositeBehavior(const nlohmann::json& item);

  int GetBehaviorType() const override;     // the first child's; 99 without children
  std::string GetName() const override;     // the first child's; none without children
  const std::string& GetElementId() const override;   // the first child's; none without children
  /// Reads only "subBehaviors" (its own "frame", "endFrame", "elementId" are
  /// ignored): one child per item by its "type", unknown codes logged and
  /// skipped; then UpdateFrameRange. A child without an integer "type" throws ValueFormatError.
  void ParseJson(const nlohmann::json& item) override;
  /// The range over the children that are not hide behaviours (open ends left out).
  void UpdateFrameRange();
  /// Collect of every child, last to first; the composite itself never joins.
  void Collect(RefreshState refresh, int frame, List& list) override;
  /// Refresh of every child, first to last.
  void Refresh(RefreshState refresh, int frame) override;
  /// Stop of every child, first to last.
  void Stop(int frame) override;
  /// Pause of every pausable child.
  void Pause() override;
  /// Resume of every pausable child.
  void Resume() override;

  const Children& GetSubBehaviors() const { return subBehaviors; }
  /// Replaces the children; call UpdateFrameRange for the range to follow them.
  void SetSubBehaviors(Children children) { subBehaviors = std::move(children); }
  CoursewareBehavior* FirstSubBehavior() const { return subBehaviors.empty() ? nullptr : subBehaviors.front().get(); }
  CoursewareBehavior* LastSubBehavior() const { return subBehaviors.empty() ? nullptr : subBehaviors.back().get(); }

  /// The last child of kind T, or null.
  template <class T>
  T* FindLastSubBehavior() const {
    for (auto it = subBehaviors.rbegin(); it != subBehaviors.rend(); ++it)
      if (auto* child = dynamic_cast<T*>(it->get())) return child;
    return nullptr;
  }
  /// The children of kind T, in order.
  template <class T>
  std::vector<T*> GetSubBehaviors() const {
    std::vector<T*> out;
    for (const auto& child : subBehaviors)
      if (auto* t = dynamic_cast<T*>(child.get())) out.push_back(t);
    return out;
  }
  /// The children of kind T whose element id is `elementId`, in order.
  template <class T>
  std::vector<T*> GetSubBehaviors(const std::string& elementId) const {
    std::vector<T*> out;
    for (const auto& child : subBehaviors)
      if (auto* t = dynamic_cast<T*>(child.get()); t && child->GetElementId() == elementId) out.push_back(t);
    return out;
  }

  Children subBehaviors;
};
