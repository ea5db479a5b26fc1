#include "world/characters/DragonBoneAniBase.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Armature.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/gui/UIElements.h"

namespace {
// Far behind the UI camera's near plane and scaled up to UI units, where the
// figures were authored to sit.
constexpr glm::vec3 kWorldPosition{0.0f, 0.0f, -1142.0f};
constexpr glm::vec3 kLocalScale{100.0f, 100.0f, 100.0f};
// Shorter than any frame, so the looping timer fires once in every frame.
constexpr float kCheckInterval = 0.0001f;
}  // namespace

DragonBoneAniBase::DragonBoneAniBase(gui::UIGraph* holder, engine::SceneObject* armatureObject)
    : m_parents(holder), m_drangon(armatureObject) {
  if (armatureObject) {
    engine::Transform& t = armatureObject->transform();
    t.setPosition(kWorldPosition);
    t.setLocalScale(kLocalScale);
    t.setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    m_armature = armatureObject->getComponent<engine::Armature>();
  }
  if (holder) holder->setNativeObject(armatureObject);
  core::WeakRef<DragonBoneAniBase> self(this);
  timer = Timer::Register(
      kCheckInterval,
      [self] {
        if (DragonBoneAniBase* me = self.get()) me->OnUpdate();
      },
      true);
  if (holder) holder->onRemovedFromStage().add(gui::EventHandler::bind(this, &DragonBoneAniBase::onHolderRemoved));
}

DragonBoneAniBase::~DragonBoneAniBase() {
  Timer::Cancel(timer);
  if (gui::UIGraph* holder = m_parents.get())
    holder->onRemovedFromStage().remove(gui::EventHandler::bind(this, &DragonBoneAniBase::onHolderRemoved));
}

engine::ArmatureAnimation* DragonBoneAniBase::Animation() const {
  engine::Armature* armature = m_armature.get();
  return armature ? &armature->animation() : nullptr;
}

engine::Armature* DragonBoneAniBase::Armature() const { return m_armature.get(); }

void DragonBoneAniBase::SetSize(const glm::vec3& scale) {
  if (engine::SceneObject* object = m_drangon.get()) object->transform().setLocalScale(scale);
}

void DragonBoneAniBase::PlayAnimationToCallback(const std::string& name, std::function<void()> callback) {
  m_callback = std::move(callback);
  CurrentName = name;
  if (engine::ArmatureAnimation* animation = Animation()) animation->play(name, 1);
}

void DragonBoneAniBase::OnDestory() { Timer::Cancel(timer); }

void DragonBoneAniBase::OnUpdate() {
  engine::ArmatureAnimation* animation = Animation();
  if (!animation || animation->lastAnimationName() != CurrentName || !m_callback) return;
  // Forgotten before it runs: a callback that starts the next animation with
  // a callback of its own keeps that one, and one that frees this figure
  // leaves nothing to touch afterwards.
  std::function<void()> callback = std::move(m_callback);
  m_callback = nullptr;
  callback();
}

void DragonBoneAniBase::onHolderRemoved(gui::EventContext&) { OnDestory(); }
