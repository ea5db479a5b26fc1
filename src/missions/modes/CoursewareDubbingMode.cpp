#include "missions/modes/CoursewareDubbingMode.h"

#include <algorithm>

#include "courseware/behaviours/AudioBehaviors.h"
#include "framework/events/EventArgs.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "platform/core/Log.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

// The bus skips this mode's listener once it is gone; its audio object must not stay behind in the scene.
CoursewareDubbingMode::~CoursewareDubbingMode() { DestroyAudioSource(); }

// ---- the game's frame ---------------------------------------------------------

void CoursewareDubbingMode::Init(CoursewareTimeline* value) {
  CoursewareGameMode::Init(value);
  // The child's voice takes the characters' place in both passes; the bubbles still show.
  for (DialogueLineBehavior* line : lines) line->SetAudioMuted(true);
  phase = DubbingPhase::Record;
  m_playbackStarted = false;
  AddListeners();
}

void CoursewareDubbingMode::StartGame(bool isAwakeGame) {
  if (HasEnded()) return;
  recordings.clear();
  DestroyAudioSource();
  engine::SceneObject& object = engine::createObject(AudioObjectName);
  auto& source = object.addComponent<engine::AudioSource>();
  source.setLoop(false);   // a source plays nothing until it is told to
  m_audioObject = &object;
  audioSource = &source;
  CoursewareGameMode::StartGame(isAwakeGame);
}

void CoursewareDubbingMode::EndGame() {
  Timer::Cancel(m_playbackWait);
  m_playbackWait = nullptr;
  Timer::Cancel(m_completeTimer);
  m_completeTimer = nullptr;
  RemoveListeners();
  recordings.clear();
  DestroyAudioSource();
  CoursewareGameMode::EndGame();
}

void CoursewareDubbingMode::Pause() {
  CoursewareGameMode::Pause();
  if (HasEnded()) return;
  Timer::Pause(m_playbackWait);
  Timer::Pause(m_completeTimer);
}

void CoursewareDubbingMode::Resume() {
  if (HasEnded() || IsOutOfLives()) return;
  CoursewareGameMode::Resume();
  Timer::Resume(m_playbackWait);
  Timer::Resume(m_completeTimer);
  // The second pass starts when its wait is over, and the last frame needs no more ticks.
  if (ClockHeld()) StopTick();
}

bool CoursewareDubbingMode::ClockHeld() const {
  return (m_playbackWait && !m_playbackWait->isDone()) || (m_completeTimer && !m_completeTimer->isDone());
}

// ---- the clock ------------------------------------------------------------------

void CoursewareDubbingMode::Tick() {
  if (phase == DubbingPhase::Playback)
    TickPlayback();
  else
    TickRecord();
}

bool CoursewareDubbingMode::CheckLineStop() {
  CoursewareTimeline* tl = Timeline();
  DialogueLineBehavior* line = GetCurrentLine();
  if (!tl || !line) return false;
  // No flag: resumed while the score is awaited, the same frame hands the line over again.
  if (tl->GetCurrentFrame() != line->GetStartFrame() + TriggerDelayFrames) return false;
  Pause();
  TriggerLine();
  return true;
}

void CoursewareDubbingMode::TickRecord() { CoursewareGameMode::Tick(); }

void CoursewareDubbingMode::OnTimelineEnd() {
  if (phase == DubbingPhase::Record) {
    StartPlayback();
    return;
  }
  if (m_completeTimer) return;
  // No closing line: the child has just heard the whole lesson in its own voice.
  core::WeakRef<CoursewareDubbingMode> self(this);
  m_completeTimer = After(CompleteDelay, [self] {
    if (CoursewareDubbingMode* mode = self.get()) mode->CompletePlayback();
  });
}

void CoursewareDubbingMode::StartPlayback() {
  if (m_playbackStarted || HasEnded()) return;
  m_playbackStarted = true;
  EventMgr::Instance().TriggerEvent(EventDefine::ALL_DUBBING_COMPLETE);
  // The window's answer may have ended the game.
  CoursewareTimeline* tl = Timeline();
  if (HasEnded() || !tl) return;
  phase = DubbingPhase::Playback;
  tl->Rewind();
  tl->RefreshDrag();
  if (HasEnded()) return;
  core::WeakRef<CoursewareDubbingMode> self(this);
  m_playbackWait = After(PlaybackDelay, [self] {
    CoursewareDubbingMode* mode = self.get();
    if (!mode) return;
    mode->m_playbackWait = nullptr;
    mode->StartTick();
  });
}

void CoursewareDubbingMode::TickPlayback() {
  CoursewareTimeline* tl = Timeline();
  if (!tl) {
    StopTick();
    return;
  }
  if (IsComplete()) {
    StopTick();
    OnTimelineEnd();
    return;
  }
  // Before the step, so that a recording starts together with its line (the muted line still shows its bubble).
  auto recording = recordings.find(tl->GetCurrentFrame());
  if (recording != recordings.end())
    if (engine::AudioSource* source = audioSource.get()) {
      source->setClip(recording->second);
      source->play();
    }
  tl->StepFrame(false);
  tl->RefreshPlay(RefreshState::Play);
}

void CoursewareDubbingMode::CompletePlayback() {
  m_completeTimer = nullptr;
  CompleteGame();
}

// ---- the recordings -------------------------------------------------------------

void CoursewareDubbingMode::AddListeners() {
  if (m_listening || HasEnded()) return;
  EventMgr::Instance().AddEventListener(
      EventDefine::DUBBING_COMPLETE, EventMgr::Listener::bind(this, &CoursewareDubbingMode::OnDubbingComplete),
      EventSource::Courseware);
  m_listening = true;
}

void CoursewareDubbingMode::RemoveListeners() {
  if (!m_listening) return;
  // Not the whole source: the player and the mission listen under it too.
  EventMgr::Instance().RemoveEventListener(EventDefine::DUBBING_COMPLETE,
                                           EventMgr::Listener::bind(this, &CoursewareDubbingMode::OnDubbingComplete));
  m_listening = false;
}

void CoursewareDubbingMode::OnDubbingComplete(const ObjectArray& args) {
  if (HasEnded() || !Timeline()) return;
  std::shared_ptr<engine::AudioClip> clip = EventArg<std::shared_ptr<engine::AudioClip>>(args, 0).value_or(nullptr);
  DialogueLineBehavior* line = EventArg<DialogueLineBehavior*>(args, 1).value_or(nullptr);
  if (!clip) {
    core::Log::warning("[CoursewareDubbingMode] a recording without a clip is dropped");
    return;
  }
  // Compared before it is read: a line of another lesson may be long gone.
  if (!line || std::find(lines.begin(), lines.end(), line) == lines.end()) {
    core::Log::warning("[CoursewareDubbingMode] a recording for a line this game does not play is dropped");
    return;
  }
  // The line it was made for, which need not be the current one any more; a second take replaces the first.
  recordings.insert_or_assign(line->GetStartFrame(), std::move(clip));
}

void CoursewareDubbingMode::DestroyAudioSource() {
  if (engine::AudioSource* source = audioSource.get()) source->stop();
  engine::SceneObject* object = m_audioObject.get();
  if (object && !object->isDestroying()) object->engine().destroy(*object);
  audioSource.reset();
  m_audioObject.reset();
}
