#pragma once
// The volume ripple: one ring ("SoundWare" of package "ViewCom", used as an
// image) that grows, or shrinks, out of a speaking screen's voice button,
// larger and redder the louder the voice. The effect owns its ring and owns
// itself: callers keep no reference; core::KeepAlive holds it until the
// ring's size tween ends, which removes the ring from the top layer,
// disposes it and frees the effect. Rings of successive reports overlap.
//
//   if (v * 1000 > 50) CircleEffect::Create(voiceWarePos, v * 1000, v);

#include <glm/vec2.hpp>
#include <memory>

#include "platform/core/KeepAlive.h"
#include "platform/core/Object.h"
#include "platform/gui/UIElements.h"

class CircleEffect : public std::enable_shared_from_this<CircleEffect> {
 public:
  /// Shows a ring with its bottom middle at Pos (UI root coordinates), going from 100 to Size pixels over
  /// Size / 100 x 0.15 s, shown at max(alpha, 0.2) and coloured by alpha; the effect frees itself at its end.
  /// Without the package's "SoundWare" nothing shows and nothing is kept.
  static std::weak_ptr<CircleEffect> Create(glm::vec2 Pos, float Size, float alpha);

  core::WeakRef<gui::UIImage> circle;   // the ring, until the effect disposes it

 private:
  CircleEffect() = default;
  void Start(glm::vec2 Pos, float Size, float alpha);
  void End();                           // the ring leaves its layer and is disposed; the effect is let go

  core::KeepAlive::Id m_held = 0;
};
