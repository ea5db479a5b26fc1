/*
 * Joins the hub's widgets to the commands and screens behind them. Building a view binds the
 * clicks and starts InitApp, which ends in MapCmd's login check; update then copies the grade, the
 * user record and the message count into the widgets. Learning and voice replay share
 * intoLandscape, which loads the map, turns the screen and only then lets the windows change. The
 * selected grade is not kept here but read through MapCmd whenever it is needed.
 */
#include "world/map/MapView.h"

#include <string>

#include "content/KnowledgeLibrary.h"
#include "framework/device/ScreenService.h"
#include "framework/module/ModulesManager.h"
#include "framework/tasks/SimpleTask.h"
#include "framework/ui/LoadingManager.h"
#include "hud/message/MessageCmd.h"
#include "hud/message/MessageUI.h"
#include "hud/mine/MineUI.h"
#include "hud/popups/AlertView.h"
#include "hud/portrait/ImageUI.h"
#include "hud/rank/RankUI.h"
#include "hud/shop/ShoppingCourseUI.h"
#include "missions/GradePopup.h"
#include "missions/MapVoiceReplayUI.h"
#include "missions/StartMapLearnUI.h"
#include "server/api/UserInfo.h"
#include "server/scan/ScanCodeCmd.h"
#include "server/scan/ScanCodeUI.h"
#include "server/version/UpdateResMgr.h"
#include "world/SceneMgr.h"
#include "world/map/MapCmd.h"
#include "world/map/MapUI.h"

namespace {

/// Binds a click of `button` (when the package has it) to a member of the view.
void onClick(gui::UIObject* button, MapView* view, void (MapView::*handler)(gui::EventContext&)) {
  if (button) button->onClick().add(gui::EventHandler::bind(view, handler));
}

}  // namespace

MapView::MapView(MapUI* view) : m_view(view) {
  if (ViewCom::UI_Map* ui = view->UI_Map) {
    onClick(ui->StartBtn, this, &MapView::onStartBtn);
    onClick(ui->ReplayBtn, this, &MapView::onReplayBtn);
    onClick(ui->ScanBtn, this, &MapView::onScanBtn);
    onClick(ui->Gradebtn, this, &MapView::onGradebtn);
    onClick(ui->Stroes, this, &MapView::onStroes);
    onClick(ui->Tops, this, &MapView::onTops);
    onClick(ui->Message, this, &MapView::onMessage);
    onClick(ui->Mine, this, &MapView::onMine);
    onClick(ui->Image, this, &MapView::onImage);
    if (ui->Stroes && ui->Stroes->c1) ui->Stroes->c1->setSelectedIndex(0);
  }
  Tools::SimpleTask task(InitApp());
}

engine::Routine MapView::InitApp() {
  auto check = UpdateResMgr::Instance().Check();
  // The window that started this is still being built: whatever the login
  // check opens must come after it, so it waits at least for the next frame.
  co_await engine::nextFrame();
  co_await check;   // its result does not matter: the hub goes on either way
  MapCmd::inst().CheckToken();
}

void MapView::update() {
  ViewCom::UI_Map* ui = m_view->UI_Map;
  if (!ui) return;
  if (ui->Gradebtn) ui->Gradebtn->setTitle(KnowledgeLibrary::gradeData().GetTitleById(MapCmd::inst().GetGradeID()));
  // Until a record is loaded, both texts keep what they last showed.
  if (const auto& user = UserInfo::myUserData()) {
    if (ui->DiamondTxt) ui->DiamondTxt->setText(std::to_string(user->diamond));
    if (ui->CoinTxt) ui->CoinTxt->setText(std::to_string(user->gold));
  }
  if (ViewCom::UI_AnNiuXiaoXi* message = ui->Message) {
    const std::size_t unread = MessageCmd::inst().GetNewMsg().size();
    // Three unread messages select page 1 and show "3"; none selects page 0 and shows "0".
    if (message->XiaoXiTiShi) message->XiaoXiTiShi->setSelectedIndex(unread > 0 ? 1 : 0);
    if (message->Num) message->Num->setText(std::to_string(unread));
  }
}

void MapView::StartLearn() {
  // The lambda captures nothing, as intoLandscape takes a plain function pointer. Keep it free of
  // the view: the window owns the view, and closing that window is the first thing done here.
  intoLandscape([] {
    ModulesManager::instence().close<MapUI>(true);
    ModulesManager::instence().open<StartMapLearnUI>();
    SceneMgr::Instance().SwitchScene(SceneName::Course, LoadingPanelShowMode::None);
  });
}

void MapView::VoiceReplay() {
  // The same path as StartLearn, but without a scene switch.
  intoLandscape([] {
    ModulesManager::instence().close<MapUI>(true);
    ModulesManager::instence().open<MapVoiceReplayUI>();
  });
}

void MapView::intoLandscape(void (*whenTurned)()) {
  // The load callback hides this panel before anything else, ahead of both early returns, so
  // neither a failed load nor a closed hub leaves it standing.
  LoadingManager::Instance().show(Eloading::NeverEndLoading);
  // Two waits follow, the load and the screen turn, and the hub can close during either one. A
  // weak reference tested after each wait keeps a closed hub from opening the next screen.
  core::WeakRef<MapView> self(this);
  KnowledgeLibrary::InitCard(MapCmd::inst().GetGradeID(), [self, whenTurned](bool loaded) {
    LoadingManager::Instance().hide();
    if (!loaded) {
      AlertView::Show("网络无法访问，请检查网络连接");
      return;
    }
    // The hub may have been closed while the map loaded (a failed login
    // closes every module): then nothing leads on from it.
    if (!self) return;
    ScreenService::Instance().SetScreenOrientation(engine::ScreenOrientation::LandscapeLeft, [self, whenTurned] {
      if (self) whenTurned();
    });
  });
}

void MapView::onStartBtn(gui::EventContext&) { StartLearn(); }

void MapView::onReplayBtn(gui::EventContext&) { VoiceReplay(); }

void MapView::onScanBtn(gui::EventContext&) {
  // The type is set before the scan screen opens, so it is already in place while that screen is
  // being built.
  ScanCodeCmd::inst().SetType(1);
  ModulesManager::instence().open<ScanCodeUI>();
}

void MapView::onGradebtn(gui::EventContext&) {
  // The callback reaches the model through MapCmd and holds no view, so it does not depend on this
  // hub still being open when a grade is picked. Storing the id redraws nothing, hence the
  // refresh, after which update reads the new id for the title.
  GradePopup::Show(MapCmd::inst().GetGradeID(), [](int id) {
    MapCmd& cmd = MapCmd::inst();
    cmd.Model()->SelectGradeID(id);
    cmd.refresh();
  });
}

void MapView::onStroes(gui::EventContext&) { ModulesManager::instence().open<ShoppingCourseUI>(); }

void MapView::onTops(gui::EventContext&) { ModulesManager::instence().open<RankUI>(); }

void MapView::onMessage(gui::EventContext&) { ModulesManager::instence().open<MessageUI>(); }

void MapView::onMine(gui::EventContext&) { ModulesManager::instence().open<MineUI>(); }

void MapView::onImage(gui::EventContext&) { ModulesManager::instence().open<ImageUI>(); }
