#pragma once
// The anchored bilingual bubble: one UI_DialoguePop1 (an English and a
// Chinese line) on the top layer that follows a point of the 3D card scene
// (the character who speaks) through the main camera, every frame, and
// turns its tail towards the screen's middle when it is pushed back from
// the left or right edge. What the bubble shows depends on the card being
// played (SetType). A scene-component singleton; without the ViewCom
// package every call does nothing.

#include <string>

#include <glm/vec3.hpp>

#include "content/MapNode.h"
#include "framework/singleton/MonoSingletion.h"
#include "platform/core/Object.h"
#include "ui/ViewCom/UI_DialoguePop1.h"

class DialogueInsMgr : public MonoSingletion<DialogueInsMgr> {
 public:
  static constexpr float kDistance = 1000;          // the bubble shrinks to nothing this far from the camera
  static constexpr int kChallengeSpaces = 33;       // the challenge's English line: a blank of this many spaces

  /// Shows the two lines at `target` (a world point), filled by the kind of the current card.
  void Show(const glm::vec3& target, const std::string& contentCn, const std::string& contentEn);
  /// Hides the bubble; it stops following its anchor.
  void Hide();
  /// The speaking state (IsSpeech 1); the next Show returns to 0.
  void EnableSpeech();
  /// Shows `contentEn` (resized to fit) and `contentCn`; page, position and visibility stay.
  void ReplaceEn(const std::string& contentEn, const std::string& contentCn);
  /// The card whose lines are shown (null: none). The node must outlive its use here: its map clears it.
  void SetType(const ::MapNode* mapNode) { MapNode = mapNode; }
  /// Visibility and top-layer membership: false takes it off the stage, so following cannot bring it back.
  void SetVisible(bool boo);
  /// One frame's placement over the anchor, with the tail flipped at the side edges (runs every frame).
  void UpdatePlacement();

  ViewCom::UI_DialoguePop1* UI_DialoguePop() const { return m_pop.get(); }   // null without the package
  glm::vec3 m_target{0.0f};       // the anchor in world coordinates
  bool IsShow = false;            // the bubble follows its anchor
  const ::MapNode* MapNode = nullptr;
  glm::vec3 ReTarget{0.0f};       // the anchor when the tail was last placed
  glm::vec3 ReCamera{0.0f};       // the main camera's position then

 protected:
  void onAwake() override;
  void onUpdate() override;
  void onDestroy() override;

 private:
  static void fitToText(gui::UIRichText& field);

  core::WeakRef<ViewCom::UI_DialoguePop1> m_pop;
};
