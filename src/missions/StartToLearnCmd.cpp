/*
 * Answers questions about the unit list by scanning the model's rows and progress records on each
 * call, and passes a reload on to the open view.
 */
#include "missions/StartToLearnCmd.h"

#include <algorithm>
#include <memory>

#include "missions/StartToLearnView.h"
#include "platform/core/Statics.h"

using Vesk::API::CourseProgressVo;

StartToLearnCmd& StartToLearnCmd::inst() {
  static std::unique_ptr<StartToLearnCmd> instance;
  static bool registered = false;
  if (!instance) {
    instance = std::make_unique<StartToLearnCmd>();
    // The reset empties the pointer, so the next inst() builds a new command; a reference kept
    // from before a reset must not be used.
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}

int StartToLearnCmd::GetCardScore(int index) {
  for (const CourseProgressVo& record : model()->courseProgressVos)
    if (record.card == index) return record.total_star;
  return 0;
}

bool StartToLearnCmd::IsNextCourseLock(ContentRef<MapNode> card) {
  std::shared_ptr<MapNode> node = card.lock();
  if (!node) return false;
  const auto& cards = model()->Cards;
  const auto at = std::find_if(cards.begin(), cards.end(), [&](const ContentRef<MapNode>& each) { return each.lock() == node; });
  // The last row has nothing after it and a card outside the list has no position, so both answer
  // false, as an expired card does.
  if (at == cards.end() || at + 1 == cards.end()) return false;
  std::shared_ptr<MapNode> next = (at + 1)->lock();
  if (!next) return false;
  const auto& records = model()->courseProgressVos;
  return std::none_of(records.begin(), records.end(), [&](const CourseProgressVo& r) { return r.card == next->index; });
}

void StartToLearnCmd::UpdateCourseData() {
  if (StartToLearnView* view = getSource<StartToLearnView>()) view->UpdateCourseData();
}
