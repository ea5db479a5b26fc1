/*
 * Steps through a list of voice clips by polling the audio source. Begin starts the first through
 * PlayTalk; when onUpdate sees a clip end, it advances m_index and PlayTalk sets a timer, whose
 * Delay starts the next. IsPlay marks the time a clip is expected to sound, which tells a finished
 * clip from a pause between clips.
 */
#include "framework/sound/TalkVoiceMgr.h"

#include <utility>

#include "framework/timers/TimerExtensions.h"
#include "framework/ui/UIManager.h"
#include "framework/utils/UtilsWorldUI.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"

void TalkVoiceMgr::onAwake() {
  sceneObject().setName("TalkVoiceMgr");
  m_bubble = ViewCom::UI_DialoguePop::CreateInstance();
  m_audioSource = &sceneObject().addComponent<engine::AudioSource>();
  Target = &engine::createObject("Cube");
}

void TalkVoiceMgr::onDestroy() {
  Timer::Cancel(m_delay);
  if (ViewCom::UI_DialoguePop* bubble = m_bubble.get()) {
    UIManager::Instance().remove(bubble);
    bubble->dispose();
  }
}

void TalkVoiceMgr::onUpdate() {
  if (Target) PlaceBubble();
  if (IsPlay && !m_audioSource->isPlaying()) {
    // Cleared before the pause, or the silent source would count as another ended clip on each
    // frame. With two clips, the index goes 0, 1, 2, and 2 runs the callback.
    IsPlay = false;
    ++m_index;
    PlayTalk(true);
  }
}

void TalkVoiceMgr::PlaceBubble() {
  if (engine::SceneObject* target = Target.get())
    Utils::World3DToScreen2D(&target->transform(), m_bubble.get(), 10000.0f, 0.5f, true);
}

void TalkVoiceMgr::Begin(std::vector<std::string> talks, std::function<void()> action) {
  m_talks = std::move(talks);
  m_callback = std::move(action);
  m_index = 0;
  IsPlay = false;
  // An empty list runs the callback right here, within Begin.
  PlayTalk(false);
  if (ViewCom::UI_DialoguePop* bubble = m_bubble.get()) UIManager::Instance().add(bubble, EUIDepth::ui);
}

void TalkVoiceMgr::Stop() {
  m_talks.clear();
  // Keeps onUpdate from taking the stopped source for a finished clip.
  IsPlay = false;
  // A clip still waiting for its delayed start would otherwise play, and its end would call back.
  Timer::Cancel(m_delay);
  m_delay = nullptr;
  m_audioSource->stop();
  if (ViewCom::UI_DialoguePop* bubble = m_bubble.get()) UIManager::Instance().remove(bubble);
}

void TalkVoiceMgr::PlayTalk(bool delay) {
  if (m_index < 0 || m_index >= static_cast<int>(m_talks.size())) {
    if (m_callback) m_callback();
    return;
  }
  m_audioSource->setClip(engine::Resources::loadAudio(m_talks[static_cast<std::size_t>(m_index)]));
  if (!delay) {
    IsPlay = true;
    m_audioSource->play();
    return;
  }
  // Held weakly so a timer firing after the component is gone does nothing.
  core::WeakRef<TalkVoiceMgr> self(this);
  m_delay = TimerExtensions::AttachTimer(*this, 1.0f, [self] {
    if (TalkVoiceMgr* mgr = self.get()) mgr->Delay();
  });
}

void TalkVoiceMgr::Delay() {
  m_delay = nullptr;
  // Set together with play(), so onUpdate watches for the end only from here on.
  IsPlay = true;
  m_audioSource->play();
}
