#include "exercises/SceneCardView.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "content/ConstInfo.h"
#include "content/loader/ResourcesLoadManager.h"
#include "courseware/behaviours/AudioBehaviors.h"
#include "courseware/elements/AudioElement.h"
#include "exercises/SceneCardUI.h"
#include "framework/events/EventArgs.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/sound/SoundMgr.h"
#include "framework/sound/SoundService.h"
#include "framework/startup/StartupUI.h"
#include "framework/tasks/SimpleTask.h"
#include "framework/ui/TovikString.h"
#include "hud/top/TopCmd.h"
#include "platform/core/Handler.h"
#include "platform/engine/Routine.h"
#include "platform/gui/UIRoot.h"
#include "speech/BaiDuVoiceMgr.h"
#include "world/dialogue/DialogueInsMgr.h"
#include "world/effects/CircleEffect.h"
#include "world/video/VideoMgr.h"

namespace {

// The text box fits its text with the bubble's margins around it; the bubble's picture needs at least its
// nine-slice corners.
constexpr float kTextLeft = 28, kTextTop = 24, kTextRight = 28, kTextBottom = 60;
constexpr float kBoxMinWidth = 132, kBoxMinHeight = 112;

ViewCom::UI_SceneCard* componentOf(SceneCardUI* window) { return window ? window->UI_SceneCard : nullptr; }

void selectPage(gui::Controller* controller, const char* page) {
  if (controller) controller->setSelectedPage(page);
}

void selectIndex(gui::Controller* controller, int index) {
  if (controller) controller->setSelectedIndex(index);
}

gui::Controller* recognising(ViewCom::UI_SceneCard* ui) {
  return ui && ui->MicroPhoneBtn ? ui->MicroPhoneBtn->ShiBie : nullptr;
}

void raise(const char* name, ObjectArray args = {}) { EventMgr::Instance().TriggerEvent(name, args); }

/// Coins for a line the evaluation judged right.
int coinsFor(float score) {
  if (score >= 90) return 3;
  if (score >= 75) return 2;
  if (score >= 60) return 1;
  return 0;
}

engine::Routine SpeechStarted(core::WeakRef<SceneCardView> self, std::shared_ptr<core::Pending<bool>> started) {
  co_await started;
  if (SceneCardView::Live(self)) DialogueInsMgr::Instance().EnableSpeech();
}

engine::Routine AwaitAnswer(core::WeakRef<SceneCardView> self, std::shared_ptr<core::Pending<IseResponse>> pending) {
  IseResponse answer = co_await pending;
  if (SceneCardView* view = SceneCardView::Live(self)) view->OnAnswer(answer);
}

}  // namespace

SceneCardView::SceneCardView(SceneCardUI* view) : m_view(view) {
  if (ViewCom::UI_SceneCard* ui = componentOf(m_view)) {
    if (ui->MicroPhoneBtn) {
      ui->MicroPhoneBtn->onTouchBegin().add(gui::EventHandler::bind(this, &SceneCardView::OnPress));
      ui->MicroPhoneBtn->onTouchEnd().add(gui::EventHandler::bind(this, &SceneCardView::OnRelease));
    }
    if (ui->VoiceWare) {
      ui->VoiceWare->onAddedToStage().add(gui::EventHandler::bind(this, &SceneCardView::OnVoiceWareAdded));
      ui->VoiceWare->onRemovedFromStage().add(gui::EventHandler::bind(this, &SceneCardView::OnVoiceWareRemoved));
    }
  }
  ListenAll(true);
  SoundMgr::Instance().PlayBackGround(kMusic, 0.5f);
  VideoMgr& video = VideoMgr::Instance();
  video.onRendererPerpare.add(
      core::Handler<const std::shared_ptr<engine::Texture>&>::bind(this, &SceneCardView::OnVideoFrame));
  video.onPlayComplete.add(core::Handler<>::bind(this, &SceneCardView::OnVideoEnd));
  m_video = &video;
}

SceneCardView::~SceneCardView() = default;

SceneCardView* SceneCardView::Live(const core::WeakRef<SceneCardView>& view) {
  SceneCardView* live = view.get();
  return live && !live->m_destroyed ? live : nullptr;
}

