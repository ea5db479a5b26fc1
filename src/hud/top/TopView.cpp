/*
 * Runs the open HUD: bus events of the card being played become UI changes, exercise windows,
 * speech recording and result popups. The constructor registers the listeners and destroy removes
 * them; from then on Live refuses the view to flows that outlast it. One event alternately starts
 * and stops a spoken answer, with IsStartSpeech and m_awaitingResult holding the phase. The end of
 * a card copies what it needs from the model, waits for the diamond effect, then shows a result
 * and, on a win, stores the answers and asks for the unlock.
 */
#include "hud/top/TopView.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "content/ConstInfo.h"
#include "content/MapNode.h"
#include "exercises/QAndACardUI.h"
#include "exercises/RolePlayUI.h"
#include "exercises/SceneCardUI.h"
#include "exercises/SentenceFollowReadUI.h"
#include "exercises/ShortSentenceCardCmd.h"
#include "exercises/ShortSentenceCardUI.h"
#include "exercises/WinOrLoseMgr.h"
#include "exercises/WordCardTopicCmd.h"
#include "exercises/WordCardTopicUI.h"
#include "exercises/WordFollowReadUI.h"
#include "framework/device/KeyBoardBackMgr.h"
#include "framework/events/EventArgs.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/module/ModulesManager.h"
#include "framework/sound/SoundMgr.h"
#include "framework/tasks/SimpleTask.h"
#include "framework/utils/ClampedCast.h"
#include "hud/top/BigTitleTip.h"
#include "hud/top/TestLevelPopup.h"
#include "hud/top/TopCmd.h"
#include "hud/top/TopUI.h"
#include "missions/StartMapLearnCmd.h"
#include "missions/StartMapLearnUI.h"
#include "missions/StartToLearnUI.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Time.h"
#include "server/api/AppConfig.h"
#include "server/api/UserInfo.h"
#include "speech/BaiDuVoiceMgr.h"
#include "world/dialogue/Dialogue.h"
#include "world/effects/DiamondLevelUpEffect.h"
#include "world/effects/LifeEffect.h"
#include "world/map/MapCmd.h"
#include "world/mascot/InervalAnimation2DMgr.h"
#include "world/mascot/TelescopeMgr.h"
#include "world/overlays/Parachute.h"
#include "world/overlays/Railing.h"
#include "world/overlays/ShootMonster.h"

