/*
 * Walks through the list of animals and photographs each in a few randomly chosen animations.
 * LoadAnimal starts a load, OnAnimalBuilt picks the animations, and StartAnimation sets the timers
 * that lead to Snapshot and SwitchAnimation. SwitchAnimation advances animationIndex until the
 * chosen list is used up, then NextAnimal advances animalIndex and loads again or ends the run.
 * The two indices hold the whole position of the run.
 */
#include "world/snapshot/SnapshotAnimal.h"

#include "framework/utils/ArrayExtension.h"
#include "framework/utils/MaterialExtension.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "world/snapshot/SnapshotFolders.h"

std::string SnapshotAnimal::animalID() const {
  // An index outside the list gives an empty name, which onStart takes as nothing to photograph.
  if (animalIndex < 0 || animalIndex >= static_cast<int>(animals.size())) return {};
  return animals[static_cast<std::size_t>(animalIndex)];
}

std::string SnapshotAnimal::bodyClipName() const {
  if (animationIndex < 0 || animationIndex >= static_cast<int>(animationDatas.size())) return {};
  return animationDatas[static_cast<std::size_t>(animationIndex)].clipName;
}

float SnapshotAnimal::currentAnimationLength() const { return LengthOf(bodyClipName()); }

void SnapshotAnimal::onStart() {
  dir = SnapshotFolders::Root() + "/niren";
  SetUpCapture();
  if (animalID().empty()) {
    // An empty list ends the run as done, not as failed.
    Finish();
    return;
  }
  LoadAnimal();
}

void SnapshotAnimal::LoadAnimal() {
  core::WeakRef<SnapshotAnimal> self(this);
  LoadFigure(core::format("humanoid/{0}.ab", animalID()), [self] {
    if (auto* tool = self.get()) tool->OnAnimalBuilt();
  });
}

void SnapshotAnimal::OnAnimalBuilt() {
  animationIndex = 0;
  std::vector<CharacterStateMachineBehaviour> awake;
  for (auto& record : CharacterStateMachineBehaviour::FromAnimator(*animator.get()))
    if (record.clipName.find("Sleep") == std::string::npos) awake.push_back(std::move(record));
  // Shuffling before taking the front of the list makes the choice random; sleeping states are
  // already out, so they take up none of the animationCount places.
  animationDatas = ArrayExtension::SubArray(ArrayExtension::OrderRandom(awake), 0, animationCount);
  // Must precede StartAnimation, which takes the timer length from this table; otherwise the
  // previous animal's lengths would still be in it.
  GetAnimationsLength();
  if (animationDatas.empty()) {
    // Nothing to photograph: the next animal.
    core::Log::error(core::format("{0} has no animation to photograph", animalID()));
    NextAnimal();
    return;
  }
  StartAnimation();
}

void SnapshotAnimal::UpdateShader() {
  engine::SceneObject* figure = gameObject.get();
  if (!figure) return;
  for (engine::Renderer* renderer : figure->getComponentsInChildren<engine::Renderer>()) {
    for (const auto& material : renderer->materials()) {
      if (!material) continue;
      // The shader's own name counts when a shader is set, and the stored name stands in when
      // there is none.
      const std::string& name = material->shader ? material->shader->name() : material->shaderName;
      if (name.find("UnlitShadow") == std::string::npos) {
        MaterialExtension::RefreshShader(material.get());
      } else if (auto unlit = engine::Shader::find("Unlit/Texture")) {
        material->shader = unlit;
        // Both fields change together, so that the stored name still matches the shader in use.
        material->shaderName = unlit->name();
      } else {
        // The material keeps the shader it had and the run goes on.
        core::Log::error(core::format("{0}: no shader \"Unlit/Texture\" to replace {1}", animalID(), name));
      }
    }
  }
}

void SnapshotAnimal::StartAnimation() {
  // The animator is steered by number: the hash of the clip name goes into its integer parameter,
  // and the clip's length then sets the timers.
  if (engine::Animator* current = animator.get())
    current->setInteger(SET_BODY_ANIMATION_HASH, engine::Animator::stringToHash(bodyClipName()));
  ScheduleAnimation(currentAnimationLength());
}

void SnapshotAnimal::SwitchAnimation() {
  // Needed before a load as well: the picture timer repeats and would go on firing while the next
  // animal is on its way.
  CancelTimers();
  ++animationIndex;
  if (animationIndex < static_cast<int>(animationDatas.size())) {
    StartAnimation();
    DisplayProgress();
    return;
  }
  core::Log::info(core::format("{0} Snapshot Over", animalID()));
  NextAnimal();
}

void SnapshotAnimal::NextAnimal() {
  ++animalIndex;
  if (animalIndex < static_cast<int>(animals.size())) {
    LoadAnimal();
  } else {
    Finish();
  }
}

// Called only after a switch, so an animal's first animation logs nothing; with animationCount 3
// the second logs 2/3 and the third 1.
void SnapshotAnimal::DisplayProgress() { core::Log::info(core::format("{0} {1}", animalID(), progress())); }

void SnapshotAnimal::Snapshot() {
  TakePicture(core::format("{0}_{1}_{2}", animalID(), SnapshotFolders::FileNamePart(bodyClipName()),
                           SnapshotFolders::GetTimeStamp()));
}
