#pragma once
// The record of a task bubble: its Id (IData::Id) and the scene object
// whose transform the bubble floats over, held weakly.

#include "framework/data/IData.h"
#include "platform/core/Object.h"

namespace engine {
class SceneObject;
}

class TaskIconVo : public IData {
 public:
  core::WeakRef<engine::SceneObject> target;           // the bubble follows this object's transform
};
