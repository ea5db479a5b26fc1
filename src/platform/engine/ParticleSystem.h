#pragma once
// A particle effect on a scene object. Nothing is simulated in this build:
// the component keeps whether it plays, which is what game code starts,
// stops and asks about. A system whose object is deactivated (or that is
// disabled) stops; it plays again only when asked to. With playOnAwake it
// starts whenever it becomes active and enabled.

#include <memory>

#include "platform/engine/Component.h"

namespace engine {

class ParticleSystem : public Component {
 public:
  void play();                 // starts when active and enabled; nothing otherwise
  void stop();
  bool isPlaying() const { return m_playing; }
  int playCount() const { return m_plays; }   // how often it started (a play while playing does not count)

  bool playOnAwake = false;

  std::unique_ptr<Component> clone() const override;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  bool m_playing = false;
  int m_plays = 0;
};

}  // namespace engine
