#pragma once
// The scene card window's tests: the lesson card fixture over a scene card.

#include "LessonCardFixture.h"
#include "exercises/SceneCardCmd.h"
#include "exercises/SceneCardUI.h"
#include "exercises/SceneCardView.h"

namespace scene_card_test {

using namespace lesson_card_test;

struct SceneCard {
  using Window = SceneCardUI;
  using Cmd = SceneCardCmd;
  using View = SceneCardView;
  using Component = ViewCom::UI_SceneCard;
  static constexpr Component* Window::*Content = &SceneCardUI::UI_SceneCard;
  static constexpr MapNodeType Kind = MapNodeType::Scene;
};

class SceneCardFixture : public LessonCardFixture<SceneCard> {
 public:
  SceneCardView* sceneView() { return cardView(); }
};

}  // namespace scene_card_test
