#pragma once
// The question-and-answer card's window: the component "QAndACard" of
// package "ViewCom" as its content and a new QAndACardView (which makes the
// two variant views) with every window; on the ui layer when opened. The
// window holds the figures drawn on the faces: one per choice face and one
// on the spoken-answer card. Without the package the window is empty and
// every operation of the command passes it by.

#include <memory>
#include <vector>

#include "framework/module/BaseWindow.h"
#include "ui/ViewCom/UI_QAndACard.h"
#include "world/characters/DragonBoneAniBase.h"

class QAndACardUI : public BaseWindow {
 public:
  QAndACardUI();                                       // the component, then the view (a failure is logged)
  ~QAndACardUI() override;

  ViewCom::UI_QAndACard* UI_QAndACard = nullptr;       // null without the package
  std::vector<std::unique_ptr<DragonBoneAniBase>> ChoiceCardSkeletons;   // face i's figure at index i
  std::unique_ptr<DragonBoneAniBase> CardSkeleton;     // the spoken-answer card's figure

  void open() override;                                // on the ui layer, then shown
};