namespace {

void raise(const char* name, ObjectArray args = {}) { EventMgr::Instance().TriggerEvent(name, args); }

// A missing element counts as lying at (0, 0), so an effect still gets a start point.
glm::vec2 positionOf(const gui::UIObject* object) {
  return object ? glm::vec2(object->x(), object->y()) : glm::vec2(0.0f);
}

using Answer = TopView::Answer;

/// What the end of a card works with, as it was when the flow began.
struct TakenCard {
  ContentRef<MapNode> card;
  // Tells a taken card from none; id cannot, as it is also 0 when no card was set.
  bool present = false;
  bool ability = false;
  int id = 0;
  int index = 0;
  float difficulty = 0;
  std::vector<IseData> answers;
  int lives = 0;
  // Half of the storage key, read when the flow begins so that a later change of grade does not
  // move the answers to another key.
  int gradeId = 0;
};

/// Stores the answers the flow took under the card it took. While the HUD's model still serves that card the
/// model's own SaveData writes them (and empties its list); once it serves another, they go under their own key.
void storeAnswers(const TakenCard& taken) {
  if (!taken.present) return;
  TopModel* model = TopCmd::inst().model();
  auto current = model->CurrentCard.lock();
  // Compares the locked records. If the taken card has vanished with its map, the two differ and
  // the text is written under the taken key below.
  if (current && current == taken.card.lock()) {
    // SaveData writes whatever iseDatas holds, so the flow's copy is put there first.
    model->iseDatas = taken.answers;
    TopCmd::inst().SaveData();
    return;
  }
  engine::Settings::setString(TopModel::StoredKey(taken.gradeId, taken.id), TopModel::StoredText(taken.answers));
}

void closeGameWindowsOf(TopView* view) {
  if (view) view->OpenUIWithCloseOtherUI(ModuleType{});
}

// The parameters are taken by value because the coroutine's frame must own them: the caller has
// long returned when the wait ends.
engine::Routine PhraseStarted(core::WeakRef<TopView> self, std::shared_ptr<core::Pending<bool>> started,
                              std::function<bool(TopView&)> stillCurrent, double since, std::string logLine) {
  co_await started;
  TopView* view = TopView::Live(self);
  if (!view || !stillCurrent(*view)) co_return;
  ShortSentenceCardCmd::inst().EnableSpeech();
  core::Log::debug(core::format("{0}{1}", logLine, engine::Time::realtimeSinceStartup() - since));
  // Only from here does the next trigger count as the end of the answer. A trigger that comes
  // earlier starts the recording again under a new number, and stillCurrent then turns this older
  // start away.
  view->IsStartSpeech = true;
}

engine::Routine AnswerScored(core::WeakRef<TopView> self, std::shared_ptr<core::Pending<IseResponse>> pending,
                             std::function<void(TopView&)> settle, Answer kind, std::string en,
                             std::string source) {
  IseResponse result = co_await pending;
  TopView* view = TopView::Live(self);
  if (!view) co_return;   // the HUD has gone: nobody is left to hear the score
  // Settled before SPEAKED is raised, so a listener that triggers the next answer at once is not
  // turned away by m_awaitingResult.
  settle(*view);
  switch (kind) {
    case Answer::WordCard:
    case Answer::OtherWord:
      core::Log::debug(core::format("SPEAKED Word score:{0}  en:{1}", result.Score, en));
      break;
    case Answer::PhraseCard:
      core::Log::debug(core::format("SPEAKED Phrase score:{0}  en:{1}  {2}", result.Score, en, result.ResultTxt));
      ShortSentenceCardCmd::inst().SetRefAnswer(result.ResultTxt);
      break;
    case Answer::OtherPhrase:
      core::Log::debug(
          core::format("SPEAKED Word score:{0}  en:{1}  ResultTxt:{2}", result.Score, en, result.ResultTxt));
      ShortSentenceCardCmd::inst().SetRefAnswer(result.ResultTxt);
      break;
  }
  raise(EventDefine::SPEAKED, {result.Score});
  // The url is wrapped as std::string because AddIseData looks for that exact type inside the
  // std::any.
  TopCmd::inst().AddIseData(result.Result, result.Score, result.ResultTxt, std::string(result.GetUrl()), source);
  if (kind == Answer::PhraseCard) ShortSentenceCardCmd::inst().SetNormal();
}

// After the wait the popup needs a live view, but what follows a win works from taken and from the
// commands, so the answers are stored and the unlock requested even if the HUD has closed
// meanwhile.
engine::Routine ResultFlow(core::WeakRef<TopView> self, bool won, TakenCard taken,
                           std::shared_ptr<core::Pending<bool>> effect, std::function<void(TopView&)> show) {
  co_await effect;
  core::Log::debug(won ? "关卡成功" : "关卡失败");
  TopView* view = TopView::Live(self);
  if (view) show(*view);
  if (!won) co_return;
  storeAnswers(taken);
  StartMapLearnCmd::inst().UnlockGK(taken.card, nullptr);
  StartMapLearnCmd::inst().UpdateScore(taken.lives);
  // The view is looked up again instead of reusing the pointer from above, in case one of the
  // calls in between has closed the HUD.
  closeGameWindowsOf(TopView::Live(self));
}

}  // namespace

// ---- creation and destruction ---------------------------------------------------

TopView::TopView(TopUI* view) : m_view(view) {
  // The windows OpenUIWithCloseOtherUI works on: at most one of them is opened and the rest are
  // closed. A window that is not listed here is left alone by it.
  types = {ModuleType::of<RailingUI>(),          ModuleType::of<ShootMonsterUI>(),
           ModuleType::of<SentenceFollowReadUI>(), ModuleType::of<ShortSentenceCardUI>(),
           ModuleType::of<SceneCardUI>(),        ModuleType::of<WordFollowReadUI>(),
           ModuleType::of<QAndACardUI>(),        ModuleType::of<WordCardTopicUI>(),
           ModuleType::of<ParachuteUI>(),        ModuleType::of<RolePlayUI>()};
  // While one of these is open, the handlers for the loaded scene, the game trigger, the end of a
  // game and both results return at once. Speech, progress, restart and pause are still handled.
  IgnoreTypes = {ModuleType::of<SceneCardUI>(), ModuleType::of<RolePlayUI>()};

  ViewCom::UI_Topui* ui = m_view->UI_Top;
  if (ui && ui->Back) {
    ui->Back->onClick().add(gui::EventHandler::bind(this, &TopView::OnBackClick));
    ui->Back->onTouchBegin().add(gui::EventHandler::bind(this, &TopView::OnBackTouch));
  }
  SoundMgr::Instance().BackGroundVolumeDefault();
  ListenAll(true);
  KeyBoardBackMgr::Instance().RegisKeyBoard(core::Handler<>::bind(this, &TopView::OnBackKeyBorad));
  if (ui && ui->Progress) {
    ui->Progress->setValue(0);
    // OnMissionProgress puts the event's number on the bar unscaled, so a maximum of 1 makes it a
    // fraction: 0.25 stands for a quarter.
    ui->Progress->setMax(1);
  }
  InervalAnimation2DMgr::Instance().Init();
  TopModel* m = model();
  // The model outlives the window, so without this the counts of the previous HUD would carry over
  // into the new one.
  m->CoinNum = 0;
  m->GiftNum = 0;
  m->DiamondNum = 0;
  if (ui && ui->TV && ui->TVBig) {
    ui->TV->setRotation(0);
    ui->TVBig->setRotation(ui->TV->rotation());
    // setScale takes both axes; TVBig's own scaleY is handed back so that only the horizontal
    // scale follows TV.
    ui->TVBig->setScale(ui->TV->scaleX(), ui->TVBig->scaleY());
  }
}

