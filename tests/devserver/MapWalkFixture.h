#pragma once
// The fixture of the tests that walk the sample course's map on the
// development backend as a child does: the game's scenes registered, the
// "selectedCardFromUI" events recorded besides the spoken-card ones, and
// the map window's level buttons found and tapped through the UI root.

#include "SpokenCardFixture.h"
#include "content/MapNode.h"
#include "framework/events/EventDefine.h"
#include "framework/module/ModulesManager.h"
#include "framework/ui/LoadingManager.h"
#include "missions/StartMapLearnUI.h"
#include "missions/StartMapLearnView.h"
#include "platform/gui/UIRoot.h"
#include "support/BusRecorder.h"
#include "ui/ViewCom/UI_gkbtn.h"
#include "world/GameScenes.h"

namespace devtest {

class MapWalkOnBackend : public SpokenCardOnBackend {
 protected:
  explicit MapWalkOnBackend(unsigned seed) : SpokenCardOnBackend(seed) {}

  void SetUp() override {
    SpokenCardOnBackend::SetUp();
    if (HasFatalFailure()) return;
    GameScenes::Register();
    RecordBusEvents(raised, {EventDefine::SELECTED_CARD});
  }

  ModulesManager& modules() { return ModulesManager::instence(); }
  bool loadingShown() { return LoadingManager::Instance().loadingCom() != nullptr; }

  StartMapLearnView* mapView() {
    auto* window = modules().getModule<StartMapLearnUI>();
    return window && !window->isDisposed() ? dynamic_cast<StartMapLearnView*>(window->m_Iview.get()) : nullptr;
  }
  /// The level button the open map has built for `card`, or null.
  ViewCom::UI_gkbtn* levelButton(const MapNode& card) {
    StartMapLearnView* view = mapView();
    if (!view) return nullptr;
    auto found = view->uI_Gkbtns.find(card.id);
    return found == view->uI_Gkbtns.end() || found->second->isDisposed() ? nullptr : found->second;
  }
  /// A tap through the UI root where `target` is drawn: whether `target` (or something inside it) took it.
  static bool tapped(gui::UIObject& target) {
    for (gui::UIObject* o = gui::UIRoot::inst().tapObject(target); o; o = o->parent())
      if (o == &target) return true;
    return false;
  }
};

}  // namespace devtest
