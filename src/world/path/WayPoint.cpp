/*
 * Builds a vertex's rotation anew from its tangent and normal on each call.
 */
#include "world/path/WayPoint.h"

#include "platform/engine/PoseMath.h"

namespace QzPath {

glm::quat WayPoint::rotation() const { return engine::lookRotation(tangent, normal); }

}  // namespace QzPath