void TopView::ListenAll(bool add) {
  using Member = void (TopView::*)(const ObjectArray&);
  // One table serves both adding and removing, so the two cannot drift apart. Removal binds the
  // same object and member anew and relies on that comparing equal to the listener added earlier.
  const std::pair<const char*, Member> listeners[] = {
      {EventDefine::OPEN_MISSION_COMPLETED_UI, &TopView::GameComplete},
      {EventDefine::OPEN_MISSION_FAILED_UI, &TopView::GameFailed},
      {EventDefine::TRIGGER_GAME, &TopView::onTriggerGame},
      {EventDefine::MISSION_PROGRESS, &TopView::OnMissionProgress},
      {EventDefine::END_GAME, &TopView::onEndGame},
      {EventDefine::MISSION_START, &TopView::OnMissionStart},
      {EventDefine::LOAD_CARD_SCENE_COMPLETED, &TopView::OnLoadSceneComplete},
      {EventDefine::REFRESH_GAME_COUNT, &TopView::OnRefreshGameCount},
      {EventDefine::SPEAKABLE_TRIGGER, &TopView::OnSpeakable},
  };
  EventMgr& bus = EventMgr::Instance();
  for (const auto& [name, member] : listeners) {
    auto listener = EventMgr::Listener::bind(this, member);
    if (add)
      bus.AddEventListener(name, listener, EventSource::UI);
    else
      bus.RemoveEventListener(name, listener);
  }
}

// The weak reference alone is not enough: a destroyed view is freed only at the end of the frame,
// and until then get() may still return it. Every flow that waits or calls back later asks here
// before touching the view.
TopView* TopView::Live(const core::WeakRef<TopView>& view) {
  TopView* live = view.get();
  return live && !live->m_destroyed ? live : nullptr;
}

void TopView::destroy() {
  // Set before the clean-up, so code that runs because of it already finds the view gone.
  m_destroyed = true;
  ListenAll(false);
  InervalAnimation2DMgr::Instance().Stop();
  KeyBoardBackMgr::Instance().UnRegisKeyBoard(core::Handler<>::bind(this, &TopView::OnBackKeyBorad));
  if (gui::UITween* tween = m_progressTween.get()) tween->kill();
}

// ---- redraw ---------------------------------------------------------------------

void TopView::update() {
  ++updates;
  ViewCom::UI_Topui* ui = m_view->UI_Top;
  if (!ui) return;
  TopModel* m = model();
  auto card = m->CurrentCard.lock();
  if (ui->Loader) {
    const std::string url = card ? AppConfig::ASSET_ROOT_PATH() + card->icon : std::string();
    // Set only on a change, so repeated redraws of the same card leave the loader alone.
    if (ui->Loader->url() != url) ui->Loader->setUrl(url);
  }
  if (ui->EnemyLife) ui->EnemyLife->setValue(m->EnemyLife);
  if (ui->EnemyLifeCtrl) ui->EnemyLifeCtrl->setSelectedIndex(m->IsEnemyBloodVisible ? 1 : 0);
  // Hidden for phrase cards and while no card is set.
  if (ui->Progress) ui->Progress->setVisible(card && card->type != MapNodeType::Phrase);
  if (ui->GradeContext && ui->GradeContext->NianJitxt)
    ui->GradeContext->NianJitxt->setSelectedIndex(ConstInfo::GetGradeIndex(MapCmd::inst().GetGradeID()));
  // These are the account's totals, not the model's CoinNum and DiamondNum, which count only what
  // passed through this HUD. Without account data the previous texts stay.
  if (const auto& user = UserInfo::myUserData()) {
    if (ui->CoinNum) ui->CoinNum->setText(core::format("{0}", user->gold));
    if (ui->DiamondNum) ui->DiamondNum->setText(core::format("{0}", user->diamond));
  }
  // Page n shows n lives. With 6 pages, 5.7 lives select page 5 and -1 selects page 0, while 6 or
  // more leave the page as it was, since no such page exists.
  if (ui->LifeNum && ui->LifeNum->c1 && m->CurrentLife < static_cast<float>(ui->LifeNum->c1->pageCount()))
    ui->LifeNum->c1->setSelectedIndex(std::max(0, ClampedCast<int>(m->CurrentLife)));
}

