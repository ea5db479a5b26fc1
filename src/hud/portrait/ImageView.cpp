/*
 * The constructor picks the list of figure names for the child's sex, fills the looping strip with
 * their icons and loads the present portrait onto the stage. A tap records the name in currentHead
 * and loads that figure through m_figures, whose callback puts it on the stage. Nothing is sent to
 * the server while the child is choosing: leaving, by button or back key, uploads the last tapped
 * name, releases the figure and returns to the map. The local user record changes only when the
 * server accepts the upload.
 */
#include "hud/portrait/ImageView.h"

#include <any>
#include <memory>

#include <glm/vec3.hpp>

#include "framework/device/KeyBoardBackMgr.h"
#include "framework/module/ModulesManager.h"
#include "framework/ui/TovikString.h"
#include "hud/mine/MineTexts.h"
#include "hud/portrait/ImageUI.h"
#include "platform/core/Format.h"
#include "platform/core/Handler.h"
#include "platform/core/Log.h"
#include "server/api/AppConfig.h"
#include "server/api/NetDefine.h"
#include "server/api/UserInfo.h"
#include "server/api/catalogue/UpdateUserAvatarRequest.h"
#include "ui/ViewCom/UI_RigisterRoleItem.h"
#include "world/map/MapUI.h"

using Vesk::API::UpdateUserAvatarRequest;
using Vesk::API::UpdateUserAvatarResponse;

namespace {

// Where the chooser's stage shows its figure: a little deeper than the
// profile form's, for the larger graph.
const AvatarFigureLoader::Placement kPlacement{glm::vec3(0.0f, 0.0f, 1142.0f), 800.0f, glm::vec3(0.0f, 180.0f, 0.0f)};

}  // namespace

ImageView::ImageView(ImageUI* view)
    : m_figures(kPlacement),
      m_view(view),
      SelectRoleGrade(m_figures.figure()),
      assetBundle(m_figures.assetBundle()),
      dependenciesBundle(m_figures.dependenciesBundle()) {
  // The names run from b1 to b10 and g1 to g10. Each serves as both icon and package name: b3
  // leads to icon/avatar/b3.png and avatar/b3.ab.
  for (int n = 1; n <= 10; ++n) {
    BoyList.push_back("b" + std::to_string(n));
    GirlList.push_back("g" + std::to_string(n));
  }
  const auto& user = UserInfo::myUserData();
  const int sex = user ? user->sex : 0;
  // Values 0 and 1 show the b names and any other value the g names; a missing user record counts
  // as 0.
  CurrentList = sex == 1 || sex == 0 ? &BoyList : &GirlList;
  if (ViewCom::UI_Image* ui = view->UI_Image) {
    if (ui->Back) ui->Back->onClick().add(gui::EventHandler::bind(this, &ImageView::OnBackClick));
    if (ui->Roles) {
      ui->Roles->setVirtualAndLoop();
      core::WeakRef<ImageView> self(this);
      ui->Roles->itemRenderer = [self](int index, gui::UIObject& item) {
        if (ImageView* v = self.get()) v->RenderRole(index, item);
      };
      ui->Roles->onClickItem().add(gui::EventHandler::bind(this, &ImageView::OnClickRole));
      // The count comes last, when the renderer and click handler are already in place for the
      // items it brings up.
      ui->Roles->setNumItems(static_cast<int>(CurrentList->size()));
    }
  }
  // The present portrait; a stored name that is no figure's never reaches a path.
  Vesk::API::UserDataVo none;
  // This blank record is used only when there is no user; FigureName then chooses from the same
  // sex value as the strip.
  none.sex = sex;
  LoadAvatarFromBundle(MineTexts::FigureName(user ? *user : none));
  KeyBoardBackMgr::Instance().RegisKeyBoard(core::Handler<>::bind(this, &ImageView::OnBackKeyBorad));
}

void ImageView::destroy() {
  // Names the same object and method as the registration in the constructor, so that it refers to
  // that handler.
  KeyBoardBackMgr::Instance().UnRegisKeyBoard(core::Handler<>::bind(this, &ImageView::OnBackKeyBorad));
}

void ImageView::onChange(gui::EventContext&) {
  if (ViewCom::UI_Image* ui = m_view->UI_Image; ui && ui->Roles) ui->Roles->setNumItems(0);
}

