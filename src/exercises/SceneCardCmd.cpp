/*
 * Passes scene card data to the model and text-bounds requests straight to the view. The card and
 * courseware are kept in the model, so they can be set with no window open, whereas the bounds
 * calls need a serving view.
 */
#include "exercises/SceneCardCmd.h"

#include <memory>
#include <utility>

#include "exercises/SceneCardUI.h"
#include "exercises/SceneCardView.h"
#include "platform/core/Statics.h"

namespace {

/// The group's view while its window is open and serving; null otherwise.
SceneCardView* openView() {
  SceneCardView* view = SceneCardCmd::inst().getSource<SceneCardView>();
  return view && view->ServesOpenWindow() ? view : nullptr;
}

}  // namespace

SceneCardCmd& SceneCardCmd::inst() {
  static std::unique_ptr<SceneCardCmd> instance;
  static bool registered = false;
  if (!instance) {
    instance = std::make_unique<SceneCardCmd>();
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}

void SceneCardCmd::SetEnLevelVoCmd(ContentRef<MapNode> cardVo, ContentRef<CoursewareData> coursewareVo) {
  SceneCardModel* m = model();
  m->CurrentCard = std::move(cardVo);
  m->CurrentCourse = std::move(coursewareVo);
  // Runs after both fields are set, so a redraw sees a matching card and courseware.
  refresh();
}

void SceneCardCmd::StartUpdateTextBounds(const std::string& content, int size, float x, float y) {
  // Nothing is stored here: a request made while openView gives null is dropped, not replayed
  // later.
  if (SceneCardView* view = openView()) view->StartUpdateTextBounds(content, size, x, y);
}

void SceneCardCmd::StopUpdateTextBounds() {
  if (SceneCardView* view = openView()) view->StopUpdateTextBounds();
}