// ---- reached through TopCmd -------------------------------------------------------

gui::UIObject* TopView::GetCoinUI() const { return m_view->UI_Top ? m_view->UI_Top->CoinIcon : nullptr; }

gui::UIObject* TopView::GetDaimondUI() const { return m_view->UI_Top ? m_view->UI_Top->DiamondIcon : nullptr; }

void TopView::StartCountDown() {
  calls.push_back("StartCountDown");
  ViewCom::UI_Topui* ui = m_view->UI_Top;
  if (!ui) return;
  // Held weakly because the HUD may close within the two seconds.
  core::WeakRef<ViewCom::UI_Topui> shown(ui);
  Timer::Register(2, [shown] {
    if (ViewCom::UI_Topui* top = shown.get(); top && top->Page) top->Page->setSelectedPage("默认");
  }, ui);
}

// Walks types in order, opening the entry whose name matches and closing every other one with
// destruction. A null type matches nothing, so ModuleType{} closes them all; a type outside the
// list opens nothing and closes them all too.
void TopView::OpenUIWithCloseOtherUI(const ModuleType& type) {
  calls.push_back("OpenUIWithCloseOtherUI " + type.name);
  ModulesManager& modules = ModulesManager::instence();
  for (const ModuleType& t : types) {
    if (!type.isNull() && t.name == type.name)
      modules.open(t);
    else
      modules.close(t, true);
  }
}

void TopView::AddLife(int num) {
  calls.push_back(core::format("AddLife {0}", num));
  ViewCom::UI_Topui* ui = m_view->UI_Top;
  if (!ui || !ui->LifeNum) return;
  // The target is the slot one past the current lives, the fourth when there are 3, whatever num
  // is. Without such a child no heart flies and the lives do not grow.
  gui::UIObject* slot = ui->LifeNum->getChild(core::format("x{0}", model()->CurrentLife + 1));
  if (!slot) return;
  // The slot's position is relative to LifeNum, so LifeNum's own position is added: a slot at (40,
  // 0) in a LifeNum at (100, 20) gives (140, 20).
  const glm::vec2 end = positionOf(slot) + positionOf(ui->LifeNum);
  std::make_shared<LifeEffect>(positionOf(ui->LifePos), end, [num] {
    // Goes through TopCmd and captures no view, so the lives can still be added if the HUD closes
    // while the heart is flying.
    TopCmd::inst().model()->CurrentLife += static_cast<float>(num);
    TopCmd::inst().refresh();
  })->start();
}

void TopView::SetLifeVisible(int index) {
  calls.push_back(core::format("SetLifeVisible {0}", index));
  ViewCom::UI_Topui* ui = m_view->UI_Top;
  if (ui && ui->IsGame) ui->IsGame->setSelectedPage(index == 0 ? "默认" : index == 1 ? "否" : "是");
}

void TopView::SetCardTips(const std::string& en, const std::string& cn, glm::vec2 pos, bool boo) {
  calls.push_back(core::format("SetCardTips {0} {1} {2} {3}", en, cn, pos.x, boo));
  // Only the x of pos reaches the tip; its y is used nowhere here.
  if (ViewCom::UI_Topui* ui = m_view->UI_Top) ShowBigTitleTip(*ui, en, cn, pos.x, boo);
}

void TopView::PLayBlood() {
  calls.push_back("PLayBlood");
  ViewCom::UI_Topui* ui = m_view->UI_Top;
  if (ui && ui->Blood && ui->Blood->t0) ui->Blood->t0->play();
}

void TopView::SetDiamondUIEffect() {
  calls.push_back("SetDiamondUIEffect");
  ViewCom::UI_Topui* ui = m_view->UI_Top;
  if (ui && ui->t3) ui->t3->play();
  update();
}

// ---- pause ------------------------------------------------------------------------

void TopView::OnBackClick(gui::EventContext&) { onBackClick(); }

