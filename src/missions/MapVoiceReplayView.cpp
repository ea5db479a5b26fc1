/*
 * Shows the grade's cards from the progress records: a card's open state, stars and highlight all
 * derive from them, so a redraw before the reply shows every card locked. The constructor requests
 * the records, the reply stores them in the model and asks for a redraw, and update rebuilds the
 * card list that the shared layout reads through the hooks. A tap stores the card's position,
 * opens the replay window and rebuilds, which moves the highlight. The close button, the back key
 * and the alert of a failed request all leave through Back.
 */
#include "missions/MapVoiceReplayView.h"

#include <algorithm>
#include <any>
#include <memory>
#include <string>

#include "content/ConstInfo.h"
#include "content/KnowledgeLibrary.h"
#include "content/icons/LoadTexture2LoaderTask.h"
#include "exercises/VoiceReplayCmd.h"
#include "exercises/VoiceReplayUI.h"
#include "framework/device/KeyBoardBackMgr.h"
#include "framework/device/ScreenService.h"
#include "framework/module/ModulesManager.h"
#include "framework/ui/UIPoolService.h"
#include "hud/popups/AlertView.h"
#include "missions/MapVoiceReplayUI.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "server/api/AppConfig.h"
#include "server/api/NetDefine.h"
#include "server/api/catalogue/GetCourseProgressRequest.h"
#include "server/api/catalogue/UpdateCourseProgressRequest.h"
#include "world/map/MapCmd.h"
#include "world/map/MapUI.h"

using namespace Vesk::API;

namespace {

constexpr const char* kLockedAlert = "卡片还未解锁";
constexpr const char* kNothingToReplay = "该关卡没有数据";

// A missing window and a missing package both give null, so callers have one pointer to test.
ViewCom::UI_StartMapLearn* contentOf(MapVoiceReplayUI* window) { return window ? window->UI_StartMapLearn : nullptr; }

}  // namespace

// ---- creation and destruction ---------------------------------------------------

MapVoiceReplayView::MapVoiceReplayView(MapVoiceReplayUI* view) : m_view(view) {
  // The layout numbers must be set before any scroll event or redraw places buttons by them.
  InitLayout();
  if (ViewCom::UI_StartMapLearn* ui = contentOf(m_view)) {
    if (ui->Close) ui->Close->onClick().add(gui::EventHandler::bind(this, &MapVoiceReplayView::onCloseClick));
    if (ui->GameMap) {
      // The map component can still fire scroll events when the view is gone, so the handlers hold
      // it weakly.
      core::WeakRef<MapVoiceReplayView> self(this);
      auto relayout = [self](gui::EventContext&) {
        if (MapVoiceReplayView* live = self.get()) live->CaculateShowItem();
      };
      ui->GameMap->onScroll().add(gui::EventHandler(relayout));
      ui->GameMap->onScrollEnd().add(gui::EventHandler(relayout));
    }
  }
  // The records of the last visit (perhaps of another grade) would mark and
  // scroll the first build before this grade's progress arrives.
  model()->courseProgressVos.clear();
  UpdateCourseData();
  KeyBoardBackMgr::Instance().RegisKeyBoard(core::Handler<>::bind(this, &MapVoiceReplayView::OnBackKeyBorad));
}

void MapVoiceReplayView::destroy() {
  RecycleTiles();
  // The handler is built from the same object and method as in the constructor, so that it names
  // the registration to take off.
  KeyBoardBackMgr::Instance().UnRegisKeyBoard(core::Handler<>::bind(this, &MapVoiceReplayView::OnBackKeyBorad));
  LoadTexture2LoaderTask::ClearTask();
}

void MapVoiceReplayView::update() {
  InitSortCards();
  if (ViewCom::UI_StartMapLearn* ui = contentOf(m_view); ui && ui->GradeContext)
    ui->GradeContext->setText(ConstInfo::GetGrade(MapCmd::inst().GetGradeID()));
}

// ---- progress -----------------------------------------------------------------

