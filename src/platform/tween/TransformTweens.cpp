// The value tweens: transform position, rotation and scale, and a float
// read and written through functions.

#include <cmath>
#include <utility>

#include "platform/core/Object.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Runner.h"
#include "platform/tween/Tween.h"

namespace tween {

namespace {

/// The part every transform tween shares: its object, held weakly.
class TransformTween : public Tween {
 protected:
  // Keeps the scene object rather than the transform, since the weak reference is what reveals
  // that the target has gone.
  TransformTween(engine::Transform& transform, double seconds)
      : Tween(seconds), m_object(&transform.sceneObject()) {}

  // Tween checks this before each apply, both when stepping and when killing with completion,
  // which is what lets transform() dereference without a null test. An object already being
  // destroyed counts as gone.
  bool targetAlive() const override {
    engine::SceneObject* object = m_object.get();
    return object && !object->isDestroying();
  }
  // Compares scene objects, so killAll finds tweens of any property of that object; a vanished
  // object gives null and matches nothing.
  bool targets(const engine::Transform& transform) const override {
    return m_object.get() == &transform.sceneObject();
  }
  // Valid only after targetAlive() has returned true.
  engine::Transform& transform() const { return m_object.get()->transform(); }

 private:
  core::WeakRef<engine::SceneObject> m_object;
};

enum class Vector { WorldPosition, LocalPosition, LocalScale };

class VectorTween final : public TransformTween {
 public:
  VectorTween(engine::Transform& transform, Vector what, glm::vec3 to, double seconds)
      : TransformTween(transform, seconds), m_what(what), m_to(to) {}

 private:
  void apply(float fraction, bool first) override {
    // The start is read on the first step rather than at construction, so a delay or an earlier
    // tween can still move it. From 2 to 10, fraction 0.25 writes 4; from fraction 1 on, the
    // target itself is written, so no rounding error remains at the end.
    engine::Transform& t = transform();
    if (first) m_from = read(t);
    write(t, fraction >= 1.0f ? m_to : m_from + (m_to - m_from) * fraction);
  }
  glm::vec3 read(const engine::Transform& t) const {
    switch (m_what) {
      case Vector::WorldPosition: return t.position();
      case Vector::LocalPosition: return t.localPosition();
      case Vector::LocalScale: return t.localScale();
    }
    // Reached by none of the listed enumerators; it gives every path a return value.
    return {};
  }
  void write(engine::Transform& t, glm::vec3 v) const {
    switch (m_what) {
      case Vector::WorldPosition: t.setPosition(v); break;
      case Vector::LocalPosition: t.setLocalPosition(v); break;
      case Vector::LocalScale: t.setLocalScale(v); break;
    }
  }

