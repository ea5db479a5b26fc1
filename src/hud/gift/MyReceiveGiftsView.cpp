/*
 * Fetches the shipments and draws them as a list of lists. The constructor binds the controls and
 * sends the request; OnReceived stores the reply in receiveGifts and asks for a redraw, in which
 * update() sets the page and the row count. RenderRow fills one shipment and sizes its inner list,
 * whose renderer calls RenderGift. Both look their data up in receiveGifts by index, so the row
 * count has to follow that vector.
 */
#include "hud/gift/MyReceiveGiftsView.h"

#include <any>
#include <memory>

#include "framework/device/KeyBoardBackMgr.h"
#include "framework/module/ModulesManager.h"
#include "framework/ui/TovikString.h"
#include "hud/gift/MyReceiveGiftsUI.h"
#include "hud/popups/AlertView.h"
#include "platform/core/Format.h"
#include "platform/core/Handler.h"
#include "platform/core/Log.h"
#include "server/api/GiftIcon.h"
#include "server/api/NetDefine.h"
#include "ui/ViewCom/UI_GiftItem.h"
#include "ui/ViewCom/UI_LingQuChengGongmc.h"

using Vesk::API::GetGiftRecievedListRequest;
using Vesk::API::GetGiftRecievedListResponse;
using Vesk::API::GiftRecievedVo;
using Vesk::API::MyGiftVo;

namespace {

void setText(gui::UIText* field, const std::string& text) {
  if (field) field->setText(text);
}

// Gives null when the component or its nested ReceiveGifts part is absent, so callers need only
// one test.
gui::UIList* rowList(ViewCom::UI_MyReceiveGifts* ui) {
  return ui && ui->ReceiveGifts ? ui->ReceiveGifts->Gifts : nullptr;
}

}  // namespace

MyReceiveGiftsView::MyReceiveGiftsView(MyReceiveGiftsUI* view) : m_view(view) {
  ViewCom::UI_MyReceiveGifts* ui = view->UI_MyReceiveGifts;
  if (ui && ui->Close) ui->Close->onClick().add(gui::EventHandler::bind(this, &MyReceiveGiftsView::OnCloseClick));
  if (gui::UIList* rows = rowList(ui)) {
    rows->setVirtual();
    // The list keeps this renderer, so it holds the view weakly: a call after the view is gone
    // draws nothing.
    core::WeakRef<MyReceiveGiftsView> self(this);
    rows->itemRenderer = [self](int index, gui::UIObject& item) {
      if (MyReceiveGiftsView* v = self.get()) v->RenderRow(index, item);
    };
  }
  auto request = std::make_shared<GetGiftRecievedListRequest>();
  // Both handlers are added before Connect(), so neither outcome can arrive unheard.
  request->OnConnectSuccessed.add(
      core::Handler<const GetGiftRecievedListResponse&>::bind(this, &MyReceiveGiftsView::OnReceived));
  request->OnConnectFailed.add(core::Handler<int, const std::string&>::bind(this, &MyReceiveGiftsView::OnReceiveFailed));
  request->Connect();
  KeyBoardBackMgr::Instance().RegisKeyBoard(core::Handler<>::bind(this, &MyReceiveGiftsView::Close));
  // The first redraw shows "无" and no rows until the server answers.
  refresh();
}

void MyReceiveGiftsView::Close() { ModulesManager::instence().close<MyReceiveGiftsUI>(true); }

void MyReceiveGiftsView::OnReceived(const GetGiftRecievedListResponse& reply) {
  // A reply can arrive and still carry an error code; receiveGifts then stays as it was and no
  // redraw is asked for.
  if (!reply.isSuccessed()) {
    AlertView::Show(core::format("获取礼品数据失败 {0}", reply.code));
    core::Log::error(core::format("[ConnectSuccessed] GetGiftRecievedList Unknown Error, Code {0}", reply.code));
    return;
  }
  core::Log::info(core::format("[ConnectSuccessed] GetGiftRecievedList Count: {0}", reply.data.data_list.size()));
  // Replaces the whole list, and does so before refresh(), because update() takes the page and the
  // count from it.
  receiveGifts = reply.data.data_list;
  refresh();
}

