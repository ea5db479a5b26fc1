// The course map's interactive side: the tap on a card, the unlock
// animation that starts the next card by itself, the first-run guide and
// the gift tips. The timed steps run on the main task queue (each waits for
// the one before it) and on one-shot game-time timers; every callback finds
// the view through a weak handle, so a map closed meanwhile is passed by.

#include <any>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/sound/SoundMgr.h"
#include "framework/tasks/DelayTask.h"
#include "framework/tasks/TaskCallBack.h"
#include "framework/tasks/TaskService.h"
#include "framework/timers/Timer.h"
#include "framework/ui/UIAnimationTask.h"
#include "hud/popups/AlertView.h"
#include "hud/popups/GiftPopup.h"
#include "missions/StartMapLearnCmd.h"
#include "missions/StartMapLearnUI.h"
#include "missions/StartMapLearnView.h"
#include "platform/core/Log.h"
#include "platform/engine/Settings.h"
#include "platform/gui/Controller.h"
#include "platform/gui/EventListener.h"
#include "platform/gui/Transition.h"
#include "platform/gui/UIRoot.h"
#include "server/api/UserInfo.h"
#include "ui/ViewCom/UI_xxx.h"
#include "world/guide/GuideAniMgr.h"
#include "world/guide/GuideAniTask.h"

namespace {

constexpr const char* kLockedAlert = "卡片还未解锁";
constexpr const char* kGuideKey = "Card_GuideAni";
constexpr const char* kGuided = "guided";
constexpr const char* kGuideMusic = "Effects/English_World";
constexpr float kGuideMusicVolume = 0.3f;

// The unlock animation's timing: the queue waits before the burst while the
// map settles on the next card; the burst plays at half speed.
constexpr unsigned kUnlockWaitMs = 1500;
constexpr float kUnlockMoveSeconds = 0.1f;
constexpr float kUnlockBurstSeconds = 0.3f;
constexpr unsigned kUnlockTailMs = 300;
constexpr float kBurstTimeScale = 0.5f;
constexpr int kBurstSortingOrder = 1000;
constexpr float kGiftPopupSeconds = 1.0f;

struct GuideStep {
  MapNodeType kind;
  unsigned delayMs;
  const char* title;
  const char* body;
  const char* voice;
};

// The tour, in the order the child meets the kinds of card.
const GuideStep kGuideSteps[] = {
    {MapNodeType::Word, 200, "[size=42][color=#1ba4d1]单词魔卡[/color][/size]：", "从听、说、写、翻译四个方面记忆单词。",
     "Dialogs/单词魔卡"},
    {MapNodeType::Phrase, 1000, "[size=42][color=#1ba4d1]短句魔卡[/color][/size]：",
     "把前面的单词组成句子，进行句式练习。", "Dialogs/短句魔卡"},
    {MapNodeType::Translation, 1000, "[size=42][color=#1ba4d1]翻译卡[/color][/size]：",
     "只显示前面单词、语句的中文，由你来直接翻译成英文，培养脱口而出的表达能力。", "Dialogs/翻译卡"},
    {MapNodeType::Turntable, 1000, "[size=42][color=#1ba4d1]钻石轮盘[/color][/size]：",
     "每单元都会随机出现钻石轮盘，抽中的钻石可以兑换实物奖品。", "Dialogs/钻石轮盘"},
    {MapNodeType::Scene, 1000, "[size=42][color=#1ba4d1]情景卡[/color][/size]：",
     "把前面练习的句子，组成3D对话场景，培养情景语感。", "Dialogs/情景卡"},
    {MapNodeType::RolePlay, 1000, "[size=42][color=#1ba4d1]角色扮演卡[/color][/size]：",
     "为情景卡中的每个角色对话配音，强化实践口语能力。", "Dialogs/角色扮演卡"},
    // The package's own text: this title has no closing size tag.
    {MapNodeType::Store, 1000, "[size=42][color=#1ba4d1]奖品驿站[/color]：",
     "每单元学习完成后，将进入奖品驿站，丰富的奖品激发闯关学习的热情！", "Dialogs/奖品驿站"},
};

void queue(std::shared_ptr<TaskBase> task) { TaskService::Instance().addTask(task); }

// The face a level button shows for a kind of card; null for kinds without one.
gui::Controller* highlightOf(ViewCom::UI_gkbtn& button, MapNodeType kind) {
  auto gm = [](auto* face) -> gui::Controller* { return face ? face->gm : nullptr; };
  switch (kind) {
    case MapNodeType::Word: return gm(button.Word);
    case MapNodeType::Phrase: return gm(button.Sentence);
    case MapNodeType::Translation: return gm(button.QAndA);
    case MapNodeType::Scene: return gm(button.Scene);
    case MapNodeType::Turntable: return gm(button.Challeng);
    case MapNodeType::RolePlay: return gm(button.RolePlay);
    case MapNodeType::Challenge: return gm(button.Diamond);
    case MapNodeType::Ability: return gm(button.Test);
    default: return nullptr;
  }
}

ViewCom::UI_gkbtn* builtButton(const StartMapLearnView& view, const ContentRef<MapNode>& card) {
  auto node = card.lock();
  if (!node) return nullptr;
  auto found = view.uI_Gkbtns.find(node->id);
  if (found == view.uI_Gkbtns.end() || !found->second || found->second->isDisposed()) return nullptr;
  return found->second;
}

// One run of the unlock animation, shared by its timers and queued tasks.
// The UI root takes no touches while it lives; touch comes back when the
// next card starts, or, whatever else happens (the map closed, the queue
// dropped), when the last holder lets it go. A burst never shown is
// disposed with it.
struct UnlockRun {
  core::WeakRef<StartMapLearnView> view;
  ContentRef<MapNode> next;
  core::WeakRef<gui::UIRoot> root;
  core::WeakRef<ViewCom::UI_xxx> burst;
  bool touchBack = false;

