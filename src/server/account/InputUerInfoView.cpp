/*
 * Runs the two-step profile form from the first avatar to the home hub. The constructor fills the
 * lists and selects a starting avatar; after that, sex changes and row clicks meet in ChooseRole,
 * which writes the name to the model and starts the figure load. The city popup fills the same
 * model, and the final button combines it with the form's inputs into one request. An accepted
 * profile leads on through the token service to OnUserInfo. Callbacks that need the view after a
 * wait reach it through weak references, because the form may be gone by then.
 */
#include "server/account/InputUerInfoView.h"

#include <any>
#include <glm/vec3.hpp>

#include "content/ConstInfo.h"
#include "framework/module/ModulesManager.h"
#include "framework/ui/LoadingManager.h"
#include "framework/ui/TovikString.h"
#include "hud/address/SelectCityPopup.h"
#include "hud/popups/AlertView.h"
#include "platform/core/Format.h"
#include "platform/core/Handler.h"
#include "platform/core/Log.h"
#include "platform/gui/UIElements.h"
#include "server/account/InputUerInfoUI.h"
#include "server/api/AppConfig.h"
#include "server/api/NetDefine.h"
#include "server/api/TokenMgr.h"
#include "server/api/catalogue/UpdateUserInfoRequest.h"
#include "ui/ViewCom/UI_RigisterRoleItem.h"
#include "world/map/MapUI.h"

using Vesk::API::CityVo;
using Vesk::API::UpdateUserInfoRequest;
using Vesk::API::UpdateUserInfoResponse;

namespace {

constexpr int kSchoolYears = 6;  // one row per school year, in the order of the grade index

}  // namespace

// The last three members are references into m_figures, so it must be built before them; the class
// declares it first, which fixes that order.
InputUerInfoView::InputUerInfoView(InputUerInfoUI* view)
    : m_figures({glm::vec3(0.0f, 0.0f, 1000.0f), 800.0f, glm::vec3(0.0f, 180.0f, 0.0f)}),
      m_view(view),
      SelectRoleGrade(m_figures.figure()),
      assetBundle(m_figures.assetBundle()),
      dependenciesBundle(m_figures.dependenciesBundle()) {
  for (int n = 1; n <= 10; ++n) {
    std::string boy = "b";
    boy += std::to_string(n);
    std::string girl = "g";
    girl += std::to_string(n);
    BoyList.push_back(std::move(boy));
    GirlList.push_back(std::move(girl));
  }
  // The model lives for the run: a form opened again starts without the last
  // account's choice.
  model()->Head.clear();
  model()->Province.reset();
  model()->City.reset();
  ViewCom::UI_InputUerInfo* ui = view->UI_InputUerInfo;
  if (!ui) return;
  if (ui->SelectCity)
    ui->SelectCity->onClick().add(gui::EventHandler::bind(this, &InputUerInfoView::OnSelectCityClick));
  if (ui->Done) ui->Done->onClick().add(gui::EventHandler::bind(this, &InputUerInfoView::OnDoneClick));
  if (ui->FinallyDone)
    ui->FinallyDone->onClick().add(gui::EventHandler::bind(this, &InputUerInfoView::OnFinallyDoneClick));
  core::WeakRef<InputUerInfoView> self(this);
  if (ui->Roles) {
    ui->Roles->setVirtualAndLoop();
    // The renderer is in place before a row count is set; OnSexChanged sets the count at the end
    // of this constructor.
    ui->Roles->itemRenderer = [self](int index, gui::UIObject& item) {
      if (InputUerInfoView* v = self.get()) v->RenderRole(index, item);
    };
    ui->Roles->onClickItem().add(gui::EventHandler::bind(this, &InputUerInfoView::OnClickRole));
  }
  if (ui->Grades) {
    ui->Grades->itemRenderer = [](int index, gui::UIObject& item) {
      if (auto* row = dynamic_cast<gui::UIComponent*>(&item))
        if (auto* title = dynamic_cast<gui::UIText*>(row->getChild("title")))
          title->setText(ConstInfo::GetGradeForIndex(index));
    };
    ui->Grades->setNumItems(kSchoolYears);
    // Row 0 is selected up front, so a child who leaves the list alone sends grade 0.
    ui->Grades->setSelectedIndex(0);
  }
  if (ui->MaleOrFemale) {
    ui->MaleOrFemale->onChanged().add(gui::EventHandler::bind(this, &InputUerInfoView::OnSexChanged));
    // The page the form opens on is handled without waiting for a change: the handler is called
    // once by hand with an empty context, which it does not read.
    gui::EventContext context;
    OnSexChanged(context);
  }
}

