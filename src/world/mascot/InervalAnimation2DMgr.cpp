#include "world/mascot/InervalAnimation2DMgr.h"

#include <cmath>
#include <optional>
#include <utility>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "content/TemplateInstance.h"
#include "content/loader/ResourcesLoadManager.h"
#include "framework/sound/SoundMgr.h"
#include "framework/ui/UIManager.h"
#include "framework/utils/NumberText.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/Armature.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/gui/Transition.h"
#include "platform/gui/UIRoot.h"
#include "ui/ViewCom/UI_BirdDGAni.h"
#include "world/characters/DragonBoneAniBase.h"

namespace {
constexpr float kHiddenXY = 9999;        // where the mascot waits before its first flight
constexpr float kEntryMargin = 400;      // a flight starts this far beyond the right edge...
constexpr float kExitMargin = 400;       // ...and ends this far beyond the left one, past the mascot's width
constexpr float kParkMargin = 300;       // where Stop leaves it, beyond the right edge
constexpr float kFlightSlack = 0.1f;     // each play's share of the flight beyond clip and pause

// Seconds as the game writes a float (7 significant digits): 2.9, not 2.8999999.
std::string shown(float seconds) { return NumberText::formatFloat(seconds, ""); }

engine::ArmatureAnimation* crowAnimation(const std::unique_ptr<DragonBoneAniBase>& crow) {
  return crow ? crow->Animation() : nullptr;
}
}  // namespace

InervalAnimation2DMgr::InervalAnimation2DMgr() {
  ViewCom::UI_BirdDGAni* ui = ViewCom::UI_BirdDGAni::CreateInstance();
  if (!ui) return;
  UI_BirdDGAni = ui;
  ui->setXY(kHiddenXY, kHiddenXY);
  UIManager::Instance().add(ui, EUIDepth::top);

  std::optional<std::string> text = engine::Resources::loadText(CrowTemplate);
  engine::SceneObject* crow = nullptr;
  if (text) {
    nlohmann::json tree = nlohmann::json::parse(*text, nullptr, false);
    if (!tree.is_discarded()) crow = TemplateInstance::Instantiate(tree);
  }
  if (!crow) {
    core::Log::error(core::format("[InervalAnimation2DMgr] no crow in {0}", CrowTemplate));
    return;
  }
  // The mascot lives on the top layer for the whole run; its crow must not
  // go with the scene that happened to be loaded when it was made.
  crow->setSurvivesSceneLoads(true);
  dragonBoneAniBase = std::make_unique<DragonBoneAniBase>(ui->Bird, crow);
  if (engine::ArmatureAnimation* animation = crowAnimation(dragonBoneAniBase)) animation->play(FlyAnimation, -1);
}

InervalAnimation2DMgr::~InervalAnimation2DMgr() {
  ::Timer::Cancel(Timer);
  if (gui::UITween* tween = m_tween.get()) tween->kill();
  dragonBoneAniBase.reset();
  if (ViewCom::UI_BirdDGAni* ui = UI_BirdDGAni.get()) ui->dispose();
}

void InervalAnimation2DMgr::Start(const std::string& content, std::function<void()> callback,
                                  const std::string& url, Pronouncer, int repeat, bool IsSubTile) {
  Stop();
  ViewCom::UI_BirdDGAni* ui = UI_BirdDGAni.get();
  if (!ui) return;
  const int flight = m_flight;
  m_repeat = repeat;
  m_callback = std::move(callback);
  ui->setVisible(true);
  if (ui->Title && ui->Title->Com && ui->Title->Com->Title) ui->Title->Com->Title->setText(IsSubTile ? content : "");

  if (url.empty()) {
    const std::string path = core::format("Sounds/{0}", content);
    core::Log::info(path);
    OnClip(engine::Resources::loadAudio(path));
    return;
  }
  core::WeakRef<InervalAnimation2DMgr> self(this);
  Vesk::Loader::ResourcesLoadManager::Instance().LoadAudio(
      url, true, [self, flight](std::shared_ptr<engine::AudioClip> clip) {
        InervalAnimation2DMgr* me = self.get();
        if (me && me->m_flight == flight) me->OnClip(std::move(clip));
      });
}

void InervalAnimation2DMgr::StartCrow(const std::string& content, const std::string& url,
                                      std::function<void()> callback) {
  Start(content, std::move(callback), url, Pronouncer::Female, 3, true);
}

