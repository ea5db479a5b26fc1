/*
 * Shows the model's messages in a virtual list and one chosen message in a detail panel. update()
 * sets the list's length, after which the list asks RenderItem to fill its rows, and a rendered
 * row keeps its index as its data. A click reads that index back, copies the message into
 * CurrenMsg and requests a refresh, and update() then fills the detail from the copy. The back key
 * is taken in the constructor and must be given up in destroy().
 */
#include "hud/message/MessageView.h"

#include <any>

#include "framework/device/KeyBoardBackMgr.h"
#include "framework/module/ModulesManager.h"
#include "hud/message/MessageTime.h"
#include "hud/message/MessageUI.h"
#include "platform/core/Handler.h"
#include "ui/ViewCom/UI_MessageItem.h"

using Vesk::API::MessageVo;

namespace {

void setText(gui::UIText* field, const std::string& text) {
  if (field) field->setText(text);
}

}  // namespace

MessageView::MessageView(MessageUI* view) : m_view(view) {
  if (ViewCom::UI_Message* ui = view->UI_Message) {
    if (ui->Close) ui->Close->onClick().add(gui::EventHandler::bind(this, &MessageView::OnCloseClick));
    if (ui->Messages) {
      ui->Messages->setVirtual();
      // The list may still hold the renderer after the view is gone, so it captures a weak
      // reference and does nothing once that reference is empty.
      core::WeakRef<MessageView> self(this);
      ui->Messages->itemRenderer = [self](int index, gui::UIObject& item) {
        if (MessageView* v = self.get()) v->RenderItem(index, item);
      };
      ui->Messages->onClickItem().add(gui::EventHandler::bind(this, &MessageView::OnClickItem));
    }
    if (ui->HotArea) ui->HotArea->onClick().add(gui::EventHandler::bind(this, &MessageView::OnCloseDetailClick));
    if (ui->MsgDetail && ui->MsgDetail->Close)
      ui->MsgDetail->Close->onClick().add(gui::EventHandler::bind(this, &MessageView::OnCloseDetailClick));
  }
  KeyBoardBackMgr::Instance().RegisKeyBoard(core::Handler<>::bind(this, &MessageView::Close));
}

void MessageView::Close() { ModulesManager::instence().close<MessageUI>(true); }

void MessageView::CloseDetail() {
  ViewCom::UI_Message* ui = m_view->UI_Message;
  if (ui && ui->XiangXiXiaoXi) ui->XiangXiXiaoXi->setSelectedPage("默认");
}

void MessageView::RenderItem(int index, gui::UIObject& item) {
  const auto& messages = model()->Messages;
  if (index < 0 || index >= static_cast<int>(messages.size())) return;
  const MessageVo& message = messages[static_cast<std::size_t>(index)];
  if (auto* row = dynamic_cast<ViewCom::UI_MessageItem*>(&item)) {
    setText(row->Title, message.title);
    setText(row->Content, message.content);
    setText(row->Time, MessageTime::Text(message.created_at));
  }
  // A virtual list reuses its row objects for other messages, so the index is stored anew at each
  // render; OnClickItem depends on it.
  item.setData(index);
}

void MessageView::OnClickItem(gui::EventContext& context) {
  auto* const* row = std::any_cast<gui::UIObject*>(&context.data);
  if (!row || !*row) return;
  // The pointer form of any_cast gives null instead of throwing, so a row without an int is
  // ignored. The range is checked again because the list may have shrunk since the row was drawn:
  // index 4 with 4 messages left stops here.
  const int* index = std::any_cast<int>(&(*row)->data());
  const auto& messages = model()->Messages;
  if (!index || *index < 0 || *index >= static_cast<int>(messages.size())) return;
  // Being a copy, the open detail keeps its text when the model's messages are replaced.
  CurrenMsg = messages[static_cast<std::size_t>(*index)];
  ViewCom::UI_Message* ui = m_view->UI_Message;
  if (ui && ui->XiangXiXiaoXi) ui->XiangXiXiaoXi->setSelectedPage("显示");
  refresh();
}

void MessageView::update() {
  ViewCom::UI_Message* ui = m_view->UI_Message;
  if (!ui) return;
  if (CurrenMsg && ui->MsgDetail) {
    setText(ui->MsgDetail->Title, CurrenMsg->title);
    setText(ui->MsgDetail->Content, CurrenMsg->content);
    setText(ui->MsgDetail->Time, MessageTime::Text(CurrenMsg->created_at));
  }
  if (ui->Messages) ui->Messages->setNumItems(static_cast<int>(model()->Messages.size()));
}

void MessageView::destroy() {
  KeyBoardBackMgr::Instance().UnRegisKeyBoard(core::Handler<>::bind(this, &MessageView::Close));
}
