#pragma once
// The four behaviours that switch an element on and off over their frame
// range. They act only through the element's SetActive and differ in
// whether they join the active set while another behaviour already holds
// it, whether stopping undoes what they did, and whether a repeated
// refresh acts again. None has keys of its own beyond the common ones.

#include <string>

#include <nlohmann/json.hpp>

#include "courseware/CoursewareBehavior.h"

/// Type 1: hides the element while no behaviour later in the document is
/// active and in range on the same element; shows it again when it stops.
class HideElementBehavior : public CoursewareBehavior {
 public:
  explicit HideElementBehavior(const nlohmann::json& item);
  HideElementBehavior(int startFrame, int endFrame, CoursewareElement* element);
  HideElementBehavior(int startFrame, int endFrame, std::string elementId);

  int GetBehaviorType() const override { return 1; }
  /// Joins when in range and nothing collected so far is in range on the same element id.
  void Collect(RefreshState refresh, int frame, List& list) override;
  /// Hides the element once, when it becomes active; nothing while already Play or Drag.
  void Refresh(RefreshState refresh, int frame) override;
  /// Shows the element again; Sleep.
  void Stop(int frame) override;
};

/// Type 6: shows the element and leaves it shown when it stops; one at a time.
class ShowElementStickyBehavior : public CoursewareBehavior {
 public:
  explicit ShowElementStickyBehavior(const nlohmann::json& item);
  ShowElementStickyBehavior(int startFrame, int endFrame, CoursewareElement* element);
  ShowElementStickyBehavior(int startFrame, int endFrame, std::string elementId);

  int GetBehaviorType() const override { return 6; }
  /// Joins when in range and no sticky show (of any element) was collected yet.
  void Collect(RefreshState refresh, int frame, List& list) override;
  /// Shows the element; Play for a play refresh, else Drag.
  void Refresh(RefreshState refresh, int frame) override;
  /// Sleep; the element is left as it is.
  void Stop(int frame) override;
};

/// Type 7: shows the element and hides it when it stops; one at a time.
class ShowElementExclusiveBehavior : public CoursewareBehavior {
 public:
  explicit ShowElementExclusiveBehavior(const nlohmann::json& item);
  ShowElementExclusiveBehavior(int startFrame, int endFrame, CoursewareElement* element);
  ShowElementExclusiveBehavior(int startFrame, int endFrame, std::string elementId);

  int GetBehaviorType() const override { return 7; }
  /// Joins when in range and no exclusive show (of any element) was collected yet.
  void Collect(RefreshState refresh, int frame, List& list) override;
  /// Shows the element; Play for a play refresh, else Drag.
  void Refresh(RefreshState refresh, int frame) override;
  /// Hides the element; Sleep.
  void Stop(int frame) override;
};

/// Type 9: shows the element over its range and hides it when it stops.
class ShowElementBehavior : public CoursewareBehavior {
 public:
  explicit ShowElementBehavior(const nlohmann::json& item);
  ShowElementBehavior(int startFrame, int endFrame, CoursewareElement* element);
  ShowElementBehavior(int startFrame, int endFrame, std::string elementId);

  int GetBehaviorType() const override { return 9; }
  /// Joins whenever in range.
  void Collect(RefreshState refresh, int frame, List& list) override;
  /// Shows the element; Play for a play refresh, else Drag.
  void Refresh(RefreshState refresh, int frame) override;
  /// Hides the element; Sleep.
  void Stop(int frame) override;
};
