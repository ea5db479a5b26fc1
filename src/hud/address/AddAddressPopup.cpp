/*
 * Runs a form that narrows a region down through dependent lists and sends the finished address to
 * the server. Open() builds the component, gives it ownership of the popup, attaches the handlers
 * and asks AddressMgr for the region tree. Taps on tabs and entries change the positions in
 * `address` and the page of c2, and update() derives the records, tabs, texts and list from those
 * two. onDoneClick() sends the result; an accepted reply reloads the user's addresses and closes
 * the form.
 */
#include "hud/address/AddAddressPopup.h"

#include <any>
#include <memory>

#include "framework/ui/TovikString.h"
#include "framework/ui/UIManager.h"
#include "hud/popups/AlertView.h"
#include "platform/core/Format.h"
#include "platform/core/Handler.h"
#include "platform/core/Log.h"
#include "platform/gui/UIButton.h"
#include "platform/gui/UIComponent.h"
#include "server/address/AddressMgr.h"
#include "server/api/NetDefine.h"
#include "server/api/catalogue/CreateNewAddressRequest.h"
#include "ui/ViewCom/UI_AddAddress.h"
#include "ui/ViewCom/UI_AddAddressH.h"
#include "ui/ViewCom/UI_Button5.h"

namespace {

using Vesk::API::CreateNewAddressRequest;
using Vesk::API::CreateNewAddressResponse;

/// The int a tab or a list row carries, or -1.
int carried(const gui::UIObject* object) {
  if (!object) return -1;
  // The pointer form of any_cast gives null instead of throwing when the data is empty or of
  // another type, so such an object counts as carrying nothing.
  const int* index = std::any_cast<int>(&object->data());
  return index ? *index : -1;
}

/// The row a list click names.
const gui::UIObject* clickedRow(const gui::EventContext& context) {
  // any_cast matches the stored type exactly: the data must hold a gui::UIObject*, and a pointer
  // to a derived class would come out as null.
  auto* const* row = std::any_cast<gui::UIObject*>(&context.data);
  return row ? *row : nullptr;
}

/// The record at `index` of `records`, or none when out of range (a level with no choice).
std::optional<Vesk::API::CityVo> at(const std::vector<Vesk::API::CityVo>* records, int index) {
  if (!records || index < 0 || index >= static_cast<int>(records->size())) return std::nullopt;
  return (*records)[static_cast<std::size_t>(index)];
}

// The entries under `parent`, or null without a parent or when its id has no entry in the tree.
// The pointer leads into the map itself, so use it at once and do not store it.
const std::vector<Vesk::API::CityVo>* childrenOf(const std::map<int, std::vector<Vesk::API::CityVo>>& tree,
                                                  const std::optional<Vesk::API::CityVo>& parent) {
  if (!parent) return nullptr;
  auto found = tree.find(parent->id);
  return found == tree.end() ? nullptr : &found->second;
}

}  // namespace

template <class Self, class UI>
Self* AddressForm<Self, UI>::Open() {
  UI* ui = UI::CreateInstance();
  if (!ui) {
    core::Log::error("[AddAddressPopup] no form component");
    return nullptr;
  }
  // The component owns the popup from here on, so the reference stays good only as long as the
  // component keeps it.
  Self& popup = ui->own(std::unique_ptr<Self>(new Self()));
  popup.m_ui = ui;
  ui->makeFullScreen();
  UIManager::Instance().add(ui, EUIDepth::top);
  popup.onlySingle(ui);
  using Form = AddressForm<Self, UI>;
  // A button the layout lacks is skipped, so its action is simply not offered. The cast to Form is
  // needed because the handlers are members of the shared base, not of the twin.
  auto on = [&popup](gui::UIObject* button, void (Form::*handler)(gui::EventContext&)) {
    if (button) button->onClick().add(gui::EventHandler::bind(static_cast<Form*>(&popup), handler));
  };
  on(ui->Back, &Form::onBackClick);
  on(ui->AddressBtn, &Form::onAddAddressClick);
  on(ui->Close, &Form::onCloseClick);
  on(ui->Done, &Form::onDoneClick);
  // Weak, because the list's renderer and the region reply below can run when the popup is already
  // gone.
  core::WeakRef<Form> self(&popup);
  if (ui->AddressInfos) {
    ui->AddressInfos->setVirtual();
    ui->AddressInfos->itemRenderer = [self](int index, gui::UIObject& item) {
      if (Form* p = self.get()) p->RenderAddressInfosItem(index, item);
    };
    ui->AddressInfos->onClickItem().add(gui::EventHandler::bind(static_cast<Form*>(&popup), &Form::onAddressInfosClickItem));
  }
  // The tabs are found by name, so a layout with more or fewer levels only
  // changes the package.
  for (int level = 0; level < kLevels; ++level) {
    gui::UIObject* tab = ui->getChild(core::format("Btn{0}", level));
    if (!tab) continue;
    // The tab carries its own level, which onBtnClick() reads back from the event's sender.
    tab->setData(level);
    on(tab, &Form::onBtnClick);
  }
  // The form may have been closed before the regions arrive, hence the checks for a popup that is
  // gone and for a component already disposed.
  AddressMgr::Instance().GetAddressInfo([self] {
    Form* p = self.get();
    if (!p || !p->m_ui || p->m_ui->isDisposed()) return;
    // The first province is preselected: the list opens on it.
    p->address[0] = 0;
    p->OpenLevel(0);
    if (p->m_ui->AddressInfos) p->m_ui->AddressInfos->setSelectedIndex(0);
  });
  return &popup;
}

