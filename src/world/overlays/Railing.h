/*
 * Gives the overlay templates the railing's own types, so its command instance and view are
 * separate from the other overlays'. Data enters through RailingCmd's setters into the group's
 * model, and the view that RailingUI makes reads it back on update.
 */
#pragma once
// The railing overlay's family: the second row of the overlays' table
// (SpeechOverlayRow.h) on the item "Railing". Its Init does nothing.

#include <memory>

#include "ui/ViewCom/UI_Railing.h"
#include "world/overlays/SpeechOverlayCmd.h"
#include "world/overlays/SpeechOverlayModel.h"
#include "world/overlays/SpeechOverlayProxy.h"
#include "world/overlays/SpeechOverlayRow.h"
#include "world/overlays/SpeechOverlayView.h"
#include "world/overlays/SpeechOverlayWindow.h"

class RailingProxy;
class RailingModel;
class RailingCmd;
class RailingView;
class RailingUI;

struct RailingFamily {
  using Group = RailingProxy;
  using Model = RailingModel;
  using Cmd = RailingCmd;
  using View = RailingView;
  using Window = RailingUI;
  using Component = ViewCom::UI_Railing;
  static constexpr const SpeechOverlayRow& Row = kRailingRow;
};

class RailingModel : public SpeechOverlayModel {};

// Has to be defined before RailingCmd, whose template base derives from Family::Group, which is
// this class.
class RailingProxy : public SpeechOverlayProxy<RailingFamily> {
 protected:
  using SpeechOverlayProxy::SpeechOverlayProxy;
};

class RailingCmd : public SpeechOverlayCmd<RailingFamily> {
 public:
  void RailingInit() { InitView(); }
};

class RailingView : public SpeechOverlayView<RailingFamily> {
 public:
  using SpeechOverlayView::SpeechOverlayView;
};

class RailingUI : public SpeechOverlayWindow<RailingFamily> {
 public:
  // The base window is already built here; the view's constructor calls component() at once to
  // follow VoiceWare.
  RailingUI() { m_Iview = std::make_unique<RailingView>(this); }
  ViewCom::UI_Railing* UI_Railing() const { return component(); }
};

// Made once, in SpeechOverlays.cpp.
extern template class SpeechOverlayCmd<RailingFamily>;
// Without a matching instantiation definition, users of the view's members would fail to link.
extern template class SpeechOverlayView<RailingFamily>;
