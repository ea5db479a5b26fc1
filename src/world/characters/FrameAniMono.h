#pragma once
// The flip-book of a card monster: a component on the monster's picture mesh
// that shows one picture set frame by frame on the mesh's own material. The
// set follows the word class of the monster's word (SetData); the sets
// are filled where the monster is built and start empty, and an empty set
// shows nothing and counts no frames.
//
// Timing is in engine frames, counted from SetData: with DelayFrameOfUpdate
// d, picture i of the set shows from frame i x d, and the set starts over
// after its last picture.

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "content/PartOfSpeechType.h"
#include "platform/engine/Component.h"

namespace engine {
struct Material;
struct Texture;
}  // namespace engine

class FrameAniMono : public engine::Component {
 public:
  using Textures = std::vector<std::shared_ptr<engine::Texture>>;

  static inline const std::string ATK = "attck";
  static inline const std::string IDLE = "idle";
  /// The shader the pictures are drawn with, and the alpha cut-off it reads.
  static constexpr const char* ShaderName = "Unlit/Mobile-Transparent Cutout-Double";
  static constexpr const char* CutoffName = "_Cutoff";
  static constexpr float Cutoff = 0.0001f;

  int DelayFrameOfUpdate = 5;   // engine frames per picture
  Textures Card_n, Card_v, Card_adv, Card_group, Card_adj, Card_other;
  std::shared_ptr<engine::Material> material;   // the mesh's own material; null without a renderer
  int CurIndex = 0;      // the next picture
  int AmountFrame = 0;   // frames counted since SetData

  /// Chooses the set of the word class `pos` and starts it from its first picture.
  void SetData(PartOfSpeechType pos);
  /// The monster's attack and idle cues (ATK, IDLE); the flip-book ignores them.
  void Play(const std::string& name);
  /// The set being shown (one of the Card_ sets; empty before SetData).
  const Textures& CurTextures() const { return *m_current; }

 protected:
  void onAwake() override;
  void onUpdate() override;

 private:
  static inline const Textures s_none{};
  const Textures* m_current = &s_none;   // points at one of this component's sets
};