// The touch begins before the click is complete, so dialogue falls silent before the pause popup
// comes up.
void TopView::OnBackTouch(gui::EventContext&) { Dialogue::StopAll(); }

void TopView::OnBackKeyBorad() { onBackClick(); }

void TopView::onBackClick() {
  calls.push_back("onBackClick");
  // The back button and the back key both end up here; while the popup is open, a further press
  // must not pause again or stack a second popup.
  if (exitPopup.get()) return;
  raise(EventDefine::MISSION_PAUSE);
  // Time scale, IsPause and the animation manager are three separate switches. The popup's
  // callback below undoes all three, so anything else stopped here needs its counterpart there.
  engine::Time::setTimeScale(0);
  ConstInfo::IsPause = true;
  InervalAnimation2DMgr::Instance().Puase();
  core::WeakRef<TopView> self(this);
  exitPopup = ExitPopup::Show([self](int choice) {
    // The choice is handled while time still stands: the MISSION_ events it raises go out with the
    // time scale at 0 and IsPause still true.
    if (TopView* view = TopView::Live(self)) view->OnPauseChoice(choice);
    // Whatever became of the HUD, the card's time runs again.
    engine::Time::setTimeScale(1);
    ConstInfo::IsPause = false;
    InervalAnimation2DMgr::Instance().Recover();
  });
}

void TopView::OnPauseChoice(int choice) {
  // Choice 0 destroys this view (freed at the end of the frame): the members are done with before that.
  exitPopup = {};
  // 2 goes on with the card, 1 starts it again, 0 leaves for the map. Any other number raises no
  // event, and the caller still sets time running.
  switch (choice) {
    case 2:
      raise(EventDefine::MISSION_PLAY);
      break;
    case 1:
      OpenUIWithCloseOtherUI(ModuleType{});
      raise(EventDefine::MISSION_PLAY);
      raise(EventDefine::MISSION_START, {false});
      break;
    case 0:
      OpenUIWithCloseOtherUI(ModuleType{});
      BackMap();
      raise(EventDefine::MISSION_EXIT);
      break;
    default:
      break;
  }
}

// ---- the card's events ------------------------------------------------------------

bool TopView::IsOpenIgnoreUI() const {
  const ModulesManager& modules = ModulesManager::instence();
  return std::any_of(IgnoreTypes.begin(), IgnoreTypes.end(), [&](const ModuleType& t) { return modules.isOpen(t); });
}

void TopView::OnLoadSceneComplete(const ObjectArray&) {
  if (IsOpenIgnoreUI()) return;
  // true marks the first start after loading; a restart from the pause or result popup raises the
  // same event with false. It is raised before the countdown is looked up, so the card starts even
  // where the HUD has no such page.
  raise(EventDefine::MISSION_START, {true});
  ViewCom::UI_Topui* ui = m_view->UI_Top;
  if (!ui || !ui->Page) return;
  ui->Page->setSelectedPage("倒计时");
  if (ui->CountDown && ui->CountDown->DaoJiShiDongHua) {
    core::WeakRef<ViewCom::UI_Topui> shown(ui);
    ui->CountDown->DaoJiShiDongHua->play([shown] {
      if (ViewCom::UI_Topui* top = shown.get(); top && top->Page) top->Page->setSelectedPage("默认");
    });
  }
}

void TopView::OnMissionStart(const ObjectArray&) {
  ViewCom::UI_Topui* ui = m_view->UI_Top;
  // Stopped before the reset, as the next step of a running tween would overwrite the 0.
  if (gui::UITween* tween = m_progressTween.get()) tween->kill();
  if (ui && ui->Progress) ui->Progress->setValue(0);
}

void TopView::OnMissionProgress(const ObjectArray& args) {
  auto progress = EventArg<float>(args, 0);
  ViewCom::UI_Topui* ui = m_view->UI_Top;
  if (!progress || !ui || !ui->Progress) return;
  // A new value takes over from where the bar stands: at 0.3 on its way to 0.5, an incoming 0.8
  // ends the old tween and starts one from 0.3 to 0.8 over a full second. Two live tweens would
  // pull the bar to different ends.
  if (gui::UITween* running = m_progressTween.get()) running->kill();
  core::WeakRef<gui::UIProgressBar> bar(ui->Progress);
  gui::UITween& tween = gui::UITween::to(static_cast<float>(ui->Progress->value()), *progress, 1.0f)
                            .setEase(gui::Ease::OutQuad)
                            .setTarget(ui->Progress)
                            .onUpdate([bar](float value) {
                              if (gui::UIProgressBar* b = bar.get()) b->setValue(value);
                            });
  m_progressTween = &tween;
}

