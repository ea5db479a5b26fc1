#pragma once
// Utils: see Utils.h. This part: UI components placed over the 3D world.
// World points are projected by the main camera (engine::Camera::main())
// into screen pixels from the bottom-left; the stage point (x, screen
// height - y) is then carried into the UI root's coordinates (origin top
// left, y down, design units: the screen is stretched onto the root's size).
// Without a main camera nothing is placed: see each function.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "framework/utils/EDirection.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/gui/UIObject.h"

namespace Utils {

/// Root coordinates of (pos.x, pos.y + offsetHeight, pos.z); (0, 0) without a main camera.
glm::vec2 Vector3ToUIPos(const glm::vec3& pos, float offsetHeight);
/// Places `view` over the world point each frame: position, visibility
/// (in front of the camera), scale 1 - d / distance clamped to 0..1, and
/// the screen edges (clamped when isEdge). Returns the last edge crossed,
/// None without a main camera or a view. offsetHeight is not applied.
EDirection World3DToScreen2D(const glm::vec3& ownerPos, gui::UIObject* view, float distance, float offsetHeight,
                             bool isEdge);
/// The same for the world position of `target`; nothing without a target.
void World3DToScreen2D(const engine::Transform* target, gui::UIObject* view, float distance, float offsetHeight,
                       bool isEdge);
/// (ratio.x W, ratio.y H) of the root's size.
glm::vec2 StageRatioToPos(const glm::vec2& ratio);
/// (pos.x / W, pos.y / H) of the root's size.
glm::vec2 PosToStageRatio(const glm::vec2& pos);
/// Whether the boxes of two UI components overlap (positions carried to
/// global coordinates through a's transform); false when either is null.
bool ObjectAgainst(const gui::UIObject* a, const gui::UIObject* b);
/// -1 without the object or a main camera; 1 when its position projects
/// inside the main camera's viewport (and in front, unless orthographic); else 0.
int IsVisible(const engine::SceneObject* object);
/// Whether a mesh renderer of the object or its active descendants is visible to some camera.
bool ReaderIsVisible(const engine::SceneObject* object);

}  // namespace Utils