void MapVoiceReplayView::UpdateCourseData() {
  // The map only shows what was played: no loading panel holds the child.
  const int grade = MapCmd::inst().GetGradeID();
  core::Log::info(core::format("GetCourseProgressRequest  {0}", grade));
  auto request = std::make_shared<GetCourseProgressRequest>(grade);
  // The reply can come after the window was closed; the weak reference then turns it into a no-op.
  core::WeakRef<MapVoiceReplayView> self(this);
  request->OnConnectSuccessed.add(core::Handler<const GetCourseProgressResponse&>(
      [self, grade](const GetCourseProgressResponse& reply) {
        // The connection worked but the server refused. The records stay empty, so the cards stay
        // locked, and unlike a failed connection this does not lead back to the hub.
        if (!reply.isSuccessed()) {
          AlertView::Show(core::format("获取课程进度失败 {0}", reply.code));
          core::Log::error(core::format("[ConnectSuccessed] GetCourseProgress Unknown Error, Code {0}", reply.code));
          return;
        }
        MapVoiceReplayView* view = self.get();
        if (!view) return;
        MapVoiceReplayModel* m = view->model();
        m->courseProgressVos = reply.data;
        // A grade never played has no records. Card 1 is unlocked on the server first, and the
        // redraw waits for the second progress request that follows.
        if (m->courseProgressVos.empty()) {
          view->UnlockFirstCard(grade);
          return;
        }
        view->refresh();
      }));
  request->OnConnectFailed.add(core::Handler<int, const std::string&>([self](int code, const std::string& msg) {
    // Without its progress the map shows nothing to replay: closing the
    // alert takes the child back to the hub.
    AlertView::Show(NetDefine::FailureText(code, "获取学习进度失败 {0}"), [self](int) {
      if (MapVoiceReplayView* live = self.get()) live->Back();
    });
    core::Log::error(core::format("[ConnectFailed] GetCourseProgress code {0} msg {1}", code, msg));
  }));
  request->Connect();
}

void MapVoiceReplayView::UnlockFirstCard(int grade) {
  // The second argument is a card number, and cards count from 1, so this is the first card of the
  // map.
  auto unlock = std::make_shared<UpdateCourseProgressRequest>(grade, 1);
  core::WeakRef<MapVoiceReplayView> self(this);
  unlock->OnConnectSuccessed.add(core::Handler<const UpdateCourseScoreResponse&>(
      [self, grade](const UpdateCourseScoreResponse& answer) {
        if (!answer.isSuccessed()) {
          AlertView::Show(core::format("更新课程进度失败 {0}", answer.code));
          core::Log::error(core::format("[ConnectSuccessed] UpdateCourseProgress Unknown Error, Code {0}", answer.code));
          return;
        }
        // The new record is not added locally: the progress is requested again, and that reply
        // fills the model and redraws.
        if (MapVoiceReplayView* live = self.get()) live->UpdateCourseData();
        core::Log::info(core::format("Unlock grade: {0},card: {1}", grade, 1));
      }));
  unlock->OnConnectFailed.add(core::Handler<int, const std::string&>([](int code, const std::string& msg) {
    AlertView::Show(NetDefine::FailureText(code, "更新学习进度失败 {0}"));
    core::Log::error(core::format("[ConnectFailed] UpdateCourseProgress code {0} msg {1}", code, msg));
  }));
  unlock->Connect();
}

// ---- rebuild ------------------------------------------------------------------

void MapVoiceReplayView::InitSortCards() {
  // Rebuilds the card list from the records and scrolls to the card last opened. Two numberings
  // meet here: the stored position counts from 0, a card's index from 1. With 4 stored, the card
  // at position 4, whose index is 5, gets the mark, provided it has a record; otherwise no card is
  // marked and the map does not scroll.
  MapVoiceReplayModel* m = model();
  const std::vector<CourseProgressVo>& records = m->courseProgressVos;
  const int lastCardIndex = m->LastCardIndex();
  m->Cards.clear();
  const std::vector<MapNode*> nodes = KnowledgeLibrary::MapNodeArr();
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    // This is the library's own node, not a copy, so the state, score and index written below are
    // seen by whoever else reads the card.
    MapNode& card = *nodes[i];
    // Matched by the number the previous rebuild gave the card (the map data
    // numbers its cards the same way).
    auto record = std::find_if(records.begin(), records.end(),
                               [&](const CourseProgressVo& r) { return r.card == card.index; });
    if (record != records.end()) {
      card.state = MapNodeState::Unlocked;
      card.score = record->total_star;
      card.LastCard = static_cast<int>(i) == lastCardIndex;
    } else {
      card.state = MapNodeState::Locked;
      card.LastCard = false;
    }
    card.index = static_cast<int>(i) + 1;
    m->Cards.push_back(KnowledgeLibrary::CardRef(card));
  }

  // The width comes first, because the scroll to a card divides by a number derived from it.
  LayoutMapWidth();
  CaculateShowItem();

  for (const ContentRef<MapNode>& ref : m->Cards)
    if (auto card = ref.lock(); card && card->LastCard) {
      // No animation, as the map should open already standing on the card. Only one position can
      // match the stored one, so the search ends here.
      MapMoveToTarget(ref, false, 0);
      break;
    }
}