void TopView::onEndGame(const ObjectArray&) {
  if (IsOpenIgnoreUI()) return;
  // Counterpart of the lowering in onTriggerGame; both are skipped while an ignored window is
  // open.
  SoundMgr::Instance().BackGroundVolumeDefault();
}

void TopView::OnRefreshGameCount(const ObjectArray& args) {
  auto count = EventArg<int>(args, 0);
  if (!count) return;
  // Both exercises get the count, as the view does not check which of the two windows is open.
  ShortSentenceCardCmd::inst().SetCounter(*count);
  WordCardTopicCmd::inst().SetCounter(*count);
}

void TopView::onTriggerGame(const ObjectArray& args) {
  if (IsOpenIgnoreUI()) return;
  SoundMgr::Instance().BackGroundVolumeLow();
  auto game = EventArg<GameType>(args, 0);
  auto card = model()->CurrentCard.lock();
  if (!game || !card) return;
  core::Log::debug(core::format("{0} ---> {1}", card->type, *game));
  // Argument 1 is a word or a phrase depending on the game. Both types are tried, and the one that
  // does not match becomes an empty reference.
  const auto word = EventArg<ContentRef<WordData>>(args, 1).value_or(ContentRef<WordData>{});
  const auto phrase = EventArg<ContentRef<PhraseData>>(args, 1).value_or(ContentRef<PhraseData>{});
  ShortSentenceCardCmd& sentenceCard = ShortSentenceCardCmd::inst();
  auto openSentenceCard = [this] { OpenUIWithCloseOtherUI(ModuleType::of<ShortSentenceCardUI>()); };
  auto openWordTopic = [this] { OpenUIWithCloseOtherUI(ModuleType::of<WordCardTopicUI>()); };

  // Card type and game must fit together: PhraseFollowRead on a Word card opens nothing. In each
  // matching branch the window is opened first and its command gets the record afterwards.
  switch (card->type) {
    case MapNodeType::Word:
      if (*game == GameType::WordFillBlankWithTeleprompter) {
        openWordTopic();
        WordCardTopicCmd::inst().FillBlankTips(word);
      } else if (*game == GameType::WordFillBlank) {
        openWordTopic();
        WordCardTopicCmd::inst().FillBlankInit(word);
      }
      break;
    case MapNodeType::Phrase:
      if (*game == GameType::PhraseFollowRead) {
        openSentenceCard();
        sentenceCard.FollowReadInit(phrase);
      } else if (*game == GameType::PhraseDirectRead || *game == GameType::PhraseReviewRead) {
        openSentenceCard();
        // Direct and review reading share this set-up; the exercise is not told which of the two
        // it was.
        sentenceCard.ReadSelfInit(phrase);
      } else if (*game == GameType::PhraseTranslateRead) {
        openSentenceCard();
        sentenceCard.TranslationInit(phrase);
      }
      break;
    case MapNodeType::Translation:
      if (*game == GameType::TranslationPhrase) {
        openSentenceCard();
        sentenceCard.TranslationInit(phrase);
      }
      break;
    case MapNodeType::Ability:
      if (*game == GameType::AbilityPhraseDirectRead) {
        openSentenceCard();
        sentenceCard.ReadSelfInit(phrase);
      } else if (*game == GameType::AbilityPhraseTranslateRead) {
        openSentenceCard();
        sentenceCard.TranslationInit(phrase);
      }
      break;
    default:
      break;
  }
}

// ---- the spoken answer --------------------------------------------------------------