void MyReceiveGiftsView::OnReceiveFailed(int code, const std::string& msg) {
  TovikString::showAsToast(NetDefine::FailureText(code, "获取礼品数据失败 {0}"));
  core::Log::error(core::format("[ConnectFailed] GetGiftRecievedList, code {0} msg {1}", code, msg));
}

void MyReceiveGiftsView::update() {
  ViewCom::UI_MyReceiveGifts* ui = m_view->UI_MyReceiveGifts;
  if (!ui) return;
  if (ui->c1) ui->c1->setSelectedPage(receiveGifts.empty() ? "无" : "已领取");
  if (gui::UIList* rows = rowList(ui)) rows->setNumItems(static_cast<int>(receiveGifts.size()));
}

void MyReceiveGiftsView::RenderRow(int index, gui::UIObject& item) {
  if (index < 0 || index >= static_cast<int>(receiveGifts.size())) return;
  // The row carries its shipment's index as an int. RenderGift reads it back to find the shipment,
  // so it is set before the inner list is given its items.
  item.setData(index);
  CurrentGiftRecieved = receiveGifts[static_cast<std::size_t>(index)];
  auto* row = dynamic_cast<ViewCom::UI_LingQuChengGongmc*>(&item);
  if (!row) return;
  // Counts pieces, not kinds: gifts with counts 2, 1 and 3 give "共6件".
  int total = 0;
  for (const MyGiftVo& gift : CurrentGiftRecieved.collection_gift) total += gift.gift_count;
  setText(row->Num, core::format("共{0}件", total));
  gui::UIList* gifts = row->Gifts;
  if (!gifts) return;
  if (!gifts->isVirtual()) {
    // A reused row keeps its list and renderer; the renderer reads the
    // shipment the row shows now (its data), not the one rendered last, so
    // a later redraw of the inner list cannot show another row's gifts.
    gifts->setVirtual();
    core::WeakRef<MyReceiveGiftsView> self(this);
    core::WeakRef<gui::UIObject> owner(&item);
    gifts->itemRenderer = [self, owner](int j, gui::UIObject& entry) {
      MyReceiveGiftsView* v = self.get();
      const gui::UIObject* r = owner.get();
      if (v && r) v->RenderGift(r, j, entry);
    };
  }
  gifts->setNumItems(static_cast<int>(CurrentGiftRecieved.collection_gift.size()));
}

void MyReceiveGiftsView::RenderGift(const gui::UIObject* row, int index, gui::UIObject& item) {
  // The cast gives null when the row's data is not an int. The index is checked against the
  // present list, since a row may still carry one from a longer list.
  const int* batch = std::any_cast<int>(&row->data());
  if (!batch || *batch < 0 || *batch >= static_cast<int>(receiveGifts.size())) return;
  const std::vector<MyGiftVo>& gifts = receiveGifts[static_cast<std::size_t>(*batch)].collection_gift;
  if (index < 0 || index >= static_cast<int>(gifts.size())) return;
  const MyGiftVo& gift = gifts[static_cast<std::size_t>(index)];
  auto* entry = dynamic_cast<ViewCom::UI_GiftItem*>(&item);
  if (!entry) return;
  if (entry->Loader) entry->Loader->setUrl(GiftIconUrl(gift.gift_md5));
  setText(entry->Title, gift.gift_name);
  // A count of 3 shows "3"; a count of 1 or less clears the field, which a reused entry may still
  // have filled.
  setText(entry->Num, gift.gift_count > 1 ? std::to_string(gift.gift_count) : std::string());
}

void MyReceiveGiftsView::destroy() {
  // Names the same object and method that the constructor registered for the back key.
  KeyBoardBackMgr::Instance().UnRegisKeyBoard(core::Handler<>::bind(this, &MyReceiveGiftsView::Close));
}