// Page 0 shows the boys, any other page the girls. CurrentList points at a member vector, so it
// stays valid as long as the view does. Choosing the first row replaces an avatar picked from the
// other list.
void InputUerInfoView::OnSexChanged(gui::EventContext&) {
  ViewCom::UI_InputUerInfo* ui = m_view->UI_InputUerInfo;
  CurrentList = ui->MaleOrFemale->selectedIndex() != 0 ? &GirlList : &BoyList;
  if (!ui->Roles) return;
  ui->Roles->setNumItems(static_cast<int>(CurrentList->size()));
  if (ui->Roles->numChildren() > 0) ChooseRole(*ui->Roles->getChildAt(0));
}

// With the girls shown, index 2 gives "icon/avatar/g3.png" under the asset root. The index is also
// stored on the item, because ChooseRole reads it from there and not from the row's position in
// the list.
void InputUerInfoView::RenderRole(int index, gui::UIObject& item) {
  if (!CurrentList || index < 0 || index >= static_cast<int>(CurrentList->size())) return;
  if (auto* row = dynamic_cast<ViewCom::UI_RigisterRoleItem*>(&item); row && row->Loader)
    row->Loader->setUrl(core::format("{0}icon/avatar/{1}.png", AppConfig::ASSET_ROOT_PATH(),
                                     (*CurrentList)[static_cast<std::size_t>(index)]));
  item.setData(index);
}

void InputUerInfoView::OnClickRole(gui::EventContext& context) {
  // The pointer form of any_cast gives null for another type instead of throwing, so an event that
  // carries no row is ignored.
  auto* const* row = std::any_cast<gui::UIObject*>(&context.data);
  if (row && *row) ChooseRole(**row);
}

void InputUerInfoView::ChooseRole(gui::UIObject& item) {
  const int* index = std::any_cast<int>(&item.data());
  // An item without a stored int is ignored, as is an index outside the current list: with ten
  // names, 0 to 9 pass.
  if (!index || !CurrentList || *index < 0 || *index >= static_cast<int>(CurrentList->size())) return;
  // Stored before the load starts, since LoadRole takes the name from the model.
  model()->Head = (*CurrentList)[static_cast<std::size_t>(*index)];
  LoadRole();
}

void InputUerInfoView::LoadRole() {
  // This panel is taken down by hand: OnRoleLoaded hides it once a figure is shown, RoleLoadFailed
  // when the figure is null.
  LoadingManager::Instance().show(Eloading::NeverEndLoading);
  core::WeakRef<InputUerInfoView> self(this);
  m_figures.Load(model()->Head, [self](engine::SceneObject* figure) {
    if (InputUerInfoView* v = self.get()) v->OnRoleLoaded(figure);
  });
}

void InputUerInfoView::OnRoleLoaded(engine::SceneObject* figure) {
  if (!figure) {
    RoleLoadFailed();
    return;
  }
  ViewCom::UI_InputUerInfo* ui = m_view->UI_InputUerInfo;
  if (ui->RoleGroup && ui->RoleGroup->SelectRole) ui->RoleGroup->SelectRole->setNativeObject(figure);
  LoadingManager::Instance().hide();
}

void InputUerInfoView::RoleLoadFailed() {
  LoadingManager::Instance().hide();
  TovikString::showAsToast(NetDefine::ASSET_ERROR_MSG);
}