template <class Self, class UI>
void AddressForm<Self, UI>::OpenLevel(int level) {
  // Also turns away the -1 that carried() gives for a sender without a level.
  if (!m_ui || !m_ui->c2 || level < 0 || level >= kLevels) return;
  m_ui->c2->setSelectedIndex(level);
  // The tapped level keeps its choice and the deeper ones lose theirs: {3, 2, 5, -1} with level 1
  // becomes {3, 2, -1, -1}. The update then finds no district, so Done does nothing until one is
  // chosen again.
  for (int below = level + 1; below < kLevels; ++below) address[static_cast<std::size_t>(below)] = -1;
  update();
  // Selected after the refresh: the list only takes an index it holds.
  if (m_ui->AddressInfos) m_ui->AddressInfos->setSelectedIndex(address[static_cast<std::size_t>(level)]);
}

template <class Self, class UI>
void AddressForm<Self, UI>::onBtnClick(gui::EventContext& context) {
  OpenLevel(carried(context.sender));
}

template <class Self, class UI>
void AddressForm<Self, UI>::onAddressInfosClickItem(gui::EventContext& context) {
  if (!m_ui || !m_ui->c2) return;
  const int entry = carried(clickedRow(context));
  const int level = m_ui->c2->selectedIndex();
  if (entry < 0 || level < 0 || level >= kLevels) return;
  // Stored under the level read before the page moves, since the tapped entry belongs to that
  // level's list. Deeper levels need no clearing here: they are still -1 from the start or from
  // OpenLevel(). With four pages, levels 0 and 1 then move on and level 2 stays.
  address[static_cast<std::size_t>(level)] = entry;
  // The last two pages stay: a district is the deepest choice a list offers.
  if (level < m_ui->c2->pageCount() - 2) m_ui->c2->setSelectedIndex(level + 1);
  // The selected index belongs to the list being left; kept, it would mark an unrelated entry of
  // the next one.
  if (m_ui->AddressInfos) m_ui->AddressInfos->setSelectedIndex(-1);
  update();
}

template <class Self, class UI>
void AddressForm<Self, UI>::update() {
  if (!m_ui || m_ui->isDisposed()) return;
  const AddressMgr& tree = AddressMgr::Instance();
  // Each record depends on the one above it, so without a province there is neither city nor
  // block, whatever the positions say. All three are copies and do not point into the tree.
  province = at(&tree.Provinces, address[0]);
  city = province ? at(childrenOf(tree.Citys, province), address[1]) : std::nullopt;
  block = city ? at(childrenOf(tree.Blocks, city), address[2]) : std::nullopt;

  const int level = m_ui->c2 ? m_ui->c2->selectedIndex() : 0;
  // One slot for each of the kLevels tabs; the null last one stands for the level that has no
  // record.
  const std::optional<CityVo>* chosen[] = {&province, &city, &block, nullptr};
  std::string region;
  for (int i = 0; i < kLevels; ++i) {
    const std::optional<CityVo>* record = chosen[i];
    // The names are joined without a separator, from the widest region to the narrowest.
    if (record && *record) region += (*record)->region;
    auto* tab = dynamic_cast<ViewCom::UI_Button5*>(m_ui->getChild(core::format("Btn{0}", i)));
    if (!tab) continue;
    if (tab->titile) tab->titile->setText(record && *record ? (*record)->region : std::string());
    // No list fills the fourth level, so its tab never has a choice to show.
    tab->setVisible(record && record->has_value());
    tab->setSelected(i == level);
  }
  if (m_ui->AddressTxt) m_ui->AddressTxt->setText(region);
  if (m_ui->AddressTxtInfo) m_ui->AddressTxtInfo->setText(region);

  // On any page past the third, Current keeps the entries it had. It must be filled before the
  // list is resized below, because RenderAddressInfosItem() takes its titles from it.
  if (level == 0) Current = tree.Provinces;
  else if (level == 1) Current = childrenOf(tree.Citys, province) ? *childrenOf(tree.Citys, province) : std::vector<CityVo>{};
  else if (level == 2) Current = childrenOf(tree.Blocks, city) ? *childrenOf(tree.Blocks, city) : std::vector<CityVo>{};
  if (m_ui->AddressInfos) {
    m_ui->AddressInfos->setNumItems(static_cast<int>(Current.size()));
    m_ui->AddressInfos->refreshVirtualList();
  }
}

