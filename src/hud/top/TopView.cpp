#include "hud/top/TopView.h"

#include "hud/top/TopUI.h"
#include "platform/core/Format.h"

TopView::TopView(TopUI* view) : m_view(view) {}

gui::UIObject* TopView::GetCoinUI() const { return m_view->UI_Top ? m_view->UI_Top->CoinIcon : nullptr; }

gui::UIObject* TopView::GetDaimondUI() const { return m_view->UI_Top ? m_view->UI_Top->DiamondIcon : nullptr; }

void TopView::StartCountDown() { calls.push_back("StartCountDown"); }
void TopView::onBackClick() { calls.push_back("onBackClick"); }
void TopView::OpenUIWithCloseOtherUI(const ModuleType& type) { calls.push_back("OpenUIWithCloseOtherUI " + type.name); }
void TopView::AddLife(int num) { calls.push_back(core::format("AddLife {0}", num)); }
void TopView::SetLifeVisible(int index) { calls.push_back(core::format("SetLifeVisible {0}", index)); }
void TopView::SetCardTips(const std::string& en, const std::string& cn, glm::vec2 pos, bool boo) {
  calls.push_back(core::format("SetCardTips {0} {1} {2} {3}", en, cn, pos.x, boo));
}
void TopView::PLayBlood() { calls.push_back("PLayBlood"); }
void TopView::SetDiamondUIEffect() { calls.push_back("SetDiamondUIEffect"); }