  ~UnlockRun() {
    if (ViewCom::UI_xxx* shown = burst.get(); shown && !shown->isDisposed()) shown->dispose();
    giveTouchBack();
  }
  void giveTouchBack() {
    if (touchBack) return;
    touchBack = true;
    if (gui::UIRoot* stage = root.get()) stage->setTouchable(true);
  }
};

// A tour step that takes the map's level buttons as they are when its turn
// comes: the map has scrolled to the card by then, and buttons far from the
// screen have gone back to the pool (perhaps to show another card).
class MapGuideStep : public GuideAniTask {
 public:
  MapGuideStep(core::WeakRef<StartMapLearnView> map, ContentRef<MapNode> card, std::string text, std::string voice)
      : GuideAniTask({}, std::move(card), std::move(text), std::move(voice)), m_map(map) {}

  void run() override {
    m_Views.clear();
    if (StartMapLearnView* map = m_map.get())
      for (auto& [id, button] : map->uI_Gkbtns)
        if (button) m_Views[id] = button;
    GuideAniTask::run();
  }

 private:
  core::WeakRef<StartMapLearnView> m_map;
};

}  // namespace

void StartMapLearnView::ItemClick(gui::EventContext& context) {
  StartMapLearnCmd& cmd = StartMapLearnCmd::inst();
  // A second tap while a card is starting would start a second card.
  if (cmd.IsStartingCard()) return;
  if (!context.sender) return;
  const int* position = std::any_cast<int>(&context.sender->data());
  StartMapLearnModel* m = model();
  if (!position || *position < 0 || *position >= static_cast<int>(m->Cards.size())) return;
  const int i = *position;
  ContentRef<MapNode> card = m->Cards[i];
  auto node = card.lock();
  if (!node) return;
  m->CurMapNode = card;
  // Turntables and gift stations open even while locked.
  if (node->state == MapNodeState::Locked && node->type != MapNodeType::Turntable &&
      node->type != MapNodeType::Store) {
    AlertView::Show(kLockedAlert);
    return;
  }
  m->LastCardIndex(i);
  MapMoveToTarget(card, true, 0);
  cmd.StartCardGame(card);
}

