/*
 * Shows the user's saved addresses and lets a tap on a row make it the default and a row's button
 * delete it. Neither action edits the list locally: a successful reply asks AddressMgr to load the
 * addresses again, and its broadcast replaces addressVos and redraws the rows. Rows carry only
 * their index into addressVos, so handlers check it against the current size before using it. The
 * popup listens to the broadcast from Open() until Leave(), which may be reached by closing, by a
 * broadcast after disposal or by destruction.
 */
#include "hud/address/AddressPopup.h"

#include <any>
#include <memory>
#include <string>

#include "framework/ui/TovikString.h"
#include "framework/ui/UIManager.h"
#include "hud/address/AddAddressPopup.h"
#include "hud/popups/AlertView.h"
#include "platform/core/Format.h"
#include "platform/core/Handler.h"
#include "platform/core/Log.h"
#include "platform/gui/UIButton.h"
#include "server/address/AddressMgr.h"
#include "server/api/NetDefine.h"
#include "server/api/catalogue/DeleteAddressRequest.h"
#include "server/api/catalogue/SetDefaultAddressRequest.h"
#include "ui/ViewCom/UI_AddressPopup.h"
#include "ui/ViewCom/UI_AddressPopupH.h"
#include "ui/ViewCom/UI_DiZhimc.h"

namespace {

using Vesk::API::DeleteAddressRequest;
using Vesk::API::DeleteAddressResponse;
using Vesk::API::SetDefaultAddressRequest;
using Vesk::API::SetDefaultAddressResponse;

/// The int a row or its delete button carries, or -1.
int carried(const gui::UIObject* object) {
  if (!object) return -1;
  // Data that is empty or not an int gives null here instead of an exception, and so -1.
  const int* index = std::any_cast<int>(&object->data());
  return index ? *index : -1;
}

}  // namespace

template <class Self, class UI, class Form>
Self* AddressListPopup<Self, UI, Form>::Open() {
  UI* ui = UI::CreateInstance();
  if (!ui) {
    core::Log::error("[AddressPopup] no list component");
    return nullptr;
  }
  // The component owns the popup, so the popup needs no other owner, and `self` below is valid
  // only while the component keeps it.
  Self& popup = ui->own(std::unique_ptr<Self>(new Self()));
  popup.m_ui = ui;
  ui->makeFullScreen();
  UIManager::Instance().add(ui, EUIDepth::top);
  using List = AddressListPopup<Self, UI, Form>;
  List* self = &popup;
  if (ui->Back) ui->Back->onClick().add(gui::EventHandler::bind(self, &List::onCloseClick));
  if (ui->AddAddress) ui->AddAddress->onClick().add(gui::EventHandler::bind(self, &List::onAddAddressClick));
  if (ui->Address) {
    // The renderer is stored in the list, so it holds the popup weakly and draws nothing once the
    // popup is gone.
    core::WeakRef<List> weak(self);
    ui->Address->setVirtual();
    ui->Address->itemRenderer = [weak](int index, gui::UIObject& item) {
      if (List* p = weak.get()) p->RenderAddressInfosItem(index, item);
    };
    ui->Address->onClickItem().add(gui::EventHandler::bind(self, &List::onAddressInfosClickItem));
  }
  // Kept in a member because Leave() needs the same handler again to take it off the broadcast.
  popup.m_listener = core::Handler<const std::vector<AddressVo>&>::bind(self, &List::OnConnectGetAllAddressesSuccessed);
  // Joined before the load is requested, so the answer cannot arrive while nobody is listening.
  AddressMgr::Instance().UserAddressComplete.add(popup.m_listener);
  AddressMgr::Instance().GetUserAddress();
  return &popup;
}

template <class Self, class UI, class Form>
AddressListPopup<Self, UI, Form>::~AddressListPopup() {
  // Covers a popup whose component was disposed without onCloseClick(), so that the broadcast does
  // not keep a handler for a destroyed object.
  Leave();
}

template <class Self, class UI, class Form>
void AddressListPopup<Self, UI, Form>::Leave() {
  // An unset listener means the popup has already left, so the close handler and the destructor
  // can both call this.
  if (!m_listener.isSet()) return;
  AddressMgr::Instance().UserAddressComplete.removeAll(m_listener);
  m_listener = {};
}