// The name alone decides whether page 1 opens; school and city are checked on sending.
void InputUerInfoView::OnDoneClick(gui::EventContext&) {
  ViewCom::UI_InputUerInfo* ui = m_view->UI_InputUerInfo;
  if (!ui->Nick || ui->Nick->text().empty()) {
    AlertView::Show("名字不能为空。");
    return;
  }
  if (ui->ChuCiDengLu) ui->ChuCiDengLu->setSelectedIndex(1);
}

void InputUerInfoView::OnSelectCityClick(gui::EventContext&) {
  core::WeakRef<InputUerInfoView> self(this);
  SelectCityPopup::Show([self](const CityVo& province, const std::optional<CityVo>& city) {
    InputUerInfoView* v = self.get();
    if (!v) return;
    // A province without cities leaves the city unchosen, also after an
    // earlier choice: the city's id is what the profile sends.
    v->model()->Province = province;
    v->model()->City = city;
    // The two names are joined with no separator, and a province without a city stands alone.
    if (ViewCom::UI_InputUerInfo* ui = v->m_view->UI_InputUerInfo; ui->City)
      ui->City->setText(province.region + (city ? city->region : std::string()));
  });
}

void InputUerInfoView::OnFinallyDoneClick(gui::EventContext&) {
  ViewCom::UI_InputUerInfo* ui = m_view->UI_InputUerInfo;
  if (!ui->School || ui->School->text().empty()) {
    AlertView::Show("学校不能为空。");
    return;
  }
  if (!model()->City) {
    AlertView::Show("城市不能为空。");
    return;
  }
  // Page 0 becomes sex 1 and any other page sex 2; a form without the control sends 1.
  const int sex = ui->MaleOrFemale && ui->MaleOrFemale->selectedIndex() != 0 ? 2 : 1;
  const int grade = ui->Grades ? ui->Grades->selectedIndex() : 0;
  // The city is dereferenced here, so the check above has to come first.
  auto request = std::make_shared<UpdateUserInfoRequest>(sex, model()->Head, ui->Nick ? ui->Nick->text() : "",
                                                         model()->City->id, ui->School->text(), grade);
  core::WeakRef<InputUerInfoView> self(this);
  request->OnConnectSuccessed.add(
      core::Handler<const UpdateUserInfoResponse&>([self](const UpdateUserInfoResponse& reply) {
        // Hidden before the result is looked at, so a refusal does not leave the panel over the
        // form.
        LoadingManager::Instance().hide();
        if (!reply.isSuccessed()) {
          AlertView::Show(core::format("提交用户资料失败 {0}", reply.code));
          core::Log::error(core::format("[ConnectSuccessed] UpdateUserInfo Unknown Error, Code {0}", reply.code));
          return;
        }
        // The tokens are persisted only once the profile has been accepted. The user record is
        // then fetched again, and moving on waits for that fetch.
        TokenMgr::Instance().PersisitenceToken();
        core::Log::info(core::format("[ConnectSuccessed] UpdateUserInfo {0}", reply.msg));
        TokenMgr::Instance().GetUserInfo([self] {
          if (InputUerInfoView* v = self.get()) v->OnUserInfo();
        });
      }));
  request->OnConnectFailed.add(core::Handler<int, const std::string&>([](int code, const std::string& msg) {
    LoadingManager::Instance().hide();
    TovikString::showAsToast(NetDefine::FailureText(code, "提交用户资料失败 {0}"));
    core::Log::error(core::format("[ConnectFailed] UpdateUserInfo code {0} msg {1}", code, msg));
  }));
  // Shown first: a request that cannot go out fails inside Connect and hides it
  // again.
  LoadingManager::Instance().show(Eloading::NeverEndLoading);
  request->Connect();
}

void InputUerInfoView::OnUserInfo() {
  // Without a logged-in user the form stays open instead of leading to the hub.
  if (!TokenMgr::Instance().IsLogin()) {
    core::Log::error("注册后获取用户信息错误");
    return;
  }
  // The figures go first, while the view still exists: closing with true destroys it, so what
  // follows the close uses only the module manager.
  UnloadRoles();
  ModulesManager::instence().close<InputUerInfoUI>(true);
  ModulesManager::instence().open<MapUI>();
}

void InputUerInfoView::UnloadRoles() { m_figures.Unload(true); }
