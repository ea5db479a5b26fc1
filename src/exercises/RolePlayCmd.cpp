/*
 * Hands role-play card data from callers to the model first and then to the view, so each call
 * works whether or not the window is open. openView gates the direct view calls, while refresh
 * goes through the shared group.
 */
#include "exercises/RolePlayCmd.h"

#include <memory>
#include <utility>

#include "exercises/RolePlayUI.h"
#include "exercises/RolePlayView.h"
#include "platform/core/Statics.h"

namespace {

/// The group's view while its window is open and serving; null otherwise.
RolePlayView* openView() {
  RolePlayView* view = RolePlayCmd::inst().getSource<RolePlayView>();
  return view && view->ServesOpenWindow() ? view : nullptr;
}

}  // namespace

RolePlayCmd& RolePlayCmd::inst() {
  static std::unique_ptr<RolePlayCmd> instance;
  static bool registered = false;
  if (!instance) {
    instance = std::make_unique<RolePlayCmd>();
    // The flag outlives the instance, so one made again after a reset passes the same flag.
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}

void RolePlayCmd::SetEnLevelVoCmd(ContentRef<MapNode> cardVo, ContentRef<CoursewareData> coursewareVo) {
  RolePlayModel* m = model();
  m->CurrentCard = std::move(cardVo);
  m->CurrentCourse = std::move(coursewareVo);
  refresh();
}

void RolePlayCmd::RefreshHead(std::vector<std::string> Heads, std::vector<core::WeakRef<engine::SceneObject>> Targets) {
  RolePlayModel* m = model();
  m->Heads = std::move(Heads);
  m->Targets = std::move(Targets);
  if (RolePlayView* view = openView()) view->ShowRoles();
}

void RolePlayCmd::SetTarget(int index) {
  // Stored before ShowRound, which takes the role from the model and not as an argument.
  model()->SelectRole = index;
  if (RolePlayView* view = openView()) view->ShowRound();
  refresh();
}
