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

// A word card without a picture of its own shows the package's placeholder.
constexpr const char* kNoWordPicture = "ui://xgmqmycdukwe2cl";

ViewCom::UI_StartMapLearn* contentOf(StartMapLearnUI* window) { return window ? window->UI_StartMapLearn : nullptr; }

void select(gui::Controller* controller, int index) {
  if (controller) controller->setSelectedIndex(index);
}

void setText(gui::UIText* field, const std::string& text) {
  if (field) field->setText(text);
}

/// The state marks every face carries: c1 (0 locked, 1 + stars) and gm (the highlight).
template <class Face>
void mark(Face* face, int state, int highlight) {
  if (!face) return;
  select(face->c1, state);
  if (highlight >= 0) select(face->gm, highlight);
}

std::string pointText(float x, float y) { return core::format("({0}, {1})", x, y); }

bool showsUrl(const gui::UIObject& object, const std::string& url) {
  const auto* shown = std::any_cast<std::string>(&object.data());
  return shown && *shown == url;
}

}  // namespace

// ---- creation and destruction ---------------------------------------------------

StartMapLearnView::StartMapLearnView(StartMapLearnUI* view) : m_view(view) {
  ReferWidth *= ReferCoeff;
  ReferHeight *= ReferCoeff;
  CurrentScale = gui::UIRoot::inst().height() / ReferHeight;
  CurrentHeight = ReferHeight * CurrentScale;
  CurrentWidth = std::floor(CurrentScale * ReferWidth);

  if (ViewCom::UI_StartMapLearn* ui = contentOf(m_view)) {
    if (ui->Close) ui->Close->onClick().add(gui::EventHandler::bind(this, &StartMapLearnView::onCloseClick));
    if (ui->GameMap) {
      core::WeakRef<StartMapLearnView> self(this);
      auto relayout = [self](gui::EventContext&) {
        if (StartMapLearnView* live = self.get()) live->CaculateShowItem();
      };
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

StartMapLearnView::~StartMapLearnView() = default;

void StartMapLearnView::destroy() {
  for (ViewCom::UI_BackgroundItem* tile : uI_BackgroundItems) UIPoolService::Instance().Recycle(tile);
  uI_BackgroundItems.clear();
  KeyBoardBackMgr::Instance().UnRegisKeyBoard(core::Handler<>::bind(this, &StartMapLearnView::OnBackKeyBorad));
  LoadTexture2LoaderTask::ClearTask();
}

void StartMapLearnView::update() {
  PlayGiftTips();
  InitSortCards();
  if (ViewCom::UI_StartMapLearn* ui = contentOf(m_view))
    setText(ui->GradeContext, ConstInfo::GetGrade(MapCmd::inst().GetGradeID()));
}

// ---- progress -----------------------------------------------------------------

void StartMapLearnView::UpdateCourseData() {
  LoadingManager::Instance().show(Eloading::NeverEndLoading);
  const int grade = MapCmd::inst().GetGradeID();
  core::Log::info(core::format("GetCourseProgressRequest  {0}", grade));
  auto request = std::make_shared<GetCourseProgressRequest>(grade);
  core::WeakRef<StartMapLearnView> self(this);
  request->OnConnectSuccessed.add(core::Handler<const GetCourseProgressResponse&>(
      [self, grade](const GetCourseProgressResponse& reply) {
        LoadingManager::Instance().hide();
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
              if (StartMapLearnView* live = self.get()) live->UpdateCourseData();
              core::Log::info(core::format("Unlock grade: {0},card: {1}", grade, 1));
            }));
        unlock->OnConnectFailed.add(core::Handler<int, const std::string&>([](int code, const std::string& msg) {
          AlertView::Show(code != 0 ? core::format("课程进度更新失败 {0}", code) : std::string(NetDefine::NET_ERROR_MSG));
          core::Log::error(core::format("[ConnectFailed] UpdateCourseProgress Unknown Error, code {0} msg {1}", code, msg));
        }));
        unlock->Connect();
      }));
  request->OnConnectFailed.add(core::Handler<int, const std::string&>([self](int code, const std::string& msg) {
    LoadingManager::Instance().hide();
    // Without its progress the map cannot be played: closing the alert takes
    // the child back to the hub.
    AlertView::Show(code != 0 ? core::format("课程进度获取失败 {0}", code) : std::string(NetDefine::NET_ERROR_MSG),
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
    card.LastCard = i == 0 && records.empty();
    // Matched by the number the previous rebuild gave the card (the map data
    // numbers its cards the same way).
    auto record = std::find_if(records.begin(), records.end(),
                               [&](const Vesk::API::CourseProgressVo& r) { return r.card == card.index; });
    if (record != records.end()) {
      const bool spent = card.type == MapNodeType::Turntable && record->total_star >= CompassCmd::TotalCount;
      card.state = spent ? MapNodeState::Received : MapNodeState::Unlocked;
      card.score = record->total_star;
      card.LastCard = static_cast<int>(i) == lastCardIndex;
    } else {
      card.state = MapNodeState::Locked;
    }
    card.index = static_cast<int>(i) + 1;
    m->Cards.push_back(KnowledgeLibrary::CardRef(card));
  }

  std::shared_ptr<MapNode> first;
  for (const ContentRef<MapNode>& ref : m->Cards) {
    auto card = ref.lock();
    if (card && card->score == 0 && card->state == MapNodeState::Unlocked) {
      card->IsFirst = true;
      first = card;
      break;
    }
  }

  const MapProfile* profile = KnowledgeLibrary::MapData();
  const float mapWidth = profile ? static_cast<float>(profile->width) : 0.0f;
  AmountBG = (mapWidth * ReferCoeff + MapOffsetX) * CurrentScale;
  AmountBGDivisionScreen = AmountBG - CurrentWidth;
  ViewCom::UI_StartMapLearn* ui = contentOf(m_view);
  if (ui && ui->GameMap && ui->GameMap->BackGround)
    ui->GameMap->BackGround->setSize(AmountBG, ui->GameMap->BackGround->height());

  CaculateShowItem();

  m->LastMapNode.reset();
  for (const ContentRef<MapNode>& ref : m->Cards)
    if (auto card = ref.lock(); card && card->LastCard) {
      m->LastMapNode = ref;
      break;
    }

  if (first && first != CurFristmapNode.lock()) MapMoveToTarget(ContentRef<MapNode>(first), false, 0);
  CurFristmapNode = first;
}

// ---- what is built near the screen ----------------------------------------------

bool StartMapLearnView::IsItemShow(float x, float margin) const {
  ViewCom::UI_StartMapLearn* ui = contentOf(m_view);
  const float containerX = ui && ui->GameMap ? -ui->GameMap->scrollPosition().x : 0.0f;
  const float a = containerX + x + MapOffsetX;
  return -margin < a && a < gui::UIRoot::inst().width() + margin;
}

void StartMapLearnView::CaculateShowItem() {
  ViewCom::UI_StartMapLearn* ui = contentOf(m_view);
  if (!ui || !ui->GameMap) return;
  ViewCom::UI_GameMap* map = ui->GameMap;
  UIPoolService& pool = UIPoolService::Instance();
  const float unit = CurrentScale * ReferCoeff;
  const float left = map->scrollPosition().x - MapOffsetX;   // the map x at the screen's left edge

  // Buttons that drifted too far off screen go back to the pool.
  keys.clear();
  for (const auto& [id, button] : uI_Gkbtns) keys.push_back(id);
  for (int id : keys) {
    ViewCom::UI_gkbtn* button = uI_Gkbtns[id];
    if (button && !button->isDisposed() && IsItemShow(button->x(), SignSafetyOffsetLine)) continue;
    pool.Recycle(button);
    uI_Gkbtns.erase(id);
  }

  const std::vector<ContentRef<MapNode>>& cards = model()->Cards;
  for (std::size_t i = 0; i < cards.size(); ++i) {
    auto card = cards[i].lock();
    if (!card || card->pos.x == 0) continue;
    if (!IsItemShow(card->pos.x * unit, SignSafetyOffsetLine)) continue;
    ViewCom::UI_gkbtn* button = nullptr;
    if (auto built = uI_Gkbtns.find(card->id); built != uI_Gkbtns.end()) {
      button = built->second;
    } else {
      button = pool.Fetch<ViewCom::UI_gkbtn>();
      if (!button) continue;
      uI_Gkbtns[card->id] = button;
      if (map->GameSign) map->GameSign->addChild(*button);
    }
    button->setXY(card->pos.x * unit + MapOffsetX, card->pos.y * unit);
    button->setScale(unit, unit);
    button->setSortingOrder(static_cast<int>(button->y()));
    button->onClick().clear();
    button->onClick().add(gui::EventHandler::bind(this, &StartMapLearnView::ItemClick));
    button->setData(static_cast<int>(i));
    FillButton(*button, *card, static_cast<int>(i));
  }

  const MapProfile* profile = KnowledgeLibrary::MapData();

  // Background tiles: four from the one left of the screen's left edge.
  for (ViewCom::UI_BackgroundItem* tile : uI_BackgroundItems) pool.Recycle(tile);
  uI_BackgroundItems.clear();
  if (profile && CurrentWidth > 0) {
    const int first = std::max(static_cast<int>(std::ceil(left / CurrentWidth)) - 1, 0);
    for (int t = first; t <= first + 3; ++t) {
      if (t >= static_cast<int>(profile->backgrounds.size())) break;
      ViewCom::UI_BackgroundItem* tile = pool.Fetch<ViewCom::UI_BackgroundItem>();
      if (!tile) break;
      tile->setXY(t * CurrentWidth + MapOffsetX, tile->y());
      const std::string url = core::format("mapbg/{0}.png", profile->backgrounds[t]);
      if (tile->Loader) {
        if (!showsUrl(*tile->Loader, url)) std::make_shared<LoadTexture2LoaderTask>(tile->Loader, url)->start();
        tile->Loader->setData(url);
      }
      if (map->BackGround) {
        tile->setSize(tile->width(), map->BackGround->height());
        map->BackGround->addChild(*tile);
      }
      uI_BackgroundItems.push_back(tile);
    }
  }

  // Unit labels: one per border near the screen (at most six), and the end
  // label at the map's end, built wherever the map stands.
  for (ViewCom::UI_Unit* label : uI_Units) pool.Recycle(label);
  uI_Units.clear();
  if (!profile) return;
  const float rootWidth = gui::UIRoot::inst().width();
  auto place = [&](int page, float x, float scale) {
    ViewCom::UI_Unit* label = pool.Fetch<ViewCom::UI_Unit>();
    if (!label) return;
    label->setScale(scale, scale);
    label->setXY(x - label->width() / 2 * scale, label->y());
    select(label->c1, page);
    if (map->Units) map->Units->addChild(*label);
    uI_Units.push_back(label);
  };
  const int borders = std::min(static_cast<int>(profile->unitOffsets.size()), 6);
  for (int u = 0; u < borders; ++u) {
    const float x0 = profile->unitOffsets[u] * unit;
    if (left - UnitSafetyOffsetLine <= x0 && x0 <= left + rootWidth + UnitSafetyOffsetLine)
      place(u, MapOffsetX + x0, unit);
  }
  place(6, profile->width * ReferCoeff * CurrentScale, CurrentScale);
}

void StartMapLearnView::FillButton(ViewCom::UI_gkbtn& button, const MapNode& card, int position) {
  (void)position;
  const char* page = nullptr;
  switch (card.type) {
    case MapNodeType::Word: page = "单词"; break;
    case MapNodeType::Phrase: page = "句子"; break;
    case MapNodeType::Scene: page = "场景"; break;
    case MapNodeType::RolePlay: page = "角色扮演"; break;
    case MapNodeType::Turntable: page = "转盘"; break;
    case MapNodeType::Translation: page = "问答"; break;
    case MapNodeType::Challenge: page = "钻石屋"; break;
    case MapNodeType::Store: page = "商店"; break;
    case MapNodeType::Ability: page = "评测卡"; break;
    case MapNodeType::QA:
    case MapNodeType::None: return;   // no face of their own
  }
  if (button.c1) button.c1->setSelectedPage(page);

  if (card.type == MapNodeType::Word && button.Word) {
    ViewCom::UI_DanCibtn& face = *button.Word;
    const auto* word = dynamic_cast<const MapNodeContentWord*>(card.content.get());
    setText(face.Title, word ? word->data.en : std::string());
    setText(face.Num, "");
    if (face.CardType) {
      if (word && face.CardType->PartOfSpeechType)
        face.CardType->PartOfSpeechType->setSelectedPage(ConstInfo::WordPos(word->data.pos));
      if (face.CardType->Icon && face.CardType->Icon->Loader)
        face.CardType->Icon->Loader->setUrl(card.icon.empty() ? std::string(kNoWordPicture)
                                                              : AppConfig::ASSET_ROOT_PATH() + card.icon);
    }
  } else if (card.type == MapNodeType::Phrase && button.Sentence) {
    ViewCom::UI_sentencebtn& face = *button.Sentence;
    const auto* phrase = dynamic_cast<const MapNodeContentPhrase*>(card.content.get());
    const std::string en = phrase ? phrase->data.en : std::string();
    core::Log::info(core::format("{0}  {1}", pointText(button.x(), button.y()), en));
    if (face.Title) {
      // The field grows with its text; a pooled button may come back from a
      // longer sentence, so it starts again from its own width.
      face.Title->setSize(face.Title->initWidth(), face.Title->height());
      face.Title->setText(en);
      face.Title->setSize(face.Title->textWidth(), face.Title->height());
    }
    if (face.Loader) face.Loader->setUrl(AppConfig::ASSET_ROOT_PATH() + card.icon);
  }

  const bool open = card.state == MapNodeState::Unlocked || card.state == MapNodeState::Received;
  const int stars = open ? ConstInfo::GetStarOfStore(StartMapLearnCmd::inst().GetCardScore(card.index)) + 1 : 0;
  const int highlight = open && card.IsFirst ? 1 : 0;
  switch (card.type) {
    case MapNodeType::Turntable:
      mark(button.Challeng, 1,
           card.score < CompassCmd::TotalCount && card.state == MapNodeState::Unlocked ? 1 : 0);
      break;
    case MapNodeType::Store: mark(button.Store, 1, -1); break;
    case MapNodeType::Word: mark(button.Word, stars, highlight); break;
    case MapNodeType::Phrase: mark(button.Sentence, stars, highlight); break;
    case MapNodeType::Scene: mark(button.Scene, stars, highlight); break;
    case MapNodeType::RolePlay: mark(button.RolePlay, stars, highlight); break;
    case MapNodeType::Translation: mark(button.QAndA, stars, highlight); break;
    case MapNodeType::Challenge: mark(button.Diamond, stars, highlight); break;
    case MapNodeType::Ability: mark(button.Test, stars, highlight); break;
    default: break;
  }
}

// ---- scrolling ----------------------------------------------------------------

void StartMapLearnView::MapMoveToTarget(ContentRef<MapNode> target, bool animate, float offset) {
  auto card = target.lock();
  if (!card) return;
  MapMoveToTarget(card->pos.x, animate, offset);
}

void StartMapLearnView::MapMoveToTarget(float x, bool animate, float offset) {
  ViewCom::UI_StartMapLearn* ui = contentOf(m_view);
  if (!ui || !ui->GameMap || AmountBGDivisionScreen == 0) return;   // no map laid out yet
  const float centred = CurrentScale * x * ReferCoeff - gui::UIRoot::inst().width() * 0.5f;
  ui->GameMap->setScrollPercX((MapOffsetX + centred + offset) / AmountBGDivisionScreen, animate);
}

// ---- kept for the map's own tools (nothing calls them) ----------------------------

void StartMapLearnView::CreateMapBG() {
  ViewCom::UI_StartMapLearn* ui = contentOf(m_view);
  const MapProfile* profile = KnowledgeLibrary::MapData();
  if (!ui || !ui->GameMap || !ui->GameMap->BackGround || !profile) return;
  gui::UIComponent& background = *ui->GameMap->BackGround;
  for (std::size_t t = 0; t < profile->backgrounds.size(); ++t) {
    ViewCom::UI_BackgroundItem* tile = UIPoolService::Instance().Fetch<ViewCom::UI_BackgroundItem>();
    if (!tile) return;
    tile->setXY(static_cast<float>(t) * CurrentWidth + MapOffsetX, tile->y());
    if (tile->Loader) {
      if (auto picture = engine::Resources::loadTexture(core::format("Imgs/{0}", profile->backgrounds[t])))
        tile->Loader->setTexture(gui::Texture::of(picture));
    }
    tile->setSize(tile->width(), background.height());
    background.addChild(*tile);
  }
}

void StartMapLearnView::OnUnitTweenUpdate(ViewCom::UI_Unit* unit, float x, float y) {
  if (unit) unit->setXY(x, y);
}

void StartMapLearnView::OnUnitTweenComplete(ViewCom::UI_Unit* unit) {
  if (unit) {
    std::erase(uI_Units, unit);
    if (ViewCom::UI_StartMapLearn* ui = contentOf(m_view); ui && ui->GameMap && ui->GameMap->Units)
      ui->GameMap->Units->removeChild(*unit);
    unit->dispose();
  }
  gui::UIRoot::inst().setTouchable(true);
}

// ---- back to the hub ------------------------------------------------------------

void StartMapLearnView::onBackClick(gui::EventContext&) { Back(); }

void StartMapLearnView::onCloseClick(gui::EventContext&) { Back(); }

void StartMapLearnView::OnBackKeyBorad() { Back(); }

void StartMapLearnView::Back() {
  // A card that is starting closes the map itself; leaving now would leave
  // its timer to open the HUD over the hub.
  if (StartMapLearnCmd::inst().IsStartingCard()) return;
  ScreenService::Instance().SetScreenOrientation(engine::ScreenOrientation::Portrait, [] {
    ModulesManager& modules = ModulesManager::instence();
    modules.open<MapUI>();
    modules.close<StartMapLearnUI>(true);
    UIPoolService::Instance().Clear();
    LoadTexture2LoaderTask::UnloadAll();
  });
}
