#pragma once
// Tweens: values that move from where they are to a target over game time,
// advanced once per frame by the engine's frame loop (game time: they stand
// still at time scale 0).
//
//   auto t = tween::moveTo(transform, {0, 1, 0}, 2.0);      // world position
//   t->setEase(tween::Ease::OutQuad).setDelay(0.5).onComplete([] { ... });
//   t->kill();                                               // stops, no completion
//
// A tween starts from the value it finds on its first update, so a tween
// made now and one made a frame later of the same property both glide from
// where the property is then. A tween of duration 0 completes on the next
// tween update, never inside the call that starts it. Several tweens may
// run on one property; each writes it in turn, the newest last. A tween on
// a transform ends without completion when its scene object is destroyed.
// Handles are shared: the runner keeps a tween alive until it ends; a
// caller may keep the handle to pause, play or kill it, or drop it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
class Transform;
}

namespace tween {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InSine, OutSine, InOutSine, OutBack };

/// The eased fraction of `t` in 0..1.
float evaluate(Ease ease, float t);

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  virtual ~Tween() = default;

  Tween& setEase(Ease ease);                          // Linear unless set
  Tween& setDelay(double seconds);                    // before the first step
  Tween& onComplete(std::function<void()> callback);  // once, when it reaches its end
  Tween& onUpdate(std::function<void()> callback);    // after every step that wrote the value

  void kill(bool complete = false);   // ends it now; with complete, jumps to the end and calls onComplete
  void pause();                       // keeps its place
  void play();                        // goes on from there
  bool isActive() const;              // neither completed nor killed
  bool isPlaying() const;             // active and not paused
  bool isComplete() const;
  double duration() const { return m_duration; }
  double elapsed() const { return m_elapsed; }   // seconds past the delay, up to the duration

 protected:
  explicit Tween(double duration);
  /// Writes the value at eased fraction `fraction`; `first` on the first step after the delay.
  virtual void apply(float fraction, bool first) = 0;
  /// False when the target is gone: the tween ends without completion.
  virtual bool targetAlive() const { return true; }
  /// True when the tween writes a property of `transform` (for killAll).
  virtual bool targets(const engine::Transform& transform) const;
  /// Runs once when the tween is killed without completion.
  virtual void onKilled() {}

 private:
  friend class Runner;
  friend class Sequence;
  void step(double deltaSeconds);   // the runner's (or its sequence's) update
  void finish();
  void end();                        // killed: drops the callbacks, tells the subclass
  void runUpdateCallback();

  double m_duration = 0;
  double m_delay = 0;
  double m_elapsed = 0;
  double m_delayElapsed = 0;
  Ease m_ease = Ease::Linear;
  bool m_started = false;
  bool m_paused = false;
  bool m_complete = false;
  bool m_killed = false;
  bool m_nested = false;             // run by a sequence rather than the runner
  std::function<void()> m_onComplete;
  std::function<void()> m_onUpdate;
};

using TweenPtr = std::shared_ptr<Tween>;

TweenPtr moveTo(engine::Transform& transform, glm::vec3 worldPosition, double seconds);
TweenPtr localMoveTo(engine::Transform& transform, glm::vec3 localPosition, double seconds);
/// World rotation to the Euler angles (degrees), each axis the short way round.
TweenPtr rotateTo(engine::Transform& transform, glm::vec3 worldEulerDegrees, double seconds);
TweenPtr localRotateTo(engine::Transform& transform, glm::vec3 localEulerDegrees, double seconds);
/// World rotation to a quaternion along the shortest arc.
TweenPtr rotateTo(engine::Transform& transform, glm::quat worldRotation, double seconds);
TweenPtr scaleTo(engine::Transform& transform, glm::vec3 localScale, double seconds);
/// Shakes the local position about where it is on the first step and ends
/// there: vibrato shakes per second, each `strength` (per axis) away at most
/// and turned up to `randomness` degrees off the way back from the last one,
/// shrinking to nothing when fadeOut; snapping rounds to whole units. The
/// same seed gives the same shake; without one a seed comes from the tweens'
/// own sequence (the same in every run).
TweenPtr shakePosition(engine::Transform& transform, double duration, glm::vec3 strength, float vibrato = 10.0f,
                       float randomness = 90.0f, bool snapping = false, bool fadeOut = true,
                       std::optional<std::uint32_t> seed = std::nullopt);
TweenPtr shakePosition(engine::Transform& transform, double duration, float strength = 1.0f, float vibrato = 10.0f,
                       float randomness = 90.0f, bool snapping = false, bool fadeOut = true,
                       std::optional<std::uint32_t> seed = std::nullopt);
/// A float read through `get` on the first step and written through `set`.
TweenPtr floatTo(std::function<float()> get, std::function<void(float)> set, float to, double seconds);

/// Tweens and callbacks on one time line of their own.
class Sequence final : public Tween {
 public:
  Sequence& append(TweenPtr tween);                       // after everything so far
  Sequence& insert(double atSeconds, TweenPtr tween);     // at a time of the sequence
  Sequence& appendInterval(double seconds);
  Sequence& appendCallback(std::function<void()> callback);
  Sequence& insertCallback(double atSeconds, std::function<void()> callback);

 private:
  friend std::shared_ptr<Sequence> sequence();
  Sequence();
  void apply(float fraction, bool first) override;
  void onKilled() override;
  Sequence& add(double atSeconds, TweenPtr tween, std::function<void()> callback);
  struct Entry;
  std::vector<std::shared_ptr<Entry>> m_entries;
  double m_reached = 0;   // time of the sequence reached so far
};

std::shared_ptr<Sequence> sequence();

/// Tweens still active (for tests and the frame benchmark).
std::size_t activeCount();
/// Kills every active tween started on `transform` (with completion when
/// `complete`); returns how many. Tweens placed in a sequence go with their sequence.
int killAll(engine::Transform& transform, bool complete = false);

}  // namespace tween
