/*
 * Drives a lesson card from its start animation through the spoken lines to the result screen.
 * Events from the bus move the card on, microphone touches or the timed turn open and close a
 * turn, and small coroutines wait for the speech service and the coin effect before they call back
 * into the view. Whatever resumes later holds a weak handle and goes through Live(), since events
 * raised here can end the card. destroy() undoes the hooks on the bus, the video manager and the
 * volume hub.
 */
#pragma once
// The definitions of LessonCardView: included only by the files of the
// concrete views, each of which instantiates it for its own group and
// window (template class LessonCardView<Group, Window>;).

#include <memory>
#include <utility>

#include "content/ConstInfo.h"
#include "courseware/behaviours/AudioBehaviors.h"
#include "courseware/elements/AudioElement.h"
#include "exercises/LessonCardView.h"
#include "exercises/WinOrLoseMgr.h"
#include "framework/events/EventArgs.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/module/ModulesManager.h"
#include "framework/sound/SoundMgr.h"
#include "framework/startup/StartupUI.h"
#include "framework/tasks/SimpleTask.h"
#include "framework/ui/TovikString.h"
#include "hud/top/TopCmd.h"
#include "hud/top/TopUI.h"
#include "missions/StartMapLearnCmd.h"
#include "missions/StartMapLearnUI.h"
#include "missions/StartToLearnUI.h"
#include "platform/core/Handler.h"
#include "platform/engine/Routine.h"
#include "platform/gui/UIProgressBar.h"
#include "platform/gui/UIRoot.h"
#include "speech/BaiDuVoiceMgr.h"
#include "world/dialogue/DialogueInsMgr.h"
#include "world/effects/CircleEffect.h"
#include "world/effects/DiamondLevelUpEffect.h"
#include "world/mascot/TelescopeMgr.h"
#include "world/video/VideoMgr.h"

namespace lesson_card {

constexpr const char* kMapMusic = "Effects/English_World";

inline void selectIndex(gui::Controller* controller, int index) {
  if (controller) controller->setSelectedIndex(index);
}

inline void selectPage(gui::Controller* controller, const char* page) {
  if (controller) controller->setSelectedPage(page);
}

// Gives the controller whose index 1 blocks further presses, or null when the screen has no
// microphone; selectIndex() accepts that null.
inline gui::Controller* recognising(const LessonWidgets& ui) {
  return ui.MicroPhoneBtn ? ui.MicroPhoneBtn->ShiBie : nullptr;
}

inline void raise(const char* name, ObjectArray args = {}) { EventMgr::Instance().TriggerEvent(name, args); }

/// Coins for a line the evaluation judged right.
inline int coinsFor(float score) {
  // The highest threshold is tested first and the first match wins: 90 gives 3, 82 gives 2, 60
  // gives 1 and 59.5 gives none.
  if (score >= 90) return 3;
  if (score >= 75) return 2;
  if (score >= 60) return 1;
  return 0;
}

// Speech is enabled only once the start has been answered, and not if the card was closed during
// the wait. The parameters are taken by value because a coroutine keeps copies of them while it is
// suspended; references could dangle.
template <class View>
engine::Routine SpeechStarted(core::WeakRef<View> self, std::shared_ptr<core::Pending<bool>> started) {
  co_await started;
  if (View::Live(self)) DialogueInsMgr::Instance().EnableSpeech();
}

template <class View>
engine::Routine AwaitAnswer(core::WeakRef<View> self, std::shared_ptr<core::Pending<IseResponse>> pending) {
  IseResponse answer = co_await pending;
  // The view is looked up after the wait, not before it, as it may have been destroyed in between.
  if (View* view = View::Live(self)) view->OnAnswer(answer);
}

// Holds the result screen back until the coin effect has finished; won travels along, so that both
// outcomes share one routine.
template <class View>
engine::Routine ResultFlow(core::WeakRef<View> self, bool won, std::shared_ptr<core::Pending<bool>> effect) {
  co_await effect;
  if (View* view = View::Live(self)) view->ShowResult(won);
}

}  // namespace lesson_card

