/*
 * Creates the component before the view, because RankView's constructor already reads UI_Ranking
 * from the window.
 */
#include "hud/rank/RankUI.h"

#include <memory>

#include "framework/ui/UIManager.h"
#include "hud/rank/RankView.h"

RankUI::RankUI() {
  UI_Ranking = ViewCom::UI_Ranking::CreateInstance();
  contentPane(UI_Ranking);
  m_Iview = std::make_unique<RankView>(this);
}

void RankUI::open() {
  UIManager::Instance().add(this, EUIDepth::ui);
  BaseWindow::open();
}
