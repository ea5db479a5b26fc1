/*
 * Passes the points, callback and diamond look on to CurvedFlight.
 */
#include "world/effects/DiamondEffect.h"

DiamondEffect::DiamondEffect(glm::vec2 start, glm::vec2 end, std::function<void()> callback)
    : CurvedFlight(start, end, std::move(callback), {"DiamondEffect", "DiamondGroup", "Effects/zuanshi"}) {}