void TopView::OnSpeakable(const ObjectArray& args) {
  if (!EventArg<bool>(args, 0)) return;   // the layout promises the flag first; its value decides nothing
  // Between the stop and the score IsStartSpeech is still true, so without this test another
  // trigger would stop the recogniser a second time for the same answer.
  if (m_awaitingResult) {
    core::Log::warning("[TopView] attackTrigger while the answer is being scored: ignored");
    return;
  }
  auto card = model()->CurrentCard.lock();
  if (!card) return;
  const MapNodeType type = card->type;
  if (type != MapNodeType::Word && type != MapNodeType::Phrase && type != MapNodeType::Translation &&
      type != MapNodeType::Ability)
    return;

  // First trigger of an answer: the record it brings is kept in the view, since the stopping
  // trigger works from it. The new number makes any phrase start still pending out of date.
  if (!IsStartSpeech) {
    ++m_startNumber;
    if (type == MapNodeType::Word) {
      wordData = EventArg<ContentRef<WordData>>(args, 1).value_or(ContentRef<WordData>{});
      auto word = wordData.lock();
      StartWord(word ? word->en : std::string());
      // A word counts as started at once; a phrase waits until PhraseStarted sets this flag.
      IsStartSpeech = true;
      return;
    }
    if (type == MapNodeType::Phrase) {
      phraseData = EventArg<ContentRef<PhraseData>>(args, 1).value_or(ContentRef<PhraseData>{});
      StartPhrase("短句卡 开启语音识别");
      return;
    }
    // These cards may be sent either kind of record. Both members are assigned, so the kind not
    // sent becomes empty instead of keeping the record of an earlier answer.
    wordData = EventArg<ContentRef<WordData>>(args, 1).value_or(ContentRef<WordData>{});
    phraseData = EventArg<ContentRef<PhraseData>>(args, 1).value_or(ContentRef<PhraseData>{});
    if (auto word = wordData.lock()) StartWord(word->en);
    // Without a phrase there is no pending start that would set the flag later, so it is set here,
    // even if no word came either; the stopping trigger then ends at the last lines of this
    // method.
    if (!phraseData.lock()) {
      IsStartSpeech = true;
      return;
    }
    StartPhrase(type == MapNodeType::Translation ? "翻译卡 开启语音识别" : "评测卡 开启语音识别");
    return;
  }

  // Second trigger: it uses the records kept at the start and does not read this event's argument
  // 1. Word and phrase cards give an empty source, the other two types the record's own audio.
  if (type == MapNodeType::Word) {
    auto word = wordData.lock();
    StopAnswer(Answer::WordCard, word ? word->en : std::string(), std::string());
    return;
  }
  if (type == MapNodeType::Phrase) {
    auto phrase = phraseData.lock();
    StopAnswer(Answer::PhraseCard, phrase ? phrase->en : std::string(), std::string());
    return;
  }
  if (auto word = wordData.lock()) {
    StopAnswer(Answer::OtherWord, word->en, word->audio);
    return;
  }
  if (auto phrase = phraseData.lock()) {
    StopAnswer(Answer::OtherPhrase, phrase->en, phrase->audio);
    return;
  }
  // Started with neither record: nothing was recorded, so there is nothing to score or store.
  IsStartSpeech = false;
  // SPEAKED still goes out, with -1 in place of a score, so listeners learn that the answer is
  // over. The flag is cleared first, which lets the next trigger start a new one.
  raise(EventDefine::SPEAKED, {-1.0f});
}

void TopView::StartWord(const std::string& en) { BaiDuVoiceMgr::Instance().StartSpeechNew(ISEType::word, en, true); }

void TopView::StartPhrase(const std::string& logLine) {
  auto phrase = phraseData.lock();
  const double since = engine::Time::realtimeSinceStartup();
  auto started = BaiDuVoiceMgr::Instance().StartSpeechNew(ISEType::sentence, phrase ? phrase->en : std::string(), true);
  // Copied so that the check after the wait compares this start with the latest: if this is number
  // 4 and another trigger has made m_startNumber 5, 4 == 5 fails and the older start changes
  // nothing.
  const int number = m_startNumber;
  Tools::SimpleTask(PhraseStarted(core::WeakRef<TopView>(this), std::move(started),
                                  [number](TopView& view) { return view.m_startNumber == number; }, since, logLine));
}

void TopView::StopAnswer(Answer kind, const std::string& en, const std::string& source) {
  m_awaitingResult = true;
  auto pending = BaiDuVoiceMgr::Instance().StopSpeechNew();
  Tools::SimpleTask(AnswerScored(core::WeakRef<TopView>(this), std::move(pending),
                                 [](TopView& view) {
                                   view.m_awaitingResult = false;
                                   view.IsStartSpeech = false;
                                 },
                                 kind, en, source));
}

// ---- the end of a card ----------------------------------------------------------------

void TopView::GameComplete(const ObjectArray& args) {
  if (IsOpenIgnoreUI()) return;
  StartResultFlow(true, EventArg<GameTypeScores>(args, 0));
}

void TopView::GameFailed(const ObjectArray&) {
  if (IsOpenIgnoreUI()) return;
  StartResultFlow(false, std::nullopt);
}

