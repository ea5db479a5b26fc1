#pragma once
// The home hub's screen logic: the grade title, the coins, the diamonds
// and the unread-message badge, and the entries to learning, voice replay,
// scanning, the grade picker, the shop, the ranking, the messages and the
// personal pages. Each new view runs the app-start checks: the resource
// update, then the login check.

#include "framework/proxy/Proxy.h"
#include "platform/engine/Routine.h"
#include "platform/gui/EventListener.h"
#include "world/map/MapProxy.h"

class MapUI;

class MapView : public ProxyView<MapProxy> {
 public:
  explicit MapView(MapUI* view);                       // binds the clicks, then starts InitApp

  MapUI* m_view;                                       // the window, which owns this view

  void update() override;                              // grade title, coins, diamonds, message badge
  void destroy() override {}

  void StartLearn();                                   // course map of the selected grade, in landscape
  void VoiceReplay();                                  // the voice-replay map, in landscape

  /// The resource-update check, then the login check; holds nothing of the view.
  static engine::Routine InitApp();

 private:
  /// Loads the selected grade's course map behind the loading panel, turns the
  /// screen to landscape and then, with the hub still open, runs `whenTurned`.
  void intoLandscape(void (*whenTurned)());

  void onStartBtn(gui::EventContext&);
  void onReplayBtn(gui::EventContext&);
  void onScanBtn(gui::EventContext&);
  void onGradebtn(gui::EventContext&);
  void onStroes(gui::EventContext&);
  void onTops(gui::EventContext&);
  void onMessage(gui::EventContext&);
  void onMine(gui::EventContext&);
  void onImage(gui::EventContext&);
};
