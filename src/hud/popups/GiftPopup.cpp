#include "hud/popups/GiftPopup.h"

#include <memory>
#include <utility>

#include "exercises/StandInRecordText.h"
#include "framework/ui/UIManager.h"
#include "platform/core/Statics.h"
#include "platform/gui/UIRuntime.h"

GiftPopup* GiftPopup::Show(ContentRef<MapNode> mapNode) {
  calls().add("GiftPopup", StandInCardText(mapNode));
  auto& pane = gui::UIRuntime::instance().adopt(std::make_unique<gui::UIComponent>());
  pane.makeFullScreen();
  UIManager::Instance().add(&pane, EUIDepth::ui);
  GiftPopup& popup = pane.own(std::unique_ptr<GiftPopup>(new GiftPopup()));
  popup.m_MapNode = std::move(mapNode);
  popup.UI_GiftPopup = &pane;
  return &popup;
}

StandInCalls& GiftPopup::calls() {
  static std::unique_ptr<StandInCalls> record;
  static bool registered = false;
  if (!record) {
    record = std::make_unique<StandInCalls>("GiftPopup");
    core::registerResetOnce(registered, [] { record.reset(); });
  }
  return *record;
}

void GiftPopup::close() {
  if (!UI_GiftPopup || UI_GiftPopup->isDisposed()) return;
  UIManager::Instance().remove(UI_GiftPopup);
  UI_GiftPopup->dispose();
}
