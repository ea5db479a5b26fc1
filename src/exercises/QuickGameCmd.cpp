/*
 * Gives the rest of the game one entry to the magic-card HUD. Tips are projected from the world to
 * the UI and passed to the open view, while the node type is kept in the model and so outlasts the
 * window.
 */
#include "exercises/QuickGameCmd.h"

#include <memory>

#include "exercises/QuickGameUI.h"
#include "exercises/QuickGameView.h"
#include "framework/utils/UtilsWorldUI.h"
#include "platform/core/Statics.h"

QuickGameCmd& QuickGameCmd::inst() {
  static std::unique_ptr<QuickGameCmd> instance;
  static bool registered = false;
  if (!instance) {
    instance = std::make_unique<QuickGameCmd>();
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}

QuickGameView* QuickGameCmd::OpenView() {
  QuickGameView* view = getSource<QuickGameView>();
  // The group can still hold a view whose window is closed; it counts as absent then.
  return view && view->ServesOpenWindow() ? view : nullptr;
}

void QuickGameCmd::SetCardTips(std::string en, std::string cn, glm::vec3 worldPoint, bool wordStyle) {
  QuickGameView* view = OpenView();
  if (!view) return;
  // A hidden tip comes with no place (infinite coordinates): there is nothing to project.
  const glm::vec2 point = en.empty() ? glm::vec2(0.0f) : Utils::Vector3ToUIPos(worldPoint, 0);
  view->SetCardTips(en, cn, point, wordStyle);
}

void QuickGameCmd::SetNodeType(MapNodeType type) { model()->NodeType = type; }
