#include "world/characters/SpriteMono.h"

#include <glm/geometric.hpp>

#include "framework/utils/UtilsText.h"
#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/gui/UIComponent.h"
#include "platform/gui/UIElements.h"
#include "platform/gui/UIPanel.h"
#include "platform/tween/Tween.h"

void SpriteMono::onStart() {
  if (gui::UIPanel* panel = UIPanel.get()) {
    panel->setRenderCamera(engine::Camera::main());
    if (gui::UIComponent* ui = panel->ui()) {
      Content = dynamic_cast<gui::UIRichText*>(ui->getChild("Content"));
      c1 = ui->getController("c1");
    }
  }
  core::WeakRef<SpriteMono> self(this);
  m_timer = Timer::Register(
      MoveInterval,
      [self] {
        if (SpriteMono* me = self.get()) me->Move();
      },
      true, nullptr, false, this);
}

void SpriteMono::Move() {
  // Drawn x first, then z: the order the shared generator is read in.
  const int x = Utils::getRandom(-2, 2);
  const float z = Utils::getRandom(-3.0f, -0.6f);
  engine::SceneObject* sprite = Sprite.get();
  if (!sprite) return;
  engine::Transform& t = sprite->transform();
  const glm::vec3 to(static_cast<float>(x), 0.0f, z);
  tween::localMoveTo(t, to, glm::distance(t.localPosition(), to) * SecondsPerUnit);
}

void SpriteMono::onUpdate() {
  engine::SceneObject* target = Target.get();
  if (!target) return;
  const engine::Transform& t = target->transform();
  // A new glide every frame, each from where the panel is then: the newest
  // writes last, so the panel eases towards the moving point.
  tween::moveTo(transform(), t.position() - TrailDistance * t.forward(), TrailSeconds);
}
