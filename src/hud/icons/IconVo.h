#pragma once
// The record an icon shows: a keyed record (its Id, the design's m_id, is
// IData::Id) with everything the world modules may attach to an icon. The
// icons read only the Id, `name`, `target` and `ElementVo`; the rest rides
// along for the modules that make the records. Scene objects and elements
// are held weakly: a record may outlive what it points at.

#include <string>

#include <glm/vec3.hpp>

#include "framework/data/IData.h"
#include "platform/core/Object.h"

namespace engine {
class SceneObject;
}
class CoursewareElement;

class IconVo : public IData {
 public:
  bool isPlot = false;
  bool isEnter = false;
  std::string occ;
  std::string name;                                    // the name tag's text
  int price = 0;
  std::string houseName;
  bool IsCorrect = false;
  bool destroy = false;
  glm::vec3 pos{0.0f};
  core::WeakRef<engine::SceneObject> target;           // what the icon floats over
  core::WeakRef<CoursewareElement> ElementVo;          // the courseware element behind a name tag
  core::WeakRef<engine::SceneObject> CrystalTower;
  core::WeakRef<engine::SceneObject> Monster;
  core::WeakRef<engine::SceneObject> rabbit;
  bool enble = true;
  float distance = 0;
};