void SceneCardView::ListenAll(bool add) {
  using Member = void (SceneCardView::*)(const ObjectArray&);
  const std::pair<const char*, Member> listeners[] = {
      {EventDefine::LOAD_CARD_SCENE_COMPLETED, &SceneCardView::OnLoadCardSceneCompleted},
      {EventDefine::TRIGGER_GAME, &SceneCardView::OnTriggerGame},
      {EventDefine::OPEN_MISSION_COMPLETED_UI, &SceneCardView::OnMissionCompleted},
      {EventDefine::OPEN_MISSION_FAILED_UI, &SceneCardView::OnMissionFailed},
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

void SceneCardView::update() {
  ViewCom::UI_SceneCard* ui = componentOf(m_view);
  auto course = model()->CurrentCourse.lock();
  if (!ui || !course) return;
  if (ui->EN) ui->EN->setText(course->en);
  if (ui->CN) ui->CN->setText(course->ch);
}

void SceneCardView::destroy() {
  if (m_destroyed) return;
  m_destroyed = true;
  ListenAll(false);
  if (VideoMgr* video = m_video.get()) {
    video->onRendererPerpare.removeAll(
        core::Handler<const std::shared_ptr<engine::Texture>&>::bind(this, &SceneCardView::OnVideoFrame));
    video->onPlayComplete.removeAll(core::Handler<>::bind(this, &SceneCardView::OnVideoEnd));
  }
  m_video.reset();
  if (BaiDuVoiceMgr* hub = m_hub.get())
    hub->SoundVolume.removeAll(core::Handler<float>::bind(this, &SceneCardView::OnSoundVolume));
  m_hub.reset();
  ::Timer::Cancel(timer);
  DialogueInsMgr::Instance().Hide();
  SoundMgr::Instance().StopBackGround();
}

// ---- the start --------------------------------------------------------------------------

void SceneCardView::OnLoadCardSceneCompleted(const ObjectArray&) {
  ViewCom::UI_SceneCard* ui = componentOf(m_view);
  if (!ui) return;
  core::WeakRef<SceneCardView> self(this);
  if (!ui->t0) {
    ShowCountDown();
    return;
  }
  ui->t0->play([self] {
    if (SceneCardView* view = Live(self)) view->ShowCountDown();
  });
}

void SceneCardView::ShowCountDown() {
  ViewCom::UI_SceneCard* ui = componentOf(m_view);
  if (!ui) return;
  selectIndex(ui->c1, 1);
  core::WeakRef<SceneCardView> self(this);
  auto start = [self] {
    SceneCardView* view = Live(self);
    if (!view) return;
    if (ViewCom::UI_SceneCard* shown = componentOf(view->m_view)) selectPage(shown->c1, "默认");
    raise(EventDefine::MISSION_START, {true});
  };
  if (ui->CountDown && ui->CountDown->DaoJiShiDongHua)
    ui->CountDown->DaoJiShiDongHua->play(start);
  else
    start();
}

// ---- a line ------------------------------------------------------------------------------

void SceneCardView::OnTriggerGame(const ObjectArray& args) {
  auto game = EventArg<GameType>(args, 0);
  if (!game) return;
  CurrentState = *game;
  DialogueLineBehavior* line = EventArg<DialogueLineBehavior*>(args, 1).value_or(nullptr);
  CurrentTalkVo = line;
  if (!line) return;
  ViewCom::UI_SceneCard* ui = componentOf(m_view);
  if (!ui) return;
  if (*game == GameType::CoursewareFollowRead || *game == GameType::CoursewareDirectRead) {
    selectPage(ui->c1, *game == GameType::CoursewareFollowRead ? "跟读" : "直接读");
    selectIndex(ui->LuYin, 1);
  }
  if (ViewCom::UI_ZiMu* subtitle = ui->Subtitle) {
    if (subtitle->EN) subtitle->EN->setText(line->GetText());
    selectPage(subtitle->c1, "默认");
  }
}

bool SceneCardView::TakesTouches() const {
  if (!CurrentTalkVo.get()) return false;   // no line yet, or its lesson is gone
  gui::Controller* busy = recognising(componentOf(m_view));
  return !(busy && busy->selectedIndex() == 1);
}

void SceneCardView::OnPress(gui::EventContext&) {
  if (!TakesTouches()) return;
  m_pressed = true;
  DialogueLineBehavior* line = CurrentTalkVo.get();
  SoundMgr::Instance().BackGroundVolumeLow();
  // The wave shows while the child speaks; every end of a turn hides it again.
  if (ViewCom::UI_SceneCard* ui = componentOf(m_view)) selectPage(ui->VoiceWareCtrl, "显示");
  auto started = BaiDuVoiceMgr::Instance().StartSpeechNew(ISEType::sentence, line->GetText(), true);
  if (!started) return;   // the developer test mode records nothing
  Tools::SimpleTask(SpeechStarted(core::WeakRef<SceneCardView>(this), std::move(started)));
}

void SceneCardView::OnRelease(gui::EventContext&) {
  // A release ends the press it belongs to: one held through an evaluation that has ended since started
  // nothing to stop, and would offer the scored line again.
  const bool pressed = std::exchange(m_pressed, false);
  if (!pressed || !TakesTouches()) return;
  SoundMgr::Instance().BackGroundVolumeDefault();
  EndTurn();
}

void SceneCardView::EndTurn() {
  ViewCom::UI_SceneCard* ui = componentOf(m_view);
  if (ui) selectPage(ui->VoiceWareCtrl, "隐藏");
  selectIndex(recognising(ui), 1);
  if (StartupUI::IsTest) {
    core::WeakRef<SceneCardView> self(this);
    if (StartupUI::WinOrLose) {
      m_score = 100;
      FlyCoins(coinsFor(m_score));
      RightReport();
    } else {
      m_score = 0;
      WrongReport();
    }
    SceneCardView* view = Live(self);   // the report reached the mission, which may have ended the card
    if (!view) return;
    ViewCom::UI_SceneCard* shown = componentOf(view->m_view);
    selectIndex(recognising(shown), 0);
    if (shown) selectIndex(shown->LuYin, 0);
    return;
  }
  auto pending = BaiDuVoiceMgr::Instance().StopSpeechNew();
  Tools::SimpleTask(AwaitAnswer(core::WeakRef<SceneCardView>(this), std::move(pending)));
}

void SceneCardView::OnAnswer(const IseResponse& answer) {
  ViewCom::UI_SceneCard* ui = componentOf(m_view);
  selectIndex(recognising(ui), 0);
  if (answer.Score == -1) {
    // Too short or too late: the same line may be tried again, and nothing counts.
    if (ui) selectIndex(ui->LuYin, 1);
    TovikString::showAsToast("语音处理失败");
    return;
  }
  if (ui) selectIndex(ui->LuYin, 0);
  DialogueLineBehavior* line = CurrentTalkVo.get();
  if (ui && ui->Subtitle && ui->Subtitle->EN) ui->Subtitle->EN->setText(answer.RefTxt);
  DialogueInsMgr::Instance().ReplaceEn(answer.ResultTxt, line ? line->GetTranslation() : std::string());
  m_score = answer.Score;
  TopCmd& top = TopCmd::inst();
  top.ShowScoreResult(m_score, glm::vec3(0.0f));   // no world point: the score shows in its usual place
  const auto* voice = line ? dynamic_cast<const AudioElement*>(line->GetElement()) : nullptr;
  const std::string recording = answer.GetUrl();
  top.AddIseData(answer.Result, answer.Score, answer.ResultTxt, recording, voice ? voice->GetUrl() : std::string());
  if (answer.Result) FlyCoins(coinsFor(answer.Score));

  core::WeakRef<SceneCardView> self(this);
  const bool right = answer.Result;
  ::Timer::Register(
      kReportDelay,
      [self, right] {
        SceneCardView* view = Live(self);
        if (!view) return;
        if (right)
          view->RightReport();
        else
          view->WrongReport();
      },
      m_view);
  if (CurrentState == GameType::CoursewareDirectRead) PlayRecording(recording);
}

void SceneCardView::RightReport() {
  ViewCom::UI_SceneCard* ui = componentOf(m_view);
  if (ui) {
    selectPage(ui->VoiceWareCtrl, "隐藏");
    if (ui->c1 && ui->c1->selectedPage() != "随机") ui->c1->setSelectedPage("默认");
  }
  raise(EventDefine::SPEAKED, {m_score});
}

void SceneCardView::WrongReport() {
  ViewCom::UI_SceneCard* ui = componentOf(m_view);
  if (ui) {
    selectPage(ui->VoiceWareCtrl, "隐藏");
    if (ui->Subtitle) selectPage(ui->Subtitle->c1, "错误");
    if (ui->c1 && ui->c1->selectedPage() != "随机") {
      core::WeakRef<SceneCardView> self(this);
      ::Timer::Register(
          kPageResetDelay,
          [self] {
            SceneCardView* view = Live(self);
            ViewCom::UI_SceneCard* shown = view ? componentOf(view->m_view) : nullptr;
            if (shown) selectPage(shown->c1, "默认");
          },
          m_view);
    }
  }
  raise(EventDefine::SPEAKED, {m_score});
}

void SceneCardView::FlyCoins(int count) {
  if (count <= 0) return;
  ViewCom::UI_SceneCard* ui = componentOf(m_view);
  glm::vec2 from{0.0f};
  if (ui && ui->Subtitle) {
    gui::UIObject* strip = ui->Subtitle;
    from = gui::UIRoot::inst().globalToLocal(strip->localToGlobal({strip->width() / 2, strip->height() / 2}));
  }
  TopCmd::inst().AddCoin(from, TopCmd::inst().GetCoinPos(), count, nullptr);
}

void SceneCardView::PlayRecording(const std::string& url) {
  if (url.empty()) return;   // nothing was recorded to play
  core::WeakRef<SceneCardView> self(this);
  auto play = [self](std::shared_ptr<engine::AudioClip> clip) {
    if (clip && Live(self)) SoundService::Instance().play(std::move(clip));
  };
  Vesk::Loader::ResourcesLoadManager::Instance().LoadPCMGenerateByIFLYTEK(url, false, std::move(play));
}

void SceneCardView::ShowTime() {
  DialogueLineBehavior* line = CurrentTalkVo.get();
  TotalTime = ConstInfo::GetTime(line ? line->GetText() : std::string());
  core::WeakRef<SceneCardView> self(this);
  ::Timer::Cancel(timer);
  timer = ::Timer::Register(
      TotalTime,
      [self] {
        if (SceneCardView* view = Live(self)) view->EndTurn();
      },
      m_view, false,
      [self](float done) {
        SceneCardView* view = Live(self);
        ViewCom::UI_SceneCard* ui = view ? componentOf(view->m_view) : nullptr;
        gui::UIProgressBar* times = ui && ui->Subtitle ? ui->Subtitle->Times : nullptr;
        if (times) times->setValue(times->max() - done);
      });
}

// ---- the text box, the video, the wave ---------------------------------------------------

void SceneCardView::StartUpdateTextBounds(const std::string& content, int size, float x, float y) {
  ViewCom::UI_SceneCard* ui = componentOf(m_view);
  ViewCom::UI_ZiMuWenBenZuJian1* box = ui ? ui->ShowText : nullptr;
  if (!box) return;
  box->setXY(x, y);
  if (gui::UITextInput* text = box->Content) {
    text->setAutoSize(gui::AutoSizeType::Both);
    text->setFontSize(size);   // a lesson without a size keeps the box's own
    text->setText(content);
    box->setSize(std::max(kBoxMinWidth, kTextLeft + text->width() + kTextRight),
                 std::max(kBoxMinHeight, kTextTop + text->height() + kTextBottom));
  }
  box->setVisible(true);
}

void SceneCardView::StopUpdateTextBounds() {
  ViewCom::UI_SceneCard* ui = componentOf(m_view);
  if (ui && ui->ShowText) ui->ShowText->setVisible(false);
}

void SceneCardView::OnVideoFrame(const std::shared_ptr<engine::Texture>& texture) {
  ViewCom::UI_SceneCard* ui = componentOf(m_view);
  if (!ui) return;
  selectIndex(ui->IsTV, 1);
  if (ui->Screen) ui->Screen->setTexture(gui::Texture::of(texture));
}

void SceneCardView::OnVideoEnd() {
  if (ViewCom::UI_SceneCard* ui = componentOf(m_view)) selectIndex(ui->IsTV, 0);
}

void SceneCardView::OnVoiceWareAdded(gui::EventContext&) {
  BaiDuVoiceMgr& hub = BaiDuVoiceMgr::Instance();
  auto listener = core::Handler<float>::bind(this, &SceneCardView::OnSoundVolume);
  if (!hub.SoundVolume.contains(listener)) hub.SoundVolume.add(listener);
  m_hub = &hub;
}

void SceneCardView::OnVoiceWareRemoved(gui::EventContext&) {
  // The hub may already be gone (the run ends): then so is the listener.
  if (BaiDuVoiceMgr* hub = m_hub.get())
    hub->SoundVolume.removeAll(core::Handler<float>::bind(this, &SceneCardView::OnSoundVolume));
  m_hub.reset();
}

void SceneCardView::OnSoundVolume(float volume) {
  // In float, as the hub reports it: 0.05 x 1000 is 50 exactly and starts nothing.
  const float size = volume * 1000.0f;
  if (!(size > 50.0f)) return;
  ViewCom::UI_SceneCard* ui = componentOf(m_view);
  if (!ui || !ui->VoiceWare) return;
  gui::UIObject* voice = ui->VoiceWare;
  glm::vec2 at{voice->x(), voice->y()};
  if (gui::UIObject* parent = voice->parent()) at = gui::UIRoot::inst().globalToLocal(parent->localToGlobal(at));
  CircleEffect::Create(at, size, volume);
}
