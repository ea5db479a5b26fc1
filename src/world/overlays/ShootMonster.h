#pragma once
// The monster-shooting overlay's family: the third row of the overlays'
// table (SpeechOverlayRow.h) on the item "ShootMonster". Its Init plays the
// energy group's "NengLiangDongHua" once; its view logs "ShootMonsterView"
// when it is made.

#include <memory>

#include "ui/ViewCom/UI_ShootMonster.h"
#include "world/overlays/SpeechOverlayCmd.h"
#include "world/overlays/SpeechOverlayModel.h"
#include "world/overlays/SpeechOverlayProxy.h"
#include "world/overlays/SpeechOverlayRow.h"
#include "world/overlays/SpeechOverlayView.h"
#include "world/overlays/SpeechOverlayWindow.h"

class ShootMonsterProxy;
class ShootMonsterModel;
class ShootMonsterCmd;
class ShootMonsterView;
class ShootMonsterUI;

struct ShootMonsterFamily {
  using Group = ShootMonsterProxy;
  using Model = ShootMonsterModel;
  using Cmd = ShootMonsterCmd;
  using View = ShootMonsterView;
  using Window = ShootMonsterUI;
  using Component = ViewCom::UI_ShootMonster;
  static constexpr const SpeechOverlayRow& Row = kShootMonsterRow;
};

class ShootMonsterModel : public SpeechOverlayModel {};

class ShootMonsterProxy : public SpeechOverlayProxy<ShootMonsterFamily> {
 protected:
  using SpeechOverlayProxy::SpeechOverlayProxy;
};

class ShootMonsterCmd : public SpeechOverlayCmd<ShootMonsterFamily> {
 public:
  void ShootMonsterInit() { InitView(); }
};

class ShootMonsterView : public SpeechOverlayView<ShootMonsterFamily> {
 public:
  using SpeechOverlayView::SpeechOverlayView;
};

class ShootMonsterUI : public SpeechOverlayWindow<ShootMonsterFamily> {
 public:
  ShootMonsterUI() { m_Iview = std::make_unique<ShootMonsterView>(this); }
  ViewCom::UI_ShootMonster* UI_ShootMonster() const { return component(); }
};

// Made once, in SpeechOverlays.cpp.
extern template class SpeechOverlayCmd<ShootMonsterFamily>;
extern template class SpeechOverlayView<ShootMonsterFamily>;
