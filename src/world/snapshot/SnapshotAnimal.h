#pragma once
// A developer tool that photographs the animal figures, one after another,
// in up to three random animations each (never a sleeping one), three
// pictures per animation. Lives on an object of a tool scene and runs by
// itself from its first frame; pictures go to "{root}/niren".

#include <string>
#include <vector>

#include "world/CharacterStateMachineBehaviour.h"
#include "world/snapshot/FigureSnapshot.h"

class SnapshotAnimal : public FigureSnapshot {
 public:
  static constexpr const char* SET_BODY_ANIMATION_HASH = "bodyHash";

  std::vector<std::string> animals{"bear",  "cat",     "cow",    "crocodile", "deer",   "dog",   "elephant", "fox",
                                   "frog",  "giraffe", "gorilla", "hippo",    "lemur",  "lion",  "monkey",   "moose",
                                   "owl",   "pig",     "rabbit", "rat",       "sheep",  "toucan", "turtle"};
  int animalIndex = 0;
  std::vector<CharacterStateMachineBehaviour> animationDatas;   // the chosen states
  int animationCount = 3;
  int animationIndex = 0;

  std::string animalID() const;              // the name at animalIndex
  std::string bodyClipName() const;          // the current state's clip
  float currentAnimationLength() const;      // its length clamped to 1 to 3 s
  float progress() const {
    return static_cast<float>(animationIndex + 1) / static_cast<float>(animationCount);
  }

 protected:
  void onStart() override;
  void SwitchAnimation() override;
  void Snapshot() override;
  void UpdateShader() override;   // every renderer; "UnlitShadow" shaders become "Unlit/Texture"

 private:
  void LoadAnimal();
  void OnAnimalBuilt();
  void StartAnimation();
  void NextAnimal();
  void DisplayProgress();
  void CancelProgress() {}
};