// The widgets come in as an argument because Widgets() is still pure virtual while this base is
// being built. Later code calls Widgets() afresh instead of keeping this set.
template <class G, class W>
LessonCardView<G, W>::LessonCardView(W* view, const LessonWidgets& ui) : m_view(view) {
  if (ui.MicroPhoneBtn) {
    ui.MicroPhoneBtn->onTouchBegin().add(gui::EventHandler::bind(this, &LessonCardView::OnPress));
    ui.MicroPhoneBtn->onTouchEnd().add(gui::EventHandler::bind(this, &LessonCardView::OnRelease));
  }
  if (ui.VoiceWare) {
    ui.VoiceWare->onAddedToStage().add(gui::EventHandler::bind(this, &LessonCardView::OnVoiceWareAdded));
    ui.VoiceWare->onRemovedFromStage().add(gui::EventHandler::bind(this, &LessonCardView::OnVoiceWareRemoved));
  }
  ListenAll(true);
  VideoMgr& video = VideoMgr::Instance();
  video.onRendererPerpare.add(
      core::Handler<const std::shared_ptr<engine::Texture>&>::bind(this, &LessonCardView::OnVideoFrame));
  video.onPlayComplete.add(core::Handler<>::bind(this, &LessonCardView::OnVideoEnd));
  // Kept as a weak handle so that destroy() can tell whether the manager still exists before it
  // removes the handlers.
  m_video = &video;
}

// Unhooks nothing itself: the listeners and handlers come off in destroy().
template <class G, class W>
LessonCardView<G, W>::~LessonCardView() = default;

template <class G, class W>
LessonCardView<G, W>* LessonCardView<G, W>::Live(const core::WeakRef<LessonCardView>& view) {
  // Two checks are needed, since a destroyed view stays in memory for a while: the handle alone
  // would still give it out.
  LessonCardView* live = view.get();
  return live && !live->m_destroyed ? live : nullptr;
}

