#pragma once
// A character animation (type 3): body and face clips applied to an animal
// or humanoid over a frame range. Per character the animation that started
// last is active, and holds its clips after its range until a later one
// starts; a zero-length animation at the character's first visible frame
// (the initial pose) instead hands the character back to its idles once the
// animation after it is over.

#include <string>

#include "courseware/CoursewareBehavior.h"

class AnimalElement;

class CharacterAnimationBehavior : public CoursewareBehavior, public IPausableBehavior {
 public:
  explicit CharacterAnimationBehavior(const nlohmann::json& item);   // "id", then ParseJson
  CharacterAnimationBehavior(int startFrame, int endFrame, CoursewareElement* element);
  CharacterAnimationBehavior(int startFrame, int endFrame, std::string elementId);

  int GetBehaviorType() const override { return 3; }
  void ParseJson(const nlohmann::json& item) override;   // the common keys, then "bodyAnim", "faceAnim", "immediate"
  /// The one-animation-per-character rule, with the initial pose's exception; nothing at Init.
  void Collect(RefreshState refresh, int frame, List& list) override;
  /// Applies the clips (immediately when `immediate`); Play for a play refresh, else Drag.
  void Refresh(RefreshState refresh, int frame) override;
  /// Plays the idle of the character's current pose (unless asleep); Sleep.
  void Stop(int frame) override;
  /// The character's animator holds (speed 0); the state is unchanged.
  void Pause() override;
  /// The character's animator plays on (speed 1); the state is unchanged.
  void Resume() override;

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

 private:
  /// The element when it is a character, else null.
  AnimalElement* Character() const;
};
