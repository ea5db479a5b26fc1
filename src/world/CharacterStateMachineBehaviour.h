#pragma once
// The description each state of a character's animator carries: the clip it
// plays, what kind of animation it is and the pose it belongs to. Character
// packages author them on their states (kind "CharacterStateMachineBehaviour");
// the courseware characters and the snapshot tools read them to choose
// clips and poses.

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Animator;
struct StateDescription;
}  // namespace engine

/// What a state's animation shows.
enum class AnimationCategory : int {
  待机 = 1,        // idle
  说 = 2,          // speaking
  走 = 3,          // walking
  跑 = 4,          // running
  飞 = 5,          // flying
  鼓掌 = 6,        // clapping
  情绪_开心 = 7,   // happy
  情绪_难过 = 8,   // sad
  情绪_愤怒 = 9,   // angry
  其它常用 = 99,   // other common ones
};

/// The pose a body animation state belongs to; Emotion marks the face layer.
enum class AnimationPose : int { Stand = 1, Sit = 2, Laydown = 3, Emotion = 99 };

struct CharacterStateMachineBehaviour {
  /// The kind name of these descriptions on animator states.
  static constexpr const char* kKind = "CharacterStateMachineBehaviour";

  std::string clipName;
  AnimationCategory category{};   // authored values are kept as they are, named or not
  AnimationPose pose{};
  bool loop = true;
  std::string icon;
  std::string title;

  /// The record a description holds; none when it is of another kind or a
  /// field has the wrong type (absent fields keep their defaults; category
  /// and pose are integers).
  static std::optional<CharacterStateMachineBehaviour> FromDescription(const engine::StateDescription& description);
  /// Every readable record on the animator's states, each once, in the animator's order.
  static std::vector<CharacterStateMachineBehaviour> FromAnimator(const engine::Animator& animator);
};
