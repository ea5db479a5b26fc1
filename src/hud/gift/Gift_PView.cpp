/*
 * Shows the group's gift model as a virtual list and leads on to the claim window. The constructor
 * binds the controls, empties the model and has Gift_PCmd ask for the gifts; the command's refresh
 * then brings update(), which sets the row count, and the list calls RenderItem() for the rows it
 * needs.
 */
#include "hud/gift/Gift_PView.h"

#include "framework/device/KeyBoardBackMgr.h"
#include "framework/module/ModulesManager.h"
#include "hud/gift/Gift_PCmd.h"
#include "hud/gift/GiftGetUI.h"
#include "hud/gift/Gift_PUI.h"
#include "platform/core/Handler.h"
#include "platform/core/Log.h"
#include "server/api/GiftIcon.h"
#include "ui/ViewCom/UI_MyGiftItem.h"

using Vesk::API::MyGiftVo;

Gift_PView::Gift_PView(Gift_PUI* view) : m_view(view) {
  if (ViewCom::UI_Gift_P* ui = view->UI_Gift_P) {
    if (ui->Back) ui->Back->onClick().add(gui::EventHandler::bind(this, &Gift_PView::OnBackClick));
    if (ui->GetBtn) ui->GetBtn->onClick().add(gui::EventHandler::bind(this, &Gift_PView::OnGetClick));
    if (ui->Gifts) {
      ui->Gifts->setVirtual();
      // The renderer is held by the list, so it reaches the view weakly and does nothing once the
      // view is gone.
      core::WeakRef<Gift_PView> self(this);
      ui->Gifts->itemRenderer = [self](int index, gui::UIObject& item) {
        if (Gift_PView* v = self.get()) v->RenderItem(index, item);
      };
    }
    if (ui->c1) ui->c1->setSelectedPage("有礼品");
  }
  KeyBoardBackMgr::Instance().RegisKeyBoard(core::Handler<>::bind(this, &Gift_PView::Close));
  // The model lives for the run: an earlier window's gifts would otherwise
  // show (and be claimable) until this window's answer came.
  model()->myGiftVos.clear();
  refresh();
  // Comes after the clearing, which could otherwise wipe an answer already stored.
  Gift_PCmd::inst().GetMyGifts();
}

void Gift_PView::Close() { ModulesManager::instence().close<Gift_PUI>(true); }

void Gift_PView::OnGetClick(gui::EventContext&) {
  // Before the answer arrives the model is empty and the total 0, so an early tap opens nothing.
  if (Gift_PCmd::inst().Total() <= 0) {
    core::Log::error("没有礼物可领取");
    return;
  }
  ModulesManager::instence().open<GiftGetUI>();
}

void Gift_PView::RenderItem(int index, gui::UIObject& item) {
  const auto& gifts = model()->myGiftVos;
  // The model may have shrunk since the row count was last set; an index beyond it leaves the row
  // as it was.
  if (index < 0 || index >= static_cast<int>(gifts.size())) return;
  const MyGiftVo& gift = gifts[static_cast<std::size_t>(index)];
  if (auto* entry = dynamic_cast<ViewCom::UI_MyGiftItem*>(&item)) {
    if (entry->Icons && entry->Icons->Loader) entry->Icons->Loader->setUrl(GiftIconUrl(gift.gift_md5));
    if (entry->title) entry->title->setText(gift.gift_name);
  }
  item.setData(index);
}

void Gift_PView::update() {
  ViewCom::UI_Gift_P* ui = m_view->UI_Gift_P;
  if (!ui) return;
  if (ui->Gifts) ui->Gifts->setNumItems(static_cast<int>(model()->myGiftVos.size()));
  // The total can differ from the number of rows: two gifts with counts 2 and 3 make two rows and
  // show 5.
  if (ui->GiftNum) ui->GiftNum->setText(std::to_string(Gift_PCmd::inst().Total()));
}

void Gift_PView::destroy() {
  KeyBoardBackMgr::Instance().UnRegisKeyBoard(core::Handler<>::bind(this, &Gift_PView::Close));
}
