/*
 * Passes the points, callback and coin look on to CurvedFlight.
 */
#include "world/effects/CoinEffect.h"

CoinEffect::CoinEffect(glm::vec2 start, glm::vec2 end, std::function<void()> callback)
    : CurvedFlight(start, end, std::move(callback), {"CoinEffect", "CoinGroup", nullptr}) {}