  Vector m_what;
  glm::vec3 m_to;
  glm::vec3 m_from{0.0f};
};

/// The signed difference to `to` from `from`, in -180..180 degrees.
float shortWay(float from, float to) {
  // fmod keeps the sign of the difference and leaves it within one turn, so a single correction is
  // enough. From 350 to 10: -340 becomes 20. From 10 to 350: 340 becomes -20. Exactly 180 or -180
  // stays as it is.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

/// Euler angles, each axis turned the short way round from where it starts.
class EulerTween final : public TransformTween {
 public:
  EulerTween(engine::Transform& transform, bool world, glm::vec3 to, double seconds)
      : TransformTween(transform, seconds), m_world(world), m_to(to) {}

 private:
  void apply(float fraction, bool first) override {
    engine::Transform& t = transform();
    if (first) {
      // Angles are taken from the quaternion once; later steps build on this stored start, because
      // reading them back each frame could switch to another set of angles for the same rotation.
      m_from = engine::eulerFromQuat(m_world ? t.rotation() : t.localRotation());
      m_change = {shortWay(m_from.x, m_to.x), shortWay(m_from.y, m_to.y), shortWay(m_from.z, m_to.z)};
    }
    // The sum may leave the usual range: 350 turning to 10 passes through 370, the same rotation
    // as 10, so writing the target at the end causes no jump.
    glm::quat q = engine::quatFromEuler(fraction >= 1.0f ? m_to : m_from + m_change * fraction);
    if (m_world) t.setRotation(q);
    else t.setLocalRotation(q);
  }

  bool m_world;
  glm::vec3 m_to;
  glm::vec3 m_from{0.0f};
  glm::vec3 m_change{0.0f};
};

/// A world rotation along the shortest arc.
class ArcTween final : public TransformTween {
 public:
  // The target is normalised up front because slerp expects unit quaternions.
  ArcTween(engine::Transform& transform, glm::quat to, double seconds)
      : TransformTween(transform, seconds), m_to(engine::normalizedOrIdentity(to)) {}

 private:
  void apply(float fraction, bool first) override {
    engine::Transform& t = transform();
    if (first) m_from = engine::normalizedOrIdentity(t.rotation());
    // glm::slerp flips one end when the dot product is negative, since q and -q are the same
    // rotation; that gives the shorter arc. Normalising again removes rounding drift.
    t.setRotation(fraction >= 1.0f ? m_to : glm::normalize(glm::slerp(m_from, m_to, fraction)));
  }

  glm::quat m_to;
  glm::quat m_from{1.0f, 0.0f, 0.0f, 0.0f};
};

// Has no target object, so killAll by transform never matches it and it does not end by itself
// when something its functions use goes away. Whatever they capture must outlive the tween.
class FloatTween final : public Tween {
 public:
  FloatTween(std::function<float()> get, std::function<void(float)> set, float to, double seconds)
      : Tween(seconds), m_get(std::move(get)), m_set(std::move(set)), m_to(to) {}

 private:
  void apply(float fraction, bool first) override {
    // An empty getter starts from 0; an empty setter writes nothing, yet the tween still runs its
    // time and completes.
    if (first) m_from = m_get ? m_get() : 0.0f;
    if (m_set) m_set(fraction >= 1.0f ? m_to : m_from + (m_to - m_from) * fraction);
  }

  std::function<float()> m_get;
  std::function<void(float)> m_set;
  float m_to;
  float m_from = 0;
};

// Only queues the tween, so the caller can still set ease, delay and callbacks before the first
// step. With no engine there is no runner, and the returned tween is not advanced by one.
template <class T, class... Args>
TweenPtr start(Args&&... args) {
  auto tween = std::make_shared<T>(std::forward<Args>(args)...);
  if (Runner* runner = Runner::instance()) runner->add(tween);
  return tween;
}

}  // namespace

TweenPtr moveTo(engine::Transform& transform, glm::vec3 worldPosition, double seconds) {
  return start<VectorTween>(transform, Vector::WorldPosition, worldPosition, seconds);
}

TweenPtr localMoveTo(engine::Transform& transform, glm::vec3 localPosition, double seconds) {
  return start<VectorTween>(transform, Vector::LocalPosition, localPosition, seconds);
}

// Each axis is interpolated separately: from yaw 0 to 270 it turns -90 degrees. The quaternion
// overload follows a single arc instead.
TweenPtr rotateTo(engine::Transform& transform, glm::vec3 worldEulerDegrees, double seconds) {
  return start<EulerTween>(transform, true, worldEulerDegrees, seconds);
}

TweenPtr localRotateTo(engine::Transform& transform, glm::vec3 localEulerDegrees, double seconds) {
  return start<EulerTween>(transform, false, localEulerDegrees, seconds);
}

TweenPtr rotateTo(engine::Transform& transform, glm::quat worldRotation, double seconds) {
  return start<ArcTween>(transform, worldRotation, seconds);
}

TweenPtr scaleTo(engine::Transform& transform, glm::vec3 localScale, double seconds) {
  return start<VectorTween>(transform, Vector::LocalScale, localScale, seconds);
}

TweenPtr floatTo(std::function<float()> get, std::function<void(float)> set, float to, double seconds) {
  return start<FloatTween>(std::move(get), std::move(set), to, seconds);
}

}  // namespace tween