template <class Self, class UI>
void AddressForm<Self, UI>::RenderAddressInfosItem(int index, gui::UIObject& item) {
  if (auto* button = dynamic_cast<gui::UIButton*>(&item); button && index >= 0 && index < static_cast<int>(Current.size()))
    button->setTitle(Current[static_cast<std::size_t>(index)].region);
  // Set even when the item is no button or the index is out of range, because a click finds its
  // entry only through this number.
  item.setData(index);
}

template <class Self, class UI>
void AddressForm<Self, UI>::onAddAddressClick(gui::EventContext&) {
  // The page is chosen by name, so this text and the one in onCloseClick() must match the page
  // names in the UI package.
  if (m_ui && m_ui->SuoZaiDi) m_ui->SuoZaiDi->setSelectedPage("显示");
}

template <class Self, class UI>
void AddressForm<Self, UI>::onCloseClick(gui::EventContext&) {
  if (m_ui && m_ui->SuoZaiDi) m_ui->SuoZaiDi->setSelectedPage("默认");
}

template <class Self, class UI>
void AddressForm<Self, UI>::onDoneClick(gui::EventContext&) {
  // update() sets block only when province, city and district were all found, so this one test
  // covers the whole region choice.
  if (!block || !m_ui) return;
  auto text = [](const auto* field) { return field ? field->text() : std::string(); };
  // AddressTxtInfo holds the joined region names that update() wrote; the street typed by the user
  // comes from AddressInfo. A field the layout lacks is sent as an empty text.
  auto request = std::make_shared<CreateNewAddressRequest>(block->id, text(m_ui->AddressTxtInfo), text(m_ui->AddressInfo),
                                                           text(m_ui->Name), text(m_ui->PhoneNum));
  using Form = AddressForm<Self, UI>;
  request->OnConnectSuccessed.add(core::Handler<const CreateNewAddressResponse&>::bind(
      static_cast<Form*>(this), &Form::OnConnectCreateNewAddressSuccessed));
  // Captures nothing of the form, so the toast and the log line appear even if the form is gone by
  // then.
  request->OnConnectFailed.add(core::Handler<int, const std::string&>([](int code, const std::string& msg) {
    TovikString::showAsToast(NetDefine::FailureText(code, "新增地址失败 {0}"));
    core::Log::error(core::format("[ConnectFailed] CreateNewAddress code {0} msg {1}", code, msg));
  }));
  request->Connect();
}

template <class Self, class UI>
void AddressForm<Self, UI>::OnConnectCreateNewAddressSuccessed(const CreateNewAddressResponse& reply) {
  // Being connected does not mean being accepted: a refusal arrives here with its code, and
  // returning early keeps the form open.
  if (!reply.isSuccessed()) {
    AlertView::Show(core::format("新增地址失败 {0}", reply.code));
    core::Log::error(core::format("[ConnectSuccessed] CreateNewAddress code {0} msg {1}", reply.code, reply.msg));
    return;
  }
  core::Log::info(core::format("[ConnectSuccessed] CreateNewAddress {0}", reply.msg));
  // Reloads first and closes last, since Close() disposes the component that owns this popup.
  AddressMgr::Instance().GetUserAddress();
  Close();
}

template <class Self, class UI>
void AddressForm<Self, UI>::onBackClick(gui::EventContext&) {
  Close();
}

template <class Self, class UI>
void AddressForm<Self, UI>::Close() {
  UI* ui = m_ui;
  // Makes a second call do nothing once the component is disposed.
  if (!ui || ui->isDisposed()) return;
  UIManager::Instance().remove(ui);
  ui->dispose();
  destroyView();
}

// The template bodies live in this source file, so other files can link only against the pairs
// instantiated here; a further twin needs its own line.
template class AddressForm<AddAddressPopup, ViewCom::UI_AddAddress>;
template class AddressForm<AddAddressPopupH, ViewCom::UI_AddAddressH>;

AddAddressPopup* AddAddressPopup::Show() { return Open(); }

AddAddressPopupH* AddAddressPopupH::Show() { return Open(); }
