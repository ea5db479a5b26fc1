/*
 * Builds a two-list picker whose data arrives later and whose result leaves through a callback.
 * Show() wires the component, then asks AddressMgr for the region tree; the answer is copied into
 * the popup and a refresh follows. update() chooses the first province through ChooseProvince(),
 * the same route a tap takes, so the current province and the city list change together. Row
 * drawing and the closing touch both find the cities through CurrentCitys(), and onStageClick()
 * turns the selection into the callback's arguments.
 */
#include "hud/address/SelectCityPopup.h"

#include <any>
#include <memory>

#include "framework/ui/UIManager.h"
#include "platform/core/Handler.h"
#include "platform/core/Log.h"
#include "platform/gui/UIComponent.h"
#include "platform/gui/UIRoot.h"
#include "server/address/AddressMgr.h"
#include "ui/ViewCom/UI_CItyItem.h"

namespace {

/// The list index a clicked row carries, or -1.
int clickedIndex(const gui::EventContext& context) {
  // The pointer form of any_cast gives null for another stored type instead of throwing, so an
  // event without a row, or a row whose data is no int, ends as -1, which ChooseProvince()
  // ignores.
  auto* const* row = std::any_cast<gui::UIObject*>(&context.data);
  if (!row || !*row) return -1;
  const int* index = std::any_cast<int>(&(*row)->data());
  return index ? *index : -1;
}

// Climbs the parent chain starting with the object itself, so the popup counts as inside itself; a
// null object gives false.
bool inside(const gui::UIObject* object, const gui::UIObject* ancestor) {
  for (; object; object = object->parent())
    if (object == ancestor) return true;
  return false;
}

// Draws a row of either list. The records may be null, as CurrentCitys() returns them when it
// finds no cities; the row's text is then left alone.
void render(const std::vector<Vesk::API::CityVo>* records, int index, gui::UIObject& item) {
  if (auto* row = dynamic_cast<ViewCom::UI_CItyItem*>(&item);
      row && row->Content && records && index >= 0 && index < static_cast<int>(records->size()))
    row->Content->setText((*records)[static_cast<std::size_t>(index)].region);
  // Written at every draw because a virtual list reuses its rows: one that showed index 2 may
  // later show 9, and a click on it must then report 9.
  item.setData(index);
}

}  // namespace

SelectCityPopup* SelectCityPopup::Show(Callback callback) {
  ViewCom::UI_SelectCityPopup* ui = ViewCom::UI_SelectCityPopup::CreateInstance();
  if (!ui) {
    core::Log::error("[SelectCityPopup] no popup component");
    return nullptr;
  }
  // The component takes ownership, so the caller must not delete the pointer returned below.
  SelectCityPopup& popup = ui->own(std::unique_ptr<SelectCityPopup>(new SelectCityPopup()));
  popup.m_callback = std::move(callback);
  popup.UI_SelectCityPopup = ui;
  ui->makeFullScreen();
  UIManager::Instance().add(ui, EUIDepth::top);
  popup.onlySingle(ui);
  // Every touch that begins outside closes it, also one on empty ground that no
  // object takes (a click there raises no stage click). The opening tap began
  // before this listener existed.
  gui::UIRoot::inst().onStageTouchBegin().add(gui::EventHandler::bind(&popup, &SelectCityPopup::onStageClick));
  ui->onClick().add(gui::EventHandler::bind(&popup, &SelectCityPopup::onUI_SelectCityPopupClick));
  // The renderers and the address reply may run after the popup is gone; through the weak
  // reference they then do nothing, where a captured raw pointer would dangle.
  core::WeakRef<SelectCityPopup> self(&popup);
  if (ui->Provinces) {
    ui->Provinces->setVirtual();
    ui->Provinces->itemRenderer = [self](int index, gui::UIObject& item) {
      if (SelectCityPopup* p = self.get()) p->RenderListProvincesItem(index, item);
    };
    ui->Provinces->onClickItem().add(gui::EventHandler::bind(&popup, &SelectCityPopup::onProvincesClickItem));
  }
  if (ui->Citys) {
    ui->Citys->setVirtual();
    ui->Citys->itemRenderer = [self](int index, gui::UIObject& item) {
      if (SelectCityPopup* p = self.get()) p->RenderListCitysItem(index, item);
    };
    ui->Citys->onClickItem().add(gui::EventHandler::bind(&popup, &SelectCityPopup::onCitysClickItem));
  }
  AddressMgr::Instance().GetAddressInfo([self] {
    SelectCityPopup* p = self.get();
    if (!p) return;
    p->Provinces = AddressMgr::Instance().Provinces;
    p->Citys = AddressMgr::Instance().Citys;
    p->refresh();
  });
  return &popup;
}

