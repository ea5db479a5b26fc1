/*
 * Places UI components over points of the 3D world and answers questions about overlap and
 * visibility. A world point is projected to pixels by the main camera, has its y axis flipped, is
 * scaled to the UI root's size and goes through the root's globalToLocal. No state is kept between
 * calls: the camera and the root are looked up again whenever they are needed, so a placement is
 * right only for the camera pose and root size at that moment.
 */
#include "framework/utils/UtilsWorldUI.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Renderer.h"
#include "platform/gui/UIRoot.h"

namespace Utils {
namespace {

// A stage point in screen pixels (origin top-left) in the root's coordinates.
glm::vec2 screenToRoot(glm::vec2 stagePixels) {
  gui::UIRoot& root = gui::UIRoot::inst();
  const engine::Screen& screen = engine::Engine::current().screen();
  // A screen size of zero is replaced by 1, so the division below stays finite.
  const float sw = screen.width() > 0 ? static_cast<float>(screen.width()) : 1.0f;
  const float sh = screen.height() > 0 ? static_cast<float>(screen.height()) : 1.0f;
  // On a 1920 pixel wide screen with a root 1280 wide, x = 960 becomes 960 * 1280 / 1920 = 640.
  const glm::vec2 design{stagePixels.x * root.width() / sw, stagePixels.y * root.height() / sh};
  return root.globalToLocal(design);
}

glm::vec2 projectToRoot(const engine::Camera& camera, const glm::vec3& world) {
  const glm::vec3 s = camera.worldToScreenPoint(world);
  const float screenHeight = static_cast<float>(camera.engine().screen().height());
  // The flip turns a height from the bottom into one from the top: on a screen 1080 high, s.y =
  // 1000 becomes 80.
  return screenToRoot({s.x, screenHeight - s.y});
}

// NaN is tested first because std::clamp would hand it back unchanged; 0 / 0 in a caller's ratio
// therefore ends as 0.
float clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

}  // namespace

glm::vec2 Vector3ToUIPos(const glm::vec3& pos, float offsetHeight) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return glm::vec2(0.0f);
  return projectToRoot(*camera, {pos.x, pos.y + offsetHeight, pos.z});
}

EDirection World3DToScreen2D(const glm::vec3& ownerPos, gui::UIObject* view, float distance, float /*offsetHeight*/,
                             bool isEdge) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera || !view || view->isDisposed()) return EDirection::None;

  // The view sits over the point itself: the height offset is not applied.
  glm::vec2 p = projectToRoot(*camera, ownerPos);
  view->setXY(p.x, p.y);

  const float d = glm::distance(camera->transform().position(), ownerPos);
  // A point behind the camera still projects to some x and y, so the depth decides visibility. The
  // edge tests below run for a hidden view too.
  view->setVisible(camera->worldToScreenPoint(ownerPos).z > 0);

  // With distance 20, a point 5 away gives scale 0.75, and one 20 or more away gives 0.
  const float scale = clamp01(1.0f - d / distance);
  view->setScale(scale, scale);

  const gui::UIRoot& root = gui::UIRoot::inst();
  const float W = root.width(), H = root.height();
  const float w = view->width(), h = view->height();
  const float px = view->pivot().x, py = view->pivot().y;
  // Read back after setScale, so the edge limits below use the size the view has now.
  const float sx = view->scaleX(), sy = view->scaleY();

  // Each test reads the position as the earlier ones left it.
  EDirection result = EDirection::None;
  // With W = 1000, w = 100, pivot 0.5 and scale 1 the limit is 950: p.x = 980 reports Right and,
  // when isEdge is set, is pulled back to 950.
  if (p.x > W - w * (1 - px) * sx) {
    result = EDirection::Right;
    if (isEdge) p.x = W - sx * w * (1 - px);
  }
  if (p.x < px * w * sx) {
    result = EDirection::Left;
    if (isEdge) p.x = sx * w * px;
  }
  // The vertical tests come after the horizontal ones, so a view past a corner reports Down or Up.
  if (p.y > H - h * (1 - py) * sy) {
    result = EDirection::Down;
    if (isEdge) p.y = H - sy * h * (1 - py);
  }
  if (p.y < py * h * sy) {
    result = EDirection::Up;
    if (isEdge) p.y = sy * h * py;
  }
  if (isEdge) view->setXY(p.x, p.y);
  return result;
}

void World3DToScreen2D(const engine::Transform* target, gui::UIObject* view, float distance, float offsetHeight,
                       bool isEdge) {
  // Returning here leaves the view untouched, with its last position, scale and visibility.
  if (!target || target->sceneObject().isDestroying()) return;
  World3DToScreen2D(target->position(), view, distance, offsetHeight, isEdge);
}

glm::vec2 StageRatioToPos(const glm::vec2& ratio) {
  const gui::UIRoot& root = gui::UIRoot::inst();
  return {ratio.x * root.width(), ratio.y * root.height()};
}

glm::vec2 PosToStageRatio(const glm::vec2& pos) {
  const gui::UIRoot& root = gui::UIRoot::inst();
  return {pos.x / root.width(), pos.y / root.height()};
}

bool ObjectAgainst(const gui::UIObject* a, const gui::UIObject* b) {
  if (!a || !b) return false;
  // Both positions go through a's transform, so they are compared in one frame.
  const glm::vec2 ga = a->localToGlobal({a->x(), a->y()});
  const glm::vec2 gb = a->localToGlobal({b->x(), b->y()});
  const float wa = a->width(), ha = a->height(), wb = b->width(), hb = b->height();
  // Boxes overlap when their centres are closer than half the summed sizes on both axes: widths
  // 100 and 50 need less than 75. The comparison is strict, so boxes that only touch do not count.
  return std::abs(ga.x + wa / 2 - gb.x - wb / 2) < wa / 2 + wb / 2 &&
         std::abs(ga.y + ha / 2 - gb.y - hb / 2) < ha / 2 + hb / 2;
}

int IsVisible(const engine::SceneObject* object) {
  engine::Camera* camera = engine::Camera::main();
  if (!object || !camera) return -1;
  const glm::vec3 v = camera->worldToViewportPoint(object->transform().position());
  const bool inside = v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1;
  return inside && (camera->orthographic() || v.z > 0) ? 1 : 0;
}

bool ReaderIsVisible(const engine::SceneObject* object) {
  if (!object || object->isDestroying()) return false;
  // Depth-first walk with its own stack instead of recursion; it ends at the first visible
  // renderer.
  std::vector<const engine::SceneObject*> stack{object};
  while (!stack.empty()) {
    const engine::SceneObject* o = stack.back();
    stack.pop_back();
    // Skipping an object also skips its whole subtree, because its children are never pushed.
    if (o->isDestroying() || !o->activeInHierarchy()) continue;
    for (engine::MeshRenderer* r : o->getComponents<engine::MeshRenderer>())
      if (r->isVisible()) return true;
    for (engine::Transform* child : o->transform().children()) stack.push_back(&child->sceneObject());
  }
  return false;
}

}  // namespace Utils