template <class G, class W>
void LessonCardView<G, W>::ListenAll(bool add) {
  using Member = void (LessonCardView::*)(const ObjectArray&);
  // One table serves adding and removing, so an event listed here cannot be left behind on
  // removal. The first entry is virtual, and a call through its member pointer reaches the
  // window's override.
  const std::pair<const char*, Member> listeners[] = {
      {EventDefine::LOAD_CARD_SCENE_COMPLETED, &LessonCardView::OnLoadCardSceneCompleted},
      {EventDefine::TRIGGER_GAME, &LessonCardView::OnTriggerGame},
      {EventDefine::OPEN_MISSION_COMPLETED_UI, &LessonCardView::OnMissionCompleted},
      {EventDefine::OPEN_MISSION_FAILED_UI, &LessonCardView::OnMissionFailed},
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

template <class G, class W>
void LessonCardView<G, W>::update() {
  const LessonWidgets ui = Widgets();
  auto course = this->model()->CurrentCourse.lock();
  // Without a current course the titles keep the text they had.
  if (!course) return;
  if (ui.EN) ui.EN->setText(course->en);
  if (ui.CN) ui.CN->setText(course->ch);
}

template <class G, class W>
void LessonCardView<G, W>::destroy() {
  if (m_destroyed) return;
  // Set first, so that Live() already refuses the view to a callback that comes during the
  // cleanup, and a second call does nothing.
  m_destroyed = true;
  ListenAll(false);
  if (VideoMgr* video = m_video.get()) {
    video->onRendererPerpare.removeAll(
        core::Handler<const std::shared_ptr<engine::Texture>&>::bind(this, &LessonCardView::OnVideoFrame));
    video->onPlayComplete.removeAll(core::Handler<>::bind(this, &LessonCardView::OnVideoEnd));
  }
  m_video.reset();
  // Empty unless the wave is on stage, as the listener is hooked only for that time.
  if (BaiDuVoiceMgr* hub = m_hub.get())
    hub->SoundVolume.removeAll(core::Handler<float>::bind(this, &LessonCardView::OnSoundVolume));
  m_hub.reset();
  ::Timer::Cancel(timer);
  DialogueInsMgr::Instance().Hide();
  StopMusic();
}

// ---- the start --------------------------------------------------------------------------

template <class G, class W>
void LessonCardView<G, W>::OnLoadCardSceneCompleted(const ObjectArray&) {
  const LessonWidgets ui = Widgets();
  ShowStartStep(StartStep::Animation);
  // A screen without the animation goes straight to the countdown; otherwise the mission would
  // never start.
  if (!ui.t0) {
    ShowCountDown();
    return;
  }
  auto self = Self();
  ui.t0->play([self] {
    if (LessonCardView* view = Live(self)) view->ShowCountDown();
  });
}

template <class G, class W>
void LessonCardView<G, W>::ShowCountDown() {
  const LessonWidgets ui = Widgets();
  ShowStartStep(StartStep::CountDown);
  auto self = Self();
  auto start = [self] {
    LessonCardView* view = Live(self);
    if (!view) return;
    // The page changes before the event goes out, because what the event sets off may end the
    // card.
    view->ShowStartStep(StartStep::Playing);
    lesson_card::raise(EventDefine::MISSION_START, {true});
  };
  if (ui.CountDown && ui.CountDown->DaoJiShiDongHua)
    ui.CountDown->DaoJiShiDongHua->play(start);
  else
    start();
}

// ---- a line ------------------------------------------------------------------------------

template <class G, class W>
void LessonCardView<G, W>::OnTriggerGame(const ObjectArray& args) {
  auto game = EventArg<GameType>(args, 0);
  // An event without a game type is ignored as a whole, so the previous game and line stay in
  // force.
  if (!game) return;
  CurrentState = *game;
  DialogueLineBehavior* line = EventArg<DialogueLineBehavior*>(args, 1).value_or(nullptr);
  // A missing line arrives as null and empties the handle; TakesTouches() then refuses presses
  // until another line is announced.
  CurrentTalkVo = line;
  ShowLine(*game, line);
}

template <class G, class W>
bool LessonCardView<G, W>::TakesTouches() const {
  if (!CurrentTalkVo.get()) return false;   // no line yet, or its lesson is gone
  gui::Controller* busy = lesson_card::recognising(Widgets());
  // A missing controller counts as idle, so its absence does not block the microphone.
  return !(busy && busy->selectedIndex() == 1);
}

template <class G, class W>
void LessonCardView<G, W>::OnPress(gui::EventContext&) {
  if (!TakesTouches()) return;
  // Set only for a press that was accepted, which is how OnRelease() tells it from one made while
  // an evaluation ran.
  m_pressed = true;
  // Not null here: TakesTouches() has just found the line alive.
  DialogueLineBehavior* line = CurrentTalkVo.get();
  SoundMgr::Instance().BackGroundVolumeLow();
  // The wave shows while the child speaks; every end of a turn hides it again.
  ShowWave(true);
  auto started = BaiDuVoiceMgr::Instance().StartSpeechNew(ISEType::sentence, line->GetText(), true);
  if (!started) return;   // the developer test mode records nothing
  Tools::SimpleTask(lesson_card::SpeechStarted(Self(), std::move(started)));
}

template <class G, class W>
void LessonCardView<G, W>::OnRelease(gui::EventContext&) {
  // A release ends the press it belongs to: one held through an evaluation that has ended since started
  // nothing to stop, and would offer the scored line again.
  const bool pressed = std::exchange(m_pressed, false);
  if (!pressed || !TakesTouches()) return;
  SoundMgr::Instance().BackGroundVolumeDefault();
  EndTurn();
}

template <class G, class W>
void LessonCardView<G, W>::EndTurn() {
  // Both a release and the end of the timed turn arrive here. Index 1 is set before the evaluation
  // is awaited, which keeps new presses out until OnAnswer() puts it back to 0.
  ShowWave(false);
  lesson_card::selectIndex(lesson_card::recognising(Widgets()), 1);
  if (StartupUI::IsTest) {
    // Taken before the report goes out, since afterwards this object may no longer be usable.
    auto self = Self();
    if (StartupUI::WinOrLose) {
      m_score = 100;
      FlyCoins(lesson_card::coinsFor(m_score));
      RightReport();
    } else {
      m_score = 0;
      WrongReport();
    }
    LessonCardView* view = Live(self);   // the report reached the mission, which may have ended the card
    if (!view) return;
    const LessonWidgets shown = view->Widgets();
    lesson_card::selectIndex(lesson_card::recognising(shown), 0);
    lesson_card::selectIndex(shown.LuYin, 0);
    return;
  }
  // The result comes later: AwaitAnswer() waits for it and passes it to OnAnswer(), so this call
  // returns with the microphone still blocked.
  auto pending = BaiDuVoiceMgr::Instance().StopSpeechNew();
  Tools::SimpleTask(lesson_card::AwaitAnswer(Self(), std::move(pending)));
}

template <class G, class W>
void LessonCardView<G, W>::OnAnswer(const IseResponse& answer) {
  const LessonWidgets ui = Widgets();
  // Unblocks the microphone on both paths, before the failed evaluation returns early.
  lesson_card::selectIndex(lesson_card::recognising(ui), 0);
  if (answer.Score == -1) {
    // Too short or too late: the same line may be tried again, and nothing counts.
    lesson_card::selectIndex(ui.LuYin, 1);
    TovikString::showAsToast("语音处理失败");
    return;
  }
  lesson_card::selectIndex(ui.LuYin, 0);
  // The line may have gone during the evaluation, so each use below has a fallback: an empty
  // translation and an empty voice address.
  DialogueLineBehavior* line = CurrentTalkVo.get();
  DialogueInsMgr::Instance().ReplaceEn(answer.ResultTxt, line ? line->GetTranslation() : std::string());
  m_score = answer.Score;
  ShowEvaluated(answer);
  TopCmd& top = TopCmd::inst();
  top.ShowScoreResult(m_score, glm::vec3(0.0f));   // no world point: the score shows in its usual place
  // The cast gives null for an element that is not audio, and the stored attempt then has no model
  // voice.
  const auto* voice = line ? dynamic_cast<const AudioElement*>(line->GetElement()) : nullptr;
  const std::string recording = answer.GetUrl();
  top.AddIseData(answer.Result, answer.Score, answer.ResultTxt, recording, voice ? voice->GetUrl() : std::string());
  // Coins need both a right result and the score: right at 80 flies 2, right at 55 flies none,
  // wrong at 95 flies none.
  if (answer.Result) FlyCoins(lesson_card::coinsFor(answer.Score));

  auto self = Self();
  // Copied because the answer is only a reference, which will not outlast the two seconds until
  // the report.
  const bool right = answer.Result;
  ::Timer::Register(
      kReportDelay,
      [self, right] {
        LessonCardView* view = Live(self);
        if (!view) return;
        if (right)
          view->RightReport();
        else
          view->WrongReport();
      },
      m_view);
  // Runs right after the timer is set, so the window has the recording before the report goes out.
  OnRecording(recording, line);
}

template <class G, class W>
void LessonCardView<G, W>::RaiseSpeaked() {
  lesson_card::raise(EventDefine::SPEAKED, {m_score});
}

template <class G, class W>
void LessonCardView<G, W>::FlyCoins(int count) {
  // coinsFor() gives 0 below 60, and then nothing is launched.
  if (count <= 0) return;
  glm::vec2 from{0.0f};
  if (gui::UIObject* origin = CoinOrigin())
    from = gui::UIRoot::inst().globalToLocal(origin->localToGlobal({origin->width() / 2, origin->height() / 2}));
  TopCmd::inst().AddCoin(from, TopCmd::inst().GetCoinPos(), count, nullptr);
}

template <class G, class W>
void LessonCardView<G, W>::ShowTime() {
  DialogueLineBehavior* line = CurrentTalkVo.get();
  // The time follows the length of the announced line's text; with no line it is worked out from
  // an empty text.
  TotalTime = ConstInfo::GetTime(line ? line->GetText() : std::string());
  auto self = Self();
  ::Timer::Cancel(timer);
  // The old timer is cancelled first, so that a turn started again cannot be ended early by the
  // previous one.
  timer = ::Timer::Register(
      TotalTime,
      [self] {
        // Time running out ends the turn directly, without the check for a counted press that a
        // release goes through.
        if (LessonCardView* view = Live(self)) view->EndTurn();
      },
      m_view, false,
      [self](float done) {
        LessonCardView* view = Live(self);
        gui::UIProgressBar* bar = view ? view->Widgets().Time : nullptr;
        // Counts down from the bar's own maximum: at a maximum of 8 with 3 done it shows 5.
        if (bar) bar->setValue(bar->max() - done);
      });
}

// ---- the video, the wave -----------------------------------------------------------------

template <class G, class W>
void LessonCardView<G, W>::OnVideoFrame(const std::shared_ptr<engine::Texture>& texture) {
  const LessonWidgets ui = Widgets();
  // Selected on each frame event, so a picture that arrives after OnVideoEnd() brings the screen
  // back.
  lesson_card::selectIndex(ui.IsTV, 1);
  if (ui.Screen) ui.Screen->setTexture(gui::Texture::of(texture));
}

template <class G, class W>
void LessonCardView<G, W>::OnVideoEnd() {
  lesson_card::selectIndex(Widgets().IsTV, 0);
}

template <class G, class W>
void LessonCardView<G, W>::OnVoiceWareAdded(gui::EventContext&) {
  BaiDuVoiceMgr& hub = BaiDuVoiceMgr::Instance();
  auto listener = core::Handler<float>::bind(this, &LessonCardView::OnSoundVolume);
  // Keeps a repeated stage entry from adding the listener twice, which would start two ripples for
  // one volume report.
  if (!hub.SoundVolume.contains(listener)) hub.SoundVolume.add(listener);
  m_hub = &hub;
}

template <class G, class W>
void LessonCardView<G, W>::OnVoiceWareRemoved(gui::EventContext&) {
  // The hub may already be gone (the run ends): then so is the listener.
  if (BaiDuVoiceMgr* hub = m_hub.get())
    hub->SoundVolume.removeAll(core::Handler<float>::bind(this, &LessonCardView::OnSoundVolume));
  m_hub.reset();
}

template <class G, class W>
void LessonCardView<G, W>::OnSoundVolume(float volume) {
  // In float, as the hub reports it: 0.05 x 1000 is 50 exactly and starts nothing.
  const float size = volume * 1000.0f;
  // A volume of 0.06 gives size 60 and passes. The negated test also drops a value that is not a
  // number.
  if (!(size > 50.0f)) return;
  gui::UIObject* voice = Widgets().VoiceWare;
  if (!voice) return;
  glm::vec2 at{voice->x(), voice->y()};
  // The wave's position is in its parent's coordinates, while the ripple is placed in those of the
  // UI root. Without a parent it is used as it stands.
  if (gui::UIObject* parent = voice->parent()) at = gui::UIRoot::inst().globalToLocal(parent->localToGlobal(at));
  CircleEffect::Create(at, size, volume);
}

// ---- the end: coins into diamonds, the result screen, the child's choice ------------------

template <class G, class W>
void LessonCardView<G, W>::OnMissionCompleted(const ObjectArray&) {
  StartResultFlow(true);
}

template <class G, class W>
void LessonCardView<G, W>::OnMissionFailed(const ObjectArray&) {
  StartResultFlow(false);
}

template <class G, class W>
void LessonCardView<G, W>::StartResultFlow(bool won) {
  TopCmd& top = TopCmd::inst();
  // Only the pending result is kept here; ResultFlow() waits on it and then calls ShowResult().
  auto effect = std::make_shared<DiamondLevelUpEffect>(top.GetCoinPos(), top.GetDiamondPos())->Start();
  Tools::SimpleTask(lesson_card::ResultFlow(Self(), won, std::move(effect)));
}

template <class G, class W>
void LessonCardView<G, W>::ShowResult(bool won) {
  DialogueInsMgr::Instance().Hide();
  auto self = Self();
  // The result screen may outlast this view, so its callback holds a weak handle and a late choice
  // is dropped.
  auto choice = [self](int value) {
    if (LessonCardView* view = Live(self)) view->OnChoice(value);
  };
  if (!won) {
    WinOrLoseMgr::Instance().OpenLose(choice);
    return;
  }
  TopCmd& top = TopCmd::inst();
  StartMapLearnCmd& map = StartMapLearnCmd::inst();
  top.SaveData();
  // Both forms are needed: the reference itself goes to UnlockGK(), the locked card supplies the
  // index and difficulty. If the card is gone, 0 stands in for each.
  const ContentRef<MapNode> card = this->model()->CurrentCard;
  auto shown = card.lock();
  const int lives = top.GetLife();
  // The card's score is read before UpdateScore() below, so the win screen gets the value from
  // before this round's update.
  WinOrLoseMgr::Instance().OpenWin(choice, lives, map.GetCardScore(shown ? shown->index : 0),
                                   shown ? shown->difficulty : 0.0f);
  map.UnlockGK(card, nullptr);
  map.UpdateScore(lives);
}

template <class G, class W>
void LessonCardView<G, W>::OnChoice(int choice) {
  ModulesManager& modules = ModulesManager::instence();
  switch (static_cast<WinOrLoseChoice>(choice)) {
    case WinOrLoseChoice::Again: {
      auto self = Self();
      lesson_card::raise(EventDefine::MISSION_START, {false});
      // Looked up again after the event, because its listeners may have closed the card; the steps
      // below would then use a dead view.
      LessonCardView* view = Live(self);   // the restart reached the mission first
      if (!view) return;
      modules.open<W>();
      view->refresh();
      view->OnAgain();
      break;
    }
    case WinOrLoseChoice::Home:
      // Closing destroys this view: what follows reads no member.
      modules.close<W>(true);
      BackToMap();
      lesson_card::raise(EventDefine::MISSION_EXIT);
      break;
    case WinOrLoseChoice::Next: {
      // Copied to a local while the model can still be reached: closing the window below destroys
      // this view, and the card is needed after that.
      ContentRef<MapNode> card = this->model()->CurrentCard;
      lesson_card::raise(EventDefine::MISSION_EXIT);
      modules.close<W>(true);
      // The HUD goes too, as it does on its own way to the next card: the next card opens a fresh one.
      modules.close<TopUI>(true);
      SoundMgr::Instance().PlayBackGround(lesson_card::kMapMusic, 1);
      modules.open<StartMapLearnUI>();
      StartMapLearnCmd::inst().PlayNextCardGame(std::move(card));
      break;
    }
    case WinOrLoseChoice::Revive:
      // Nothing to do for this choice; the card stays as it is.
      break;
  }
}

template <class G, class W>
void LessonCardView<G, W>::BackToMap() {
  // Static, so it can run once the view is gone. The map opens from a timer with no owner, since
  // one owned by the closed window would go with it.
  ModulesManager& modules = ModulesManager::instence();
  modules.close<StartToLearnUI>(true);
  modules.close<TopUI>(true);
  TelescopeMgr::Instance().Stop();
  SoundMgr::Instance().StopBackGround();
  // Not the window's: it is gone by now.
  ::Timer::Register(kMapOpenDelay, [] { ModulesManager::instence().open<StartMapLearnUI>(); });
}
