#pragma once
// A character animation (type 3): body and face clips applied to an animal
// or humanoid over a frame range. Its collection and refresh rules come
// with the character family; the timeline needs its body clip and marks the
// zero-length animation at the character's first visible frame.

#include <string>

#include "courseware/CoursewareBehavior.h"

class CharacterAnimationBehavior : public CoursewareBehavior, public IPausableBehavior {
 public:
  int GetBehaviorType() const override { return 3; }
  void ParseJson(const nlohmann::json& item) override;   // the common keys, then "bodyAnim", "faceAnim", "immediate"

  /// isInitialPose: the behaviour is zero frames long and starts at `firstFrame`.
  void MarkInitialPose(int firstFrame) { isInitialPose = firstFrame == startFrame && startFrame == endFrame; }
  const std::string& GetBodyAnim() const { return bodyAnim; }
  const std::string& GetFaceAnim() const { return faceAnim; }

  std::string bodyAnim;
  std::string faceAnim;
  bool immediate = false;
  bool isInitialPose = false;

 protected:
  CharacterAnimationBehavior() = default;
  explicit CharacterAnimationBehavior(const nlohmann::json& item);   // "id", then ParseJson
};
