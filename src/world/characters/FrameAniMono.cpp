/*
 * Flips a mesh's texture through a picture set by counting engine frames. onAwake prepares the
 * material, SetData selects the set and restarts both counters, and onUpdate advances through
 * whatever m_current points at. That pointer starts at an empty set, so updates before SetData do
 * nothing.
 */
#include "world/characters/FrameAniMono.h"

#include "platform/engine/Material.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"

void FrameAniMono::onAwake() {
  // The mesh's own copy: monsters built from one template share its material.
  engine::Renderer* renderer = sceneObject().getComponent<engine::Renderer>();
  if (!renderer) return;
  material = renderer->material();
  material->shaderName = ShaderName;
  material->shader = engine::Shader::find(ShaderName);
  material->setFloat(CutoffName, Cutoff);
}

void FrameAniMono::onUpdate() {
  const Textures& set = *m_current;
  if (set.empty()) return;
  // The zero test guards the modulo; a delay of 0 holds the picture while frames still count. With
  // 5, pictures change at counts 0, 5 and 10.
  if (DelayFrameOfUpdate != 0 && AmountFrame % DelayFrameOfUpdate == 0) {
    if (CurIndex < 0 || CurIndex >= static_cast<int>(set.size())) CurIndex = 0;
    if (material) material->mainTexture = set[CurIndex];
    CurIndex = CurIndex + 1 >= static_cast<int>(set.size()) ? 0 : CurIndex + 1;
  }
  // Wraps to 0 before the increment could overflow.
  AmountFrame = AmountFrame >= INT_MAX - 1 ? 0 : AmountFrame + 1;
}

void FrameAniMono::SetData(PartOfSpeechType pos) {
  CurIndex = 0;
  AmountFrame = 0;
  switch (pos) {
    case PartOfSpeechType::n: m_current = &Card_n; break;
    case PartOfSpeechType::v: m_current = &Card_v; break;
    case PartOfSpeechType::adj: m_current = &Card_adj; break;
    case PartOfSpeechType::ad: m_current = &Card_adv; break;
    case PartOfSpeechType::group: m_current = &Card_group; break;
    default: m_current = &Card_other; break;
  }
}

void FrameAniMono::Play(const std::string&) {}
