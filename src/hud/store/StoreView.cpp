/*
 * Binds the store window's close button, if the component has one, to closing StoreUI through the
 * modules manager.
 */
#include "hud/store/StoreView.h"

#include "framework/module/ModulesManager.h"
#include "hud/store/StoreUI.h"
#include "platform/core/Handler.h"

StoreView::StoreView(StoreUI* view) : m_view(view) {
  if (view->UI_Store && view->UI_Store->Close)
    view->UI_Store->Close->onClick().add(gui::EventHandler::bind(this, &StoreView::OnCloseClick));
}

void StoreView::OnCloseClick(gui::EventContext&) { ModulesManager::instence().close<StoreUI>(true); }
