/*
 * Shows the current grade's cards with the child's progress on them and keeps that picture in step
 * with the server. UpdateCourseData stores the received records in the model, then plays the
 * unlock animation, runs update and offers the guide; a grade whose card 1 has no record gets it
 * unlocked first and the request is repeated. The rebuild under update writes states into the
 * shared MapNode objects, and the layout base reads them back through the overridden hooks. Server
 * replies can arrive after the window is gone, so their handlers hold the view weakly.
 */
#include "missions/StartMapLearnView.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <memory>
#include <string>

#include "content/ConstInfo.h"
#include "content/KnowledgeLibrary.h"
#include "content/MapNodeContent.h"
#include "content/icons/LoadTexture2LoaderTask.h"
#include "framework/device/KeyBoardBackMgr.h"
#include "framework/device/ScreenService.h"
#include "framework/module/ModulesManager.h"
#include "framework/ui/LoadingManager.h"
#include "framework/ui/UIPoolService.h"
#include "hud/popups/AlertView.h"
#include "missions/StartMapLearnCmd.h"
#include "missions/StartMapLearnUI.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/Resources.h"
#include "platform/gui/Controller.h"
#include "platform/gui/UILoader.h"
#include "platform/gui/UIRoot.h"
#include "server/api/AppConfig.h"
#include "server/api/NetDefine.h"
#include "server/api/catalogue/GetCourseProgressRequest.h"
#include "server/api/catalogue/UpdateCourseProgressRequest.h"
#include "world/compass/CompassCmd.h"
#include "world/map/MapCmd.h"
#include "world/map/MapUI.h"

using namespace Vesk::API;

namespace {

ViewCom::UI_StartMapLearn* contentOf(StartMapLearnUI* window) { return window ? window->UI_StartMapLearn : nullptr; }

void setText(gui::UIText* field, const std::string& text) {
  if (field) field->setText(text);
}

}  // namespace

// ---- creation and destruction ---------------------------------------------------

StartMapLearnView::StartMapLearnView(StartMapLearnUI* view) : m_view(view) {
  InitLayout();

  if (ViewCom::UI_StartMapLearn* ui = contentOf(m_view)) {
    if (ui->Close) ui->Close->onClick().add(gui::EventHandler::bind(this, &StartMapLearnView::onCloseClick));
    if (ui->GameMap) {
      core::WeakRef<StartMapLearnView> self(this);
      auto relayout = [self](gui::EventContext&) {
        if (StartMapLearnView* live = self.get()) live->CaculateShowItem();
      };
      // Both events run the same pass, so the part in view is worked out during the movement and
      // once more at the resting position.
      ui->GameMap->onScroll().add(gui::EventHandler(relayout));
      ui->GameMap->onScrollEnd().add(gui::EventHandler(relayout));
    }
    if (ui->GiftTipsBtn)
      ui->GiftTipsBtn->onClick().add(gui::EventHandler::bind(this, &StartMapLearnView::onGiftTipsBtnClick));
    if (ui->t2) ui->t2->play(nullptr, -1);
  }
  UpdateCourseData();
  KeyBoardBackMgr::Instance().RegisKeyBoard(core::Handler<>::bind(this, &StartMapLearnView::OnBackKeyBorad));
}

// Releases nothing by itself: the pooled tiles, the back key handler and the queued loads are
// given up in destroy, which has to run before the view goes.
StartMapLearnView::~StartMapLearnView() = default;

void StartMapLearnView::destroy() {
  RecycleTiles();
  // Bound to the same object and method as in the constructor, so that it names the handler
  // registered there; left registered, the back key would call a view that no longer exists.
  KeyBoardBackMgr::Instance().UnRegisKeyBoard(core::Handler<>::bind(this, &StartMapLearnView::OnBackKeyBorad));
  LoadTexture2LoaderTask::ClearTask();
}

// Works from the records already in the model and sends no request; fresh server progress needs
// UpdateCourseData, which ends up here.
void StartMapLearnView::update() {
  PlayGiftTips();
  InitSortCards();
  if (ViewCom::UI_StartMapLearn* ui = contentOf(m_view))
    setText(ui->GradeContext, ConstInfo::GetGrade(MapCmd::inst().GetGradeID()));
}

// ---- progress -----------------------------------------------------------------