void SelectCityPopup::update() {
  if (!UI_SelectCityPopup || !UI_SelectCityPopup->Provinces) return;
  UI_SelectCityPopup->Provinces->setNumItems(static_cast<int>(Provinces.size()));
  // With an empty tree no province becomes current, so closing the popup makes no callback.
  if (Provinces.empty()) return;
  ChooseProvince(0);
  UI_SelectCityPopup->Provinces->setSelectedIndex(0);
}

void SelectCityPopup::onProvincesClickItem(gui::EventContext& context) { ChooseProvince(clickedIndex(context)); }

void SelectCityPopup::ChooseProvince(int index) {
  if (index < 0 || index >= static_cast<int>(Provinces.size())) return;
  // Must come before CurrentCitys(), which looks the cities up by this province's id.
  CurrentProvince = Provinces[static_cast<std::size_t>(index)];
  const std::vector<CityVo>* cities = CurrentCitys();
  // A province without cities leaves the city list as it was.
  if (!cities || cities->empty() || !UI_SelectCityPopup->Citys) return;
  gui::UIList& list = *UI_SelectCityPopup->Citys;
  list.setNumItems(static_cast<int>(cities->size()));
  list.scrollToView(0);
  // Two provinces may have equally many cities, so the redraw is asked for outright rather than
  // left to a change of the count.
  list.refreshVirtualList();
  // Without this, row 7 selected under the previous province could be read at closing as a city of
  // the new one.
  list.setSelectedIndex(0);
}

// Null means no current province or no entry for its id; an entry may still be an empty list, so
// callers check for both. The pointer leads into Citys and must not be kept across a new
// assignment to it.
const std::vector<SelectCityPopup::CityVo>* SelectCityPopup::CurrentCitys() const {
  if (!CurrentProvince) return nullptr;
  auto found = Citys.find(CurrentProvince->id);
  return found == Citys.end() ? nullptr : &found->second;
}

void SelectCityPopup::RenderListProvincesItem(int index, gui::UIObject& item) { render(&Provinces, index, item); }

void SelectCityPopup::RenderListCitysItem(int index, gui::UIObject& item) { render(CurrentCitys(), index, item); }

void SelectCityPopup::onStageClick(gui::EventContext& context) {
  ViewCom::UI_SelectCityPopup* ui = UI_SelectCityPopup;
  if (!ui || ui->isDisposed()) return;
  auto* const* taker = std::any_cast<gui::UIObject*>(&context.data);
  // A touch that carries no object, or a null one, counts as outside and closes the popup.
  if (taker && inside(*taker, ui)) return;
  gui::UIRoot::inst().onStageTouchBegin().remove(gui::EventHandler::bind(this, &SelectCityPopup::onStageClick));
  // What the callback needs is taken before the component (and with it this
  // view) goes.
  std::optional<CityVo> province = CurrentProvince;
  // Stays empty unless the selected row exists in the current province's list: with row 0 still
  // selected from another province and no cities here, 0 < 0 fails and no city is passed.
  std::optional<CityVo> city;
  if (province && ui->Citys) {
    const std::vector<CityVo>* cities = CurrentCitys();
    int selected = ui->Citys->selectedIndex();
    if (cities && selected >= 0 && selected < static_cast<int>(cities->size()))
      city = (*cities)[static_cast<std::size_t>(selected)];
  }
  // Copied to a local because the member goes with the popup; the call below then uses locals
  // only.
  Callback callback = m_callback;
  UIManager::Instance().remove(ui);
  ui->dispose();
  destroyView();
  if (province && callback) callback(*province, city);
}
