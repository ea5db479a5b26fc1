#pragma once
// A player of hand-made behaviour lists for the behaviour tests: the real
// timeline's refresh protocol without a document or loading.

#include <algorithm>
#include <memory>
#include <vector>

#include "courseware/CoursewareTimeline.h"

namespace courseware_test {

// Drives behaviours through the courseware timeline's refresh protocol; the
// timeline owns them, in the order they are added (document order).
class Player {
 public:
  template <class T>
  T& Add(std::unique_ptr<T> behavior) {
    T& added = *behavior;
    m_timeline.behaviors.push_back(std::move(behavior));
    return added;
  }

  CoursewareBehavior::List CollectActive(RefreshState refresh, int frame) {
    m_timeline.SetCurrentFrame(frame);
    return m_timeline.CollectActive(refresh);
  }

  // The timeline's refresh of that kind at `frame`.
  void Refresh(RefreshState refresh, int frame) {
    m_timeline.SetCurrentFrame(frame);
    if (refresh == RefreshState::Init) m_timeline.RefreshInit();
    else if (refresh == RefreshState::Drag) m_timeline.RefreshDrag();
    else m_timeline.RefreshPlay(refresh);
  }

  void Pause() { m_timeline.Pause(); }
  void Resume() { m_timeline.Resume(); }
  const CoursewareBehavior::List& Active() const { return m_timeline.GetActiveBehaviors(); }

  // Document indexes of `list`, in its order.
  std::vector<int> Indexes(const CoursewareBehavior::List& list) const {
    std::vector<int> out;
    const auto& all = m_timeline.GetAllBehaviors();
    for (auto* b : list)
      out.push_back(static_cast<int>(
          std::find_if(all.begin(), all.end(), [&](const auto& owned) { return owned.get() == b; }) - all.begin()));
    return out;
  }

 private:
  CoursewareTimeline m_timeline;
};

}  // namespace courseware_test