void StartMapLearnView::PlayUnlockAnimation() {
  StartMapLearnModel* m = model();
  core::Log::info(std::string("PlayUnlockAnimation ") + (m->IsPlayAni ? "True" : "False"));
  if (!m->IsPlayAni) return;
  m->IsPlayAni = false;
  ContentRef<MapNode> next = StartMapLearnCmd::inst().IsNextCourseLock(m->CurMapNode);
  if (!IsPresent(next)) {
    core::Log::info("PlayUnlockAnimation next is null");
    return;
  }

  auto run = std::make_shared<UnlockRun>();
  run->view = this;
  run->next = next;
  run->root = &gui::UIRoot::inst();
  queue(std::make_shared<DelayTask>(kUnlockWaitMs));
  gui::UIRoot::inst().setTouchable(false);

  Timer::Register(kUnlockMoveSeconds, [run] {
    if (StartMapLearnView* view = run->view.get()) view->MapMoveToTarget(run->next, false, 0);
  });
  Timer::Register(kUnlockBurstSeconds, [run] {
    StartMapLearnView* view = run->view.get();
    if (!view) return;   // the map went: the last holder gives touch back
    // Started with the next card by the last task, touch back included.
    auto startNext = std::make_shared<TaskCallBack>([run] {
      if (ViewCom::UI_xxx* shown = run->burst.get(); shown && !shown->isDisposed()) {
        shown->removeFromParent();
        shown->dispose();
      }
      if (run->view.get()) StartMapLearnCmd::inst().StartCardGame(run->next);
      run->giveTouchBack();
    });

    StartMapLearnModel* m = view->model();
    ViewCom::UI_gkbtn* current = builtButton(*view, m->CurMapNode);
    ViewCom::UI_gkbtn* nextButton = builtButton(*view, run->next);
    ViewCom::UI_StartMapLearn* ui = view->m_view ? view->m_view->UI_StartMapLearn : nullptr;
    gui::UIComponent* sign = ui && ui->GameMap ? ui->GameMap->GameSign : nullptr;
    ViewCom::UI_xxx* burst = current && nextButton && sign ? ViewCom::UI_xxx::CreateInstance() : nullptr;
    if (!burst) {
      // Nothing to burst over: the next card still starts after the wait.
      queue(std::make_shared<DelayTask>(kUnlockTailMs));
      queue(startNext);
      return;
    }
    run->burst = burst;
    burst->setXY(nextButton->x() + nextButton->width() / 2, nextButton->y() + nextButton->height() / 2);
    const float scale = 2 * view->CurrentScale * view->ReferCoeff;
    burst->setScale(scale, scale);
    for (ViewCom::UI_xx* half : {burst->a, burst->b})
      if (half && half->t0) half->t0->setTimeScale(kBurstTimeScale);

    queue(std::make_shared<TaskCallBack>([run] {
      StartMapLearnView* view = run->view.get();
      ViewCom::UI_xxx* shown = run->burst.get();
      if (!view || !shown) return;
      StartMapLearnModel* m = view->model();
      // The highlight leaves the card just played for the one unlocked.
      if (ViewCom::UI_gkbtn* current = builtButton(*view, m->CurMapNode))
        if (auto played = m->CurMapNode.lock())
          if (gui::Controller* gm = highlightOf(*current, played->type)) gm->setSelectedIndex(0);
      if (ViewCom::UI_gkbtn* nextButton = builtButton(*view, run->next); nextButton && nextButton->t0)
        nextButton->t0->play();
      ViewCom::UI_StartMapLearn* ui = view->m_view ? view->m_view->UI_StartMapLearn : nullptr;
      if (ui && ui->GameMap && ui->GameMap->GameSign) {
        ui->GameMap->GameSign->addChild(*shown);
        shown->setSortingOrder(kBurstSortingOrder);
      }
    }));
    queue(std::make_shared<UIAnimationTask>(burst->a ? burst->a->t0 : nullptr));
    queue(std::make_shared<DelayTask>(kUnlockTailMs));
    queue(startNext);
  });
}