template <class Self, class UI, class Form>
void AddressListPopup<Self, UI, Form>::OnConnectGetAllAddressesSuccessed(const std::vector<AddressVo>& list) {
  // A component disposed by someone else frees this popup only at the end of
  // the frame: a reload arriving before that leaves the broadcast instead.
  if (!m_ui || m_ui->isDisposed()) {
    Leave();
    return;
  }
  // Replaced before the list is resized, because RenderAddressInfosItem() reads its rows from
  // addressVos.
  addressVos = list;
  if (m_ui->Address) m_ui->Address->setNumItems(static_cast<int>(addressVos.size()));
  ShowDefault();
  // The page names must match those of the c1 controller in the UI package: the first is for an
  // empty list, the second for one with entries.
  if (m_ui->c1) m_ui->c1->setSelectedPage(addressVos.empty() ? "无地址" : "有地址");
}

// Puts the selection back to what addressVos says. It runs after each load that finds the
// component alive, and also after a failed or refused change of default, where the tapped row
// would otherwise stay marked although nothing changed.
template <class Self, class UI, class Form>
void AddressListPopup<Self, UI, Form>::ShowDefault() {
  if (!m_ui || m_ui->isDisposed() || !m_ui->Address) return;
  // The first default wins: flags {false, true, true} select index 1. Without any default the
  // index stays -1 and no row is selected.
  int defaultIndex = -1;
  for (std::size_t i = 0; i < addressVos.size(); ++i)
    if (addressVos[i].is_default && defaultIndex < 0) defaultIndex = static_cast<int>(i);
  m_ui->Address->setSelectedIndex(defaultIndex);
  m_ui->Address->refreshVirtualList();
}

template <class Self, class UI, class Form>
void AddressListPopup<Self, UI, Form>::RenderAddressInfosItem(int index, gui::UIObject& item) {
  // Written before the checks, so a reused row never keeps the index of the entry it showed
  // earlier.
  item.setData(index);
  auto* row = dynamic_cast<ViewCom::UI_DiZhimc*>(&item);
  if (!row || index < 0 || index >= static_cast<int>(addressVos.size())) return;
  const AddressVo& vo = addressVos[static_cast<std::size_t>(index)];
  if (row->Name) row->Name->setText(vo.contact_name);
  if (row->PhoneNum) row->PhoneNum->setText(vo.phone_number);
  if (row->Address) row->Address->setText(vo.detail_address);
  // The mark comes from the loaded record and not from the last tap.
  row->setSelected(vo.is_default);
  if (row->DeleteBtn) {
    // Rows are reused: the handler is set, never added, so a tap never runs
    // an earlier row's. The delete button takes the tap, so the row under it
    // does not also count as tapped.
    row->DeleteBtn->setData(index);
    // Clearing drops the handler left from this row's previous use; without it, one tap could send
    // several delete requests.
    row->DeleteBtn->onClick().clear();
    using List = AddressListPopup<Self, UI, Form>;
    row->DeleteBtn->onClick().add(gui::EventHandler::bind(static_cast<List*>(this), &List::onDeleteBtnClick));
  }
}

template <class Self, class UI, class Form>
void AddressListPopup<Self, UI, Form>::onAddressInfosClickItem(gui::EventContext& context) {
  auto* const* row = std::any_cast<gui::UIObject*>(&context.data);
  const int index = carried(row ? *row : nullptr);
  if (index < 0 || index >= static_cast<int>(addressVos.size())) return;
  // The record's id is sent, since an index means something only within the current addressVos.
  auto request = std::make_shared<SetDefaultAddressRequest>(addressVos[static_cast<std::size_t>(index)].id);
  using List = AddressListPopup<Self, UI, Form>;
  request->OnConnectSuccessed.add(core::Handler<const SetDefaultAddressResponse&>::bind(
      static_cast<List*>(this), &List::OnConnectSetDefaultAddressSuccessed));
  // The failure may arrive after the popup is gone: the toast and the log line still appear, and
  // only the reset of the selection is skipped.
  core::WeakRef<List> self(this);
  request->OnConnectFailed.add(core::Handler<int, const std::string&>([self](int code, const std::string& msg) {
    TovikString::showAsToast(NetDefine::FailureText(code, "设置默认地址失败 {0}"));
    core::Log::error(core::format("[ConnectFailed] SetDefaultAddress code {0} msg {1}", code, msg));
    if (List* p = self.get()) p->ShowDefault();
  }));
  request->Connect();
}

