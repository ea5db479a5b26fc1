/*
 * Converts the two local points to world space with the actor's transform at the moment of the
 * call.
 */
#include "exercises/magiccard/CardMonoBase.h"

#include "platform/engine/Transform.h"

glm::vec3 CardMonoBase::firePosition() const { return transform().transformPoint(localFirePosition); }

glm::vec3 CardMonoBase::getHitPosition() const { return transform().transformPoint(localGetHitPosition); }
