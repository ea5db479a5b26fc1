#pragma once
// A developer tool that photographs the human figures of one family (b1,
// b2, ...) into picture files: every figure in up to five standing and two
// seated animations, each with a neutral and then a happy face, three
// pictures per animation. Lives on an object of a tool scene and runs by
// itself from its first frame; pictures go to "{root}/human/{humanType}".

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "world/CharacterStateMachineBehaviour.h"
#include "world/snapshot/FigureSnapshot.h"

class SnapshotHuman : public FigureSnapshot {
 public:
  static constexpr const char* SET_BODY_ANIMATION_HASH = "bodyHash";
  static constexpr const char* SET_FACE_ANIMATION_HASH = "faceHash";

  std::string humanType = "b";   // figure family; also the folder name
  int humanCount = 10;           // figures still to photograph
  int humanIndex = 1;            // number of the current figure
  int standAnimationCount = 5;   // standing animations per face
  int sitAnimationCount = 2;     // seated animations per face
  std::map<std::string, std::shared_ptr<engine::ContentPackage>> dependencies;   // the family's animations
  std::vector<CharacterStateMachineBehaviour> allBehaviours;
  std::vector<CharacterStateMachineBehaviour> bodyAnimationDatas;
  std::vector<CharacterStateMachineBehaviour> faceAnimationDatas;
  int bodyAnimationIndex = 0;
  int faceAnimationIndex = 0;

  std::string humanID() const;                 // humanType followed by humanIndex
  std::string faceClipName() const;            // "normal", then "happy"
  std::string combineAnimationName() const;    // body clip + " && " + faceClipName
  float currentAnimationLength() const;        // the body clip's length clamped to 1 to 3 s
  int total() const;                           // faces times (stand + sit) animations
  int current() const;                         // the current animation's number, from 1
  float progress() const { return static_cast<float>(current()) / static_cast<float>(total()); }

 protected:
  void onStart() override;
  void SwitchAnimation() override;
  void Snapshot() override;
  void UpdateShader() override;   // every renderer: the engine has no separate skinned kind

 private:
  int FaceCount() const;          // a figure without face states is photographed with the face it has
  void LoadHuman();
  void OnHumanBuilt();
  void GetRunFaceAnimation();
  void GetRunBodyAnimation();
  bool StartAnimation();          // false when there was nothing to play (the run has moved on)
  void SwitchFaceAnimation();
  void DisplayProgress();
  void CancelProgress() {}
};