void InervalAnimation2DMgr::OnClip(std::shared_ptr<engine::AudioClip> clip) {
  ViewCom::UI_BirdDGAni* ui = UI_BirdDGAni.get();
  if (!clip || !ui) return;
  const float length = static_cast<float>(clip->length());
  TotalTime = (length + IntervalTime + kFlightSlack) * static_cast<float>(m_repeat);
  if (TotalTime < length) {
    core::Log::error(core::format("总时间小于音频时间,总时间:{0}, 音频时间为:{1}", shown(TotalTime), shown(length)));
    return;
  }
  CurrentAudio = std::move(clip);

  const int flight = m_flight;
  core::WeakRef<InervalAnimation2DMgr> self(this);
  core::WeakRef<ViewCom::UI_BirdDGAni> mascot(ui);
  const glm::vec2 from(ScreenWidth() + kEntryMargin, Height);
  const glm::vec2 to(-kExitMargin - ui->width(), Height);
  ui->setXY(from.x, from.y);
  m_tween = &gui::UITween::to(from, to, TotalTime)
                 .setTarget(ui)
                 .onUpdate([mascot](glm::vec2 p) {
                   if (ViewCom::UI_BirdDGAni* m = mascot.get()) m->setXY(p.x, p.y);
                 })
                 .onComplete([self, flight] {
                   InervalAnimation2DMgr* me = self.get();
                   if (me && me->m_flight == flight) me->OnFlightEnd();
                 });

  const float interval = length + IntervalTime;
  Count = static_cast<int>(std::floor(TotalTime / interval));
  Timer = ::Timer::Register(
      interval,
      [self, flight] {
        InervalAnimation2DMgr* me = self.get();
        if (me && me->m_flight == flight) me->PlayTick();
      },
      true);
  core::Log::info(core::format("总时间:{0}, 音频时间为:{1}  间隔时间:{2}  次数:{3}", shown(TotalTime), shown(length),
                               shown(interval), Count));
  PlayTick();
  // A callback run by that tick may have started or stopped a flight of its own.
  if (m_flight != flight) return;
  if (ui->Title && ui->Title->t0) ui->Title->t0->play();
  if (ui->Ware && ui->Ware->t1) ui->Ware->t1->play(nullptr, -1);
}

void InervalAnimation2DMgr::PlayTick() {
  if (Count <= 0) {
    if (m_callback) {
      std::function<void()> callback = std::move(m_callback);
      m_callback = nullptr;
      callback();
    }
    return;
  }
  if (ViewCom::UI_BirdDGAni* ui = UI_BirdDGAni.get()) {
    if (ui->Title && ui->Title->t0) ui->Title->t0->setRedrawEveryFrame(true);
    if (ui->Ware && ui->Ware->t1) ui->Ware->t1->setRedrawEveryFrame(true);
  }
  if (engine::ArmatureAnimation* animation = crowAnimation(dragonBoneAniBase)) animation->play(TalkAnimation, -1);
  SoundMgr::Instance().PLaySoundDialogue(CurrentAudio, 1);
  --Count;
}

void InervalAnimation2DMgr::OnFlightEnd() {
  // The flight is put away before the callback runs, so a callback that
  // starts the next flight keeps it.
  ::Timer::Cancel(Timer);
  Timer.reset();
  m_tween.reset();
  if (ViewCom::UI_BirdDGAni* ui = UI_BirdDGAni.get()) ui->setVisible(false);
  if (m_callback) {
    std::function<void()> callback = std::move(m_callback);
    m_callback = nullptr;
    callback();
  }
}

void InervalAnimation2DMgr::Stop() {
  m_callback = nullptr;
  ++m_flight;
  ::Timer::Cancel(Timer);
  Timer.reset();
  // Killed rather than held: a held tween of a stopped flight would fly the
  // parked mascot off again at the next Recover (the HUD recovers right
  // after the exit that stopped it).
  if (gui::UITween* tween = m_tween.get()) tween->kill();
  m_tween.reset();
  if (ViewCom::UI_BirdDGAni* ui = UI_BirdDGAni.get()) {
    ui->setVisible(false);
    ui->setXY(ScreenWidth() + kParkMargin, Height);
  }
  SoundMgr::Instance().StopSoundDialogue();
}

void InervalAnimation2DMgr::Puase() {
  if (gui::UITween* tween = m_tween.get()) tween->setPaused(true);
}

void InervalAnimation2DMgr::Recover() {
  if (gui::UITween* tween = m_tween.get()) tween->setPaused(false);
}

float InervalAnimation2DMgr::ScreenWidth() const { return gui::UIRoot::inst().width(); }