void ImageView::RenderRole(int index, gui::UIObject& item) {
  if (!CurrentList || index < 0 || index >= static_cast<int>(CurrentList->size())) return;
  item.setPivot(0.5f, 0.5f, false);   // the strip scales and turns items about their centre
  if (auto* row = dynamic_cast<ViewCom::UI_RigisterRoleItem*>(&item); row && row->Loader)
    row->Loader->setUrl(core::format("{0}icon/avatar/{1}.png", AppConfig::ASSET_ROOT_PATH(),
                                     (*CurrentList)[static_cast<std::size_t>(index)]));
  // The item carries its index because the strip reuses items; OnClickRole reads it back to find
  // the name.
  item.setData(index);
}

void ImageView::OnClickRole(gui::EventContext& context) {
  // The pointer form of any_cast gives null on a type mismatch instead of throwing, so a click
  // that carries no list item is ignored. The stored type must be exactly gui::UIObject*.
  auto* const* row = std::any_cast<gui::UIObject*>(&context.data);
  if (!row || !*row || !CurrentList) return;
  const int* index = std::any_cast<int>(&(*row)->data());
  if (!index || *index < 0 || *index >= static_cast<int>(CurrentList->size())) return;
  // The choice counts from the tap, not from the figure's arrival, so it is uploaded on leaving
  // even if the package is still loading.
  currentHead = (*CurrentList)[static_cast<std::size_t>(*index)];
  LoadAvatarFromBundle(currentHead);   // destroys the shown figure first
}

void ImageView::LoadAvatarFromBundle(const std::string& bundleName) {
  // The loader's callback can arrive after the view has gone, so it reaches the view through a
  // weak reference.
  core::WeakRef<ImageView> self(this);
  m_figures.Load(bundleName, [self](engine::SceneObject* figure) {
    if (ImageView* v = self.get()) v->OnFigure(figure);
  });
}

void ImageView::OnFigure(engine::SceneObject* figure) {
  // A package that did not arrive leaves the stage empty; the chooser says nothing.
  if (!figure) return;
  ViewCom::UI_Image* ui = m_view->UI_Image;
  if (ui && ui->RoleGroup && ui->RoleGroup->SelectRole) ui->RoleGroup->SelectRole->setNativeObject(figure);
}

void ImageView::UnLoadAvatar(bool clearDependencies) { m_figures.Unload(clearDependencies); }

void ImageView::OnBackKeyBorad() {
  // Back and the back key in one frame leave once: the window goes at the frame's end.
  if (m_left) return;
  m_left = true;
  // An empty name means no figure was tapped, and the stored portrait stays as it is without a
  // request.
  if (!currentHead.empty()) UploadAvatar(currentHead);
  // Also makes a load still on its way stale, so no figure appears after the chooser has been
  // left.
  UnLoadAvatar(true);
  ModulesManager::instence().open<MapUI>();
  ModulesManager::instence().close<ImageUI>(true);
}

// The window is closing when this runs, so the handlers capture the name by value and never touch
// the view.
void ImageView::UploadAvatar(const std::string& head) {
  auto request = std::make_shared<UpdateUserAvatarRequest>(head);
  request->OnConnectSuccessed.add(
      core::Handler<const UpdateUserAvatarResponse&>([head](const UpdateUserAvatarResponse& reply) {
        // The connection succeeded but the server may still have refused; head_md5 then keeps its
        // old value and a toast shows the code.
        if (!reply.isSuccessed()) {
          TovikString::showAsToast(core::format("形象更新失败 {0}", reply.code));
          core::Log::error(core::format("[ConnectFailed] UpdateUserAvatar, code {0}", reply.code));
          return;
        }
        // The user record is looked up again when the reply arrives, since it may no longer exist
        // by then.
        if (auto& user = UserInfo::myUserData()) user->head_md5 = head;
      }));
  request->OnConnectFailed.add(core::Handler<int, const std::string&>([](int code, const std::string& msg) {
    TovikString::showAsToast(NetDefine::FailureText(code, "形象更新失败 {0}"));
    core::Log::error(core::format("[ConnectFailed] UpdateUserAvatar, code {0} msg {1}", code, msg));
  }));
  request->Connect();
}