void StartMapLearnView::UpdateCourseData() {
  // The panel has no end of its own, so both reply handlers hide it as their first step, before
  // any early return and even when the view is gone.
  LoadingManager::Instance().show(Eloading::NeverEndLoading);
  // Read once and captured, so the unlock of card 1 goes to the grade that was asked about even if
  // the current grade changes meanwhile.
  const int grade = MapCmd::inst().GetGradeID();
  core::Log::info(core::format("GetCourseProgressRequest  {0}", grade));
  auto request = std::make_shared<GetCourseProgressRequest>(grade);
  core::WeakRef<StartMapLearnView> self(this);
  request->OnConnectSuccessed.add(core::Handler<const GetCourseProgressResponse&>(
      [self, grade](const GetCourseProgressResponse& reply) {
        LoadingManager::Instance().hide();
        // A completed connection can still carry a refusal. The model then keeps its earlier
        // records and the map stays open, unlike a failed connection, whose alert leads back to
        // the hub.
        if (!reply.isSuccessed()) {
          AlertView::Show(core::format("课程进度获取失败 {0}", reply.code));
          core::Log::error(core::format("[ConnectSuccessed] GetCourseProgress Unknown Error, Code {0}", reply.code));
          return;
        }
        StartMapLearnView* view = self.get();
        if (!view) return;
        StartMapLearnModel* m = view->model();
        m->courseProgressVos.clear();
        m->courseProgressVos = reply.data;
        // Card 1 of the map as loaded now: the first rebuild may not have run
        // yet when the reply is quick, and a grade without cards has nothing
        // to unlock or to show.
        const std::vector<MapNode*> nodes = KnowledgeLibrary::MapNodeArr();
        if (nodes.empty()) return;
        // True means that card 1 has a progress record, so it is already unlocked, whatever the
        // method's name suggests.
        if (StartMapLearnCmd::inst().IsLock(KnowledgeLibrary::CardRef(*nodes.front()))) {
          view->PlayUnlockAnimation();
          view->update();
          view->GuideAniPLay();
          return;
        }
        auto unlock = std::make_shared<UpdateCourseProgressRequest>(grade, 1);
        unlock->OnConnectSuccessed.add(core::Handler<const UpdateCourseScoreResponse&>(
            [self, grade](const UpdateCourseScoreResponse& answer) {
              if (!answer.isSuccessed()) {
                AlertView::Show(core::format("课程进度更新失败 {0}", answer.code));
                core::Log::error(
                    core::format("[ConnectSuccessed] UpdateCourseProgress Unknown Error, Code {0}", answer.code));
                return;
              }
              // The record is not added locally: the whole progress is requested again, and once
              // it contains card 1 the branch above draws the map. With the window closed nothing
              // is reloaded here, and the next opening makes its own request.
              if (StartMapLearnView* live = self.get()) live->UpdateCourseData();
              core::Log::info(core::format("Unlock grade: {0},card: {1}", grade, 1));
            }));
        unlock->OnConnectFailed.add(core::Handler<int, const std::string&>([](int code, const std::string& msg) {
          AlertView::Show(NetDefine::FailureText(code, "课程进度更新失败 {0}"));
          core::Log::error(core::format("[ConnectFailed] UpdateCourseProgress Unknown Error, code {0} msg {1}", code, msg));
        }));
        unlock->Connect();
      }));
  request->OnConnectFailed.add(core::Handler<int, const std::string&>([self](int code, const std::string& msg) {
    LoadingManager::Instance().hide();
    // Without its progress the map cannot be played: closing the alert takes
    // the child back to the hub.
    AlertView::Show(NetDefine::FailureText(code, "课程进度获取失败 {0}"),
                    [self](int) {
                      if (StartMapLearnView* live = self.get()) live->Back();
                    });
    core::Log::error(core::format("[ConnectFailed] GetCourseProgress Unknown Error, code {0} msg {1}", code, msg));
  }));
  request->Connect();
}

// ---- rebuild ------------------------------------------------------------------

void StartMapLearnView::InitSortCards() {
  StartMapLearnModel* m = model();
  const std::vector<Vesk::API::CourseProgressVo>& records = m->courseProgressVos;
  const int lastCardIndex = m->LastCardIndex();
  m->Cards.clear();
  const std::vector<MapNode*> nodes = KnowledgeLibrary::MapNodeArr();
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    MapNode& card = *nodes[i];
    card.IsFirst = false;
    // Without any records the first card stands in as the last played one; otherwise only a card
    // with a record can get the mark, further down.
    card.LastCard = i == 0 && records.empty();
    // Matched by the number the previous rebuild gave the card (the map data
    // numbers its cards the same way).
    auto record = std::find_if(records.begin(), records.end(),
                               [&](const Vesk::API::CourseProgressVo& r) { return r.card == card.index; });
    if (record != records.end()) {
      // A turntable is used up when its total_star reaches TotalCount; below that it stays
      // Unlocked. Other types never become Received here.
      const bool spent = card.type == MapNodeType::Turntable && record->total_star >= CompassCmd::TotalCount;
      card.state = spent ? MapNodeState::Received : MapNodeState::Unlocked;
      card.score = record->total_star;
      // The stored value is a position from 0 while card.index counts from 1: a stored 2 marks the
      // card with index 3.
      card.LastCard = static_cast<int>(i) == lastCardIndex;
    } else {
      card.state = MapNodeState::Locked;
    }
    card.index = static_cast<int>(i) + 1;
    m->Cards.push_back(KnowledgeLibrary::CardRef(card));
  }

  // The first card in map order that is unlocked but has no score. With scores 5, 0, 0 and the
  // third card locked, it is the second; a Received turntable is passed over.
  std::shared_ptr<MapNode> first;
  for (const ContentRef<MapNode>& ref : m->Cards) {
    auto card = ref.lock();
    if (card && card->score == 0 && card->state == MapNodeState::Unlocked) {
      card->IsFirst = true;
      first = card;
      break;
    }
  }

  // The layout comes after both loops because MarkButton reads state and IsFirst from the cards.
  LayoutMapWidth();
  CaculateShowItem();

  // Emptied first, so a stored position whose card has no record leaves no card from an earlier
  // rebuild behind.
  m->LastMapNode.reset();
  for (const ContentRef<MapNode>& ref : m->Cards)
    if (auto card = ref.lock(); card && card->LastCard) {
      m->LastMapNode = ref;
      break;
    }

  // Scrolls only when the first unscored card has changed, so a rebuild with the same card leaves
  // the child's scroll position alone.
  if (first && first != CurFristmapNode.lock()) MapMoveToTarget(ContentRef<MapNode>(first), false, 0);
  CurFristmapNode = first;
}

