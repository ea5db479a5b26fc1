/*
 * Binds the shared overlay templates to one concrete set of types. ParachuteFamily is the single
 * argument through which they reach the group, model, command, view, window and screen component.
 * Callers feed ParachuteCmd, which changes the group's model and refreshes; the view made by
 * ParachuteUI then redraws from that model.
 */
#pragma once
// The parachute overlay's family: the first row of the overlays' table
// (SpeechOverlayRow.h) on the item "Parachute". Its Init does nothing.

#include <memory>

#include "ui/ViewCom/UI_Parachute.h"
#include "world/overlays/SpeechOverlayCmd.h"
#include "world/overlays/SpeechOverlayModel.h"
#include "world/overlays/SpeechOverlayProxy.h"
#include "world/overlays/SpeechOverlayRow.h"
#include "world/overlays/SpeechOverlayView.h"
#include "world/overlays/SpeechOverlayWindow.h"

// Declared ahead because the family names these classes, while their template bases take the
// family and need it complete.
class ParachuteProxy;
class ParachuteModel;
class ParachuteCmd;
class ParachuteView;
class ParachuteUI;

struct ParachuteFamily {
  using Group = ParachuteProxy;
  using Model = ParachuteModel;
  using Cmd = ParachuteCmd;
  using View = ParachuteView;
  using Window = ParachuteUI;
  using Component = ViewCom::UI_Parachute;
  static constexpr const SpeechOverlayRow& Row = kParachuteRow;
};

class ParachuteModel : public SpeechOverlayModel {};

class ParachuteProxy : public SpeechOverlayProxy<ParachuteFamily> {
 protected:
  using SpeechOverlayProxy::SpeechOverlayProxy;
};

class ParachuteCmd : public SpeechOverlayCmd<ParachuteFamily> {
 public:
  // Reaches the view's Init only while a view is open; otherwise the call does nothing.
  void ParachuteInit() { InitView(); }
};

class ParachuteView : public SpeechOverlayView<ParachuteFamily> {
 public:
  using SpeechOverlayView::SpeechOverlayView;
};

class ParachuteUI : public SpeechOverlayWindow<ParachuteFamily> {
 public:
  ParachuteUI() { m_Iview = std::make_unique<ParachuteView>(this); }
  ViewCom::UI_Parachute* UI_Parachute() const { return component(); }
};

// Made once, in SpeechOverlays.cpp.
extern template class SpeechOverlayCmd<ParachuteFamily>;
extern template class SpeechOverlayView<ParachuteFamily>;