void StartMapLearnView::GuideAniPLay() {
  if (IsPlay) return;
  const auto& user = UserInfo::myUserData();
  // Stored flags are keyed by the phone number: the key is never logged.
  const std::string key = std::string(kGuideKey) + (user ? user->phone : std::string());
  if (!engine::Settings::getString(key).empty()) return;
  engine::Settings::setString(key, kGuided);
  SoundMgr::Instance().PlayBackGround(kGuideMusic, kGuideMusicVolume);

  try {
    core::WeakRef<StartMapLearnView> self(this);
    queue(std::make_shared<DelayTask>(100));
    bool first = true;
    for (const GuideStep& step : kGuideSteps) {
      ContentRef<MapNode> card;
      for (const ContentRef<MapNode>& candidate : model()->Cards)
        if (auto n = candidate.lock(); n && n->type == step.kind) {
          card = candidate;
          break;
        }
      if (!IsPresent(card)) continue;   // a map without this kind of card skips its step
      node = card;
      queue(std::make_shared<TaskCallBack>([self, card, first] {
        StartMapLearnView* view = self.get();
        if (!view) return;
        if (first) view->IsPlay = true;
        view->MapMoveToTarget(card, false, 0);
      }));
      queue(std::make_shared<DelayTask>(step.delayMs));
      queue(std::make_shared<MapGuideStep>(self, card, std::string(step.title) + "\n" + step.body, step.voice));
      first = false;
    }
    GuideAniMgr::Instance().PlayEndAniStart();
    queue(std::make_shared<TaskCallBack>([self] {
      GuideAniMgr::Instance().Hide();
      // A map left meanwhile: the music is whoever came next's.
      if (StartMapLearnView* view = self.get()) {
        view->IsPlay = false;
        SoundMgr::Instance().StopBackGround();
      }
    }));
  } catch (const std::exception& e) {
    core::Log::error(e.what());
  }
}

void StartMapLearnView::PlayGiftTips() {
  StartMapLearnModel* m = model();
  if (!m->IsPlayGiftTips) return;
  ViewCom::UI_StartMapLearn* ui = m_view ? m_view->UI_StartMapLearn : nullptr;
  if (ui && ui->t0) ui->t0->play();
  m->IsPlayGiftTips = false;
}

void StartMapLearnView::onGiftTipsBtnClick(gui::EventContext&) {
  if (StartMapLearnCmd::inst().IsStartingCard()) return;
  const std::vector<ContentRef<MapNode>>& cards = model()->Cards;
  std::size_t first = cards.size();
  for (std::size_t i = 0; i < cards.size(); ++i)
    if (auto n = cards[i].lock(); n && n->score == 0 && n->state == MapNodeState::Unlocked) {
      first = i;
      break;
    }
  ContentRef<MapNode> store;
  for (std::size_t i = first; i < cards.size(); ++i)
    if (auto n = cards[i].lock(); n && n->type == MapNodeType::Store) {
      store = cards[i];
      break;
    }
  // No card to play next, or no gift station after it: the tap only closes the tips.
  if (IsPresent(store)) {
    MapMoveToTarget(store, true, 0);
    ViewCom::UI_StartMapLearn* ui = m_view ? m_view->UI_StartMapLearn : nullptr;
    Timer::Register(kGiftPopupSeconds, [store] { GiftPopup::Show(store); }, ui);
  }
  CloseGiftTips();
}

void StartMapLearnView::CloseGiftTips() {
  ViewCom::UI_StartMapLearn* ui = m_view ? m_view->UI_StartMapLearn : nullptr;
  if (ui && ui->t1) ui->t1->play();
}