// ---- the shared layout's hooks ---------------------------------------------------

ViewCom::UI_GameMap* StartMapLearnView::LayoutMap() const {
  ViewCom::UI_StartMapLearn* ui = contentOf(m_view);
  return ui ? ui->GameMap : nullptr;
}

// This is the model's own list, which InitSortCards clears and refills, so references to its
// elements must not be kept across a rebuild.
const std::vector<ContentRef<MapNode>>& StartMapLearnView::LayoutCards() { return model()->Cards; }

void StartMapLearnView::HookButton(ViewCom::UI_gkbtn& button) {
  button.onClick().add(gui::EventHandler::bind(this, &StartMapLearnView::ItemClick));
}

void StartMapLearnView::MarkButton(ViewCom::UI_gkbtn& button, const MapNode& card) {
  const bool open = card.state == MapNodeState::Unlocked || card.state == MapNodeState::Received;
  // The added 1 keeps 0 free for cards that are not open: a star result of 0 gives 1, and 2 gives
  // 3.
  const int stars = open ? ConstInfo::GetStarOfStore(StartMapLearnCmd::inst().GetCardScore(card.index)) + 1 : 0;
  const int highlight = open && card.IsFirst ? 1 : 0;
  switch (card.type) {
    case MapNodeType::Turntable:
      // The highlight follows the turntable's own count instead of IsFirst, so several turntables
      // can be highlighted at once.
      MarkFace(button, card.type, 1,
               card.score < CompassCmd::TotalCount && card.state == MapNodeState::Unlocked ? 1 : 0);
      break;
    case MapNodeType::Store: MarkFace(button, card.type, 1, -1); break;
    default: MarkFace(button, card.type, stars, highlight); break;
  }
}

// ---- kept for the map's own tools (nothing calls it) -----------------------------

void StartMapLearnView::CreateMapBG() {
  ViewCom::UI_StartMapLearn* ui = contentOf(m_view);
  const MapProfile* profile = KnowledgeLibrary::MapData();
  if (!ui || !ui->GameMap || !ui->GameMap->BackGround || !profile) return;
  gui::UIComponent& background = *ui->GameMap->BackGround;
  for (std::size_t t = 0; t < profile->backgrounds.size(); ++t) {
    ViewCom::UI_BackgroundItem* tile = UIPoolService::Instance().Fetch<ViewCom::UI_BackgroundItem>();
    if (!tile) return;
    // Tiles stand side by side from MapOffsetX: with a CurrentWidth of 1000 and an offset of 50,
    // the third tile (t = 2) lies at 2050.
    tile->setXY(static_cast<float>(t) * CurrentWidth + MapOffsetX, tile->y());
    if (tile->Loader) {
      if (auto picture = engine::Resources::loadTexture(core::format("Imgs/{0}", profile->backgrounds[t])))
        tile->Loader->setTexture(gui::Texture::of(picture));
    }
    tile->setSize(tile->width(), background.height());
    background.addChild(*tile);
  }
}

// ---- back to the hub ------------------------------------------------------------

void StartMapLearnView::onBackClick(gui::EventContext&) { Back(); }

void StartMapLearnView::onCloseClick(gui::EventContext&) { Back(); }

void StartMapLearnView::OnBackKeyBorad() { Back(); }

void StartMapLearnView::Back() {
  // A card that is starting closes the map itself; leaving now would leave
  // its timer to open the HUD over the hub.
  if (StartMapLearnCmd::inst().IsStartingCard()) return;
  // The windows change inside the orientation callback. It captures nothing, because closing the
  // map destroys this view while the callback still has steps to run.
  ScreenService::Instance().SetScreenOrientation(engine::ScreenOrientation::Portrait, [] {
    ModulesManager& modules = ModulesManager::instence();
    modules.open<MapUI>();
    modules.close<StartMapLearnUI>(true);
    // Must follow the close: destroying the view returns its tiles to the pool, and clearing
    // earlier would leave them there.
    UIPoolService::Instance().Clear();
    LoadTexture2LoaderTask::UnloadAll();
  });
}
