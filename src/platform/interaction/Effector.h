#pragma once
// The body points an interaction can move: each effector drives one bone of
// the character's biped rig (BipedSolver) towards an interaction target.

#include <string_view>

namespace interaction {

enum class Effector { Body, LeftHand, RightHand, LeftFoot, RightFoot };

inline constexpr int kEffectorCount = 5;

/// "RightHand" and so on, for log lines.
std::string_view effectorName(Effector effector);

}  // namespace interaction