void TopView::StartResultFlow(bool won, std::optional<GameTypeScores> scores) {
  TakenCard taken;
  TopModel* m = model();
  // Everything the end of the card needs is copied before the wait, because the model may serve
  // another card, other answers or other lives by the time the effect is over.
  taken.card = m->CurrentCard;
  if (auto card = m->CurrentCard.lock()) {
    taken.present = true;
    taken.ability = card->type == MapNodeType::Ability;
    taken.id = card->id;
    taken.index = card->index;
    taken.difficulty = card->difficulty;
  }
  taken.answers = m->iseDatas;
  taken.lives = TopCmd::inst().GetLife();
  taken.gradeId = MapCmd::inst().GetGradeID();

  auto effect = std::make_shared<DiamondLevelUpEffect>(TopCmd::inst().GetCoinPos(), TopCmd::inst().GetDiamondPos())
                    ->Start();
  // Read out before taken is moved into ResultFlow below; the popup needs no more than these plain
  // values.
  const bool ability = taken.ability;
  const int lives = taken.lives;
  const int index = taken.index;
  const float proportion = taken.difficulty;
  auto show = [won, ability, scores, lives, index, proportion](TopView& view) {
    view.ShowResult(won, ability, scores, lives, index, proportion);
  };
  Tools::SimpleTask(ResultFlow(core::WeakRef<TopView>(this), won, std::move(taken), std::move(effect), show));
}

void TopView::ShowResult(bool won, bool ability, const std::optional<GameTypeScores>& scores, int lives,
                         int cardIndex, float proportion) {
  core::WeakRef<TopView> self(this);
  auto choice = [self](int value) {
    if (TopView* view = TopView::Live(self)) view->GameOverUICallback(value);
  };
  // An ability card gets the same popup for either outcome, with scores only on a win. Whichever
  // popup is shown, its choice comes back through GameOverUICallback while the HUD still exists.
  if (ability)
    TestLevelPopup::Show(choice, won ? scores : std::nullopt);
  else if (won)
    WinOrLoseMgr::Instance().OpenWin(choice, lives, StartMapLearnCmd::inst().GetCardScore(cardIndex), proportion);
  else
    WinOrLoseMgr::Instance().OpenLose(choice);
}

void TopView::GameOverUICallback(int choice) {
  ViewCom::UI_Topui* ui = m_view->UI_Top;
  if (ui && ui->Tv) ui->Tv->setSelectedIndex(2);
  TopModel* m = model();
  m->CoinNum = 0;
  m->GiftNum = 0;
  m->DiamondNum = 0;

  // Back to the map and on to the next card. BackMap destroys this view: what follows reads no member.
  auto goOn = [](ContentRef<MapNode> card) {
    BackMap();
    raise(EventDefine::MISSION_EXIT);
    StartMapLearnCmd::inst().PlayNextCardGame(std::move(card));
  };
  // 0 plays the card again, 1 returns to the map, 2 goes straight on to the next card, and 3 first
  // asks for the next card's unlock and updates the score.
  switch (choice) {
    case 0:
      OpenUIWithCloseOtherUI(ModuleType{});
      raise(EventDefine::MISSION_START, {false});
      break;
    case 1:
      OpenUIWithCloseOtherUI(ModuleType{});
      BackMap();
      raise(EventDefine::MISSION_EXIT);
      break;
    case 2:
      OpenUIWithCloseOtherUI(ModuleType{});
      goOn(m->CurrentCard);
      break;
    case 3: {
      ContentRef<MapNode> card = m->CurrentCard;
      StartMapLearnCmd& map = StartMapLearnCmd::inst();
      // With the next card already open (or none after this) the unlock never calls back: go on at once.
      const bool waitForUnlock = map.IsNextCourseLockBoo(card);
      core::WeakRef<TopView> self(this);
      map.UnlockGK(card, [self, goOn] {
        // An unlock through a store or wheel card calls back once per card; the first has left the HUD.
        TopView* view = TopView::Live(self);
        if (!view || !view->m_view->isOpen()) return;
        view->OpenUIWithCloseOtherUI(ModuleType{});
        // The windows are closed while the view still exists, since goOn ends it; the argument is
        // read from the model before goOn's body runs.
        goOn(view->model()->CurrentCard);
      });
      // When there is no unlock to wait for, this comes before goOn, so GetLife still gives the
      // lives of the card just played.
      map.UpdateScore(TopCmd::inst().GetLife());
      if (!waitForUnlock) {
        OpenUIWithCloseOtherUI(ModuleType{});
        goOn(card);
      }
      break;
    }
    default:
      break;
  }
}

// Closes the windows of the card, stops telescope and background sound, and only then opens the
// map. It is static because it destroys the HUD its callers usually belong to: after it returns
// they may raise events but must not use the view's members.
void TopView::BackMap() {
  ModulesManager& modules = ModulesManager::instence();
  modules.close<StartToLearnUI>(true);
  modules.close<TopUI>(true);
  TelescopeMgr::Instance().Stop();
  SoundMgr::Instance().StopBackGround();
  modules.open<StartMapLearnUI>();
}