// ---- the shared layout's hooks ---------------------------------------------------

ViewCom::UI_GameMap* MapVoiceReplayView::LayoutMap() const {
  ViewCom::UI_StartMapLearn* ui = contentOf(m_view);
  return ui ? ui->GameMap : nullptr;
}

// A reference to the model's own list, which InitSortCards clears and refills; do not keep it
// across a rebuild.
const std::vector<ContentRef<MapNode>>& MapVoiceReplayView::LayoutCards() { return model()->Cards; }

void MapVoiceReplayView::HookButton(ViewCom::UI_gkbtn& button) {
  button.onClick().add(gui::EventHandler::bind(this, &MapVoiceReplayView::ItemClick));
}

void MapVoiceReplayView::MarkButton(ViewCom::UI_gkbtn& button, const MapNode& card) {
  // Every open card shows its stars, store and turntable too: here they are
  // only places already passed.
  if (card.state == MapNodeState::Locked)
    MarkFace(button, card.type, 0, 0);
  else if (card.state == MapNodeState::Unlocked)
    MarkFace(button, card.type, ConstInfo::GetStarOfStore(model()->CardScore(card.index)) + 1, card.LastCard ? 1 : 0);
}

std::string MapVoiceReplayView::WordIcon(const MapNode& card, PartOfSpeechType pos) const {
  switch (pos) {
    case PartOfSpeechType::n:
    case PartOfSpeechType::v:
    case PartOfSpeechType::adj:
    case PartOfSpeechType::ad:
      // The icon is a path below the asset root. An empty one gets the placeholder, since the root
      // alone would name no picture.
      return card.icon.empty() ? std::string(kNoWordPicture) : AppConfig::ASSET_ROOT_PATH() + card.icon;
    default: return kNoWordPicture;
  }
}

// ---- the tap --------------------------------------------------------------------

void MapVoiceReplayView::ItemClick(gui::EventContext& context) {
  if (!context.sender) return;
  // The button's data carries the card's list position. The pointer form of any_cast gives null
  // for data of another type instead of throwing, and the range check covers a button built for an
  // earlier, longer list.
  const int* position = std::any_cast<int>(&context.sender->data());
  MapVoiceReplayModel* m = model();
  if (!position || *position < 0 || *position >= static_cast<int>(m->Cards.size())) return;
  const int i = *position;
  // A copy, because InitSortCards below clears the list this entry sits in while the card is still
  // needed.
  ContentRef<MapNode> card = m->Cards[i];
  auto node = card.lock();
  if (!node) return;
  if (node->state != MapNodeState::Unlocked) {
    AlertView::Show(kLockedAlert);
    return;
  }
  // These cards are open on the map but have no recording to play, so the tap is only logged and
  // the remembered position stays as it was.
  if (node->type == MapNodeType::Store || node->type == MapNodeType::Turntable) {
    core::Log::error(kNothingToReplay);
    return;
  }
  CurrentCard = card;
  // Stored before the rebuild at the end, which reads it back to decide which card is marked.
  m->LastCardIndex(i);
  MapMoveToTarget(card, true, 0);
  ModulesManager::instence().open<VoiceReplayUI>();
  VoiceReplayCmd::inst().SetData(card);
  InitSortCards();
}

// ---- back to the hub ------------------------------------------------------------

void MapVoiceReplayView::onCloseClick(gui::EventContext&) { Back(); }

void MapVoiceReplayView::OnBackKeyBorad() { Back(); }

void MapVoiceReplayView::Back() {
  // The switch runs once the screen is portrait. It captures nothing of the view, because closing
  // the window destroys the view while the callback is still running.
  ScreenService::Instance().SetScreenOrientation(engine::ScreenOrientation::Portrait, [] {
    ModulesManager& modules = ModulesManager::instence();
    // The hub opens before the map closes, and the pool is cleared last, after the map's destroy
    // has returned its tiles to it.
    modules.open<MapUI>();
    modules.close<MapVoiceReplayUI>(true);
    UIPoolService::Instance().Clear();
  });
}
