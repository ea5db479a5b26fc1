#pragma once
// The smoke of the fill-blank battle's monster, shown while a wrong answer
// is being punished. Its cloud is found below the monster by its path
// (CardMonsterComponents.h) on first use.

#include <string>

#include "platform/core/Object.h"
#include "platform/engine/Component.h"

namespace engine {
class SceneObject;
}

class CardFillBlankMono : public engine::Component {
 public:
  core::WeakRef<engine::SceneObject> smoke;
  std::string smokePath;   // templates: the cloud's path below the monster

  void EnableSmoke();      // the cloud shows
  void DisableSmoke();     // the cloud hides

 private:
  engine::SceneObject* smokeObject();
};