template <class Self, class UI, class Form>
void AddressListPopup<Self, UI, Form>::OnConnectSetDefaultAddressSuccessed(const SetDefaultAddressResponse& reply) {
  // The request got through but the server refused it, so the selection goes back to the old
  // default before the alert is shown.
  if (!reply.isSuccessed()) {
    ShowDefault();
    AlertView::Show(core::format("设置默认地址失败 {0}", reply.code));
    core::Log::error(
        core::format("[ConnectSuccessed] SetDefaultAddress Unknown Error, code {0} msg {1}", reply.code, reply.msg));
    return;
  }
  core::Log::info(core::format("[ConnectSuccessed] SetDefaultAddress {0}", reply.msg));
  // is_default is not touched here; the reload brings the new flags, and with them the new
  // selection.
  AddressMgr::Instance().GetUserAddress();
}

template <class Self, class UI, class Form>
void AddressListPopup<Self, UI, Form>::onDeleteBtnClick(gui::EventContext& context) {
  // The sender is the delete button, not the row, which is why the renderer stores the index on
  // the button too.
  const int index = carried(context.sender);
  if (index < 0 || index >= static_cast<int>(addressVos.size())) return;
  auto request = std::make_shared<DeleteAddressRequest>(addressVos[static_cast<std::size_t>(index)].id);
  using List = AddressListPopup<Self, UI, Form>;
  request->OnConnectSuccessed.add(core::Handler<const DeleteAddressResponse&>::bind(
      static_cast<List*>(this), &List::OnConnectDeleteAddressSuccessed));
  // Needs no access to the popup: the row was never taken out locally, so there is nothing to
  // restore.
  request->OnConnectFailed.add(core::Handler<int, const std::string&>([](int code, const std::string& msg) {
    TovikString::showAsToast(NetDefine::FailureText(code, "删除地址失败 {0}"));
    core::Log::error(core::format("[ConnectFailed] DeleteAddress code {0} msg {1}", code, msg));
  }));
  request->Connect();
}

template <class Self, class UI, class Form>
void AddressListPopup<Self, UI, Form>::OnConnectDeleteAddressSuccessed(const DeleteAddressResponse& reply) {
  // A refused delete leaves addressVos and its rows as they are.
  if (!reply.isSuccessed()) {
    AlertView::Show(core::format("删除地址失败 {0}", reply.code));
    core::Log::error(
        core::format("[ConnectSuccessed] DeleteAddress Unknown Error, code {0} msg {1}", reply.code, reply.msg));
    return;
  }
  core::Log::info(core::format("[ConnectSuccessed] DeleteAddress {0}", reply.msg));
  // The row disappears only when the reloaded list arrives.
  AddressMgr::Instance().GetUserAddress();
}

template <class Self, class UI, class Form>
void AddressListPopup<Self, UI, Form>::onAddAddressClick(gui::EventContext&) {
  // Form is the twin that belongs to this list. The list stays open meanwhile and still listens,
  // so a reload after a successful save updates it as well.
  Form::Show();
}

template <class Self, class UI, class Form>
void AddressListPopup<Self, UI, Form>::onCloseClick(gui::EventContext&) {
  // Comes before the disposed check, so the popup leaves the broadcast even when someone else has
  // already disposed the component.
  Leave();
  UI* ui = m_ui;
  if (!ui || ui->isDisposed()) return;
  UIManager::Instance().remove(ui);
  ui->dispose();
}

// Each line ties a list to its component and to the form it opens. The template bodies are in this
// source file, so a further twin has to be instantiated here to link.
template class AddressListPopup<AddressPopup, ViewCom::UI_AddressPopup, AddAddressPopup>;
template class AddressListPopup<AddressPopupH, ViewCom::UI_AddressPopupH, AddAddressPopupH>;

AddressPopup* AddressPopup::Show() { return Open(); }

AddressPopupH* AddressPopupH::Show() { return Open(); }
