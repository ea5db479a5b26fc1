#pragma once
// The word card topic's window: the component "WordCardTopic" of package
// "ViewCom" as its content and a new WordCardTopicView (which makes the
// variant views) with every window; on the ui layer when opened. The HUD
// opens it when a spelling game starts; the fill-blank battle closes and
// destroys it after every answer, so each turn has a fresh window.
//
// The two lists hold one bone-figure holder per letter key (index i for
// key "c{i}"), filled by the spelling view: FillCardSkeletons on the key's
// DBCard, FillCardSkeletonsGrey on its DBCard1. The key graphs host the
// armature objects and destroy them with themselves; the holders go with
// the window. Without the package the window is empty and every operation
// of the command passes it by.

#include <memory>
#include <vector>

#include "framework/module/BaseWindow.h"
#include "ui/ViewCom/UI_WordCardTopic.h"
#include "world/characters/DragonBoneAniBase.h"

class WordCardTopicUI : public BaseWindow {
 public:
  WordCardTopicUI();                                   // the lists, the component, then the view (a failure is logged)
  ~WordCardTopicUI() override;

  ViewCom::UI_WordCardTopic* UI_WordCardTopic = nullptr;   // null without the package
  std::vector<std::unique_ptr<DragonBoneAniBase>> FillCardSkeletons;       // "Prefabs/Pop" per key
  std::vector<std::unique_ptr<DragonBoneAniBase>> FillCardSkeletonsGrey;   // "Prefabs/Pop1" per key

  void open() override;                                // on the ui layer, then shown
  void Init();                                         // a fresh component replaces the content (nothing calls it)
};
